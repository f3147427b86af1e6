// A check for the tests of character glyph copies: the state a copy shares with its original.
#pragma once

#include "src/glyph/CKvCharGlyph.h"

#include <gtest/gtest.h>

// Success when the copy has the original's code, position, cached root position, size, base ratio,
// bearings, advance, special-symbol kind and decoration lines, and no external leading (which a copy does not
// take); otherwise the first field that differs.
inline ::testing::AssertionResult KvIsCharGlyphCopy(CKvCharGlyph& copy, CKvCharGlyph& original) {
    WCHAR a = 0;
    WCHAR b = 0;
    copy.GetChar(a);
    original.GetChar(b);
    double ax = 0, ay = 0, bx = 0, by = 0, rx = 0, ry = 0, sx = 0, sy = 0;
    copy.GetRelativePos(ax, ay);
    original.GetRelativePos(bx, by);
    copy.GetRootCache(rx, ry);
    original.GetRootCache(sx, sy);
    const struct {
        const char* field;
        double copied, expected;
    } fields[] = {
        {"code", double(a), double(b)},
        {"x", ax, bx},
        {"y", ay, by},
        {"root x", rx, sx},
        {"root y", ry, sy},
        {"width", copy.GetWidth(), original.GetWidth()},
        {"height", copy.GetHeight(), original.GetHeight()},
        {"base ratio", copy.GetBaseRatio(), original.GetBaseRatio()},
        {"left bearing", copy.GetLeftBearing(), original.GetLeftBearing()},
        {"right bearing", copy.GetRightBearing(), original.GetRightBearing()},
        {"advance", copy.GetAdvance(), original.GetAdvance()},
        {"special-symbol kind", double(copy.GetSpecificGlyphType()), double(original.GetSpecificGlyphType())},
        {"external leading", copy.GetExtLeading(), 0.0},
    };
    for (const auto& f : fields)
        if (f.copied != f.expected)
            return ::testing::AssertionFailure()
                   << f.field << ": " << f.copied << ", expected " << f.expected;
    if (copy.GetDecorationLines() != original.GetDecorationLines())
        return ::testing::AssertionFailure() << "the decoration lines differ";
    return ::testing::AssertionSuccess();
}
