// Text measurement before the text exists: the width (and on request the box) of a markup text laid out on a
// scratch text entity, with a bounded cache keyed by everything that decides the layout (a dimension's texts
// repeat across dimensions and regenerations), and the wider of two rows.
#pragma once

#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvTxtStyle.h"

#include <string>

// The width of the text at the height in the style; the box (relative to the insertion point at the origin)
// is written only when all four out-pointers are given.
double GetTxtImagineWidth(const std::u16string& i_Content, double i_dHeight, IKvTxtStyle* i_ipStyle,
                          double* o_pdMaxX, double* o_pdMinX, double* o_pdMaxY, double* o_pdMinY);
// The same with the Western font to lay the text out in.
double GetTxtImagineWidthImpl(const std::u16string& i_Content, double i_dHeight, IKvTxtStyle* i_ipStyle,
                              const std::u16string& i_EFontName, double* o_pdMaxX, double* o_pdMinX,
                              double* o_pdMaxY, double* o_pdMinY);
// Splits the text at the first separator into two rows and gives the wider row's width.
double CalTwoRowTextMaxLength(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const std::u16string& i_Text,
                              const std::u16string& i_Separator, std::u16string& o_FirstRow,
                              std::u16string& o_SecondRow);

// How many times the scratch text was laid out since the process started (the cache's misses).
unsigned long KvTxtImagineMeasureCount();
// Empties the cache, so that the next measurement lays its text out.
void KvTxtImagineCacheReset();
