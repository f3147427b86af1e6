/*
 * Writes the text of an angular dimension and decides whether a typed text counts as the user's.
 * The style formats the angle, KvAngDimTakeText compares a typed text with that result, and
 * KvAngDimComposeText joins base value, tolerance and affixes.
 */
#include "src/dim/angular/KvAngDimText.h"

#include "host/idl/IKvDimStyle.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimBaseRecord.h"
#include "src/dim/base/KvDimTolerance.h"
#include "src/idl/IKvDbDimension.h"

namespace {

// The text with the angle tolerance's part appended, through the tolerance's own writer.
void AppendAngTolText(IKvDbDimTol* i_ipTolerance, IKvDimStyle* i_ipStyle, CString& io_sText) {
    CComBSTR text;
    // The wrapper owns the new string, so the tolerance's writer can replace it through the
    // pointer.
    text.Attach(pravel::com::BstrAlloc(io_sText.View()));
    if (text.m_str == nullptr)
        return;
    i_ipTolerance->AddAngTolText(i_ipStyle, &text, VARIANT_FALSE);
    io_sText = CString(pravel::com::BstrView(text));
}

} // namespace

HRESULT KvAngDimComposeText(IKvDimStyle* i_ipStyle, const CString& i_sPrefix, const CString& i_sPostfix,
                            const KvDimAltInput& i_In, CString& o_sText) {
    if (i_ipStyle == nullptr)
        return E_FAIL;
    // Built in a local string, so o_sText is untouched when the style is missing. Example: prefix
    // A, base 45 and postfix B give A45B, with the tolerance going in before B.
    CString s = i_sPrefix;
    if (KvDimTolOutForm(i_In.ipTolerance) == kTolOutLimits) {
        KvDimAppendTolText(i_In.ipTolerance, i_ipStyle, false, s);
    } else {
        s += i_In.sBaseValue;
        if (i_In.ipTolerance != nullptr)
            AppendAngTolText(i_In.ipTolerance, i_ipStyle, s);
    }
    s += i_sPostfix;
    KvDimAppendAltUnitText(i_ipStyle, i_In, s);
    o_sText = s;
    return S_OK;
}

HRESULT KvAngDimBaseValue(IKvDimStyle* i_ipStyle, double i_dValue, BSTR* o_pbVal) {
    if (o_pbVal == nullptr)
        return E_INVALIDARG;
    *o_pbVal = nullptr;
    if (i_ipStyle == nullptr)
        return E_FAIL;
    return i_ipStyle->TransAngRealToString(i_dValue, o_pbVal);
}

HRESULT KvAngDimRegenBaseValue(IKvDbDimension* i_ipDim, double i_dValue, BSTR* o_pbVal) {
    const CKvLibraryLock lock;
    if (o_pbVal == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvDimStyle> style;
    i_ipDim->get_SelfDimStyle(&style);
    return KvAngDimBaseValue(style, i_dValue, o_pbVal);
}

HRESULT KvAngDimTakeText(IKvDimStyle* i_ipStyle, double i_dValue, BSTR i_bsText, CString& o_sBaseValue,
                         bool& o_bUser) {
    o_bUser = false;
    const CString text = KvDimString(i_bsText);
    CComBSTR formatted;
    const HRESULT hr = KvAngDimBaseValue(i_ipStyle, i_dValue, &formatted);
    // An empty text succeeds even if formatting failed.
    if (text.GetLength() == 0) {
        o_sBaseValue = KvDimString(formatted);
        return S_OK;
    }
    // Set before the check, so the typed text is handed out even with E_FAIL.
    o_sBaseValue = text;
    if (FAILED(hr) || formatted.m_str == nullptr)
        return E_FAIL;
    // The comparison is by characters: 45.0 typed against a formatted 45 is the user's.
    o_bUser = KvDimString(formatted) != text;
    return S_OK;
}
