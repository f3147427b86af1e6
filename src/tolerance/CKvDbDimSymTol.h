// CKvDbDimSymTol, the tolerance given by its tolerance-zone code (coclass KvDbDimSymTol, type 1): the code
// ("H7"), the nominal size and the two deviations of the zone, shown as the code, the deviations, both, or
// the two limit sizes (OutForm 0 to 4).
#pragma once

#include "src/tolerance/IKvDbDimDevTolImpl.h"

inline constexpr unsigned IDR_KVDBDIMSYMTOL = 128;

class CKvDbDimSymTol : public CKvDbDimTolClass<CKvDbDimSymTol, IKvDbDimDevTolImpl<IKvDbDimSymTol>,
                                               &CLSID_KvDbDimSymTol, kTolTypeSym> {
public:
    DECLARE_REGISTRY_RESOURCEID(IDR_KVDBDIMSYMTOL)

    KV_TOL_COM_MAP(CKvDbDimSymTol, IKvDbDimSymTol, COM_INTERFACE_ENTRY(IKvDbDimDevTolBase))

    CKvDbDimSymTol() = default;
    ~CKvDbDimSymTol() override = default;

    // IKvDbDimTol
    // OutForm 0 the code; 1 the stacked deviations; 2 them in parentheses; 3 the code and them in
    // parentheses; 4 the two limit sizes stacked. Two zero deviations add no deviations.
    HRESULT AddTolText(IKvDimStyle* i_ipStyle, BSTR* io_pbsText, VARIANT_BOOL i_vbAltTol) override;
    // S_FALSE, nothing done.
    HRESULT AddAngTolText(IKvDimStyle* i_ipStyle, BSTR* io_pbsText, VARIANT_BOOL i_vbAltTol) override;
    // OutForm 0 the code (null when it is empty); 1 the two deviation texts and "%b"; 2 them in "(" "%b)";
    // 3 the code before that; 4 the two limit sizes and "%b".
    HRESULT GetTolString(IKvDimStyle* i_ipStyle, BSTR* o_pbsTolString, VARIANT_BOOL i_vbAltTol) override;
    HRESULT CopyFrom(IKvDbDimTol* i_ipTol) override;
    HRESULT Save(IStream* i_ipStream) override;
    HRESULT Load(IStream* i_ipStream) override;

    // IKvDbDimSymTol
    HRESULT get_Symbol(BSTR* o_pbsSymbol) override { return GetText(m_Symbol, o_pbsSymbol); }
    HRESULT put_Symbol(BSTR i_bsSymbol) override { return PutText(m_Symbol, i_bsSymbol); }
    HRESULT SetPara(double i_dBaseVal, BSTR i_bsSymbol, double i_dUpTol, double i_dDownTol,
                    SHORT i_iOutForm) override;

protected:
    bool AcceptsOutForm(SHORT i_sOutForm) const override { return static_cast<USHORT>(i_sOutForm) <= 4; }

private:
    // The two limit sizes as a pair to format: the upper size over the lower one, the lower one taken below
    // the size when the deviations are shown as a symmetric pair.
    KvDeviationPair Limits(VARIANT_BOOL i_vbAlt) const;

    CString m_Symbol;
};
