#include "src/dim/angular/KvAngDimText.h"

#include "host/idl/IKvDimStyle.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/base/KvDimTolerance.h"

namespace {

// The text with the angle tolerance's part appended, through the tolerance's own writer.
void AppendAngTolText(IKvDbDimTol* i_ipTolerance, IKvDimStyle* i_ipStyle, CString& io_sText) {
    CComBSTR text;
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
