// The weld symbols: whole symbols made and generated at the end of their leaders (four texts on the tests'
// fonts and two supplementary marks), reported as symbols per second; and the weld symbol drawings: every
// basic, special and auxiliary kind drawn on both sides of the reference line by a weld symbol entity's
// drawers (each drawing one to five host lines, arcs and circles, the lower ones mirrored), 10,000 rounds,
// reported as symbol drawings per second.
#include "bench/KvBenchTextHost.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DllExports.h"
#include "src/symbol/weld/CKvDbDimWeld.h"
#include "tests/support/HostFixture.h"

#include <benchmark/benchmark.h>

namespace {

class KvWeldBenchHost {
public:
    KvWeldBenchHost() { CoRegisterInprocServer(&DllGetClassObject, &m_dwServer); }
    ~KvWeldBenchHost() { CoRevokeInprocServer(m_dwServer); }
    KvWeldBenchHost(const KvWeldBenchHost&) = delete;
    KvWeldBenchHost& operator=(const KvWeldBenchHost&) = delete;

    const KvTestHost& Host() const { return m_host; }

private:
    KvTestHost m_host;
    DWORD m_dwServer = 0;
};

class KvWeldLeaderBenchHost {
public:
    KvWeldLeaderBenchHost() {
        m_ipStyle = Make<IKvWeldStyle>(McfWeldStyle);
        m_ipStyle->put_TxtStyle(m_text.Style());
        m_ipStyle->put_TxtHeight(3.5);
    }

    // Symbol i: fillets on both sides with size and length texts, the all-around circle and the tail,
    // leaders ending to the right and to the left.
    CComPtr<IKvDbEntity> Weld(int i) const {
        CComPtr<IKvDbDimWeld> weld = Make<IKvDbDimWeld>(McfDbDimWeld);
        CComPtr<IKvWeld> rec = Make<IKvWeld>(McfWeld);
        weld->put_WeldStyle(m_ipStyle);
        rec->put_UpBasicSymbol(9);
        rec->put_DownBasicSymbol(9);
        rec->put_SupplementSymbol(0x04 | 0x10);
        rec->put_UpLeftText(CComBSTR(u"a5"));
        rec->put_DownLeftText(CComBSTR(u"a5"));
        rec->put_UpRightText1(CComBSTR(u"300"));
        rec->put_DownRightText1(CComBSTR(u"300"));
        CComPtr<IKvWeldColl> welds;
        weld->get_Welds(&welds);
        welds->AddTail(rec, nullptr);
        const double y = (i % 100) * 10.0;
        CComPtr<IKvIXYZColl> pts;
        weld->get_LeaderPts(&pts);
        pts->AddTail(Pt(10.0, y + 10.0), nullptr);
        pts->AddTail(Pt(i % 2 == 0 ? 20.0 : 0.0, y + 10.0), nullptr);
        return CComQIPtr<IKvDbEntity>(weld);
    }

private:
    template <class Q>
    CComPtr<Q> Make(LONG i_lNumber) const {
        CComPtr<IUnknown> unk;
        CComPtr<Q> q;
        if (SUCCEEDED(
                m_text.Host().Factory()->CreateFromList(i_lNumber, CComBSTR(kCcflListName), nullptr, &unk)))
            unk.QueryInterface(&q);
        return q;
    }
    CComPtr<IXYZ> Pt(double i_dX, double i_dY) const {
        CComPtr<IXYZ> pt = m_text.Host().Math<IXYZ>(MoXYZ);
        pt->PutXYZ(i_dX, i_dY, 0.0);
        return pt;
    }

    KvBenchTextHost m_text;
    CComPtr<IKvWeldStyle> m_ipStyle;
};

constexpr int kWelds = 10000;

void BM_MakeAndGenerateWeldSymbols(benchmark::State& state) {
    KvWeldLeaderBenchHost bench;
    for (auto _ : state) {
        for (int i = 0; i < kWelds; ++i) {
            CComPtr<IKvDbEntity> weld = bench.Weld(i);
            if (weld == nullptr || weld->Generate() != S_OK)
                state.SkipWithError("a weld symbol did not generate");
        }
    }
    state.SetItemsProcessed(state.iterations() * kWelds);
}
BENCHMARK(BM_MakeAndGenerateWeldSymbols)->Unit(benchmark::kMillisecond);

template <class Q>
CComPtr<Q> ListObject(const KvTestHost& i_Host, LONG i_lNumber) {
    CComPtr<IUnknown> unk;
    CComPtr<Q> q;
    if (SUCCEEDED(i_Host.Factory()->CreateFromList(i_lNumber, CComBSTR(kCcflListName), nullptr, &unk)))
        unk.QueryInterface(&q);
    return q;
}

void BM_DrawEveryWeldSymbolOnBothSides(benchmark::State& state) {
    KvWeldBenchHost bench;
    CComPtr<IKvDbDimWeld> weld = ListObject<IKvDbDimWeld>(bench.Host(), McfDbDimWeld);
    CComPtr<IKvWeldStyle> style = ListObject<IKvWeldStyle>(bench.Host(), McfWeldStyle);
    CComPtr<IXYZ> origin = bench.Host().Math<IXYZ>(MoXYZ);
    if (weld == nullptr || style == nullptr || origin == nullptr) {
        state.SkipWithError("no weld symbol");
        return;
    }
    weld->put_WeldStyle(style);
    origin->PutXYZ(10.0, 5.0, 0.0);
    CKvDbDimWeld& impl = static_cast<CKvDbDimWeld&>(*static_cast<IDispatchImpl<IKvDbDimWeld>*>(weld.p));
    int64_t drawings = 0;
    for (auto _ : state) {
        for (int side = 0; side < 2; ++side) {
            for (int kind = 0; kind < 15; ++kind)
                impl.DrawWeldBasicSymbol(kind, origin, side);
            for (int kind = 16; kind <= 20; ++kind)
                impl.DrawWeldSpecialSymbol(kind, origin, side);
            for (int kind = 0; kind <= 6; ++kind)
                impl.DrawWeldAuxiliarySymbol(kind, origin, side);
        }
        drawings += 2 * (15 + 5 + 7);
        impl.SymbolPieces()->RemoveAll();
    }
    state.SetItemsProcessed(drawings);
}
BENCHMARK(BM_DrawEveryWeldSymbolOnBothSides)->Iterations(10000)->Unit(benchmark::kMicrosecond);

} // namespace
