/*
 * Implements a UTF-16 string class kept in one std::u16string, with case mapping and a
 * printf-style formatter written for it. Searching, cutting and editing work on int positions that
 * are checked or clamped before they reach the standard string, and -1 stands for "not found".
 * Formatting parses each conversion into a FormatSpec, reads its argument from the va_list and
 * appends a padded field to a separate buffer, which replaces or extends the text once complete.
 * Narrow text enters through the ANSI code page. Code that writes through a raw buffer pointer has
 * to release the buffer afterwards so that the length is right again.
 */
#include "platform/com/CString.h"

#include "platform/com/AtlBaseModule.h"
#include "platform/win/CodePage.h"
#include "platform/win/Resource.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace pravel::com {

// Maps one unit to one unit through fixed ranges, so a string keeps its length when its case
// changes. Units outside the ranges come back unchanged; 0xDF, for example, stays 0xDF because its
// capital form is not a single-unit offset here.
char16_t ToUpperUnit(char16_t c) noexcept {
    if (c < 0x80)
        return (c >= u'a' && c <= u'z') ? static_cast<char16_t>(c - 32) : c;
    // In these alphabets the capital lies 32 below, as in 0xE9 to 0xC9. The exclusions matter:
    // 0xF7 is the division sign, and 0x3C2 minus 32 would give 0x3A2, which is no letter.
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3CB && c != 0x3C2) ||
        (c >= 0x430 && c <= 0x44F) || (c >= 0xFF41 && c <= 0xFF5A))
        return static_cast<char16_t>(c - 32);
    // The capital of 0xFF lies outside Latin-1; subtracting 32 would wrongly give 0xDF.
    if (c == 0xFF)
        return 0x178;
    // Latin Extended-A pairs: upper case on the even unit in some runs, on the odd unit in others.
    if ((c >= 0x101 && c <= 0x12F && c % 2 == 1) || (c >= 0x133 && c <= 0x137 && c % 2 == 1) ||
        (c >= 0x14B && c <= 0x177 && c % 2 == 1) || (c >= 0x13A && c <= 0x148 && c % 2 == 0) ||
        (c >= 0x17A && c <= 0x17E && c % 2 == 0))
        return static_cast<char16_t>(c - 1);
    if (c == 0x3C2) // final sigma
        return 0x3A3;
    if (c == 0x3AC)
        return 0x386;
    // The accented Greek vowels have their own offsets: 0x3AD - 37 is 0x388, and further down
    // 0x3CD - 63 is 0x38E.
    if (c >= 0x3AD && c <= 0x3AF)
        return static_cast<char16_t>(c - 37);
    if (c == 0x3CC)
        return 0x38C;
    if (c >= 0x3CD && c <= 0x3CE)
        return static_cast<char16_t>(c - 63);
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<char16_t>(c - 80);
    return c;
}

// The counterpart of ToUpperUnit, also used to fold case in CompareNoCase. It is not an exact
// inverse: final sigma 0x3C2 goes up to 0x3A3, which comes down as 0x3C3. A range changed in one
// function needs the matching change in the other.
char16_t ToLowerUnit(char16_t c) noexcept {
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    if ((c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3AB && c != 0x3A2) ||
        (c >= 0x410 && c <= 0x42F) || (c >= 0xFF21 && c <= 0xFF3A))
        return static_cast<char16_t>(c + 32);
    if (c == 0x178)
        return 0xFF;
    // The runs skip 0x130 and 0x131, the dotted capital and dotless small i, because adding or
    // subtracting 1 would pair them with each other.
    if ((c >= 0x100 && c <= 0x12E && c % 2 == 0) || (c >= 0x132 && c <= 0x136 && c % 2 == 0) ||
        (c >= 0x14A && c <= 0x176 && c % 2 == 0) || (c >= 0x139 && c <= 0x147 && c % 2 == 1) ||
        (c >= 0x179 && c <= 0x17D && c % 2 == 1))
        return static_cast<char16_t>(c + 1);
    if (c == 0x386)
        return 0x3AC;
    if (c >= 0x388 && c <= 0x38A)
        return static_cast<char16_t>(c + 37);
    if (c == 0x38C)
        return 0x3CC;
    if (c >= 0x38E && c <= 0x38F)
        return static_cast<char16_t>(c + 63);
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 80);
    return c;
}

} // namespace pravel::com

namespace {

using pravel::com::ToLowerUnit;
using pravel::com::ToUpperUnit;

// Lets a null pointer act as an empty string in the callers; otherwise the length is found by
// scanning to the NUL.
std::u16string_view ViewOf(const char16_t* psz) {
    return psz == nullptr ? std::u16string_view() : psz;
}

int Sign(int c) {
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// Clamps a start and a count to the string as ATL's Mid does; 64-bit arithmetic keeps huge counts from
// wrapping.
void ClampRange(int length, int& iFirst, int& nCount) {
    // A negative start moves to 0 without shortening the count: start -2 and count 3 on "abcde"
    // select "abc".
    if (iFirst < 0)
        iFirst = 0;
    if (nCount < 0)
        nCount = 0;
    // With length 5, start 3 and count 10 become count 2. A start of 7 gives -2 here, which the
    // last test turns into 0; the start itself stays beyond the end, so callers must check the
    // count before using it.
    if (static_cast<std::int64_t>(iFirst) + nCount > length)
        nCount = length - iFirst;
    if (iFirst > length)
        nCount = 0;
}

// ---- Formatting ----

struct FormatSpec {
    // One parsed conversion: FormatInto fills it, and the Format functions below read it.
    bool bLeft = false;
    bool bPlus = false;
    bool bSpace = false;
    bool bAlt = false;
    bool bZero = false;
    // Not negative: a negative "*" width is turned into bLeft plus its magnitude, so the cast to
    // std::size_t in AppendField cannot wrap.
    int nWidth = 0;
    int nPrecision = -1; // -1: none given
    // Default and Long both read a 32-bit integer, but they stay distinct because Long makes %S
    // and %C take wide text.
    enum class Size { Default, Char, Short, Long, LongLong, Pointer, LongDouble, Wide } size = Size::Default;
};

void AppendAscii(std::u16string& out, std::string_view s) {
    // The cast through unsigned char stops a negative char from being sign-extended into a unit
    // such as 0xFFxx.
    for (char c : s)
        out.push_back(static_cast<unsigned char>(c));
}

// Places prefix (sign, "0x") and body in the field: left-justified, zero-padded after the prefix, or
// right-justified.
void AppendField(std::u16string& out, std::u16string_view prefix, std::u16string_view body,
                 const FormatSpec& conversion, bool bZeroPad) {
    // With width 8, prefix "0x" and body "1f", used is 4 and pad is 4. The three layouts are then
    // "0x1f" followed by four spaces, "0x00001f", and four spaces followed by "0x1f". Text longer
    // than the width is not cut.
    const std::size_t used = prefix.size() + body.size();
    const std::size_t pad = static_cast<std::size_t>(conversion.nWidth) > used ? conversion.nWidth - used : 0;
    // Tested before zero padding, so "-" overrides "0"; zeros added on the right would change a
    // number's value.
    if (conversion.bLeft) {
        out += prefix;
        out += body;
        out.append(pad, u' ');
    } else if (bZeroPad) {
        out += prefix;
        out.append(pad, u'0');
        out += body;
    } else {
        out.append(pad, u' ');
        out += prefix;
        out += body;
    }
}

void AppendAsciiField(std::u16string& out, std::string_view prefix, std::string_view body,
                      const FormatSpec& conversion, bool bZeroPad) {
    std::u16string p, b;
    AppendAscii(p, prefix);
    AppendAscii(b, body);
    AppendField(out, p, b, conversion, bZeroPad);
}

// The list is taken by reference so that each read moves the caller's position on. Variadic calls
// promote char and short to int, so those are read as int and then narrowed: 300 with "hh" gives
// 44.
std::int64_t ReadSigned(va_list& args, FormatSpec::Size size) {
    switch (size) {
    case FormatSpec::Size::Char:
        return static_cast<signed char>(va_arg(args, int));
    case FormatSpec::Size::Short:
        return static_cast<short>(va_arg(args, int));
    case FormatSpec::Size::LongLong:
        return va_arg(args, long long);
    case FormatSpec::Size::Pointer:
        return va_arg(args, std::intptr_t);
    default: // "l" is 32 bits, as on the original platform
        return va_arg(args, int);
    }
}

// The unsigned twin of ReadSigned, with the same promotion rule: 0x12345 with "h" gives 0x2345.
std::uint64_t ReadUnsigned(va_list& args, FormatSpec::Size size) {
    switch (size) {
    case FormatSpec::Size::Char:
        return static_cast<unsigned char>(va_arg(args, unsigned int));
    case FormatSpec::Size::Short:
        return static_cast<unsigned short>(va_arg(args, unsigned int));
    case FormatSpec::Size::LongLong:
        return va_arg(args, unsigned long long);
    case FormatSpec::Size::Pointer:
        return va_arg(args, std::uintptr_t);
    default:
        return va_arg(args, unsigned int);
    }
}

void FormatInteger(std::u16string& out, const FormatSpec& conversion, char conv, va_list& args) {
    const bool bSigned = conv == 'd' || conv == 'i';
    std::uint64_t magnitude = 0;
    bool bNegative = false;
    if (bSigned) {
        const std::int64_t v = ReadSigned(args, conversion.size);
        bNegative = v < 0;
        // Negating in unsigned arithmetic avoids signed overflow for the smallest 64-bit value,
        // whose magnitude 2^63 does not fit in std::int64_t.
        magnitude = bNegative ? ~static_cast<std::uint64_t>(v) + 1 : static_cast<std::uint64_t>(v);
    } else {
        magnitude = ReadUnsigned(args, conversion.size);
    }
    const int base = (conv == 'x' || conv == 'X') ? 16 : (conv == 'o' ? 8 : 10);
    // The longest case is a 64-bit value in octal, 22 digits, and std::to_chars writes no
    // terminator.
    char digits[32];
    std::size_t nDigits = 0;
    // An explicit precision of 0 prints no digits for the value 0, so nDigits stays 0 and the
    // field holds at most a sign, an octal "0" from "#", and padding.
    if (!(conversion.nPrecision == 0 && magnitude == 0))
        nDigits = static_cast<std::size_t>(
            std::to_chars(digits, digits + sizeof(digits), magnitude, base).ptr - digits);
    std::string body;
    // For integers the precision is a minimum digit count: "%.5d" with 42 gives "00042".
    if (conversion.nPrecision > 0 && static_cast<std::size_t>(conversion.nPrecision) > nDigits)
        body.append(conversion.nPrecision - nDigits, '0');
    body.append(digits, nDigits);
    if (conv == 'X')
        std::transform(body.begin(), body.end(), body.begin(), [](char c) { return c >= 'a' ? c - 32 : c; });
    // "#" guarantees a leading 0 in octal, so 15 gives "017". No second zero is added when the
    // precision has already supplied one.
    if (conv == 'o' && conversion.bAlt && (body.empty() || body[0] != '0'))
        body.insert(body.begin(), '0');
    // The sign or "0x" is kept apart from the digits so that zero padding falls between them:
    // "%+06d" with 42 gives "+00042".
    std::string prefix;
    if (bSigned) {
        if (bNegative)
            prefix = "-";
        else if (conversion.bPlus)
            prefix = "+";
        else if (conversion.bSpace)
            prefix = " ";
    } else if (conversion.bAlt && magnitude != 0 && base == 16) {
        prefix = conv == 'X' ? "0X" : "0x";
    }
    // A given precision cancels the "0" flag: "%08.3d" with 42 is padded with spaces to "
    // 042".
    AppendAsciiField(out, prefix, body, conversion, conversion.bZero && conversion.nPrecision < 0);
}

// The precision must be 0 or more because it sizes the buffer; FormatFloat replaces the -1 of
// "none given" before calling.
std::string ToChars(double v, std::chars_format fmt, int precision) {
    // Room for 309 integer digits, the point, the precision and an exponent.
    std::string buf(static_cast<std::size_t>(precision) + 340, '\0');
    auto r = std::to_chars(buf.data(), buf.data() + buf.size(), v, fmt, precision);
    buf.resize(static_cast<std::size_t>(r.ptr - buf.data()));
    return buf;
}

// Decimal exponent of v as %e would print it with the given precision.
int DecimalExponent(double v, int precision) {
    if (v == 0)
        return 0;
    // The exponent is read from the rounded text, since rounding can raise it: 9.9996 with
    // precision 3 prints as "1.000e+01", so the result is 1 and not 0.
    const std::string s = ToChars(v, std::chars_format::scientific, precision);
    const std::size_t e = s.find('e');
    int exponent = 0;
    // std::from_chars does not accept a plus sign, so "e+05" is read two characters after the
    // start of "e", while "e-05" keeps its minus.
    std::from_chars(s.data() + e + (s[e + 1] == '+' ? 2 : 1), s.data() + s.size(), exponent);
    return exponent;
}

// Removes only fraction zeros and leaves an exponent in place: "1.500e+10" becomes "1.5e+10". Text
// without a point is left alone, so the zeros of "100" survive.
void StripTrailingZeros(std::string& s) {
    const std::size_t point = s.find('.');
    if (point == std::string::npos)
        return;
    std::size_t end = s.find('e');
    if (end == std::string::npos)
        end = s.size();
    std::size_t last = end;
    while (last > point + 1 && s[last - 1] == '0')
        --last;
    // No fraction digit is left, so the point goes too: "3.000" becomes "3".
    if (last == point + 1)
        --last;
    s.erase(last, end - last);
}

// Serves the "#" flag. The point goes before an exponent, so "1e+05" becomes "1.e+05"; "p" is the
// exponent mark of the hexadecimal form.
void EnsurePoint(std::string& s) {
    if (s.find('.') != std::string::npos)
        return;
    const std::size_t e = s.find_first_of("ep");
    s.insert(e == std::string::npos ? s.size() : e, 1, '.');
}

void FormatFloat(std::u16string& out, const FormatSpec& conversion, char conv, va_list& args) {
    const double v = va_arg(args, double);
    const char lower = static_cast<char>(conv | 0x20);
    const bool bUpper = conv != lower;
    const double a = std::fabs(v);
    // std::signbit also catches negative zero, which prints as "-0.000000". The digits are made
    // from the absolute value, so the sign appears only in the prefix.
    std::string prefix = std::signbit(v) ? "-" : (conversion.bPlus ? "+" : (conversion.bSpace ? " " : ""));
    std::string body;
    const bool bFinite = std::isfinite(v);
    const int precision = conversion.nPrecision < 0 ? 6 : conversion.nPrecision;
    if (std::isnan(v)) {
        body = "nan";
    } else if (std::isinf(v)) {
        body = "inf";
    } else if (lower == 'f') {
        body = ToChars(a, std::chars_format::fixed, precision);
    } else if (lower == 'e') {
        body = ToChars(a, std::chars_format::scientific, precision);
    } else if (lower == 'g') {
        // The rule of %g: with P significant digits and decimal exponent X, fixed notation when P > X >= -4.
        const int p = precision == 0 ? 1 : precision;
        // P significant digits mean P - 1 digits after the point in scientific form. With P = 6,
        // 1234567 has X = 6 and becomes "1.23457e+06"; 0.0001 has X = -4 and is printed fixed with
        // 9 decimals, then stripped to "0.0001".
        const int x = DecimalExponent(a, p - 1);
        body = (p > x && x >= -4) ? ToChars(a, std::chars_format::fixed, p - 1 - x)
                                  : ToChars(a, std::chars_format::scientific, p - 1);
        if (!conversion.bAlt)
            StripTrailingZeros(body);
    } else { // 'a'
        char buf[64];
        auto r = conversion.nPrecision < 0 ? std::to_chars(buf, buf + sizeof(buf), a, std::chars_format::hex)
                                           : std::to_chars(buf, buf + sizeof(buf), a, std::chars_format::hex,
                                                           std::min(conversion.nPrecision, 13));
        body.assign(buf, r.ptr);
        // A double has 52 fraction bits, which 13 hexadecimal digits show exactly, so any further
        // precision is zeros placed before the "p" exponent. This also keeps the number within the
        // 64-character buffer.
        if (conversion.nPrecision > 13)
            body.insert(body.find('p'), static_cast<std::size_t>(conversion.nPrecision - 13), '0');
        // std::to_chars writes no "0x". Putting it in the prefix keeps it after the sign and ahead
        // of any zero padding.
        prefix += "0x";
    }
    if (bFinite && conversion.bAlt)
        EnsurePoint(body);
    if (bUpper) {
        std::transform(body.begin(), body.end(), body.begin(), [](char c) { return c >= 'a' ? c - 32 : c; });
        std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                       [](char c) { return c == 'x' ? 'X' : c; });
    }
    // Infinities and NaN are padded with spaces even with the "0" flag, since zeros would make no
    // sense before "inf".
    AppendAsciiField(out, prefix, body, conversion, conversion.bZero && bFinite);
}

// Narrow text of %S and %C goes through the ANSI code page.
std::u16string FromNarrow(std::string_view s) {
    return pravel::win::MultiByteToU16(CP_ACP, s);
}

void FormatString(std::u16string& out, const FormatSpec& conversion, bool bWide, va_list& args) {
    // Owns the converted text that body views, so it must live until AppendField has copied it.
    std::u16string narrow;
    std::u16string_view body;
    if (bWide) {
        const char16_t* p = va_arg(args, const char16_t*);
        if (p == nullptr)
            p = u"(null)";
        std::size_t n = 0;
        // The precision is tested before p[n] is read, so "%.3s" works on three units that have no
        // terminator.
        while ((conversion.nPrecision < 0 || n < static_cast<std::size_t>(conversion.nPrecision)) &&
               p[n] != 0)
            ++n;
        body = std::u16string_view(p, n);
    } else {
        const char* p = va_arg(args, const char*);
        if (p == nullptr)
            p = "(null)";
        std::size_t n = 0;
        while ((conversion.nPrecision < 0 || n < static_cast<std::size_t>(conversion.nPrecision)) &&
               p[n] != 0)
            ++n;
        // For narrow text the precision has counted source bytes, while the width in AppendField
        // counts the UTF-16 units after conversion.
        narrow = FromNarrow(std::string_view(p, n));
        body = narrow;
    }
    // The "0" flag applies to text as well: "%05s" with "ab" gives "000ab".
    AppendField(out, {}, body, conversion, conversion.bZero);
}

void FormatChar(std::u16string& out, const FormatSpec& conversion, bool bWide, va_list& args) {
    const int v = va_arg(args, int);
    std::u16string body;
    if (bWide) {
        body.push_back(static_cast<char16_t>(v));
    } else {
        const char c = static_cast<char>(v);
        // A zero character becomes one NUL unit in the output and counts towards the width; it
        // does not end the formatting.
        body = c == 0 ? std::u16string(1, u'\0') : FromNarrow(std::string_view(&c, 1));
    }
    AppendField(out, {}, body, conversion, conversion.bZero);
}

void FormatPointer(std::u16string& out, const FormatSpec& conversion, va_list& args) {
    const auto v = reinterpret_cast<std::uintptr_t>(va_arg(args, void*));
    // The length is fixed by the pointer size, 16 digits for 8-byte pointers, with no "0x". The
    // loop fills from the right, the lowest four bits going last.
    std::string body(2 * sizeof(void*), '0');
    for (std::size_t i = 0; i < body.size(); ++i)
        body[body.size() - 1 - i] = "0123456789ABCDEF"[(v >> (4 * i)) & 0xF];
    AppendAsciiField(out, {}, body, conversion, false);
}

// Reads a width or precision number, stopping growth at the limit.
int ReadNumber(const char16_t*& p) {
    // With no digit at p the result is 0, so "%d" has width 0 and "%.f" has precision 0.
    int n = 0;
    while (*p >= u'0' && *p <= u'9') {
        if (n <= CString::kMaxFormatWidth)
            n = n * 10 + (*p - u'0');
        // Digits past the limit are still consumed; otherwise the rest of the number would be
        // taken for the conversion letter.
        ++p;
    }
    return std::min(n, CString::kMaxFormatWidth);
}

// Reads a length modifier; the longer spellings come first so that "I64" is not taken for "I".
FormatSpec::Size ReadSizeModifier(const char16_t*& p) {
    using Size = FormatSpec::Size;
    struct Modifier {
        std::u16string_view text;
        Size size;
    };
    static constexpr Modifier kModifiers[] = {
        {u"I64", Size::LongLong}, {u"I32", Size::Default}, {u"hh", Size::Char},   {u"ll", Size::LongLong},
        {u"I", Size::Pointer},    {u"z", Size::Pointer},   {u"t", Size::Pointer}, {u"j", Size::LongLong},
        {u"q", Size::LongLong},   {u"h", Size::Short},     {u"l", Size::Long},    {u"w", Size::Wide},
        {u"L", Size::LongDouble},
    };
    // The first full match wins, so table order decides: "hh" must precede "h" and "ll" must
    // precede "l". p moves only on a full match, so a partial one such as "I6" falls through to
    // "I".
    for (const Modifier& m : kModifiers) {
        std::size_t n = 0;
        while (n < m.text.size() && p[n] == m.text[n]) // p is NUL-terminated: a mismatch stops at its end
            ++n;
        if (n == m.text.size()) {
            p += n;
            return m.size;
        }
    }
    return Size::Default;
}

// Copies literal runs and handles one conversion per round. Arguments must be read in the order
// width, precision, value, because that is the order in which the caller passed them.
void FormatInto(std::u16string& out, const char16_t* fmt, va_list& args) {
    const char16_t* p = fmt;
    while (*p != 0) {
        if (*p != u'%') {
            const char16_t* start = p;
            while (*p != 0 && *p != u'%')
                ++p;
            out.append(start, p);
            continue;
        }
        // Remembers the "%" so that an unknown or cut-off conversion can be copied as it stands:
        // "50%" stays "50%". Such a conversion reads no value argument, though a "*" in it has
        // already read one.
        const char16_t* specStart = p++;
        FormatSpec conversion;
        // Flags may come in any order and repeat. A "0" here is a flag and not part of the width,
        // so "%08d" gives bZero and width 8.
        for (;; ++p) {
            if (*p == u'-')
                conversion.bLeft = true;
            else if (*p == u'+')
                conversion.bPlus = true;
            else if (*p == u' ')
                conversion.bSpace = true;
            else if (*p == u'#')
                conversion.bAlt = true;
            else if (*p == u'0')
                conversion.bZero = true;
            else
                break;
        }
        if (*p == u'*') {
            ++p;
            const int w = va_arg(args, int);
            // A negative "*" width means left-justified: -10 becomes bLeft with width 10.
            // INT32_MIN is handled apart because its negation overflows int.
            if (w < 0) {
                conversion.bLeft = true;
                conversion.nWidth =
                    w == INT32_MIN ? CString::kMaxFormatWidth : std::min(-w, CString::kMaxFormatWidth);
            } else {
                conversion.nWidth = std::min(w, CString::kMaxFormatWidth);
            }
        } else {
            conversion.nWidth = ReadNumber(p);
        }
        if (*p == u'.') {
            ++p;
            if (*p == u'*') {
                ++p;
                const int prec = va_arg(args, int);
                // A negative "*" precision counts as none given, which differs from 0: "%.*f" with
                // -1 prints six decimals.
                conversion.nPrecision = prec < 0 ? -1 : std::min(prec, CString::kMaxFormatWidth);
            } else {
                conversion.nPrecision = ReadNumber(p);
            }
        }
        conversion.size = ReadSizeModifier(p);
        const char16_t conv = *p;
        if (conv == 0) {
            out.append(specStart, p);
            break;
        }
        ++p;
        // Narrow for "h" and for the upper-case forms unless "l" or "w" asks for wide.
        using Size = FormatSpec::Size;
        const bool bNarrowSize = conversion.size == Size::Short || conversion.size == Size::Char;
        const bool bWideSize = conversion.size == Size::Long || conversion.size == Size::Wide;
        switch (conv) {
        case u'd':
        case u'i':
        case u'u':
        case u'x':
        case u'X':
        case u'o':
            FormatInteger(out, conversion, static_cast<char>(conv), args);
            break;
        case u'e':
        case u'E':
        case u'f':
        case u'F':
        case u'g':
        case u'G':
        case u'a':
        case u'A':
            FormatFloat(out, conversion, static_cast<char>(conv), args);
            break;
        case u's':
        case u'S':
            // "%s" is wide unless "h" or "hh" is given; "%S" is narrow unless "l" or "w" is given.
            // So "%hs" and "%S" read char text, and "%ls" and "%lS" read char16_t text.
            FormatString(out, conversion, conv == u's' ? !bNarrowSize : bWideSize, args);
            break;
        case u'c':
        case u'C':
            FormatChar(out, conversion, conv == u'c' ? !bNarrowSize : bWideSize, args);
            break;
        case u'p':
            FormatPointer(out, conversion, args);
            break;
        case u'n':
            (void)va_arg(args, void*); // stores nothing, as the original platform does by default
            break;
        case u'%':
            out.push_back(u'%');
            break;
        default:
            out.append(specStart, p);
            break;
        }
    }
}

} // namespace

CString::CString(PCXSTR psz) : m_str(ViewOf(psz)) {}

CString::CString(PCXSTR pch, int nLength) {
    // A null pointer is accepted only with length 0. The text is taken by count, so it may contain
    // NUL units and need not be terminated.
    if (nLength < 0 || (pch == nullptr && nLength > 0))
        AtlThrow(E_INVALIDARG);
    if (nLength > 0)
        m_str.assign(pch, static_cast<std::size_t>(nLength));
}

CString::CString(XCHAR ch, int nRepeat) {
    if (nRepeat > 0)
        m_str.assign(static_cast<std::size_t>(nRepeat), ch);
}

CString::CString(PCYSTR psz) {
    if (psz != nullptr)
        m_str = pravel::win::MultiByteToU16(CP_ACP, psz);
}

CString::CString(PCYSTR pch, int nLength) {
    if (nLength < 0 || (pch == nullptr && nLength > 0))
        AtlThrow(E_INVALIDARG);
    if (nLength > 0)
        m_str = pravel::win::MultiByteToU16(CP_ACP, std::string_view(pch, static_cast<std::size_t>(nLength)));
}

CString& CString::operator=(PCXSTR psz) {
    SetString(psz);
    return *this;
}

// The narrow text is converted into a temporary first, so the old text stays in place until the
// conversion has finished.
CString& CString::operator=(PCYSTR psz) {
    *this = CString(psz);
    return *this;
}

CString& CString::operator=(XCHAR ch) {
    m_str.assign(1, ch);
    return *this;
}

CString::XCHAR CString::GetAt(int iChar) const {
    // An index equal to the length is allowed and reads the terminating NUL; SetAt refuses that
    // index so that the terminator is not overwritten.
    if (iChar < 0 || iChar > GetLength())
        AtlThrow(E_INVALIDARG);
    return m_str.c_str()[iChar];
}

void CString::SetAt(int iChar, XCHAR ch) {
    if (iChar < 0 || iChar >= GetLength())
        AtlThrow(E_INVALIDARG);
    m_str[static_cast<std::size_t>(iChar)] = ch;
}

// Only ever lengthens the text, filling with NUL units, and GetLength counts them until
// ReleaseBuffer is called. For example, "abc" with 260 has length 260; after 10 units and a NUL
// are written, ReleaseBuffer(-1) brings it to 10. The pointer holds only until the string is next
// reallocated.
CString::PXSTR CString::GetBuffer(int nMinBufferLength) {
    if (nMinBufferLength > GetLength())
        m_str.resize(static_cast<std::size_t>(nMinBufferLength));
    return m_str.data();
}

// Sets the length exactly, cutting the text or filling it with NUL units; a negative length counts
// as 0.
CString::PXSTR CString::GetBufferSetLength(int nLength) {
    m_str.resize(static_cast<std::size_t>(std::max(nLength, 0)));
    return m_str.data();
}

void CString::ReleaseBuffer(int nNewLength) {
    // A negative length means "up to the first NUL". A length beyond the current one is ignored,
    // since that would expose units nobody wrote.
    if (nNewLength < 0)
        m_str.resize(std::char_traits<char16_t>::length(m_str.c_str()));
    else if (nNewLength < GetLength())
        m_str.resize(static_cast<std::size_t>(nNewLength));
}

void CString::Preallocate(int nLength) {
    if (nLength > 0)
        m_str.reserve(static_cast<std::size_t>(nLength));
}

void CString::Truncate(int nNewLength) {
    if (nNewLength >= 0 && nNewLength < GetLength())
        m_str.resize(static_cast<std::size_t>(nNewLength));
}

void CString::SetString(PCXSTR psz) {
    // psz may point into this string.
    if (psz == nullptr)
        m_str.clear();
    else
        m_str = std::u16string(psz);
}

// The temporary is built first, so pch may point into this string and invalid arguments throw
// before the old text is touched.
void CString::SetString(PCXSTR pch, int nLength) {
    *this = CString(pch, nLength);
}

void CString::Append(PCXSTR psz) {
    if (psz != nullptr)
        m_str += std::u16string(psz);
}

void CString::Append(PCXSTR pch, int nLength) {
    // Copying first lets pch point into this string, which may reallocate as it grows.
    m_str += CString(pch, nLength).m_str;
}

CString CString::Left(int nCount) const {
    return Mid(0, nCount);
}

CString CString::Mid(int iFirst) const {
    // A negative start yields the whole string. A start past the end makes the count negative,
    // which the other overload clamps to 0.
    return Mid(iFirst, GetLength() - std::max(iFirst, 0));
}

CString CString::Mid(int iFirst, int nCount) const {
    ClampRange(GetLength(), iFirst, nCount);
    // Returns before substr, which throws when the start lies beyond the end; ClampRange leaves
    // such a start as it is.
    if (nCount <= 0)
        return CString();
    return CString(m_str.substr(static_cast<std::size_t>(iFirst), static_cast<std::size_t>(nCount)));
}

CString CString::Right(int nCount) const {
    nCount = std::clamp(nCount, 0, GetLength());
    return CString(m_str.substr(m_str.size() - static_cast<std::size_t>(nCount)));
}

CString CString::SpanIncluding(PCXSTR pszCharSet) const {
    // No unit outside the set means the whole string qualifies. An empty or null set gives an
    // empty result, while in SpanExcluding it gives the whole string.
    std::size_t n = m_str.find_first_not_of(ViewOf(pszCharSet));
    return Left(n == std::u16string::npos ? GetLength() : static_cast<int>(n));
}

CString CString::SpanExcluding(PCXSTR pszCharSet) const {
    std::size_t n = m_str.find_first_of(ViewOf(pszCharSet));
    return Left(n == std::u16string::npos ? GetLength() : static_cast<int>(n));
}

// iStart is the cursor between calls: start at 0 and stop when it turns -1. On "a,,b" with ",",
// the calls give "a" (iStart 2), "b" (iStart 5), then an empty string with -1. Runs of delimiters
// yield no empty tokens, and calling again with -1 throws.
CString CString::Tokenize(PCXSTR pszTokens, int& iStart) const {
    if (iStart < 0)
        AtlThrow(E_INVALIDARG);
    const std::u16string_view tokens = ViewOf(pszTokens);
    if (iStart < GetLength()) {
        // With no delimiters the rest of the string is one token, and the next call ends the scan.
        if (tokens.empty()) {
            CString rest = Mid(iStart);
            iStart = GetLength();
            return rest;
        }
        const std::size_t from = m_str.find_first_not_of(tokens, static_cast<std::size_t>(iStart));
        if (from != std::u16string::npos) {
            std::size_t to = m_str.find_first_of(tokens, from);
            if (to == std::u16string::npos)
                to = m_str.size();
            // Steps over the delimiter. After the last token this can be one past the length,
            // which the range test above treats as the end.
            iStart = static_cast<int>(to) + 1;
            return CString(m_str.substr(from, to - from));
        }
    }
    iStart = -1;
    return CString();
}

int CString::Find(XCHAR ch, int iStart) const noexcept {
    if (iStart < 0 || iStart >= GetLength())
        return -1;
    const std::size_t at = m_str.find(ch, static_cast<std::size_t>(iStart));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(PCXSTR pszSub, int iStart) const noexcept {
    // Unlike the single-character search, a start equal to the length is accepted, so an empty
    // pszSub is found there.
    if (pszSub == nullptr || iStart < 0 || iStart > GetLength())
        return -1;
    const std::size_t at = m_str.find(pszSub, static_cast<std::size_t>(iStart));
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(XCHAR ch) const noexcept {
    const std::size_t at = m_str.rfind(ch);
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(PCXSTR pszCharSet) const noexcept {
    const std::u16string_view set = ViewOf(pszCharSet);
    const std::size_t at = set.empty() ? std::u16string::npos : m_str.find_first_of(set);
    return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Replace(XCHAR chOld, XCHAR chNew) {
    if (chOld == chNew)
        return 0;
    int nCount = 0;
    for (char16_t& c : m_str) {
        if (c == chOld) {
            c = chNew;
            ++nCount;
        }
    }
    return nCount;
}

int CString::Replace(PCXSTR pszOld, PCXSTR pszNew) {
    const std::u16string oldText(ViewOf(pszOld));
    const std::u16string newText(ViewOf(pszNew));
    // An empty pattern matches everywhere without moving from forward, so the loop below would not
    // end.
    if (oldText.empty())
        return 0;
    std::size_t at = m_str.find(oldText);
    if (at == std::u16string::npos)
        return 0;
    int nCount = 0;
    std::u16string result;
    result.reserve(m_str.size());
    std::size_t from = 0;
    // The search runs over the unchanged text and resumes after each match, so inserted text is
    // not searched again and "a" to "aa" terminates. Replacing "aa" with "b" in "aaaaa" matches at
    // 0 and 2, keeps the last "a", and gives "bba" with count 2.
    for (; at != std::u16string::npos; at = m_str.find(oldText, from)) {
        result.append(m_str, from, at - from);
        result += newText;
        from = at + oldText.size();
        ++nCount;
    }
    result.append(m_str, from);
    m_str = std::move(result);
    return nCount;
}

int CString::Remove(XCHAR chRemove) {
    const auto end = std::remove(m_str.begin(), m_str.end(), chRemove);
    // Must be counted before the erase, which invalidates both iterators.
    const int nCount = static_cast<int>(m_str.end() - end);
    m_str.erase(end, m_str.end());
    return nCount;
}

int CString::Insert(int iIndex, XCHAR ch) {
    // An index out of range is not an error: a negative one inserts at the front, one past the end
    // appends.
    iIndex = std::clamp(iIndex, 0, GetLength());
    m_str.insert(static_cast<std::size_t>(iIndex), 1, ch);
    return GetLength();
}

int CString::Insert(int iIndex, PCXSTR psz) {
    iIndex = std::clamp(iIndex, 0, GetLength());
    m_str.insert(static_cast<std::size_t>(iIndex), std::u16string(ViewOf(psz)));
    return GetLength();
}

int CString::Delete(int iIndex, int nCount) {
    // A range reaching past the end is cut to fit, and a start past the end deletes nothing. The
    // result is the length that remains.
    ClampRange(GetLength(), iIndex, nCount);
    if (nCount > 0)
        m_str.erase(static_cast<std::size_t>(iIndex), static_cast<std::size_t>(nCount));
    return GetLength();
}

// Cuts the right end before the left so that the final erase has fewer units to move. Text made up
// wholly of set units becomes empty, and an empty set trims nothing.
CString& CString::TrimSet(std::u16string_view set, bool bLeft, bool bRight) {
    auto inSet = [set](char16_t c) { return set.find(c) != std::u16string_view::npos; };
    std::size_t end = m_str.size();
    while (bRight && end > 0 && inSet(m_str[end - 1]))
        --end;
    m_str.resize(end);
    std::size_t start = 0;
    while (bLeft && start < m_str.size() && inSet(m_str[start]))
        ++start;
    m_str.erase(0, start);
    return *this;
}

CString& CString::MakeUpper() {
    std::transform(m_str.begin(), m_str.end(), m_str.begin(), ToUpperUnit);
    return *this;
}

CString& CString::MakeLower() {
    std::transform(m_str.begin(), m_str.end(), m_str.begin(), ToLowerUnit);
    return *this;
}

CString& CString::MakeReverse() {
    std::reverse(m_str.begin(), m_str.end());
    return *this;
}

int CString::Compare(PCXSTR psz) const noexcept {
    // Orders by unit value, not by language rules. A null psz compares as an empty string, and psz
    // ends at its first NUL, whereas the CString overload compares full stored lengths.
    return Sign(View().compare(ViewOf(psz)));
}

int CString::Compare(const CString& str) const noexcept {
    return Sign(m_str.compare(str.m_str));
}

namespace {

// ASCII, the units of nearly every font and file name compared, folds without the call.
char16_t FoldedUnit(char16_t c) noexcept {
    if (c < 0x80)
        return (c >= u'A' && c <= u'Z') ? static_cast<char16_t>(c + 32) : c;
    // The ASCII shortcut above must give the same results as ToLowerUnit, or equal names could
    // compare as different.
    return ToLowerUnit(c);
}

int CompareFolded(std::u16string_view a, std::u16string_view b) {
    // Names compared are mostly the same name spelt alike, which need no folding.
    if (pravel::com::SameUnits(a, b))
        return 0;
    // The first pair that differs after folding decides; if there is none, the shorter text comes
    // first, so "File" sorts before "file2". Folding to lower case also fixes the order of the
    // signs between the cases: "_" (0x5F) sorts before "A", folded to 0x61.
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t x = FoldedUnit(a[i]), y = FoldedUnit(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

} // namespace

int CString::CompareNoCase(PCXSTR psz) const noexcept {
    return CompareFolded(m_str, ViewOf(psz));
}

int CString::CompareNoCase(const CString& str) const noexcept {
    return CompareFolded(m_str, str.m_str);
}

void CString::Format(PCXSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    FormatV(pszFormat, args);
    va_end(args);
}

void CString::AppendFormat(PCXSTR pszFormat, ...) {
    va_list args;
    va_start(args, pszFormat);
    AppendFormatV(pszFormat, args);
    va_end(args);
}

namespace {

// The formatted text, built aside: the format or an argument may point into the string that receives it.
std::u16string Formatted(const char16_t* pszFormat, va_list args) {
    if (pszFormat == nullptr)
        AtlThrow(E_INVALIDARG);
    std::u16string out;
    // FormatInto needs a real va_list to bind its reference to. Where va_list is an array type,
    // the parameter here is only a pointer, so the copy is required; it also leaves the caller's
    // list where it was.
    va_list copy;
    va_copy(copy, args);
    FormatInto(out, pszFormat, copy);
    va_end(copy);
    return out;
}

} // namespace

void CString::FormatV(PCXSTR pszFormat, va_list args) {
    // The old text is replaced only once the formatting is complete, so an exception during it
    // leaves the string unchanged.
    m_str = Formatted(pszFormat, args);
}

void CString::AppendFormatV(PCXSTR pszFormat, va_list args) {
    m_str += Formatted(pszFormat, args);
}

BOOL CString::LoadString(UINT nID) {
    return LoadString(_AtlBaseModule.GetResourceInstance(), nID);
}

BOOL CString::LoadString(HINSTANCE hInstance, UINT nID) {
    std::u16string_view text;
    // On failure the previous text is cleared, not kept.
    if (!pravel::win::FindStringResource(hInstance, nID, text)) {
        Empty();
        return FALSE;
    }
    // The length is passed explicitly, so the resource text does not have to end in a NUL.
    SetString(text.data(), static_cast<int>(text.size()));
    return TRUE;
}

// The caller owns the result and frees it with SysFreeString. The stored length is used, so
// embedded NUL units are carried over.
BSTR CString::AllocSysString() const {
    BSTR bstr = SysAllocStringLen(m_str.data(), static_cast<UINT>(m_str.size()));
    if (bstr == nullptr)
        AtlThrow(E_OUTOFMEMORY);
    return bstr;
}

BSTR CString::SetSysString(BSTR* pbstr) const {
    if (pbstr == nullptr)
        AtlThrow(E_INVALIDARG);
    // Replaces the string that *pbstr already holds, so it must be initialised before the call.
    // The returned pointer is that same string, not a second one to free.
    if (!SysReAllocStringLen(pbstr, m_str.data(), static_cast<UINT>(m_str.size())))
        AtlThrow(E_OUTOFMEMORY);
    return *pbstr;
}

CString CString::Concat(std::u16string_view a, std::u16string_view b) {
    CString r;
    // Reserving the total first means the two appends cause no further allocation.
    r.m_str.reserve(a.size() + b.size());
    r.m_str += a;
    r.m_str += b;
    return r;
}

CString operator+(const CString& a, const CString& b) {
    return CString::Concat(a.m_str, b.m_str);
}
CString operator+(const CString& a, CString::PCXSTR b) {
    return CString::Concat(a.m_str, ViewOf(b));
}
CString operator+(CString::PCXSTR a, const CString& b) {
    return CString::Concat(ViewOf(a), b.m_str);
}
CString operator+(const CString& a, CString::XCHAR b) {
    // The view points at the parameter b, which outlives the call, and Concat copies the unit
    // before returning.
    return CString::Concat(a.m_str, {&b, 1});
}
CString operator+(CString::XCHAR a, const CString& b) {
    return CString::Concat({&a, 1}, b.m_str);
}
