// The wrapping splitters walk a flat copy of the paragraph's glyphs (their cells) and, as the reference, can
// walk the glyphs themselves: over varied paragraphs (Western words and numbers, CJK text and punctuation,
// drafting symbols in either font, tabs, bearings, composites and glyphs of no rule, character spacing) and
// widths that cut inside words, with edits between the layouts, both must give the same rows, positions and
// metrics to the last bit. Beside it, the rows both rules make of the class and punctuation cases.
#include "tests/layout/LayoutFixture.h"

#include "platform/com/CComVariant.h"
#include "src/glyph/CKvStringGlyph.h"
#include "src/glyph/GlyphAtt.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// In the paragraph texts these codes stand for glyphs that are no characters.
constexpr char16_t kFraction = 0x01;
constexpr char16_t kSuper = 0x02;
constexpr char16_t kRough = 0x03;
constexpr char16_t kDim = 0x04;
constexpr char16_t kWeld = 0x05;  // a composite kind the horizontal rules do not judge
constexpr char16_t kRun = 0x06;   // a string glyph: a character kind that is no character glyph
constexpr char16_t kPlain = 0x07; // a plain glyph
// A character after which the Western font is a shape font, and one after which it is TrueType again.
constexpr char16_t kShapeFont = 0x0E;
constexpr char16_t kTrueFont = 0x0F;
// A tab that carries its own width.
constexpr char16_t kOwnTab = 0x0B;
// A character of no height whose ascent or descent is -0.0 or +0.0 by its base ratio: a row's greatest
// ascent and descent must come out with the sign that comparing the glyphs one by one gives them.
constexpr char16_t kFlat = 0x10;

const std::u16string_view kParagraphs[] = {
    u"The tolerance 12.5% applies to R20 holes. Deburr all edges (see note 3); finish -0.02 max, +0.1",
    u"技术要求：未注倒角均为0.5，表面粗糙度按图示要求。热处理后硬度HRC45-50，“调质”处理。《标准》（注）",
    u"\u00B0\u00B1\u00D7x\u00D8\u00F8\u03C6\u2205 12\u00B0 \u00D820\u00B10.1 3\u00D74\x0E \u2205 5\u00D76 "
    u"\u00F8"
    u"8\x0F\u00D82",
    u"a\tbb\t\tccc  dd\u3000ee\u3000\u3000ff\t g\x0B h \t",
    u"$100 'q' \"w\" [a] {b} |c| d/e \\f ?!;: 中(文) 中【文】 ·◎￥※×—÷§ 中，文。“引”",
    u"12\x01 ab\x02 \x03x \x04 y\x05z \x06 中\x01 \x07q 3\x02\x02",
    u"Supercalifragilistic expialidocious antidisestablishmentarianism",
    u" lead",
    u"，中文",
    u"(x)",
    u"\x03rough",
    u"%5 -+",
    u"\x04 dim",
    u"",
    u"   ",
    u"中文字符测试中文字符测试中文字符测试",
    u"\x10\x10 ab\x10 \x10\x10",
};

CKvGlyph* MakeGlyph(const LayoutText& text, char16_t code, std::size_t k) {
    CKvGlyph* glyph = nullptr;
    double width = 7.0;
    switch (code) {
    case kFraction:
        glyph = new KvTestCompChar(COMPCHAR_FRACTION);
        break;
    case kSuper:
        glyph = new KvTestCompChar(COMPCHAR_SUPER);
        width = 4.0;
        break;
    case kRough:
        glyph = new KvTestCompChar(COMPCHAR_ROUGH);
        width = 12.0;
        break;
    case kDim:
        glyph = new KvTestCompChar(COMPCHAR_DIM);
        width = 18.0;
        break;
    case kWeld:
        glyph = new KvTestCompChar(COMPCHAR_WELD);
        break;
    case kRun:
        glyph = new CKvStringGlyph();
        width = 9.0;
        break;
    case kPlain:
        glyph = new CKvGlyph();
        width = 3.0;
        break;
    default:
        break;
    }
    if (glyph != nullptr) {
        glyph->SetWidth(width);
        glyph->SetHeight(k % 2 == 0 ? 12.0 : 8.0);
        glyph->SetBaseRatio(0.7);
        return glyph;
    }
    const char16_t c = code == kShapeFont || code == kTrueFont || code == kFlat ? u'a'
                       : code == kOwnTab                                        ? u'\t'
                                                                                : code;
    KvTestCharMetrics m = text.MetricsOf(c);
    // Bearings and heights that vary along the paragraph.
    if (k % 4 == 1) {
        m.leftBearing = 0.4;
        m.rightBearing = 0.25;
    } else if (k % 7 == 3) {
        m.leftBearing = -0.3;
        m.rightBearing = -0.15;
    }
    if (k % 5 == 2) {
        m.height = 14.0;
        m.baseRatio = 0.7;
    }
    if (k % 11 == 6)
        m.extLeading = 1.5;
    if (code == kFlat) {
        const double ratios[] = {-0.5, 0.5, 1.5};
        m.height = 0.0;
        m.baseRatio = ratios[k % 3];
    }
    CKvCharGlyph* ch = KvMakeTestChar(c, m);
    if (code == kShapeFont)
        ch->SetAttribute(GAID_EFONTNAME, CComVariant(u"txt.shx"));
    else if (code == kTrueFont)
        ch->SetAttribute(GAID_EFONTNAME, CComVariant(u"Arial"));
    else if (code == kOwnTab)
        ch->SetAttribute(GAID_TABLEWIDE, CComVariant(6.0));
    return ch;
}

void AppendGlyphs(LayoutText& text, CKvGlyphCompParagraph* paragraph, std::u16string_view codes) {
    for (std::size_t k = 0; k < codes.size(); ++k)
        LayoutText::Append(paragraph, MakeGlyph(text, codes[k], k));
}

// A paragraph of several of the blocks the cell walk reads at a time, with a word longer than a block that
// lies across two of them, so that a row's cells stay held from one block to the next.
std::u16string LongParagraph() {
    std::u16string codes(kParagraphs[0]);
    codes.append(200, u'w');
    codes.append(kParagraphs[1]);
    return codes;
}

void Build(LayoutText& text) {
    for (std::u16string_view codes : kParagraphs)
        AppendGlyphs(text, text.AddText(u""), codes);
    AppendGlyphs(text, text.AddText(u""), LongParagraph());
}

// The same edits on both texts: a glyph inserted into the middle of every paragraph, the third glyph
// removed, and a composite appended to every other paragraph.
void Edit(LayoutText& text) {
    std::size_t p = 0;
    for (CKvGlyph* child : text.Chapter().GetChildList()) {
        auto* paragraph = static_cast<CKvGlyphCompParagraph*>(child);
        const KvGlyphChildren& glyphs = paragraph->GetChildList();
        if (glyphs.size() > 2) {
            auto middle = glyphs.begin();
            for (std::size_t k = 0; k < glyphs.size() / 2; ++k)
                ++middle;
            paragraph->Insert(*middle, MakeGlyph(text, p % 2 == 0 ? u'中' : u'w', p));
            paragraph->Remove(*std::next(glyphs.begin(), 2));
        }
        if (p % 2 == 1)
            LayoutText::Append(paragraph, MakeGlyph(text, kFraction, p));
        ++p;
    }
}

// Every value the layout leaves in the text, labelled.
struct Snapshot {
    std::vector<std::string> labels;
    std::vector<double> values;

    void Add(const std::string& label, double value) {
        labels.push_back(label);
        values.push_back(value);
    }
};

std::size_t IndexOf(const CKvGlyphCompParagraph* paragraph, const CKvGlyph* glyph) {
    std::size_t k = 0;
    for (const CKvGlyph* child : paragraph->GetChildList()) {
        if (child == glyph)
            return k;
        ++k;
    }
    return ~std::size_t{0};
}

Snapshot Take(LayoutText& text) {
    Snapshot s;
    CKvGlyphCompChapter& chapter = text.Chapter();
    s.Add("chapter width", chapter.GetWidth());
    s.Add("chapter height", chapter.GetHeight());
    std::size_t p = 0;
    for (CKvGlyph* child : chapter.GetChildList()) {
        auto* paragraph = static_cast<CKvGlyphCompParagraph*>(child);
        const std::string at = "paragraph " + std::to_string(p++);
        double x = 0.0;
        double y = 0.0;
        paragraph->GetRelativePos(x, y);
        s.Add(at + " x", x);
        s.Add(at + " y", y);
        s.Add(at + " width", paragraph->GetWidth());
        s.Add(at + " line width", paragraph->GetLineWidth());
        s.Add(at + " height", paragraph->GetHeight());
        s.Add(at + " base start", paragraph->GetBaseYStart());
        s.Add(at + " base end", paragraph->GetBaseYEnd());
        s.Add(at + " descent end", paragraph->GetDescentEnd());
        s.Add(at + " widest row bearing", paragraph->GetMaxWideRowLeftSpace());
        s.Add(at + " leading", paragraph->GetExtLeading());
        s.Add(at + " rows", static_cast<double>(paragraph->GetRowCount()));
        const std::vector<CKvGlyph*>& starts = paragraph->GetRowStarts();
        const std::vector<CKvGlyph*>& ends = paragraph->GetRowEnds();
        for (std::size_t r = 0; r < starts.size(); ++r)
            s.Add(at + " row " + std::to_string(r) + " start",
                  static_cast<double>(IndexOf(paragraph, starts[r])));
        for (std::size_t r = 0; r < ends.size(); ++r)
            s.Add(at + " row " + std::to_string(r) + " end",
                  static_cast<double>(IndexOf(paragraph, ends[r])));
        std::size_t k = 0;
        for (CKvGlyph* g : paragraph->GetChildList()) {
            const std::string glyph = at + " glyph " + std::to_string(k++);
            g->GetRelativePos(x, y);
            s.Add(glyph + " x", x);
            s.Add(glyph + " y", y);
            s.Add(glyph + " width", g->GetWidth());
            s.Add(glyph + " advance", g->GetAdvance());
            s.Add(glyph + " box top", g->GetHighlightTop());
            s.Add(glyph + " box height", g->GetHighlightHeight());
        }
    }
    return s;
}

::testing::AssertionResult SameBits(const Snapshot& cells, const Snapshot& glyphs) {
    if (cells.labels != glyphs.labels)
        return ::testing::AssertionFailure() << "the layouts differ in shape: " << cells.labels.size()
                                             << " and " << glyphs.labels.size() << " values";
    for (std::size_t k = 0; k < cells.values.size(); ++k) {
        if (std::bit_cast<std::uint64_t>(cells.values[k]) != std::bit_cast<std::uint64_t>(glyphs.values[k])) {
            std::ostringstream out;
            out.precision(17);
            out << cells.labels[k] << ": cell walk " << cells.values[k] << ", glyph walk "
                << glyphs.values[k];
            return ::testing::AssertionFailure() << out.str();
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(ParagraphCellWalk, AgreesWithTheGlyphWalk) {
    for (int rule : {0, static_cast<int>(COMPOSITOR_ACAD)}) {
        for (int yIntStyle : {0, 1}) {
            for (double charSpace : {0.0, 0.1, -0.05}) {
                for (double width : {7.0, 12.0, 23.0, 37.5, 60.0, 101.0, 250.0}) {
                    LayoutSettings settings;
                    settings.compositorFlag = rule;
                    settings.yIntStyle = yIntStyle;
                    settings.charSpace = charSpace;
                    settings.areaWidth = width;
                    LayoutText cells(settings);
                    LayoutText glyphs(settings);
                    glyphs.ParagraphCompositor().SetCellWalk(false);
                    Build(cells);
                    Build(glyphs);
                    const std::string at = "rule " + std::to_string(rule) + " style " +
                                           std::to_string(yIntStyle) + " spacing " +
                                           std::to_string(charSpace) + " width " + std::to_string(width);
                    cells.Layout();
                    glyphs.Layout();
                    ASSERT_TRUE(SameBits(Take(cells), Take(glyphs))) << at;
                    // Laid out again, edited, and at another width, with the buffers of the layouts before.
                    cells.Layout();
                    ASSERT_TRUE(SameBits(Take(cells), Take(glyphs))) << at << ", laid out again";
                    Edit(cells);
                    Edit(glyphs);
                    cells.Layout();
                    glyphs.Layout();
                    ASSERT_TRUE(SameBits(Take(cells), Take(glyphs))) << at << ", edited";
                    settings.areaWidth = width * 0.7;
                    cells.Configure(settings);
                    glyphs.Configure(settings);
                    cells.Layout();
                    glyphs.Layout();
                    ASSERT_TRUE(SameBits(Take(cells), Take(glyphs))) << at << ", narrower";
                }
            }
        }
    }
}

// Western characters 5 wide, wide characters 10, the rows wrap at the width plus 0.1 of slack.
TEST(ParagraphCellWalk, RowsOfTheClassAndPunctuationCases) {
    struct Case {
        int rule;
        double width;
        std::u16string_view text;
        std::u16string_view rows;
    };
    const Case cases[] = {
        // The product rule.
        {0, 15, u"12\u00B0C 5", u"12\u00B0|C 5"},
        {0, 20, u"\u00D820 \u00B10.1", u"\u00D820 |\u00B10.1"},
        {0, 15, u"3\u00D74 ab", u"3\u00D74| ab"},
        {0, 25, u"中文，字符", u"中|文，|字符"},
        {0, 25, u"ab (cd)", u"ab |(cd)"},
        {0, 15, u"R20 R3", u"R20| R3"},
        {0, 10, u"-5 +3", u"-5| |+3"},
        {0, 15, u"50% 7", u"50%| 7"},
        {0, 20, u"1.5 2.25", u"1.5 |2.25"},
        {0, 20, u"中《文》字", u"中|《文》|字"},
        {0, 15, u"ab\u201C中\u201D", u"ab|\u201C中\u201D"},
        {0, 15, u"中，", u"中，"},
        {0, 15, u"中、文。字", u"中、|文。|字"},
        // A first Western glyph the rule may break before keeps its punctuation on the first row.
        {0, 1, u"\u00E9,", u"\u00E9,"},
        {0, 1, u"#.", u"#."},
        // The AutoCAD rule.
        {1, 25, u"中文abc中文", u"中文|abc中|文"},
        {1, 20, u"$5 ab", u"$5 |ab"},
        {1, 25, u"中（文）字", u"中|（文）|字"},
        {1, 15, u"中\u00B7文字", u"中\u00B7|文|字"},
        {1, 20, u"a-b c/d", u"a-b |c/d"},
        {1, 15, u"ab  cd", u"ab  |cd"},
        {1, 20, u"12.5% R3", u"12.5% |R3"},
        {1, 15, u"中\u00B2文字", u"中\u00B2|文|字"},
        {1, 20, u"(ab) cd", u"(ab) |cd"},
        // A first glyph and the punctuation that stays with it share the first row even beyond its edge.
        {1, 15, u"中，", u"中，"},
        {1, 15, u"中、文。字", u"中、|文。|字"},
        {1, 15, u"中\u201C文\u201D字", u"中\u201C文\u201D字"},
        {1, 25, u"中文，字", u"中|文，|字"},
    };
    for (const Case& c : cases) {
        for (bool cellWalk : {true, false}) {
            LayoutSettings settings;
            settings.compositorFlag = c.rule;
            settings.areaWidth = c.width;
            LayoutText text(settings);
            text.ParagraphCompositor().SetCellWalk(cellWalk);
            CKvGlyphCompParagraph* p = text.AddText(c.text);
            text.Layout();
            EXPECT_EQ(c.rows, LayoutText::RowTexts(p))
                << "rule " << c.rule << " width " << c.width << (cellWalk ? " cells" : " glyphs");
        }
    }
}
