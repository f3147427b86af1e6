// The GDI font functions over FreeType and fontconfig, checked against the installed test fonts (DejaVu Sans,
// WenQuanYi Micro Hei) read independently through FreeType: enumeration with character sets and vertical
// faces, face lookup and substitution, text and outline metrics, the native outline layout, glyph metrics,
// raw tables, missing glyphs, character-set translation and the refusal of bogus handles.
#include "platform/win/Gdi.h"
#include "platform/win/CodePage.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr char16_t kDejaVu[] = u"DejaVu Sans";
constexpr char16_t kWqy[] = u"WenQuanYi Micro Hei";
constexpr char16_t kWqyVertical[] = u"@WenQuanYi Micro Hei";
constexpr char16_t kZhong = u'\u4E2D'; // a Chinese character DejaVu Sans lacks

std::string Utf8(std::u16string_view s) {
    std::string out;
    for (char16_t c : s)
        out.push_back(static_cast<char>(c)); // the test's font names are ASCII
    return out;
}

// An independent view of an installed font: its file through fontconfig, its tables through FreeType.
class RefFont {
public:
    explicit RefFont(std::u16string_view i_Family) {
        FT_Init_FreeType(&m_Library);
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(Utf8(i_Family).c_str()));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        FcChar8 *file = nullptr, *family = nullptr;
        int index = 0;
        if (match != nullptr && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
            Utf8(i_Family) == reinterpret_cast<const char*>(family) &&
            FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            m_File = reinterpret_cast<const char*>(file);
            FT_New_Face(m_Library, m_File.c_str(), index, &m_Face);
        }
        if (match != nullptr)
            FcPatternDestroy(match);
        FcPatternDestroy(pattern);
    }
    ~RefFont() {
        if (m_Face != nullptr)
            FT_Done_Face(m_Face);
        FT_Done_FreeType(m_Library);
    }
    RefFont(const RefFont&) = delete;
    RefFont& operator=(const RefFont&) = delete;

    bool Found() const { return m_Face != nullptr; }
    FT_Face Face() const { return m_Face; }
    const std::string& File() const { return m_File; }
    const TT_OS2& Os2() const { return *static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(m_Face, FT_SFNT_OS2)); }
    const TT_HoriHeader& Hhea() const {
        return *static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(m_Face, FT_SFNT_HHEA));
    }
    int Cell() const { return Os2().usWinAscent + Os2().usWinDescent; }
    FT_UInt Glyph(FT_ULong i_Code) const { return FT_Get_Char_Index(m_Face, i_Code); }
    // The unscaled outline and advance of a character.
    FT_GlyphSlot Load(FT_ULong i_Code) const {
        FT_Load_Glyph(m_Face, Glyph(i_Code), FT_LOAD_NO_SCALE);
        return m_Face->glyph;
    }
    std::vector<BYTE> Table(FT_ULong i_Tag) const {
        FT_ULong length = 0;
        FT_Load_Sfnt_Table(m_Face, i_Tag, 0, nullptr, &length);
        std::vector<BYTE> bytes(length);
        FT_Load_Sfnt_Table(m_Face, i_Tag, 0, bytes.data(), &length);
        return bytes;
    }

private:
    FT_Library m_Library = nullptr;
    FT_Face m_Face = nullptr;
    std::string m_File;
};

LOGFONTW MakeLogFont(std::u16string_view i_Face, LONG i_lHeight, BYTE i_byCharSet = DEFAULT_CHARSET,
                     LONG i_lWeight = FW_NORMAL) {
    LOGFONTW lf{};
    lf.lfHeight = i_lHeight;
    lf.lfWeight = i_lWeight;
    lf.lfCharSet = i_byCharSet;
    std::copy(i_Face.begin(), i_Face.end(), lf.lfFaceName);
    return lf;
}

// A memory DC with a font selected for the test's lifetime of the object.
class SelectedFont {
public:
    explicit SelectedFont(const LOGFONTW& i_LogFont)
        : m_hDC(CreateCompatibleDC(nullptr)), m_hFont(CreateFontIndirectW(&i_LogFont)),
          m_hOld(SelectObject(m_hDC, m_hFont)) {}
    SelectedFont(std::u16string_view i_Face, LONG i_lHeight, BYTE i_byCharSet = DEFAULT_CHARSET,
                 LONG i_lWeight = FW_NORMAL)
        : SelectedFont(MakeLogFont(i_Face, i_lHeight, i_byCharSet, i_lWeight)) {}
    ~SelectedFont() {
        SelectObject(m_hDC, m_hOld);
        DeleteObject(m_hFont);
        DeleteDC(m_hDC);
    }
    SelectedFont(const SelectedFont&) = delete;
    SelectedFont& operator=(const SelectedFont&) = delete;

    HDC Dc() const { return m_hDC; }
    std::u16string Face() const {
        WCHAR name[LF_FACESIZE] = {};
        GetTextFaceW(m_hDC, LF_FACESIZE, name);
        return name;
    }
    TEXTMETRICW Metrics() const {
        TEXTMETRICW tm{};
        EXPECT_TRUE(GetTextMetricsW(m_hDC, &tm));
        return tm;
    }
    std::vector<BYTE> Outline(UINT i_uChar, GLYPHMETRICS& o_Gm, const MAT2& i_Mat, UINT i_uFlags = 0) const {
        const DWORD size = GetGlyphOutlineW(m_hDC, i_uChar, GGO_NATIVE | i_uFlags, &o_Gm, 0, nullptr, &i_Mat);
        EXPECT_NE(GDI_ERROR, size);
        std::vector<BYTE> bytes(size == GDI_ERROR ? 0 : size);
        if (!bytes.empty()) {
            EXPECT_EQ(size, GetGlyphOutlineW(m_hDC, i_uChar, GGO_NATIVE | i_uFlags, &o_Gm, size, bytes.data(),
                                             &i_Mat));
        }
        return bytes;
    }

private:
    HDC m_hDC;
    HFONT m_hFont;
    HGDIOBJ m_hOld;
};

FIXED Fixed(double i_dValue) {
    const auto v = static_cast<std::int32_t>(std::lround(i_dValue * 65536.0));
    return FIXED{static_cast<WORD>(v & 0xFFFF), static_cast<SHORT>(v >> 16)};
}

const MAT2 kIdentity = {Fixed(1), Fixed(0), Fixed(0), Fixed(1)};

double ToDouble(const FIXED& f) {
    return f.value + f.fract / 65536.0;
}

// ---- enumeration ----

struct Enumerated {
    std::u16string m_Face;
    BYTE m_byCharSet;
    DWORD m_dwType;
    ENUMLOGFONTEXW m_LogFont;
    NEWTEXTMETRICEXW m_Metrics;
};

std::vector<Enumerated> Enumerate(const LOGFONTW& i_Request, int i_iStopAfter = -1) {
    struct Context {
        std::vector<Enumerated> items;
        int stopAfter;
    } ctx{{}, i_iStopAfter};
    HDC dc = CreateDCW(u"DISPLAY", nullptr, nullptr, nullptr);
    LOGFONTW request = i_Request;
    const int result = EnumFontFamiliesExW(
        dc, &request,
        [](const LOGFONTW* lf, const TEXTMETRICW* tm, DWORD type, LPARAM param) {
            auto& c = *reinterpret_cast<Context*>(param);
            const auto* elf = reinterpret_cast<const ENUMLOGFONTEXW*>(lf);
            const auto* ntm = reinterpret_cast<const NEWTEXTMETRICEXW*>(tm);
            c.items.push_back({lf->lfFaceName, lf->lfCharSet, type, *elf, *ntm});
            return static_cast<int>(c.items.size()) == c.stopAfter ? 0 : 1;
        },
        reinterpret_cast<LPARAM>(&ctx), 0);
    EXPECT_EQ(i_iStopAfter > 0 ? 0 : 1, result);
    DeleteDC(dc);
    return ctx.items;
}

std::vector<BYTE> CharsetsOf(const std::vector<Enumerated>& i_Items, std::u16string_view i_Face) {
    std::vector<BYTE> sets;
    for (const Enumerated& e : i_Items)
        if (e.m_Face == i_Face)
            sets.push_back(e.m_byCharSet);
    return sets;
}

class Gdi : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_DejaVu.Found()) << "DejaVu Sans is not installed (tools/install-deps.sh)";
        ASSERT_TRUE(m_Wqy.Found()) << "WenQuanYi Micro Hei is not installed (tools/install-deps.sh)";
    }
    RefFont m_DejaVu{kDejaVu};
    RefFont m_Wqy{kWqy};
};

TEST_F(Gdi, EnumerationListsEachFaceOncePerCharsetWithVerticalCjkFaces) {
    // The code-page bits of the fonts: DejaVu Sans 0x600001FF (Latin 1 to Vietnamese, Mac, OEM); WenQuanYi
    // 0x603E019F (Latin 1, Latin 2, Cyrillic, Greek, Turkish, Baltic, Vietnamese, the five CJK sets, Mac,
    // OEM).
    ASSERT_EQ(0x600001FFu, m_DejaVu.Os2().ulCodePageRange1);
    ASSERT_EQ(0x603E019Fu, m_Wqy.Os2().ulCodePageRange1);
    const std::vector<Enumerated> all = Enumerate(MakeLogFont(u"", 0));
    const std::vector<BYTE> dejavu = {0, 238, 204, 161, 162, 177, 178, 186, 163};
    // Under the ANSI code page 936 the Chinese set comes first among the East Asian ones.
    const std::vector<BYTE> wqy = {0, 238, 204, 161, 162, 186, 163, 134, 128, 129, 136, 130};
    EXPECT_EQ(dejavu, CharsetsOf(all, kDejaVu));
    EXPECT_EQ(wqy, CharsetsOf(all, kWqy));
    EXPECT_EQ(wqy, CharsetsOf(all, kWqyVertical));
    EXPECT_TRUE(CharsetsOf(all, u"@DejaVu Sans").empty());

    for (std::size_t i = 0; i < all.size(); ++i) {
        const Enumerated& e = all[i];
        EXPECT_EQ(TRUETYPE_FONTTYPE, e.m_dwType);
        EXPECT_EQ(e.m_byCharSet, e.m_Metrics.ntmTm.tmCharSet);
        // The vertical face comes right after its horizontal face.
        if (e.m_Face == kWqyVertical && e.m_byCharSet == 0) {
            ASSERT_GT(i, 0u);
            EXPECT_EQ(kWqy, all[i - 1].m_Face);
        }
        if (e.m_Face == kWqy && e.m_byCharSet == GB2312_CHARSET) {
            EXPECT_EQ(std::u16string(u"CHINESE_GB2312"), e.m_LogFont.elfScript);
            EXPECT_EQ(2048u, e.m_Metrics.ntmTm.ntmSizeEM);
            EXPECT_EQ(static_cast<UINT>(m_Wqy.Cell()), e.m_Metrics.ntmTm.ntmCellHeight);
            EXPECT_EQ(m_Wqy.Os2().ulCodePageRange1, e.m_Metrics.ntmFontSig.fsCsb[0]);
            EXPECT_EQ(NTM_REGULAR, e.m_Metrics.ntmTm.ntmFlags);
            // Described at a cell height of the em size.
            EXPECT_EQ(2048, e.m_LogFont.elfLogFont.lfHeight);
            EXPECT_EQ(2048, e.m_Metrics.ntmTm.tmHeight);
            EXPECT_EQ(FF_SWISS | VARIABLE_PITCH, e.m_LogFont.elfLogFont.lfPitchAndFamily);
        }
    }
}

TEST_F(Gdi, EnumerationFiltersByCharsetAndFaceAndStopsWhenTold) {
    for (const Enumerated& e : Enumerate(MakeLogFont(u"", 0, GB2312_CHARSET)))
        EXPECT_EQ(GB2312_CHARSET, e.m_byCharSet) << Utf8(e.m_Face);
    EXPECT_EQ(std::vector<BYTE>{GB2312_CHARSET},
              CharsetsOf(Enumerate(MakeLogFont(u"", 0, GB2312_CHARSET)), kWqyVertical));

    // A face name lists every style of that face (DejaVu Sans has at least Book and Bold).
    const std::vector<Enumerated> styles = Enumerate(MakeLogFont(u"dejavu sans", 0, RUSSIAN_CHARSET));
    std::vector<std::u16string> names;
    for (const Enumerated& e : styles) {
        EXPECT_EQ(kDejaVu, e.m_Face);
        EXPECT_EQ(RUSSIAN_CHARSET, e.m_byCharSet);
        names.push_back(e.m_LogFont.elfStyle);
    }
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), u"Book"));
    EXPECT_NE(names.end(), std::find(names.begin(), names.end(), u"Bold"));

    EXPECT_EQ(1u, Enumerate(MakeLogFont(u"", 0), 1).size());
    LOGFONTW lf = MakeLogFont(u"", 0);
    auto never = [](const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM) -> int {
        ADD_FAILURE() << "called";
        return 0;
    };
    EXPECT_EQ(0, EnumFontFamiliesExW(reinterpret_cast<HDC>(0x1234), &lf, never, 0, 0));
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(0, EnumFontFamiliesExW(dc, nullptr, never, 0, 0));
    EXPECT_EQ(0, EnumFontFamiliesExW(dc, &lf, nullptr, 0, 0));
    DeleteDC(dc);
}

// ---- fonts and metrics ----

TEST_F(Gdi, FaceLookupShowsTheFaceReallyChosen) {
    struct Case {
        std::u16string asked;
        std::u16string face; // empty: any listed face other than the one asked for
    };
    const Case cases[] = {
        {u"dejavu sans", kDejaVu},
        {u"DEJAVU SANS", kDejaVu},
        {kWqyVertical, kWqyVertical},
        {u"@DejaVu Sans", kDejaVu},                      // no vertical form
        {u"\u6587\u6CC9\u9A7F\u5FAE\u7C73\u9ED1", kWqy}, // the Chinese family name, through fontconfig
        {u"No Such Family 12345", u""},
        {u"", u""},
    };
    const std::vector<Enumerated> listed = Enumerate(MakeLogFont(u"", 0));
    for (const Case& c : cases) {
        SelectedFont font(c.asked, 20);
        const std::u16string face = font.Face();
        if (!c.face.empty()) {
            EXPECT_EQ(c.face, face) << Utf8(c.asked);
        } else {
            EXPECT_NE(c.asked, face);
            EXPECT_FALSE(CharsetsOf(listed, face).empty()) << Utf8(face);
        }
        WCHAR shortName[4] = {};
        EXPECT_EQ(static_cast<int>(face.size() + 1), GetTextFaceW(font.Dc(), 0, nullptr));
        EXPECT_EQ(4, GetTextFaceW(font.Dc(), 4, shortName));
        EXPECT_EQ(face.substr(0, 3), shortName);
    }
}

TEST_F(Gdi, StyleAndCharsetFollowTheRequest) {
    auto style = [](LONG weight) {
        SelectedFont font(kDejaVu, 20, ANSI_CHARSET, weight);
        std::vector<BYTE> buffer(GetOutlineTextMetricsW(font.Dc(), 0, nullptr));
        auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        EXPECT_NE(0u, GetOutlineTextMetricsW(font.Dc(), static_cast<UINT>(buffer.size()), otm));
        return std::u16string(
            reinterpret_cast<const WCHAR*>(buffer.data() + reinterpret_cast<UINT_PTR>(otm->otmpStyleName)));
    };
    EXPECT_EQ(u"Book", style(FW_THIN));
    EXPECT_EQ(u"Book", style(FW_DONTCARE));
    EXPECT_EQ(u"Bold", style(FW_BOLD));

    struct Case {
        std::u16string face;
        BYTE asked, got;
    };
    const UINT acp = GetACP();
    ASSERT_TRUE(SetACP(936));
    const Case cases[] = {
        {kWqy, GB2312_CHARSET, GB2312_CHARSET},           {kWqy, DEFAULT_CHARSET, GB2312_CHARSET},
        {kWqy, CHINESEBIG5_CHARSET, CHINESEBIG5_CHARSET}, {kDejaVu, GB2312_CHARSET, ANSI_CHARSET},
        {kDejaVu, DEFAULT_CHARSET, ANSI_CHARSET},         {kDejaVu, RUSSIAN_CHARSET, RUSSIAN_CHARSET},
    };
    for (const Case& c : cases) {
        SelectedFont font(c.face, 20, c.asked);
        EXPECT_EQ(c.got, GetTextCharset(font.Dc())) << Utf8(c.face) << " " << int(c.asked);
        EXPECT_EQ(c.got, font.Metrics().tmCharSet);
    }
    SetACP(acp);
}

// Text and outline metrics against the font's own tables at the font's scale.
TEST_F(Gdi, MetricsAreTheTablesAtTheFontsScale) {
    struct Case {
        const RefFont* ref;
        std::u16string face;
        LONG height;
    };
    const Case cases[] = {{&m_DejaVu, kDejaVu, 2048},
                          {&m_DejaVu, kDejaVu, -2048},
                          {&m_DejaVu, kDejaVu, 13},
                          {&m_Wqy, kWqy, 2048},
                          {&m_Wqy, kWqy, -100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.face) + " " + std::to_string(c.height));
        const TT_OS2& os2 = c.ref->Os2();
        const TT_HoriHeader& hhea = c.ref->Hhea();
        const double s = c.height > 0 ? double(c.height) / c.ref->Cell() : -double(c.height) / 2048.0;
        SelectedFont font(c.face, c.height);
        const TEXTMETRICW tm = font.Metrics();
        EXPECT_NEAR(os2.usWinAscent * s, tm.tmAscent, 1.0);
        EXPECT_NEAR(os2.usWinDescent * s, tm.tmDescent, 1.0);
        EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
        if (c.height > 0) {
            EXPECT_EQ(c.height, tm.tmHeight);
        }
        EXPECT_NEAR(c.ref->Cell() * s - 2048 * s, tm.tmInternalLeading, 1.0);
        EXPECT_EQ(0, tm.tmExternalLeading); // hhea line gap 0, win and hhea heights equal
        EXPECT_NEAR(os2.xAvgCharWidth * s, tm.tmAveCharWidth, 1.0);
        EXPECT_NEAR(hhea.advance_Width_Max * s, tm.tmMaxCharWidth, 1.0);
        EXPECT_EQ(400, tm.tmWeight);
        EXPECT_EQ(0, tm.tmItalic);
        EXPECT_EQ(FF_SWISS | TMPF_TRUETYPE | TMPF_VECTOR | TMPF_FIXED_PITCH, tm.tmPitchAndFamily);

        const UINT size = GetOutlineTextMetricsW(font.Dc(), 0, nullptr);
        ASSERT_GT(size, sizeof(OUTLINETEXTMETRICW));
        std::vector<BYTE> buffer(size);
        auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
        EXPECT_EQ(0u, GetOutlineTextMetricsW(font.Dc(), size - 1, otm));
        ASSERT_EQ(size, GetOutlineTextMetricsW(font.Dc(), size, otm));
        EXPECT_EQ(size, otm->otmSize);
        EXPECT_EQ(0, std::memcmp(&tm, &otm->otmTextMetrics, sizeof(tm)));
        EXPECT_EQ(2048u, otm->otmEMSquare);
        EXPECT_NEAR(os2.sTypoAscender * s, otm->otmAscent, 1.0);
        EXPECT_NEAR(os2.sTypoDescender * s, otm->otmDescent, 1.0);
        EXPECT_NEAR(os2.sTypoLineGap * s, otm->otmLineGap, 1.0);
        EXPECT_NEAR(hhea.Ascender * s, otm->otmMacAscent, 1.0);
        EXPECT_NEAR(hhea.Descender * s, otm->otmMacDescent, 1.0);
        EXPECT_NEAR(os2.ySubscriptYSize * s, otm->otmptSubscriptSize.y, 1.0);
        EXPECT_NEAR(os2.ySuperscriptYOffset * s, otm->otmptSuperscriptOffset.y, 1.0);
        EXPECT_NEAR(os2.yStrikeoutPosition * s, otm->otmsStrikeoutPosition, 1.0);
        EXPECT_NEAR(c.ref->Face()->underline_position * s, otm->otmsUnderscorePosition, 1.0);
        EXPECT_NEAR(c.ref->Face()->bbox.yMax * s, otm->otmrcFontBox.top, 1.0);
        EXPECT_NEAR(c.ref->Face()->bbox.xMin * s, otm->otmrcFontBox.left, 1.0);
        auto text = [&](LPSTR offset) {
            const auto at = reinterpret_cast<UINT_PTR>(offset);
            EXPECT_LT(at, size);
            return std::u16string(reinterpret_cast<const WCHAR*>(buffer.data() + at));
        };
        EXPECT_EQ(c.face, text(otm->otmpFamilyName));
        EXPECT_EQ(c.face, text(otm->otmpFaceName));
        EXPECT_FALSE(text(otm->otmpFullName).empty());
        EXPECT_EQ(buffer.size(), reinterpret_cast<UINT_PTR>(otm->otmpFullName) +
                                     (text(otm->otmpFullName).size() + 1) * sizeof(WCHAR));

        float width = 0;
        ASSERT_TRUE(GetCharWidthFloatW(font.Dc(), 'A', 'A', &width));
        EXPECT_NEAR(c.ref->Load('A')->metrics.horiAdvance * s, width, 1e-3);
    }
}

TEST_F(Gdi, VerticalFaceNamesCarryTheAt) {
    SelectedFont font(kWqyVertical, 100);
    std::vector<BYTE> buffer(GetOutlineTextMetricsW(font.Dc(), 0, nullptr));
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICW*>(buffer.data());
    ASSERT_NE(0u, GetOutlineTextMetricsW(font.Dc(), static_cast<UINT>(buffer.size()), otm));
    EXPECT_EQ(kWqyVertical, std::u16string(reinterpret_cast<const WCHAR*>(
                                buffer.data() + reinterpret_cast<UINT_PTR>(otm->otmpFamilyName))));
}

// ---- glyph outlines ----

// The native buffer of one contour made of straight lines, as the layout prescribes.
std::vector<BYTE> LineContour(const std::vector<POINTFX>& i_Points) {
    std::vector<BYTE> bytes;
    auto put = [&](const void* p, std::size_t n) {
        bytes.insert(bytes.end(), static_cast<const BYTE*>(p), static_cast<const BYTE*>(p) + n);
    };
    const TTPOLYGONHEADER header{static_cast<DWORD>(16 + 4 + 8 * (i_Points.size() - 1)), TT_POLYGON_TYPE,
                                 i_Points[0]};
    put(&header, sizeof(header));
    const WORD record[2] = {TT_PRIM_LINE, static_cast<WORD>(i_Points.size() - 1)};
    put(record, sizeof(record));
    put(i_Points.data() + 1, 8 * (i_Points.size() - 1));
    return bytes;
}

TEST_F(Gdi, RectangleGlyphHasOneHeaderAndOneLineRecord) {
    // 'l' of DejaVu Sans is a rectangle of four on-curve points; at a cell height equal to the font's cell in
    // font units, outline coordinates are font units.
    const FT_GlyphSlot slot = m_DejaVu.Load('l');
    ASSERT_EQ(1, slot->outline.n_contours);
    ASSERT_EQ(4, slot->outline.n_points);
    std::vector<POINTFX> points;
    for (int i = 0; i < 4; ++i)
        points.push_back(
            POINTFX{Fixed(double(slot->outline.points[i].x)), Fixed(double(slot->outline.points[i].y))});
    const auto advance = static_cast<LONG>(slot->metrics.horiAdvance);
    const FT_BBox box = {slot->outline.points[0].x, slot->outline.points[2].y, slot->outline.points[2].x,
                         slot->outline.points[0].y};

    SelectedFont font(kDejaVu, m_DejaVu.Cell());
    GLYPHMETRICS gm{};
    const std::vector<BYTE> native = font.Outline('l', gm, kIdentity);
    EXPECT_EQ(LineContour(points), native);
    EXPECT_EQ(44u, native.size());
    const GLYPHMETRICS expected{
        static_cast<UINT>(box.xMax - box.xMin), static_cast<UINT>(box.yMax - box.yMin),
        POINT{static_cast<LONG>(box.xMin), static_cast<LONG>(box.yMax)}, static_cast<SHORT>(advance), 0};
    EXPECT_EQ(0, std::memcmp(&expected, &gm, sizeof(gm)));

    GLYPHMETRICS metricsOnly{};
    EXPECT_EQ(1u, GetGlyphOutlineW(font.Dc(), 'l', GGO_METRICS, &metricsOnly, 0, nullptr, &kIdentity));
    EXPECT_EQ(0, std::memcmp(&expected, &metricsOnly, sizeof(gm)));
    GLYPHMETRICS byIndex{};
    EXPECT_EQ(native, font.Outline(m_DejaVu.Glyph('l'), byIndex, kIdentity, GGO_GLYPH_INDEX));

    // Half the cell height halves every coordinate; the matrix doubles x and shears by y / 2.
    SelectedFont half(kDejaVu, m_DejaVu.Cell() / 2);
    GLYPHMETRICS gmHalf{};
    std::vector<POINTFX> halved, sheared;
    for (const POINTFX& p : points) {
        halved.push_back({Fixed(ToDouble(p.x) / 2), Fixed(ToDouble(p.y) / 2)});
        sheared.push_back({Fixed(2 * ToDouble(p.x) + ToDouble(p.y) / 2), p.y});
    }
    EXPECT_EQ(LineContour(halved), half.Outline('l', gmHalf, kIdentity));
    EXPECT_EQ(std::lround(advance / 2.0), gmHalf.gmCellIncX);
    const MAT2 shear = {Fixed(2), Fixed(0), Fixed(0.5), Fixed(1)};
    GLYPHMETRICS gmShear{};
    EXPECT_EQ(LineContour(sheared), font.Outline('l', gmShear, shear));
    EXPECT_EQ(2 * advance, gmShear.gmCellIncX);
    EXPECT_EQ(2 * box.xMin, gmShear.gmptGlyphOrigin.x);
    EXPECT_EQ(static_cast<UINT>(2 * box.xMax + box.yMax / 2 - 2 * box.xMin), gmShear.gmBlackBoxX);
}

// The segments of an outline, in font units, with the closing line of every contour written out and
// zero-length lines left out.
using Segments = std::vector<std::vector<double>>; // {kind, x..., y...}: 1 line to, 2 conic (c, to), 3 cubic

Segments DecodeNative(const std::vector<BYTE>& i_Bytes) {
    Segments segs;
    std::size_t at = 0;
    auto point = [&](std::size_t offset) {
        POINTFX p;
        std::memcpy(&p, i_Bytes.data() + offset, sizeof(p));
        return std::pair{ToDouble(p.x), ToDouble(p.y)};
    };
    while (at < i_Bytes.size()) {
        TTPOLYGONHEADER header;
        std::memcpy(&header, i_Bytes.data() + at, sizeof(header));
        EXPECT_EQ(TT_POLYGON_TYPE, header.dwType);
        const auto start = std::pair{ToDouble(header.pfxStart.x), ToDouble(header.pfxStart.y)};
        auto last = start;
        std::size_t r = at + sizeof(header);
        while (r < at + header.cb) {
            WORD head[2];
            std::memcpy(head, i_Bytes.data() + r, sizeof(head));
            r += 4;
            for (WORD i = 0; i < head[1]; ++i) {
                const auto p = point(r + 8 * i);
                if (head[0] == TT_PRIM_LINE) {
                    if (p != last)
                        segs.push_back({1, p.first, p.second});
                    last = p;
                } else {
                    EXPECT_EQ(TT_PRIM_QSPLINE, head[0]);
                    if (i + 1 == head[1])
                        continue; // the end point, handled with the last control point
                    const auto next = point(r + 8 * (i + 1));
                    const auto to = i + 2 == head[1]
                                        ? next
                                        : std::pair{(p.first + next.first) / 2, (p.second + next.second) / 2};
                    segs.push_back({2, p.first, p.second, to.first, to.second});
                    last = to;
                }
            }
            r += 8 * head[1];
        }
        EXPECT_EQ(at + header.cb, r);
        if (last != start)
            segs.push_back({1, start.first, start.second});
        at += header.cb;
    }
    return segs;
}

Segments DecomposeReference(FT_Outline& i_Outline) {
    struct Walk {
        Segments segs;
        FT_Vector last{};
    } walk;
    FT_Outline_Funcs funcs{};
    funcs.move_to = [](const FT_Vector* to, void* user) {
        static_cast<Walk*>(user)->last = *to;
        return 0;
    };
    funcs.line_to = [](const FT_Vector* to, void* user) {
        auto& w = *static_cast<Walk*>(user);
        if (to->x != w.last.x || to->y != w.last.y)
            w.segs.push_back({1, double(to->x), double(to->y)});
        w.last = *to;
        return 0;
    };
    funcs.conic_to = [](const FT_Vector* c, const FT_Vector* to, void* user) {
        auto& w = *static_cast<Walk*>(user);
        w.segs.push_back({2, double(c->x), double(c->y), double(to->x), double(to->y)});
        w.last = *to;
        return 0;
    };
    funcs.cubic_to = [](const FT_Vector*, const FT_Vector*, const FT_Vector*, void*) { return 1; };
    EXPECT_EQ(0, FT_Outline_Decompose(&i_Outline, &funcs, &walk));
    return walk.segs;
}

TEST_F(Gdi, NativeOutlinesTraceTheSameCurvesAsFreeType) {
    struct Case {
        const RefFont* ref;
        std::u16string face;
        char16_t ch;
    };
    // U+0221 has a contour that begins with an off-curve point after an on-curve last point, U+0298 one
    // whose first and last points are both off the curve.
    const Case cases[] = {{&m_DejaVu, kDejaVu, u'o'},      {&m_DejaVu, kDejaVu, u'g'},
                          {&m_DejaVu, kDejaVu, u'&'},      {&m_DejaVu, kDejaVu, u'8'},
                          {&m_DejaVu, kDejaVu, u'\u0221'}, {&m_DejaVu, kDejaVu, u'\u0298'},
                          {&m_Wqy, kWqy, u'\u56FD'},       {&m_Wqy, kWqy, kZhong}};
    for (const Case& c : cases) {
        SCOPED_TRACE(Utf8(c.face) + " " + std::to_string(int(c.ch)));
        SelectedFont font(c.face, -2048); // an em of 2048: font units
        GLYPHMETRICS gm{};
        const Segments got = DecodeNative(font.Outline(c.ch, gm, kIdentity));
        FT_GlyphSlot slot = c.ref->Load(c.ch);
        FT_BBox box;
        FT_Outline_Get_BBox(&slot->outline, &box);
        // FreeType rounds the implied midpoints to whole units.
        const Segments want = DecomposeReference(slot->outline);
        ASSERT_EQ(want.size(), got.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            ASSERT_EQ(want[i].size(), got[i].size()) << i;
            for (std::size_t k = 0; k < want[i].size(); ++k)
                EXPECT_NEAR(want[i][k], got[i][k], 0.5) << i;
        }
        EXPECT_EQ(box.xMin, gm.gmptGlyphOrigin.x);
        EXPECT_EQ(box.yMax, gm.gmptGlyphOrigin.y);
        EXPECT_EQ(static_cast<UINT>(box.xMax - box.xMin), gm.gmBlackBoxX);
        EXPECT_EQ(static_cast<UINT>(box.yMax - box.yMin), gm.gmBlackBoxY);
        EXPECT_EQ(slot->metrics.horiAdvance, gm.gmCellIncX);
    }
}

TEST_F(Gdi, OutlineRequestsItCannotServeFail) {
    SelectedFont font(kDejaVu, 100);
    GLYPHMETRICS gm{};
    BYTE small[8];
    EXPECT_EQ(GDI_ERROR, GetGlyphOutlineW(font.Dc(), 'o', GGO_NATIVE, &gm, sizeof(small), small, &kIdentity));
    EXPECT_EQ(GDI_ERROR, GetGlyphOutlineW(font.Dc(), 'o', GGO_BITMAP, &gm, 0, nullptr, &kIdentity));
    EXPECT_EQ(GDI_ERROR, GetGlyphOutlineW(font.Dc(), 'o', GGO_BEZIER, &gm, 0, nullptr, &kIdentity));
    EXPECT_EQ(GDI_ERROR, GetGlyphOutlineW(font.Dc(), 'o', GGO_NATIVE, nullptr, 0, nullptr, &kIdentity));
    EXPECT_EQ(GDI_ERROR, GetGlyphOutlineW(font.Dc(), 'o', GGO_NATIVE, &gm, 0, nullptr, nullptr));
    EXPECT_EQ(GDI_ERROR, GetGlyphOutlineW(font.Dc(), 0xFFFFFF, GGO_METRICS | GGO_GLYPH_INDEX, &gm, 0, nullptr,
                                          &kIdentity));
    // Coordinates beyond the FIXED range, a cell increment beyond a SHORT.
    SelectedFont huge(kDejaVu, -1000000);
    EXPECT_EQ(GDI_ERROR, GetGlyphOutlineW(huge.Dc(), 'o', GGO_NATIVE, &gm, 0, nullptr, &kIdentity));
    EXPECT_EQ(GDI_ERROR, GetGlyphOutlineW(huge.Dc(), 'o', GGO_METRICS, &gm, 0, nullptr, &kIdentity));

    // A space has no outline and a 1 x 1 black box at the origin.
    SelectedFont units(kDejaVu, -2048);
    EXPECT_EQ(0u, GetGlyphOutlineW(units.Dc(), ' ', GGO_NATIVE, &gm, 0, nullptr, &kIdentity));
    const GLYPHMETRICS space{1, 1, POINT{0, 0}, static_cast<SHORT>(m_DejaVu.Load(' ')->metrics.horiAdvance),
                             0};
    EXPECT_EQ(0, std::memcmp(&space, &gm, sizeof(gm)));
}

TEST_F(Gdi, MissingGlyphsAreMarkedAndDrawnWithGlyphZero) {
    const WCHAR text[] = {u'A', kZhong};
    WORD indices[2] = {};
    SelectedFont dejavu(kDejaVu, -2048);
    ASSERT_EQ(2u, GetGlyphIndicesW(dejavu.Dc(), text, 2, indices, GGI_MARK_NONEXISTING_GLYPHS));
    EXPECT_EQ(m_DejaVu.Glyph('A'), indices[0]);
    EXPECT_EQ(0xFFFF, indices[1]);
    ASSERT_EQ(2u, GetGlyphIndicesW(dejavu.Dc(), text, 2, indices, 0));
    EXPECT_EQ(0, indices[1]);
    EXPECT_EQ(GDI_ERROR, GetGlyphIndicesW(dejavu.Dc(), nullptr, 2, indices, 0));
    EXPECT_EQ(GDI_ERROR, GetGlyphIndicesW(dejavu.Dc(), text, -1, indices, 0));

    SelectedFont wqy(kWqy, -2048);
    ASSERT_EQ(2u, GetGlyphIndicesW(wqy.Dc(), text, 2, indices, GGI_MARK_NONEXISTING_GLYPHS));
    EXPECT_EQ(m_Wqy.Glyph(kZhong), indices[1]);

    GLYPHMETRICS gm{}, notdef{};
    EXPECT_EQ(dejavu.Outline(0, notdef, kIdentity, GGO_GLYPH_INDEX), dejavu.Outline(kZhong, gm, kIdentity));
}

// ---- raw tables ----

TEST_F(Gdi, FontDataReadsTheNameTableAndTheFile) {
    constexpr DWORD kName = MS_MAKE_TAG('n', 'a', 'm', 'e');
    static_assert(kName == 0x656D616E);
    const std::vector<BYTE> name = m_DejaVu.Table(FT_MAKE_TAG('n', 'a', 'm', 'e'));
    ASSERT_GT(name.size(), 12u);
    SelectedFont font(kDejaVu, 100);
    const auto length = static_cast<DWORD>(name.size());
    EXPECT_EQ(length, GetFontData(font.Dc(), kName, 0, nullptr, 0));
    std::vector<BYTE> got(name.size());
    EXPECT_EQ(length, GetFontData(font.Dc(), kName, 0, got.data(), length));
    EXPECT_EQ(name, got);
    BYTE part[6] = {};
    EXPECT_EQ(6u, GetFontData(font.Dc(), kName, 6, part, sizeof(part)));
    EXPECT_EQ(0, std::memcmp(name.data() + 6, part, sizeof(part)));
    EXPECT_EQ(2u, GetFontData(font.Dc(), kName, length - 2, part, sizeof(part)));
    EXPECT_EQ(0u, GetFontData(font.Dc(), kName, length, part, sizeof(part)));
    EXPECT_EQ(GDI_ERROR, GetFontData(font.Dc(), kName, length + 1, part, sizeof(part)));
    EXPECT_EQ(GDI_ERROR, GetFontData(font.Dc(), MS_MAKE_TAG('z', 'z', 'z', 'z'), 0, nullptr, 0));
    // The value a multi-character literal 'name' would have is not the tag.
    EXPECT_EQ(GDI_ERROR, GetFontData(font.Dc(), 0x6E616D65, 0, nullptr, 0));
    EXPECT_EQ(std::filesystem::file_size(m_DejaVu.File()), GetFontData(font.Dc(), 0, 0, nullptr, 0));
}

// ---- character sets ----

TEST(GdiCharset, TranslateCharsetInfoBothWays) {
    struct Row {
        BYTE charset;
        UINT codePage;
        int bit;
    };
    const Row rows[] = {
        {ANSI_CHARSET, 1252, 0},        {EASTEUROPE_CHARSET, 1250, 1},  {RUSSIAN_CHARSET, 1251, 2},
        {GREEK_CHARSET, 1253, 3},       {TURKISH_CHARSET, 1254, 4},     {HEBREW_CHARSET, 1255, 5},
        {ARABIC_CHARSET, 1256, 6},      {BALTIC_CHARSET, 1257, 7},      {VIETNAMESE_CHARSET, 1258, 8},
        {THAI_CHARSET, 874, 16},        {SHIFTJIS_CHARSET, 932, 17},    {GB2312_CHARSET, 936, 18},
        {HANGUL_CHARSET, 949, 19},      {CHINESEBIG5_CHARSET, 950, 20}, {JOHAB_CHARSET, 1361, 21},
        {SYMBOL_CHARSET, CP_SYMBOL, 31}};
    for (const Row& row : rows) {
        SCOPED_TRACE(int(row.charset));
        const DWORD sig[2] = {(1u << row.bit) | (row.bit < 31 ? 1u << 31 : 0u), 0};
        const std::pair<DWORD*, DWORD> sources[] = {
            {reinterpret_cast<DWORD*>(static_cast<UINT_PTR>(row.charset)), TCI_SRCCHARSET},
            {reinterpret_cast<DWORD*>(static_cast<UINT_PTR>(row.codePage)), TCI_SRCCODEPAGE},
            {const_cast<DWORD*>(sig), TCI_SRCFONTSIG}};
        for (const auto& [src, flags] : sources) {
            CHARSETINFO info{};
            ASSERT_TRUE(TranslateCharsetInfo(src, &info, flags)) << flags;
            EXPECT_EQ(row.charset, info.ciCharset);
            EXPECT_EQ(row.codePage, info.ciACP);
            EXPECT_EQ(1u << row.bit, info.fs.fsCsb[0]);
            EXPECT_EQ(0u, info.fs.fsCsb[1]);
        }
    }
    CHARSETINFO info{};
    const DWORD noBits[2] = {0x60000000, 0}; // Macintosh and OEM only
    EXPECT_FALSE(
        TranslateCharsetInfo(reinterpret_cast<DWORD*>(UINT_PTR{DEFAULT_CHARSET}), &info, TCI_SRCCHARSET));
    EXPECT_FALSE(
        TranslateCharsetInfo(reinterpret_cast<DWORD*>(UINT_PTR{OEM_CHARSET}), &info, TCI_SRCCHARSET));
    EXPECT_FALSE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(UINT_PTR{437}), &info, TCI_SRCCODEPAGE));
    EXPECT_FALSE(TranslateCharsetInfo(const_cast<DWORD*>(noBits), &info, TCI_SRCFONTSIG));
    EXPECT_FALSE(TranslateCharsetInfo(nullptr, &info, TCI_SRCFONTSIG));
    EXPECT_FALSE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(UINT_PTR{0}), nullptr, TCI_SRCCHARSET));
    EXPECT_FALSE(TranslateCharsetInfo(reinterpret_cast<DWORD*>(UINT_PTR{0}), &info, 7));
}

// ---- handles ----

TEST_F(Gdi, BogusHandlesFailAndChangeNothing) {
    HDC dead = CreateCompatibleDC(nullptr);
    HFONT deadFont = CreateFontIndirectW(&static_cast<const LOGFONTW&>(MakeLogFont(kDejaVu, 10)));
    ASSERT_TRUE(DeleteDC(dead));
    ASSERT_TRUE(DeleteObject(deadFont));
    SelectedFont live(kDejaVu, 100);
    const HDC bogusDcs[] = {nullptr, reinterpret_cast<HDC>(0x1234), dead,
                            reinterpret_cast<HDC>(reinterpret_cast<UINT_PTR>(live.Dc()) + 1),
                            reinterpret_cast<HDC>(deadFont)};
    for (HDC dc : bogusDcs) {
        TEXTMETRICW tm{};
        GLYPHMETRICS gm{};
        WCHAR name[LF_FACESIZE];
        float width;
        WORD index;
        std::vector<BYTE> otm(1000);
        EXPECT_FALSE(GetTextMetricsW(dc, &tm));
        EXPECT_EQ(0u, GetOutlineTextMetricsW(dc, 1000, reinterpret_cast<OUTLINETEXTMETRICW*>(otm.data())));
        EXPECT_EQ(GDI_ERROR, GetGlyphOutlineW(dc, 'A', GGO_METRICS, &gm, 0, nullptr, &kIdentity));
        EXPECT_EQ(GDI_ERROR, GetFontData(dc, 0, 0, nullptr, 0));
        EXPECT_EQ(GDI_ERROR, GetGlyphIndicesW(dc, u"A", 1, &index, 0));
        EXPECT_FALSE(GetCharWidthFloatW(dc, 'A', 'A', &width));
        EXPECT_EQ(0, GetTextFaceW(dc, LF_FACESIZE, name));
        EXPECT_EQ(DEFAULT_CHARSET, GetTextCharset(dc));
        EXPECT_EQ(nullptr, SelectObject(dc, GetStockObject(SYSTEM_FONT)));
        EXPECT_FALSE(DeleteDC(dc));
        if (dc != nullptr) {
            EXPECT_EQ(nullptr, CreateCompatibleDC(dc));
        }
    }
    EXPECT_EQ(ERROR_INVALID_HANDLE, static_cast<LONG>(GetLastError()));
    for (HGDIOBJ obj : {static_cast<HGDIOBJ>(nullptr), reinterpret_cast<HGDIOBJ>(0x1234),
                        static_cast<HGDIOBJ>(deadFont), static_cast<HGDIOBJ>(live.Dc())}) {
        EXPECT_EQ(nullptr, SelectObject(live.Dc(), obj));
        EXPECT_FALSE(DeleteObject(obj));
    }
    EXPECT_EQ(kDejaVu, live.Face());
    EXPECT_EQ(nullptr, CreateDCW(u"WINSPOOL", nullptr, nullptr, nullptr));
    EXPECT_EQ(nullptr, CreateDCW(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(nullptr, CreateFontIndirectW(nullptr));
    EXPECT_EQ(nullptr, GetStockObject(0));
}

TEST_F(Gdi, FontsOutliveTheirHandleWhileSelected) {
    HDC dc = CreateDCW(u"display", nullptr, nullptr, nullptr);
    ASSERT_NE(nullptr, dc);
    const HGDIOBJ stock = GetStockObject(SYSTEM_FONT);
    EXPECT_EQ(stock, GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW tm{};
    ASSERT_TRUE(GetTextMetricsW(dc, &tm)); // a new DC measures with the stock font
    EXPECT_EQ(16, tm.tmHeight);
    const LOGFONTW lf = MakeLogFont(kWqy, 50);
    HFONT font = CreateFontIndirectW(&lf);
    EXPECT_EQ(stock, SelectObject(dc, font));
    EXPECT_TRUE(DeleteObject(font));
    WCHAR name[LF_FACESIZE];
    ASSERT_NE(0, GetTextFaceW(dc, LF_FACESIZE, name));
    EXPECT_EQ(kWqy, std::u16string(name));
    EXPECT_EQ(nullptr, SelectObject(dc, font));
    EXPECT_EQ(static_cast<HGDIOBJ>(font), SelectObject(dc, stock));
    EXPECT_TRUE(DeleteObject(stock)); // stock objects stay
    EXPECT_EQ(stock, SelectObject(dc, stock));
    EXPECT_TRUE(DeleteDC(dc));
}

} // namespace
