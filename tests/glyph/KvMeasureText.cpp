/*
 * Gives the host a text entity that measures strings by arithmetic alone and makes it reachable by
 * its class id. While a scope lives, a request for that id arrives at the factory's
 * CreateInstance, which makes a text, keeps one reference to it in the static list behind Made,
 * and hands the caller another. The setters just store values, and AddString appends; GetActWidth
 * and GetBox then calculate from the text height and the gathered string, so both have to be in
 * place before measuring.
 */
#include "tests/glyph/KvMeasureText.h"

#include "host/idl/IBox.h"
#include "host/idl/IKvClassFactoryList.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/ComRuntime.h"

namespace {

constexpr CLSID kTextClsid = pravel::com::GuidLiteral("{76D76221-4358-465D-BC53-4449B3004657}");

// The class object of the measuring text.
class MeasureTextFactory : public IClassFactory {
public:
    HRESULT QueryInterface(REFIID riid, void** ppv) override {
        if (riid == IID_IUnknown || riid == IID_IClassFactory) {
            *ppv = static_cast<IClassFactory*>(this);
            return S_OK;
        }
        *ppv = nullptr;
        return E_NOINTERFACE;
    }
    // The counts are constants because the one factory is a static object that no Release may
    // delete.
    ULONG AddRef() override { return 2; }
    ULONG Release() override { return 1; }
    HRESULT CreateInstance(IUnknown* outer, REFIID riid, void** ppv) override {
        if (outer != nullptr)
            return CLASS_E_NOAGGREGATION;
        CComObject<KvMeasureText>* text = nullptr;
        if (FAILED(CComObject<KvMeasureText>::CreateInstance(&text)))
            return E_OUTOFMEMORY;
        // This is the scope's own reference. It is taken before QueryInterface, so the pointer in
        // the list stays valid even if the caller's request fails or the caller releases its text.
        text->AddRef();
        KvMeasureTextScope::Made().push_back(text);
        return text->QueryInterface(riid, ppv);
    }
    HRESULT LockServer(BOOL) override { return S_OK; }
};

MeasureTextFactory g_factory;

} // namespace

HRESULT KvMeasureText::SetTextHeight(double i_dHeight) {
    m_dTextHeight = i_dHeight;
    return S_OK;
}

HRESULT KvMeasureText::SetAreaWidth(double i_dWidth) {
    m_dAreaWidth = i_dWidth;
    return S_OK;
}

HRESULT KvMeasureText::SetAreaHeight(double i_dHeight) {
    m_dAreaHeight = i_dHeight;
    return S_OK;
}

HRESULT KvMeasureText::SetMirrState(INT i_iState) {
    m_iMirrState = i_iState;
    return S_OK;
}

HRESULT KvMeasureText::AddString(BSTR i_bsString) {
    // The length comes from the BSTR itself, so a zero unit inside the string doesn't end it and
    // counts in the width.
    m_sString += CString(i_bsString, static_cast<int>(SysStringLen(i_bsString)));
    return S_OK;
}

HRESULT KvMeasureText::GetActWidth(double* o_pdWidth) {
    if (o_pdWidth == nullptr)
        return E_INVALIDARG;
    *o_pdWidth = m_sString.GetLength() * kAdvanceRatio * m_dTextHeight;
    return S_OK;
}

HRESULT KvMeasureText::GetBox(IBox** o_ppBox) {
    if (o_ppBox == nullptr)
        return E_INVALIDARG;
    *o_ppBox = nullptr;
    CComPtr<IUnknown> unknown;
    CComPtr<IKvClassFactoryList> factory;
    if (CKvGlobalData::GetCCFL(&unknown) && unknown)
        unknown.QueryInterface(&factory);
    CComPtr<IUnknown> created;
    if (!factory || FAILED(factory->CreateMathObject(MoBox, nullptr, &created)) || !created)
        return E_FAIL;
    CComPtr<IBox> box;
    created.QueryInterface(&box);
    if (!box)
        return E_FAIL;
    double width = 0.0;
    GetActWidth(&width);
    // At a text height of 4 the box runs from -1 to 3 in y, whatever characters the string holds.
    box->SetMinPosCoord(0.0, -(1.0 - kBoxTop) * m_dTextHeight, 0.0);
    box->SetMaxPosCoord(width, kBoxTop * m_dTextHeight, 0.0);
    *o_ppBox = box.Detach();
    return S_OK;
}

KvMeasureTextScope::KvMeasureTextScope() {
    CoRegisterClassObject(kTextClsid, &g_factory, CLSCTX_INPROC_SERVER, REGCLS_MULTIPLEUSE, &m_dwCookie);
}

KvMeasureTextScope::~KvMeasureTextScope() {
    // Revoked first, so that no new text can join the list while it is being released and emptied.
    CoRevokeClassObject(m_dwCookie);
    for (KvMeasureText* text : Made())
        text->ReleaseText();
    Made().clear();
}

std::vector<KvMeasureText*>& KvMeasureTextScope::Made() {
    static std::vector<KvMeasureText*> made;
    return made;
}
