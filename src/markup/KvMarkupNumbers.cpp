/*
 * Turns numbers into markup text and back without depending on the locale, so the decimal sign is
 * a point in both directions. Writing goes through one template over to_chars. Reading takes the
 * longest number at the front, ignores what follows it and reports no errors: text without a
 * number gives zero.
 */
#include "src/markup/KvMarkupNumbers.h"

#include "platform/com/CString.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>
#include <type_traits>

namespace {

bool IsBlank(char16_t c) {
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

// The characters to_chars wrote, as UTF-16; to_chars writes as printf does in the "C" locale. A value that
// is not finite goes through the platform's printf, which spells it.
template <class Value, class... Format>
std::u16string Written(const char16_t* i_pszPrintf, Value i_Value, Format... i_Format) {
    // The test is made at compile time, so the integer case never reaches isfinite.
    if constexpr (std::is_floating_point_v<Value>) {
        if (!std::isfinite(i_Value)) {
            CString text;
            text.Format(i_pszPrintf, i_Value);
            return std::u16string(text.View());
        }
    }
    // Room for the 309 digits of the largest double written whole.
    std::array<char, 320> units{};
    const auto result = std::to_chars(units.data(), units.data() + units.size(), i_Value, i_Format...);
    return std::u16string(units.data(), result.ptr);
}

} // namespace

std::u16string KvMarkupG(double i_dValue) {
    // Six significant digits are kept: 0.1234567 becomes "0.123457" and 1234567 becomes
    // "1.23457e+06".
    return Written(u"%g", i_dValue, std::chars_format::general, 6);
}

std::u16string KvMarkupWhole(double i_dValue) {
    return Written(u"%.0f", i_dValue, std::chars_format::fixed, 0);
}

std::u16string KvMarkupInt(long long i_lValue) {
    return Written(u"%lld", i_lValue);
}

double KvMarkupToDouble(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    std::string number;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        number += static_cast<char>(text[i++]);
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i, ++digits)
        number += static_cast<char>(text[i]);
    if (i < text.size() && text[i] == u'.') {
        number += '.';
        for (++i; i < text.size() && IsDigit(text[i]); ++i, ++digits)
            number += static_cast<char>(text[i]);
    }
    // A lone sign or point counts as no number.
    if (digits == 0)
        return 0.0;
    // The exponent is gathered aside and joined only once a digit is found, so "2em" and "2e+"
    // both read as 2, while "1.5e3" reads as 1500.
    if (i < text.size() && (text[i] == u'e' || text[i] == u'E')) {
        std::size_t j = i + 1;
        std::string exponent = "e";
        if (j < text.size() && (text[j] == u'+' || text[j] == u'-'))
            exponent += static_cast<char>(text[j++]);
        if (j < text.size() && IsDigit(text[j])) {
            for (; j < text.size() && IsDigit(text[j]); ++j)
                exponent += static_cast<char>(text[j]);
            number += exponent;
        }
    }
    const char* first = number.data();
    // from_chars accepts a leading minus but not a plus.
    if (*first == '+')
        ++first;
    double value = 0.0;
    const auto result = std::from_chars(first, number.data() + number.size(), value);
    // A value out of range, such as "1e999", gives 0 rather than infinity.
    return result.ec == std::errc() && std::isfinite(value) ? value : 0.0;
}

int KvMarkupToInt(std::u16string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    long long value = 0;
    // Capping at every step keeps any run of digits from overflowing. The cap is one above INT_MAX
    // so that "-2147483648" is still read exactly, while "2147483648" is clamped to 2147483647.
    for (; i < text.size() && IsDigit(text[i]); ++i)
        value = std::min<long long>(value * 10 + (text[i] - u'0'), static_cast<long long>(INT_MAX) + 1);
    value = negative ? -value : value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}
