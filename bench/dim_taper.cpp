// Taper and pitch symbols end to end: 10,000 symbols of a mix (taper and pitch in turn, reference lines in
// twelve directions, both symbol directions and slope senses, with and without the leader, along the line,
// horizontal or framed) made by class id, set up and generated, and the same set generated again. Each
// reports symbols per second.
#include "bench/KvRadialBenchHost.h"
#include "host/idl/IKvDbEntity.h"
#include "src/dim/coord/CKvDbDimPitch.h"
#include "src/dim/coord/CKvDbDimTaper.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kSymbols = 10000;
constexpr double kPi = 3.14159265358979323846;

CComPtr<IKvDbEntity> MakeSymbol(const KvRadialBenchHost& i_Host, int i) {
    CComPtr<IKvDbDimTaper> dim;
    KvCreateByClsid(i % 2 == 0 ? CLSID_KvDbDimTaper : CLSID_KvDbDimPitch, &dim);
    const double x = (i % 100) * 120.0, y = (i / 100) * 120.0;
    dim->SetPara(i_Host.RefPt(x, y), i_Host.Pt(x + 10.0, y + 15.0), (i % 12) * kPi / 6, (i / 2) % 2,
                 1 + (i / 4) % 2, i % 3 == 0 ? VARIANT_FALSE : VARIANT_TRUE, 5.0 + i % 20, nullptr,
                 i_Host.Style(i), i_Host.RefPt(x, y - 10.0), CComBSTR(u"1:"), nullptr, nullptr);
    return CComQIPtr<IKvDbEntity>(dim);
}

void BM_TaperCreateAndGenerate(benchmark::State& state) {
    KvRadialBenchHost host;
    for (auto _ : state)
        for (int i = 0; i < kSymbols; ++i)
            benchmark::DoNotOptimize(MakeSymbol(host, i)->Generate());
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_TaperCreateAndGenerate)->Unit(benchmark::kMillisecond);

void BM_TaperRegenerate(benchmark::State& state) {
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
BENCHMARK(BM_TaperRegenerate)->Unit(benchmark::kMillisecond);

} // namespace
