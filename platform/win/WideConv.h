// The run-time library's decimal conversions of wide strings, _wtof and _wtoi, as the markup readers use
// them. Both read a NUL-terminated UTF-16 string in the "C" locale, whatever the process locale is.
//
// - _wtof: leading white space, an optional sign, then a decimal (digits, an optional fraction, an optional
//   exponent), a hexadecimal floating number ("0x"), "inf", "infinity" or "nan"; reading stops at the first
//   unit that does not fit. No number gives 0; a number beyond the double range gives an infinity of its
//   sign, one below it 0 or the nearest subnormal.
// - _wtoi: leading white space, an optional sign, decimal digits; no number gives 0; a value beyond the int
//   range gives INT_MAX or INT_MIN.
#pragma once

#include "platform/com/Types.h"

double _wtof(const WCHAR* str);
int _wtoi(const WCHAR* str);
