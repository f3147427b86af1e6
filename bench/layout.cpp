// Layout of a chapter of 10,000 characters of mixed Latin and Chinese text into rows of a fixed width, by the
// product and the AutoCAD line-break rules: every paragraph split into rows and placed, then the chapter
// stacked; beside them the same text in columns of that height (vertical layout) and on a process-planning
// row grid. The glyphs have fixed metrics (Latin 5 wide, Chinese 10, all 10 high), so no font is involved.
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/layout/CKvCappCompositorChapter.h"
#include "src/layout/CKvCappCompositorParagraph.h"
#include "src/layout/CKvCompositorChapter.h"
#include "src/layout/CKvCompositorChapterVer.h"
#include "src/layout/CKvCompositorParagraph.h"
#include "src/layout/CKvCompositorParagraphVer.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string_view>

namespace {

constexpr int kCharacters = 10000;
constexpr int kParagraphCharacters = 1000;
constexpr double kTextHeight = 10.0;
constexpr double kRowWidth = 300.0;

// Latin words and numbers, Chinese text and punctuation, repeated.
constexpr std::u16string_view kSample =
    u"The tolerance 12.5% applies to R20 holes. 技术要求：未注倒角均为0.5，表面粗糙度按图示要求。"
    u"Deburr all edges (see note 3); 热处理后硬度HRC45-50，“调质”处理。Surface finish -0.02 max, ";

CKvCharGlyph* MakeGlyph(char16_t code) {
    CKvCharGlyph* glyph = new CKvCharGlyph();
    const double width = code <= 256 ? kTextHeight / 2.0 : kTextHeight;
    glyph->SetChar(code);
    glyph->SetWidth(width);
    glyph->SetAdvance(width);
    glyph->SetHeight(kTextHeight);
    glyph->SetBaseRatio(0.8);
    return glyph;
}

template <class ChapterCompositor, class ParagraphCompositor>
void LayoutChapter(benchmark::State& state, int compositorFlag) {
    ChapterCompositor chapterCompositor;
    ParagraphCompositor paragraphCompositor;
    auto chapter = std::make_unique<CKvGlyphCompChapter>(&chapterCompositor, &paragraphCompositor);
    chapter->SetTxtHeight(kTextHeight);
    chapter->SetAreaWidth(kRowWidth);
    // Columns break at the editor height once the paragraphs have a line width.
    chapter->SetEditorHeight(kRowWidth);
    chapter->SetLineWidth(kRowWidth);
    chapter->SetCompositorFlag(compositorFlag);
    CKvGlyph* lastParagraph = nullptr;
    for (int p = 0; p < kCharacters / kParagraphCharacters; ++p) {
        CKvGlyphCompParagraph* paragraph = chapter->CreateParagraph();
        chapter->Insert(lastParagraph, paragraph);
        lastParagraph = paragraph;
        CKvGlyph* last = nullptr;
        for (int i = 0; i < kParagraphCharacters; ++i) {
            CKvGlyph* glyph =
                MakeGlyph(kSample[static_cast<std::size_t>(p * kParagraphCharacters + i) % kSample.size()]);
            paragraph->Insert(last, glyph);
            last = glyph;
        }
    }
    for (auto _ : state) {
        chapter->Update();
        benchmark::DoNotOptimize(chapter->GetHeight());
    }
    state.SetItemsProcessed(state.iterations() * kCharacters);
    state.counters["chars_per_second"] =
        benchmark::Counter(static_cast<double>(kCharacters), benchmark::Counter::kIsIterationInvariantRate);
    LONG rows = 0;
    for (CKvGlyph* child : chapter->GetChildList())
        rows += static_cast<CKvGlyphCompParagraph*>(child)->GetRowCount();
    state.counters["rows"] = static_cast<double>(rows);
}

void BM_LayoutChapter(benchmark::State& state) {
    LayoutChapter<CKvCompositorChapter, CKvCompositorParagraph>(state, static_cast<int>(state.range(0)));
    state.SetLabel(state.range(0) == COMPOSITOR_ACAD ? "AutoCAD rule" : "product rule");
}
BENCHMARK(BM_LayoutChapter)->Arg(0)->Arg(COMPOSITOR_ACAD)->Unit(benchmark::kMicrosecond);

void BM_LayoutChapterVertical(benchmark::State& state) {
    LayoutChapter<CKvCompositorChapterVer, CKvCompositorParagraphVer>(state, 0);
}
BENCHMARK(BM_LayoutChapterVertical)->Unit(benchmark::kMicrosecond);

void BM_LayoutChapterProcessPlanning(benchmark::State& state) {
    LayoutChapter<CKvCappCompositorChapter, CKvCappCompositorParagraph>(state, COMPOSITOR_CAPP);
}
BENCHMARK(BM_LayoutChapterProcessPlanning)->Unit(benchmark::kMicrosecond);

} // namespace
