// The weld symbol drawings: every basic, special and auxiliary kind drawn on both sides of the reference
// line by a weld symbol entity's drawers (each drawing one to five host lines, arcs and circles, the lower
// ones mirrored), 10,000 rounds, reported as symbol drawings per second.
#include "host/idl/IKvDbObjColl.h"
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
