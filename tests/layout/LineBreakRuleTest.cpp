// The break classes and break flags that the two line-break rules give every kind of glyph: composites by
// kind, Western characters by their role, wide characters by the punctuation sets, and the drafting symbols
// by the glyph's Western font.
#include "src/layout/KvLineBreak.h"

#include "platform/com/CComVariant.h"
#include "src/glyph/CKvStringGlyph.h"
#include "src/glyph/GlyphAtt.h"
#include "src/layout/CKvCompositorParagraph.h"
#include "tests/support/lib/KvTestGlyphs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

constexpr int kAcad = 1;
constexpr int kProduct = 0;
constexpr int kUnset = -1;

struct Judged {
    int cls;
    int flag;
};

// The class and flag of a glyph, the flag starting unset.
Judged Judge(CKvGlyph* glyph, int rule, int prev, int prevPrev = 20) {
    CKvCompositorParagraph compositor;
    int flag = kUnset;
    const int cls = compositor.JudgeCharState(glyph, prev, prevPrev, flag, rule);
    return {cls, flag};
}

Judged JudgeChar(char16_t code, int rule, int prev, int prevPrev = 20, const char16_t* font = nullptr) {
    std::unique_ptr<CKvCharGlyph> glyph(KvMakeTestChar(code, {}));
    if (font != nullptr)
        glyph->SetAttribute(GAID_EFONTNAME, CComVariant(font));
    return Judge(glyph.get(), rule, prev, prevPrev);
}

std::string Hex(char16_t code) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(code));
    return buf;
}

} // namespace

TEST(LineBreakRule, CompositesAreClassedByKind) {
    struct Case {
        int kind;
        int prev;
        Judged product;
        Judged acad;
    };
    const Case cases[] = {
        {COMPCHAR_FRACTION, 20, {17, 1}, {17, 2}},
        {COMPCHAR_FRACTION, 2, {17, 1}, {17, 1}},
        {COMPCHAR_FRACTION, 7, {17, 1}, {17, 1}},
        {COMPCHAR_FRACTION, 8, {17, 1}, {17, 1}},
        {COMPCHAR_FRACTION, 1, {17, 2}, {17, 2}},
        {COMPCHAR_FRACTION, 0, {17, 2}, {17, 2}},
        {COMPCHAR_SUPER, 20, {16, 1}, {16, 1}},
        {COMPCHAR_SUPER, 0, {16, 1}, {16, 1}},
        {COMPCHAR_DEVIATION, 20, {15, 1}, {15, 1}},
        {COMPCHAR_DEVIATION, 1, {15, 1}, {15, 1}},
        {COMPCHAR_ROUGH, 20, {18, 1}, {18, 2}},
        {COMPCHAR_ROUGH, 2, {18, 2}, {18, 2}},
        {COMPCHAR_DIM, 20, {22, 1}, {22, 2}},
        {COMPCHAR_DIM, 1, {22, 2}, {22, 2}},
        // The kinds the horizontal rules do not list: no class, the flag as it was.
        {COMPCHAR_SPECIAL, 1, {-1, kUnset}, {-1, kUnset}},
        {COMPCHAR_WELD, 20, {-1, kUnset}, {-1, kUnset}},
        {COMPCHAR_TOL, 2, {-1, kUnset}, {-1, kUnset}},
        {COMPCHAR_GEOTOL, 1, {-1, kUnset}, {-1, kUnset}},
        {COMPCHAR_NONE, 20, {-1, kUnset}, {-1, kUnset}},
    };
    for (const Case& c : cases) {
        KvTestCompChar comp(c.kind);
        const Judged product = Judge(&comp, kProduct, c.prev);
        const Judged acad = Judge(&comp, kAcad, c.prev);
        EXPECT_EQ(c.product.cls, product.cls) << "kind " << c.kind << " prev " << c.prev;
        EXPECT_EQ(c.product.flag, product.flag) << "kind " << c.kind << " prev " << c.prev;
        EXPECT_EQ(c.acad.cls, acad.cls) << "kind " << c.kind << " prev " << c.prev;
        EXPECT_EQ(c.acad.flag, acad.flag) << "kind " << c.kind << " prev " << c.prev;
    }
}

TEST(LineBreakRule, GlyphsThatAreNeitherCharactersNorCompositesGetNoClass) {
    CKvGlyph plain;
    CKvStringGlyph run;
    for (CKvGlyph* glyph : {static_cast<CKvGlyph*>(&plain), static_cast<CKvGlyph*>(&run)}) {
        for (int rule : {kProduct, kAcad}) {
            CKvCompositorParagraph compositor;
            int flag = 2;
            EXPECT_EQ(-1, compositor.JudgeCharState(glyph, 1, 20, flag, rule));
            EXPECT_EQ(2, flag) << "the flag is left as it was";
        }
    }
    CKvCompositorParagraph compositor;
    int flag = 1;
    EXPECT_EQ(-1, compositor.JudgeCharState(nullptr, 20, 20, flag, kProduct));
    EXPECT_EQ(1, flag);
}

TEST(LineBreakRule, ProductRuleForWesternCharacters) {
    struct Case {
        char16_t code;
        int prev;
        int prevPrev;
        Judged expected;
    };
    const Case cases[] = {
        // Digits keep numbers, signed values, radius values and decimal numbers together.
        {u'5', 20, 20, {2, 1}},
        {u'5', 2, 20, {2, 1}},
        {u'5', 5, 20, {2, 1}},
        {u'5', 6, 20, {2, 1}},
        {u'5', 7, 20, {2, 1}},
        {u'5', 8, 20, {2, 1}},
        {u'5', 10, 20, {2, 1}},
        {u'5', 11, 20, {2, 1}},
        {u'5', 9, 2, {2, 1}},
        {u'5', 9, 1, {2, 2}},
        {u'5', 1, 20, {2, 2}},
        {u'5', 0, 20, {2, 2}},
        {u'5', 14, 20, {2, 2}},
        // Letters stay in words; "R" is the radius prefix.
        {u'a', 20, 20, {1, 1}},
        {u'a', 1, 20, {1, 1}},
        {u'a', 10, 20, {1, 1}},
        {u'a', 11, 20, {1, 1}},
        {u'a', 2, 20, {1, 2}},
        {u'a', 14, 20, {1, 2}},
        {u'R', 14, 20, {10, 2}},
        {u'R', 1, 20, {10, 1}},
        {u'x', 2, 20, {1, 2}},
        {u'Z', 0, 20, {1, 2}},
        {u'%', 2, 20, {4, 1}},
        {u'%', 11, 20, {4, 1}},
        {u'%', 20, 20, {4, 1}},
        {u'%', 1, 20, {4, 2}},
        {u'.', 1, 20, {9, 1}},
        {u'.', 14, 20, {9, 1}},
        {u'+', 11, 20, {7, 1}},
        {u'+', 20, 20, {7, 1}},
        {u'+', 2, 20, {7, 2}},
        {u'-', 11, 20, {8, 1}},
        {u'-', 20, 20, {8, 1}},
        {u'-', 1, 20, {8, 2}},
        {u' ', 20, 20, {14, 1}},
        {u' ', 1, 20, {14, 2}},
        {u'\t', 20, 20, {14, 1}},
        {u'\t', 2, 20, {14, 2}},
        {u'(', 20, 20, {11, 1}},
        {u'[', 1, 20, {11, 2}},
        {u'{', 14, 20, {11, 2}},
        // Of two closing marks only the first is held to the row.
        {u'!', 1, 20, {12, 1}},
        {u')', 2, 20, {12, 1}},
        {u',', 20, 20, {12, 1}},
        {u':', 0, 20, {12, 1}},
        {u';', 1, 20, {12, 1}},
        {u'?', 12, 20, {12, 2}},
        {u']', 12, 20, {12, 2}},
        {u'}', 1, 20, {12, 1}},
        // Drafting symbols (TrueType font).
        {0x00B0, 2, 20, {3, 1}},
        {0x00B0, 14, 20, {3, 1}},
        {0x00D8, 11, 20, {5, 1}},
        {0x00D8, 20, 20, {5, 1}},
        {0x00D8, 14, 20, {5, 2}},
        {0x00B1, 2, 20, {6, 1}},
        {0x00B1, 11, 20, {6, 1}},
        {0x00B1, 1, 20, {6, 2}},
        {0x00D7, 2, 20, {23, 1}},
        {0x00D7, 14, 20, {23, 1}},
        // Every other Western character may start a row, also at the start of a paragraph.
        {u'#', 20, 20, {19, 2}},
        {u'@', 1, 20, {19, 2}},
        {u'$', 2, 20, {19, 2}},
        {0x00F8, 1, 20, {19, 2}},
        {0x2205, 2, 20, {19, 2}},
        {0x0100, 1, 20, {19, 2}},
    };
    for (const Case& c : cases) {
        const Judged j = JudgeChar(c.code, kProduct, c.prev, c.prevPrev);
        EXPECT_EQ(c.expected.cls, j.cls) << Hex(c.code) << " prev " << c.prev << " " << c.prevPrev;
        EXPECT_EQ(c.expected.flag, j.flag) << Hex(c.code) << " prev " << c.prev << " " << c.prevPrev;
    }
}

TEST(LineBreakRule, AutoCadRuleForWesternCharacters) {
    struct Case {
        char16_t code;
        int prev;
        Judged expected;
    };
    const Case cases[] = {
        // Western text breaks only before a word after a space or a wide character.
        {u'7', 0, {2, 2}},
        {u'7', 14, {2, 1}},
        {u'7', 1, {2, 1}},
        {u'7', 20, {2, 1}},
        {u'a', 0, {1, 2}},
        {u'a', 14, {1, 2}},
        {u'a', 1, {1, 1}},
        {u'a', 20, {1, 1}},
        {u'R', 14, {10, 2}},
        {u'R', 2, {10, 1}},
        {u'x', 2, {1, 1}},
        {u'+', 0, {7, 2}},
        {u'+', 14, {7, 1}},
        // The closing set, each character its own class, always held to the row.
        {u'!', 0, {25, 1}},
        {u'%', 0, {4, 1}},
        {u'-', 14, {8, 1}},
        {u'|', 0, {24, 1}},
        {u';', 1, {26, 1}},
        {u':', 1, {27, 1}},
        {u'/', 0, {33, 1}},
        {u'?', 0, {29, 1}},
        {u'.', 2, {9, 1}},
        {u',', 0, {31, 1}},
        {u')', 0, {37, 1}},
        {u']', 14, {39, 1}},
        {u'}', 1, {41, 1}},
        {u'"', 0, {35, 1}},
        {u' ', 0, {14, 1}},
        {u' ', 20, {14, 1}},
        {u'\t', 1, {14, 1}},
        {0x00B0, 0, {3, 2}},
        {0x00B0, 2, {3, 1}},
        {0x00B1, 0, {6, 2}},
        {0x00D8, 1, {5, 1}},
        {0x00D7, 0, {23, 2}},
        // The opening set.
        {u'$', 0, {32, 1}},
        {u'\\', 0, {28, 1}},
        {u'\'', 0, {34, 1}},
        {u'(', 0, {36, 1}},
        {u'[', 14, {38, 1}},
        {u'{', 1, {40, 1}},
        {u'#', 0, {19, 2}},
        {u'#', 1, {19, 1}},
        {u'@', 20, {19, 1}},
        {0x00B7, 0, {19, 2}},
        {0x00A7, 1, {19, 1}},
    };
    for (const Case& c : cases) {
        const Judged j = JudgeChar(c.code, kAcad, c.prev);
        EXPECT_EQ(c.expected.cls, j.cls) << Hex(c.code) << " prev " << c.prev;
        EXPECT_EQ(c.expected.flag, j.flag) << Hex(c.code) << " prev " << c.prev;
    }
}

// The product rule's punctuation sets: a closing mark never starts a row, an opening mark never ends one.
TEST(LineBreakRule, ProductRuleForWideCharacters) {
    const char16_t closing[] = {0x2019, 0x201D, 0x2026, 0x2236, 0x3001, 0x3002, 0x3003, 0x3005, 0x3009,
                                0x300B, 0x300D, 0x300F, 0x3011, 0x3015, 0x3017, 0xFF01, 0xFF02, 0xFF07,
                                0xFF09, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF3D, 0xFF40, 0xFF5D};
    const char16_t opening[] = {0x2018, 0x201C, 0x3008, 0x300A, 0x300C, 0x300E, 0x3010,
                                0x3014, 0x3016, 0xFF08, 0xFF3B, 0xFF5B, 0xFFE1, 0xFFE5};
    for (const char16_t c : closing) {
        EXPECT_EQ(12, JudgeChar(c, kProduct, 0).cls) << Hex(c);
        EXPECT_EQ(1, JudgeChar(c, kProduct, 0).flag) << Hex(c);
        EXPECT_EQ(1, JudgeChar(c, kProduct, 20).flag) << Hex(c);
        EXPECT_EQ(2, JudgeChar(c, kProduct, 12).flag) << Hex(c);
    }
    for (const char16_t c : opening) {
        EXPECT_EQ(11, JudgeChar(c, kProduct, 0).cls) << Hex(c);
        EXPECT_EQ(2, JudgeChar(c, kProduct, 0).flag) << Hex(c);
        EXPECT_EQ(1, JudgeChar(c, kProduct, 20).flag) << Hex(c);
    }
    // The middle dot of the opening set is a Western character: it never reaches the wide sets.
    EXPECT_EQ(19, JudgeChar(0x00B7, kProduct, 0).cls);
    struct Case {
        char16_t code;
        int prev;
        Judged expected;
    };
    const Case others[] = {
        {0x4E2D, 0, {0, 2}}, {0x4E2D, 20, {0, 1}}, {0x4E2D, 11, {0, 1}}, {0x4E2D, 12, {0, 2}},
        {0x4E2D, 1, {0, 2}}, {0x3000, 0, {0, 2}},  {0x03C6, 2, {0, 2}},  {0xFF05, 2, {0, 2}},
    };
    for (const Case& c : others) {
        const Judged j = JudgeChar(c.code, kProduct, c.prev);
        EXPECT_EQ(c.expected.cls, j.cls) << Hex(c.code) << " prev " << c.prev;
        EXPECT_EQ(c.expected.flag, j.flag) << Hex(c.code) << " prev " << c.prev;
    }
}

TEST(LineBreakRule, AutoCadRuleForWideCharacters) {
    for (const char16_t c : {0x201C, 0x201D, 0x2019, 0x2018}) {
        EXPECT_EQ(255, JudgeChar(c, kAcad, 0).cls) << Hex(c);
        EXPECT_EQ(1, JudgeChar(c, kAcad, 0).flag) << Hex(c);
    }
    for (const char16_t c : {0xFF08, 0x300E, 0x3010, 0x300A}) {
        EXPECT_EQ(253, JudgeChar(c, kAcad, 0).cls) << Hex(c);
        for (int prev : {0, 1, 2})
            EXPECT_EQ(2, JudgeChar(c, kAcad, prev).flag) << Hex(c) << " prev " << prev;
        for (int prev : {14, 20, 254})
            EXPECT_EQ(1, JudgeChar(c, kAcad, prev).flag) << Hex(c) << " prev " << prev;
    }
    for (const char16_t c : {0xFF09, 0x300F, 0x3011, 0x300B}) {
        EXPECT_EQ(254, JudgeChar(c, kAcad, 0).cls) << Hex(c);
        EXPECT_EQ(1, JudgeChar(c, kAcad, 0).flag) << Hex(c);
    }
    // CJK punctuation: the marks that may not start a row stay even after a wide character; the symbols may
    // start a row after one.
    for (const char16_t c : {0xFF01, 0xFF05, 0x2026, 0xFF1B, 0xFF1A, 0x3001, 0xFF1F, 0x3002, 0xFF0C}) {
        EXPECT_EQ(256, JudgeChar(c, kAcad, 0).cls) << Hex(c);
        EXPECT_EQ(1, JudgeChar(c, kAcad, 0).flag) << Hex(c);
        EXPECT_EQ(1, JudgeChar(c, kAcad, 1).flag) << Hex(c);
    }
    for (const char16_t c : {0x25CE, 0xFFE5, 0x203B, 0x2014}) {
        EXPECT_EQ(256, JudgeChar(c, kAcad, 0).cls) << Hex(c);
        EXPECT_EQ(2, JudgeChar(c, kAcad, 0).flag) << Hex(c);
        EXPECT_EQ(1, JudgeChar(c, kAcad, 2).flag) << Hex(c);
    }
    // After a sign, a backslash, a quote or an opening bracket a wide character gets no class but stays.
    for (int prev : {7, 8, 28, 32, 34, 35, 36, 38, 40, 253, 255}) {
        const Judged j = JudgeChar(0x4E2D, kAcad, prev);
        EXPECT_EQ(-1, j.cls) << "prev " << prev;
        EXPECT_EQ(1, j.flag) << "prev " << prev;
    }
    for (const char16_t c : {0x0278, 0x0394, 0x03A9, 0x2082, 0x2104, 0x2126, 0x214A, 0x2220, 0x2248, 0x2260,
                             0x2261, 0xE100, 0xE101, 0xE102, 0xE200}) {
        EXPECT_EQ(19, JudgeChar(c, kAcad, 0).cls) << Hex(c);
        EXPECT_EQ(2, JudgeChar(c, kAcad, 0).flag) << Hex(c);
        EXPECT_EQ(1, JudgeChar(c, kAcad, 1).flag) << Hex(c);
    }
    for (int prev : {0, 1, 2, 14, 20, 256}) {
        const Judged j = JudgeChar(0x4E2D, kAcad, prev);
        EXPECT_EQ(0, j.cls) << "prev " << prev;
        EXPECT_EQ(2, j.flag) << "prev " << prev;
    }
}

// Fonts put the drafting symbols at different code points: the Western font decides the reading.
TEST(LineBreakRule, DraftingSymbolsFollowTheWesternFont) {
    struct Case {
        char16_t code;
        int trueType; // 0: no symbol
        int shape;
    };
    const Case cases[] = {
        {0x00B0, 3, 3}, {0x00B1, 6, 6}, {0x00D7, 23, 0}, {0x0078, 0, 23}, {0x00D8, 5, 0},
        {0x03C6, 5, 0}, {0x00F8, 0, 5}, {0x2205, 0, 5},  {0x0041, 0, 0},  {0x00B2, 0, 0},
    };
    for (const Case& c : cases) {
        for (const char16_t* font : {u"Arial", u"txt.SHX", u"hz.fnt"}) {
            std::unique_ptr<CKvCharGlyph> glyph(KvMakeTestChar(c.code, {}));
            glyph->SetAttribute(GAID_EFONTNAME, CComVariant(font));
            const int expected = font[0] == u'A' ? c.trueType : c.shape;
            int code = -7;
            EXPECT_EQ(expected != 0, KvManageSpeCharOut(glyph.get(), code)) << Hex(c.code);
            EXPECT_EQ(expected != 0 ? expected : -7, code)
                << Hex(c.code) << " the code is written on success only";
        }
    }
    CKvGlyph plain;
    int code = -7;
    EXPECT_FALSE(KvManageSpeCharOut(&plain, code));
    EXPECT_FALSE(KvManageSpeCharOut(nullptr, code));
    // Through the rules: in a shape font the multiplication sign and the slashed O are ordinary characters
    // and the empty-set sign is the diameter; a Latin x is always a letter.
    EXPECT_EQ(19, JudgeChar(0x00D7, kProduct, 2, 20, u"txt.shx").cls);
    EXPECT_EQ(19, JudgeChar(0x00D8, kAcad, 2, 20, u"txt.shx").cls);
    EXPECT_EQ(5, JudgeChar(0x2205, kProduct, 11, 20, u"txt.shx").cls);
    EXPECT_EQ(5, JudgeChar(0x00F8, kAcad, 1, 20, u"txt.shx").cls);
    EXPECT_EQ(1, JudgeChar(u'x', kProduct, 2, 20, u"txt.shx").cls);
}

// The rules look a wide character's sets up by a table rather than searching each set: every wide code point
// must get the class and flag that the rules' tests, search by search, give it, after every class and with
// and without a digit two glyphs before.
TEST(LineBreakRule, WideCharactersAgreeWithTheSearchedSets) {
    const int classes[] = {-1, 0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 14,  15,  16,  17,
                           18, 19, 20, 22, 23, 24, 28, 32, 34, 35, 36, 38, 40, 41, 253, 254, 255, 256};
    const auto noSymbol = [] { return 0; };
    for (unsigned code = 0; code <= 0xFFFF; ++code) {
        const auto c = static_cast<WCHAR>(code);
        for (const int prev : classes) {
            for (const int prevPrev : {2, 20}) {
                int testsFlag = kUnset;
                int ruleFlag = kUnset;
                const int testsClass = KvJudgeCodeByOYRTests(c, 1, noSymbol, prev, prevPrev, testsFlag);
                const int ruleClass = KvJudgeCodeByOYRRule(c, 1, noSymbol, prev, prevPrev, ruleFlag);
                if (testsClass != ruleClass || testsFlag != ruleFlag) {
                    FAIL() << "product rule " << Hex(c) << " prev " << prev << " prevPrev " << prevPrev
                           << ": " << ruleClass << "/" << ruleFlag << ", tests give " << testsClass << "/"
                           << testsFlag;
                }
            }
            int testsFlag = kUnset;
            int ruleFlag = kUnset;
            const int testsClass = KvJudgeCodeByAcadTests(c, 1, noSymbol, prev, testsFlag);
            const int ruleClass = KvJudgeCodeByAcadRule(c, 1, noSymbol, prev, ruleFlag);
            if (testsClass != ruleClass || testsFlag != ruleFlag) {
                FAIL() << "AutoCAD rule " << Hex(c) << " prev " << prev << ": " << ruleClass << "/"
                       << ruleFlag << ", tests give " << testsClass << "/" << testsFlag;
            }
        }
    }
}
