#include "src/entity/CKvAttribute.h"

#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IXYZ.h"
#include "src/entity/KvCategoryName.h"
#include "src/entity/KvCommonProps.h"

OBJECT_ENTRY_AUTO(CLSID_KvAttribute, CKvAttribute)

namespace {

constexpr UINT kAttributeCategoryString = 42346;
constexpr LONG kAttributeStatus = 0x00200000;

// The tag is shown but not edited in the attribute's sheet.
constexpr pravel::entity::KvAttribStringProp kStringProps[] = {{KVPROP_ATTRIB_TAG, 42343, true},
                                                               {KVPROP_ATTRIB_VALUE, 42344, false}};

} // namespace

using pravel::entity::CopyAttribString;

HRESULT CKvAttribute::FinalConstruct() {
    const CKvLibraryLock lock;
    if (FAILED(CreateInnerText()))
        return E_FAIL;
    m_ipInnerText->SetVisiable(1);
    SetStatus(kAttributeStatus);
    return S_OK;
}

HRESULT CKvAttribute::GetTag(BSTR* o_pbsTag) {
    const CKvLibraryLock lock;
    return CopyAttribString(m_sTag, o_pbsTag);
}

HRESULT CKvAttribute::SetTag(BSTR i_bsTag) {
    const CKvLibraryLock lock;
    m_sTag = CString(pravel::com::BstrView(i_bsTag));
    return S_OK;
}

HRESULT CKvAttribute::GetValue(BSTR* o_pbsValue) {
    const CKvLibraryLock lock;
    return CopyAttribString(m_sValue, o_pbsValue);
}

HRESULT CKvAttribute::SetValue(BSTR i_bsValue) {
    const CKvLibraryLock lock;
    const CString value(pravel::com::BstrView(i_bsValue));
    if (value == m_sValue)
        return S_OK;
    m_sValue = value;
    Generate();
    return S_OK;
}

HRESULT CKvAttribute::SetByAttribDefine(IKvAttributeDefine* i_ipDefine) {
    const CKvLibraryLock lock;
    CComQIPtr<IKvDbEntity> defEntity(i_ipDefine);
    CComQIPtr<IKvDbText> defText(i_ipDefine);
    if (defEntity == nullptr || defText == nullptr)
        return E_INVALIDARG;
    CComBSTR tag, value;
    i_ipDefine->GetTag(&tag);
    i_ipDefine->GetDefVal(&value);
    m_sTag = CString(pravel::com::BstrView(tag));
    m_sValue = CString(pravel::com::BstrView(value));

    CComPtr<IKvAttribData> att;
    defEntity->GetAttData(&att);
    SetAttData(att);
    m_ipAttData->SetHideFlag(FALSE);

    CComPtr<IKvTxtStyle> style;
    defText->GetTxtStyle(&style);
    SetTxtStyle(style);
    double d = 0.0;
    INT i = 0;
    if (SUCCEEDED(defText->GetTextHeight(&d)))
        SetTextHeight(d);
    if (SUCCEEDED(defText->GetAreaHeight(&d)))
        SetAreaHeight(d);
    if (SUCCEEDED(defText->GetAreaWidth(&d)))
        SetAreaWidth(d);
    if (SUCCEEDED(defText->GetRotation(&d)))
        SetRotation(d);
    if (SUCCEEDED(defText->GetFitMode(&i)))
        SetFitMode(i);
    if (SUCCEEDED(defText->GetTextAlign(&i)))
        SetTextAlign(i);

    // A point of the attribute's own, so that it does not move with the definition.
    CComPtr<IXYZ> defPt, pt;
    defText->GetInsertPt(&defPt);
    if (defPt != nullptr && SUCCEEDED(KvCreateMathObject(MoXYZ, &pt))) {
        pt->PutIXYZ(defPt);
        SetInsertPt(pt);
    }
    Generate();
    return S_OK;
}

void CKvAttribute::CopyStrings(IKvAttribute* i_ipSource) {
    CComBSTR tag, value;
    i_ipSource->GetTag(&tag);
    i_ipSource->GetValue(&value);
    m_sTag = CString(pravel::com::BstrView(tag));
    m_sValue = CString(pravel::com::BstrView(value));
}

pravel::entity::KvAttribSheet CKvAttribute::PropSheet() const {
    return {true, false, kStringProps};
}

bool CKvAttribute::GetStringProp(LONG i_lKey, CString& o_sValue) const {
    if (i_lKey != KVPROP_ATTRIB_TAG && i_lKey != KVPROP_ATTRIB_VALUE)
        return false;
    o_sValue = i_lKey == KVPROP_ATTRIB_TAG ? m_sTag : m_sValue;
    return true;
}

bool CKvAttribute::SetStringProp(LONG i_lKey, BSTR i_bsValue) {
    if (i_lKey != KVPROP_ATTRIB_VALUE)
        return false;
    SetValue(i_bsValue);
    return true;
}

HRESULT CKvAttribute::GetClassID(CLSID* o_pClsid) {
    const CKvLibraryLock lock;
    return Out(o_pClsid, CLSID_KvAttribute);
}

HRESULT CKvAttribute::GetCategoryName(BSTR* o_pbsName) {
    return pravel::entity::KvGiveCategoryName(o_pbsName, kAttributeCategoryString, E_POINTER);
}

HRESULT CKvAttribute::CreateQelWrapper(QelObject** o_ppWrapper) {
    const CKvLibraryLock lock;
    if (o_ppWrapper == nullptr)
        return E_POINTER;
    *o_ppWrapper = new QelDbAttribute(this);
    return S_OK;
}

HRESULT CKvAttribute::FilterMatchProp(IKvDbProperty* i_ipProp) {
    const CKvLibraryLock lock;
    return pravel::entity::FilterPropKey(i_ipProp);
}

HRESULT CKvAttribute::SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::SaveData(i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = pravel::entity::WriteAttribString(i_ipStream, m_sTag);
    if (SUCCEEDED(hr))
        hr = pravel::entity::WriteAttribString(i_ipStream, m_sValue);
    if (SUCCEEDED(hr)) {
        CComQIPtr<IKvDbEntity>(m_ipInnerText)->SetAttData(m_ipAttData);
        hr = SaveInnerText(i_ipStream, i_ipDb);
    }
    return FAILED(hr) ? hr : S_OK;
}

HRESULT CKvAttribute::LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) {
    const CKvLibraryLock lock;
    HRESULT hr = IKvDbEntityImpl<IKvDbEntity>::LoadData(i_ipStream, i_ipDb);
    CString tag, value;
    CComPtr<IKvDbText> text;
    if (SUCCEEDED(hr))
        hr = pravel::entity::ReadAttribString(i_ipStream, tag);
    if (SUCCEEDED(hr))
        hr = pravel::entity::ReadAttribString(i_ipStream, value);
    if (SUCCEEDED(hr))
        hr = LoadInnerText(i_ipStream, i_ipDb, text);
    if (FAILED(hr))
        return hr;
    m_LoadCommit.Defer([this, tag, value, text] {
        m_sTag = tag;
        m_sValue = value;
        m_ipInnerText = text;
        // The text record does not carry visibility; an attribute always shows its value.
        m_ipInnerText->SetVisiable(1);
    });
    return S_OK;
}
