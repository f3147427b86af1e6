// The font engine over the installed TrueType fonts (DejaVu for Western faces, WenQuanYi Micro Hei for
// Chinese faces): the lists they land in under their unique names, vertical faces, their records and height
// ratios, their metric blocks when current, their code pages, and the unique and system names.
#include "tests/font/FontEngineFixture.h"

#include "platform/com/CComBSTR.h"

#include <cstring>

namespace {

constexpr const char16_t* kWestern = kKvTestWesternFont;
constexpr const char16_t* kChinese = kKvTestChineseFont;

class TrueTypeTest : public TrueTypeFontTest {
protected:
    // The outline text metrics of a record's font, read straight from the GDI layer.
    static std::vector<BYTE> Outline(const FontItemInfo& info) {
        HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
        const LOGFONTW lf = CKvFontManager::MakeLogFont(info);
        HFONT font = CreateFontIndirectW(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        std::vector<BYTE> otm(GetOutlineTextMetricsW(dc, 0, nullptr));
        GetOutlineTextMetricsW(dc, static_cast<UINT>(otm.size()),
                               reinterpret_cast<OUTLINETEXTMETRICW*>(otm.data()));
        SelectObject(dc, old);
        DeleteObject(font);
        DeleteDC(dc);
        return otm;
    }
};

TEST_F(TrueTypeTest, FontsLandInTheListsOfTheirCharacterSets) {
    // An ANSI font is in both lists, a CJK font in both lists under the same unique name, its vertical face
    // too.
    for (const char16_t* name : {kWestern, kChinese, u"@WenQuanYi Micro Hei"}) {
        SCOPED_TRACE(pravel::win::Utf16ToUtf8(name));
        const FontItemInfo* e = Record(CString(name), FONTKIND_E);
        const FontItemInfo* c = Record(CString(name), FONTKIND_C);
        ASSERT_NE(e, nullptr);
        ASSERT_NE(c, nullptr);
        EXPECT_NE(e, c) << "each list holds its own record";
        EXPECT_EQ(e->m_sName, CString(name));
        EXPECT_EQ(c->m_sName, CString(name));
        EXPECT_TRUE(e->m_sFilePath.IsEmpty());
        EXPECT_EQ(e->m_nShapeType, SHAPEFONT_TRUETYPE);
        EXPECT_EQ(e->m_lEmSize, 2048);
        EXPECT_EQ(e->m_byCharSet, ANSI_CHARSET);
    }
    const BYTE cjk = Record(CString(kChinese), FONTKIND_C)->m_byCharSet;
    EXPECT_TRUE(cjk == SHIFTJIS_CHARSET || cjk == HANGUL_CHARSET || cjk == GB2312_CHARSET ||
                cjk == CHINESEBIG5_CHARSET)
        << int(cjk);
    EXPECT_EQ(Record(CString(kWestern), FONTKIND_C)->m_byCharSet, ANSI_CHARSET);
    EXPECT_EQ(Record(CString(kWestern), FONTKIND_E)->m_byPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
    EXPECT_EQ(Record(CString(u"DejaVu Sans Mono"), FONTKIND_E)->m_byPitchAndFamily, FIXED_PITCH | FF_MODERN);

    // Each unique name is listed once per list.
    const auto names = Names(FONTKIND_C);
    EXPECT_EQ(std::count(names.begin(), names.end(), CString(kChinese)), 1);
    // The TrueType records come first, then the shape fonts.
    EXPECT_EQ(names.back(), CString(u"norvdx.fnt"));
}

TEST_F(TrueTypeTest, HeightRatioIsTheEmSizeOverTheHeightOfCapitalE) {
    // DejaVu Sans: 'E' is 1493 of 2048 units high; at a cell height of 2048 (the em size over a cell of 2384
    // units) its black box is 1283 units high.
    EXPECT_DOUBLE_EQ(Record(CString(kWestern), FONTKIND_E)->m_dHeightRatio, 2048.0 / 1283);
    double ratio = 0;
    EXPECT_EQ(m_lib->GetHightRatio(CComBSTR(kWestern), FONTKIND_E, &ratio), S_OK);
    EXPECT_DOUBLE_EQ(ratio, 2048.0 / 1283);
    EXPECT_DOUBLE_EQ(Record(CString(kChinese), FONTKIND_C)->m_dHeightRatio,
                     Record(CString(kChinese), FONTKIND_E)->m_dHeightRatio);
}

TEST_F(TrueTypeTest, CurrentFontHasTheMetricBlockOfItsOutlineMetrics) {
    ASSERT_EQ(m_engine->SetCurEFont(CString(u"dejavu sans")), KVFONT_OK);
    const FontItemInfo* info = m_engine->GetCurEFont();
    EXPECT_EQ(info, Record(CString(kWestern), FONTKIND_E));
    const FontMetric& m = m_engine->GetCurEFontMetric();
    // The font is made at its em size as cell height: DejaVu's win ascent 1901 and descent 483 of 2384 units.
    EXPECT_EQ(m.m_dHeight, 2048);
    EXPECT_EQ(m.m_dAscent, 1633);
    EXPECT_EQ(m.m_dDescent, 415);
    EXPECT_EQ(m.m_dHeightRatio, info->m_dHeightRatio);

    const std::vector<BYTE> buffer = Outline(*info);
    ASSERT_GE(buffer.size(), sizeof(OUTLINETEXTMETRICW));
    const auto& otm = *reinterpret_cast<const OUTLINETEXTMETRICW*>(buffer.data());
    EXPECT_EQ(m.m_dHeight, otm.otmTextMetrics.tmHeight);
    EXPECT_EQ(m.m_dAveCharWidth, otm.otmTextMetrics.tmAveCharWidth);
    EXPECT_EQ(m.m_lSubscriptSizeX, otm.otmptSubscriptSize.x);
    EXPECT_EQ(m.m_lSubscriptSizeY, otm.otmptSubscriptSize.y);
    EXPECT_EQ(m.m_lSubscriptOffsetX, otm.otmptSubscriptOffset.x);
    EXPECT_EQ(m.m_lSubscriptOffsetY, otm.otmptSubscriptOffset.y);
    EXPECT_EQ(m.m_lSuperscriptSizeX, otm.otmptSuperscriptSize.x);
    EXPECT_EQ(m.m_lSuperscriptSizeY, otm.otmptSuperscriptSize.y);
    EXPECT_EQ(m.m_lSuperscriptOffsetX, otm.otmptSuperscriptOffset.x);
    EXPECT_EQ(m.m_lSuperscriptOffsetY, otm.otmptSuperscriptOffset.y);
    EXPECT_EQ(m.m_dStrikeoutPosition, otm.otmsStrikeoutPosition);
    EXPECT_EQ(m.m_dUnderscorePosition, otm.otmsUnderscorePosition);
    EXPECT_GT(m.m_lSuperscriptOffsetY, 0);
    EXPECT_GT(m.m_lSubscriptSizeX, 0);

    // Switching among TrueType fonts gives each its own block; the same name in other letter case changes
    // nothing.
    const FontMetric western = m;
    ASSERT_EQ(m_engine->SetCurEFont(CString(kChinese)), KVFONT_OK);
    EXPECT_EQ(m_engine->GetCurEFontMetric().m_dHeight, 2048);
    EXPECT_NE(m_engine->GetCurEFontMetric().m_dAveCharWidth, western.m_dAveCharWidth);
    const FontMetric chinese = m_engine->GetCurEFontMetric();
    EXPECT_EQ(m_engine->SetCurEFont(CString(u"WENQUANYI MICRO HEI")), KVFONT_OK);
    EXPECT_EQ(m_engine->GetShapeFontCacheCount(), 0u) << "TrueType fonts are not cached";
    // A font current once before, in either list, comes back with the block it was measured to, bit for bit.
    for (int round = 0; round < 2; ++round) {
        ASSERT_EQ(m_engine->SetCurEFont(CString(kWestern)), KVFONT_OK);
        EXPECT_EQ(std::memcmp(&m_engine->GetCurEFontMetric(), &western, sizeof(FontMetric)), 0);
        ASSERT_EQ(m_engine->SetCurEFont(CString(kChinese)), KVFONT_OK);
        EXPECT_EQ(std::memcmp(&m_engine->GetCurEFontMetric(), &chinese, sizeof(FontMetric)), 0);
    }
    ASSERT_EQ(m_engine->SetCurCFont(CString(kChinese)), KVFONT_OK);
    const FontMetric chineseC = m_engine->GetCurCFontMetric();
    ASSERT_EQ(m_engine->SetCurCFont(CString(kWestern)), KVFONT_OK);
    ASSERT_EQ(m_engine->SetCurCFont(CString(kChinese)), KVFONT_OK);
    EXPECT_EQ(std::memcmp(&m_engine->GetCurCFontMetric(), &chineseC, sizeof(FontMetric)), 0);
}

TEST_F(TrueTypeTest, CodePagesComeFromTheCharacterSetOfTheRecord) {
    int codePage = 0;
    EXPECT_EQ(m_engine->GetCodePageFromFont(CString(kWestern), codePage), KVFONT_OK);
    EXPECT_EQ(codePage, 1252);
    // The C record is preferred: its CJK character set gives the code page.
    const struct {
        BYTE charSet;
        int codePage;
    } cjk[] = {
        {SHIFTJIS_CHARSET, 932}, {HANGUL_CHARSET, 949}, {GB2312_CHARSET, 936}, {CHINESEBIG5_CHARSET, 950}};
    const BYTE charSet = Record(CString(kChinese), FONTKIND_C)->m_byCharSet;
    const auto row =
        std::find_if(std::begin(cjk), std::end(cjk), [&](const auto& r) { return r.charSet == charSet; });
    ASSERT_NE(row, std::end(cjk));
    EXPECT_EQ(m_engine->GetCodePageFromFont(CString(kChinese), codePage), KVFONT_OK);
    EXPECT_EQ(codePage, row->codePage);
    // The answer is cached under the exact name.
    EXPECT_EQ(m_engine->GetCodePageFromFont(CString(kChinese), codePage), KVFONT_OK);
    EXPECT_EQ(codePage, row->codePage);
    EXPECT_EQ(m_engine->GetCodePageFromFont(CString(u"No Such Face"), codePage), 0);
    EXPECT_EQ(codePage, -1);
}

TEST_F(TrueTypeTest, UniqueAndSystemNames) {
    EXPECT_EQ(m_engine->GetOnlyFontByFont(CString(kWestern), ANSI_CHARSET), CString(kWestern));
    EXPECT_EQ(m_engine->GetOnlyFontByFont(CString(kChinese), GB2312_CHARSET), CString(kChinese));
    // The vertical face's name table is the horizontal face's: the engine puts the "@" back in front.
    EXPECT_EQ(m_engine->GetSysFontByOnlyFont(CString(u"@WenQuanYi Micro Hei")),
              CString(u"@wenquanyi micro hei"));
    EXPECT_EQ(m_engine->GetSysFontByOnlyFont(CString(kChinese)), CString(u"wenquanyi micro hei"));
    EXPECT_EQ(m_engine->GetOnlyFontBySysFont(CString(u"WENQUANYI MICRO HEI")),
              CString(u"wenquanyi micro hei"));
    EXPECT_EQ(m_engine->GetOnlyFontBySysFont(CString(u"nobody")), CString());
    EXPECT_EQ(m_engine->GetSysFontByOnlyFont(CString(u"nobody")), CString());

    CComBSTR unique;
    EXPECT_EQ(m_lib->GetOnlyFontByFont(CComBSTR(u"DejaVu Serif"), ANSI_CHARSET, &unique), S_OK);
    EXPECT_EQ(CString(unique.m_str), CString(u"DejaVu Serif"));
    const auto names = Names(FONTKIND_E);
    const auto at = std::find(names.begin(), names.end(), CString(kWestern)) - names.begin();
    CComBSTR sys;
    EXPECT_EQ(m_lib->GetSysFontName(FONTKIND_E, static_cast<INT>(at), &sys), S_OK);
    EXPECT_EQ(CString(sys.m_str), CString(u"dejavu sans"));
}

} // namespace
