#include "host/db/CKvDimStyle.h"

#include "host/db/CKvColor.h"
#include "host/db/KvHostRecord.h"
#include "host/db/KvStyleValues.h"
#include "host/db/StyleObjects.h"
#include "host/math/CMT.h"
#include "host/math/KvNumberText.h"
#include "host/mo/KvMoValues.h"

#include <cmath>
#include <string>
#include <string_view>

namespace {

using Fields = CKvDimStyle::HostFields;

struct CodeField {
    SHORT Fields::*member;
    SHORT min;
    SHORT max;
};

constexpr SHORT kMaxArrowKind = 19;
constexpr SHORT kZeroSuppressBits = kKvZeroSuppressLeading | kKvZeroSuppressTrailing;
constexpr SHORT kMaxPrec = kKvMaxNumberPrec;
constexpr SHORT kMaxAngPrec = kKvMaxDmsPrec;

// The record's fields, in record order.
constexpr std::u16string Fields::*kStrings[] = {&Fields::name, &Fields::prefix, &Fields::suffix,
                                                &Fields::altPrefix, &Fields::altSuffix};
constexpr double Fields::*kLengths[] = {&Fields::txtHeight, &Fields::gapToDL,  &Fields::arrowSize,
                                        &Fields::dlExtLen,  &Fields::blOutLen, &Fields::distOffDeriv,
                                        &Fields::scale,     &Fields::mScale,   &Fields::round,
                                        &Fields::altScale,  &Fields::altRound, &Fields::tolHScale};
constexpr CodeField kCodes[] = {
    {&Fields::txtVPos, 0, 2},
    {&Fields::txtAlign, 0, 2},
    {&Fields::angTxtAlign, 0, 2},
    {&Fields::angTxtVPos, 0, 2},
    {&Fields::txtHPos, 0, 2},
    {&Fields::fit, 0, 3},
    {&Fields::txtPlace, 0, 2},
    {&Fields::lArrowStyle, 0, kMaxArrowKind},
    {&Fields::rArrowStyle, 0, kMaxArrowKind},
    {&Fields::leadArrowStyle, 0, kMaxArrowKind},
    {&Fields::arcLenStyle, 0, 1},
    {&Fields::arcLenSymStyle, 0, 1},
    {&Fields::oriDotStyle, 0, 1},
    {&Fields::unit, 0, kKvMaxDimUnit},
    {&Fields::prec, 0, kMaxPrec},
    {&Fields::decimal, 1, 0x7FFF},
    {&Fields::zeroSuppress, 0, kZeroSuppressBits},
    {&Fields::angUnit, 0, kKvAngRadians},
    {&Fields::angPrec, 0, kMaxAngPrec},
    {&Fields::angZeroSuppress, 0, kZeroSuppressBits},
    {&Fields::altUnit, 0, kKvMaxDimUnit},
    {&Fields::altPrec, 0, kMaxPrec},
    {&Fields::altZeroSuppress, 0, kZeroSuppressBits},
    {&Fields::altValPlace, 0, 1},
    {&Fields::tolPrec, 0, kMaxPrec},
    {&Fields::altTolPrec, 0, kMaxPrec},
    {&Fields::tolZeroSuppress, 0, kZeroSuppressBits},
    {&Fields::altTolZeroSuppress, 0, kZeroSuppressBits},
    {&Fields::tolAlign, 0, 2},
    {&Fields::assemTolStyle, 0, 2},
};
constexpr VARIANT_BOOL Fields::*kFlags[] = {&Fields::drawTxtFrm, &Fields::omitArrow,  &Fields::lblOn,
                                            &Fields::rblOn,      &Fields::ldlOn,      &Fields::rdlOn,
                                            &Fields::drawDimLn,  &Fields::dispAltUnit};
constexpr LONG Fields::*kColors[] = {&Fields::txtColor, &Fields::dlColor, &Fields::blColor};

const CodeField& Code(SHORT Fields::*i_Member) {
    for (const CodeField& c : kCodes)
        if (c.member == i_Member)
            return c;
    return kCodes[0];
}

HRESULT PutText(const std::u16string& i_Text, BSTR* o_pbsText) {
    if (o_pbsText == nullptr)
        return E_POINTER;
    *o_pbsText = pravel::com::BstrAlloc(i_Text);
    return *o_pbsText != nullptr ? S_OK : E_OUTOFMEMORY;
}

// A linear number of the style: rounded, written with the precision, zero-suppressed, decimal character.
HRESULT FormatLinear(double i_dValue, SHORT i_sPrec, double i_dRound, SHORT i_sZeros, SHORT i_sDecimal,
                     BSTR* o_pbsText) {
    if (o_pbsText == nullptr)
        return E_POINTER;
    *o_pbsText = nullptr;
    std::u16string text;
    if (!KvFormatFixed(i_dValue, i_sPrec, i_dRound, text))
        return E_INVALIDARG;
    KvSuppressZeros(text, i_sZeros);
    KvSetDecimalChar(text, char16_t(i_sDecimal));
    return PutText(text, o_pbsText);
}

HRESULT Reduce(BSTR* io_pbsText, SHORT i_sBits, char16_t i_chDecimal) {
    if (io_pbsText == nullptr)
        return E_POINTER;
    if (*io_pbsText == nullptr)
        return S_OK;
    std::u16string text(pravel::com::BstrView(*io_pbsText));
    KvSuppressZeros(text, i_sBits, i_chDecimal);
    BSTR reduced = nullptr;
    const HRESULT hr = PutText(text, &reduced);
    if (FAILED(hr))
        return hr;
    SysFreeString(*io_pbsText);
    *io_pbsText = reduced;
    return S_OK;
}

// Whether reading the fields' record gives the fields back: every value within what ReadHostFields takes.
bool ReadsBackAsItIs(const Fields& i_Fields) {
    for (auto s : kStrings)
        if ((i_Fields.*s).size() > kKvMaxRecordStringUnits)
            return false;
    for (auto d : kLengths)
        if (!std::isfinite(i_Fields.*d) || i_Fields.*d < 0.0)
            return false;
    for (const CodeField& c : kCodes)
        if (i_Fields.*c.member < c.min || i_Fields.*c.member > c.max)
            return false;
    for (auto f : kFlags)
        if (i_Fields.*f != VARIANT_TRUE && i_Fields.*f != VARIANT_FALSE)
            return false;
    for (auto c : kColors)
        if (!CKvColor::IsEncodedColor(i_Fields.*c))
            return false;
    return true;
}

} // namespace

const CLSID& CKvDimStyle::HostClassID() {
    return CLSID_KvDimStyle;
}

void CKvDimStyle::WriteHostFields(const HostFields& i_Fields, CKvRecordWriter& io_Writer) {
    for (auto s : kStrings)
        io_Writer.Str(i_Fields.*s);
    for (auto d : kLengths)
        io_Writer.F64(i_Fields.*d);
    for (const CodeField& c : kCodes)
        KvWriteShort(i_Fields.*c.member, io_Writer);
    for (auto f : kFlags)
        KvWriteShort(i_Fields.*f, io_Writer);
    for (auto c : kColors)
        io_Writer.I32(i_Fields.*c);
    KvWriteStyleRef(i_Fields.txtStyle, io_Writer);
}

bool CKvDimStyle::ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields) {
    for (auto s : kStrings)
        if (!io_Reader.Str(o_Fields.*s))
            return false;
    for (auto d : kLengths)
        if (!KvReadLen(io_Reader, o_Fields.*d))
            return false;
    for (const CodeField& c : kCodes)
        if (!KvReadCode(io_Reader, o_Fields.*c.member, c.min, c.max))
            return false;
    for (auto f : kFlags)
        if (!KvReadFlag(io_Reader, o_Fields.*f))
            return false;
    for (auto c : kColors)
        if (!KvReadColor(io_Reader, o_Fields.*c))
            return false;
    return KvReadStyleRef(io_Reader, o_Fields.txtStyle);
}

HRESULT CKvDimStyle::CopyFrom(IKvDbObject* i_ipSource) {
    // Between two of these styles whose fields all read back from their record as they are, the fields are
    // taken as they stand: the same result as through the record, without writing and reading it.
    if (auto* other = dynamic_cast<CKvDimStyle*>(i_ipSource);
        other != nullptr && other != this && ReadsBackAsItIs(other->m_Fields)) {
        m_Fields = other->m_Fields;
        return S_OK;
    }
    const HRESULT hr = CKvHostDbObjectImpl<CKvDimStyle>::CopyFrom(i_ipSource);
    if (hr != S_OK || KvIsSameObject(i_ipSource, static_cast<IKvDbObject*>(this)))
        return hr;
    CComQIPtr<IKvDimStyle> source(i_ipSource);
    CComPtr<IKvTxtStyle> txtStyle;
    if (source)
        source->GetTxtStyle(&txtStyle);
    m_Fields.txtStyle = txtStyle;
    return S_OK;
}

#define PRAVEL_DIM_LEN(Get, Set, member)                                                                     \
    HRESULT CKvDimStyle::Get(double* o_pdValue) {                                                            \
        return KvStyleGet(m_Fields.member, o_pdValue);                                                       \
    }                                                                                                        \
    HRESULT CKvDimStyle::Set(double i_dValue) {                                                              \
        return KvStylePutLen(m_Fields.member, i_dValue);                                                     \
    }
#define PRAVEL_DIM_CODE(Get, Set, member)                                                                    \
    HRESULT CKvDimStyle::Get(SHORT* o_psValue) {                                                             \
        return KvStyleGet(m_Fields.member, o_psValue);                                                       \
    }                                                                                                        \
    HRESULT CKvDimStyle::Set(SHORT i_sValue) {                                                               \
        const CodeField& c = Code(&Fields::member);                                                          \
        return KvStylePutCode(m_Fields.member, i_sValue, c.min, c.max);                                      \
    }
#define PRAVEL_DIM_FLAG(Get, Set, member)                                                                    \
    HRESULT CKvDimStyle::Get(VARIANT_BOOL* o_pvbValue) {                                                     \
        return KvStyleGet(m_Fields.member, o_pvbValue);                                                      \
    }                                                                                                        \
    HRESULT CKvDimStyle::Set(VARIANT_BOOL i_vbValue) {                                                       \
        return KvStylePutFlag(m_Fields.member, i_vbValue);                                                   \
    }
#define PRAVEL_DIM_TEXT(Get, Set, member)                                                                    \
    HRESULT CKvDimStyle::Get(BSTR* o_pbsText) {                                                              \
        return KvGetText(m_Fields.member, o_pbsText);                                                        \
    }                                                                                                        \
    HRESULT CKvDimStyle::Set(BSTR i_bsText) {                                                                \
        return KvPutText(m_Fields.member, i_bsText);                                                         \
    }
#define PRAVEL_DIM_COLOR(Get, Set, member)                                                                   \
    HRESULT CKvDimStyle::Get(IKvColor** o_ppColor) {                                                         \
        return KvStyleGetColor(m_Fields.member, o_ppColor);                                                  \
    }                                                                                                        \
    HRESULT CKvDimStyle::Set(IKvColor* i_ipColor) {                                                          \
        return KvStylePutColor(m_Fields.member, i_ipColor);                                                  \
    }

PRAVEL_DIM_TEXT(get_Name, put_Name, name)
PRAVEL_DIM_COLOR(GetTxtColor, SetTxtColor, txtColor)
PRAVEL_DIM_LEN(GetGapToDL, SetGapToDL, gapToDL)
PRAVEL_DIM_FLAG(IsDrawTxtFrm, SetDrawTxtFrm, drawTxtFrm)
PRAVEL_DIM_CODE(GetTxtVPos, SetTxtVPos, txtVPos)
PRAVEL_DIM_CODE(GetTxtAlign, SetTxtAlign, txtAlign)
PRAVEL_DIM_CODE(GetAngTxtAlign, SetAngTxtAlign, angTxtAlign)
PRAVEL_DIM_CODE(GetAngTxtVPos, SetAngTxtVPos, angTxtVPos)
PRAVEL_DIM_CODE(GetTxtHPos, SetTxtHPos, txtHPos)
PRAVEL_DIM_CODE(GetFit, SetFit, fit)
PRAVEL_DIM_CODE(GetTxtPlace, SetTxtPlace, txtPlace)
PRAVEL_DIM_TEXT(GetPrefix, SetPrefix, prefix)
PRAVEL_DIM_TEXT(GetSuffix, SetSuffix, suffix)
PRAVEL_DIM_CODE(GetLArrowStyle, SetLArrowStyle, lArrowStyle)
PRAVEL_DIM_CODE(GetRArrowStyle, SetRArrowStyle, rArrowStyle)
PRAVEL_DIM_CODE(GetLeadArrowStyle, SetLeadArrowStyle, leadArrowStyle)
PRAVEL_DIM_LEN(GetArrowSize, SetArrowSize, arrowSize)
PRAVEL_DIM_FLAG(IsOmitArrow, SetOmitArrow, omitArrow)
PRAVEL_DIM_COLOR(GetDLColor, SetDLColor, dlColor)
PRAVEL_DIM_COLOR(GetBLColor, SetBLColor, blColor)
PRAVEL_DIM_LEN(GetDLExtLen, SetDLExtLen, dlExtLen)
PRAVEL_DIM_LEN(GetBLOutLen, SetBLOutLen, blOutLen)
PRAVEL_DIM_LEN(GetDistOffDeriv, SetDistOffDeriv, distOffDeriv)
PRAVEL_DIM_FLAG(IsLBLOn, SetLBLOn, lblOn)
PRAVEL_DIM_FLAG(IsRBLOn, SetRBLOn, rblOn)
PRAVEL_DIM_FLAG(IsLDLOn, SetLDLOn, ldlOn)
PRAVEL_DIM_FLAG(IsRDLOn, SetRDLOn, rdlOn)
PRAVEL_DIM_FLAG(IsDrawDimLn, SetDrawDimLn, drawDimLn)
PRAVEL_DIM_CODE(GetArcLenStyle, SetArcLenStyle, arcLenStyle)
PRAVEL_DIM_CODE(GetArcLenSymStyle, SetArcLenSymStyle, arcLenSymStyle)
PRAVEL_DIM_CODE(GetOriDotStyle, SetOriDotStyle, oriDotStyle)
PRAVEL_DIM_LEN(GetScale, SetScale, scale)
PRAVEL_DIM_LEN(GetMScale, SetMScale, mScale)
PRAVEL_DIM_CODE(GetUnit, SetUnit, unit)
PRAVEL_DIM_CODE(GetPrec, SetPrec, prec)
PRAVEL_DIM_LEN(GetRound, SetRound, round)
PRAVEL_DIM_CODE(GetDecimal, SetDecimal, decimal)
PRAVEL_DIM_CODE(GetZeroSuppress, SetZeroSuppress, zeroSuppress)
PRAVEL_DIM_CODE(GetAngUnit, SetAngUnit, angUnit)
PRAVEL_DIM_CODE(GetAngPrec, SetAngPrec, angPrec)
PRAVEL_DIM_CODE(GetAngZeroSuppress, SetAngZeroSuppress, angZeroSuppress)
PRAVEL_DIM_FLAG(IsDispAltUnit, SetDispAltUnit, dispAltUnit)
PRAVEL_DIM_CODE(GetAltUnit, SetAltUnit, altUnit)
PRAVEL_DIM_LEN(GetAltScale, SetAltScale, altScale)
PRAVEL_DIM_CODE(GetAltPrec, SetAltPrec, altPrec)
PRAVEL_DIM_LEN(GetAltRound, SetAltRound, altRound)
PRAVEL_DIM_CODE(GetAltZeroSuppress, SetAltZeroSuppress, altZeroSuppress)
PRAVEL_DIM_TEXT(GetAltPrefix, SetAltPrefix, altPrefix)
PRAVEL_DIM_TEXT(GetAltSuffix, SetAltSuffix, altSuffix)
PRAVEL_DIM_CODE(GetAltValPlace, SetAltValPlace, altValPlace)
PRAVEL_DIM_CODE(GetTolPrec, SetTolPrec, tolPrec)
PRAVEL_DIM_CODE(GetAltTolPrec, SetAltTolPrec, altTolPrec)
PRAVEL_DIM_CODE(GetTolZeroSuppress, SetTolZeroSuppress, tolZeroSuppress)
PRAVEL_DIM_CODE(GetAltTolZeroSuppress, SetAltTolZeroSuppress, altTolZeroSuppress)
PRAVEL_DIM_CODE(GetTolAlign, SetTolAlign, tolAlign)
PRAVEL_DIM_LEN(GetTolHScale, SetTolHScale, tolHScale)
PRAVEL_DIM_CODE(GetAssemTolStyle, SetAssemTolStyle, assemTolStyle)

HRESULT CKvDimStyle::GetTxtStyle(IKvTxtStyle** o_ppStyle) {
    return KvStyleGetTxtStyle(m_Fields.txtStyle, o_ppStyle);
}

HRESULT CKvDimStyle::SetTxtStyle(IKvTxtStyle* i_ipStyle) {
    m_Fields.txtStyle = i_ipStyle;
    return S_OK;
}

HRESULT CKvDimStyle::GetTxtHeight(SHORT i_sType, double* o_pdHeight) {
    return KvStyleGet(i_sType == 1 ? m_Fields.txtHeight * m_Fields.tolHScale : m_Fields.txtHeight,
                      o_pdHeight);
}

HRESULT CKvDimStyle::SetTxtHeight(double i_dHeight) {
    return KvStylePutLen(m_Fields.txtHeight, i_dHeight);
}

HRESULT CKvDimStyle::TransRealToString(double i_dValue, BSTR* o_pbsText) {
    return FormatLinear(i_dValue * m_Fields.mScale, m_Fields.prec, m_Fields.round, m_Fields.zeroSuppress,
                        m_Fields.decimal, o_pbsText);
}

HRESULT CKvDimStyle::GetAltVal(double i_dValue, BSTR* o_pbsText) {
    return FormatLinear(i_dValue * m_Fields.mScale * m_Fields.altScale, m_Fields.altPrec, m_Fields.altRound,
                        m_Fields.altZeroSuppress, m_Fields.decimal, o_pbsText);
}

HRESULT CKvDimStyle::TransAngRealToString(double i_dAngle, BSTR* o_pbsText) {
    if (o_pbsText == nullptr)
        return E_POINTER;
    *o_pbsText = nullptr;
    if (!std::isfinite(i_dAngle))
        return E_INVALIDARG;
    const double degrees = i_dAngle * 180.0 / CMT::PI;
    std::u16string text;
    if (m_Fields.angUnit == kKvAngDegMinSec) {
        if (!KvFormatDms(degrees, m_Fields.angPrec, text))
            return E_INVALIDARG;
        // Zero parts are written, so the only sign to add is that of a negative angle that shows a digit.
        if (i_dAngle < 0.0 && text.find_first_of(u"123456789") != std::u16string::npos)
            text.insert(0, 1, u'-');
    } else {
        double value = degrees;
        const char16_t* mark = u"%d";
        if (m_Fields.angUnit == kKvAngGradians) {
            value = i_dAngle * 200.0 / CMT::PI;
            mark = u"g";
        } else if (m_Fields.angUnit == kKvAngRadians) {
            value = i_dAngle;
            mark = u"r";
        }
        if (!KvFormatFixed(value, m_Fields.angPrec, 0.0, text))
            return E_INVALIDARG;
        KvSuppressZeros(text, m_Fields.angZeroSuppress);
        KvSetDecimalChar(text, char16_t(m_Fields.decimal));
        text += mark;
    }
    return PutText(text, o_pbsText);
}

HRESULT CKvDimStyle::TransRealToDFM(double i_dDegrees, BSTR* o_pbsText) {
    if (o_pbsText == nullptr)
        return E_POINTER;
    *o_pbsText = nullptr;
    std::u16string text;
    if (!KvFormatDms(i_dDegrees, m_Fields.angPrec, text))
        return E_INVALIDARG;
    return PutText(text, o_pbsText);
}

HRESULT CKvDimStyle::TolZeroReduce(VARIANT_BOOL i_vbAlt, BSTR* io_pbsText) {
    const HRESULT hr =
        Reduce(io_pbsText, i_vbAlt != 0 ? m_Fields.altTolZeroSuppress : m_Fields.tolZeroSuppress, u'.');
    if (hr != S_OK || *io_pbsText == nullptr)
        return hr;
    // A nil deviation is written as a single 0 whatever the precision and the suppression bits, as drawings
    // write it ("+0.018" over "0", never "0.000").
    const std::u16string_view text = pravel::com::BstrView(*io_pbsText);
    if (text.find(u'0') == std::u16string_view::npos ||
        text.find_first_not_of(u"0.") != std::u16string_view::npos)
        return S_OK;
    BSTR zero = nullptr;
    if (const HRESULT put = PutText(u"0", &zero); FAILED(put))
        return put;
    SysFreeString(*io_pbsText);
    *io_pbsText = zero;
    return S_OK;
}

HRESULT CKvDimStyle::ZeroReduce(BSTR* io_pbsText) {
    return Reduce(io_pbsText, m_Fields.zeroSuppress, char16_t(m_Fields.decimal));
}

HRESULT KvCreateDimStyle(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDimStyle>(i_ipOuter, o_ppObj);
}
