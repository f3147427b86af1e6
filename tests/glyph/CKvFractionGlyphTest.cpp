// The fraction and deviation glyphs built and laid out with fixed-metric characters measured by a text of the
// host's factory (KvMeasureText): every expected value follows from a character of height h being h / 2 wide
// and a measured string's box h high.
#include "src/glyph/CKvFractionGlyph.h"

#include "src/glyph/CKvDeviationGlyph.h"
#include "tests/glyph/KvMeasureText.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/lib/KvTestTree.h"
#include "tests/support/lib/KvTraceCalls.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr double kH = KvTestTree::kTextHeight;
constexpr double kRatio = 0.5;
constexpr double kF = kH * kRatio; // the character height of the contents
constexpr double kW = kF / 2;      // the width of one of their characters

struct Placed {
    char16_t code;
    double x;
    double y;
};

// The children with their places, in order.
std::vector<Placed> Places(const CKvCompChar& comp) {
    std::vector<Placed> out;
    for (CKvGlyph* child : comp.GetChildList()) {
        std::u16string text;
        child->GetText(text);
        double x = 0.0;
        double y = 0.0;
        child->GetRelativePos(x, y);
        out.push_back({text.empty() ? u'?' : text[0], x, y});
    }
    return out;
}

::testing::AssertionResult PlacesAre(const CKvCompChar& comp, const std::vector<Placed>& expected) {
    const std::vector<Placed> actual = Places(comp);
    if (actual.size() != expected.size())
        return ::testing::AssertionFailure() << actual.size() << " children, expected " << expected.size();
    for (std::size_t i = 0; i < actual.size(); ++i) {
        if (actual[i].code != expected[i].code || std::fabs(actual[i].x - expected[i].x) > 1e-9 ||
            std::fabs(actual[i].y - expected[i].y) > 1e-9)
            return ::testing::AssertionFailure()
                   << "child " << i << ": (" << char(actual[i].code) << ", " << actual[i].x << ", "
                   << actual[i].y << "), expected (" << char(expected[i].code) << ", " << expected[i].x
                   << ", " << expected[i].y << ")";
    }
    return ::testing::AssertionSuccess();
}

class CompositeLayout : public ::testing::Test {
protected:
    CompositeLayout() { paragraph = tree.AddParagraph(); }

    // A composite of the kind in the paragraph, sized as the creators size it and built.
    template <class Kind>
    Kind* Make(const char16_t* up, const char16_t* down, int type) {
        auto* comp = new Kind();
        comp->SetHeight(kH);
        comp->SetHeightRatio(kRatio);
        comp->SetUpDownStr(up, down, type);
        paragraph->Insert(nullptr, comp);
        GlyphAtt att;
        tree.Chapter().GetAllAttribute(att);
        if constexpr (std::is_same_v<Kind, CKvDeviationGlyph>)
            built = comp->Generate(nullptr, att, 0, 0);
        else
            built = comp->Generate(nullptr, att, 0, 1.0, 0);
        return comp;
    }

    KvMeasureTextScope texts;
    KvTestTree tree;
    CKvGlyphCompParagraph* paragraph = nullptr;
    int built = 0;
};

using FractionLayout = CompositeLayout;
using DeviationLayout = CompositeLayout;

} // namespace

TEST_F(FractionLayout, StackedCentresTheNarrowerRowOverTheBar) {
    CKvFractionGlyph* fraction = Make<CKvFractionGlyph>(u"1", u"22", 3);
    ASSERT_EQ(-1, built);
    fraction->Compose(0, 1.0, 1.0);
    // a = 0.1 F + h1 is the bar's depth; the denominator starts 0.1 F below it.
    const double a = 0.1 * kF + kF;
    EXPECT_TRUE(PlacesAre(*fraction,
                          {{u'1', kW / 2, 0.0}, {u'2', 0.0, -(a + 0.1 * kF)}, {u'2', kW, -(a + 0.1 * kF)}}));
    double line[4];
    fraction->GetLinePos(line[0], line[1], line[2], line[3]);
    EXPECT_DOUBLE_EQ(0.0, line[0]);
    EXPECT_DOUBLE_EQ(-a, line[1]);
    EXPECT_DOUBLE_EQ(2 * kW, line[2]) << "as long as the denominator";
    EXPECT_DOUBLE_EQ(-a, line[3]);
    EXPECT_DOUBLE_EQ(2 * kW, fraction->GetWidth());
    EXPECT_DOUBLE_EQ(kF + a + 0.1 * kF, fraction->GetHeight());
    // Without a font engine the descent share is 0: b = a + H / 2 + 0.4 F.
    EXPECT_DOUBLE_EQ((a + kH / 2 + 0.4 * kF) / fraction->GetHeight(), fraction->GetBaseRatio());
    EXPECT_EQ(0, fraction->GetChildList().front()->GetAttributeInMap(GAID_HEIGHT, nullptr))
        << "the first numerator character carries the height";
}

TEST_F(FractionLayout, SlantedSetsTheDenominatorBesideTheNumerator) {
    CKvFractionGlyph* fraction = Make<CKvFractionGlyph>(u"1", u"22", 4);
    fraction->Compose(0, 1.0, 1.0);
    const double x2 = 0.2 * kF + kW;
    EXPECT_TRUE(PlacesAre(*fraction, {{u'1', 0.0, 0.0}, {u'2', x2, -kF}, {u'2', x2 + kW, -kF}}));
    double line[4];
    fraction->GetLinePos(line[0], line[1], line[2], line[3]);
    EXPECT_DOUBLE_EQ(kW + 0.5 * kF, line[0]) << "from upper right";
    EXPECT_DOUBLE_EQ(-0.35 * kF, line[1]);
    EXPECT_DOUBLE_EQ(kW - 0.5 * kF, line[2]) << "to lower left";
    EXPECT_DOUBLE_EQ(-kF - kF, line[3]);
    EXPECT_DOUBLE_EQ(x2 + 2 * kW, fraction->GetWidth());
    EXPECT_DOUBLE_EQ(2 * kF, fraction->GetHeight());
    // It stands on the denominator's baseline, the row's baseline.
    EXPECT_DOUBLE_EQ((kF + kF * KvTestText::kBaseRatio) / (2 * kF), fraction->GetBaseRatio());
}

TEST_F(FractionLayout, OtherTypesLayOutWithoutOffsetsOrBar) {
    CKvFractionGlyph* fraction = Make<CKvFractionGlyph>(u"1", u"22", 0);
    fraction->Compose(0, 1.0, 1.0);
    EXPECT_TRUE(PlacesAre(*fraction, {{u'1', 0.0, 0.0}, {u'2', 0.0, 0.0}, {u'2', kW, 0.0}}));
    double line[4];
    fraction->GetLinePos(line[0], line[1], line[2], line[3]);
    EXPECT_EQ(0.0, line[2] - line[0]);
    EXPECT_EQ(0.0, line[3] - line[1]);
}

TEST_F(FractionLayout, AnEmptyNumeratorIsMeasuredAsOneAndLeavesRowOneEmpty) {
    CKvFractionGlyph* fraction = Make<CKvFractionGlyph>(u"", u"22", 3);
    fraction->Compose(0, 1.0, 1.0);
    const double a = 0.1 * kF + kF;
    EXPECT_TRUE(PlacesAre(*fraction, {{u'2', 0.0, -(a + 0.1 * kF)}, {u'2', kW, -(a + 0.1 * kF)}}));
    EXPECT_DOUBLE_EQ(kF + a + 0.1 * kF, fraction->GetHeight());
    EXPECT_EQ(2, fraction->GetChildList().front()->GetAttributeInMap(GAID_HEIGHT, nullptr));
}

TEST_F(FractionLayout, BothStringsEmptyBuildNothing) {
    CKvFractionGlyph* fraction = Make<CKvFractionGlyph>(u"", u"", 3);
    EXPECT_EQ(0, built);
    EXPECT_EQ(0u, fraction->GetChildCount());
}

TEST_F(FractionLayout, TheCompressedLayoutScalesChildrenAndBar) {
    CKvFractionGlyph* fraction = Make<CKvFractionGlyph>(u"1", u"22", 3);
    fraction->Compose(0, 1.0, 1.0);
    const double width = fraction->GetWidth();
    fraction->Compose(1, 0.5, 1.0);
    const double a = 0.1 * kF + kF;
    EXPECT_TRUE(PlacesAre(
        *fraction, {{u'1', kW / 4, 0.0}, {u'2', 0.0, -(a + 0.1 * kF)}, {u'2', kW / 2, -(a + 0.1 * kF)}}));
    double line[4];
    fraction->GetLinePos(line[0], line[1], line[2], line[3]);
    EXPECT_DOUBLE_EQ(kW, line[2]);
    EXPECT_DOUBLE_EQ(width, fraction->GetWidth()) << "its own size stays";
    CComVariant ratio;
    ASSERT_EQ(0, fraction->GetChildList().front()->GetAttributeInMap(GAID_RATIO, &ratio));
    EXPECT_EQ(0.5, ratio.dblVal);
    fraction->Compose(0, 1.0, 1.0);
    EXPECT_EQ(2, fraction->GetChildList().front()->GetAttributeInMap(GAID_RATIO, nullptr));
}

TEST_F(FractionLayout, DrawsTheBarAtItsPlaceUntilMerged) {
    CKvFractionGlyph* fraction = Make<CKvFractionGlyph>(u"1", u"2", 3);
    fraction->Compose(0, 1.0, 1.0);
    fraction->SetRelativePos(3.0, -1.0);
    KvTestDevice<CKvRecordingDevice> device;
    fraction->Draw(device.Itf());
    std::vector<std::string> calls;
    for (const std::string& call : KvTraceCalls(device.Obj()))
        if (call.find("TransMatrix") != std::string::npos || call.rfind("AddTranslate", 0) == 0 ||
            call.rfind("DrawLine", 0) == 0)
            calls.push_back(call);
    ASSERT_EQ(4u, calls.size());
    EXPECT_EQ(0u, calls[0].rfind("PushTransMatrix", 0));
    EXPECT_EQ("AddTranslate 3 -1", calls[1]) << "to the glyph's root position";
    EXPECT_EQ(0u, calls[2].rfind("DrawLine", 0));
    EXPECT_EQ(0u, calls[3].rfind("PopTransMatrix", 0));
    EXPECT_EQ(0, fraction->GetOpenFlag());
}

TEST_F(FractionLayout, ACopyHasTheFieldsBarAndChildren) {
    CKvFractionGlyph* fraction = Make<CKvFractionGlyph>(u"1", u"2", 4);
    fraction->Compose(0, 1.0, 1.0);
    std::unique_ptr<CKvGlyph> copy(fraction->Copy());
    auto* same = dynamic_cast<CKvFractionGlyph*>(copy.get());
    ASSERT_NE(nullptr, same);
    EXPECT_EQ(CString(u"1"), same->GetUpStr());
    EXPECT_EQ(CString(u"2"), same->GetDownStr());
    EXPECT_EQ(4, same->GetType());
    EXPECT_EQ(2u, same->GetChildCount());
    EXPECT_EQ(kRatio, same->GetHeightRatio());
    double a[4];
    double b[4];
    fraction->GetLinePos(a[0], a[1], a[2], a[3]);
    same->GetLinePos(b[0], b[1], b[2], b[3]);
    EXPECT_EQ(std::vector<double>(a, a + 4), std::vector<double>(b, b + 4));
    EXPECT_EQ(0, same->GetChildList().front()->GetAttributeInMap(GAID_HEIGHT, nullptr));
}

TEST_F(DeviationLayout, TheIntegerPartsEndAtOneX) {
    CKvDeviationGlyph* deviation = Make<CKvDeviationGlyph>(u"+10.5", u"-0.25", 2);
    ASSERT_EQ(-1, built);
    deviation->Compose(0, 1.0, 1.0);
    // "+10" is one character wider than "-0"; the row gap is F + H / 10.
    const double gap = kF + kH / 10;
    EXPECT_TRUE(PlacesAre(*deviation, {{u'+', 0.0, 0.0},
                                       {u'1', kW, 0.0},
                                       {u'0', 2 * kW, 0.0},
                                       {u'.', 3 * kW, 0.0},
                                       {u'5', 4 * kW, 0.0},
                                       {u'-', kW, -gap},
                                       {u'0', 2 * kW, -gap},
                                       {u'.', 3 * kW, -gap},
                                       {u'2', 4 * kW, -gap},
                                       {u'5', 5 * kW, -gap}}));
    EXPECT_DOUBLE_EQ(6 * kW, deviation->GetWidth());
    EXPECT_DOUBLE_EQ(kF + gap, deviation->GetHeight());
    // It stands on its lower deviation's baseline, the row's baseline.
    EXPECT_DOUBLE_EQ((gap + kF * KvTestText::kBaseRatio) / (kF + gap), deviation->GetBaseRatio());
    EXPECT_EQ(kRatio, deviation->GetHeightRatio());
}

TEST_F(DeviationLayout, ASymmetricPairIsOneRowAtFullHeight) {
    CKvDeviationGlyph* deviation = Make<CKvDeviationGlyph>(u"+0.1", u"-0.1", 0);
    ASSERT_EQ(-1, built);
    EXPECT_EQ(1.0, deviation->GetHeightRatio());
    deviation->Compose(0, 1.0, 1.0);
    const double w = kH / 2;
    EXPECT_TRUE(PlacesAre(*deviation,
                          {{u'\u00B1', 0.0, 0.0}, {u'0', w, 0.0}, {u'.', 2 * w, 0.0}, {u'1', 3 * w, 0.0}}));
    EXPECT_DOUBLE_EQ(4 * w, deviation->GetWidth());
    EXPECT_DOUBLE_EQ(kH, deviation->GetHeight()) << "the measured height of \"+0\"";
}

TEST_F(DeviationLayout, AnUnsignedSymmetricPairKeepsAllItsCharactersInOneRow) {
    CKvDeviationGlyph* deviation = Make<CKvDeviationGlyph>(u"0.1", u"-0.1", 0);
    deviation->Compose(0, 1.0, 1.0);
    for (const Placed& placed : Places(*deviation))
        EXPECT_EQ(0.0, placed.y) << char(placed.code);
}

// Equal deviations of one sign were shown as plus-minus and one value.
TEST_F(DeviationLayout, EqualDeviationsOfOneSignAreTwoRows) {
    for (const auto& [up, down] : {std::pair{u"+0.1", u"+0.1"}, {u"0.1", u"0.1"}, {u"-0.1", u"+0.1"}}) {
        CKvDeviationGlyph* deviation = Make<CKvDeviationGlyph>(up, down, 2);
        EXPECT_FALSE(deviation->IsSymmetric());
        EXPECT_EQ(kRatio, deviation->GetHeightRatio());
        EXPECT_EQ(CString(up).GetLength() + CString(down).GetLength(), int(deviation->GetChildCount()));
    }
}

TEST_F(DeviationLayout, SignedZerosBecomeZero) {
    CKvDeviationGlyph* deviation = Make<CKvDeviationGlyph>(u"+0", u"-0", 2);
    EXPECT_EQ(CString(u"0"), deviation->GetUpStr());
    EXPECT_EQ(CString(u"0"), deviation->GetDownStr());
    deviation->Compose(0, 1.0, 1.0);
    EXPECT_TRUE(PlacesAre(*deviation, {{u'0', 0.0, 0.0}, {u'0', 0.0, -(kF + kH / 10)}}));
}

TEST_F(DeviationLayout, AnEmptyUpperStringLeavesRowOneEmpty) {
    CKvDeviationGlyph* deviation = Make<CKvDeviationGlyph>(u"", u"-0.01", 2);
    deviation->Compose(0, 1.0, 1.0);
    // The missing upper integer part measures as "1", one character narrower than "-0".
    const std::vector<Placed> places = Places(*deviation);
    ASSERT_EQ(5u, places.size());
    EXPECT_DOUBLE_EQ(0.0, places[0].x);
    EXPECT_DOUBLE_EQ(-(kF + kH / 10), places[0].y);
}

TEST_F(DeviationLayout, ACompressedLayoutScalesTheCurrentPlacesEachTime) {
    CKvDeviationGlyph* deviation = Make<CKvDeviationGlyph>(u"+10.5", u"-0.25", 2);
    deviation->Compose(0, 1.0, 1.0);
    deviation->Compose(1, 0.5, 1.0);
    EXPECT_DOUBLE_EQ(kW / 2, Places(*deviation)[5].x);
    deviation->Compose(1, 0.5, 1.0);
    EXPECT_DOUBLE_EQ(kW / 4, Places(*deviation)[5].x) << "twice scales twice";
    EXPECT_DOUBLE_EQ(kW / 2, Places(*deviation)[1].x - Places(*deviation)[0].x)
        << "advances come from the widths";
}
