#include "src/dim/base/KvDimText.h"

#include "host/idl/IKvDimStyle.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/base/KvDimTolerance.h"

#include <cmath>
#include <cwchar>
#include <string>

namespace {

CString FromBstr(const CComBSTR& i_bs) {
    return CString(pravel::com::BstrView(i_bs));
}

// The standard reading of a number from the start of the text (blanks skipped; 0 when none).
double LeadingNumber(std::u16string_view i_s) {
    std::string narrow;
    for (char16_t c : i_s) {
        if (c > 0x7F)
            break;
        narrow.push_back(static_cast<char>(c));
    }
    const char* begin = narrow.c_str();
    char* end = nullptr;
    const double v = std::strtod(begin, &end);
    return end == begin || !std::isfinite(v) ? 0.0 : v;
}

} // namespace

double KvDimValueScale(double i_dScale) {
    return std::isfinite(i_dScale) && i_dScale > 0.0 ? i_dScale : 1.0;
}

double KvDimParseTypedAngle(const CString& i_sText) {
    std::u16string rest(i_sText.View());
    double parts[3] = {0.0, 0.0, 0.0};
    const std::u16string marks[3] = {u"%d", u"'", u"\""};
    for (int i = 0; i < 3; ++i) {
        const std::size_t at = rest.find(marks[i]);
        if (at == std::u16string::npos)
            continue;
        parts[i] = LeadingNumber(std::u16string_view(rest).substr(0, at));
        rest.erase(0, at + marks[i].size());
    }
    return parts[0] + parts[1] / 60.0 + parts[2] / 3600.0;
}

bool KvDimIsNumericBaseValue(const CString& i_sText) {
    static constexpr std::u16string_view allowed = u"+-.0123456789eE%d'\"";
    for (int i = 0; i < i_sText.GetLength(); ++i)
        if (allowed.find(i_sText.GetString()[i]) == std::u16string_view::npos)
            return false;
    return true;
}

HRESULT KvDimBuildAltUnitText(IKvDimStyle* i_ipStyle, const KvDimAltInput& i_In, CString& o_sText) {
    o_sText = CString();
    if (i_ipStyle == nullptr)
        return E_FAIL;
    if (!KvDimIsNumericBaseValue(i_In.sBaseValue))
        return S_OK;
    CComBSTR prefix, suffix, value;
    i_ipStyle->GetAltPrefix(&prefix);
    i_ipStyle->GetAltSuffix(&suffix);
    const std::u16string_view base(i_In.sBaseValue.GetString(),
                                   static_cast<std::size_t>(i_In.sBaseValue.GetLength()));
    if (i_In.lType == 2 || i_In.lType == 5) {
        const double angle = i_In.bUserText ? KvDimParseTypedAngle(i_In.sBaseValue) : i_In.dValue;
        double scale = 1.0;
        i_ipStyle->GetAltScale(&scale);
        i_ipStyle->TransAngRealToString(scale * angle, &value);
    } else {
        i_ipStyle->GetAltVal(i_In.bUserText ? LeadingNumber(base) : i_In.dValue, &value);
    }
    o_sText = FromBstr(prefix);
    // The limits form shows the limits in place of the value.
    if (KvDimTolOutForm(i_In.ipTolerance) != kTolOutLimits)
        o_sText += FromBstr(value);
    KvDimAppendTolText(i_In.ipTolerance, i_ipStyle, true, o_sText);
    o_sText += FromBstr(suffix);
    return S_OK;
}

HRESULT KvDimComposeText(IKvDimStyle* i_ipStyle, const CString& i_sPrefix, const CString& i_sPostfix,
                         const KvDimAltInput& i_In, CString& o_sText) {
    if (i_ipStyle == nullptr)
        return E_FAIL;
    CString s = i_sPrefix;
    if (KvDimTolOutForm(i_In.ipTolerance) != kTolOutLimits)
        s += i_In.sBaseValue;
    KvDimAppendTolText(i_In.ipTolerance, i_ipStyle, false, s);
    s += i_sPostfix;
    KvDimAppendAltUnitText(i_ipStyle, i_In, s);
    o_sText = s;
    return S_OK;
}

void KvDimAppendAltUnitText(IKvDimStyle* i_ipStyle, const KvDimAltInput& i_In, CString& io_sText) {
    VARIANT_BOOL showAlt = VARIANT_FALSE;
    SHORT place = 0;
    if (i_ipStyle == nullptr)
        return;
    i_ipStyle->IsDispAltUnit(&showAlt);
    i_ipStyle->GetAltValPlace(&place);
    if (showAlt != VARIANT_TRUE || place != 0)
        return;
    CString alt;
    KvDimBuildAltUnitText(i_ipStyle, i_In, alt);
    if (alt.GetLength() > 0) {
        io_sText += CString(u"[");
        io_sText += alt;
        io_sText += CString(u"]");
    }
}
