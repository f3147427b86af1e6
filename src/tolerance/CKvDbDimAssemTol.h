// CKvDbDimAssemTol, the fit (coclass KvDbDimAssemTol, type 2): the hole zone code over the shaft zone code,
// written as a stacked fraction whatever the OutForm. The basis of the fit system and the kind of fit are
// kept for the caller and not interpreted.
#pragma once

#include "platform/com/CString.h"
#include "src/tolerance/IKvDbDimTolImpl.h"

inline constexpr unsigned IDR_KVDBDIMASSEMTOL = 129;

class CKvDbDimAssemTol : public CKvDbDimTolClass<CKvDbDimAssemTol, IKvDbDimTolImpl<IKvDbDimAssemTol>,
                                                 &CLSID_KvDbDimAssemTol, kTolTypeAssem> {
public:
    DECLARE_REGISTRY_RESOURCEID(IDR_KVDBDIMASSEMTOL)

    KV_TOL_COM_MAP(CKvDbDimAssemTol, IKvDbDimAssemTol)

    CKvDbDimAssemTol() = default;
    ~CKvDbDimAssemTol() override = default;

    // IKvDbDimTol
    // The fraction of the two codes, slanted when the style's fit style is 1.
    HRESULT AddTolText(IKvDimStyle* i_ipStyle, BSTR* io_pbsText, VARIANT_BOOL i_vbAltTol) override;
    // S_FALSE, nothing done.
    HRESULT AddAngTolText(IKvDimStyle* i_ipStyle, BSTR* io_pbsText, VARIANT_BOOL i_vbAltTol) override;
    // HoleSym, "/", AxisSym, "%b"; E_POINTER for a null out-pointer.
    HRESULT GetTolString(IKvDimStyle* i_ipStyle, BSTR* o_pbsTolString, VARIANT_BOOL i_vbAltTol) override;
    HRESULT CopyFrom(IKvDbDimTol* i_ipTol) override;
    HRESULT Save(IStream* i_ipStream) override;
    HRESULT Load(IStream* i_ipStream) override;

    // IKvDbDimAssemTol
    HRESULT get_BaseVal(double* o_pdBaseVal) override { return Get(m_BaseVal, o_pdBaseVal); }
    HRESULT put_BaseVal(double i_dBaseVal) override { return Put(m_BaseVal, i_dBaseVal); }
    HRESULT get_Norm(SHORT* o_psNorm) override { return Get(m_Norm, o_psNorm); }
    HRESULT put_Norm(SHORT i_sNorm) override { return Put(m_Norm, i_sNorm); }
    HRESULT get_HoleSym(BSTR* o_pbsHoleSym) override { return GetText(m_HoleSym, o_pbsHoleSym); }
    HRESULT put_HoleSym(BSTR i_bsHoleSym) override { return PutText(m_HoleSym, i_bsHoleSym); }
    HRESULT get_AxisSym(BSTR* o_pbsAxisSym) override { return GetText(m_AxisSym, o_pbsAxisSym); }
    HRESULT put_AxisSym(BSTR i_bsAxisSym) override { return PutText(m_AxisSym, i_bsAxisSym); }
    HRESULT get_AssemType(SHORT* o_psAssemType) override { return Get(m_AssemType, o_psAssemType); }
    HRESULT put_AssemType(SHORT i_sAssemType) override { return Put(m_AssemType, i_sAssemType); }
    HRESULT SetPara(double i_dBaseVal, SHORT i_iNorm, BSTR i_bsHoleSym, BSTR i_bsAxisSym,
                    SHORT i_iAssemType) override;

protected:
    bool AcceptsOutForm(SHORT i_sOutForm) const override { return static_cast<USHORT>(i_sOutForm) <= 3; }

private:
    double m_BaseVal = 0.0;
    SHORT m_Norm = 0;
    CString m_HoleSym;
    CString m_AxisSym;
    SHORT m_AssemType = 0;
};
