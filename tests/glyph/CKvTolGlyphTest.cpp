// The tolerance glyph: which children its input mode and output form give, the normalised deviations, the
// height overrides of its runs, and its one-row layout.
#include "src/glyph/CKvTolGlyph.h"

#include "tests/glyph/KvMeasureText.h"
#include "tests/support/lib/KvTestTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Dividing and multiplying the two constants both give exact binary values, and different ones: a
// run's height override is 4 / 2 = 2, while the owner's characters are 4 x 2 = 8 high. Exact
// comparisons therefore hold, and a mix-up of the two operations shows.
constexpr double kH = 4.0;
constexpr double kScale = 2.0;

// The input and output numbers go unchanged to SetTolInput and SetTolOutput. The name becomes the
// last part of the test's name, so it has to be unique among the cases and made of letters and
// digits.
struct TolCase {
    const char* name;
    int input;
    int output;
    const char16_t* up;
    const char16_t* down;
    const char16_t* sign;
    std::string children; // characters as themselves, composites as <kind>
};

class TolGlyphTest : public ::testing::Test {
protected:
    // Takes one reference on the text, which the destructor gives back through ReleaseText. The
    // scale and the root have to be in place before Make, which passes this owner to Generate.
    TolGlyphTest() {
        CComObject<KvMeasureText>* text = nullptr;
        CComObject<KvMeasureText>::CreateInstance(&text);
        owner = text;
        static_cast<IKvDbText*>(owner)->AddRef();
        owner->m_dScale = kScale;
        owner->m_pRoot = &tree.Chapter();
    }
    ~TolGlyphTest() override { owner->ReleaseText(); }

    // Builds a generated glyph with the nominal size 50 in a new paragraph of the tree. The fields
    // are set first, since Generate makes the children from them. The caller gets a plain pointer
    // and must not delete it, because the glyph stays in the tree.
    CKvTolGlyph* Make(int input, int output, const char16_t* up, const char16_t* down, const char16_t* sign) {
        auto* glyph = new CKvTolGlyph();
        glyph->SetHeight(kH);
        glyph->SetBaseValStr(u"50");
        glyph->SetTolInput(input);
        glyph->SetTolOutput(output);
        glyph->SetUpTol(up);
        glyph->SetDownTol(down);
        glyph->SetTolSign(sign);
        tree.AddParagraph()->Insert(nullptr, glyph);
        GlyphAtt att;
        tree.Chapter().GetAllAttribute(att);
        att.dObliqueAng = 0.3;
        // The flag 0x02 passed here is what a later test expects to find as mirror state 1 on the
        // owner.
        EXPECT_EQ(-1, glyph->Generate(nullptr, att, 0x02, kScale, owner));
        return glyph;
    }

    // Flattens the child list into one string in list order, so that a case can state its children
    // as text: 5, 0, an opening parenthesis, a composite of type 3 and a closing one give
    // "50(<3>)". Only the plus-minus sign is translated; other units are cut to one char, so
    // expected strings are otherwise limited to ASCII.
    static std::string Children(const CKvTolGlyph& glyph) {
        std::string out;
        for (CKvGlyph* child : glyph.GetChildList()) {
            if (CKvGlyphTools::IsCompChar(child)) {
                out += "<" + std::to_string(CKvGlyphTools::CompCharType(child)) + ">";
                continue;
            }
            std::u16string text;
            child->GetText(text);
            for (char16_t c : text)
                out += c == u'\u00B1' ? std::string("±") : std::string(1, char(c));
        }
        return out;
    }

    // Declared before the tree, so the text class is registered before the tree is built, and the
    // texts it made are released only after the tree is gone.
    KvMeasureTextScope texts;
    KvTestTree tree;
    KvMeasureText* owner = nullptr;
};

class TolGlyphChildren : public TolGlyphTest, public ::testing::WithParamInterface<TolCase> {};

} // namespace

TEST_P(TolGlyphChildren, FollowTheModeAndForm) {
    const TolCase& c = GetParam();
    CKvTolGlyph* glyph = Make(c.input, c.output, c.up, c.down, c.sign);
    EXPECT_EQ(c.children, Children(*glyph));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TolGlyphChildren,
    ::testing::Values(TolCase{"EqualInSizeIsPlusMinus", 0, 1, u"+0.020", u"-0.020", u"", "50±+0.02"},
                      TolCase{"BothZeroShowNothing", 0, 1, u"0", u"0.00", u"", "50"},
                      TolCase{"CodeInParentheses", 0, 3, u"", u"", u"H7", "50(H7)"},
                      TolCase{"CodeAlone", 0, 0, u"+0.1", u"-0.2", u"H7", "50H7"},
                      TolCase{"NoNominalSize", 0, 4, u"+0.1", u"-0.2", u"", "<3>"},
                      TolCase{"StackedInParentheses", 0, 2, u"+0.1", u"-0.2", u"", "50(<3>)"},
                      TolCase{"DeviationsWhateverTheForm", 1, 0, u"+0.1", u"-0.2", u"", "50<3>"},
                      TolCase{"DeviationsInParentheses", 1, 1, u"+0.1", u"-0.2", u"", "50(<3>)"},
                      TolCase{"Fit", 2, 0, u"", u"", u"", "50<1>"},
                      TolCase{"PlusMinusWithoutTest", 3, 0, u"0.3", u"", u"", "50±0.3"},
                      TolCase{"PlusMinusInParentheses", 3, 1, u"0.3", u"", u"", "50(±0.3)"},
                      TolCase{"UnknownInputShowsTheSizeOnly", 7, 0, u"+0.1", u"-0.1", u"", "50"},
                      // Two equal deviations of one sign were shown as plus-minus and one value.
                      TolCase{"EqualDeviationsOfOneSignStayTwo", 0, 1, u"+0.1", u"+0.1", u"", "50<3>"}),
    [](const auto& test) { return std::string(test.param.name); });

// Only zeros after a decimal point go, and the point goes too when nothing is left behind it:
// "10.0" becomes "10", but "100" has no fraction and keeps its zeros.
TEST_F(TolGlyphTest, DeviationsLoseTheZerosEndingTheirFraction) {
    for (const auto& [text, normal] : {std::pair{u"+0.100", u"+0.1"},
                                       {u"0.50", u"0.5"},
                                       {u"10.0", u"10"},
                                       {u"5", u"5"},
                                       {u"100", u"100"}}) {
        EXPECT_EQ(CString(normal), CKvTolGlyph::NormalizeDeviation(text));
    }
    // The glyph's own getters return the shortened texts after Make, so the typed zeros can't be
    // read back from it.
    CKvTolGlyph* glyph = Make(1, 0, u"+0.100", u"10.0", u"");
    EXPECT_EQ(CString(u"+0.1"), glyph->GetUpTol());
    EXPECT_EQ(CString(u"10"), glyph->GetDownTol()) << "stored as shown";
}

TEST_F(TolGlyphTest, EveryRunStartsWithTheHeightAndThePlusMinusHasNone) {
    CKvTolGlyph* glyph = Make(0, 1, u"+0.02", u"-0.02", u"");
    glyph->SetPostfix(u"");
    std::vector<CKvGlyph*> children(glyph->GetChildList().begin(), glyph->GetChildList().end());
    // The children are 5, 0, the plus-minus sign, +, 0, the point, 0 and 2. The assertion stops
    // the test here if there are fewer, before the fixed indexes below are used.
    ASSERT_EQ(8u, children.size());
    CComVariant height;
    ASSERT_EQ(0, children[0]->GetAttributeInMap(GAID_HEIGHT, &height));
    EXPECT_EQ(kH / kScale, height.dblVal);
    // The result 2 means the child has no override of its own, against 0 for one that has. The
    // second digit belongs to the run that the first began, so it carries none.
    EXPECT_EQ(2, children[1]->GetAttributeInMap(GAID_HEIGHT, nullptr));
    EXPECT_EQ(2, children[2]->GetAttributeInMap(GAID_HEIGHT, nullptr)) << "the plus-minus sign";
    EXPECT_EQ(0, children[3]->GetAttributeInMap(GAID_HEIGHT, nullptr)) << "the upper deviation's run";
    EXPECT_EQ(1, owner->m_iMirrState) << "the owner's mirror state follows the flags";
}

TEST_F(TolGlyphTest, TheFitIsAFractionOfTheTwoClassesAtTheReducedHeight) {
    CKvTolGlyph* glyph = Make(2, 0, u"", u"", u"");
    EXPECT_EQ("50<1>", Children(*glyph));
    // Make sets no hole or shaft sign, and the logged call shows null twice. Looking at the last
    // entry also requires that the owner logs no other call after the fraction.
    EXPECT_EQ("CreatFractionGlyph null null 3 4 0.7071067811865475", owner->m_Calls.back())
        << "empty classes still make a fraction";
}

TEST_F(TolGlyphTest, OneRowOnACommonBaseline) {
    CKvTolGlyph* glyph = Make(0, 3, u"", u"", u"H7");
    // A taller character among them (its width unchanged): the others drop to its baseline.
    glyph->GetChildList().front()->SetHeight(2 * kH * kScale);
    // The first child's height was changed after Generate, so the row has to be composed again
    // before its places are read.
    glyph->Compose(0, 1.0, 1.0);
    double x = 0.0;
    double y = 0.0;
    const double h = kH * kScale; // the owner's characters are the height times its scale
    std::vector<std::pair<double, double>> places;
    for (CKvGlyph* child : glyph->GetChildList()) {
        child->GetRelativePos(x, y);
        places.emplace_back(x, y);
    }
    ASSERT_EQ(6u, places.size());
    EXPECT_EQ(std::make_pair(0.0, 0.0), places[0]);
    EXPECT_DOUBLE_EQ(h * KvTestText::kAdvanceRatio, places[1].first) << "no gap between children";
    // The first child is 16 high and the others 8, so they move down by the difference of the two
    // baselines, 8 times the base ratio. Down is negative, with the first child at 0.
    EXPECT_DOUBLE_EQ(-(2 * h - h) * KvTestText::kBaseRatio, places[1].second);
    EXPECT_DOUBLE_EQ(2 * h, glyph->GetHeight());
    // All six children count with the advance of height 8, the taller one included, since its
    // width was left as it was.
    EXPECT_DOUBLE_EQ(6 * h * KvTestText::kAdvanceRatio, glyph->GetWidth());
    // It stands on the baseline of its characters, with a lower deviation or without.
    EXPECT_DOUBLE_EQ(KvTestText::kBaseRatio, glyph->GetBaseRatio());
    glyph->SetDownTol(u"-0.1");
    glyph->Compose(0, 1.0, 1.0);
    EXPECT_DOUBLE_EQ(KvTestText::kBaseRatio, glyph->GetBaseRatio());
}

// The fields get values that differ from each other, so that two fields swapped in Copy would
// show; the size text "50" and the size value 50.5 disagree for the same reason. The setters after
// Make only store, and no Generate follows them. The copy is in no tree, so the test owns and
// deletes it.
TEST_F(TolGlyphTest, ACopyHasTheFieldsButNoChildren) {
    CKvTolGlyph* glyph = Make(0, 1, u"+0.1", u"-0.2", u"g6");
    glyph->SetHoleSign(u"H7");
    glyph->SetShaftSign(u"h6");
    glyph->SetFitBase(1);
    glyph->SetFitMode(2);
    glyph->SetPrefix(u"M");
    glyph->SetPostfix(u"x");
    glyph->SetBaseVal(50.5);
    glyph->SetUserText(1);
    glyph->SetHeightRatio(0.7);
    std::unique_ptr<CKvGlyph> copied(glyph->Copy());
    auto* copy = dynamic_cast<CKvTolGlyph*>(copied.get());
    ASSERT_NE(nullptr, copy);
    EXPECT_EQ(0u, copy->GetChildCount());
    EXPECT_EQ(CString(u"+0.1"), copy->GetUpTol());
    EXPECT_EQ(CString(u"-0.2"), copy->GetDownTol());
    EXPECT_EQ(CString(u"g6"), copy->GetTolSign());
    EXPECT_EQ(CString(u"H7"), copy->GetHoleSign());
    EXPECT_EQ(CString(u"h6"), copy->GetShaftSign());
    EXPECT_EQ(CString(u"M"), copy->GetPrefix());
    EXPECT_EQ(CString(u"x"), copy->GetPostfix());
    EXPECT_EQ(CString(u"50"), copy->GetBaseValStr());
    EXPECT_EQ(50.5, copy->GetBaseVal());
    EXPECT_EQ(1, copy->GetUserText());
    EXPECT_EQ(1, copy->GetFitBase());
    EXPECT_EQ(2, copy->GetFitMode());
    EXPECT_EQ(0, copy->GetTolInput());
    EXPECT_EQ(1, copy->GetTolOutput());
    EXPECT_EQ(0.7, copy->GetHeightRatio());
    EXPECT_EQ(kH, copy->GetHeight());
}
