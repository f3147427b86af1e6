// The font engine's main paths: start-up (Init enumerates the installed TrueType fonts, lists the built-in
// and extra shape fonts and reads the configuration files) and making a run's pair of fonts current, which
// every text does before its glyphs are built.
#include "src/font/engine/CKvFontLib.h"
#include "src/font/engine/CKvFontManager.h"
#include "tests/support/lib/KvTestFontFolder.h"

#include <benchmark/benchmark.h>

namespace {

CKvFontManager* EngineOf(IKvFontLib* lib) {
    LONG_PTR engine = 0;
    lib->GetFontLib(&engine);
    return reinterpret_cast<CKvFontManager*>(engine);
}

void BM_EngineStartUp(benchmark::State& state) {
    KvTestFontFolder fonts;
    CComPtr<IKvFontLib> lib = KvCreateTestFontLib(fonts, false);
    CKvFontManager* engine = EngineOf(lib);
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine->Init());
        benchmark::DoNotOptimize(engine->GetFontCount(FONTKIND_E));
    }
    state.counters["fonts"] = engine->GetFontCount(FONTKIND_E) + engine->GetFontCount(FONTKIND_C);
}
BENCHMARK(BM_EngineStartUp)->Unit(benchmark::kMillisecond);

// Alternates between two pairs so that each call really changes the current fonts: {0} two shape fonts
// (cached after the first switch), {1} two TrueType fonts (measured on every change).
void BM_SetCurEAndCFontPair(benchmark::State& state) {
    KvTestFontFolder fonts;
    CComPtr<IKvFontLib> lib = KvCreateTestFontLib(fonts, true);
    const bool trueType = state.range(0) == 1;
    const CString pairs[2][2] = {
        {trueType ? CString(u"DejaVu Sans") : CString(u"iso9.fnt"),
         trueType ? CString(u"WenQuanYi Micro Hei") : CString(u"norvdx.fnt")},
        {trueType ? CString(u"DejaVu Serif") : CString(u"simplex.fnt"),
         trueType ? CString(u"DejaVu Sans Mono") : CString(u"norvdx.fnt")},
    };
    int i = 0;
    for (auto _ : state) {
        CString e = pairs[i][0];
        CString c = pairs[i][1];
        benchmark::DoNotOptimize(SetCurEAndCFont(e, c));
        i ^= 1;
    }
}
BENCHMARK(BM_SetCurEAndCFontPair)->Arg(0)->Arg(1);

} // namespace
