// Conversions between UTF-8 and UTF-16 for the platform layer (paths, code page 65001, diagnostics). Invalid
// input (ill-formed UTF-8, unpaired surrogates) becomes U+FFFD, one per maximal ill-formed subpart as the
// Unicode standard recommends; the Decode/Encode forms also say whether anything was replaced.
#pragma once

#include <string>
#include <string_view>

namespace pravel::win {

std::u16string Utf8ToUtf16(std::string_view s);
std::string Utf16ToUtf8(std::u16string_view s);

// Append the conversion of s to out and return true when s was well formed. With bStopAtError the conversion
// ends at the first ill-formed sequence (out then holds what came before it).
bool DecodeUtf8(std::string_view s, std::u16string& out, bool bStopAtError = false);
bool EncodeUtf8(std::u16string_view s, std::string& out, bool bStopAtError = false);

} // namespace pravel::win
