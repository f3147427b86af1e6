// The special-sign glyph: built from markup through the text's creator, its content handed to it rather than
// through the text's contents, laid out in a row and in a compressed row, drawn at its place, copied, and
// written back to the library and old markup and the plain content.
#include "src/glyph/CKvSpecialGlyph.h"

#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IKvDbEntity.h"
#include "src/entity/CKvCappSpecialSign.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "tests/entity/TextFixture.h"
#include "tests/support/DeviceTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr double kTol = 1e-6;

class KvSpecialGlyphTest : public KvTextTest {
protected:
    static CKvSpecialGlyph* SignAt(IKvDbText* i_ipText, std::size_t i_nIndex) {
        const std::vector<CKvGlyph*> row = FirstRow(i_ipText);
        return i_nIndex < row.size() ? dynamic_cast<CKvSpecialGlyph*>(row[i_nIndex]) : nullptr;
    }
    static int TypeOf(const CKvSpecialGlyph& i_Glyph) {
        int type = -1;
        i_Glyph.GetStyleType(&type);
        return type;
    }
    static double SignHeight(const CKvSpecialGlyph& i_Glyph) {
        double height = 0.0;
        i_Glyph.GetSpecialSign()->GetSignHeight(&height);
        return height;
    }
};

} // namespace

struct SignMarkup {
    const char* name;
    const char16_t* markup;
    std::size_t index; // the sign's place in the first row
    const char16_t* content;
    int type;
};

class KvSpecialGlyphMarkup : public KvSpecialGlyphTest, public ::testing::WithParamInterface<SignMarkup> {};

TEST_P(KvSpecialGlyphMarkup, ReadsAndWritesBothDialects) {
    const SignMarkup& c = GetParam();
    for (bool oldDialect : {false, true}) {
        SCOPED_TRACE(oldDialect ? "old" : "library");
        CComPtr<IKvDbText> text = NewText();
        if (oldDialect)
            ASSERT_EQ(text->GenFromOyrFormatStr(CComBSTR(c.markup), 0), S_OK);
        else
            Fill(text, c.markup, 0);
        CKvSpecialGlyph* sign = SignAt(text, c.index);
        ASSERT_NE(sign, nullptr);
        EXPECT_EQ(CKvGlyphTools::CompCharType(sign), COMPCHAR_SPECIAL);
        EXPECT_EQ(std::u16string(sign->GetContent().View()), c.content);
        EXPECT_EQ(std::u16string(sign->GetSourceText().View()), c.content);
        EXPECT_EQ(TypeOf(*sign), c.type);
        // The chapter makes a sign 1.37 times the attribute height (2.5), unscaled.
        EXPECT_NEAR(SignHeight(*sign), 3.425, kTol);
        CComBSTR library, old, plain;
        ASSERT_EQ(text->GetNorvFormatStr(&library), S_OK);
        ASSERT_EQ(text->GetOyrFormatStr(&old), S_OK);
        ASSERT_EQ(text->GetNonFormatGontents(&plain), S_OK);
        EXPECT_EQ(std::u16string(library.m_str, library.Length()), c.markup);
        EXPECT_EQ(std::u16string(old.m_str, old.Length()), c.markup);
        EXPECT_EQ(std::u16string(plain.m_str, plain.Length()), c.markup);
    }
}

INSTANTIATE_TEST_SUITE_P(Signs, KvSpecialGlyphMarkup,
                         ::testing::Values(SignMarkup{"Square", u"a%@A%1%bc", 1, u"A", 1},
                                           SignMarkup{"Circle", u"%@12%0%b", 0, u"12", 0},
                                           SignMarkup{"Triangle", u"xy%@B%2%b", 2, u"B", 2},
                                           SignMarkup{"TextOnly", u"%@A%3%b", 0, u"A", 3}),
                         [](const auto& test) { return std::string(test.param.name); });

// The sign's content reaches the glyph as an argument: making a sign must not replace the owning text's
// contents with the sign's content.
TEST_F(KvSpecialGlyphTest, BuildingASignLeavesTheTextContentsAlone) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"abc", 0);
    CKvGlyphCompChapter* root = Impl(text).Root();
    GlyphAtt att;
    root->GetAllAttribute(att);
    SpecialGlyphInfo info;
    info.iType = 0;
    SysReAllocString(&info.bsContent, u"Z");
    std::unique_ptr<CKvGlyph> made(root->CreateSpecial(info, att));
    auto* sign = dynamic_cast<CKvSpecialGlyph*>(made.get());
    ASSERT_NE(sign, nullptr);
    EXPECT_EQ(std::u16string(sign->GetContent().View()), u"Z");
    EXPECT_EQ(Contents(text), u"abc");
    // And what the sign shows is its own content.
    EXPECT_EQ(Contents(static_cast<CKvCappSpecialSign*>(sign->GetSpecialSign())->Text()), u"Z");
}

struct SignLayout {
    int type;
    double width, height;               // in a row, sign height v = 3.425
    double pressedWidth, pressedHeight; // compressed by (0.5, 1)
};

TEST_F(KvSpecialGlyphTest, LaysOutByItsBoxWithTheBaseRatios) {
    constexpr double v = 3.425;
    const SignLayout cases[] = {
        {0, v, v, v / 2.0, v / 2.0}, // a circle stays round
        {1, v, v, v / 2.0, v},       // lines pressed in x only
        {2, 2.0 * v / std::sqrt(3.0), v, v / std::sqrt(3.0), v},
    };
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"%@A%0%b", 0);
    CKvSpecialGlyph* sign = SignAt(text, 0);
    ASSERT_NE(sign, nullptr);
    for (const SignLayout& c : cases) {
        SCOPED_TRACE(c.type);
        sign->SetStyleType(c.type);
        sign->Compose(0, 1.0, 1.0);
        EXPECT_NEAR(sign->GetWidth(), c.width, kTol);
        EXPECT_NEAR(sign->GetHeight(), c.height, kTol);
        EXPECT_DOUBLE_EQ(sign->GetBaseRatio(), 1.0);
        sign->Compose(1, 0.5, 1.0);
        EXPECT_NEAR(sign->GetWidth(), c.pressedWidth, kTol);
        EXPECT_NEAR(sign->GetHeight(), c.pressedHeight, kTol);
        EXPECT_DOUBLE_EQ(sign->GetBaseRatio(), 0.83);
    }
}

TEST_F(KvSpecialGlyphTest, DrawsItsFrameAndTextAtItsPlace) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"a%@A%1%bc", 0);
    CKvSpecialGlyph* sign = SignAt(text, 1);
    ASSERT_NE(sign, nullptr);
    double x = 0.0, y = 0.0;
    sign->GetRootPos(x, y);
    EXPECT_GT(x, 0.0);
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().SetWorldWindow(-50, -50, 50, 50);
    ASSERT_EQ(CComQIPtr<IKvDbEntity>(text)->Generate(), S_OK);
    ASSERT_EQ(CComQIPtr<IKvDisplay>(text)->Draw(device.Itf()), S_OK);
    const std::vector<std::string>& trace = device.Obj().GetTrace();
    std::vector<std::string> lines, chars;
    for (const std::string& l : trace) {
        if (l.rfind("DrawLine", 0) == 0)
            lines.push_back(l.substr(l.find("=> ") + 3));
        if (l.rfind("DrawChar", 0) == 0)
            chars.push_back(l.substr(0, l.find(' ', 10)));
    }
    // The square's four sides in drawing coordinates: the frame's top-left corner at the glyph's place.
    char expected[4][96];
    const double v = 3.425;
    std::snprintf(expected[0], sizeof expected[0], "%g %g %g %g", x, y, x + v, y);
    std::snprintf(expected[1], sizeof expected[1], "%g %g %g %g", x + v, y, x + v, y - v);
    std::snprintf(expected[2], sizeof expected[2], "%g %g %g %g", x + v, y - v, x, y - v);
    std::snprintf(expected[3], sizeof expected[3], "%g %g %g %g", x, y - v, x, y);
    ASSERT_EQ(lines.size(), 4u);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(lines[i], expected[i]) << i;
    EXPECT_EQ(chars, (std::vector<std::string>{"DrawChar \"a\"", "DrawChar \"A\"", "DrawChar \"c\""}));
}

TEST_F(KvSpecialGlyphTest, CopiesIntoASignOfItsOwn) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"%@7%2%b", 0);
    CKvSpecialGlyph* sign = SignAt(text, 0);
    ASSERT_NE(sign, nullptr);
    std::unique_ptr<CKvGlyph> made(sign->Copy());
    auto* copy = dynamic_cast<CKvSpecialGlyph*>(made.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetSpecialSign(), sign->GetSpecialSign());
    EXPECT_EQ(std::u16string(copy->GetContent().View()), u"7");
    EXPECT_EQ(TypeOf(*copy), 2);
    EXPECT_NEAR(SignHeight(*copy), 3.425, kTol);
    EXPECT_DOUBLE_EQ(copy->GetWidth(), sign->GetWidth());
    EXPECT_DOUBLE_EQ(copy->GetHeight(), sign->GetHeight());
    // Changing the copy leaves the source as it was.
    copy->SetStyleType(0);
    EXPECT_EQ(TypeOf(*sign), 2);
}

TEST_F(KvSpecialGlyphTest, TheCreatorTakesTheHeightUnscaled) {
    CComPtr<IKvDbText> text = NewText();
    text->SetScaleChange(2.0);
    GlyphAtt att;
    Impl(text).Root()->GetAllAttribute(att);
    LONG_PTR made = 0;
    ASSERT_EQ(
        text->CreatSpecialGlyph(reinterpret_cast<LONG_PTR>(&att), nullptr, CComBSTR(u"Q"), 4.0, 1, &made),
        S_OK);
    std::unique_ptr<CKvGlyph> glyph(reinterpret_cast<CKvGlyph*>(made));
    auto* sign = dynamic_cast<CKvSpecialGlyph*>(glyph.get());
    ASSERT_NE(sign, nullptr);
    EXPECT_DOUBLE_EQ(SignHeight(*sign), 4.0);
    EXPECT_EQ(std::u16string(sign->GetSourceText().View()), u"Q");
    EXPECT_EQ(TypeOf(*sign), 1);
    EXPECT_EQ(text->CreatSpecialGlyph(reinterpret_cast<LONG_PTR>(&att), nullptr, nullptr, 4.0, 1, nullptr),
              E_INVALIDARG);
}
