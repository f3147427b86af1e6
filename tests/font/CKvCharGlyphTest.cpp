// Character glyphs of the installed TrueType fonts (DejaVu for Western characters, WenQuanYi Micro Hei for
// Chinese ones): the box and bearings from the device's glyph metrics, blank characters, the spacing clamp
// and the configured spacing base, decoration lines, outline strokes, and what they draw on the recording
// device.
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphTools.h"

#include "host/ge/KvGePolyLn.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "tests/font/CharGlyphCopyAssert.h"
#include "tests/font/FontEngineFixture.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/lib/KvTraceCalls.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstring>
#include <memory>
#include <string>

namespace {

constexpr const char16_t* kWestern = kKvTestWesternFont;
constexpr const char16_t* kMono = u"DejaVu Sans Mono";
constexpr const char16_t* kChinese = kKvTestChineseFont;

// The arguments of a generation besides the attribute.
struct Gen {
    // The defaults are neutral: unscaled, upright, no extra room at the line ends and no shape
    // list. Designated initializers may leave fields out, but must name the rest in this order.
    double eWidFac = 1.0;
    double cWidFac = 1.0;
    double oblique = 0.0;
    double charSpace = 0.0;
    int listSelector = 0;
};

class CharGlyphTest : public TrueTypeFontTest {
protected:
    // A skip in the base's SetUp returns only from that function, so the state is asked for here;
    // otherwise fonts would be made current in a test already marked as skipped.
    void SetUp() override {
        TrueTypeFontTest::SetUp();
        if (!IsSkipped())
            MakeCurrent(kWestern, kChinese);
    }

    // With a spacing of zero the advance equals the width, so a test sees spacing only when it
    // sets dXIntFac itself. The table width of 7.5 is what a tab must come out with.
    static GlyphAtt Att(double height = 10.0) {
        GlyphAtt att;
        att.dHeight = height;
        att.sEFontName = kWestern;
        att.sCFontName = kChinese;
        att.dXIntFac = 0.0;
        att.dTableWide = 7.5;
        return att;
    }

    // A glyph of the code and height h0, generated from the current fonts; generation must report success.
    static std::unique_ptr<CKvCharGlyph> Make(char16_t code, double h0, const GlyphAtt& att, Gen g = {}) {
        // The height set before generation is the cell height h0; generation replaces it with the
        // height of the character's box. A glyph that is generated a second time must therefore be
        // given h0 again.
        auto glyph = std::make_unique<CKvCharGlyph>();
        glyph->SetChar(code);
        glyph->SetHeight(h0);
        EXPECT_EQ(
            glyph->GenerateCharStrokes(g.eWidFac, g.cWidFac, g.oblique, g.charSpace, att, 0, g.listSelector),
            -1);
        return glyph;
    }

    // The device's metrics of the code in a font at the font's em size, and whether the font has the glyph.
    GLYPHMETRICS Metrics(const FontItemInfo& font, char16_t code, bool* o_pbHas = nullptr) const {
        // Only the metrics are wanted, so the outline buffer the device hands back is deleted at
        // once. The code goes into a BSTR of length one because a lone char16_t has no terminator.
        // A result of -1 means that the font has no such glyph.
        GLYPHMETRICS gm{};
        BYTE* buffer = nullptr;
        LONG length = 0;
        LONG result = 0;
        CComBSTR ch(1, &code);
        m_engine->GetDevice()->GetGlyphOutline(static_cast<double>(font.m_lEmSize), 100, VARIANT_FALSE,
                                               font.m_byCharSet, font.m_sName.GetString(), ch.m_str, &buffer,
                                               &length, &gm, &result);
        delete[] buffer;
        if (o_pbHas != nullptr)
            *o_pbHas = result != -1;
        return gm;
    }
    const FontMetric& ME() const { return m_engine->GetCurEFontMetric(); }
    const FontMetric& MC() const { return m_engine->GetCurCFontMetric(); }
    const FontItemInfo& FE() const { return *m_engine->GetCurEFont(); }
    const FontItemInfo& FC() const { return *m_engine->GetCurCFont(); }
};

// Rebuilds each box from the raw device metrics along three paths (overlined, descending, standing
// on the baseline) and compares it with the generated glyph. The two width factors differ, so a
// glyph scaled by the wrong one fails.
TEST_F(CharGlyphTest, MeasuredCharactersTakeTheirBoxFromTheGlyphMetrics) {
    struct Case {
        char16_t code;
        bool overline;
    } cases[] = {
        {u'E', false},      {u'x', false}, {u'g', false}, {u'_', false},     {u'\u4E2D', false},
        {u'\u4E00', false}, {u'E', true},  {u'g', true},  {u'\u4E2D', true},
    };
    const double h0 = 20.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "U+" << std::hex << int(c.code) << (c.overline ? " overline" : ""));
        GlyphAtt att = Att();
        att.iIfOverLine = c.overline ? 1 : 0;
        const auto glyph = Make(c.code, h0, att, {.eWidFac = 0.8, .cWidFac = 1.25});
        // Type 2 characters are measured with the E font and the others with the C font, so this
        // flag is true for Western letters such as 'E'.
        const bool east = glyph->GetCharType() == 2;
        const FontMetric& M = east ? ME() : MC();
        const GLYPHMETRICS gm = Metrics(east ? FE() : FC(), c.code);
        const double BBX = gm.gmBlackBoxX, BBY = gm.gmBlackBoxY;
        const double ox = gm.gmptGlyphOrigin.x, oy = gm.gmptGlyphOrigin.y, ci = gm.gmCellIncX;
        // A box 20 high whose top lies 15 above the baseline reaches 5 below it. The cast to a
        // signed type matters for '_', whose origin is negative: in an unsigned comparison it
        // could turn into a huge number and the character would not count as descending.
        const bool descends = static_cast<LONG>(gm.gmBlackBoxY) > gm.gmptGlyphOrigin.y;

        double height = 0.0;
        double base = 1.0;
        // An overlined character reaches up to the font's ascent whatever its own shape. With an
        // ascent of 8 in a metric height of 10 and h0 = 20, a descending one is 20 high with ratio
        // 0.8 and any other is 16 high with ratio 1; the baseline lies 16 below the top in both.
        if (c.overline) {
            height = descends ? h0 : h0 * M.m_dAscent / M.m_dHeight;
            base = descends ? M.m_dAscent / M.m_dHeight : 1.0;
        } else if (descends) {
            // A descending C character is extended down to the font's descent when its own box
            // ends above that. With a top of 15, a box of 17 and a descent of 4 it reaches only 2
            // below the baseline, so B becomes 19. E characters keep their black box.
            const double B = !east && MC().m_dDescent > BBY - oy ? MC().m_dDescent + oy : BBY;
            height = h0 * B / M.m_dHeight;
            // The ratio is the part of the black box above the baseline. It is negative for a
            // character wholly below the baseline, such as '_'.
            base = oy / BBY;
        } else {
            // An E character is never lower than a capital 'E', whose height is the cell over the
            // height ratio, so 'x' gets the box of an 'E'. A C character takes its own top.
            height = h0 * (east ? std::max(oy, ME().m_dHeight / FE().m_dHeightRatio) : oy) / M.m_dHeight;
        }
        EXPECT_NEAR(glyph->GetHeight(), height, 1e-9);
        EXPECT_NEAR(glyph->GetBaseRatio(), base, 1e-9);
        // The width is the unrounded advance at the cell height of the metric block; the cell increment is
        // that advance rounded.
        const double widFac = east ? 0.8 : 1.25;
        // The tolerance is half a device unit at this scale, the most that rounding the advance
        // can take away or add.
        EXPECT_NEAR(glyph->GetWidth(), h0 * widFac * ci / M.m_dHeight, h0 * widFac * 0.5 / M.m_dHeight);
        // The bearings are shares of the width. With an advance of 10, an origin of 1 and a box 7
        // wide, the left one is a tenth of the width and the right one two tenths.
        EXPECT_NEAR(glyph->GetLeftBearing(), glyph->GetWidth() * ox / ci, 1e-9);
        EXPECT_NEAR(glyph->GetRightBearing(), glyph->GetWidth() * (1 - (ox + BBX) / ci), 1e-9);
        EXPECT_DOUBLE_EQ(glyph->GetAdvance(), glyph->GetWidth());
        // The generation height is the attribute's 10, not the cell height of 20 the glyph was
        // made with.
        EXPECT_DOUBLE_EQ(glyph->GetGenHeight(), 10.0);
        EXPECT_EQ(glyph->GetStrokeCount(), 0);
        // These checks prove that the installed fonts really lead the sample characters into the
        // branches they were picked for.
        if (c.code == u'g' || c.code == u'_') {
            EXPECT_TRUE(descends);
        }
        if (c.code == u'_') {
            EXPECT_LT(oy, 0) << "wholly below the baseline";
        }
        if (c.code == u'E') {
            EXPECT_FALSE(descends);
        }
    }
}

// The horizontal advances (in font units per em) that FreeType reads from an installed face, found by a
// fontconfig pattern such as "DejaVu Sans:bold"; empty when the face is not installed.
std::vector<double> FreeTypeAdvances(const char* i_sPattern, std::u16string_view i_Text) {
    std::vector<double> advances;
    // Fontconfig needs both substitutions on the pattern before it is matched. The pattern and the
    // match are separate objects, and each is destroyed at the end, on the failing paths too.
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(i_sPattern));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    // The file name belongs to the matched pattern and is not freed here; the match has to live
    // until the face has been opened from it.
    FcChar8* file = nullptr;
    int index = 0;
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    if (match != nullptr && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
        FT_Init_FreeType(&library) == 0) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face) == 0) {
            // Unscaled loading gives advances in font units, so dividing by the units per em makes
            // faces comparable: 1024 of 2048 units is 0.5. A character that fails to load adds
            // nothing, which leaves the result shorter than the text; the caller compares the
            // sizes.
            for (char16_t c : i_Text)
                if (FT_Load_Char(face, c, FT_LOAD_NO_SCALE) == 0)
                    advances.push_back(static_cast<double>(face->glyph->metrics.horiAdvance) /
                                       static_cast<double>(face->units_per_EM));
            // The face goes before the library, because closing the library also destroys the
            // faces still open in it.
            FT_Done_Face(face);
        }
        FT_Done_FreeType(library);
    }
    if (match != nullptr)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return advances;
}

// Bold and italic characters are measured with the face they are drawn in: a bold "NOTES:" is wider than the
// regular one by the bold face's own advances, not drawn with the regular advances.
TEST_F(CharGlyphTest, BoldAndItalicCharactersTakeTheStyledFacesAdvances) {
    const std::u16string text = u"NOTES:";
    const std::vector<double> regular = FreeTypeAdvances("DejaVu Sans", text);
    const std::vector<double> bold = FreeTypeAdvances("DejaVu Sans:bold", text);
    const std::vector<double> italic = FreeTypeAdvances("DejaVu Sans:oblique", text);
    if (regular.size() != text.size() || bold.size() != text.size() || italic.size() != text.size())
        GTEST_SKIP() << "DejaVu Sans with its bold and oblique faces is not installed";
    const double h0 = 20.0;
    double plainRun = 0.0;
    double boldRun = 0.0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        SCOPED_TRACE(static_cast<char>(text[i]));
        GlyphAtt att = Att();
        const double plain = Make(text[i], h0, att)->GetWidth();
        att.iIfThick = 700;
        const double thick = Make(text[i], h0, att)->GetWidth();
        // Back to the regular weight, so that the third width differs from the plain one by the
        // slant alone.
        att.iIfThick = 400;
        att.iIfOblique = 1;
        const double slanted = Make(text[i], h0, att)->GetWidth();
        // Generated widths are per cell height and FreeType's advances per em. Dividing the styled
        // value by the regular one cancels the scale on either side, so the quotients can be
        // compared directly.
        EXPECT_NEAR(thick / plain, bold[i] / regular[i], 1e-3);
        EXPECT_NEAR(slanted / plain, italic[i] / regular[i], 1e-3);
        plainRun += plain;
        boldRun += thick;
    }
    // If the bold reference came from the regular face and the glyphs were not bold either, every
    // bold quotient would be 1 and agree. Asking for a run more than 5 percent wider rules that
    // out.
    EXPECT_GT(boldRun, plainRun * 1.05);
}

// With a ratio of 1.25, for example, the cell height is 12.5 and the 'E' in it takes 12.5 / 1.25 =
// 10. It stands on the baseline, so the whole box lies above it and the base ratio is 1.
TEST_F(CharGlyphTest, CapitalEIsAsTallAsTheAttributeHeightTimesTheRatio) {
    // The height ratio is the cell over the height of 'E', so an 'E' generated at 10 x ratio is 10 high.
    const auto glyph = Make(u'E', 10.0 * FE().m_dHeightRatio, Att());
    EXPECT_NEAR(glyph->GetHeight(), 10.0, 1e-9);
    EXPECT_DOUBLE_EQ(glyph->GetBaseRatio(), 1.0);
}

// In a monospaced font 'i', 'W' and the space must agree exactly, which shows that the width comes
// from the advance and not from the ink. Doubling either the width factor or the height doubles
// the width.
TEST_F(CharGlyphTest, MonospacedCharactersShareOneWidthScaledByTheWidthFactor) {
    MakeCurrent(kMono, kChinese);
    const GlyphAtt att = Att();
    const double i = Make(u'i', 10.0, att)->GetWidth();
    EXPECT_GT(i, 0.0);
    EXPECT_NEAR(Make(u'W', 10.0, att)->GetWidth(), i, 1e-9);
    EXPECT_NEAR(Make(u' ', 10.0, att)->GetWidth(), i, 1e-9) << "a space the font has is measured";
    EXPECT_NEAR(Make(u'W', 10.0, att, {.eWidFac = 2.0})->GetWidth(), 2 * i, 1e-9);
    EXPECT_NEAR(Make(u'W', 20.0, att)->GetWidth(), 2 * i, 1e-9);
    // The C width factor applies to C characters only.
    const double zhong = Make(u'\u4E2D', 10.0, att)->GetWidth();
    // The E factor of 3 must leave no trace: only the C factor of 0.5 acts, which halves the width
    // measured with factor 1.
    EXPECT_NEAR(Make(u'\u4E2D', 10.0, att, {.eWidFac = 3.0, .cWidFac = 0.5})->GetWidth(), zhong / 2, 1e-9);
}

TEST_F(CharGlyphTest, CharactersTheFontLacksAreMeasuredAsASpace) {
    MakeCurrent(kMono, kChinese);
    // The asserts that follow establish the precondition of the whole test: if a font had one of
    // these glyphs, the character would be measured and the later expectations would mean nothing.
    bool has = true;
    Metrics(FE(), u'\t', &has);
    ASSERT_FALSE(has) << "the tab has no glyph";
    Metrics(FE(), u'\x01', &has);
    ASSERT_FALSE(has);
    Metrics(FC(), u'\uFFFF', &has);
    ASSERT_FALSE(has);

    // A tab is as wide as the attribute's table width, its box the font's cell.
    const GlyphAtt att = Att();
    const auto tab = Make(u'\t', 10.0, att);
    EXPECT_DOUBLE_EQ(tab->GetWidth(), 7.5);
    EXPECT_DOUBLE_EQ(tab->GetAdvance(), 7.5);
    EXPECT_DOUBLE_EQ(tab->GetBaseRatio(), 1.0);
    // The cell height over the height ratio is the height of a capital 'E': with a ratio of 1.25
    // the tab's box is 8 high.
    EXPECT_NEAR(tab->GetHeight(), 10.0 / FE().m_dHeightRatio, 1e-9);

    // A missing E character is a space of the E font, with the E width factor.
    const double space = Make(u' ', 10.0, att, {.eWidFac = 1.5})->GetWidth();
    // The two factors are far apart, so using the C factor for this E character would make it
    // clearly wider than the space.
    const auto e = Make(u'\x01', 10.0, att, {.eWidFac = 1.5, .cWidFac = 4.0});
    EXPECT_NEAR(e->GetWidth(), space, 1e-9);
    EXPECT_DOUBLE_EQ(e->GetBaseRatio(), 1.0);
    EXPECT_EQ(e->GetStrokeCount(), 0);

    // A missing C character is a space of the C font, with the C width factor: as wide as a space of that
    // font made current as the E font.
    const double c = Make(u'\uFFFF', 10.0, att, {.eWidFac = 4.0, .cWidFac = 1.5})->GetWidth();
    // A space is itself an E character, so it can be measured in the Chinese font only by putting
    // that font in the E place. The factor 1.5 then has to be passed as the E factor.
    MakeCurrent(kChinese, kChinese);
    EXPECT_GT(c, 0.0);
    EXPECT_NEAR(c, Make(u' ', 10.0, att, {.eWidFac = 1.5})->GetWidth(), 1e-9);

    // Asking for strokes does not lose a missing character either: it is kept, blank.
    MakeCurrent(kMono, kChinese);
    // The reference width was measured in the monospaced font, which is why that font is made
    // current again first.
    const auto stroked = Make(u'\x01', 10.0, att, {.eWidFac = 1.5, .listSelector = 1});
    EXPECT_NEAR(stroked->GetWidth(), space, 1e-9);
    EXPECT_EQ(stroked->GetStrokeCount(), 0);
}

// The height is left unset here. Width and base ratio keep the values given by hand, while the
// advance stays 0 and the generation height is still taken from the attribute; the call reports
// success all the same.
TEST_F(CharGlyphTest, BlankCharacterOfHeightZeroChangesNothing) {
    auto tab = std::make_unique<CKvCharGlyph>();
    tab->SetChar(u'\t');
    tab->SetWidth(3.0);
    tab->SetBaseRatio(0.5);
    EXPECT_EQ(tab->GenerateCharStrokes(1.0, 1.0, 0.0, 0.0, Att(), 0, 0), -1);
    EXPECT_DOUBLE_EQ(tab->GetWidth(), 3.0);
    EXPECT_DOUBLE_EQ(tab->GetBaseRatio(), 0.5);
    EXPECT_DOUBLE_EQ(tab->GetAdvance(), 0.0);
    EXPECT_DOUBLE_EQ(tab->GetGenHeight(), 10.0);
}

// The spacing is limited to the range from -0.25 to 3, and the advance is the width times one plus
// the result: -1 gives 0.75 and 5 gives 4. The three codes cover an E character, a C character and
// a blank.
TEST_F(CharGlyphTest, SpacingIsClampedBeforeItWidensTheAdvance) {
    const struct {
        double spacing;
        double factor;
    } cases[] = {{-1.0, 0.75}, {-0.3, 0.75}, {-0.25, 0.75}, {0.0, 1.0}, {0.5, 1.5}, {3.0, 4.0}, {5.0, 4.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spacing);
        GlyphAtt att = Att();
        att.dXIntFac = c.spacing;
        for (char16_t code : {u'x', u'\u4E2D', u'\t'}) {
            const auto glyph = Make(code, 10.0, att);
            EXPECT_NEAR(glyph->GetAdvance(), glyph->GetWidth() * c.factor, 1e-9) << int(code);
        }
    }
}

TEST_F(CharGlyphTest, ConfiguredSpacingBaseScalesTheSpacingByTheAttributeHeight) {
    // Each line pairs a font name with its base. The file has to exist before the engine is
    // initialised again, and the fonts are made current after that.
    m_fonts.WriteText(m_fonts.Loc() / "FontCharXIntDef", "DejaVu Sans Mono;1.2\n");
    Reinit();
    MakeCurrent(kMono, kChinese);
    const struct {
        double spacing;
        double added; // b x attribute height x clamped spacing
    } cases[] = {{0.5, 1.2 * 10 * 0.5}, {5.0, 1.2 * 10 * 3}, {-1.0, 1.2 * 10 * -0.25}};
    // The expected additions are 6, 36 and -3. If the spacing followed the generation height of 7
    // instead, the first would be 1.2 x 7 x 0.5 = 4.2 and fail.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spacing);
        GlyphAtt att = Att(10.0);
        att.dXIntFac = c.spacing;
        // Generated at another height than the attribute's: the spacing follows the attribute.
        const auto glyph = Make(u'x', 7.0, att);
        EXPECT_NEAR(glyph->GetAdvance(), glyph->GetWidth() + c.added, 1e-9);
    }
    // A font without a configured base widens by its own width.
    MakeCurrent(kWestern, kChinese);
    GlyphAtt att = Att(10.0);
    att.dXIntFac = 0.5;
    const auto plain = Make(u'x', 7.0, att);
    EXPECT_NEAR(plain->GetAdvance(), plain->GetWidth() * 1.5, 1e-9);
}

// Each line is four values, x and y of its start and then of its end, in the order under, mid,
// over. The origin is the top left corner of the box with y upwards, so the baseline lies at -r x
// H.
TEST_F(CharGlyphTest, DecorationLinesFollowTheFlagsAndTheEMetricBlock) {
    const double h0 = 10.0;
    const double charSpace = 0.1;
    const double oblique = 0.2;
    struct Case {
        bool under, mid, over;
        char16_t code;
    } cases[] = {
        {true, true, true, u'g'},         {true, false, false, u'x'}, {false, true, false, u'x'},
        {false, false, true, u'x'},       {true, false, true, u'E'},  {true, true, true, u'\u4E2D'},
        {false, false, false, u'\u4E2D'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.code) << " " << c.under << c.mid << c.over);
        GlyphAtt att = Att();
        att.iIfDownLine = c.under;
        att.iIfMidLine = c.mid;
        att.iIfOverLine = c.over;
        const auto glyph = Make(c.code, h0, att, {.oblique = oblique, .charSpace = charSpace});
        // Always the E block, also for a C character.
        const double k = h0 / ME().m_dHeight;
        const double u = std::fabs(ME().m_dUnderscorePosition);
        const double t = std::fabs(ME().m_dStrikeoutPosition);
        // The expected underline position below is stated only for an underscore position inside
        // the font's descent, so this is checked before it is used.
        ASSERT_LT(u, ME().m_dDescent);
        const double W = glyph->GetWidth(), H = glyph->GetHeight(), r = glyph->GetBaseRatio();
        // The extra room at the line ends is a share of the cell height, here 0.1 x 10 = 1. An
        // underline under a character 6 wide then runs from -1 to 7.
        const double d = charSpace * h0;
        // Half of the sideways shift that the slant gives over the full height. It moves the
        // middle line and the overline to the right; the underline is not shifted.
        const double s = 0.5 * std::tan(oblique) * H;
        std::vector<double> expected;
        // The underline is lengthened at both ends, the other two only at the start. The underline
        // lies u x k below the baseline, the middle line t x k above it, and the overline one
        // hundredth of the height below the top.
        if (c.under)
            expected.insert(expected.end(), {-d, -(r * H + u * k), W + d, -(r * H + u * k)});
        if (c.mid)
            expected.insert(expected.end(), {s - d, t * k - r * H, s + W, t * k - r * H});
        if (c.over)
            expected.insert(expected.end(), {s - d, -0.01 * H, s + W, -0.01 * H});
        const std::vector<double>& lines = glyph->GetDecorationLines();
        ASSERT_EQ(lines.size(), expected.size());
        EXPECT_EQ(glyph->GetDecorationValueCount(), static_cast<int>(expected.size()));
        for (std::size_t i = 0; i < lines.size(); ++i)
            EXPECT_NEAR(lines[i], expected[i], 1e-9) << i;
    }

    // Switching the flags off and generating again leaves no lines.
    GlyphAtt att = Att();
    att.iIfDownLine = att.iIfMidLine = att.iIfOverLine = 1;
    auto glyph = Make(u'x', h0, att);
    // Three lines of four values each.
    ASSERT_EQ(glyph->GetDecorationValueCount(), 12);
    att.iIfDownLine = att.iIfMidLine = att.iIfOverLine = 0;
    // The first generation replaced the height with that of the box, so the cell height is set
    // again before the second one.
    glyph->SetHeight(h0);
    EXPECT_EQ(glyph->GenerateCharStrokes(1.0, 1.0, 0.0, 0.0, att, 0, 0), -1);
    EXPECT_EQ(glyph->GetDecorationValueCount(), 0);
}

// Angles of 0.00005 count as upright and angles of 0.0002 as oblique, in either direction. The
// shape list asks for strokes even when the text is upright; without strokes the device draws the
// character as text.
TEST_F(CharGlyphTest, StrokesAreMadeOnlyForObliqueTextOrTheShapeList) {
    const struct {
        double oblique;
        int listSelector;
        bool strokes;
    } cases[] = {{0.0, 0, false},   {0.00005, 0, false}, {-0.00005, 0, false},
                 {0.0002, 0, true}, {-0.0002, 0, true},  {0.0, 1, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oblique << " " << c.listSelector);
        const auto glyph = Make(u'x', 10.0, Att(), {.oblique = c.oblique, .listSelector = c.listSelector});
        EXPECT_EQ(glyph->GetStrokeCount() > 0, c.strokes);
    }
}

// Checks the upright strokes against the device's black box first, then uses the same points as
// the reference for the slanted ones. The width factor of 2 is given for both fonts, so x is
// scaled twice as much as y for each code.
TEST_F(CharGlyphTest, StrokesAreTheClosedContoursScaledAndSlanted) {
    const double h0 = 20.0;
    const double sy = h0 / ME().m_dHeight;
    const double sx = 2.0 * sy;
    for (char16_t code : {u'I', u'o', u'\u4E2D'}) {
        SCOPED_TRACE(int(code));
        const auto flat = Make(code, h0, Att(), {.eWidFac = 2.0, .cWidFac = 2.0, .listSelector = 1});
        const int strokes = flat->GetStrokeCount();
        // The other two characters have inner contours or several parts, so they need more than
        // one stroke.
        EXPECT_EQ(strokes > 1, code != u'I') << "'I' is one contour";
        double* points = nullptr;
        int* counts = nullptr;
        // Both getters set the pointer passed to them to the glyph's own array, which the test
        // must not delete.
        flat->GetStrokePoints(points);
        flat->GetStrokePointCounts(counts);
        ASSERT_NE(points, nullptr);
        ASSERT_NE(counts, nullptr);
        int total = 0;
        for (int i = 0; i < strokes; ++i) {
            // The points are packed as x, y, z triples, one contour after another, and total
            // counts the points before this contour. With contours of 5 and 9 points the second
            // starts at index 15.
            const double* first = points + 3 * total;
            const double* last = points + 3 * (total + counts[i] - 1);
            const double* beforeLast = last - 3;
            // The smallest closed contour is a triangle with its first point repeated.
            ASSERT_GE(counts[i], 4);
            EXPECT_TRUE(first[0] == last[0] && first[1] == last[1]) << "closed";
            EXPECT_FALSE(beforeLast[0] == first[0] && beforeLast[1] == first[1]) << "closed once";
            total += counts[i];
        }
        EXPECT_EQ(flat->GetStrokePointCount(), total);

        // The black box of the metrics bounds the strokes (widened to whole units).
        const bool east = flat->GetCharType() == 2;
        const double ky = h0 / (east ? ME() : MC()).m_dHeight;
        const double kx = 2.0 * ky;
        const GLYPHMETRICS gm = Metrics(east ? FE() : FC(), code);
        // Measured from the baseline with y upwards, the box runs from its origin down by its
        // height. The small margin allows for floating-point rounding only.
        for (int i = 0; i < total; ++i) {
            EXPECT_EQ(points[3 * i + 2], 0.0);
            EXPECT_GE(points[3 * i], gm.gmptGlyphOrigin.x * kx - 1e-9);
            EXPECT_LE(points[3 * i], (gm.gmptGlyphOrigin.x + double(gm.gmBlackBoxX)) * kx + 1e-9);
            EXPECT_LE(points[3 * i + 1], gm.gmptGlyphOrigin.y * ky + 1e-9);
            EXPECT_GE(points[3 * i + 1], (gm.gmptGlyphOrigin.y - double(gm.gmBlackBoxY)) * ky - 1e-9);
        }
        if (code == u'I') {
            // 'I' is an E character, so the scale used for its box must be the one taken from the
            // E metrics above.
            EXPECT_NEAR(sx, kx, 1e-12);
            EXPECT_EQ(counts[0], 5) << "four corners and the first again";
        }

        // The oblique angle shears x by tan(angle) y and keeps y.
        const double oblique = 0.3;
        const auto slanted =
            Make(code, h0, Att(), {.eWidFac = 2.0, .cWidFac = 2.0, .oblique = oblique, .listSelector = 1});
        // Equal counts let the points of both glyphs be compared index by index.
        ASSERT_EQ(slanted->GetStrokePointCount(), total);
        double* sheared = nullptr;
        slanted->GetStrokePoints(sheared);
        for (int i = 0; i < total; ++i) {
            EXPECT_NEAR(sheared[3 * i + 1], points[3 * i + 1], 1e-9);
            // Takes the shear away again: at y = 10 an angle of 0.3 moves a point by about 3.09 to
            // the right, and without that shift it must be back at its upright x.
            EXPECT_NEAR(sheared[3 * i] - std::tan(oblique) * sheared[3 * i + 1], points[3 * i], 1e-9);
        }
    }
}

// A native outline buffer written by hand: polygons of line and quadratic records.
class OutlineBuffer {
public:
    // Starts a polygon and remembers where, since its size is not known yet: the zero written
    // first holds its place until a record is added. The size, the type and the start point make
    // up the 16 bytes of a polygon header.
    OutlineBuffer& Polygon(double x, double y) {
        m_At = m_Bytes.size();
        Put32(0);
        Put32(TT_POLYGON_TYPE);
        Point(x, y);
        return *this;
    }
    // Appends one record and then rewrites the polygon's size to cover all bytes since its header,
    // so several records can be chained. A line record of three points makes 16 + 4 + 3 x 8 = 44
    // bytes. The size is copied in the machine's byte order, which has to be little-endian to
    // match Put32.
    OutlineBuffer& Record(WORD type, std::initializer_list<std::pair<double, double>> points) {
        Put16(type);
        Put16(static_cast<WORD>(points.size()));
        for (const auto& [x, y] : points)
            Point(x, y);
        const auto cb = static_cast<DWORD>(m_Bytes.size() - m_At);
        std::memcpy(m_Bytes.data() + m_At, &cb, 4);
        return *this;
    }
    std::vector<BYTE>& Bytes() { return m_Bytes; }

private:
    void Put16(WORD v) { m_Bytes.insert(m_Bytes.end(), {BYTE(v), BYTE(v >> 8)}); }
    void Put32(DWORD v) {
        Put16(WORD(v));
        Put16(WORD(v >> 16));
    }
    // Writes the fraction before the whole part, as FIXED lays them out. Rounding down keeps the
    // fraction positive for negative values too: -0.75 becomes the whole part -1 and the fraction
    // 0.25, stored as 16384.
    void Fixed(double v) {
        const double whole = std::floor(v);
        Put16(static_cast<WORD>((v - whole) * 65536.0));
        Put16(static_cast<WORD>(static_cast<SHORT>(whole)));
    }
    void Point(double x, double y) {
        Fixed(x);
        Fixed(y);
    }
    std::vector<BYTE> m_Bytes;
    std::size_t m_At = 0;
};

::testing::AssertionResult PointsAre(const KvGePolyLn& polyline,
                                     const std::vector<std::pair<double, double>>& expected) {
    const auto& pts = polyline.GetPts();
    // The sizes are compared first, so the loop can index both lists. Only x and y are compared,
    // and the first difference ends the check.
    if (pts.size() != expected.size())
        return ::testing::AssertionFailure() << pts.size() << " points, expected " << expected.size();
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (std::fabs(pts[i].x - expected[i].first) > 1e-9 || std::fabs(pts[i].y - expected[i].second) > 1e-9)
            return ::testing::AssertionFailure()
                   << "point " << i << ": (" << pts[i].x << ", " << pts[i].y << ") != (" << expected[i].first
                   << ", " << expected[i].second << ")";
    return ::testing::AssertionSuccess();
}

TEST(CharGlyphOutlineTest, OutlineRecordsBecomePolylines) {
    OutlineBuffer b;
    // A square closed on its start point: the repeated start is dropped.
    b.Polygon(0, 0).Record(TT_PRIM_LINE, {{10, 0}, {10, 10}, {0, 0}});
    // Quadratic runs: the midpoint of the last point and the first control point, one curve point per piece
    // (t = 1/2), the midpoints between control points, the end point.
    b.Polygon(0, 0).Record(TT_PRIM_QSPLINE, {{0, 10}, {10, 10}});
    b.Polygon(0, 0).Record(TT_PRIM_QSPLINE, {{0, 10}, {10, 10}, {10, 0}});
    // Negative and fractional coordinates: the signed whole part plus the fraction.
    b.Polygon(-1.5, 2.25).Record(TT_PRIM_LINE, {{-0.75, -3.5}});
    std::vector<KvGePolyLn> polylines;
    ASSERT_EQ(CKvCharGlyph::BuildStrokePolylines(u'x', b.Bytes().data(), static_cast<LONG>(b.Bytes().size()),
                                                 polylines),
              -1);
    // An assert, because the lines below index the four polylines.
    ASSERT_EQ(polylines.size(), 4u);
    EXPECT_TRUE(PointsAre(polylines[0], {{0, 0}, {10, 0}, {10, 10}}));
    // The one control point is (0, 10). The curve starts at (0, 5), halfway to it, and ends at (5,
    // 10), halfway from it to the end point. At t = 1/2 it passes 0.25 x (0, 5) + 0.5 x (0, 10) +
    // 0.25 x (5, 10) = (1.25, 8.75). The end point follows as a straight piece.
    EXPECT_TRUE(PointsAre(polylines[1], {{0, 0}, {0, 5}, {1.25, 8.75}, {5, 10}, {10, 10}}));
    // With two control points the second piece starts where the first ended, at (5, 10), bends at
    // (10, 10) and ends at (10, 5), halfway to the end point. Its middle is (8.75, 8.75).
    EXPECT_TRUE(
        PointsAre(polylines[2], {{0, 0}, {0, 5}, {1.25, 8.75}, {5, 10}, {8.75, 8.75}, {10, 5}, {10, 0}}));
    EXPECT_TRUE(PointsAre(polylines[3], {{-1.5, 2.25}, {-0.75, -3.5}}));
}

// The sound buffer is 36 bytes: a header of 16, a record head of 4 and two points of 8. Each case
// breaks one size or count in its own copy, so no case affects the next.
TEST(CharGlyphOutlineTest, DamagedOutlinesAreRefused) {
    OutlineBuffer good;
    good.Polygon(0, 0).Record(TT_PRIM_LINE, {{10, 0}, {10, 10}});
    const std::vector<BYTE> bytes = good.Bytes();
    const auto run = [](std::vector<BYTE> data, LONG length) {
        std::vector<KvGePolyLn> polylines;
        return CKvCharGlyph::BuildStrokePolylines(u'x', data.data(), length, polylines);
    };
    const auto patched = [&](std::size_t at, DWORD value, int size) {
        std::vector<BYTE> data = bytes;
        std::memcpy(data.data() + at, &value, static_cast<std::size_t>(size));
        return data;
    };
    const LONG n = static_cast<LONG>(bytes.size());
    EXPECT_EQ(run(patched(0, n + 1, 4), n), -2) << "polygon longer than the buffer";
    EXPECT_EQ(run(patched(0, 4, 4), n), -2) << "polygon shorter than its header";
    // The point count follows the record's two-byte type. Three points would need 24 bytes where
    // the polygon has 16 left.
    EXPECT_EQ(run(patched(sizeof(TTPOLYGONHEADER) + 2, 3, 2), n), -2) << "more points than the polygon holds";
    // Here the data are intact, but the length passed in is one byte less than the polygon's own
    // size.
    EXPECT_EQ(run(bytes, n - 1), -2) << "buffer cut short";
    std::vector<KvGePolyLn> none;
    // No outline at all is not an error: the call succeeds and yields no polylines.
    EXPECT_EQ(CKvCharGlyph::BuildStrokePolylines(u'x', nullptr, 0, none), -1);
    EXPECT_TRUE(none.empty());
}

// The cases sit on both sides of each limit: 5 pixels are outlined only, 6 to 60 filled and
// outlined, 61 filled only. When printing, even a character of 5 pixels is filled without an
// outline.
TEST_F(CharGlyphTest, DrawChoosesFillAndOutlineByTheHeightInPixels) {
    // The recording device shows 5 pixels per drawing unit.
    const struct {
        double height;
        bool print;
        std::vector<std::string> calls;
    } cases[] = {
        {1.0, false, {"DrawPolyPolygon"}},                     // 5 pixels
        {1.2, false, {"FillPolyPolygon", "DrawPolyPolygon"}},  // 6
        {12.0, false, {"FillPolyPolygon", "DrawPolyPolygon"}}, // 60
        {12.2, false, {"FillPolyPolygon"}},                    // 61
        {1.0, true, {"FillPolyPolygon"}},                      // printing
    };
    // The strokes are generated once; the loop changes only the height, so the choice of calls
    // depends on the height and the device state alone.
    const auto glyph = Make(u'o', 10.0, Att(), {.listSelector = 1});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.height << (c.print ? " print" : ""));
        KvTestDevice<CKvRecordingDevice> device;
        if (c.print)
            device->SetDeviceState(IKVGI_PRINT);
        // Clearing after the state is set keeps the preparation out of the recorded calls.
        device.Obj().Clear();
        glyph->SetHeight(c.height);
        glyph->Draw(device.Itf());
        std::vector<std::string> polygons;
        for (const std::string& call : KvTraceCalls(device.Obj())) {
            const std::string name = call.substr(0, call.find(' '));
            if (name.find("PolyPolygon") != std::string::npos) {
                polygons.push_back(name);
                // The spaces around the count make it match as a whole number, so 12 is not found
                // inside 120.
                const std::string args = " " + std::to_string(glyph->GetStrokePointCount()) + " ";
                EXPECT_NE(call.find(args), std::string::npos) << call;
            }
        }
        EXPECT_EQ(polygons, c.calls);
    }
}

// The relative position is the top left corner of the box. The strokes are measured from the
// baseline, so the frame first moves down by dy; the decoration lines are measured from the top,
// so it moves back up before they are drawn. With a box 8 high and ratio 1 these moves are to (4,
// 22) and then by (0, 8).
TEST_F(CharGlyphTest, StrokedCharacterDrawsInItsFrameAtTheBaseline) {
    GlyphAtt att = Att();
    att.iIfDownLine = 1;
    const auto glyph = Make(u'I', 10.0, att, {.listSelector = 1});
    glyph->SetRelativePos(4.0, 30.0);
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().Clear();
    glyph->Draw(device.Itf());
    const double dy = glyph->GetBaseRatio() * glyph->GetHeight();
    const std::vector<double>& line = glyph->GetDecorationLines();
    const auto N = [](double v) { return CKvGiTraceLine::Number(v); };
    std::vector<std::string> calls;
    for (const std::string& call : KvTraceCalls(device.Obj()))
        calls.push_back(call.substr(0, call.find(" (")));
    ASSERT_EQ(glyph->GetStrokeCount(), 1);
    const std::string pts = std::to_string(glyph->GetStrokePointCount());
    EXPECT_EQ(calls,
              (std::vector<std::string>{"LogToScrLen " + N(glyph->GetHeight()), "PushTransMatrix 0",
                                        "AddTranslate 4 " + N(30.0 - dy), "GetDeviceState",
                                        "FillPolyPolygon " + pts + " [" + pts + "]",
                                        "DrawPolyPolygon " + pts + " [" + pts + "]",
                                        "AddTranslate 0 " + N(dy), "MoveTo " + N(line[0]) + " " + N(line[1]),
                                        "LineTo " + N(line[2]) + " " + N(line[3]), "PopTransMatrix 0"}));
}

// A character without strokes goes to the device as text, followed by its lines. The lines have a
// frame of their own at the relative position, with no shift to the baseline.
TEST_F(CharGlyphTest, UnstrokedCharacterDrawsDeviceText) {
    GlyphAtt att = Att();
    att.iIfOverLine = 1;
    const auto glyph = Make(u'g', 10.0, att);
    ASSERT_EQ(glyph->GetStrokeCount(), 0);
    const double r = glyph->GetBaseRatio();
    const double H = glyph->GetHeight();
    const std::vector<double>& line = glyph->GetDecorationLines();
    const auto N = [](double v) { return CKvGiTraceLine::Number(v); };
    const std::vector<std::string> lineCalls = {
        "PushTransMatrix 0", "AddTranslate 4 30", "MoveTo " + N(line[0]) + " " + N(line[1]),
        "LineTo " + N(line[2]) + " " + N(line[3]), "PopTransMatrix 0"};
    glyph->SetRelativePos(4.0, 30.0);

    // Not placed yet: at the root position lowered to the baseline.
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().Clear();
    glyph->Draw(device.Itf());
    std::vector<std::string> expected = {"DrawChar \"g\" 4 " + N(30.0 - H * r) + " 0 " + N(r)};
    expected.insert(expected.end(), lineCalls.begin(), lineCalls.end());
    EXPECT_TRUE(KvCallsAre(device.Obj(), expected));

    // Placed: at the cached root position.
    glyph->SetRootCache(10.0, 20.0);
    // The cached root position is passed on as it is, without lowering it to the baseline again.
    // It affects the character only: the lines still start from the relative position (4, 30).
    device.Obj().Clear();
    glyph->Draw(device.Itf());
    expected[0] = "DrawChar \"g\" 10 20 0 " + N(r);
    EXPECT_TRUE(KvCallsAre(device.Obj(), expected));

    // Spaces and tabs draw nothing.
    for (char16_t code : {u' ', u'\t'}) {
        // The attribute still asks for an overline, yet a blank character must leave the device
        // untouched.
        const auto blank = Make(code, 10.0, att);
        device.Obj().Clear();
        blank->Draw(device.Itf());
        EXPECT_TRUE(KvCallsAre(device.Obj(), {}));
    }
}

TEST_F(CharGlyphTest, TransformStrokesMakesStrokesAndLinesAbsolute) {
    GlyphAtt att = Att();
    att.iIfDownLine = 1;
    const auto glyph = Make(u'I', 10.0, att, {.listSelector = 1});
    // The copy keeps the points as they were, since the transform below changes the glyph's own
    // arrays in place. Copy hands over ownership, hence the unique_ptr.
    const auto before = std::unique_ptr<CKvCharGlyph>(static_cast<CKvCharGlyph*>(glyph->Copy()));
    glyph->SetRelativePos(4.0, 30.0);
    // Scales first and moves afterwards. Strokes move to the baseline, lines to the top of the
    // box: a stroke point (2, 3) becomes (5, 36 - dy), and a line end at y = -8 goes to 14.
    glyph->TransformStrokes(0.5, 2.0);
    const double dy = glyph->GetBaseRatio() * glyph->GetHeight();
    double* from = nullptr;
    double* to = nullptr;
    before->GetStrokePoints(from);
    glyph->GetStrokePoints(to);
    for (int i = 0; i < glyph->GetStrokePointCount(); ++i) {
        EXPECT_NEAR(to[3 * i], 0.5 * from[3 * i] + 4.0, 1e-9);
        EXPECT_NEAR(to[3 * i + 1], 2.0 * from[3 * i + 1] + 30.0 - dy, 1e-9);
    }
    const std::vector<double>& a = before->GetDecorationLines();
    const std::vector<double>& b = glyph->GetDecorationLines();
    ASSERT_EQ(b.size(), 4u);
    for (std::size_t i = 0; i < 4; i += 2) {
        EXPECT_NEAR(b[i], 0.5 * a[i] + 4.0, 1e-9);
        EXPECT_NEAR(b[i + 1], 2.0 * a[i + 1] + 30.0, 1e-9);
    }
}

// Sets values that generation would not produce itself (token type, leading, positions, a height
// override), so that a copy which merely generated anew would be found out.
TEST_F(CharGlyphTest, CopyKeepsMetricsStrokesAndOverrides) {
    GlyphAtt att = Att();
    att.iIfMidLine = 1;
    att.dXIntFac = 0.5;
    const auto glyph = Make(u'o', 10.0, att, {.listSelector = 1});
    glyph->SetSpecificGlyphType(3);
    glyph->SetExtLeading(1.5);
    glyph->SetRelativePos(1.0, 2.0);
    glyph->SetRootCache(3.0, 4.0);
    CComVariant height(12.5);
    glyph->SetAttribute(GAID_HEIGHT, height);

    const std::unique_ptr<CKvGlyph> copied(glyph->Copy());
    auto* copy = dynamic_cast<CKvCharGlyph*>(copied.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(KvIsCharGlyphCopy(*copy, *glyph));
    ASSERT_EQ(copy->GetStrokeCount(), glyph->GetStrokeCount());
    ASSERT_EQ(copy->GetStrokePointCount(), glyph->GetStrokePointCount());
    double* a = nullptr;
    double* b = nullptr;
    glyph->GetStrokePoints(a);
    copy->GetStrokePoints(b);
    // Different arrays with equal contents: changing or deleting one glyph must not reach the
    // other's strokes.
    EXPECT_NE(a, b) << "a deep copy";
    EXPECT_TRUE(std::equal(a, a + 3 * glyph->GetStrokePointCount(), b));
    CComVariant value;
    // The height override is read from the copy's own attribute map, where 0 means that it was
    // found.
    EXPECT_EQ(copy->GetAttributeInMap(GAID_HEIGHT, &value), 0);
    EXPECT_EQ(value.dblVal, 12.5);

    // Turning mirrors the relative position in x, from 1 to -1, and leaves y as it was.
    EXPECT_EQ(copy->Turn(), -1);
    double x = 0, y = 0;
    copy->GetRelativePos(x, y);
    EXPECT_EQ(x, -1.0);
    EXPECT_EQ(y, 2.0);
}

// The limit lies between U+0100 and U+0101: codes up to it belong to the E font and later ones to
// the C font. U+2205 is an exception above the limit that still counts as an E character.
TEST_F(CharGlyphTest, CharacterTypesFollowTheCode) {
    const struct {
        char16_t code;
        int type;
    } cases[] = {{u'A', 2}, {u'\u00FF', 2}, {u'\u0100', 2}, {u'\u0101', 1}, {u'\u2205', 2}, {u'\u4E2D', 1}};
    for (const auto& c : cases) {
        CKvCharGlyph glyph;
        glyph.SetChar(c.code);
        EXPECT_EQ(glyph.GetCharType(), c.type) << int(c.code);
    }
}

// Without a font made current the metric blocks are zero: a glyph built then has finite lengths only.
TEST_F(CharGlyphTest, WithoutCurrentFontsEveryLengthStaysFinite) {
    // SetUp has made fonts current, so the engine is opened anew, and the assert makes sure that
    // none is current now.
    Open();
    ASSERT_EQ(m_engine->GetCurEFont(), nullptr);
    GlyphAtt att = Att();
    att.iIfDownLine = att.iIfMidLine = att.iIfOverLine = 1;
    att.dXIntFac = 0.5;
    for (char16_t code : {u'A', u'g', u'\t', u'\u4E2D'}) {
        for (int selector : {0, 1}) {
            SCOPED_TRACE(testing::Message() << int(code) << " " << selector);
            // Box, width and lines are all scaled by a division through the metric height, which
            // is zero here. Every flag, the slant and both list selectors are used, so that an
            // infinite or undefined result would show on each path.
            const auto glyph = Make(code, 10.0, att, {.oblique = 0.2, .listSelector = selector});
            for (double v : {glyph->GetWidth(), glyph->GetHeight(), glyph->GetBaseRatio(),
                             glyph->GetAdvance(), glyph->GetLeftBearing(), glyph->GetRightBearing()})
                EXPECT_TRUE(std::isfinite(v));
            for (double v : glyph->GetDecorationLines())
                EXPECT_TRUE(std::isfinite(v));
        }
    }
    // Outside a chapter nothing is regenerated.
    CKvCharGlyph lone;
    lone.SetChar(u'A');
    // The result 2 is what a glyph without an owner reports, and its width shows that nothing was
    // generated.
    EXPECT_EQ(lone.ModifyOwner(), 2);
    EXPECT_EQ(lone.GetWidth(), 0.0);
}

// The glyph keeps each token code it is given, and so does its copy; a number no token has reads as an
// ordinary character rather than as some other token.
TEST(CharGlyph, KeepsTheTokenCodeItWasMadeFrom) {
    // The last row adds 65536 to a real token code: cut down to 16 bits it would read as that
    // token, so the range has to be checked before the number is narrowed. The row with -2 covers
    // numbers below the valid ones.
    const struct {
        int given;
        int kept;
    } cases[] = {
        {SPECIFIC_EMPTY, SPECIFIC_EMPTY},   {SPECIFIC_NONE, SPECIFIC_NONE},
        {SPECIFIC_V, SPECIFIC_V},           {SPECIFIC_PERCENT, SPECIFIC_PERCENT},
        {SPECIFIC_T1, SPECIFIC_T1},         {SPECIFIC_T9, SPECIFIC_T9},
        {SPECIFIC_RBRACE, SPECIFIC_RBRACE}, {-2, SPECIFIC_NONE},
        {1 << 16, SPECIFIC_NONE},           {(1 << 16) + SPECIFIC_V, SPECIFIC_NONE},
    };
    for (const auto& c : cases) {
        CKvCharGlyph glyph;
        glyph.SetSpecificGlyphType(c.given);
        EXPECT_EQ(glyph.GetSpecificGlyphType(), c.kept) << c.given;
        // The copy is compared with the kept code, not the given one, so a refused number must
        // read as an ordinary character there too.
        const std::unique_ptr<CKvGlyph> copied(glyph.Copy());
        const auto* copy = KvGlyphCast<CKvCharGlyph>(copied.get());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->GetSpecificGlyphType(), c.kept) << c.given;
    }
}

} // namespace
