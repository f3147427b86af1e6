// Diameter dimensions end to end: 10,000 dimensions of a mix (text inside along the line, led out beyond an
// end, horizontal on a shoulder, with a lead line from the centre; plain, with a note, with deviations, with
// an H7 fit looked up, framed) made by class id, set up and generated, and the same set generated again with
// its texts reused. Each reports dimensions per second.
#include "bench/KvRadialBenchHost.h"
#include "host/idl/IKvDbEntity.h"
#include "src/dim/radial/CKvDbDimDia.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kDimensions = 10000;
constexpr double kPi = 3.14159265358979323846;

// The i-th dimension of the mix: radii from 2 to 50 in twelve directions, the location at the centre, half
// way to an end or beyond it, every seventh with a lead line.
CComPtr<IKvDbEntity> MakeDiameter(const KvRadialBenchHost& i_Host, int i) {
    CComPtr<IKvDbDimDia> dim;
    KvCreateByClsid(CLSID_KvDbDimDia, &dim);
    const double x = (i % 100) * 120.0, y = (i / 100) * 120.0;
    const double r = 2.0 + (i * 7) % 49, ang = (i % 12) * kPi / 6;
    const double c = std::cos(ang), s = std::sin(ang);
    const double at = (i % 3) * 0.75;
    dim->SetPara(i_Host.RefPt(x - r * c, y - r * s), i_Host.RefPt(x + r * c, y + r * s),
                 i_Host.Pt(x + at * r * c, y + at * r * s + (i % 2) * 2.0), 0, 0.0, nullptr, i_Host.Style(i),
                 i_Host.Tolerance(i), CComBSTR(u"%c"), nullptr, CComBSTR(i % 5 == 0 ? u"TYP" : u""));
    if (i % 7 == 0)
        dim->put_HasTextLeadLn(VARIANT_TRUE);
    return CComQIPtr<IKvDbEntity>(dim);
}

void BM_DiameterCreateAndGenerate(benchmark::State& state) {
    KvRadialBenchHost host;
    for (auto _ : state)
        for (int i = 0; i < kDimensions; ++i)
            benchmark::DoNotOptimize(MakeDiameter(host, i)->Generate());
    state.SetItemsProcessed(state.iterations() * kDimensions);
}
BENCHMARK(BM_DiameterCreateAndGenerate)->Unit(benchmark::kMillisecond);

void BM_DiameterRegenerate(benchmark::State& state) {
    KvRadialBenchHost host;
    std::vector<CComPtr<IKvDbEntity>> dims;
    for (int i = 0; i < kDimensions; ++i) {
        dims.push_back(MakeDiameter(host, i));
        dims.back()->Generate();
    }
    for (auto _ : state)
        for (IKvDbEntity* dim : dims)
            benchmark::DoNotOptimize(dim->Generate());
    state.SetItemsProcessed(state.iterations() * kDimensions);
}
BENCHMARK(BM_DiameterRegenerate)->Unit(benchmark::kMillisecond);

} // namespace
