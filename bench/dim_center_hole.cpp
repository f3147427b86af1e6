// Centre-hole symbols end to end: 10,000 symbols of the three forms in turn (the V in twelve directions, the
// V with a bar, the designation with one or two rows, with and without its arrowhead, to either side) made by
// class id, set up and generated, and the same set generated again. Each reports symbols per second.
#include "bench/KvRadialBenchHost.h"
#include "host/idl/IKvDbEntity.h"
#include "src/dim/coord/CKvDbDimCenterHole.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSymbols = 10000;
constexpr double kPi = 3.14159265358979323846;

CComPtr<IKvDbEntity> MakeSymbol(const KvRadialBenchHost& i_Host, int i) {
    CComPtr<IKvDbDimCenterHole> dim;
    KvCreateByClsid(CLSID_KvDbDimCenterHole, &dim);
    const double x = (i % 100) * 120.0, y = (i / 100) * 120.0;
    const INT manner = i % 3;
    dim->put_RefDimStyle(i_Host.Style(i));
    dim->put_Manner(manner);
    dim->put_Angle((i % 12) * kPi / 6);
    dim->put_DrawArrow(i % 2 == 0 ? VARIANT_TRUE : VARIANT_FALSE);
    dim->put_RefStartPoint(i_Host.RefPt(x, y));
    dim->put_LocPt(i_Host.Pt(x + (i % 4 < 2 ? 12.0 : -12.0), y + 10.0));
    dim->put_Text(CComBSTR(manner != 1 ? u"A4/8.5" : i % 4 == 1 ? u"GB/T 4459.5^/B3.15/10" : u"A2/4.25"));
    return CComQIPtr<IKvDbEntity>(dim);
}

void BM_CenterHoleCreateAndGenerate(benchmark::State& state) {
    KvRadialBenchHost host;
    for (auto _ : state)
        for (int i = 0; i < kSymbols; ++i)
            benchmark::DoNotOptimize(MakeSymbol(host, i)->Generate());
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_CenterHoleCreateAndGenerate)->Unit(benchmark::kMillisecond);

void BM_CenterHoleRegenerate(benchmark::State& state) {
    KvRadialBenchHost host;
    std::vector<CComPtr<IKvDbEntity>> dims;
    for (int i = 0; i < kSymbols; ++i) {
        dims.push_back(MakeSymbol(host, i));
        dims.back()->Generate();
    }
    for (auto _ : state)
        for (IKvDbEntity* dim : dims)
            benchmark::DoNotOptimize(dim->Generate());
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_CenterHoleRegenerate)->Unit(benchmark::kMillisecond);

} // namespace
