// The glyph engine's way to the fonts reaches the real engine behind the host's font library: the run's fonts
// become current, and the current fonts and the device's outline test answer from the engine.
#include "src/glyph/KvFontAccess.h"

#include "platform/com/CComBSTR.h"
#include "src/glyph/CKvGlyphDrawMaj.h"

#include "tests/font/FontEngineFixture.h"
#include "tests/support/lib/KvSymbolShapeFont.h"

#include <string>

namespace {

class GlyphFontAccessTest : public FontEngineTest {};

std::string Narrow(const char16_t* i_s) {
    return std::string(i_s, i_s + std::char_traits<char16_t>::length(i_s));
}

TEST_F(GlyphFontAccessTest, MakesFontsCurrentAndAnswersFromTheEngine) {
    CString e(u"DejaVu Sans"), c(u"WenQuanYi Micro Hei");
    ASSERT_TRUE(KvSetCurEAndCFont(e, c));

    CString name;
    BYTE charSet = 0xFF;
    ASSERT_TRUE(KvGetCurFont(FONTKIND_E, &name, &charSet));
    EXPECT_EQ(name, u"DejaVu Sans");
    ASSERT_TRUE(KvGetCurFont(FONTKIND_C, &name, &charSet));
    EXPECT_EQ(name, u"WenQuanYi Micro Hei");
    EXPECT_EQ(charSet, 134); // GB2312 under the ANSI code page 936

    EXPECT_TRUE(KvCanGetGlyphOutline(u'\u4E2D', u"WenQuanYi Micro Hei", 134));
    EXPECT_FALSE(KvCanGetGlyphOutline(u'\u4E2D', u"DejaVu Sans", 0));
}

TEST_F(GlyphFontAccessTest, AShapeFontListedUnderATrueTypeNameDrawsAsAShapeFont) {
    ASSERT_TRUE(pravel::test::KvInstallSymbolFont(m_lib, m_fonts.Extra()));
    EXPECT_FALSE(KvDrawsAsTrueType(u"RIROR"));
    EXPECT_FALSE(KvDrawsAsTrueType(u"KVGDT.shx"));
    EXPECT_FALSE(KvDrawsAsTrueType(u"iso9.fnt"));
    EXPECT_TRUE(KvDrawsAsTrueType(u"DejaVu Sans"));
    // Fonts the engine does not list go by their names.
    EXPECT_TRUE(KvDrawsAsTrueType(u"No Such Face"));
    EXPECT_FALSE(KvDrawsAsTrueType(u"nosuch.shx"));
}

// A drawing asks for the character set of a font of one kind; the answer is the one the font library's
// default pair with that name in its place gave, and the engine's current font of the other kind stays, so
// that the next text does not switch its fonts back. Fonts of both kinds, listed and not, TrueType and
// shape, from current pairs of listed fonts and of the defaults.
TEST_F(GlyphFontAccessTest, ACharacterSetIsAskedForWithoutTheOtherKindsFontChanging) {
    ASSERT_TRUE(pravel::test::KvInstallSymbolFont(m_lib, m_fonts.Extra()));
    CString defE;
    CString defC;
    KvGetDefaultFontNames(&defE, &defC);
    struct Pair {
        const char16_t* e;
        const char16_t* c;
    };
    const Pair currents[] = {{u"DejaVu Sans", u"WenQuanYi Micro Hei"}, {u"iso9.fnt", u"DejaVu Sans"}};
    const char16_t* names[] = {u"DejaVu Sans", u"WenQuanYi Micro Hei", u"No Such Face", u"KVGDT.shx",
                               u"iso9.fnt"};
    auto makeCurrent = [](const CString& i_e, const CString& i_c) {
        CString e = i_e, c = i_c;
        return KvSetCurEAndCFont(e, c);
    };
    for (const Pair& current : currents)
        for (const char16_t* name : names)
            for (int kind : {FONTKIND_E, FONTKIND_C}) {
                SCOPED_TRACE(testing::Message() << "kind " << kind << " font " << Narrow(name) << " beside "
                                                << Narrow(current.e) << ", " << Narrow(current.c));
                // The answer with the default pair.
                CString e = kind == FONTKIND_E ? CString(name) : defE;
                CString c = kind == FONTKIND_E ? defC : CString(name);
                BYTE want = kDefaultCharSet;
                if (KvSetCurEAndCFont(e, c))
                    KvGetCurFont(kind, nullptr, &want);

                ASSERT_TRUE(makeCurrent(current.e, current.c));
                CString otherBefore;
                KvGetCurFont(kind == FONTKIND_E ? FONTKIND_C : FONTKIND_E, &otherBefore, nullptr);
                EXPECT_EQ(CKvGlyphDrawMaj::GetCharSet(name, kind), want);
                CString otherAfter;
                KvGetCurFont(kind == FONTKIND_E ? FONTKIND_C : FONTKIND_E, &otherAfter, nullptr);
                EXPECT_EQ(otherAfter, otherBefore);
            }
}

// The E and C height ratios asked together answer as each query alone does, and a change of the engine's
// fonts (here its default, which an unlisted name resolves to) is seen at once.
TEST_F(GlyphFontAccessTest, HeightRatiosFollowTheEnginesFonts) {
    const KvFontNameField unlisted(u"nosuch.shx");
    const KvFontNameField chinese(u"WenQuanYi Micro Hei");
    double eAlone = 0.0;
    double cAlone = 0.0;
    ASSERT_TRUE(KvGetHightRatio(unlisted, FONTKIND_E, eAlone));
    ASSERT_TRUE(KvGetHightRatio(chinese, FONTKIND_C, cAlone));
    for (int round = 0; round < 2; ++round) {
        double e = 0.0;
        double c = 0.0;
        KvGetHeightRatios(unlisted, chinese, e, c);
        EXPECT_EQ(eAlone, e) << round;
        EXPECT_EQ(cAlone, c) << round;
    }

    CString defE;
    CString defC;
    m_engine->GetDefaultFontName(defE, defC);
    CString other;
    double otherRatio = 0.0;
    for (const char16_t* candidate :
         {u"DejaVu Sans", u"DejaVu Serif", u"txt.shx", u"iso9.fnt", u"simplex.shx"}) {
        double ratio = 0.0;
        if (KvGetHightRatio(candidate, FONTKIND_E, ratio) && ratio != eAlone) {
            other = candidate;
            otherRatio = ratio;
            break;
        }
    }
    ASSERT_FALSE(other.IsEmpty()) << "no listed font of another height ratio";
    m_engine->SetDefaultFontName(other, defC);
    double e = 0.0;
    double c = 0.0;
    KvGetHeightRatios(unlisted, chinese, e, c);
    EXPECT_EQ(otherRatio, e);
    EXPECT_EQ(cAlone, c);
}

// The default names a new text takes are kept between texts: after every change of the engine's defaults,
// through the library, on the engine, by a new Init or with a new library, they answer as the library does.
TEST_F(GlyphFontAccessTest, DefaultNamesFollowTheEngine) {
    const auto expectAsTheLibrary = [](const char* i_pStep) {
        CString e;
        CString c;
        KvGetDefaultFontNames(&e, &c);
        for (int round = 0; round < 2; ++round) {
            KvFontNameField eField;
            KvFontNameField cField(u"kept");
            KvGetDefaultFontNames(&eField, &cField);
            EXPECT_EQ(e, eField.Str()) << i_pStep << ", round " << round;
            EXPECT_EQ(c, cField.Str()) << i_pStep << ", round " << round;
            KvFontNameField only(u"kept");
            KvGetDefaultFontNames(nullptr, &only);
            EXPECT_EQ(c, only.Str()) << i_pStep << ", round " << round;
            KvGetDefaultFontNames(&only, nullptr);
            EXPECT_EQ(e, only.Str()) << i_pStep << ", round " << round;
        }
    };
    expectAsTheLibrary("as opened");
    struct Change {
        const char* step;
        const char16_t* e;
        const char16_t* c;
        bool onEngine;
    };
    const Change changes[] = {
        {"through the library", u"DejaVu Serif", u"WenQuanYi Micro Hei", false},
        {"on the engine", u"iso9.fnt", u"norvdx.fnt", true},
        {"an empty pair", u"", u"", false},
        {"back to a listed pair", u"DejaVu Sans", u"WenQuanYi Micro Hei", true},
    };
    for (const Change& change : changes) {
        if (change.onEngine)
            m_engine->SetDefaultFontName(change.e, change.c);
        else
            m_lib->SetDefaultFontName(CComBSTR(change.e), CComBSTR(change.c));
        KvFontNameField e;
        KvFontNameField c;
        KvGetDefaultFontNames(&e, &c);
        EXPECT_EQ(CString(change.e), e.Str()) << change.step;
        EXPECT_EQ(CString(change.c), c.Str()) << change.step;
        expectAsTheLibrary(change.step);
    }
    Reinit();
    expectAsTheLibrary("after Init");
    m_engine->SetDefaultFontName(u"DejaVu Serif", u"DejaVu Serif");
    Open();
    expectAsTheLibrary("with a new library");
}

} // namespace
