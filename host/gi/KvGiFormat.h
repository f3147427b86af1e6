// Text forms shared by the host's devices: numbers in the "C" locale with a fixed number of significant
// digits, colours, result codes and UTF-16 text as UTF-8.
#pragma once

#include "platform/com/Types.h"

#include <string>
#include <string_view>

// Shortest of %.<digits>g in the "C" locale whatever the process locale is; -0 prints as 0, a NaN as "nan"
// and infinities as "inf" and "-inf".
std::string KvGiFormatNumber(double i_dValue, int i_iDigits = 6);

// "0x" and at least six upper-case hex digits: the COLORREF value as written (0x0000FF is red).
std::string KvGiFormatColorRef(DWORD i_dwColor);

// "#rrggbb" from the low 24 bits of a COLORREF.
std::string KvGiFormatHtmlColor(DWORD i_dwColor);

// The name of the result codes the devices answer (S_FALSE, E_FAIL, ...), else "0x" and eight hex digits.
std::string KvGiFormatHResult(HRESULT i_hr);

// UTF-8 of UTF-16 text; a lone surrogate becomes U+FFFD.
std::string KvGiUtf8(std::u16string_view i_Text);
