// The datum symbols: 10,000 datum feature symbols (one letter and up to six lines each: circle, square and
// underline frames, given and arbitrary datums, facing four ways) made through the class factory and
// generated, and generated again, on the tests' fonts; reported as symbols per second.
#include "bench/KvBenchTextHost.h"
#include "host/db/StyleObjects.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IXYZ.h"
#include "src/idl/IKvDbDimDatum.h"

#include <benchmark/benchmark.h>

#include <numbers>
#include <vector>

namespace {

constexpr int kSymbols = 10000;

class KvDatumBenchHost {
public:
    KvDatumBenchHost() {
        for (SHORT frame = 1; frame <= 3; ++frame) {
            CComPtr<IUnknown> unk;
            KvCreateDatumStyle(nullptr, &unk);
            CComQIPtr<IKvDatumStyle> style(unk);
            style->put_TxtStyle(m_text.Style());
            style->put_SymbolFrmStyle(frame);
            m_Styles.push_back(style);
        }
    }

    // Symbol i: frame i % 3, an arbitrary datum every other symbol, facing i % 4 quarter turns.
    CComPtr<IKvDbEntity> Symbol(int i) const {
        static const char16_t* const letters[] = {u"A", u"B", u"C", u"D"};
        CComPtr<IKvDbDimDatum> datum;
        datum.CoCreateInstance(CLSID_KvDbDimDatum);
        datum->put_DatumStyle(m_Styles[static_cast<std::size_t>(i % 3)]);
        datum->put_DatumMode(i % 2);
        datum->put_SymbolAng((i % 4) * std::numbers::pi / 2);
        datum->put_DatumName(CComBSTR(letters[i % 4]));
        CComPtr<IXYZ> at = m_text.Host().Math<IXYZ>(MoXYZ);
        at->PutXYZ((i % 100) * 20.0, (i / 100) * 20.0, 0.0);
        CComPtr<IKvDbRefPt> base;
        datum->get_BasePt(&base);
        base->SetCalcPt(at);
        return CComQIPtr<IKvDbEntity>(datum);
    }

private:
    KvBenchTextHost m_text;
    std::vector<CComPtr<IKvDatumStyle>> m_Styles;
};

void BM_MakeAndGenerateDatumSymbols(benchmark::State& state) {
    KvDatumBenchHost bench;
    for (auto _ : state) {
        for (int i = 0; i < kSymbols; ++i) {
            CComPtr<IKvDbEntity> symbol = bench.Symbol(i);
            if (symbol == nullptr || symbol->Generate() != S_OK)
                state.SkipWithError("a symbol did not generate");
        }
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_MakeAndGenerateDatumSymbols)->Unit(benchmark::kMillisecond);

void BM_RegenerateDatumSymbols(benchmark::State& state) {
    KvDatumBenchHost bench;
    std::vector<CComPtr<IKvDbEntity>> symbols;
    for (int i = 0; i < kSymbols; ++i) {
        symbols.push_back(bench.Symbol(i));
        symbols.back()->Generate();
    }
    for (auto _ : state)
        for (const CComPtr<IKvDbEntity>& symbol : symbols)
            symbol->Generate();
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_RegenerateDatumSymbols)->Unit(benchmark::kMillisecond);

} // namespace
