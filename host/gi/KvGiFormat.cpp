#include "host/gi/KvGiFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>

std::string KvGiFormatNumber(double i_dValue, int i_iDigits) {
    if (std::isnan(i_dValue))
        return "nan";
    if (std::isinf(i_dValue))
        return i_dValue > 0 ? "inf" : "-inf";
    if (i_dValue == 0.0)
        return "0";
    // to_chars is independent of the process locale, unlike printf.
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof(buf), i_dValue, std::chars_format::general, i_iDigits);
    return std::string(buf, res.ptr);
}

namespace {

std::string Hex(DWORD i_dwValue, int i_iMinDigits) {
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%0*X", i_iMinDigits, static_cast<unsigned>(i_dwValue));
    return buf;
}

} // namespace

std::string KvGiFormatColorRef(DWORD i_dwColor) {
    return "0x" + Hex(i_dwColor, 6);
}

std::string KvGiFormatHtmlColor(DWORD i_dwColor) {
    char buf[8];
    std::snprintf(buf, sizeof(buf), "#%02x%02x%02x", static_cast<unsigned>(GetRValue(i_dwColor)),
                  static_cast<unsigned>(GetGValue(i_dwColor)), static_cast<unsigned>(GetBValue(i_dwColor)));
    return buf;
}

std::string KvGiFormatHResult(HRESULT i_hr) {
    struct Name {
        HRESULT hr;
        const char* text;
    };
    static constexpr Name kNames[] = {
        {S_OK, "S_OK"},
        {S_FALSE, "S_FALSE"},
        {E_FAIL, "E_FAIL"},
        {E_INVALIDARG, "E_INVALIDARG"},
        {E_POINTER, "E_POINTER"},
        {E_NOTIMPL, "E_NOTIMPL"},
        {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {E_UNEXPECTED, "E_UNEXPECTED"},
    };
    for (const Name& n : kNames)
        if (n.hr == i_hr)
            return n.text;
    return "0x" + Hex(static_cast<DWORD>(i_hr), 8);
}

std::string KvGiUtf8(std::u16string_view i_Text) {
    std::string out;
    out.reserve(i_Text.size());
    for (std::size_t i = 0; i < i_Text.size(); ++i) {
        char32_t c = i_Text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < i_Text.size() && i_Text[i + 1] >= 0xDC00 &&
            i_Text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (i_Text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}
