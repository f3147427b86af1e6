// The decimal conversions of the markup readers, as the run-time library reads numbers (_wtof, _wtoi):
// leading blanks, an optional sign, digits, for a double an optional fraction and exponent; reading stops at
// the first unit that does not fit, an empty number is 0. Doubles are read in the "C" locale, one beyond the
// double range reads as 0; integers are clamped to the int range.
//
// And the numbers the writers write, as the run-time library's wide printf writes them in the "C" locale:
// "%g" (six significant digits, trailing zeros dropped, an exponent of at least two digits), "%.0f" and
// "%d", without going through a format string.
#pragma once

#include <string>
#include <string_view>

double KvMarkupToDouble(std::u16string_view i_sText);
int KvMarkupToInt(std::u16string_view i_sText);

std::u16string KvMarkupG(double i_dValue);
std::u16string KvMarkupWhole(double i_dValue);
std::u16string KvMarkupInt(long long i_lValue);
