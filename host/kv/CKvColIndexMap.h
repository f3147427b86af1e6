// CKvColIndexMap, the drawing's colour index table: 255 indexed colours and their RGB values (COLORREF order,
// red in the low byte). Indices 0 (by block) and 256 (by layer) stand for no colour of their own and have no
// RGB value.
//
// The table, computed once from these rules:
//  - 1 red, 2 yellow, 3 green, 4 cyan, 5 blue, 6 magenta, 7 white (drawn black on a light background),
//    8 dark grey (128, 128, 128), 9 light grey (192, 192, 192);
//  - 10 to 249, the hue wheel: for i = 10 h + r (h = 1..24, r = 0..9) the colour of hue (h - 1) x 15 degrees,
//    saturation 100% for even r and 50% for odd r, value 100%, 65%, 50%, 30%, 15% for r div 2 = 0..4
//    (the usual HSV to RGB conversion, each channel 255 x its fraction rounded half up);
//  - 250 to 255, greys of level 20% + 16% x (i - 250), rounded the same way (51, 92, 133, 173, 214, 255).
#pragma once

#include "platform/com/Types.h"

inline constexpr LONG kKvColIndexByBlock = 0;
inline constexpr LONG kKvColIndexByLayer = 256;

class CKvColIndexMap {
public:
    // TRUE with the RGB value of an index 1 to 255; FALSE, out untouched, for any other index or a null out.
    static BOOL GetColRGBbyIndex(LONG i_lIndex, COLORREF* o_pRGB);
    // TRUE with the index of an RGB value that the table holds exactly (the lowest index when several hold
    // it: red is 1, not 10; white is 7, not 255); FALSE, out untouched, for any other value (there is no
    // nearest match: callers write an index only for a colour that has one) or a null out.
    static BOOL GetColIndexByRGB(COLORREF i_RGB, LONG* o_plIndex);
};
