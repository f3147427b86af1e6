// Bent-leader ordinates and list leaders end to end: 10,000 ordinates of a mix (along the user x and y axes
// of a turned user system, bends spread above and below their feature points, with and without the origin
// marker) and 10,000 list leaders (with and without the leader line, one text in every seven empty, one with
// markup), each made by class id, set up and generated. Each reports annotations per second.
#include "bench/KvRadialBenchHost.h"
#include "host/idl/IKvDbEntity.h"
#include "src/dim/coord/CKvDbDimCrdLeader.h"
#include "src/dim/coord/CKvDbDimCrdList.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kAnnotations = 10000;

const char16_t* const kListTexts[] = {u"1", u"PART 12", u"2 x M6", u"{\\C1;RED} NOTE", u"A-A", u"STEEL", u""};

CComPtr<IKvDbEntity> MakeBent(const KvRadialBenchHost& i_Host, int i) {
    CComPtr<IKvDbDimCrdLeader> dim;
    KvCreateByClsid(CLSID_KvDbDimCrdLeader, &dim);
    const double x = (i % 100) * 40.0, y = (i / 100) * 40.0, spread = (i % 5 - 2) * 4.0;
    const LONG direction = 1 + i % 2;
    const double angle = (i % 3) * 0.1;
    // The bend and the end point off the feature point along the leader, the jog across it.
    const double ax = direction == 1 ? 1.0 : 0.0, ay = direction == 1 ? 0.0 : 1.0;
    CComPtr<IXYZ> mid = i_Host.Pt(x + 6.0 * ax, y + 6.0 * ay),
                  end = i_Host.Pt(x + 10.0 * ax + spread * ay, y + 10.0 * ay + spread * ax),
                  loc = i_Host.Pt(x + 20.0 * ax + spread * ay, y + 20.0 * ay + spread * ax);
    dim->SetPara(i_Host.RefPt(x, y), mid, end, loc, i_Host.Pt(0.5, -1.5), angle, 0, 0.0, nullptr,
                 i_Host.Style(i, 4), nullptr, direction, i % 2, nullptr, nullptr, nullptr);
    dim->put_DrawOriPt(i % 8 == 0 ? VARIANT_TRUE : VARIANT_FALSE);
    return CComQIPtr<IKvDbEntity>(dim);
}

CComPtr<IKvDbEntity> MakeList(const KvRadialBenchHost& i_Host, int i) {
    CComPtr<IKvDbDimCrdList> dim;
    KvCreateByClsid(CLSID_KvDbDimCrdList, &dim);
    const double x = (i % 100) * 40.0, y = (i / 100) * 40.0;
    dim->SetPara(i_Host.RefPt(x, y), i_Host.Pt(x + 8.0, y + 8.0), i_Host.Pt(x + 16.0, y + 8.0),
                 CComBSTR(kListTexts[i % 7]), i_Host.Style(i, 4), i % 2 == 0 ? -1 : 0);
    return CComQIPtr<IKvDbEntity>(dim);
}

void BM_BentOrdinateCreateAndGenerate(benchmark::State& state) {
    KvRadialBenchHost host;
    for (auto _ : state)
        for (int i = 0; i < kAnnotations; ++i)
            benchmark::DoNotOptimize(MakeBent(host, i)->Generate());
    state.SetItemsProcessed(state.iterations() * kAnnotations);
}
BENCHMARK(BM_BentOrdinateCreateAndGenerate)->Unit(benchmark::kMillisecond);

void BM_ListLeaderCreateAndGenerate(benchmark::State& state) {
    KvRadialBenchHost host;
    for (auto _ : state)
        for (int i = 0; i < kAnnotations; ++i)
            benchmark::DoNotOptimize(MakeList(host, i)->Generate());
    state.SetItemsProcessed(state.iterations() * kAnnotations);
}
BENCHMARK(BM_ListLeaderCreateAndGenerate)->Unit(benchmark::kMillisecond);

} // namespace
