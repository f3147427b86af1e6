#include "src/entity/CKvAttributeDefine.h"
#include "src/entity/KvCategoryName.h"

#include "host/idl/IKvDbProperty.h"

OBJECT_ENTRY_AUTO(CLSID_KvAttributeDefine, CKvAttributeDefine)

namespace {

constexpr UINT kDefineCategoryString = 42348;
constexpr LONG kDefineStatusSet = 0x00200000;
constexpr LONG kDefineStatusCleared = 0x00100000;

// The keys of the definition's sheet that a property filter matches.
bool IsDefineMatchKey(LONG i_lKey) {
    return (i_lKey >= 15 && i_lKey <= 19) || i_lKey == 120 || i_lKey == 125 || i_lKey == 126;
}

constexpr pravel::entity::KvAttribStringProp kStringProps[] = {{KVPROP_ATTRIB_TAG, 42343, false},
                                                               {KVPROP_ATTRIB_PROMPT, 42347, false},
                                                               {KVPROP_ATTRIB_VALUE, 42344, false}};

} // namespace

using pravel::entity::CopyAttribString;

HRESULT CKvAttributeDefine::FinalConstruct() {
    const CKvLibraryLock lock;
    if (FAILED(CreateInnerText()))
        return E_FAIL;
    SetStatus(kDefineStatusSet);
    ClearStatus(kDefineStatusCleared);
    return S_OK;
}

HRESULT CKvAttributeDefine::GetTag(BSTR* o_pbsTag) {
    const CKvLibraryLock lock;
    return CopyAttribString(m_sTag, o_pbsTag);
}

HRESULT CKvAttributeDefine::SetTag(BSTR i_bsTag) {
    const CKvLibraryLock lock;
    if (m_ipInnerText == nullptr)
        return E_FAIL;
    const CString tag(pravel::com::BstrView(i_bsTag));
    CComBSTR copy;
    const HRESULT hr = CopyAttribString(tag, &copy);
    if (FAILED(hr))
        return hr;
    if (m_sTag.IsEmpty()) {
        m_sTag = tag;
        m_ipInnerText->SetContents(copy);
    } else if (tag != m_sTag) {
        m_sTag = tag;
        m_ipInnerText->ClearContents();
        m_ipInnerText->SetContents(copy);
    }
    return S_OK;
}

HRESULT CKvAttributeDefine::GetPrompt(BSTR* o_pbsPrompt) {
    const CKvLibraryLock lock;
    return CopyAttribString(m_sPrompt, o_pbsPrompt);
}

HRESULT CKvAttributeDefine::SetPrompt(BSTR i_bsPrompt) {
    const CKvLibraryLock lock;
    m_sPrompt = CString(pravel::com::BstrView(i_bsPrompt));
    return S_OK;
}

HRESULT CKvAttributeDefine::SetDefVal(BSTR i_bsDefVal) {
    const CKvLibraryLock lock;
    m_sDefVal = CString(pravel::com::BstrView(i_bsDefVal));
    return S_OK;
}

HRESULT CKvAttributeDefine::GetDefVal(BSTR* o_pbsDefVal) {
    const CKvLibraryLock lock;
    return CopyAttribString(m_sDefVal, o_pbsDefVal);
}

bool CKvAttributeDefine::SkipAfterScreenTest() {
    BOOL hidden = FALSE;
    m_ipAttData->GetHideFlag(&hidden);
    return hidden == -1 || hidden == TRUE;
}

void CKvAttributeDefine::CopyStrings(IKvAttributeDefine* i_ipSource) {
    CComBSTR tag, prompt, defVal;
    i_ipSource->GetTag(&tag);
    i_ipSource->GetPrompt(&prompt);
    i_ipSource->GetDefVal(&defVal);
    m_sTag = CString(pravel::com::BstrView(tag));
    m_sPrompt = CString(pravel::com::BstrView(prompt));
    m_sDefVal = CString(pravel::com::BstrView(defVal));
}

HRESULT CKvAttributeDefine::GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) {
    const CKvLibraryLock lock;
    CComQIPtr<IKvDbEntity> text(m_ipInnerText);
    if (text == nullptr || io_ipGrips == nullptr)
        return E_FAIL;
    ULONG before = 0;
    io_ipGrips->GetCount(&before);
    if (text->GetGrips(i_ipCurCoord, io_ipGrips) != S_OK)
        return S_FALSE;
    // Only the grips the inner text appended become the definition's.
    LONG_PTR pos = 0;
    io_ipGrips->GetHeadPosition(&pos);
    for (ULONG i = 0; pos != 0; ++i) {
        CComPtr<IKvGrip> grip;
        io_ipGrips->GetNext(&pos, &grip);
        if (i >= before && grip != nullptr)
            grip->put_Object(this);
    }
    return S_OK;
}

HRESULT CKvAttributeDefine::UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    CComQIPtr<IKvDbEntity> text(m_ipInnerText);
    if (text == nullptr)
        return E_FAIL;
    const HRESULT hr = text->UpdateByGrip(i_ipCurCoord, i_ipGrip, o_pbValid);
    CalBox();
    return hr;
}

HRESULT CKvAttributeDefine::UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    CComQIPtr<IKvDbEntity> text(m_ipInnerText);
    if (text == nullptr)
        return E_FAIL;
    const HRESULT hr = text->UpdateGripPosition(i_ipCurCoord, i_ipGrip, o_pbValid);
    CalBox();
    return hr;
}

HRESULT CKvAttributeDefine::GetClassID(CLSID* o_pClsid) {
    const CKvLibraryLock lock;
    return Out(o_pClsid, CLSID_KvAttributeDefine);
}

pravel::entity::KvAttribSheet CKvAttributeDefine::PropSheet() const {
    return {false, true, kStringProps};
}

bool CKvAttributeDefine::GetStringProp(LONG i_lKey, CString& o_sValue) const {
    switch (i_lKey) {
    case KVPROP_ATTRIB_TAG:
        o_sValue = m_sTag;
        return true;
    case KVPROP_ATTRIB_PROMPT:
        o_sValue = m_sPrompt;
        return true;
    case KVPROP_ATTRIB_VALUE:
        o_sValue = m_sDefVal;
        return true;
    default:
        return false;
    }
}

bool CKvAttributeDefine::SetStringProp(LONG i_lKey, BSTR i_bsValue) {
    switch (i_lKey) {
    case KVPROP_ATTRIB_TAG:
        SetTag(i_bsValue);
        return true;
    case KVPROP_ATTRIB_PROMPT:
        SetPrompt(i_bsValue);
        return true;
    case KVPROP_ATTRIB_VALUE:
        SetDefVal(i_bsValue);
        return true;
    default:
        return false;
    }
}

HRESULT CKvAttributeDefine::GetCategoryName(BSTR* o_pbsName) {
    return pravel::entity::KvGiveCategoryName(o_pbsName, kDefineCategoryString, E_POINTER);
}

HRESULT CKvAttributeDefine::CreateQelWrapper(QelObject** o_ppWrapper) {
    const CKvLibraryLock lock;
    if (o_ppWrapper == nullptr)
        return E_POINTER;
    *o_ppWrapper = new QelDbAttributeDefinition(this);
    return S_OK;
}

HRESULT CKvAttributeDefine::FilterMatchProp(IKvDbProperty* i_ipProp) {
    const CKvLibraryLock lock;
    return pravel::entity::FilterPropKey(i_ipProp, IsDefineMatchKey);
}

HRESULT CKvAttributeDefine::SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::SaveData(i_ipStream, i_ipDb);
    for (const CString* s : {&m_sTag, &m_sPrompt, &m_sDefVal})
        if (SUCCEEDED(hr))
            hr = pravel::entity::WriteAttribString(i_ipStream, *s);
    if (SUCCEEDED(hr))
        hr = SaveInnerText(i_ipStream, i_ipDb);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CKvAttributeDefine::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::LoadData(i_ipStream, i_ipDb);
    CString tag, prompt, defVal;
    CComPtr<IKvDbText> text;
    for (CString* s : {&tag, &prompt, &defVal})
        if (SUCCEEDED(hr))
            hr = pravel::entity::ReadAttribString(i_ipStream, *s);
    if (SUCCEEDED(hr))
        hr = LoadInnerText(i_ipStream, i_ipDb, text);
    if (FAILED(hr))
        return hr;
    m_LoadCommit.Defer([this, tag, prompt, defVal, text] {
        m_sTag = tag;
        m_sPrompt = prompt;
        m_sDefVal = defVal;
        m_ipInnerText = text;
    });
    return S_OK;
}
