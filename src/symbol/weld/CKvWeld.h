// CKvWeld, one weld record (coclass KvWeld): the basic, auxiliary and special symbol codes, the dashed
// identification line, the thirteen texts, the note's frame and the special symbol's side, in the member
// order of its record. The weld symbol entity lays out its head record, saves and loads every record; the
// host's factory serves the class as McfWeld.
#pragma once

#include "platform/com/AtlCom.h"
#include "platform/com/Dispatch.h"
#include "src/idl/IKvWeld.h"
#include "src/symbol/weld/KvWeldLayout.h"

#include <array>
#include <string>

inline constexpr unsigned IDR_KVWELD = 134;

class CKvWeld : public CComObjectRootEx<CComSingleThreadModel>,
                public CComCoClass<CKvWeld, &CLSID_KvWeld>,
                public IDispatchImpl<IKvWeld> {
public:
    DECLARE_REGISTRY_RESOURCEID(IDR_KVWELD)

    BEGIN_COM_MAP(CKvWeld)
    COM_INTERFACE_ENTRY(IKvWeld)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    CKvWeld() = default;
    ~CKvWeld() override = default;

    HRESULT get_UpBasicSymbol(INT* o_piValue) override { return GetCode(kUpBasic, o_piValue); }
    HRESULT put_UpBasicSymbol(INT i_iValue) override { return PutCode(kUpBasic, i_iValue); }
    HRESULT get_DownBasicSymbol(INT* o_piValue) override { return GetCode(kDownBasic, o_piValue); }
    HRESULT put_DownBasicSymbol(INT i_iValue) override { return PutCode(kDownBasic, i_iValue); }
    HRESULT get_UpAuxiliarySymbol(INT* o_piValue) override { return GetCode(kUpAux, o_piValue); }
    HRESULT put_UpAuxiliarySymbol(INT i_iValue) override { return PutCode(kUpAux, i_iValue); }
    HRESULT get_DownAuxiliarySymbol(INT* o_piValue) override { return GetCode(kDownAux, o_piValue); }
    HRESULT put_DownAuxiliarySymbol(INT i_iValue) override { return PutCode(kDownAux, i_iValue); }
    HRESULT get_SupplementSymbol(INT* o_piValue) override { return GetCode(kSupplement, o_piValue); }
    HRESULT put_SupplementSymbol(INT i_iValue) override { return PutCode(kSupplement, i_iValue); }
    HRESULT get_SpecialSymbol(INT* o_piValue) override { return GetCode(kSpecial, o_piValue); }
    HRESULT put_SpecialSymbol(INT i_iValue) override { return PutCode(kSpecial, i_iValue); }
    HRESULT get_DotLine(SHORT* o_psValue) override;
    HRESULT put_DotLine(SHORT i_sValue) override;
    HRESULT get_UpRightText1(BSTR* o_pbsValue) override { return GetText(kUpRight1, o_pbsValue); }
    HRESULT put_UpRightText1(BSTR i_bsValue) override { return PutText(kUpRight1, i_bsValue); }
    HRESULT get_UpLeftText(BSTR* o_pbsValue) override { return GetText(kUpLeft, o_pbsValue); }
    HRESULT put_UpLeftText(BSTR i_bsValue) override { return PutText(kUpLeft, i_bsValue); }
    HRESULT get_DownLeftText(BSTR* o_pbsValue) override { return GetText(kDownLeft, o_pbsValue); }
    HRESULT put_DownLeftText(BSTR i_bsValue) override { return PutText(kDownLeft, i_bsValue); }
    HRESULT get_UpRightText2(BSTR* o_pbsValue) override { return GetText(kUpRight2, o_pbsValue); }
    HRESULT put_UpRightText2(BSTR i_bsValue) override { return PutText(kUpRight2, i_bsValue); }
    HRESULT get_DownRightText1(BSTR* o_pbsValue) override { return GetText(kDownRight1, o_pbsValue); }
    HRESULT put_DownRightText1(BSTR i_bsValue) override { return PutText(kDownRight1, i_bsValue); }
    HRESULT get_DownRightText2(BSTR* o_pbsValue) override { return GetText(kDownRight2, o_pbsValue); }
    HRESULT put_DownRightText2(BSTR i_bsValue) override { return PutText(kDownRight2, i_bsValue); }
    HRESULT get_UpMiddleText(BSTR* o_pbsValue) override { return GetText(kUpMiddle, o_pbsValue); }
    HRESULT put_UpMiddleText(BSTR i_bsValue) override { return PutText(kUpMiddle, i_bsValue); }
    HRESULT get_DownMiddleText(BSTR* o_pbsValue) override { return GetText(kDownMiddle, o_pbsValue); }
    HRESULT put_DownMiddleText(BSTR i_bsValue) override { return PutText(kDownMiddle, i_bsValue); }
    HRESULT get_Caption(BSTR* o_pbsValue) override { return GetText(kCaption, o_pbsValue); }
    HRESULT put_Caption(BSTR i_bsValue) override { return PutText(kCaption, i_bsValue); }
    HRESULT get_UpSpace(BSTR* o_pbsValue) override { return GetText(kUpSpace, o_pbsValue); }
    HRESULT put_UpSpace(BSTR i_bsValue) override { return PutText(kUpSpace, i_bsValue); }
    HRESULT get_DownSpace(BSTR* o_pbsValue) override { return GetText(kDownSpace, o_pbsValue); }
    HRESULT put_DownSpace(BSTR i_bsValue) override { return PutText(kDownSpace, i_bsValue); }
    HRESULT get_UpTextInSymbol(BSTR* o_pbsValue) override { return GetText(kUpInSymbol, o_pbsValue); }
    HRESULT put_UpTextInSymbol(BSTR i_bsValue) override { return PutText(kUpInSymbol, i_bsValue); }
    HRESULT get_CaptionFrm(VARIANT_BOOL* o_pvbValue) override;
    HRESULT put_CaptionFrm(VARIANT_BOOL i_vbValue) override;
    HRESULT get_DownTextInSymbol(BSTR* o_pbsValue) override { return GetText(kDownInSymbol, o_pbsValue); }
    HRESULT put_DownTextInSymbol(BSTR i_bsValue) override { return PutText(kDownInSymbol, i_bsValue); }
    HRESULT get_Location(INT* o_piValue) override;
    HRESULT put_Location(INT i_iValue) override;
    HRESULT Save(IStorage* i_pStg, IStream* i_pStm, IKvDataBase* i_pDataBase) override;
    HRESULT Load(IStorage* i_pStg, IStream* i_pStm, IKvDataBase* i_pDataBase) override;
    HRESULT CopyFrom(IKvWeld* i_ipWeld) override;
    HRESULT Clone(IKvWeld** o_ippWeld) override;

    // What the layout reads of the record (KvReadWeldValues), as the getters hand it out but without a
    // string made for every text.
    void ReadValues(pravel::symbol::KvWeldValues& o_Values) const;

private:
    // The six symbol codes in record order.
    enum eCode : std::size_t { kUpBasic, kDownBasic, kUpAux, kDownAux, kSupplement, kSpecial, kCodeCount };
    // The thirteen texts in record order.
    enum eText : std::size_t {
        kUpRight1,
        kUpLeft,
        kDownLeft,
        kUpRight2,
        kDownRight1,
        kDownRight2,
        kUpMiddle,
        kDownMiddle,
        kCaption,
        kUpSpace,
        kDownSpace,
        kUpInSymbol,
        kDownInSymbol,
        kTextCount
    };
    // Everything the record holds, so that a load can read it whole before the record takes it.
    struct Data {
        std::array<INT, kCodeCount> codes{
            kWeldNoBasicSymbol,  kWeldNoBasicSymbol, kWeldNoAuxSymbol, kWeldNoAuxSymbol, 0,
            kWeldNoSpecialSymbol};
        SHORT sDotLine = kWeldNoDotLine;
        std::array<std::u16string, kTextCount> texts;
        INT iCaptionFrm = 0;
        INT iLocation = 0;
    };

    HRESULT GetCode(eCode i_eCode, INT* o_piValue) const;
    HRESULT PutCode(eCode i_eCode, INT i_iValue);
    HRESULT GetText(eText i_eText, BSTR* o_pbsValue) const;
    HRESULT PutText(eText i_eText, BSTR i_bsValue);

    Data m_Data;
};
