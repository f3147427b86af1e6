// The glyph engine's way to the fonts reaches the real engine behind the host's font library: the run's fonts
// become current, and the current fonts and the device's outline test answer from the engine.
#include "src/glyph/KvFontAccess.h"

#include "tests/font/FontEngineFixture.h"
#include "tests/support/lib/KvSymbolShapeFont.h"

namespace {

class GlyphFontAccessTest : public FontEngineTest {};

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

} // namespace
