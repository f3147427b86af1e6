// CKvDbDimDevTol, the deviation tolerance (coclass KvDbDimDevTol, type 0): a nominal size with an upper and a
// lower signed deviation, shown as a stacked pair (OutForm 1) or in parentheses (OutForm 2). A new object has
// OutForm 0 and shows nothing until its form is set.
#pragma once

#include "src/tolerance/IKvDbDimDevTolImpl.h"

inline constexpr unsigned IDR_KVDBDIMDEVTOL = 127;

class CKvDbDimDevTol : public CKvDbDimTolClass<CKvDbDimDevTol, IKvDbDimDevTolImpl<IKvDbDimDevTol>,
                                               &CLSID_KvDbDimDevTol, kTolTypeDev> {
public:
    DECLARE_REGISTRY_RESOURCEID(IDR_KVDBDIMDEVTOL)

    KV_TOL_COM_MAP(CKvDbDimDevTol, IKvDbDimDevTol, COM_INTERFACE_ENTRY(IKvDbDimDevTolBase))

    CKvDbDimDevTol() = default;
    ~CKvDbDimDevTol() override = default;

    // IKvDbDimTol
    // OutForm 1 the stacked pair, 2 and 3 the pair in parentheses; S_FALSE for other forms. Two zero
    // deviations append nothing.
    HRESULT AddTolText(IKvDimStyle* i_ipStyle, BSTR* io_pbsText, VARIANT_BOOL i_vbAltTol) override;
    // The same with "%d" after each number.
    HRESULT AddAngTolText(IKvDimStyle* i_ipStyle, BSTR* io_pbsText, VARIANT_BOOL i_vbAltTol) override;
    // OutForm 1: the two texts run together (primary units); 2 and 3: in "(" and ")".
    HRESULT GetTolString(IKvDimStyle* i_ipStyle, BSTR* o_pbsTolString, VARIANT_BOOL i_vbAltTol) override;
    HRESULT CopyFrom(IKvDbDimTol* i_ipTol) override;
    HRESULT Save(IStream* i_ipStream) override;
    HRESULT Load(IStream* i_ipStream) override;

    // IKvDbDimDevTol
    HRESULT SetPara(double i_dBaseVal, double i_dUpTol, double i_dDownTol, SHORT i_iOutForm) override;
    // Angle unit 0: GetTolString; 1: each deviation in degrees, minutes and seconds with its own sign
    // (none for a zero); S_FALSE for other units.
    HRESULT GetAngTolString(IKvDimStyle* i_ipStyle, BSTR* o_pbsTolString, VARIANT_BOOL i_vbAlt) override;

    // The deviations as the markup of the older build: angle unit 0 AddTolText in primary units (S_FALSE
    // after it), 1 the pair in degrees, minutes and seconds; S_FALSE, text unchanged, for other units.
    virtual HRESULT BuildDeviationMarkup(IKvDimStyle* i_ipStyle, BSTR* io_pbsText);

protected:
    bool AcceptsOutForm(SHORT i_sOutForm) const override { return i_sOutForm == 1 || i_sOutForm == 2; }

private:
    HRESULT AddText(IKvDimStyle* i_ipStyle, BSTR* io_pbsText, VARIANT_BOOL i_vbAltTol, bool i_bDegrees);
    // One deviation in degrees, minutes and seconds after its sign.
    static CString DmsDeviation(IKvDimStyle* i_ipStyle, double i_dValue, double i_dTol);
};
