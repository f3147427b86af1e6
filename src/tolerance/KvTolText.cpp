#include "src/tolerance/KvTolText.h"

#include "host/idl/GeomCalcService.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"
#include "src/markup/CKvFormatStrManager.h"

#include <cmath>

namespace {

constexpr double kZero = 1e-9;

CString Signed(const char16_t* i_sSign, const CString& i_sNumber) {
    CString s(i_sSign);
    s.Append(i_sNumber);
    return s;
}

// One number of the pair: its magnitude in the unit and precision, the style's tolerance zero suppression,
// and the style's decimal character in place of the first ".".
bool NumberText(IKvDimStyle* i_ipStyle, GeomCalcService* i_ipCalc, double i_dValue, SHORT i_sUnit,
                SHORT i_sPrec, VARIANT_BOOL i_vbAlt, CString& o_sText) {
    CComBSTR text;
    if (FAILED(i_ipCalc->FormatNumber(std::fabs(i_dValue), i_sUnit, i_sPrec, 0.0, &text)))
        return false;
    if (FAILED(i_ipStyle->TolZeroReduce(i_vbAlt, &text)))
        return false;
    o_sText = CString(pravel::com::BstrView(text));
    SHORT decimal = u'.';
    if (SUCCEEDED(i_ipStyle->GetDecimal(&decimal)) && decimal != u'.') {
        const int dot = o_sText.Find(u'.');
        if (dot >= 0)
            o_sText.SetAt(dot, static_cast<char16_t>(decimal));
    }
    return true;
}

} // namespace

HRESULT KvTolAppendText(BSTR* io_pbsText, const CString& i_sAdd) {
    if (io_pbsText == nullptr)
        return E_POINTER;
    CString whole(pravel::com::BstrView(*io_pbsText));
    whole.Append(i_sAdd);
    BSTR fresh = pravel::com::BstrAlloc(whole.View());
    if (fresh == nullptr)
        return E_OUTOFMEMORY;
    SysFreeString(*io_pbsText);
    *io_pbsText = fresh;
    return S_OK;
}

HRESULT KvTolPutString(BSTR* o_pbsText, const CString& i_sText) {
    if (o_pbsText == nullptr)
        return S_OK;
    BSTR fresh = pravel::com::BstrAlloc(i_sText.View());
    if (fresh == nullptr)
        return E_OUTOFMEMORY;
    *o_pbsText = fresh;
    return S_OK;
}

bool KvIsSymmetricDeviation(double i_dUp, double i_dDown) {
    return std::fabs(i_dUp - i_dDown) < KvHostDistanceTolerance() && i_dUp > kZero;
}

bool KvFormatDeviations(IKvDimStyle* i_ipStyle, const KvDeviationPair& i_pair, CString& o_sUp,
                        CString& o_sDown) {
    if (i_ipStyle == nullptr)
        return false;
    CComPtr<GeomCalcService> calc;
    if (FAILED(KvCreateMathObject(MoGeomCalc, &calc)) || !calc)
        return false;
    const bool alt = i_pair.vbAlt != VARIANT_FALSE;
    SHORT prec = 0, unit = 0;
    if (FAILED(alt ? i_ipStyle->GetAltTolPrec(&prec) : i_ipStyle->GetTolPrec(&prec)) ||
        FAILED(alt ? i_ipStyle->GetAltUnit(&unit) : i_ipStyle->GetUnit(&unit)))
        return false;
    double up = i_pair.dUp, down = i_pair.dDown;
    if (i_pair.vbAlt == VARIANT_TRUE) {
        double scale = 0.0;
        i_ipStyle->GetAltScale(&scale);
        up *= scale;
        down *= scale;
    }
    CString upNumber, downNumber;
    if (!NumberText(i_ipStyle, calc, up, unit, prec, i_pair.vbAlt, upNumber) ||
        !NumberText(i_ipStyle, calc, down, unit, prec, i_pair.vbAlt, downNumber))
        return false;
    if (i_pair.bDegrees) {
        upNumber.Append(u"%d");
        downNumber.Append(u"%d");
    }
    const bool limits = i_pair.sOutForm == kTolOutLimits;
    CString upText, downText;
    if (!limits && std::fabs(up - down) < KvHostDistanceTolerance() && i_pair.dUp > kZero) {
        upText = Signed(u"+", upNumber);
        downText = Signed(u"-", downNumber);
    } else if (limits) {
        // Limit sizes are sizes, not deviations: never signed.
        upText = upNumber;
        downText = downNumber;
    } else {
        if (std::fabs(up) <= kZero && std::fabs(down) <= kZero)
            return false;
        auto side = [](double v, const CString& number) {
            return v > kZero ? Signed(u"+", number) : v < -kZero ? Signed(u"-", number) : number;
        };
        upText = side(up, upNumber);
        downText = side(down, downNumber);
    }
    o_sUp = upText;
    o_sDown = downText;
    return true;
}

bool KvBuildDeviationText(IKvDimStyle* i_ipStyle, const KvDeviationPair& i_pair, CString& io_sText) {
    CString up, down;
    if (!KvFormatDeviations(i_ipStyle, i_pair, up, down))
        return false;
    SHORT align = 1;
    double ratio = 0.0;
    i_ipStyle->GetTolAlign(&align);
    i_ipStyle->GetTolHScale(&ratio);
    const int code = align == 0 ? 0 : align == 2 ? 2 : 1;
    CKvFormatStrManager markup;
    markup.AddDeviation(up, down, ratio, code);
    CString built;
    markup.GetFormatStr(built);
    io_sText.Append(built);
    return true;
}
