// The roughness symbols: 10,000 symbols with two values, a caption and a lay mark, made through the class
// factory and generated, and generated again, on the tests' fonts; reported as symbols per second.
#include "bench/KvBenchTextHost.h"
#include "host/db/StyleObjects.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IXYZ.h"
#include "src/idl/IKvDbDimRough.h"

#include <benchmark/benchmark.h>

#include <numbers>
#include <vector>

namespace {

constexpr int kSymbols = 10000;

class KvRoughBenchHost {
public:
    KvRoughBenchHost() {
        CComPtr<IUnknown> unk;
        KvCreateRoughStyle(nullptr, &unk);
        m_ipStyle = unk;
        m_ipStyle->put_TxtStyle(m_text.Style());
    }

    // Symbol i: kind i % 3, lay mark i % 7, turned by i % 4 quarter turns, with two values and a caption.
    CComPtr<IKvDbEntity> Symbol(int i) const {
        static const char16_t* const values[] = {u"Ra 0.8", u"Ra 1.6", u"Ra 3.2", u"Ra 6.3"};
        CComPtr<IKvDbDimRough> rough;
        rough.CoCreateInstance(CLSID_KvDbDimRough);
        rough->put_RoughStyle(m_ipStyle);
        rough->put_Symbol(static_cast<SHORT>(i % 3));
        rough->put_Vein(static_cast<SHORT>(i % 7));
        rough->put_Angle((i % 4) * std::numbers::pi / 2);
        rough->put_UpVal(CComBSTR(values[i % 4]));
        rough->put_DownVal(CComBSTR(values[(i + 1) % 4]));
        rough->put_UpCaption(CComBSTR(u"ground"));
        CComPtr<IXYZ> at = m_text.Host().Math<IXYZ>(MoXYZ);
        at->PutXYZ((i % 100) * 30.0, (i / 100) * 30.0, 0.0);
        CComPtr<IKvDbRefPt> tip;
        rough->get_LocPt(&tip);
        tip->SetCalcPt(at);
        return CComQIPtr<IKvDbEntity>(rough);
    }

private:
    KvBenchTextHost m_text;
    CComQIPtr<IKvRoughStyle> m_ipStyle;
};

void BM_MakeAndGenerateRoughSymbols(benchmark::State& state) {
    KvRoughBenchHost bench;
    for (auto _ : state) {
        for (int i = 0; i < kSymbols; ++i) {
            CComPtr<IKvDbEntity> symbol = bench.Symbol(i);
            if (symbol == nullptr || symbol->Generate() != S_OK)
                state.SkipWithError("a symbol did not generate");
        }
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_MakeAndGenerateRoughSymbols)->Unit(benchmark::kMillisecond);

// The same with each symbol's blanking border asked for, as drawing it does: the border is traced when it is
// first needed, and this is what a symbol costs once it is on the screen.
void BM_MakeGenerateAndBlankRoughSymbols(benchmark::State& state) {
    KvRoughBenchHost bench;
    for (auto _ : state) {
        for (int i = 0; i < kSymbols; ++i) {
            CComPtr<IKvDbEntity> symbol = bench.Symbol(i);
            CComPtr<IKvDbSolid> border;
            if (symbol == nullptr || symbol->Generate() != S_OK ||
                CComQIPtr<IKvDbDimRough>(symbol)->get_HideBorder(&border) != S_OK)
                state.SkipWithError("a symbol did not generate its border");
        }
    }
    state.SetItemsProcessed(state.iterations() * kSymbols);
}
BENCHMARK(BM_MakeGenerateAndBlankRoughSymbols)->Unit(benchmark::kMillisecond);

void BM_RegenerateRoughSymbols(benchmark::State& state) {
    KvRoughBenchHost bench;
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
BENCHMARK(BM_RegenerateRoughSymbols)->Unit(benchmark::kMillisecond);

} // namespace
