// Generating the strokes of characters: 10,000 characters of a TrueType font drawn as outlines (an oblique
// text) and of a shape font from its shape programs, the latter through the user path (the character glyph)
// and through the interpreter alone on the same shape programs, which the user path should stay close to.
#include "src/font/engine/CKvFontManager.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvShapeCharGlyph.h"
#include "tests/support/HostFixture.h"
#include "tests/support/lib/KvTestFontFolder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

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

// The host and the test fonts, with the shape fonts iso9.fnt and norvdx.fnt current.
struct ShapeFontsCurrent {
    KvTestHost host;
    KvTestFontFolder fonts;
    CComPtr<IKvFontLib> lib = KvCreateTestFontLib(fonts, true);
    ShapeFontsCurrent() {
        CString e(u"iso9.fnt");
        CString c(u"norvdx.fnt");
        SetCurEAndCFont(e, c);
    }
};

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
    const ShapeFontsCurrent current;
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

void BM_ShapeInterpreterAlone(benchmark::State& state) {
    const ShapeFontsCurrent current;
    // The shape programs of the text's characters, where the shape reader finds them.
    const ShapeFontState& font = KvCurShapeFontState();
    std::vector<std::pair<const BYTE*, int>> programs;
    for (int i = 0; i < 8; ++i) {
        const std::int32_t at = font.m_lOffsets[kText[i]];
        const std::int32_t use = at > 0 ? at : font.m_lOffsets[u'?'];
        const auto size = static_cast<std::int64_t>(font.m_pFile->size());
        programs.emplace_back(font.m_pFile->data() + use,
                              static_cast<int>(std::min<std::int64_t>(font.m_lMaxShapeLength, size - use)));
    }
    for (auto _ : state) {
        for (int i = 0; i < kChars; ++i) {
            CKvShapeCharGlyph glyph;
            const auto& program = programs[static_cast<std::size_t>(i % 8)];
            benchmark::DoNotOptimize(glyph.RunShapeProgram(program.first, program.second));
        }
    }
    state.SetItemsProcessed(state.iterations() * kChars);
}
BENCHMARK(BM_ShapeInterpreterAlone)->Unit(benchmark::kMillisecond);

} // namespace
