// The E/C rules of the engine disagree on purpose at a few codes (256, U+2205, U+3000, the shape fonts'
// symbol slots); this table pins each rule at those codes, so that folding two rules into one shows here.
#include "src/font/engine/KvFontKindRules.h"

#include <gtest/gtest.h>

namespace {

TEST(FontKindRules, EachRuleDrawsTheLineWhereItsPlaceNeedsIt) {
    const struct {
        WCHAR code;
        bool charCode;
        bool runCode;
        bool fontNameCode;
        bool unitCode;
        bool shapeC;
        bool shapeE;
    } cases[] = {
        {u'A', true, true, true, true, false, false},      {175, true, true, true, true, false, false},
        {176, true, true, true, true, false, true},        {177, true, true, true, true, false, true},
        {242, true, true, true, true, false, true},        {249, true, true, true, true, false, true},
        {255, true, true, true, true, false, false},       {256, true, true, false, false, false, false},
        {257, false, false, false, false, true, false},    {0x2205, true, false, true, false, false, false},
        {0x3000, false, false, false, false, true, false}, {0x4E2D, false, false, false, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.code));
        EXPECT_EQ(KvIsECharCode(c.code), c.charCode);
        EXPECT_EQ(KvIsERunCode(c.code), c.runCode);
        EXPECT_EQ(KvIsEFontNameCode(c.code), c.fontNameCode);
        EXPECT_EQ(KvIsEUnitCode(c.code), c.unitCode);
        EXPECT_EQ(KvIsShapeCCode(c.code), c.shapeC);
        EXPECT_EQ(KvIsShapeECode(c.code), c.shapeE);
    }
}

} // namespace
