// CKvAttribute, the attribute of a block reference (coclass KvAttribute): a tag and a value, the value shown
// through the inner text (IKvAttributeTextImpl). Usually made from a definition (SetByAttribDefine).
//
// The record (after DbEntityCommonData): Tag, Value (ATL stream strings, never the null form), then the inner
// text's whole entity record, written with the attribute's attribute data.
//
// Decisions: a loaded attribute shows its inner text (the text record does not carry visibility); the
// property filter matches the keys 15 to 19, and the sheet reads and writes the line-type scale (key 19)
// although it does not list it.
#pragma once

#include "host/qel/QelDbText.h"
#include "src/entity/CPravelModule.h"
#include "src/entity/IKvAttributeTextImpl.h"
#include "src/idl/IKvAttribute.h"

inline constexpr CLSID CLSID_KvAttribute = pravel::com::GuidLiteral("{60D85BAF-4D2E-4000-84F0-E77D42FB999C}");

class CKvAttribute : public IKvAttributeTextImpl<IKvAttribute>,
                     public CComObjectRootEx<CComSingleThreadModel>,
                     public CComCoClass<CKvAttribute, &CLSID_KvAttribute> {
public:
    CKvAttribute() = default;
    CKvAttribute(const CKvAttribute&) = delete;
    CKvAttribute& operator=(const CKvAttribute&) = delete;

    DECLARE_REGISTRY_RESOURCEID(126)

    BEGIN_COM_MAP(CKvAttribute)
    COM_INTERFACE_ENTRY(IKvDisplay)
    COM_INTERFACE_ENTRY(IKvAttribute)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvDbEntity)
    COM_INTERFACE_ENTRY(IKvDbText)
    COM_INTERFACE_ENTRY(IKvQelObject)
    COM_INTERFACE_ENTRY2(IDispatch, IKvAttribute)
    END_COM_MAP()

    HRESULT FinalConstruct();
    void FinalRelease() { IKvAttributeTextImpl::FinalRelease(); }

    // IKvAttribute.
    HRESULT GetTag(BSTR* o_pbsTag) override;
    HRESULT SetTag(BSTR i_bsTag) override;
    HRESULT GetValue(BSTR* o_pbsValue) override;
    HRESULT SetValue(BSTR i_bsValue) override;
    HRESULT SetByAttribDefine(IKvAttributeDefine* i_ipDefine) override;

    HRESULT GetClassID(CLSID* o_pClsid) override;
    HRESULT GetCategoryName(BSTR* o_pbsName) override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;
    HRESULT FilterMatchProp(IKvDbProperty* i_ipProp) override;
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;

private:
    CString ShownString() const override { return m_sValue; }
    void FillInnerText(BSTR i_bsShown) override { m_ipInnerText->AddString(i_bsShown); }
    bool IsInnerRelationType(LONG i_lType) const override {
        return i_lType == KVDB_VALID || i_lType == KVDB_RELATION_TYPE;
    }
    bool SkipBeforeScreenTest() override { return m_sValue.IsEmpty(); }
    void CopyStrings(IKvAttribute* i_ipSource) override;
    pravel::entity::KvAttribSheet PropSheet() const override;
    bool GetStringProp(LONG i_lKey, CString& o_sValue) const override;
    bool SetStringProp(LONG i_lKey, BSTR i_bsValue) override;

    CString m_sTag;
    CString m_sValue;
};
