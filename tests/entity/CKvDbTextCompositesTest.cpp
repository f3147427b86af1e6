// The text entity's composite creators and its composite texts end to end: library markup in, glyphs built,
// laid out, merged and drawn, markup out.
#include "src/entity/CKvDbText.h"

#include "host/gi/CKvRecordingDevice.h"
#include "src/glyph/CKvDeviationGlyph.h"
#include "src/glyph/CKvFractionGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvSuperGlyph.h"
#include "src/glyph/CKvTolGlyph.h"
#include "src/glyph/KvParagraphsOf.h"
#include "tests/entity/TextFixture.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/lib/KvTraceCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Fixture for texts holding composite glyphs. It reaches behind the interface through Impl(text)
// to the glyph tree, so the tests can check the tree and the merged drawing list as well as the
// markup written out.
class KvTextComposites : public KvTextTest {
protected:
    // The kinds of the united text's drawn glyphs, in order: "s" string, "c" character, or the kind code.
    static std::string DrawnKinds(IKvDbText* text) {
        std::string out;
        // GetTextList is the flat list that drawing works from, not the chapter's child tree. A
        // composite either stands in it as one entry or is replaced by its parts.
        CKvGlyphCompChapter* root = Impl(text).Root();
        for (CKvGlyph* glyph : root->GetTextList()) {
            if (!out.empty())
                out += ' ';
            // Strings are ruled out first and composites next, so "c" is what remains: a single
            // character that was not merged with a neighbour.
            if (CKvGlyphTools::IsStringGlyph(glyph))
                out += 's';
            else if (CKvGlyphTools::IsCompChar(glyph))
                out += std::to_string(CKvGlyphTools::CompCharType(glyph));
            else
                out += 'c';
        }
        return out;
    }
    // A glyph attribute of the text's chapter, as the glyph factory passes it.
    GlyphAtt AttOf(IKvDbText* text) {
        // Returned by value, because the creators take the attribute's address as a LONG_PTR. A
        // caller has to keep the result in a local variable that outlives the call.
        GlyphAtt att;
        Impl(text).Root()->GetAllAttribute(att);
        return att;
    }
};

// One case of the round-trip test. The markup is compared unit for unit with what is written, so a
// new case must already be in the form the writer produces.
struct RoundTrip {
    // Becomes the suffix of the test's name, so it must be unique in the table and made of letters
    // and digits, as GoogleTest requires.
    const char* name;
    const char16_t* markup;
};

class KvTextCompositeMarkup : public KvTextComposites, public ::testing::WithParamInterface<RoundTrip> {};

} // namespace

// Compares both ways out of the text, the contents and the markup asked for explicitly. A
// difference between the reader and either one shows up here.
TEST_P(KvTextCompositeMarkup, IsWrittenBackAsRead) {
    CComPtr<IKvDbText> text = NewText();
    // The 0 leaves the text open (not united), so the markup is written from the tree with its
    // composites in place.
    Fill(text, GetParam().markup, 0);
    EXPECT_EQ(std::u16string(GetParam().markup), Contents(text));
    CComBSTR written;
    ASSERT_EQ(S_OK, text->GetNorvFormatStr(&written));
    EXPECT_EQ(std::u16string(GetParam().markup), std::u16string(written.m_str, written.Length()));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, KvTextCompositeMarkup,
    ::testing::Values(RoundTrip{"Superscript", u"x\\S2^3;y"}, RoundTrip{"SuperscriptOnly", u"m\\S2^;"},
                      RoundTrip{"SubscriptOnly", u"H\\S^2;O"},
                      RoundTrip{"StackedFraction", u"a\\V\\H0.5x;1^22|a;b"},
                      RoundTrip{"SlantedFraction", u"\\V\\H0.6x;3^4|b;"},
                      RoundTrip{"DeviationBothWays", u"20\\D\\H0.5x;+0.02^-0.01|a;"},
                      RoundTrip{"DeviationTypeB", u"\\D\\H0.5x;+0.1^0|b;"},
                      RoundTrip{"SymmetricDeviation", u"\\D\\H1x;+0.1^-0.1|c;"},
                      RoundTrip{"SameSignDeviations", u"\\D\\H0.5x;+0.1^+0.1|a;"},
                      RoundTrip{"ToleranceDeviations", u"\\$\\H0.5x;50^50^^^0^^+0.1^-0.2^1^1^0^0^^^;"},
                      RoundTrip{"ToleranceCode", u"\\$\\H1x;25.4^25.4^M^ x^1^H7^^^0^3^1^2^^^;"},
                      RoundTrip{"ToleranceFit", u"\\$\\H1x;50^50^^^0^^^^2^0^0^0^H7^g6^;"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(KvTextComposites, EachKindIsMergedForDrawing) {
    // A super/subscript has no entry of its own: in "ab\S23^4;c" the "ab" and "23" become strings,
    // and "4" and "c" stay characters, giving "s s c c". A fraction, a deviation and a tolerance
    // each stay one entry, shown by their kind codes 1, 3 and 24.
    for (const auto& [markup, kinds] : {std::pair{u"ab\\S23^4;c", "s s c c"},
                                        {u"ab\\V\\H0.5x;1^2|a;", "s 1"},
                                        {u"\\D\\H0.5x;+0.02^-0.01|a;", "3"},
                                        {u"\\$\\H1x;50^50^^^0^^^^2^0^0^0^H7^g6^;", "24"}}) {
        CComPtr<IKvDbText> text = NewText();
        Fill(text, markup);
        EXPECT_EQ(kinds, DrawnKinds(text))
            << std::string(markup, markup + std::char_traits<char16_t>::length(markup));
    }
}

TEST_F(KvTextComposites, ADrawnFractionDrawsItsBarAtRootCoordinates) {
    CComPtr<IKvDbText> text = NewText(10.0, 20.0);
    Fill(text, u"\\V\\H0.5x;1^22|a;");
    // The fraction is the whole text, so it is the first entry of the drawing list. The cast fails
    // if it had been broken into its characters.
    auto* fraction = dynamic_cast<CKvFractionGlyph*>(Impl(text).Root()->GetTextList().front());
    ASSERT_NE(nullptr, fraction);
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
    fraction->GetLinePos(x1, y1, x2, y2);
    // Root coordinates are the text's own: drawing translates them to the insertion point.
    double rx = 0.0;
    double ry = 0.0;
    fraction->GetRootCache(rx, ry);
    // The bar starts at the fraction's left edge and is level. Y grows upwards, so a bar below the
    // top has the smaller y.
    EXPECT_DOUBLE_EQ(rx, x1);
    EXPECT_GT(x2, x1) << "as long as the denominator";
    EXPECT_LT(y1, ry) << "below the fraction's top";
    EXPECT_EQ(y1, y2);
    KvTestDevice<CKvRecordingDevice> device;
    CComQIPtr<IKvDisplay> display(text);
    ASSERT_EQ(S_OK, display->Draw(device.Itf()));
    const std::vector<std::string> calls = KvTraceCalls(device.Obj());
    // rfind with position 0 matches only at the start of the call's text, so this counts calls
    // whose name begins with DrawLine.
    EXPECT_EQ(1, std::count_if(calls.begin(), calls.end(),
                               [](const std::string& call) { return call.rfind("DrawLine", 0) == 0; }));
}

TEST_F(KvTextComposites, TheCreatorsSizeAndBuildTheGlyph) {
    CComPtr<IKvDbText> text = NewText();
    // Set before the creator runs, since the creator applies the scale to the attribute's height:
    // 1.5 times 2.0 gives the 3.0 expected below.
    text->SetScaleChange(2.0);
    GlyphAtt att = AttOf(text);
    att.dHeight = 1.5;
    LONG_PTR created = 0;
    ASSERT_EQ(S_OK, text->CreatFractionGlyph(CComBSTR(u"1"), CComBSTR(u"2"), 3,
                                             reinterpret_cast<LONG_PTR>(&att), 0.5, &created));
    // The creator hands the glyph over as an integer and the caller owns it. The unique_ptr takes
    // it at once, so a failing assertion further down does not leak it.
    std::unique_ptr<CKvGlyph> fraction(reinterpret_cast<CKvGlyph*>(created));
    auto* built = dynamic_cast<CKvFractionGlyph*>(fraction.get());
    ASSERT_NE(nullptr, built);
    EXPECT_EQ(3.0, built->GetHeight()) << "the attribute's height times the scale";
    EXPECT_EQ(0.5, built->GetHeightRatio());
    EXPECT_EQ(3, built->GetType());
    EXPECT_EQ(2u, built->GetChildCount());

    // The upper deviation "+0.100" is stored as "+0.1" and then matches "-0.1" in size, so the two
    // are shown as one plus-minus value. That makes 2 characters for "50", 1 for the sign and 4
    // for "+0.1", 7 children in all. The first glyph is already owned by its pointer, so created
    // can be reused.
    ASSERT_EQ(S_OK, text->CreateTolGryph(50.0, CComBSTR(u"50"), 0x10001, nullptr, nullptr, nullptr,
                                         CComBSTR(u"+0.100"), CComBSTR(u"-0.1"), 0, 1, 0, 0, nullptr, nullptr,
                                         nullptr, reinterpret_cast<LONG_PTR>(&att), 0.7, &created));
    std::unique_ptr<CKvGlyph> tolerance(reinterpret_cast<CKvGlyph*>(created));
    auto* tol = dynamic_cast<CKvTolGlyph*>(tolerance.get());
    ASSERT_NE(nullptr, tol);
    EXPECT_EQ(1, tol->GetUserText()) << "the low 16 bits";
    EXPECT_EQ(CString(u"+0.1"), tol->GetUpTol());
    EXPECT_EQ(0.7, tol->GetHeightRatio());
    EXPECT_EQ(7u, tol->GetChildCount()) << "50, the plus-minus sign and +0.1";
}

TEST_F(KvTextComposites, ACreatorWhoseBuildFailsHandsOutNothing) {
    CComPtr<IKvDbText> text = NewText();
    GlyphAtt att = AttOf(text);
    const LONG_PTR address = reinterpret_cast<LONG_PTR>(&att);
    // Starts as a non-zero value, and is set back to it before later calls, so that the checks for
    // 0 prove the creator cleared it rather than left it alone.
    LONG_PTR created = 1;
    // Arguments that are valid in form but give the glyph nothing to build end in E_FAIL, here
    // with null strings and below with empty ones.
    EXPECT_EQ(E_FAIL, text->CreatFractionGlyph(nullptr, nullptr, 3, address, 0.5, &created));
    EXPECT_EQ(0, created);
    created = 1;
    EXPECT_EQ(E_FAIL, text->CreatSuperGlyph(CComBSTR(u""), CComBSTR(u""), 8, address, &created));
    EXPECT_EQ(0, created);
    // A missing result pointer or a zero attribute address is refused as E_INVALIDARG. With the
    // zero address the result is still cleared.
    EXPECT_EQ(E_INVALIDARG, text->CreatDeviGlyph(nullptr, nullptr, 2, address, 0.5, nullptr));
    created = 1;
    EXPECT_EQ(E_INVALIDARG, text->CreatDeviGlyph(nullptr, nullptr, 2, 0, 0.5, &created));
    EXPECT_EQ(0, created);
}

TEST_F(KvTextComposites, ASuperscriptTextEditsBackFromItsMarkup) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"x\\S2^3;", 0);
    CKvGlyphCompChapter* root = Impl(text).Root();
    // An open text keeps its tree: the chapter holds one paragraph, and the paragraph holds the
    // "x" and the super/subscript as two children.
    ASSERT_EQ(1u, root->GetChildCount());
    auto* paragraph = dynamic_cast<CKvGlyphCompExt*>(root->GetChildList().front());
    ASSERT_NE(nullptr, paragraph);
    ASSERT_EQ(2u, paragraph->GetChildCount());
    auto* super = dynamic_cast<CKvSuperGlyph*>(paragraph->GetChildList().back());
    ASSERT_NE(nullptr, super);
    EXPECT_GT(super->GetWidth(), 0.0);
    EXPECT_GT(super->GetHeight(), 0.0);
    EXPECT_LT(super->GetHeightRatio(), 1.0) << "the font's superscript size";
}

TEST_F(KvTextComposites, EachKindDrawsEveryPartOnce) {
    // Expected numbers of device calls for one markup. A part drawn twice or left out changes a
    // count.
    struct DrawCase {
        const char16_t* markup;
        int strings;
        int chars;
        int lines;
    };
    // In "x\S23^4;" the "23" is drawn as one string, with "x" and "4" as characters. The other
    // kinds draw their parts character by character: "+0.02" and "-0.01" make 10, and "1" over
    // "22" makes 3 plus the bar.
    for (const DrawCase& c :
         {DrawCase{u"x\\S23^4;", 1, 2, 0}, DrawCase{u"\\D\\H0.5x;+0.02^-0.01|a;", 0, 10, 0},
          DrawCase{u"\\V\\H0.5x;1^22|b;", 0, 3, 1},
          DrawCase{u"\\$\\H1x;50^50^^^0^^^^2^0^0^0^H7^g6^;", 0, 6, 1},
          DrawCase{u"\\$\\H1x;50^50^^^0^^+0.1^-0.2^1^1^0^0^^^;", 0, 12, 0}}) {
        CComPtr<IKvDbText> text = NewText();
        Fill(text, c.markup);
        KvTestDevice<CKvRecordingDevice> device;
        CComQIPtr<IKvDisplay> display(text);
        ASSERT_EQ(S_OK, display->Draw(device.Itf()));
        const std::vector<std::string> calls = KvTraceCalls(device.Obj());
        auto count = [&calls](const char* name) {
            return std::count_if(calls.begin(), calls.end(),
                                 [name](const std::string& call) { return call.rfind(name, 0) == 0; });
        };
        const std::string markup(c.markup, c.markup + std::char_traits<char16_t>::length(c.markup));
        // The space after the name keeps a longer method name with the same beginning out of the
        // count.
        EXPECT_EQ(c.strings, count("DrawString ")) << markup;
        EXPECT_EQ(c.chars, count("DrawChar ")) << markup;
        EXPECT_EQ(c.lines, count("DrawLine ")) << markup;
    }
}

namespace {

// The baseline of a laid-out glyph: its top less its height above the baseline.
double BaselineOf(const CKvGlyph* i_pGlyph) {
    double x = 0.0, y = 0.0;
    i_pGlyph->GetRootPos(x, y);
    // The base ratio is the share of the height that lies above the baseline. With a top at 0, a
    // height of 4 and a ratio of 0.75, the baseline is at -3.
    return y - i_pGlyph->GetHeight() * i_pGlyph->GetBaseRatio();
}

// The children of a laid-out composite that stand on its row's baseline: a stacked deviation's lower
// deviation, all of a plus-minus deviation, a slanted fraction's denominator, a tolerance's nominal size;
// none of a stacked fraction or a super/subscript, which stand above and below it.
std::pair<int, int> ChildrenOnTheBaseline(CKvGlyph* i_pGlyph) {
    // The cast is unchecked, so the glyph must already have passed IsCompChar. The pair returned
    // is a half-open range of child indices, from the first up to but not including the second,
    // and relies on one child per character.
    const int count = static_cast<int>(static_cast<CKvCompChar*>(i_pGlyph)->GetChildList().size());
    switch (CKvGlyphTools::CompCharType(i_pGlyph)) {
    case COMPCHAR_DEVIATION: {
        auto* deviation = static_cast<CKvDeviationGlyph*>(i_pGlyph);
        // The upper deviation's characters come first in the child list. For "+0.02^-0.01" the
        // range is 5 to 10, the lower deviation; a symmetric one gives the whole list.
        return {deviation->IsSymmetric() ? 0 : deviation->GetUpStr().GetLength(), count};
    }
    case COMPCHAR_FRACTION: {
        auto* fraction = static_cast<CKvFractionGlyph*>(i_pGlyph);
        // Type 4 is the slanted form: "3^4" gives the range 1 to 2, the denominator alone. Other
        // types give an empty range, so none of their children are checked.
        return fraction->GetType() == 4 ? std::pair{fraction->GetUpStr().GetLength(), count}
                                        : std::pair{0, 0};
    }
    case COMPCHAR_TOL:
        // The nominal size leads the child list, so "50" gives the range 0 to 2 and leaves out the
        // deviations or fit codes after it.
        return {0, static_cast<CKvTolGlyph*>(i_pGlyph)->GetBaseValStr().GetLength()};
    default:
        return {0, 0};
    }
}

} // namespace

// In every row the plain characters and every composite kind stand on one baseline: each glyph by its own
// baseline, and the children of each kind that belong on it (ChildrenOnTheBaseline); a fraction's stroke
// stays inside its box.
TEST_F(KvTextComposites, CompositesShareTheRowsBaseline) {
    struct Case {
        const char* name;
        const char16_t* markup;
        int composites;
    };
    const Case cases[] = {
        {"stacked deviation", u"{\\H4;20\\D\\H0.5x;+0.02^-0.01|a;}", 1},
        {"plus-minus deviation", u"{\\H4;30\\D\\H1x;+0.1^-0.1|c;}", 1},
        {"both deviations", u"{\\H4;20\\D\\H0.5x;+0.02^-0.01|a; 30\\D\\H1x;+0.1^-0.1|c;}", 2},
        {"stacked and slanted fractions", u"{\\H4;a\\V\\H0.5x;1^2|a;b or \\V\\H0.5x;3^4|b;}", 2},
        {"slanted fraction", u"{\\H4;a\\V\\H0.5x;3^4|b;}", 1},
        {"super- and subscripts", u"{\\H4;x\\S2^; + y\\S^i; H\\S^2;O}", 3},
        {"fit and deviations",
         u"{\\H4;A\\$\\H1x;50^50^^^0^^^^2^0^0^0^H7^g6^; \\$\\H1x;50^50^^^0^^+0.1^-0.2^1^1^0^0^^^;}", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbText> text = NewText();
        // Left open so that each composite is still a child of its paragraph, with its own
        // children below it.
        Fill(text, c.markup, 0);
        const std::vector<CKvGlyphCompParagraph*> paragraphs = KvParagraphsOf(Impl(text).Root());
        // Only the first paragraph is examined, so a markup that broke into several would leave
        // rows unchecked.
        ASSERT_EQ(paragraphs.size(), 1U);
        const KvGlyphChildren& row = paragraphs.front()->GetChildList();
        ASSERT_FALSE(row.empty());
        // Each markup begins with a plain character, so the reference baseline comes from ordinary
        // text and not from a composite.
        const double base = BaselineOf(row.front());
        int composites = 0;
        for (CKvGlyph* glyph : row) {
            EXPECT_NEAR(BaselineOf(glyph), base, 1e-9);
            if (!CKvGlyphTools::IsCompChar(glyph))
                continue;
            ++composites;
            SCOPED_TRACE(testing::Message() << "composite " << composites);
            const KvGlyphChildren& children = static_cast<CKvCompChar*>(glyph)->GetChildList();
            const auto [from, to] = ChildrenOnTheBaseline(glyph);
            int k = 0;
            for (const CKvGlyph* child : children) {
                if (k >= from && k < to)
                    EXPECT_NEAR(BaselineOf(child), base, 1e-9) << "child " << k;
                ++k;
            }
            if (CKvGlyphTools::CompCharType(glyph) == COMPCHAR_FRACTION) {
                double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
                static_cast<CKvFractionGlyph*>(glyph)->GetLinePos(x1, y1, x2, y2);
                for (double y : {y1, y2}) {
                    // Y is 0 at the top and negative downwards. The stroke's ends must lie between
                    // 0 and minus the fraction's height, with 1e-9 allowed for rounding.
                    EXPECT_LE(y, 1e-9);
                    EXPECT_GE(y, -glyph->GetHeight() - 1e-9);
                }
            }
        }
        // Without this count, a composite that was read as plain characters would skip the checks
        // above and the case would still pass.
        EXPECT_EQ(composites, c.composites);
    }
}

TEST_F(KvTextComposites, OddCompositeCodesNeitherCrashNorLoseTheText) {
    // Covers empty parts, ratios of zero, below zero and near the largest double, numbers beyond a
    // double's range, a code nested in another, and codes that stop before their end.
    for (const char16_t* markup :
         {u"\\S^;a", u"\\S;", u"\\D\\H0x;^|a;", u"\\D\\H0.5x;^|c;", u"\\V\\H-1x;1^|b;",
          u"\\V\\H1e308x;1^2|a;", u"\\V\\H0.5x;\\S1^2;^3|a;", u"\\D\\H0.5x;abc^-abc|c;",
          u"\\D\\H0.5x;+1e400^-1e400|c;", u"\\$\\H1x;50^50^^^0^^+0.1^-0.1^3^9^0^0^^^;",
          u"\\$\\H1x;^^^^^^^^^^^^^^;", u"\\$\\H1x;50^50", u"x\\S\\"}) {
        const std::string name(markup, markup + std::char_traits<char16_t>::length(markup));
        for (const LONG unite : {0, 1}) {
            CComPtr<IKvDbText> text = NewText();
            // The results of reading, writing and drawing are not checked, since such markup may
            // be refused. Running through them is the first half of the test.
            text->GenFromNorvFormatStr(CComBSTR(markup), unite);
            CComBSTR written;
            text->GetNorvFormatStr(&written);
            KvTestDevice<CKvRecordingDevice> device;
            CComQIPtr<IKvDisplay> display(text);
            display->Draw(device.Itf());
            // What the text stored reads back into the same markup.
            CComPtr<IKvDbText> again = NewText();
            // A markup that leaves no text has nothing to read back.
            if (written.Length() != 0) {
                again->GenFromNorvFormatStr(written, unite);
                // The comparison is with what was written, not with the odd input, because the
                // reader may change that input. What is required is that the written form stays
                // the same when read again.
                EXPECT_EQ(std::u16string(written.m_str, written.Length()), Contents(again)) << name;
            }
        }
    }
}
