// CKvAttributeDefine, the attribute definition of a block (coclass KvAttributeDefine): tag, prompt and
// default value, the tag shown through the inner text (IKvAttributeTextImpl), whose grips it takes over.
//
// The record (after DbEntityCommonData): Tag, Prompt, DefVal (ATL stream strings, never the null form), then
// the inner text's whole entity record.
//
// Decisions: GetGrips takes over only the grips the inner text appended; the property filter matches the
// line-type scale (key 19) as the definition's sheet shows it.
#pragma once

#include "host/qel/QelDbText.h"
#include "src/entity/CPravelModule.h"
#include "src/entity/IKvAttributeTextImpl.h"
#include "src/idl/IKvAttribute.h"

inline constexpr CLSID CLSID_KvAttributeDefine =
    pravel::com::GuidLiteral("{E218226D-DD73-4A9D-AA95-764B4D3BC072}");

class CKvAttributeDefine : public IKvAttributeTextImpl<IKvAttributeDefine>,
                           public CComObjectRootEx<CComSingleThreadModel>,
                           public CComCoClass<CKvAttributeDefine, &CLSID_KvAttributeDefine> {
public:
    CKvAttributeDefine() = default;
    CKvAttributeDefine(const CKvAttributeDefine&) = delete;
    CKvAttributeDefine& operator=(const CKvAttributeDefine&) = delete;

    DECLARE_REGISTRY_RESOURCEID(138)

    BEGIN_COM_MAP(CKvAttributeDefine)
    COM_INTERFACE_ENTRY(IKvDisplay)
    COM_INTERFACE_ENTRY(IKvAttributeDefine)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY(IKvDbEntity)
    COM_INTERFACE_ENTRY(IKvDbText)
    COM_INTERFACE_ENTRY(IKvQelObject)
    COM_INTERFACE_ENTRY2(IDispatch, IKvAttributeDefine)
    END_COM_MAP()

    HRESULT FinalConstruct();
    void FinalRelease() { IKvAttributeTextImpl::FinalRelease(); }

    // IKvAttributeDefine.
    HRESULT GetTag(BSTR* o_pbsTag) override;
    HRESULT SetTag(BSTR i_bsTag) override;
    HRESULT GetPrompt(BSTR* o_pbsPrompt) override;
    HRESULT SetPrompt(BSTR i_bsPrompt) override;
    HRESULT SetDefVal(BSTR i_bsDefVal) override;
    HRESULT GetDefVal(BSTR* o_pbsDefVal) override;

    HRESULT GetClassID(CLSID* o_pClsid) override;
    HRESULT GetCategoryName(BSTR* o_pbsName) override;
    HRESULT CreateQelWrapper(QelObject** o_ppWrapper) override;
    HRESULT FilterMatchProp(IKvDbProperty* i_ipProp) override;
    HRESULT GetGrips(ICoord* i_ipCurCoord, IKvGripColl* io_ipGrips) override;
    HRESULT UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) override;
    HRESULT SaveData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT LoadData(IStream* i_ipStream, IKvDataBase* i_ipDb) override;

private:
    CString ShownString() const override { return m_sTag; }
    void FillInnerText(BSTR i_bsShown) override { m_ipInnerText->SetContents(i_bsShown); }
    bool IsInnerRelationType(LONG i_lType) const override {
        return i_lType == KVDB_VALID || i_lType == KVDB_NOTHING_DEDUCED || i_lType == KVDB_RELATION_TYPE;
    }
    bool SkipAfterScreenTest() override;
    void CopyStrings(IKvAttributeDefine* i_ipSource) override;
    pravel::entity::KvAttribSheet PropSheet() const override;
    bool GetStringProp(LONG i_lKey, CString& o_sValue) const override;
    bool SetStringProp(LONG i_lKey, BSTR i_bsValue) override;

    CString m_sTag;
    CString m_sPrompt;
    CString m_sDefVal;
};
