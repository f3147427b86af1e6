// The section cuts: 10,000 stepped cuts of four points and two letters made by class id, filled through
// their interface and generated (strokes, the viewing arrows and the letters on the tests' fonts), reported
// as cuts per second; and the same cuts generated again.
#include "bench/KvBenchTextHost.h"
#include "host/db/StyleObjects.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IXYZ.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbDimCuts.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kCuts = 10000;

class KvCutsBenchHost {
public:
    KvCutsBenchHost() {
        KvCreateByClsid(CLSID_KvCutsStyle, &m_ipStyle);
        m_ipStyle->put_TxtStyle(m_text.Style());
        m_ipStyle->put_TxtHeight(3.5);
        m_ipStyle->put_PlaneLineVisibleState(1);
        m_ipStyle->put_ArrowOffsetType(1);
    }

    // Cut i: a stepped line of three segments with its letter beyond both ends, arrows left or right.
    CComPtr<IKvDbEntity> Cut(int i) const {
        static const char16_t* const letters[] = {u"A", u"B", u"C", u"D"};
        CComPtr<IKvDbDimCuts> cut;
        KvCreateByClsid(CLSID_KvDbDimCuts, &cut);
        cut->put_CutsStyle(m_ipStyle);
        cut->put_ArrowDir(static_cast<SHORT>(i % 2));
        const double y = (i % 100) * 10.0;
        // The points go into the cut's own collection; a letter's point is copied by the cut.
        CComPtr<IKvIXYZColl> pts;
        cut->get_CutsPts(&pts);
        for (const auto& [x, dy] : {std::pair{0.0, 0.0}, {30.0, 0.0}, {30.0, 20.0}, {60.0, 20.0}})
            pts->AddTail(Pt(x, y + dy), nullptr);
        CComPtr<IXYZ> at = Pt(-4.0, y + 4.0);
        cut->AddCutsText(at, CComBSTR(letters[i % 4]));
        at->PutXYZ(64.0, y + 24.0, 0.0);
        cut->AddCutsText(at, CComBSTR(letters[i % 4]));
        return CComQIPtr<IKvDbEntity>(cut);
    }

private:
    CComPtr<IXYZ> Pt(double i_dX, double i_dY) const {
        CComPtr<IXYZ> pt = m_text.Host().Math<IXYZ>(MoXYZ);
        pt->PutXYZ(i_dX, i_dY, 0.0);
        return pt;
    }

    KvBenchTextHost m_text;
    CComPtr<IKvCutsStyle> m_ipStyle;
};

void BM_MakeAndGenerateSectionCuts(benchmark::State& state) {
    KvCutsBenchHost bench;
    for (auto _ : state) {
        for (int i = 0; i < kCuts; ++i) {
            CComPtr<IKvDbEntity> cut = bench.Cut(i);
            if (cut->Generate() != S_OK)
                state.SkipWithError("a cut did not generate");
        }
    }
    state.SetItemsProcessed(state.iterations() * kCuts);
}
BENCHMARK(BM_MakeAndGenerateSectionCuts)->Unit(benchmark::kMillisecond);

void BM_RegenerateSectionCuts(benchmark::State& state) {
    KvCutsBenchHost bench;
    std::vector<CComPtr<IKvDbEntity>> cuts;
    for (int i = 0; i < kCuts; ++i)
        cuts.push_back(bench.Cut(i));
    for (auto _ : state) {
        for (const CComPtr<IKvDbEntity>& cut : cuts)
            if (cut->Generate() != S_OK)
                state.SkipWithError("a cut did not generate");
    }
    state.SetItemsProcessed(state.iterations() * kCuts);
}
BENCHMARK(BM_RegenerateSectionCuts)->Unit(benchmark::kMillisecond);

} // namespace
