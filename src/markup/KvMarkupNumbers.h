// The decimal conversions of the markup readers, as the run-time library reads numbers (_wtof, _wtoi):
// leading blanks, an optional sign, digits, for a double an optional fraction and exponent; reading stops at
// the first unit that does not fit, an empty number is 0. Doubles are read in the "C" locale, one beyond the
// double range reads as 0; integers are clamped to the int range.
#pragma once

#include <string_view>

double KvMarkupToDouble(std::u16string_view i_sText);
int KvMarkupToInt(std::u16string_view i_sText);
