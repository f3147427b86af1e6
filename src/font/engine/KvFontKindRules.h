// Which of a run's two fonts, the E (Western) or the C (Chinese, big font) one, serves a character. There is
// no single rule: each place of the engine and the glyph tree draws the line in its own spot, and the texts
// stored with one rule must measure and draw as they always have, so each rule has its own predicate here.
#pragma once

#include "platform/com/Types.h"

// A character glyph's kind (CKvCharGlyph::GetCharType): codes up to 256 and the empty-set sign U+2205 are E.
// 256 counts as E because the kind compares "above 256"; U+2205 because every E shape font draws the sign.
constexpr bool KvIsECharCode(WCHAR code) {
    return code <= 256 || code == 0x2205;
}

// A string glyph's kind by its first character, and the E/C test of CKvGlyphTools::IsHaveTrueType: codes up
// to 256 are E. Unlike a character glyph, U+2205 counts as C: a run of that sign is measured as big-font
// text.
constexpr bool KvIsERunCode(WCHAR code) {
    return code <= 256;
}

// The font name the chapter makes a character glyph with (CKvGlyphCompChapter::CreateGlyph): codes below 256
// and U+2205 take the E font. 256 takes the C font here, one code short of the character glyph's own kind,
// because the name is chosen before the glyph exists and asks "is it a one-byte code".
constexpr bool KvIsEFontNameCode(WCHAR code) {
    return code < 256 || code == 0x2205;
}

// The font name of a composite glyph's text units (the faces and tolerance texts of KvCompCharText), and the
// metric block of a blank (CKvCharGlyph::GenerateBlank): one-byte codes only, so U+2205 and the ideographic
// space U+3000 take the C font.
constexpr bool KvIsEUnitCode(WCHAR code) {
    return code < 256;
}

// A shape character's kind, first step (CKvShapeCharGlyph::GetCharType): codes from 257 on are C, except
// U+2205, which the E shape font draws. The remaining codes are E when KvIsShapeECode holds, otherwise C
// exactly when the C font's code page makes them a two-byte character.
constexpr bool KvIsShapeCCode(WCHAR code) {
    return code >= 257 && code != 0x2205;
}

// The one-byte codes a shape character always takes from the E font whatever the C font's code page makes of
// them: the degree and plus-minus signs and the codes 242 and 249 of the shape fonts' symbol slots.
constexpr bool KvIsShapeECode(WCHAR code) {
    return code == 176 || code == 177 || code == 242 || code == 249;
}
