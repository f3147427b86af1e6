// What the font engine knows of a font from its name alone: whether it is a TrueType font or a shape font,
// and the height ratio and baseline that make a TrueType font measure as in AutoCAD; and the guarded division
// by font metrics that may be 0. The glyph tree reaches these through CKvGlyphTools.
#pragma once

#include "platform/com/CString.h"

// A name is a shape-font name when its extension (from its last ".") is ".shx" or ".fnt" in any case; every
// other name, one without "." included, is TrueType.
bool KvIsTrueFile(const CString& fontName);

// 1 with the AutoCAD height ratio and baseline of a TrueType font (each written when its pointer is not
// null); 0 for a shape font, nothing written.
int KvGetAcadModifyRatio(const CString& fontName, double* o_pdHeightRatio, double* o_pdBaseline);

// a / b, or 0 when b is 0 or the quotient is not finite: the divisions by font metrics that may be 0.
double KvSafeDiv(double a, double b);
