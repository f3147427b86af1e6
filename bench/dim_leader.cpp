// Leader and chamfer notes end to end: 10,000 leaders of a mix (one to three legs, one or two text rows
// above, on or below the shoulder, one without text in every eleven) and 10,000 chamfer notes (in "C" and in
// size-times-angle notation, horizontal and vertical shoulders), each made by class id, set up and generated.
// Each reports notes per second.
#include "bench/KvRadialBenchHost.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvIXYZColl.h"
#include "src/dim/coord/CKvDbDimChamfer.h"
#include "src/dim/coord/CKvDbDimLeader.h"
#include "src/entity/KvHostObjects.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kNotes = 10000;

const char16_t* const kTexts[] = {u"NOTE", u"M6^/DEPTH 12", u"4 HOLES", u"SEE DETAIL A^/SCALE 2:1", u""};

CComPtr<IKvDbEntity> MakeLeader(const KvRadialBenchHost& i_Host, int i) {
    CComPtr<IKvDbDimLeader> dim;
    KvCreateByClsid(CLSID_KvDbDimLeader, &dim);
    const double x = (i % 100) * 60.0, y = (i / 100) * 40.0;
    CComPtr<IKvIXYZColl> pts;
    KvCreateMathObject(MoIXYZColl, &pts);
    const int legs = 1 + i % 3;
    for (int k = 1; k <= legs; ++k)
        pts->AddTail(i_Host.Pt(x + 6.0 * k, y + 5.0 * k + (k == 2 ? 2.0 : 0.0)), nullptr);
    dim->put_PtColl(pts);
    const double ex = x + 6.0 * legs, ey = y + 5.0 * legs;
    dim->SetPara(i_Host.RefPt(x, y), i_Host.Pt(ex, ey), i_Host.Pt(ex + 12.0, ey),
                 CComBSTR(kTexts[i % 11 == 0 ? 4 : i % 4]), i_Host.Style(i, 4), VARIANT_FALSE, nullptr);
    return CComQIPtr<IKvDbEntity>(dim);
}

CComPtr<IKvDbEntity> MakeChamfer(const KvRadialBenchHost& i_Host, int i) {
    CComPtr<IKvDbDimChamfer> dim;
    KvCreateByClsid(CLSID_KvDbDimChamfer, &dim);
    const double x = (i % 100) * 40.0, y = (i / 100) * 40.0;
    const bool vertical = i % 3 == 2;
    dim->SetPara(i_Host.RefPt(x, y), i_Host.Pt(x + 8.0, y + 8.0),
                 vertical ? i_Host.Pt(x + 8.0, y + 16.0) : i_Host.Pt(x + 14.0, y + 8.0), 0.5 + (i % 8) * 0.5,
                 i % 2 == 0 ? 45.0 : 30.0, CComBSTR(u""), i_Host.Style(i, 2), FALSE, 1);
    return CComQIPtr<IKvDbEntity>(dim);
}

void BM_LeaderCreateAndGenerate(benchmark::State& state) {
    KvRadialBenchHost host;
    for (auto _ : state)
        for (int i = 0; i < kNotes; ++i)
            benchmark::DoNotOptimize(MakeLeader(host, i)->Generate());
    state.SetItemsProcessed(state.iterations() * kNotes);
}
BENCHMARK(BM_LeaderCreateAndGenerate)->Unit(benchmark::kMillisecond);

void BM_ChamferCreateAndGenerate(benchmark::State& state) {
    KvRadialBenchHost host;
    for (auto _ : state)
        for (int i = 0; i < kNotes; ++i)
            benchmark::DoNotOptimize(MakeChamfer(host, i)->Generate());
    state.SetItemsProcessed(state.iterations() * kNotes);
}
BENCHMARK(BM_ChamferCreateAndGenerate)->Unit(benchmark::kMillisecond);

} // namespace
