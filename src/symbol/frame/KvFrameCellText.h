// The texts of a feature control frame's cells: the symbol letter of a characteristic, the unit suffixes,
// zero suppression, the text of a tolerance cell (prefix, lead, formatted number, units, alternate value,
// rest and postfix) and the rewrite of the symbol-font commands inside a markup text to the form that suits
// the text font. The stored texts of a row are never changed: every rewrite works on a copy for display.
#pragma once

#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IKvTxtStyle.h"
#include "src/idl/IKvGeoTol.h"

#include <string>

namespace pravel::symbol {

// The characteristic codes (0 to 13) and "no symbol".
inline constexpr LONG kGeoTolNoSymbol = 14;

// The letter of the symbol font for codes 0 to 13, empty for 14; false (and empty) for every other code.
bool GetSymbolLetter(LONG i_lCode, std::u16string& o_Letter);
// The suffix of unit codes 0 to 7; false (and empty) for every other code.
bool GetUnitSuffix(SHORT i_sUnit, std::u16string& o_Suffix);
// Leading zeros (head) and, in a text with a ".", trailing zeros and a "." left last (tail) removed.
std::u16string SuppressZeros(const std::u16string& i_Text, bool i_bHead, bool i_bTail);
// The text of tolerance cell 1 or 2 of the row in the style; empty for a null row or style, or another cell.
std::u16string GetTolCellText(IKvGeoTol* i_ipRow, IKvGeoTolStyle* i_ipStyle, int i_iWhich);
// The markup with its symbol-font commands in the form of the text style's font kind; the markup unchanged
// without a text style.
std::u16string SwitchGdtFontForm(IKvTxtStyle* i_ipTxtStyle, const std::u16string& i_Markup);
// The same, given the kind of the text font.
std::u16string SwitchGdtFontForm(bool i_bTrueType, const std::u16string& i_Markup);
// The text style's Western font counts as TrueType (every name that is not a shape font's).
bool IsTrueTypeTextStyle(IKvTxtStyle* i_ipTxtStyle);
// The text style's Western font name; empty without style or name.
std::u16string EFontNameOf(IKvTxtStyle* i_ipTxtStyle);

} // namespace pravel::symbol
