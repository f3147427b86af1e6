/*
 * Implements the life cycle of VARIANT values and the conversions between their types. The public
 * functions check the type codes, resolve a reference with Dereference, build the new value in a
 * local variant through Duplicate or Coerce, and only then let Replace clear the destination and
 * store the result. Scalar conversions go through a common form: ReadScalar widens the source into
 * a Scalar, and one To function per kind of target rounds, checks the range and writes the output.
 * Numbers in text are parsed as exact decimal digits first, so that integers and currency do not
 * pass through a double.
 */
#include "platform/com/Variant.h"

#include "platform/com/SafeArray.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

namespace pravel::com {

// Accepts a type code only in the combinations that this layer can hold; the public copy, clear
// and convert functions rely on it before they touch the value.
bool IsVariantType(VARTYPE vt) {
    if ((vt & (VT_VECTOR | VT_RESERVED)) != 0)
        return false;
    const VARTYPE base = vt & VT_TYPEMASK;
    // The plain types form two runs, and 15 is an unassigned code between them.
    if (!(base <= VT_DECIMAL || (base >= VT_I1 && base <= VT_UINT)) || base == 15)
        return false;
    // An array or a reference needs an element type, which empty and null are not.
    if ((vt & (VT_ARRAY | VT_BYREF)) != 0)
        return base != VT_EMPTY && base != VT_NULL;
    // A variant directly inside a variant is not a value; VT_VARIANT is valid only with the array
    // or the reference flag.
    return base != VT_VARIANT;
}

// The bytes that a by-value type takes in the union. Codes with flags, VT_DECIMAL, VT_VARIANT and
// the types without a value give 0, which Dereference reports as an unsupported type.
SIZE_T VariantValueSize(VARTYPE vt) {
    switch (vt) {
    case VT_I1:
    case VT_UI1:
        return 1;
    case VT_I2:
    case VT_UI2:
    case VT_BOOL:
        return 2;
    case VT_I4:
    case VT_UI4:
    case VT_INT:
    case VT_UINT:
    case VT_R4:
    case VT_ERROR:
        return 4;
    case VT_I8:
    case VT_UI8:
    case VT_R8:
    case VT_CY:
    case VT_DATE:
        return 8;
    case VT_BSTR:
    case VT_UNKNOWN:
    case VT_DISPATCH:
        return sizeof(void*);
    default:
        return 0;
    }
}

// Reads a fixed-size value as raw bits. Each integer is first cast to the unsigned type of its own
// width, so the upper bits are zero and not copies of the sign: a VT_I2 of -1 gives 0xFFFF. For
// strings, interfaces, arrays and references the result is false and bits is left alone.
bool GetFixedValueBits(const VARIANT& v, ULONGLONG& bits) {
    switch (v.vt) {
    case VT_I1:
        bits = static_cast<BYTE>(v.cVal);
        return true;
    case VT_UI1:
        bits = static_cast<BYTE>(v.bVal);
        return true;
    case VT_I2:
        bits = static_cast<USHORT>(v.iVal);
        return true;
    case VT_BOOL:
        bits = static_cast<USHORT>(v.boolVal);
        return true;
    case VT_UI2:
        bits = static_cast<USHORT>(v.uiVal);
        return true;
    case VT_I4:
        bits = static_cast<ULONG>(v.lVal);
        return true;
    case VT_INT:
        bits = static_cast<ULONG>(v.intVal);
        return true;
    case VT_ERROR:
        bits = static_cast<ULONG>(v.scode);
        return true;
    case VT_UI4:
        bits = static_cast<ULONG>(v.ulVal);
        return true;
    case VT_UINT:
        bits = static_cast<ULONG>(v.uintVal);
        return true;
    case VT_I8:
        bits = static_cast<ULONGLONG>(v.llVal);
        return true;
    case VT_CY:
        bits = static_cast<ULONGLONG>(v.cyVal.int64);
        return true;
    case VT_UI8:
        bits = static_cast<ULONGLONG>(v.ullVal);
        return true;
    case VT_R4:
        // The bit pattern is kept, not the numeric value: 1.0f gives 0x3F800000.
        bits = std::bit_cast<ULONG>(v.fltVal);
        return true;
    case VT_R8:
        bits = std::bit_cast<ULONGLONG>(v.dblVal);
        return true;
    case VT_DATE:
        bits = std::bit_cast<ULONGLONG>(v.date);
        return true;
    default:
        return false;
    }
}

// The inverse of GetFixedValueBits. Bits above the width of the type are dropped, so
// 0xFFFFFFFFFFFFFFFF stored as VT_I2 is -1. The old content of v is overwritten without being
// released, so v must own nothing. An unsupported type leaves v as it was.
bool SetFixedValueBits(VARIANT& v, VARTYPE vt, ULONGLONG bits) {
    switch (vt) {
    case VT_I1:
        v.cVal = static_cast<CHAR>(static_cast<BYTE>(bits));
        break;
    case VT_UI1:
        v.bVal = static_cast<BYTE>(static_cast<BYTE>(bits));
        break;
    case VT_I2:
        v.iVal = static_cast<SHORT>(static_cast<USHORT>(bits));
        break;
    case VT_BOOL:
        v.boolVal = static_cast<VARIANT_BOOL>(static_cast<USHORT>(bits));
        break;
    case VT_UI2:
        v.uiVal = static_cast<USHORT>(static_cast<USHORT>(bits));
        break;
    case VT_I4:
        v.lVal = static_cast<LONG>(static_cast<ULONG>(bits));
        break;
    case VT_INT:
        v.intVal = static_cast<INT>(static_cast<ULONG>(bits));
        break;
    case VT_ERROR:
        v.scode = static_cast<SCODE>(static_cast<ULONG>(bits));
        break;
    case VT_UI4:
        v.ulVal = static_cast<ULONG>(static_cast<ULONG>(bits));
        break;
    case VT_UINT:
        v.uintVal = static_cast<UINT>(static_cast<ULONG>(bits));
        break;
    case VT_I8:
        v.llVal = static_cast<LONGLONG>(static_cast<ULONGLONG>(bits));
        break;
    case VT_CY:
        v.cyVal.int64 = static_cast<LONGLONG>(static_cast<ULONGLONG>(bits));
        break;
    case VT_UI8:
        v.ullVal = static_cast<ULONGLONG>(static_cast<ULONGLONG>(bits));
        break;
    case VT_R4:
        v.fltVal = std::bit_cast<FLOAT>(static_cast<ULONG>(bits));
        break;
    case VT_R8:
        v.dblVal = std::bit_cast<DOUBLE>(bits);
        break;
    case VT_DATE:
        v.date = std::bit_cast<DATE>(bits);
        break;
    default:
        return false;
    }
    v.vt = vt;
    return true;
}

} // namespace pravel::com

using pravel::com::IsVariantType;

namespace {

// The copy of a by-value or by-reference variant into out: strings duplicated (byte length kept), interfaces
// AddRef'd, arrays copied; references themselves are copied as pointers.
HRESULT Duplicate(const VARIANT& src, VARIANT& out) {
    // This copies pointers as well, so both variants share them for the moment; the cases below
    // give out a reference or a copy of its own.
    out = src;
    if ((src.vt & VT_BYREF) != 0)
        return S_OK;
    if ((src.vt & VT_ARRAY) != 0)
        return SafeArrayCopy(src.parray, &out.parray);
    switch (src.vt) {
    case VT_BSTR:
        if (src.bstrVal != nullptr) {
            // Copying by byte length keeps embedded nulls and odd lengths, which a copy up to the
            // terminator would lose. A null string stays null.
            out.bstrVal =
                SysAllocStringByteLen(reinterpret_cast<LPCSTR>(src.bstrVal), SysStringByteLen(src.bstrVal));
            if (out.bstrVal == nullptr)
                return E_OUTOFMEMORY;
        }
        break;
    case VT_UNKNOWN:
        if (src.punkVal != nullptr)
            src.punkVal->AddRef();
        break;
    case VT_DISPATCH:
        if (src.pdispVal != nullptr)
            pravel::com::DispatchAsUnknown(src.pdispVal)->AddRef();
        break;
    default:
        break;
    }
    return S_OK;
}

// Puts a finished value into the destination, or frees it when the destination cannot be cleared.
HRESULT Replace(VARIANT* pDest, VARIANT& value) {
    // The value changes hands whatever happens: it is stored in the destination or freed here. The
    // caller must not clear it afterwards, since the destination then holds the same pointers.
    HRESULT hr = VariantClear(pDest);
    if (FAILED(hr)) {
        VariantClear(&value);
        return hr;
    }
    *pDest = value;
    return S_OK;
}

// Conversion between the scalar types.

// A source value read out of its variant, in the widest form of its kind.
struct Scalar {
    // Tells which of the fields below is in use. The default, Signed with i at 0, makes an empty
    // variant read as the number zero without further work.
    enum class Kind { Signed, Unsigned, Real, Currency, Text } kind = Kind::Signed;
    bool empty = false;    // VT_EMPTY: 0, or the empty string
    bool fromBool = false; // VT_BOOL: i is -1 or 0 (or whatever the variant holds)
    LONGLONG i = 0;        // Signed, and Currency (scaled by 10,000)
    ULONGLONG u = 0;
    double d = 0;
    // Borrowed from the source's string, so a Scalar must not outlive the variant it was read
    // from.
    std::u16string_view text;
};

// Gives false for types with no scalar reading, among them VT_NULL, VT_ERROR, interfaces and
// anything with an array or reference flag.
bool ReadScalar(const VARIANT& v, Scalar& s) {
    using Kind = Scalar::Kind;
    switch (v.vt) {
    case VT_EMPTY:
        s.empty = true;
        return true;
    case VT_BOOL:
        s.fromBool = true;
        s.i = v.boolVal;
        return true;
    case VT_I1:
        // Whether plain char is signed depends on the platform; the cast makes 0xFF read as -1
        // everywhere.
        s.i = static_cast<std::int8_t>(v.cVal);
        return true;
    case VT_I2:
        s.i = v.iVal;
        return true;
    case VT_I4:
        s.i = v.lVal;
        return true;
    case VT_INT:
        s.i = v.intVal;
        return true;
    case VT_I8:
        s.i = v.llVal;
        return true;
    case VT_UI1:
    case VT_UI2:
    case VT_UI4:
    case VT_UINT:
    case VT_UI8:
        s.kind = Kind::Unsigned;
        s.u = v.vt == VT_UI1    ? v.bVal
              : v.vt == VT_UI2  ? v.uiVal
              : v.vt == VT_UI8  ? v.ullVal
              : v.vt == VT_UINT ? v.uintVal
                                : v.ulVal;
        return true;
    case VT_R4:
        s.kind = Kind::Real;
        s.d = static_cast<double>(v.fltVal);
        return true;
    case VT_R8:
        s.kind = Kind::Real;
        s.d = v.dblVal;
        return true;
    case VT_DATE:
        s.kind = Kind::Real;
        s.d = v.date;
        return true;
    case VT_CY:
        s.kind = Kind::Currency;
        s.i = v.cyVal.int64;
        return true;
    case VT_BSTR:
        s.kind = Kind::Text;
        // The length comes from the string's own prefix, so embedded nulls are part of the text. A
        // null string becomes an empty view.
        s.text = std::u16string_view(v.bstrVal == nullptr ? u"" : v.bstrVal, SysStringLen(v.bstrVal));
        return true;
    default:
        return false;
    }
}

// A number parsed from text: digits (no leading zeros; none for zero) times ten to the exponent.
struct DecimalText {
    // For "-12.50" the fields are true, "1250" and -2. Keeping every digit here lets the later
    // steps round once, from the exact value.
    bool negative = false;
    std::string digits;
    LONGLONG exponent = 0;
};

// Integers as decimal text; to_chars, like everything here, never looks at the process locale.
template <class Int>
std::string IntegerText(Int value) {
    // The longest 64-bit integer takes 20 characters, so the conversion cannot run out of room.
    // to_chars writes no terminator; the string is cut at result.ptr.
    char buf[24];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, result.ptr);
}

bool IsBlank(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}
bool IsDigit(char16_t c) {
    return c >= u'0' && c <= u'9';
}

std::u16string_view TrimBlanks(std::u16string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The number syntax of the "C" locale, with blanks around it: [+|-]digits[.digits][(e|E)[+|-]digits].
bool ParseDecimal(std::u16string_view s, DecimalText& out) {
    // Holds the exponent far beyond any usable range, yet small enough that a long run of exponent
    // digits cannot overflow the sum.
    constexpr LONGLONG kExponentCap = 1000000000;
    s = TrimBlanks(s);
    std::size_t i = 0;
    const std::size_t n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-'))
        out.negative = s[i++] == u'-';
    bool anyDigit = false;
    for (; i < n && IsDigit(s[i]); ++i) {
        anyDigit = true;
        // Leading zeros are skipped, so an empty digit string is the mark of zero that the callers
        // test for.
        if (!out.digits.empty() || s[i] != u'0')
            out.digits.push_back(static_cast<char>(s[i]));
    }
    if (i < n && s[i] == u'.') {
        for (++i; i < n && IsDigit(s[i]); ++i) {
            anyDigit = true;
            // The exponent drops for a skipped zero too: "0.05" gives the digits "5" and the
            // exponent -2.
            --out.exponent;
            if (!out.digits.empty() || s[i] != u'0')
                out.digits.push_back(static_cast<char>(s[i]));
        }
    }
    // Refuses empty text, a lone sign and a lone point, while ".5" and "5." pass.
    if (!anyDigit)
        return false;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        ++i;
        bool negativeExponent = false;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            negativeExponent = s[i++] == u'-';
        // An exponent letter must be followed by at least one digit, so "1e" and "1e+" are
        // refused.
        if (i == n || !IsDigit(s[i]))
            return false;
        LONGLONG e = 0;
        for (; i < n && IsDigit(s[i]); ++i)
            e = std::min(kExponentCap, e * 10 + (s[i] - u'0'));
        out.exponent += negativeExponent ? -e : e;
    }
    // Anything left over, as in "12x" or "1 2", makes the whole text invalid.
    return i == n;
}

// Value times 10^scale rounded half to even, as sign and magnitude; false when the magnitude passes 64 bits.
bool RoundDecimal(const DecimalText& t, int scale, bool& negative, ULONGLONG& magnitude) {
    negative = false;
    magnitude = 0;
    if (t.digits.empty())
        return true;
    const auto count = static_cast<LONGLONG>(t.digits.size());
    // How many digits stand before the decimal point after scaling. "12.5" at scale 4 has 3 digits
    // and exponent -1, so 6 digits remain: 125000.
    const LONGLONG intLen = count + t.exponent + scale;
    // More than 20 digits without a leading zero cannot fit in 64 bits. The test also keeps a huge
    // exponent from driving the loop below.
    if (intLen > std::numeric_limits<ULONGLONG>::digits10 + 1)
        return false;
    for (LONGLONG k = 0; k < intLen; ++k) {
        // Positions past the stored digits are the zeros that a positive exponent or the scale
        // adds.
        const unsigned d = k < count ? unsigned(t.digits[k] - '0') : 0u;
        // Tested before the multiplication, because an unsigned overflow would wrap unnoticed.
        if (magnitude > (std::numeric_limits<ULONGLONG>::max() - d) / 10)
            return false;
        magnitude = magnitude * 10 + d;
    }
    if (intLen < count) {
        // The dropped part: its first digit, and whether anything non-zero follows it.
        const unsigned first = intLen >= 0 ? unsigned(t.digits[intLen] - '0') : 0u;
        // With a negative intLen the first dropped digit is an implied zero. "0.05" at scale 0
        // gives intLen -1 and rounds to 0.
        bool restNonZero = intLen < 0;
        for (LONGLONG k = std::max<LONGLONG>(intLen + 1, 0); k < count && !restNonZero; ++k)
            restNonZero = t.digits[k] != '0';
        // Exactly one half goes to the even neighbour: "2.5" gives 2 and "3.5" gives 4, but "2.51"
        // gives 3 because of the digit after the 5.
        if (first > 5 || (first == 5 && (restNonZero || (magnitude & 1) != 0))) {
            // Rounding up from the largest value would wrap to zero.
            if (magnitude == std::numeric_limits<ULONGLONG>::max())
                return false;
            ++magnitude;
        }
    }
    // "-0.4" becomes a plain zero, so that unsigned targets accept it.
    negative = t.negative && magnitude != 0;
    return true;
}

HRESULT DecimalToDouble(const DecimalText& t, double& out) {
    if (t.digits.empty()) {
        // Zero keeps its sign, so "-0" becomes negative zero.
        out = t.negative ? -0.0 : 0.0;
        return S_OK;
    }
    // Orders of magnitude beyond the double range are settled here, so from_chars never sees a huge exponent.
    const LONGLONG order = static_cast<LONGLONG>(t.digits.size()) + t.exponent;
    // The value lies between 10^(order-1) and 10^order. Above 310 it exceeds the largest double,
    // about 1.8e308; below -330 it is less than half the smallest subnormal and rounds to zero.
    if (order > 310)
        return DISP_E_OVERFLOW;
    if (order < -330) {
        out = t.negative ? -0.0 : 0.0;
        return S_OK;
    }
    // "12.50" is passed on as "1250e-2", so that from_chars does the one rounding. The sign is
    // left out and applied at the end.
    std::string text = t.digits + "e" + IntegerText(t.exponent);
    double value = 0;
    auto [end, ec] =
        std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars reports too large and too small with the same code, so the order tells them
    // apart.
    if (ec == std::errc::result_out_of_range) {
        if (order > 0)
            return DISP_E_OVERFLOW;
        value = 0; // below the smallest subnormal
    } else if (ec != std::errc() || end != text.data() + text.size()) {
        return DISP_E_TYPEMISMATCH;
    }
    out = t.negative ? -value : value;
    return S_OK;
}

// Round half to even; false for a value that is not finite or whose magnitude reaches 2^64.
bool RoundDouble(double d, bool& negative, ULONGLONG& magnitude) {
    if (!std::isfinite(d))
        return false;
    // floor makes the fraction non-negative for negative input as well: -2.5 gives r = -3 and 0.5,
    // and since -3 is odd the result is -2.
    double r = std::floor(d);
    const double fraction = d - r; // exact below 2^52, zero above
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(r, 2.0) != 0))
        r += 1.0;
    const double a = std::fabs(r);
    // The constant is 2^64, the first double that does not fit; converting it to ULONGLONG would
    // be undefined.
    if (a >= 18446744073709551616.0)
        return false;
    negative = r < 0;
    magnitude = static_cast<ULONGLONG>(a);
    return true;
}

void SignMagnitude(LONGLONG v, bool& negative, ULONGLONG& magnitude) {
    negative = v < 0;
    // The negation is done in unsigned arithmetic, so the smallest LONGLONG gives 2^63 without
    // signed overflow.
    magnitude = negative ? ULONGLONG(0) - static_cast<ULONGLONG>(v) : static_cast<ULONGLONG>(v);
}

// The source as an integer scaled by 10^scale (scale 0 for the integer types, 4 for currency), rounded half
// to even, as sign and magnitude.
HRESULT ToScaledInteger(const Scalar& s, int scale, bool& negative, ULONGLONG& magnitude) {
    using Kind = Scalar::Kind;
    // Any scale other than 0 multiplies by this constant in the integer and real cases, so 4 is
    // the only other value that may be passed.
    constexpr ULONGLONG kCyScale = 10000;
    negative = false;
    magnitude = 0;
    switch (s.kind) {
    case Kind::Signed:
    case Kind::Unsigned:
        // Boolean and empty sources arrive here as well, with i at -1 or 0.
        if (s.kind == Kind::Signed)
            SignMagnitude(s.i, negative, magnitude);
        else
            magnitude = s.u;
        if (scale != 0 && __builtin_mul_overflow(magnitude, kCyScale, &magnitude))
            return DISP_E_OVERFLOW;
        return S_OK;
    case Kind::Real:
        return RoundDouble(scale != 0 ? s.d * double(kCyScale) : s.d, negative, magnitude) ? S_OK
                                                                                           : DISP_E_OVERFLOW;
    case Kind::Currency: {
        // Currency is already stored at scale 4, so the raw value is the answer and no rounding
        // takes place.
        if (scale != 0) {
            SignMagnitude(s.i, negative, magnitude);
            return S_OK;
        }
        // Division truncates toward zero and the remainder takes the sign of the value, hence the
        // two mirrored tests. For -2.5 the stored -25000 gives q = -2 and r = -5000; q is even, so
        // it stays. For -3.5, q = -3 is odd and becomes -4.
        LONGLONG q = s.i / LONGLONG(kCyScale);
        const LONGLONG r = s.i % LONGLONG(kCyScale);
        const LONGLONG half = LONGLONG(kCyScale / 2);
        if (r > half || (r == half && (q & 1) != 0))
            ++q;
        else if (r < -half || (r == -half && (q & 1) != 0))
            --q;
        SignMagnitude(q, negative, magnitude);
        return S_OK;
    }
    case Kind::Text: {
        DecimalText t;
        if (!ParseDecimal(s.text, t))
            return DISP_E_TYPEMISMATCH;
        // The scale is applied to the decimal digits, so "0.00005" as currency is an exact half
        // and rounds to 0.
        return RoundDecimal(t, scale, negative, magnitude) ? S_OK : DISP_E_OVERFLOW;
    }
    }
    return DISP_E_TYPEMISMATCH;
}

// Sign and magnitude to the two's complement bits of an integer of the given width; false when out of range.
bool FitInteger(bool negative, ULONGLONG magnitude, int bits, bool isSigned, ULONGLONG& out) {
    // Unsigned 64 bits has its own case because a shift by the full width is undefined. For 8
    // signed bits the limits come out as 127 and, for negative values, a magnitude of 128.
    const ULONGLONG maxPositive = isSigned     ? (ULONGLONG(1) << (bits - 1)) - 1
                                  : bits == 64 ? std::numeric_limits<ULONGLONG>::max()
                                               : (ULONGLONG(1) << bits) - 1;
    // For an unsigned type the only negative magnitude allowed is 0.
    const ULONGLONG maxNegative = isSigned ? ULONGLONG(1) << (bits - 1) : 0;
    if (negative ? magnitude > maxNegative : magnitude > maxPositive)
        return false;
    // The pattern fills all 64 bits: -1 gives all ones, and the caller cuts it to the width of the
    // target.
    out = negative ? ULONGLONG(0) - magnitude : magnitude;
    return true;
}

struct IntegerType {
    VARTYPE vt;
    int bits;
    bool isSigned;
};
// The integer targets of a conversion. VT_CY and VT_BOOL are handled separately in ConvertScalar;
// VT_ERROR appears in neither place, so converting to it is a type mismatch.
constexpr IntegerType kIntegerTypes[] = {
    {VT_I1, 8, true},   {VT_UI1, 8, false},  {VT_I2, 16, true},    {VT_UI2, 16, false}, {VT_I4, 32, true},
    {VT_INT, 32, true}, {VT_UI4, 32, false}, {VT_UINT, 32, false}, {VT_I8, 64, true},   {VT_UI8, 64, false},
};

// Null is no error here: it tells ConvertScalar to try the other kinds of target.
const IntegerType* FindIntegerType(VARTYPE vt) {
    for (const IntegerType& t : kIntegerTypes)
        if (t.vt == vt)
            return &t;
    return nullptr;
}

HRESULT ToInteger(const Scalar& s, const IntegerType& type, VARIANT& out) {
    ULONGLONG bits = 0;
    if (s.fromBool && !type.isSigned) {
        // VARIANT_TRUE keeps its bits: 0xFF, 0xFFFF, ... as on the original platform.
        bits = static_cast<ULONGLONG>(s.i);
    } else {
        bool negative = false;
        ULONGLONG magnitude = 0;
        HRESULT hr = ToScaledInteger(s, 0, negative, magnitude);
        if (FAILED(hr))
            return hr;
        if (!FitInteger(negative, magnitude, type.bits, type.isSigned, bits))
            return DISP_E_OVERFLOW;
    }
    // The result needs no check, since each type in kIntegerTypes has a case in SetFixedValueBits.
    // The function also sets out.vt and cuts the bits to width.
    pravel::com::SetFixedValueBits(out, type.vt, bits);
    return S_OK;
}

// Rounds to four decimals, then has to fit a signed 64-bit integer: the text "12.5" is stored as
// 125000, and VARIANT_TRUE as -10000, which is minus one.
HRESULT ToCurrency(const Scalar& s, VARIANT& out) {
    bool negative = false;
    ULONGLONG magnitude = 0, bits = 0;
    HRESULT hr = ToScaledInteger(s, 4, negative, magnitude);
    if (FAILED(hr))
        return hr;
    if (!FitInteger(negative, magnitude, 64, true, bits))
        return DISP_E_OVERFLOW;
    out.vt = VT_CY;
    out.cyVal.int64 = static_cast<LONGLONG>(bits);
    return S_OK;
}

// Widens any scalar to a double. Integers beyond 2^53 may lose their low digits, which is not
// reported as an overflow.
HRESULT ToDouble(const Scalar& s, double& out) {
    using Kind = Scalar::Kind;
    switch (s.kind) {
    case Kind::Signed:
        out = static_cast<double>(s.i);
        return S_OK;
    case Kind::Unsigned:
        out = static_cast<double>(s.u);
        return S_OK;
    case Kind::Real:
        out = s.d;
        return S_OK;
    case Kind::Currency:
        out = static_cast<double>(s.i) / 10000.0;
        return S_OK;
    case Kind::Text: {
        DecimalText t;
        if (!ParseDecimal(s.text, t))
            return DISP_E_TYPEMISMATCH;
        return DecimalToDouble(t, out);
    }
    }
    return DISP_E_TYPEMISMATCH;
}

HRESULT ToReal(const Scalar& s, VARTYPE vt, VARIANT& out) {
    double d = 0;
    HRESULT hr = ToDouble(s, d);
    if (FAILED(hr))
        return hr;
    if (vt == VT_R4) {
        // Tested before the cast, because converting a double outside the float range is
        // undefined. Infinity is refused as well, while a NaN compares false and passes.
        if (std::fabs(d) > double(std::numeric_limits<float>::max()))
            return DISP_E_OVERFLOW;
        out.fltVal = static_cast<float>(d);
    } else if (vt == VT_DATE) {
        // Both limits are one day out and exclusive, which admits times of day on the outermost
        // dates. Written as a negated range so that a NaN, for which each comparison is false, is
        // refused.
        if (!(d > kMinDate - 1.0 && d < kMaxDate + 1.0))
            return DISP_E_OVERFLOW;
        out.date = d;
    } else {
        out.dblVal = d;
    }
    out.vt = vt;
    return S_OK;
}

bool EqualsAsciiIgnoreCase(std::u16string_view s, std::string_view word) {
    // Comparing lengths first keeps the index inside both strings and rules out a match on a mere
    // prefix.
    if (s.size() != word.size())
        return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if (pravel::com::UpperCaseUnit(s[i]) != pravel::com::UpperCaseUnit(char16_t(word[i])))
            return false;
    return true;
}

// Any non-zero number becomes exactly VARIANT_TRUE, whatever its size: 0.0001 in currency counts
// as true. Text may be one of the four words or a number, so "0.0" is false and "2" is true, while
// empty text is a type mismatch.
HRESULT ToBool(const Scalar& s, VARIANT& out) {
    using Kind = Scalar::Kind;
    bool value = false;
    switch (s.kind) {
    case Kind::Signed:
    case Kind::Currency:
        value = s.i != 0;
        break;
    case Kind::Unsigned:
        value = s.u != 0;
        break;
    case Kind::Real:
        value = s.d != 0;
        break;
    case Kind::Text: {
        // Trimmed here for the word comparisons, which need the exact length; ParseDecimal would
        // skip the blanks itself.
        const std::u16string_view word = TrimBlanks(s.text);
        DecimalText t;
        if (EqualsAsciiIgnoreCase(word, "True") || EqualsAsciiIgnoreCase(word, "#TRUE#"))
            value = true;
        else if (EqualsAsciiIgnoreCase(word, "False") || EqualsAsciiIgnoreCase(word, "#FALSE#"))
            value = false;
        else if (ParseDecimal(word, t))
            value = !t.digits.empty();
        else
            return DISP_E_TYPEMISMATCH;
        break;
    }
    }
    out.vt = VT_BOOL;
    out.boolVal = value ? VARIANT_TRUE : VARIANT_FALSE;
    return S_OK;
}

// Doubles as %G with the platform's precision (15 digits, 7 for VT_R4): "0.1", "1E+20", "123", "1.5E-07".
std::string FormatReal(double d, int precision) {
    if (d == 0)
        return "0"; // negative zero too
    char buf[64];
    // The precision matters for VT_R4: 0.1f widened to a double would show as 0.100000001490116
    // with 15 digits, but as 0.1 with 7.
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, precision);
    std::string text(buf, ec == std::errc() ? end : buf);
    // to_chars writes the exponent letter in lower case; infinities and NaN are put in capitals by
    // the same loop.
    for (char& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// Currency with up to four decimals and no trailing zeros: "12.5", "-0.0001", "3".
std::string FormatCurrency(LONGLONG cy) {
    bool negative = false;
    ULONGLONG magnitude = 0;
    SignMagnitude(cy, negative, magnitude);
    // The sign is written separately, as the whole part of -0.5 is 0 and would lose it.
    std::string text = (negative ? "-" : "") + IntegerText(magnitude / 10000);
    ULONGLONG fraction = magnitude % 10000;
    if (fraction != 0) {
        // Adding 10000 and dropping the first character keeps the leading zeros: a fraction of 50
        // becomes 10050, then "0050", and "005" after the trailing zero is cut.
        std::string digits = IntegerText(10000 + fraction).substr(1);
        digits.erase(digits.find_last_not_of('0') + 1);
        text += "." + digits;
    }
    return text;
}

HRESULT ToText(const Scalar& s, VARTYPE srcVt, VARIANT& out) {
    using Kind = Scalar::Kind;
    std::string text;
    // Empty and boolean sources also have the kind Signed, so they must be tested first, or they
    // would come out as "0" and "-1". Text needs no branch: Coerce has already copied a string
    // that is to become a string.
    if (s.empty)
        text.clear();
    else if (s.fromBool)
        text = s.i != 0 ? "True" : "False";
    else if (s.kind == Kind::Signed)
        text = IntegerText(s.i);
    else if (s.kind == Kind::Unsigned)
        text = IntegerText(s.u);
    else if (s.kind == Kind::Real)
        text = FormatReal(s.d, srcVt == VT_R4 ? 7 : 15);
    else if (s.kind == Kind::Currency)
        text = FormatCurrency(s.i);
    // Each character produced above is ASCII, so widening them one by one gives correct UTF-16.
    std::u16string wide(text.begin(), text.end());
    BSTR b = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
    if (b == nullptr)
        return E_OUTOFMEMORY;
    out.vt = VT_BSTR;
    out.bstrVal = b;
    return S_OK;
}

// Picks the conversion by target type once the source has been read. VT_NULL sources stop at
// ReadScalar, so null does not turn into zero or empty text.
HRESULT ConvertScalar(const VARIANT& src, VARTYPE vt, VARIANT& out) {
    Scalar s;
    if (!ReadScalar(src, s))
        return DISP_E_TYPEMISMATCH;
    // Dates are written and read as date text on the original platform, which this layer does not do.
    if ((src.vt == VT_DATE && vt == VT_BSTR) || (src.vt == VT_BSTR && vt == VT_DATE))
        return DISP_E_TYPEMISMATCH;
    if (const IntegerType* type = FindIntegerType(vt))
        return ToInteger(s, *type, out);
    switch (vt) {
    case VT_R4:
    case VT_R8:
    case VT_DATE:
        return ToReal(s, vt, out);
    case VT_CY:
        return ToCurrency(s, out);
    case VT_BOOL:
        return ToBool(s, out);
    case VT_BSTR:
        return ToText(s, src.vt, out);
    default:
        return DISP_E_TYPEMISMATCH;
    }
}

// src holds a value (no reference); out is empty.
HRESULT Coerce(const VARIANT& src, VARTYPE vt, VARIANT& out) {
    // The same type needs no conversion, only a copy. This is also the one way through for arrays
    // and for references that keep their type.
    if (src.vt == vt)
        return Duplicate(src, out);
    if ((vt & (VT_ARRAY | VT_BYREF)) != 0 || (src.vt & VT_ARRAY) != 0)
        return DISP_E_TYPEMISMATCH;
    switch (vt) {
    // Any source that is not an array converts to empty; out is empty already, so the value is
    // simply not carried over.
    case VT_EMPTY:
        return S_OK;
    case VT_NULL:
        if (src.vt != VT_EMPTY)
            return DISP_E_TYPEMISMATCH;
        out.vt = VT_NULL;
        return S_OK;
    case VT_UNKNOWN:
        if (src.vt != VT_DISPATCH)
            return DISP_E_TYPEMISMATCH;
        // The type is set before the query, with the pointer still null from VariantInit. The
        // interface that QueryInterface returns brings its own reference, which belongs to out.
        out.vt = VT_UNKNOWN;
        if (src.pdispVal == nullptr)
            return S_OK;
        return pravel::com::DispatchAsUnknown(src.pdispVal)->QueryInterface(&out.punkVal);
    default:
        return ConvertScalar(src, vt, out);
    }
}

} // namespace

// Overwrites without releasing anything, so it suits fresh memory or a variant whose content has
// been freed or handed on. Use VariantClear for one that still owns something.
void VariantInit(VARIANTARG* pvarg) {
    if (pvarg == nullptr)
        return;
    pvarg->vt = VT_EMPTY;
    pvarg->wReserved1 = pvarg->wReserved2 = pvarg->wReserved3 = 0;
    pvarg->ullVal = 0;
}

// Frees what the variant owns and leaves it empty. On failure the variant is not reset.
HRESULT VariantClear(VARIANTARG* pvarg) {
    if (pvarg == nullptr)
        return E_INVALIDARG;
    // An unknown type code says nothing about what the union holds, so nothing is freed.
    if (!IsVariantType(pvarg->vt))
        return DISP_E_BADVARTYPE;
    // A reference does not own its target, so only the variant itself is reset.
    if ((pvarg->vt & VT_BYREF) == 0) {
        if ((pvarg->vt & VT_ARRAY) != 0) {
            // When the array cannot be destroyed the function returns before the reset, so the
            // variant does not lose its pointer to it.
            HRESULT hr = SafeArrayDestroy(pvarg->parray);
            if (FAILED(hr))
                return hr;
        } else if (pvarg->vt == VT_BSTR) {
            SysFreeString(pvarg->bstrVal);
        } else if (pvarg->vt == VT_UNKNOWN && pvarg->punkVal != nullptr) {
            pvarg->punkVal->Release();
        } else if (pvarg->vt == VT_DISPATCH && pvarg->pdispVal != nullptr) {
            pravel::com::DispatchAsUnknown(pvarg->pdispVal)->Release();
        }
    }
    // Emptying the variant means that a second clear finds nothing to free.
    VariantInit(pvarg);
    return S_OK;
}

HRESULT VariantCopy(VARIANTARG* pvargDest, const VARIANTARG* pvargSrc) {
    if (pvargDest == nullptr || pvargSrc == nullptr)
        return E_INVALIDARG;
    if (!IsVariantType(pvargSrc->vt))
        return DISP_E_BADVARTYPE;
    if (pvargDest == pvargSrc)
        return S_OK;
    // The copy is made before the destination is cleared, as the source may live inside what it owns.
    VARIANT copy;
    // A failure here returns with the destination still untouched.
    HRESULT hr = Duplicate(*pvargSrc, copy);
    if (FAILED(hr))
        return hr;
    return Replace(pvargDest, copy);
}

namespace {

// The value a by-reference variant refers to, as a by-value variant sharing its resources (not a copy).
HRESULT Dereference(const VARIANT& src, VARIANT& value) {
    // Zeroes the whole union, so that a narrow value copied in below leaves no stray bytes above
    // it.
    VariantInit(&value);
    if (src.byref == nullptr)
        return E_INVALIDARG;
    // Only the reference flag is removed; an array flag stays and is dealt with below.
    const VARTYPE base = src.vt & ~VT_BYREF;
    if (base == VT_VARIANT) {
        // Exactly one level is followed: a referenced variant that is itself a reference is
        // refused, so a chain or a cycle cannot arise.
        if ((src.pvarVal->vt & VT_BYREF) != 0 || !IsVariantType(src.pvarVal->vt))
            return E_INVALIDARG;
        value = *src.pvarVal;
        return S_OK;
    }
    value.vt = base;
    if ((base & VT_ARRAY) != 0) {
        value.parray = *src.pparray;
        return S_OK;
    }
    // The size follows from the type alone. A reference to VT_DECIMAL passes IsVariantType but has
    // size 0, so it ends here.
    const SIZE_T size = pravel::com::VariantValueSize(base);
    if (size == 0)
        return DISP_E_BADVARTYPE;
    // For strings and interfaces this copies the pointer, so value must not be cleared; the owner
    // is still the variable referred to.
    std::memcpy(&value.llVal, src.byref, size);
    return S_OK;
}

} // namespace

// Copies like VariantCopy, but a reference is followed, so the destination receives a value of its
// own and not a pointer into someone else's variable.
HRESULT VariantCopyInd(VARIANT* pvarDest, const VARIANTARG* pvargSrc) {
    if (pvarDest == nullptr || pvargSrc == nullptr)
        return E_INVALIDARG;
    if (!IsVariantType(pvargSrc->vt))
        return DISP_E_BADVARTYPE;
    if ((pvargSrc->vt & VT_BYREF) == 0)
        return VariantCopy(pvarDest, pvargSrc);
    // value only borrows what the reference points at and is left uncleared; copy owns its content
    // and is what goes to the destination.
    VARIANT value, copy;
    HRESULT hr = Dereference(*pvargSrc, value);
    if (SUCCEEDED(hr))
        hr = Duplicate(value, copy);
    if (FAILED(hr))
        return hr;
    // The destination may be the source itself: the copy is complete by now, and clearing a
    // reference merely resets it.
    return Replace(pvarDest, copy);
}

// Converts into a local result and replaces the destination last, so that both arguments may be
// the same variant and a failed conversion leaves the destination alone.
HRESULT VariantChangeType(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, USHORT /*wFlags*/, VARTYPE vt) {
    if (pvargDest == nullptr || pvarSrc == nullptr)
        return E_INVALIDARG;
    if (!IsVariantType(pvarSrc->vt) || !IsVariantType(vt))
        return DISP_E_BADVARTYPE;
    // A shallow copy that shares the source's strings and interfaces, so it is not cleared on any
    // path; only result owns anything.
    VARIANT value = *pvarSrc, result;
    VariantInit(&result);
    HRESULT hr = S_OK;
    // When the requested type equals the source's reference type, the reference is kept and copied
    // as a pointer.
    if ((pvarSrc->vt & VT_BYREF) != 0 && pvarSrc->vt != vt)
        hr = Dereference(*pvarSrc, value);
    if (SUCCEEDED(hr))
        hr = Coerce(value, vt, result);
    if (FAILED(hr)) {
        VariantClear(&result);
        return hr;
    }
    return Replace(pvargDest, result);
}

HRESULT VariantChangeTypeEx(VARIANTARG* pvargDest, const VARIANTARG* pvarSrc, LCID /*lcid*/, USHORT wFlags,
                            VARTYPE vt) {
    // The locale has no influence: numbers are read and written with a point, and booleans as
    // English words, whatever lcid says.
    return VariantChangeType(pvargDest, pvarSrc, wFlags, vt);
}
