// The colour index table: named colours, the hue wheel and the greys in COLORREF order, no RGB value for 0
// (by block) and 256 (by layer), and the exact-match reverse lookup that answers the lowest index.
#include "host/kv/CKvColIndexMap.h"

#include <gtest/gtest.h>

namespace {

TEST(CKvColIndexMap, IndicesGiveTheirRGBValues) {
    const struct {
        LONG index;
        COLORREF rgb;
    } cases[] = {
        {1, 0x0000FF},
        {2, 0x00FFFF},
        {3, 0x00FF00},
        {4, 0xFFFF00},
        {5, 0xFF0000},
        {6, 0xFF00FF},
        {7, 0xFFFFFF},
        {8, 0x808080},
        {9, 0xC0C0C0},
        {10, RGB(255, 0, 0)},     // hue 0, full
        {11, RGB(255, 128, 128)}, // hue 0, pale
        {12, RGB(166, 0, 0)},     // value 65%
        {18, RGB(38, 0, 0)},      // value 15%
        {19, RGB(38, 19, 19)},    // value 15%, pale
        {20, RGB(255, 64, 0)},    // hue 15
        {30, RGB(255, 128, 0)},   // hue 30
        {50, RGB(255, 255, 0)},   // hue 60
        {90, RGB(0, 255, 0)},     // hue 120
        {130, RGB(0, 255, 255)},  // hue 180
        {170, RGB(0, 0, 255)},    // hue 240
        {210, RGB(255, 0, 255)},  // hue 300
        {249, RGB(38, 19, 24)},   // hue 345, value 15%, pale
        {250, 0x333333},
        {251, 0x5C5C5C},
        {252, 0x858585},
        {253, 0xADADAD},
        {254, 0xD6D6D6},
        {255, 0xFFFFFF},
    };
    for (const auto& k : cases) {
        COLORREF rgb = 0xDEADBEEF;
        EXPECT_TRUE(CKvColIndexMap::GetColRGBbyIndex(k.index, &rgb)) << k.index;
        EXPECT_EQ(rgb, k.rgb) << k.index;
    }
    for (LONG none : {0, 256, -1, 257, 1000}) {
        COLORREF rgb = 0xDEADBEEF;
        EXPECT_FALSE(CKvColIndexMap::GetColRGBbyIndex(none, &rgb)) << none;
        EXPECT_EQ(rgb, 0xDEADBEEFu) << none;
    }
    EXPECT_FALSE(CKvColIndexMap::GetColRGBbyIndex(1, nullptr));
}

TEST(CKvColIndexMap, RGBValuesGiveTheLowestIndexThatHoldsThemExactly) {
    for (LONG i = 1; i < 256; ++i) {
        COLORREF rgb = 0;
        ASSERT_TRUE(CKvColIndexMap::GetColRGBbyIndex(i, &rgb));
        LONG j = -1;
        ASSERT_TRUE(CKvColIndexMap::GetColIndexByRGB(rgb, &j)) << i;
        COLORREF back = 0;
        CKvColIndexMap::GetColRGBbyIndex(j, &back);
        EXPECT_LE(j, i);
        EXPECT_EQ(back, rgb) << i;
    }
    const struct {
        COLORREF rgb;
        LONG index;
    } cases[] = {{0x0000FF, 1}, {0xFFFFFF, 7}, {RGB(255, 128, 0), 30}, {0x333333, 250}};
    for (const auto& k : cases) {
        LONG index = -1;
        EXPECT_TRUE(CKvColIndexMap::GetColIndexByRGB(k.rgb, &index));
        EXPECT_EQ(index, k.index);
    }
    for (COLORREF none : {0x123456u, 0x0000FEu, 0x010000FFu, 0x800000FFu}) {
        LONG index = -7;
        EXPECT_FALSE(CKvColIndexMap::GetColIndexByRGB(none, &index)) << std::hex << none;
        EXPECT_EQ(index, -7);
    }
    EXPECT_FALSE(CKvColIndexMap::GetColIndexByRGB(0x0000FF, nullptr));
}

} // namespace
