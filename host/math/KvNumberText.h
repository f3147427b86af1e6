// Numbers as text the way the host writes them in drawings: fixed-point decimal in the "C" locale whatever
// the process locale is, rounding to a multiple, zero suppression, the decimal character of a style, and
// angles as degrees, minutes and seconds with the markup's degree code "%d".
#pragma once

#include "platform/com/Types.h"

#include <string>

// The most digits after the point the host writes.
inline constexpr int kKvMaxNumberPrec = 15;

// Zero suppression bits of the styles: leading drops the 0 before the point of a value below 1 ("0.50" ->
// ".50"), trailing drops zeros at the end of the decimals and a point left bare ("2.500" -> "2.5", "3.00" ->
// "3"). A number that would be left without digits stays "0".
inline constexpr SHORT kKvZeroSuppressLeading = 1;
inline constexpr SHORT kKvZeroSuppressTrailing = 2;

// The value rounded to the nearest multiple of i_dRound when that is positive, then written with i_iPrec
// digits after "." (no "." for 0). A value that comes out as zero has no minus sign. False (o_Text untouched)
// for a value or rounding that is not finite, a negative rounding or a precision outside 0..kKvMaxNumberPrec.
bool KvFormatFixed(double i_dValue, int i_iPrec, double i_dRound, std::u16string& o_Text);

// Applies the zero suppression bits to a number text whose decimal character is i_chDecimal; text after the
// number (a unit, a mark) is kept.
void KvSuppressZeros(std::u16string& io_Text, SHORT i_sBits, char16_t i_chDecimal = u'.');

// Replaces the first "." by the decimal character.
void KvSetDecimalChar(std::u16string& io_Text, char16_t i_chDecimal);

// The largest angle and precision KvFormatDms writes.
inline constexpr double kKvMaxDmsDegrees = 1e9;
inline constexpr int kKvMaxDmsPrec = 8;

// The magnitude of an angle in degrees as degrees, minutes and seconds: i_iPrec 0 whole degrees ("30%d"),
// 1 and 2 degrees and whole minutes ("30%d15'"), 3 and 4 degrees, minutes and whole seconds
// ("30%d15'20\""), 5 to kKvMaxDmsPrec the seconds with i_iPrec - 4 decimals (more is taken as kKvMaxDmsPrec).
// The value is rounded at the last part written before it is split, so that no part reaches 60. False for a
// value that is not finite or above kKvMaxDmsDegrees.
bool KvFormatDms(double i_dDegrees, int i_iPrec, std::u16string& o_Text);
