/*
 * Works from the font name and fixed tables alone, opening no font. The ratio lookup asks the
 * extension test first, so shape fonts leave before the table is searched.
 */
#include "src/font/engine/KvFontFacts.h"

#include <cmath>

namespace {

struct AcadRatio {
    const char16_t* name;
    double heightRatio;
    double baseline;
};

// The fonts whose AutoCAD height ratio or baseline differs from the pair every other TrueType font gets (the
// display names of resources 42533 and 42535 have that pair too).
constexpr AcadRatio kAcadRatios[] = {
    {u"Times New Roman", 1.3327, 0.75}, {u"RIROR", 1.5722, 0.7845},     {u"SimSun", 1.3327, 0.75},
    {u"NSimSun", 1.3327, 0.75},         {u"STZhongsong", 1.3327, 0.75}, {u"LiSu", 1.3327, 0.75},
    {u"FZShuTi", 1.32667, 0.7537},      {u"YouYuan", 1.3327, 0.75},     {u"wingdings", 2.6654, 0.75},
};
constexpr double kAcadDefaultHeightRatio = 1.3337;
constexpr double kAcadDefaultBaseline = 0.75;

} // namespace

bool KvIsTrueFile(const CString& fontName) {
    const int dot = fontName.ReverseFind(u'.');
    if (dot < 0)
        return true;
    // The extension keeps its dot, so "a.b.SHX" is compared as ".SHX" and is a shape font, while
    // "a.ttf" counts as TrueType.
    const CString extension = fontName.Mid(dot);
    return extension.CompareNoCase(u".shx") != 0 && extension.CompareNoCase(u".fnt") != 0;
}

int KvGetAcadModifyRatio(const CString& fontName, double* o_pdHeightRatio, double* o_pdBaseline) {
    if (!KvIsTrueFile(fontName))
        return 0;
    double ratio = kAcadDefaultHeightRatio;
    double baseline = kAcadDefaultBaseline;
    for (const AcadRatio& row : kAcadRatios) {
        // The whole name must match apart from case; "SimSun Bold" matches no row and keeps the
        // default pair.
        if (fontName.CompareNoCase(row.name) == 0) {
            ratio = row.heightRatio;
            baseline = row.baseline;
            break;
        }
    }
    if (o_pdHeightRatio != nullptr)
        *o_pdHeightRatio = ratio;
    if (o_pdBaseline != nullptr)
        *o_pdBaseline = baseline;
    return 1;
}

double KvSafeDiv(double a, double b) {
    if (b == 0.0)
        return 0.0;
    const double q = a / b;
    // A divisor that is tiny but not 0 can still overflow: 1e300 / 1e-300 is infinite and gives 0,
    // as does a NaN operand.
    return std::isfinite(q) ? q : 0.0;
}
