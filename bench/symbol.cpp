// The drafting symbols' data: a walk over the rows of a 10,000-row collection by its positions (each looked
// up before use) beside a walk over a plain std::list of the same pointers, and frames of three rows with
// overrides saved and loaded through the host's stream, reported as frames per second. Then 10,000
// one-row feature control frames (symbol, one or two tolerances, one to three datums, leaders to either
// side) made and generated, and generated again, and 10,000 three-row frames in the column layout made and
// generated, on the tests' fonts and drafting-symbol font.
#include "bench/KvBenchTextHost.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DllExports.h"
#include "platform/com/Stream.h"
#include "src/idl/IKvDbDimGeoTol.h"
#include "tests/support/HostFixture.h"
#include "tests/support/lib/KvSymbolShapeFont.h"

#include <benchmark/benchmark.h>

#include <list>
#include <vector>

namespace {

constexpr int kRows = 10000;

class KvSymbolBenchHost {
public:
    KvSymbolBenchHost() { CoRegisterInprocServer(&DllGetClassObject, &m_dwServer); }
    ~KvSymbolBenchHost() { CoRevokeInprocServer(m_dwServer); }
    KvSymbolBenchHost(const KvSymbolBenchHost&) = delete;
    KvSymbolBenchHost& operator=(const KvSymbolBenchHost&) = delete;

    const KvTestHost& Host() const { return m_host; }

private:
    KvTestHost m_host;
    DWORD m_dwServer = 0;
};

CComPtr<IKvGeoTolColl> Rows(const KvTestHost& i_host, int i_nRows, std::list<IKvGeoTol*>* o_pPlain) {
    CComPtr<IKvGeoTolColl> coll = i_host.Db<IKvGeoTolColl>(DoGeoTolColl);
    for (int i = 0; i < i_nRows; ++i) {
        CComPtr<IKvGeoTol> row = i_host.Db<IKvGeoTol>(DoGeoTol);
        row->put_Symbol(i % 14);
        coll->AddTail(row, nullptr);
        if (o_pPlain != nullptr)
            o_pPlain->push_back(row);
    }
    return coll;
}

void BM_WalkCollectionByPositions(benchmark::State& state) {
    KvSymbolBenchHost bench;
    CComPtr<IKvGeoTolColl> coll = Rows(bench.Host(), kRows, nullptr);
    for (auto _ : state) {
        LONG_PTR pos = 0;
        coll->GetHeadPosition(&pos);
        while (pos != 0) {
            IKvGeoTol* row = nullptr;
            coll->GetNext(&pos, &row);
            benchmark::DoNotOptimize(row);
            row->Release();
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WalkCollectionByPositions)->Unit(benchmark::kMicrosecond);

// The same pointers in a plain list, each taken with a reference as the collection hands them out.
void BM_WalkPlainList(benchmark::State& state) {
    KvSymbolBenchHost bench;
    std::list<IKvGeoTol*> plain;
    CComPtr<IKvGeoTolColl> coll = Rows(bench.Host(), kRows, &plain);
    for (auto _ : state) {
        for (IKvGeoTol* row : plain) {
            row->AddRef();
            benchmark::DoNotOptimize(row);
            row->Release();
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_WalkPlainList)->Unit(benchmark::kMicrosecond);

void BM_SaveAndLoadThreeRowFrames(benchmark::State& state) {
    KvSymbolBenchHost bench;
    const KvTestHost& host = bench.Host();
    CComPtr<IKvDbDimGeoTol> frame = host.Db<IKvDbDimGeoTol>(DoDbDimGeoTol);
    CComQIPtr<IKvDbObject>(frame)->Validate(TRUE, nullptr);
    CComPtr<IKvGeoTolColl> rows = Rows(host, 3, nullptr);
    CComPtr<IKvGeoTol> head;
    rows->GetHead(&head);
    head->put_ToleVal1(CComBSTR(u"0.05"));
    head->put_Datum1(CComBSTR(u"A"));
    frame->put_GeoTols(rows);
    frame->put_TopNote(CComBSTR(u"2x"));
    frame->SetOverrideProperty(kGeoTolOvrTxtHeight, CComVariant(3.5));
    frame->SetOverrideProperty(kGeoTolOvrScale, CComVariant(2.0));
    CComPtr<IKvDbDimGeoTol> target = host.Db<IKvDbDimGeoTol>(DoDbDimGeoTol);
    CComQIPtr<IKvDbObject> source(frame), loaded(target);
    for (auto _ : state) {
        CComPtr<IStream> stream;
        CreateStreamOnHGlobal(nullptr, TRUE, &stream);
        source->Save(nullptr, stream, nullptr);
        stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
        if (FAILED(loaded->Load(nullptr, stream, nullptr)))
            state.SkipWithError("the frame did not load");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveAndLoadThreeRowFrames)->Unit(benchmark::kMicrosecond);

constexpr int kFrames = 10000;

class KvFrameBenchHost {
public:
    KvFrameBenchHost() {
        pravel::test::KvInstallSymbolFont(m_text.FontLib(), m_text.Fonts().Extra());
        m_ipStyle = m_text.Host().Db<IKvGeoTolStyle>(DoObj114);
        m_ipStyle->put_TxtStyle(m_text.Style());
        m_ipStyle->put_TxtHeight(3.5);
        m_ipStyle->put_HasTol2(VARIANT_TRUE);
        m_ipColumns = m_text.Host().Db<IKvGeoTolStyle>(DoObj114);
        m_ipColumns->put_TxtStyle(m_text.Style());
        m_ipColumns->put_TxtHeight(3.5);
        m_ipColumns->put_IsUnitAlign(VARIANT_TRUE);
        m_ipColumns->put_IsMergeSymbol(VARIANT_TRUE);
        m_ipColumns->put_IsMergeDatum(VARIANT_TRUE);
    }

    // Frame i: symbol i % 14, a second tolerance on every other frame, one to three datums, the leader
    // ending to the right or to the left.
    CComPtr<IKvDbEntity> Frame(int i) const {
        static const char16_t* const datums[] = {u"A", u"B", u"C"};
        CComPtr<IKvDbDimGeoTol> frame = m_text.Host().Db<IKvDbDimGeoTol>(DoDbDimGeoTol);
        CComPtr<IKvGeoTol> row = m_text.Host().Db<IKvGeoTol>(DoGeoTol);
        CComPtr<IKvGeoTolColl> rows;
        frame->get_GeoTols(&rows);
        row->put_Symbol(i % 14);
        row->put_ToleVal1(CComBSTR(u"0.05"));
        if (i % 2 == 1)
            row->put_ToleVal2(CComBSTR(u"0.1"));
        row->put_Datum1(CComBSTR(datums[0]));
        if (i % 3 >= 1)
            row->put_Datum2(CComBSTR(datums[1]));
        if (i % 3 == 2)
            row->put_Datum3(CComBSTR(datums[2]));
        rows->AddTail(row, nullptr);
        frame->put_GeoTolStyle(m_ipStyle);
        Place(frame, i);
        return CComQIPtr<IKvDbEntity>(frame);
    }

    // Frame i of three rows in columns: a symbol in every row (merged when equal), the tolerances of
    // frames and rows apart, datums merged where equal.
    CComPtr<IKvDbEntity> ThreeRowFrame(int i) const {
        static const char16_t* const values[] = {u"0.05", u"0.1", u"0.2"};
        CComPtr<IKvDbDimGeoTol> frame = m_text.Host().Db<IKvDbDimGeoTol>(DoDbDimGeoTol);
        CComPtr<IKvGeoTolColl> rows;
        frame->get_GeoTols(&rows);
        for (int r = 0; r < 3; ++r) {
            CComPtr<IKvGeoTol> row = m_text.Host().Db<IKvGeoTol>(DoGeoTol);
            row->put_Symbol(r == 0 ? i % 14 : 9);
            row->put_ToleVal1(CComBSTR(values[(i + r) % 3]));
            row->put_Datum1(CComBSTR(u"A"));
            if (r > 0)
                row->put_Datum2(CComBSTR(r == 1 ? u"B" : u"C"));
            rows->AddTail(row, nullptr);
        }
        frame->put_GeoTolStyle(m_ipColumns);
        Place(frame, i);
        return CComQIPtr<IKvDbEntity>(frame);
    }

private:
    void Place(IKvDbDimGeoTol* frame, int i) const {
        const double side = i % 2 == 0 ? 1.0 : -1.0, y = (i % 100) * 10.0;
        CComPtr<IKvIXYZColl> leader = m_text.Host().Math<IKvIXYZColl>(MoIXYZColl);
        leader->AddTail(Pt(10.0 * side, y + 10.0), nullptr);
        leader->AddTail(Pt(20.0 * side, y + 10.0), nullptr);
        frame->put_LeaderPts(leader);
        CComPtr<IKvDbRefPt> start;
        frame->get_StaRefPt(&start);
        start->SetCalcPt(Pt(0.0, y));
    }

    CComPtr<IXYZ> Pt(double i_dX, double i_dY) const {
        CComPtr<IXYZ> pt = m_text.Host().Math<IXYZ>(MoXYZ);
        pt->PutXYZ(i_dX, i_dY, 0.0);
        return pt;
    }

    KvBenchTextHost m_text;
    CComPtr<IKvGeoTolStyle> m_ipStyle;
    CComPtr<IKvGeoTolStyle> m_ipColumns;
};

void BM_MakeAndGenerateOneRowFrames(benchmark::State& state) {
    KvFrameBenchHost bench;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            CComPtr<IKvDbEntity> frame = bench.Frame(i);
            if (frame->Generate() != S_OK)
                state.SkipWithError("a frame did not generate");
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MakeAndGenerateOneRowFrames)->Unit(benchmark::kMillisecond);

void BM_RegenerateOneRowFrames(benchmark::State& state) {
    KvFrameBenchHost bench;
    std::vector<CComPtr<IKvDbEntity>> frames;
    for (int i = 0; i < kFrames; ++i) {
        frames.push_back(bench.Frame(i));
        frames.back()->Generate();
    }
    for (auto _ : state)
        for (const CComPtr<IKvDbEntity>& frame : frames)
            frame->Generate();
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_RegenerateOneRowFrames)->Unit(benchmark::kMillisecond);

void BM_MakeAndGenerateThreeRowFrames(benchmark::State& state) {
    KvFrameBenchHost bench;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            CComPtr<IKvDbEntity> frame = bench.ThreeRowFrame(i);
            if (frame->Generate() != S_OK)
                state.SkipWithError("a frame did not generate");
        }
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_MakeAndGenerateThreeRowFrames)->Unit(benchmark::kMillisecond);

} // namespace
