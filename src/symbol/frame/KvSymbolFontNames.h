// The names of the drafting-symbol fonts, by role. The first symbol font draws the characteristic letters and
// the material-condition letters; the second holds further symbol shapes. Each exists as a TrueType face and
// as a shape font; which form a symbol uses follows the kind of its text style's font.
#pragma once

#include <string_view>

namespace pravel::symbol {

// The font names the frame writes as the font of its symbol letters.
inline constexpr std::u16string_view kSymbolFontTrueType = u"RIROR";
inline constexpr std::u16string_view kSymbolFontShape = u"RIROR.shx";
// The second symbol font's names.
inline constexpr std::u16string_view kSecondSymbolFontTrueType = u"KVGDTSHP";
inline constexpr std::u16string_view kSecondSymbolFontShape = u"KVGDTSHP.shx";
// The shape font that markup commands name for the first symbol font; served by the same font as
// kSymbolFontShape.
inline constexpr std::u16string_view kSymbolFontShapeAlias = u"KVGDT.shx";

// The font commands of the markup (each runs to the next ";"), in the TrueType and the shape form.
inline constexpr std::u16string_view kSymbolFontCmdTrueType = u"\\fRIROR|b0|i0";
inline constexpr std::u16string_view kSymbolFontCmdShape = u"\\FKVGDT.shx";
inline constexpr std::u16string_view kSecondSymbolFontCmdTrueType = u"\\fKVGDTSHP|b0|i0";
inline constexpr std::u16string_view kSecondSymbolFontCmdShape = u"\\FKVGDTSHP.shx";
// The beginnings of the TrueType commands, with whatever parameters follow them up to the ";".
inline constexpr std::u16string_view kSymbolFontCmdTrueTypeHead = u"\\fRIROR";
inline constexpr std::u16string_view kSecondSymbolFontCmdTrueTypeHead = u"\\fKVGDTSHP";

} // namespace pravel::symbol
