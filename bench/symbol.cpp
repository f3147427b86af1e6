// The drafting symbols' data: a walk over the rows of a 10,000-row collection by its positions (each looked
// up before use) beside a walk over a plain std::list of the same pointers, and frames of three rows with
// overrides saved and loaded through the host's stream, reported as frames per second.
#include "host/idl/IKvDbObject.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DllExports.h"
#include "platform/com/Stream.h"
#include "src/idl/IKvDbDimGeoTol.h"
#include "tests/support/HostFixture.h"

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

} // namespace
