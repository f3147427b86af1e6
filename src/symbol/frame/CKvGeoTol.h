// CKvGeoTol, one row of a geometric tolerance frame (coclass KvGeoTol): a characteristic symbol, two
// tolerance cells (value, prefix, postfix) and three datum references, in the member order of its record.
// The frame builder reads rows, the frame entity saves and loads them, the geometric tolerance glyph fills
// one; the host's factory serves the class as DoGeoTol.
#pragma once

#include "platform/com/AtlCom.h"
#include "platform/com/Dispatch.h"
#include "src/idl/IKvGeoTol.h"

#include <array>
#include <string>

inline constexpr unsigned IDR_KVGEOTOL = 131;

// The text accessors differ only in the eText index they pass on, so all texts share one way in
// and one way out. A further text needs an enumerator, an accessor pair and an entry in the table
// of CopyFrom, which does not walk the array.
class CKvGeoTol : public CComObjectRootEx<CComSingleThreadModel>,
                  public CComCoClass<CKvGeoTol, &CLSID_KvGeoTol>,
                  public IDispatchImpl<IKvGeoTol> {
public:
    DECLARE_REGISTRY_RESOURCEID(IDR_KVGEOTOL)

    BEGIN_COM_MAP(CKvGeoTol)
    COM_INTERFACE_ENTRY(IKvGeoTol)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    CKvGeoTol() = default;
    ~CKvGeoTol() override = default;

    HRESULT get_Symbol(LONG* o_plSymbol) override;
    HRESULT put_Symbol(LONG i_lSymbol) override;
    HRESULT get_ToleVal1(BSTR* o_pbsValue) override { return GetText(kToleVal1, o_pbsValue); }
    HRESULT put_ToleVal1(BSTR i_bsValue) override { return PutText(kToleVal1, i_bsValue); }
    HRESULT get_TolePrefix1(BSTR* o_pbsValue) override { return GetText(kTolePrefix1, o_pbsValue); }
    HRESULT put_TolePrefix1(BSTR i_bsValue) override { return PutText(kTolePrefix1, i_bsValue); }
    HRESULT get_TolePostfix1(BSTR* o_pbsValue) override { return GetText(kTolePostfix1, o_pbsValue); }
    HRESULT put_TolePostfix1(BSTR i_bsValue) override { return PutText(kTolePostfix1, i_bsValue); }
    HRESULT get_Datum1(BSTR* o_pbsValue) override { return GetText(kDatum1, o_pbsValue); }
    HRESULT put_Datum1(BSTR i_bsValue) override { return PutText(kDatum1, i_bsValue); }
    HRESULT get_Datum2(BSTR* o_pbsValue) override { return GetText(kDatum2, o_pbsValue); }
    HRESULT put_Datum2(BSTR i_bsValue) override { return PutText(kDatum2, i_bsValue); }
    HRESULT get_Datum3(BSTR* o_pbsValue) override { return GetText(kDatum3, o_pbsValue); }
    HRESULT put_Datum3(BSTR i_bsValue) override { return PutText(kDatum3, i_bsValue); }
    HRESULT get_ToleVal2(BSTR* o_pbsValue) override { return GetText(kToleVal2, o_pbsValue); }
    HRESULT put_ToleVal2(BSTR i_bsValue) override { return PutText(kToleVal2, i_bsValue); }
    HRESULT get_TolePrefix2(BSTR* o_pbsValue) override { return GetText(kTolePrefix2, o_pbsValue); }
    HRESULT put_TolePrefix2(BSTR i_bsValue) override { return PutText(kTolePrefix2, i_bsValue); }
    HRESULT get_TolePostfix2(BSTR* o_pbsValue) override { return GetText(kTolePostfix2, o_pbsValue); }
    HRESULT put_TolePostfix2(BSTR i_bsValue) override { return PutText(kTolePostfix2, i_bsValue); }
    HRESULT Save(IStorage* i_pStg, IStream* i_pStm, IKvDataBase* i_pDataBase) override;
    // A failed read leaves the symbol and texts as they were, since both are replaced only after
    // the whole record has been read.
    HRESULT Load(IStorage* i_pStg, IStream* i_pStm, IKvDataBase* i_pDataBase) override;
    // Null gives E_INVALIDARG, and a failing getter of the source gives its own error with this
    // row unchanged.
    HRESULT CopyFrom(IKvGeoTol* i_ipGeoTol) override;
    HRESULT Clone(IKvGeoTol** o_ippGeoTol) override;

private:
    // The nine texts in record order.
    enum eText : std::size_t {
        // An enumerator is both the index in m_Texts and the place in the stream after the symbol:
        // kToleVal1 is 0 and is written first, kToleVal2 is 3 and is written fourth. Reordering
        // them would make rows already saved load into the wrong fields.
        kToleVal1,
        kTolePrefix1,
        kTolePostfix1,
        kToleVal2,
        kTolePrefix2,
        kTolePostfix2,
        kDatum1,
        kDatum2,
        kDatum3,
        // Must stay last: counting from 0 makes it 9, which sizes the array and bounds the loops
        // of Save and Load.
        kTextCount
    };
    HRESULT GetText(eText i_eText, BSTR* o_pbsValue) const;
    HRESULT PutText(eText i_eText, BSTR i_bsValue);

    // A new row has no symbol and nine empty texts until a setter, Load or CopyFrom fills it.
    LONG m_lSymbol = kGeoTolNoSymbol;
    std::array<std::u16string, kTextCount> m_Texts;
};
