// Generating the strokes of characters: 10,000 characters of a TrueType font drawn as outlines (an oblique
// text) and of a shape font from its shape programs.
#include "src/font/CKvCharGlyph.h"
#include "src/font/CKvFontManager.h"
#include "src/font/CKvShapeCharGlyph.h"
#include "tests/support/HostFixture.h"
#include "tests/support/lib/KvTestFontFolder.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kChars = 10000;
constexpr char16_t kText[] = u"AxQ0,g-x";

GlyphAtt Att(const char16_t* eFont) {
    GlyphAtt att;
    att.dHeight = 2.5;
    att.sEFontName = eFont;
    att.dXIntFac = 0.1;
    return att;
}

void BM_TrueTypeCharStrokes(benchmark::State& state) {
    KvTestHost host;
    KvTestFontFolder fonts;
    CComPtr<IKvFontLib> lib = KvCreateTestFontLib(fonts, true);
    CString e(u"DejaVu Sans");
    CString c(u"WenQuanYi Micro Hei");
    SetCurEAndCFont(e, c);
    const GlyphAtt att = Att(u"DejaVu Sans");
    for (auto _ : state) {
        for (int i = 0; i < kChars; ++i) {
            CKvCharGlyph glyph;
            glyph.SetChar(kText[i % 8]);
            glyph.SetHeight(2.5);
            benchmark::DoNotOptimize(glyph.GenerateCharStrokes(1.0, 1.0, 0.2, 0.1, att, 0, 0));
        }
    }
    state.SetItemsProcessed(state.iterations() * kChars);
}
BENCHMARK(BM_TrueTypeCharStrokes)->Unit(benchmark::kMillisecond);

void BM_ShapeCharStrokes(benchmark::State& state) {
    KvTestHost host;
    KvTestFontFolder fonts;
    CComPtr<IKvFontLib> lib = KvCreateTestFontLib(fonts, true);
    CString e(u"iso9.fnt");
    CString c(u"norvdx.fnt");
    SetCurEAndCFont(e, c);
    const GlyphAtt att = Att(u"iso9.fnt");
    for (auto _ : state) {
        for (int i = 0; i < kChars; ++i) {
            CKvShapeCharGlyph glyph;
            glyph.SetChar(kText[i % 8]);
            glyph.SetHeight(2.5);
            benchmark::DoNotOptimize(glyph.GenerateShapeStrokes(1.0, 1.0, 0.0, 0.1, att, 0));
        }
    }
    state.SetItemsProcessed(state.iterations() * kChars);
}
BENCHMARK(BM_ShapeCharStrokes)->Unit(benchmark::kMillisecond);

} // namespace
