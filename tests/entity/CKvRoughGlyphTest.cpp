// The roughness glyph: read from the library and old markup through the text's creator, written back to
// both and to the plain content and the search text, laid out (moved once so that its box starts at the
// glyph's left edge), compressed, turned, copied, and refused when its symbol cannot be made.
#include "src/glyph/CKvRoughGlyph.h"

#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "platform/com/Bstr.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "tests/entity/TextFixture.h"
#include "tests/support/DeviceTrace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

class KvRoughGlyphTest : public KvTextTest {
protected:
    static std::vector<CKvGlyph*> FirstRow(IKvDbText* i_ipText) {
        CKvGlyphCompChapter* root = Impl(i_ipText).Root();
        if (root == nullptr || root->GetChildList().empty())
            return {};
        const auto* paragraph = dynamic_cast<const CKvGlyphCompParagraph*>(root->GetChildList().front());
        if (paragraph == nullptr)
            return {};
        return {paragraph->GetChildList().begin(), paragraph->GetChildList().end()};
    }
    static CKvRoughGlyph* RoughAt(IKvDbText* i_ipText, std::size_t i_nIndex) {
        const std::vector<CKvGlyph*> row = FirstRow(i_ipText);
        return i_nIndex < row.size() ? dynamic_cast<CKvRoughGlyph*>(row[i_nIndex]) : nullptr;
    }
    static std::u16string Str(const CComBSTR& i_bs) { return std::u16string(i_bs.m_str, i_bs.Length()); }
};

TEST_F(KvRoughGlyphTest, LibraryMarkupRoundTrips) {
    const char16_t* const markup = u"a\\R\\H1x;0^1^2^Ra 3.2^Ra 0.8^ground^lapped^0.3^Rz 25;b";
    CComPtr<IKvDbText> text = NewText();
    Fill(text, markup, 0);
    CKvRoughGlyph* rough = RoughAt(text, 1);
    ASSERT_NE(rough, nullptr);
    EXPECT_EQ(CKvGlyphTools::CompCharType(rough), COMPCHAR_ROUGH);
    EXPECT_EQ(rough->GetSymbol(), 0);
    EXPECT_EQ(rough->GetSameRequirement(), 1);
    EXPECT_EQ(rough->GetVein(), 2);
    EXPECT_EQ(std::u16string(rough->GetMinRough().View()), u"Rz 25");
    // The embedded symbol received the fields and the flag as VARIANT_TRUE.
    CComPtr<IKvDbDimRough> entity = rough->GetDimRough();
    VARIANT_BOOL same = 0;
    entity->get_SameReqirement(&same);
    EXPECT_EQ(same, VARIANT_TRUE);
    CComBSTR up;
    entity->get_UpVal(&up);
    EXPECT_EQ(Str(up), u"Ra 3.2");
    CComBSTR library, plain, find;
    ASSERT_EQ(text->GetNorvFormatStr(&library), S_OK);
    EXPECT_EQ(Str(library), markup);
    ASSERT_EQ(text->GetNonFormatGontents(&plain), S_OK);
    EXPECT_EQ(Str(plain), markup);
    // A damaged code inserts nothing, and the rest of the text is read on.
    CComPtr<IKvDbText> damaged = NewText();
    damaged->GenFromNorvFormatStr(CComBSTR(u"a\\R\\H1x;0^1;bc"), 0);
    for (CKvGlyph* glyph : FirstRow(damaged))
        EXPECT_EQ(dynamic_cast<CKvRoughGlyph*>(glyph), nullptr);
}

TEST_F(KvRoughGlyphTest, OldMarkupEdgeCases) {
    // The old markup writes the lower value and the captions only: the upper value and the lay mark stay
    // dropped.
    struct Case {
        const char16_t* markup;
        double ratio;
        const char16_t* written;
    } const cases[] = {
        {u"%a3.2|/%b", 0.707, u"%a3.2|/%b"},
        {u"%a1.6/3.2|x/y%b", 0.44, u"%a3.2|x/y%b"},
        {u"%a3.2|a/b|6S%b", 0.44, u"%a3.2|a/b%b"},
        {u"%a3.2|a/b|x%b", 0.44, u"%a3.2|a/b%b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.markup, c.markup + std::char_traits<char16_t>::length(c.markup)));
        CComPtr<IKvDbText> text = NewText();
        ASSERT_EQ(text->GenFromOyrFormatStr(CComBSTR(c.markup), 0), S_OK);
        CKvRoughGlyph* rough = RoughAt(text, 0);
        ASSERT_NE(rough, nullptr);
        EXPECT_NEAR(rough->GetHeightRatio(), c.ratio, 1e-12);
        CComBSTR old;
        ASSERT_EQ(text->GetOyrFormatStr(&old), S_OK);
        EXPECT_EQ(Str(old), c.written);
    }
}

TEST_F(KvRoughGlyphTest, ComposeMovesTheSymbolOnceTurnAndCopy) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"\\R\\H1x;0^0^7^Ra 3.2^^^^^;", 0);
    CKvRoughGlyph* rough = RoughAt(text, 0);
    ASSERT_NE(rough, nullptr);
    CComQIPtr<IKvDbEntity> entity(rough->GetDimRough());
    // Back at the origin, the box starts left of the tip.
    rough->Generate(nullptr, GlyphAtt(), nullptr, 0);
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    entity->GetBoxCoord(&minX, &minY, &maxX, &maxY);
    ASSERT_LT(minX, -0.001);
    const double w = maxX - minX, h = maxY - minY;
    rough->Compose(0, 1.0, 1.0);
    EXPECT_NEAR(rough->GetLocation().x, -minX, 1e-9);
    EXPECT_NEAR(rough->GetLocation().y, -h, 1e-9);
    EXPECT_NEAR(rough->GetWidth(), w, 1e-9);
    EXPECT_NEAR(rough->GetHeight(), h, 1e-9);
    double newMinX = 0;
    entity->GetBoxCoord(&newMinX, &minY, &maxX, &maxY);
    EXPECT_NEAR(newMinX, 0.0, 1e-9);
    // A second composition moves nothing.
    rough->Compose(0, 1.0, 1.0);
    EXPECT_NEAR(rough->GetLocation().x, -minX, 1e-9);
    // Turn twice restores the relative x.
    rough->SetRelativePos(3.5, 1.0);
    EXPECT_EQ(rough->Turn(), -1);
    double x = 0, y = 0;
    rough->GetRelativePos(x, y);
    EXPECT_EQ(x, -3.5);
    rough->Turn();
    rough->GetRelativePos(x, y);
    EXPECT_EQ(x, 3.5);
    // The copy holds a new symbol that copied the source's.
    std::unique_ptr<CKvGlyph> copy(rough->Copy());
    auto* copied = dynamic_cast<CKvRoughGlyph*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_NE(copied->GetDimRough().p, rough->GetDimRough().p);
    CComBSTR up;
    copied->GetDimRough()->get_UpVal(&up);
    EXPECT_EQ(Str(up), u"Ra 3.2");
    EXPECT_EQ(std::u16string(copied->GetUpVal().View()), u"Ra 3.2");
}

// The composition moves the generated symbol rather than generating it again: it must lie and draw as the
// symbol generated at the new place.
TEST_F(KvRoughGlyphTest, AMovedSymbolIsTheOneGeneratedAtItsPlace) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"\\R\\H1x;0^1^2^Ra 3.2^Ra 0.8^ground^lapped^0.3^Rz 25;", 0);
    CKvRoughGlyph* rough = RoughAt(text, 0);
    ASSERT_NE(rough, nullptr);
    CComQIPtr<IKvDbEntity> entity(rough->GetDimRough());
    rough->Generate(nullptr, GlyphAtt(), nullptr, 0);
    rough->Compose(0, 1.0, 1.0);
    auto drawn = [&] {
        KvTestDevice<CKvRecordingDevice> dev;
        dev.Obj().SetWorldWindow(-500, -500, 500, 500);
        CComQIPtr<IKvDisplay>(entity)->Draw(dev.Itf());
        return dev.Obj().GetTrace();
    };
    double moved[4] = {}, generated[4] = {};
    entity->GetBoxCoord(&moved[0], &moved[1], &moved[2], &moved[3]);
    const std::vector<std::string> movedTrace = drawn();
    ASSERT_FALSE(movedTrace.empty());
    entity->Generate();
    entity->GetBoxCoord(&generated[0], &generated[1], &generated[2], &generated[3]);
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(moved[i], generated[i], 1e-9) << i;
    EXPECT_EQ(movedTrace, drawn());
}

// A compressed row presses the places of its glyphs itself: a glyph that took the pressed size of its symbol
// was pressed twice, and the text after it ran into the symbol.
TEST_F(KvRoughGlyphTest, KeepsItsNaturalSizeInACompressedRow) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"\\R\\H1x;0^0^7^Ra 3.2^^ground^^^;", 0);
    CKvRoughGlyph* rough = RoughAt(text, 0);
    ASSERT_NE(rough, nullptr);
    CComQIPtr<IKvDbEntity> entity(rough->GetDimRough());
    rough->Compose(0, 1.0, 1.0);
    const double w = rough->GetWidth(), h = rough->GetHeight();
    ASSERT_GT(w, 0.0);
    struct Box {
        double minX = 0, minY = 0, maxX = 0, maxY = 0;
    };
    auto box = [&] {
        Box b;
        entity->GetBoxCoord(&b.minX, &b.minY, &b.maxX, &b.maxY);
        return b;
    };
    rough->Compose(1, 0.5, 1.0);
    EXPECT_NEAR(rough->GetWidth(), w, 1e-9);
    EXPECT_NEAR(rough->GetHeight(), h, 1e-9);
    EXPECT_DOUBLE_EQ(rough->GetBaseRatio(), 1.0);
    // The pressed symbol stays within the glyph's place: its top on the row's line, nothing left of it.
    const Box pressed = box();
    EXPECT_LT(pressed.maxX - pressed.minX, 0.6 * w);
    EXPECT_GE(pressed.minX, -1e-6);
    EXPECT_LT(pressed.maxX, 0.6 * w);
    EXPECT_NEAR(pressed.maxY, 0.0, 1e-6);
    EXPECT_NEAR(pressed.maxY - pressed.minY, h, 1e-6);
    // A normal layout after the press measures the natural symbol again.
    rough->Compose(0, 1.0, 1.0);
    const Box natural = box();
    EXPECT_NEAR(rough->GetWidth(), w, 1e-9);
    EXPECT_NEAR(natural.maxX - natural.minX, w, 1e-9);
}

// The symbol takes every field, empty or not, and the attribute's font names as its string overrides: an
// empty field reaches it as the empty text, and a field given after an empty one is not lost.
TEST_F(KvRoughGlyphTest, TheSymbolTakesEveryFieldAndTheFontNames) {
    struct Case {
        const char16_t* markup;
        const char16_t* fields[6]; // upper and lower value, upper and lower caption, allowance, minimum
        const char16_t* eFont;
        const char16_t* cFont;
    } const cases[] = {
        {u"\\R\\H1x;0^0^2^^^^^^;", {u"", u"", u"", u"", u"", u""}, u"", u""},
        {u"\\R\\H1x;0^1^2^Ra 3.2^Ra 0.8^ground^lapped^0.3^Rz 25;",
         {u"Ra 3.2", u"Ra 0.8", u"ground", u"lapped", u"0.3", u"Rz 25"},
         u"DejaVu Sans",
         u"WenQuanYi Micro Hei"},
        {u"\\R\\H1x;1^0^3^^Ra 0.8^^lapped^^Rz 25;",
         {u"", u"Ra 0.8", u"", u"lapped", u"", u"Rz 25"},
         u"",
         u"WenQuanYi Micro Hei"},
    };
    using Getter = HRESULT (IKvDbDimRough::*)(BSTR*);
    const Getter getters[] = {&IKvDbDimRough::get_UpVal,     &IKvDbDimRough::get_DownVal,
                              &IKvDbDimRough::get_UpCaption, &IKvDbDimRough::get_DownCaption,
                              &IKvDbDimRough::get_Excess,    &IKvDbDimRough::get_MinRough};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.markup, c.markup + std::char_traits<char16_t>::length(c.markup)));
        CComPtr<IKvDbText> text = NewText();
        Fill(text, c.markup, 0);
        CKvRoughGlyph* rough = RoughAt(text, 0);
        ASSERT_NE(rough, nullptr);
        GlyphAtt att;
        att.sEFontName = CString(c.eFont);
        att.sCFontName = CString(c.cFont);
        rough->Generate(nullptr, att, nullptr, 0);
        CComPtr<IKvDbDimRough> entity = rough->GetDimRough();
        for (std::size_t i = 0; i < std::size(getters); ++i) {
            CComBSTR got;
            ASSERT_EQ((entity->*getters[i])(&got), S_OK);
            EXPECT_EQ(Str(got), c.fields[i]) << "field " << i;
        }
        for (const auto& [key, name] :
             {std::pair(kRoughOvrFontEName, c.eFont), std::pair(kRoughOvrFontCName, c.cFont)}) {
            CComVariant value;
            ASSERT_EQ(entity->GetOverrideProperty(key, &value), S_OK);
            ASSERT_EQ(value.vt, VT_BSTR);
            EXPECT_EQ(std::u16string(pravel::com::BstrView(value.bstrVal)), name) << "key " << key;
        }
    }
}

TEST_F(KvRoughGlyphTest, TheSameRequirementFlagOfTheCreator) {
    CComPtr<IKvDbText> text = NewText();
    Fill(text, u"a", 0);
    GlyphAtt att;
    Impl(text).Root()->GetAllAttribute(att);
    for (BOOL flag : {BOOL(1), BOOL(-1), BOOL(0x10000)}) {
        LONG_PTR made = 0;
        ASSERT_EQ(text->CreatRoughGlyph(0, flag, 7, CComBSTR(u""), CComBSTR(u""), CComBSTR(u""),
                                        CComBSTR(u""), CComBSTR(u""), CComBSTR(u""), nullptr,
                                        reinterpret_cast<LONG_PTR>(&att), 0.44, &made),
                  S_OK);
        std::unique_ptr<CKvGlyph> glyph(reinterpret_cast<CKvGlyph*>(made));
        auto* rough = dynamic_cast<CKvRoughGlyph*>(glyph.get());
        ASSERT_NE(rough, nullptr);
        EXPECT_EQ(rough->GetSameRequirement(), flag == 0x10000 ? 0 : 1) << flag;
    }
}

} // namespace

namespace {

TEST_F(KvRoughGlyphTest, SearchTextTurnAndExplodes) {
    const char16_t* const code = u"\\R\\H1x;0^0^7^Ra 3.2^^^^^;";
    CComPtr<IKvDbText> text = NewText(10, 20);
    Fill(text, (std::u16string(u"a") + code + u"b").c_str(), 0);
    CComBSTR find;
    ASSERT_EQ(text->GetStr4Find(&find), S_OK);
    EXPECT_EQ(Str(find), std::u16string(u"a{") + code + u"}b");
    // Mirroring the text turns the glyph's place.
    CKvRoughGlyph* rough = RoughAt(text, 1);
    ASSERT_NE(rough, nullptr);
    double x = 0, y = 0;
    rough->GetRelativePos(x, y);
    ASSERT_NE(x, 0.0);
    ASSERT_EQ(text->TurnChapter(), S_OK);
    double turned = 0;
    rough->GetRelativePos(turned, y);
    EXPECT_EQ(turned, -x);
    text->TurnChapter();
    // Both explodes give the symbol's own lines and texts, by layer, with the texts around it.
    Fill(text, (std::u16string(u"a") + code + u"b").c_str());
    text->SetSingleExplode(1);
    for (const bool autoCad : {false, true}) {
        SCOPED_TRACE(autoCad ? "AutoCAD" : "single line");
        CComPtr<IKvDbEntColl> coll;
        ASSERT_EQ(autoCad ? text->Explode2AutoCad(&coll) : CComQIPtr<IKvDbEntity>(text)->Explode(&coll),
                  S_OK);
        ASSERT_NE(coll, nullptr);
        std::size_t lines = 0;
        std::vector<std::u16string> texts;
        LONG_PTR pos = 0;
        coll->GetHeadPosition(&pos);
        while (pos != 0) {
            CComPtr<IKvDbEntity> piece;
            coll->GetNext(&pos, &piece);
            if (CComQIPtr<IKvDbText> t(piece); t != nullptr) {
                CComBSTR contents;
                t->GetContents(&contents);
                texts.push_back(Str(contents));
            } else if (CComQIPtr<IGeLineSeg> line(piece); line != nullptr) {
                ++lines;
                CComPtr<IKvAttribData> att;
                piece->GetAttData(&att);
                LONG flag = -1;
                att->get_LineTypeFlag(&flag);
                EXPECT_EQ(flag, 0);
            }
        }
        EXPECT_EQ(lines, 4u) << "the legs, the bar and the line the value stands under";
        EXPECT_NE(std::find(texts.begin(), texts.end(), u"Ra 3.2"), texts.end());
    }
}

} // namespace

namespace {

// The world points of what a device was asked to draw: one entry per line, character or string drawn, the
// call's name and the coordinates the device made of it.
std::vector<std::pair<std::string, std::vector<double>>> DrawnWorld(const CKvRecordingDevice& i_Device) {
    std::vector<std::pair<std::string, std::vector<double>>> drawn;
    for (const std::string& line : i_Device.GetTrace()) {
        const std::string name = line.substr(0, line.find(' '));
        const std::size_t arrow = line.find(" => ");
        if ((name != "DrawLine" && name != "DrawChar" && name != "DrawString") || arrow == std::string::npos)
            continue;
        std::istringstream in(line.substr(arrow + 4));
        std::vector<double> values;
        for (double v = 0; in >> v;)
            values.push_back(v);
        drawn.emplace_back(name, values);
    }
    std::sort(drawn.begin(), drawn.end());
    return drawn;
}

TEST_F(KvRoughGlyphTest, ExplodedPiecesLieWhereTheTextDrawsThem) {
    const char16_t* const code = u"\\R\\H1x;0^0^7^Ra 3.2^^^^^;";
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().SetWorldWindow(-100, -100, 100, 100);
    for (const double rotation : {0.0, 0.7}) {
        CComPtr<IKvDbText> text = NewText(10, 20);
        text->SetRotation(rotation);
        Fill(text, (std::u16string(u"a") + code + u"b").c_str());
        text->SetSingleExplode(1);
        device.Obj().Clear();
        ASSERT_EQ(CComQIPtr<IKvDisplay>(text)->Draw(device.Itf()), S_OK);
        const auto want = DrawnWorld(device.Obj());
        // The legs, the bar and the line the value stands under.
        ASSERT_EQ(
            std::count_if(want.begin(), want.end(), [](const auto& d) { return d.first == "DrawLine"; }), 4);
        for (const bool autoCad : {false, true}) {
            SCOPED_TRACE(std::string(autoCad ? "AutoCAD" : "single line") + " at " +
                         std::to_string(rotation));
            CComPtr<IKvDbEntColl> coll;
            ASSERT_EQ(autoCad ? text->Explode2AutoCad(&coll) : CComQIPtr<IKvDbEntity>(text)->Explode(&coll),
                      S_OK);
            ASSERT_NE(coll, nullptr);
            device.Obj().Clear();
            LONG_PTR pos = 0;
            coll->GetHeadPosition(&pos);
            while (pos != 0) {
                CComPtr<IKvDbEntity> piece;
                coll->GetNext(&pos, &piece);
                CComQIPtr<IKvDisplay>(piece)->Draw(device.Itf());
            }
            const auto have = DrawnWorld(device.Obj());
            ASSERT_EQ(have.size(), want.size());
            for (std::size_t i = 0; i < want.size(); ++i) {
                EXPECT_EQ(have[i].first, want[i].first);
                ASSERT_EQ(have[i].second.size(), want[i].second.size()) << i;
                for (std::size_t k = 0; k < want[i].second.size(); ++k)
                    EXPECT_NEAR(have[i].second[k], want[i].second[k], 1e-4)
                        << want[i].first << " value " << k;
            }
        }
    }
}

} // namespace
