/*
 * Gives access to the fields of a glyph attribute record by numeric id, and compares whole
 * records. TypeOfId fixes the VARIANT type of an id; ApplyValue, GetValue and IsValueEqual use the
 * same mapping to move a value into a field, out of it, or to test it. Field lookup goes by kind,
 * real, integer or string, with the colour handled apart. GlyphAttExt packs the ids into flag bits
 * without a gap for GAID_RATIO, and the three whole-record tests differ in how strictly they treat
 * real numbers.
 */
#include "src/glyph/GlyphAtt.h"

#include "platform/com/Bstr.h"
#include "src/glyph/GlyphAttFields.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

using namespace pravel::glyph;

// The view borrows the variant's string and must not outlive it. A null BSTR counts as empty, as
// is usual in COM, and so does a value of another type.
std::u16string_view StringOf(const VARIANT& value) {
    if (value.vt != VT_BSTR || value.bstrVal == nullptr)
        return {};
    return pravel::com::BstrView(value.bstrVal);
}

// The value an integer field takes from a stored override: bold and italic sign-extended, the line flags 0 or
// 1 (a converted boolean holds VARIANT_TRUE, -1).
INT IntOf(LONG id, const VARIANT& value) {
    // Reading iVal works for a boolean too: boolVal occupies the same 16 bits of the union.
    if (GlyphAtt::TypeOfId(id) == VT_BOOL)
        return value.iVal != 0 ? 1 : 0;
    return value.iVal;
}

} // namespace

VARTYPE GlyphAtt::TypeOfId(LONG id) noexcept {
    switch (id) {
    case GAID_COLOR:
        return VT_UI4;
    case GAID_EFONTNAME:
    case GAID_CFONTNAME:
        return VT_BSTR;
    case GAID_IFTHICK:
    case GAID_IFOBLIQUE:
        return VT_I2;
    case GAID_IFOVERLINE:
    case GAID_IFMIDLINE:
    case GAID_IFDOWNLINE:
        return VT_BOOL;
    default:
        // Ids in range without a case above are reals, so a new id of another type needs its own
        // case. VT_EMPTY marks an id that does not exist.
        return id >= 0 && id < kGlyphAttIdCount ? VT_R8 : VT_EMPTY;
    }
}

// Numbers are read from the union without a look at vt, so the caller has to pass a value of the
// type that TypeOfId names. An unknown id changes nothing.
void GlyphAtt::ApplyValue(LONG id, const VARIANT& value) {
    if (double* d = DoubleField(*this, id))
        *d = value.dblVal;
    else if (INT* i = IntField(*this, id))
        *i = IntOf(id, value);
    else if (KvFontNameField* s = StringField(*this, id))
        s->Set(StringOf(value));
    else if (id == GAID_COLOR)
        ulColor = value.ulVal;
}

void GlyphAtt::GetValue(LONG id, VARIANT* o_pValue) const {
    // VariantInit does not release earlier contents, so the caller passes a variant that owns
    // nothing. With an unknown id it stays VT_EMPTY.
    VariantInit(o_pValue);
    if (const double* d = DoubleField(*this, id)) {
        o_pValue->vt = VT_R8;
        o_pValue->dblVal = *d;
    } else if (const INT* i = IntField(*this, id)) {
        o_pValue->vt = TypeOfId(id);
        // A set line flag leaves as VARIANT_TRUE (-1), and IntOf turns it back into 1.
        if (o_pValue->vt == VT_BOOL)
            o_pValue->boolVal = *i != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        else
            o_pValue->iVal = static_cast<SHORT>(*i);
    } else if (const KvFontNameField* s = StringField(*this, id)) {
        // The string is a fresh allocation that the caller frees with VariantClear. The type is
        // set only once the allocation has succeeded, so the variant is still VT_EMPTY when the
        // exception leaves.
        BSTR bs = pravel::com::BstrAlloc(s->View());
        if (bs == nullptr)
            AtlThrow(E_OUTOFMEMORY);
        o_pValue->vt = VT_BSTR;
        o_pValue->bstrVal = bs;
    } else if (id == GAID_COLOR) {
        o_pValue->vt = VT_UI4;
        o_pValue->ulVal = ulColor;
    }
}

// A value of the wrong type is unequal, never converted. Reals are compared exactly, so a NaN does
// not even match a NaN.
bool GlyphAtt::IsValueEqual(LONG id, const VARIANT& value) const {
    const VARTYPE vt = TypeOfId(id);
    if (vt == VT_EMPTY || value.vt != vt)
        return false;
    if (const double* d = DoubleField(*this, id))
        return value.dblVal == *d;
    if (const INT* i = IntField(*this, id))
        return IntOf(id, value) == *i;
    if (const KvFontNameField* s = StringField(*this, id))
        return StringOf(value) == s->View();
    return value.ulVal == ulColor;
}

// The tolerance applies to reals only: at 0.001, 2.5 and 2.5005 do not differ. An unknown id
// reports no difference.
bool GlyphAtt::IsFieldDiffer(const GlyphAtt& other, LONG id, double tolerance) const {
    if (const double* d = DoubleField(*this, id)) {
        const double o = *DoubleField(other, id);
        // A comparison with NaN is false, so the first test alone would miss a NaN against a
        // number; the second finds it. Two NaNs count as alike.
        return std::fabs(*d - o) > tolerance || std::isnan(*d) != std::isnan(o);
    }
    if (const INT* i = IntField(*this, id)) {
        const INT o = *IntField(other, id);
        if (TypeOfId(id) == VT_BOOL)
            return (*i != 0) != (o != 0);
        // Compared at the 16 bits that a VARIANT carries, so 65936 and 400 count as the same
        // weight.
        return static_cast<SHORT>(*i) != static_cast<SHORT>(o);
    }
    if (const KvFontNameField* s = StringField(*this, id))
        return *s != *StringField(other, id);
    return id == GAID_COLOR && ulColor != other.ulColor;
}

// Copies the field directly rather than through a VARIANT, so an integer keeps its full width.
void GlyphAtt::CopyField(LONG id, const GlyphAtt& from) {
    if (double* d = DoubleField(*this, id))
        *d = *DoubleField(from, id);
    else if (INT* i = IntField(*this, id))
        *i = *IntField(from, id);
    else if (KvFontNameField* s = StringField(*this, id))
        *s = *StringField(from, id);
    else if (id == GAID_COLOR)
        ulColor = from.ulColor;
}

// Ids below GAID_RATIO are their own flag and those above move down by one: GAID_RATIO + 1 gets
// flag GAID_RATIO. The ratio and ids out of range give -1, which must not be used as a shift
// count.
int GlyphAttExt::FlagOfId(LONG id) noexcept {
    if (id < 0 || id >= kGlyphAttIdCount || id == GAID_RATIO)
        return -1;
    return id < GAID_RATIO ? static_cast<int>(id) : static_cast<int>(id) - 1;
}

// The inverse of FlagOfId: a flag from GAID_RATIO on moves up by one, so the ratio's id is never
// returned.
LONG GlyphAttExt::IdOfFlag(int flag) noexcept {
    if (flag < 0 || flag >= kGlyphAttFlagCount)
        return -1;
    return flag < GAID_RATIO ? flag : flag + 1;
}

// Applies the rules of IsFieldDiffer to all flagged fields in one pass. dRatio has no flag, so two
// records that differ only there give 0.
std::uint32_t GlyphAttExt::DifferFlags(const GlyphAtt& a, const GlyphAtt& b, double tolerance) noexcept {
    const auto real = [tolerance](double x, double y) {
        return std::fabs(x - y) > tolerance || std::isnan(x) != std::isnan(y);
    };
    const auto weight = [](INT x, INT y) { return static_cast<SHORT>(x) != static_cast<SHORT>(y); };
    const auto line = [](INT x, INT y) { return (x != 0) != (y != 0); };
    // Equality needs no order: a shared name is equal at once, else the units are compared as bytes.
    const auto text = [](const KvFontNameField& x, const KvFontNameField& y) {
        if (x.Shares(y))
            return false;
        const std::u16string_view vx = x.View();
        const std::u16string_view vy = y.View();
        // The sizes are compared first, so memcmp never reads past the shorter name.
        return vx.size() != vy.size() || std::memcmp(vx.data(), vy.data(), vx.size() * sizeof(char16_t)) != 0;
    };
    // Bit n for flag n, without a branch per field.
    const auto bit = [](bool differ, int flag) { return static_cast<std::uint32_t>(differ) << flag; };
    // The bit numbers are written out and have to agree with FlagOfId. If only the height and the
    // overline differ, the result is 1 + 512 = 513.
    return bit(real(a.dHeight, b.dHeight), 0) | bit(a.ulColor != b.ulColor, 1) |
           bit(text(a.sEFontName, b.sEFontName), 2) | bit(text(a.sCFontName, b.sCFontName), 3) |
           bit(real(a.dObliqueAng, b.dObliqueAng), 4) | bit(weight(a.iIfThick, b.iIfThick), 5) |
           bit(weight(a.iIfOblique, b.iIfOblique), 6) | bit(real(a.dEHeightRatio, b.dEHeightRatio), 7) |
           bit(real(a.dCHeightRatio, b.dCHeightRatio), 8) | bit(line(a.iIfOverLine, b.iIfOverLine), 9) |
           bit(line(a.iIfMidLine, b.iIfMidLine), 10) | bit(line(a.iIfDownLine, b.iIfDownLine), 11) |
           bit(real(a.dEWidFac, b.dEWidFac), 12) | bit(real(a.dCWidFac, b.dCWidFac), 13) |
           bit(real(a.dXIntFac, b.dXIntFac), 14) | bit(real(a.dTableWide, b.dTableWide), 15);
}

// Nearness does not carry over: 0 is near 0.000008 and that is near 0.000016, but 0 is not near
// 0.000016. A record holding a NaN is not near itself. The integers are compared as stored, so
// line flags 1 and -1 differ here, though not in DifferFlags.
bool GlyphAtt::IsNearlyEqual(GlyphAtt const& other) const {
    constexpr double kNear = 1e-5;
    const auto near = [](double a, double b) { return std::fabs(a - b) < kNear; };
    return near(dHeight, other.dHeight) && near(dObliqueAng, other.dObliqueAng) &&
           near(dEHeightRatio, other.dEHeightRatio) && near(dCHeightRatio, other.dCHeightRatio) &&
           near(dRatio, other.dRatio) && near(dEWidFac, other.dEWidFac) && near(dCWidFac, other.dCWidFac) &&
           near(dXIntFac, other.dXIntFac) && near(dTableWide, other.dTableWide) && ulColor == other.ulColor &&
           sEFontName == other.sEFontName && sCFontName == other.sCFontName && iIfThick == other.iIfThick &&
           iIfOblique == other.iIfOblique && iIfOverLine == other.iIfOverLine &&
           iIfMidLine == other.iIfMidLine && iIfDownLine == other.iIfDownLine;
}

// Comparing the bit patterns makes 0.0 and -0.0 different and a NaN equal to one with the same
// bits, so a record is bit-same as its exact copy whatever it holds.
bool GlyphAtt::IsBitSame(GlyphAtt const& other) const {
    const auto same = [](double x, double y) {
        return std::bit_cast<std::uint64_t>(x) == std::bit_cast<std::uint64_t>(y);
    };
    return same(dHeight, other.dHeight) && ulColor == other.ulColor && sEFontName == other.sEFontName &&
           sCFontName == other.sCFontName && same(dObliqueAng, other.dObliqueAng) &&
           iIfThick == other.iIfThick && iIfOblique == other.iIfOblique &&
           same(dEHeightRatio, other.dEHeightRatio) && same(dCHeightRatio, other.dCHeightRatio) &&
           same(dRatio, other.dRatio) && iIfOverLine == other.iIfOverLine && iIfMidLine == other.iIfMidLine &&
           iIfDownLine == other.iIfDownLine && same(dEWidFac, other.dEWidFac) &&
           same(dCWidFac, other.dCWidFac) && same(dXIntFac, other.dXIntFac) &&
           same(dTableWide, other.dTableWide);
}

// Differs from IsBitSame only in the reals: here 0.0 equals -0.0, and a NaN makes a record unequal
// even to itself.
bool GlyphAtt::IsSame(GlyphAtt const& other) const {
    return dHeight == other.dHeight && ulColor == other.ulColor && sEFontName == other.sEFontName &&
           sCFontName == other.sCFontName && dObliqueAng == other.dObliqueAng && iIfThick == other.iIfThick &&
           iIfOblique == other.iIfOblique && dEHeightRatio == other.dEHeightRatio &&
           dCHeightRatio == other.dCHeightRatio && dRatio == other.dRatio &&
           iIfOverLine == other.iIfOverLine && iIfMidLine == other.iIfMidLine &&
           iIfDownLine == other.iIfDownLine && dEWidFac == other.dEWidFac && dCWidFac == other.dCWidFac &&
           dXIntFac == other.dXIntFac && dTableWide == other.dTableWide;
}
