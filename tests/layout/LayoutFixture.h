// The fixture of the layout tests: a text laid out by one pair of the library's compositors (chapter and
// paragraph: horizontal, vertical or process-planning), its settings given in one record, paragraphs typed
// from strings as fixed-metric glyphs, and the rows of a laid-out paragraph read back as a table (text,
// width, position) to compare with expected rows.
//
// The fixed metrics: every glyph is 10 high with base ratio 0.8 (ascent 8, descent 2); a Western character
// (code up to 256) is 5 wide, a wide character 10; the advance is the width plus the character spacing; no
// bearings. Text height 10, paper scale 1.
#pragma once

#include "host/idl/IKvTxtStyle.h"
#include "platform/com/ComPtr.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/layout/CKvCappCompositorChapter.h"
#include "src/layout/CKvCappCompositorParagraph.h"
#include "src/layout/CKvCompositorChapter.h"
#include "src/layout/CKvCompositorChapterVer.h"
#include "src/layout/CKvCompositorParagraph.h"
#include "src/layout/CKvCompositorParagraphVer.h"
#include "tests/support/lib/KvTestGlyphs.h"
#include "tests/support/lib/KvTestTree.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct LayoutSettings {
    int compositorFlag = 0; // the product rule
    int fitMode = 0;
    int align = 0;
    int yIntStyle = 0; // minimum spacing
    double lineSpace = 1.667;
    double charSpace = 0.0;
    double areaWidth = 0.0; // the frame width, also the wrapping width
    double areaHeight = 0.0;
    bool editState = true;
    // Process-planning texts: the row height, the indent and the text's own height.
    double rowHeight = 0.0;
    double indent = 0.0;
    double textHeight = 0.0;
};

// The compositor pair a fixture text is laid out by.
enum class LayoutPair { Horizontal, Vertical, ProcessPlanning };

// One laid-out row: its glyphs' text, the distance from its first glyph's left edge to its last glyph's right
// edge (the last glyph's width scaled by the paragraph's and the chapter's press ratios), the root x of its
// first glyph and the root y of its baseline.
struct LayoutRow {
    std::u16string text;
    double width = 0.0;
    double x = 0.0;
    double baseline = 0.0;
};

class LayoutText {
public:
    static constexpr double kH = 10.0;
    static constexpr double kBaseRatio = 0.8;

    // Vertical and process-planning texts, as the text entity sets them up, break their columns at the frame
    // height and give every paragraph the frame width as its line width.
    explicit LayoutText(const LayoutSettings& settings = {}, LayoutPair pair = LayoutPair::Horizontal)
        : m_Pair(pair), tree(ChapterCompositorOf(pair), ParagraphCompositorOf(pair)) {
        Configure(settings);
    }
    LayoutText(const LayoutText&) = delete;
    LayoutText& operator=(const LayoutText&) = delete;

    void Configure(const LayoutSettings& settings);
    // Changes the metrics of the glyph of the character at the index before it is made.
    using Adjust = std::function<void(std::size_t index, KvTestCharMetrics& metrics)>;
    // Appends one fixed-metric glyph per character to a paragraph.
    void AppendText(CKvGlyphCompParagraph* paragraph, std::u16string_view text,
                    const Adjust& adjust = {}) const;
    // A new paragraph at the end of the text with one fixed-metric glyph per character.
    CKvGlyphCompParagraph* AddText(std::u16string_view text, const Adjust& adjust = {});
    // The fixed metrics of a character, with the text's character spacing.
    KvTestCharMetrics MetricsOf(char16_t code) const;
    // Appends a glyph to a paragraph, which takes it over.
    static void Append(CKvGlyphCompParagraph* paragraph, CKvGlyph* glyph);
    // Lays the whole text out: every paragraph, then the chapter.
    void Layout() { tree.Layout(); }
    CKvGlyphCompChapter& Chapter() { return tree.Chapter(); }

    static std::vector<LayoutRow> Rows(const CKvGlyphCompParagraph* paragraph);
    // Rows and widths within 1e-9; the whole table printed on a mismatch.
    static ::testing::AssertionResult RowsAre(const CKvGlyphCompParagraph* paragraph,
                                              const std::vector<LayoutRow>& expected);
    // A paragraph's text as its rows: "row|row|...".
    static std::u16string RowTexts(const CKvGlyphCompParagraph* paragraph);

    KvTestText& Text() { return tree.Text(); }
    CKvCompositorParagraph& ParagraphCompositor() { return m_ParagraphCompositor; }

private:
    CKvCompositor* ChapterCompositorOf(LayoutPair pair);
    CKvCompositor* ParagraphCompositorOf(LayoutPair pair);

    CKvCompositorChapter m_ChapterCompositor;
    CKvCompositorParagraph m_ParagraphCompositor;
    CKvCompositorChapterVer m_ChapterCompositorVer;
    CKvCompositorParagraphVer m_ParagraphCompositorVer;
    CKvCappCompositorChapter m_CappChapterCompositor;
    CKvCappCompositorParagraph m_CappParagraphCompositor;
    LayoutPair m_Pair;
    KvTestTree tree{&m_ChapterCompositor, &m_ParagraphCompositor};
    CComPtr<IKvTxtStyle> m_ipStyle;
    LayoutSettings m_Settings;
};

// The root position of a glyph.
struct RootPos {
    double x;
    double y;
};
RootPos RootOf(const CKvGlyph* glyph);
