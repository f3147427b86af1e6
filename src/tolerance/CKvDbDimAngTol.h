// CKvDbDimAngTol, the angle tolerance (coclass KvDbDimAngTol, type 3): the upper and the lower deviation of
// an angle, each in signed whole degrees, minutes and seconds, shown in degrees, minutes and seconds or, for
// a style whose angles are decimal, in decimal degrees. The parts are kept in 32 bits and set and read as
// 16-bit values.
#pragma once

#include "platform/com/CString.h"
#include "src/tolerance/IKvDbDimTolImpl.h"

inline constexpr unsigned IDR_KVDBDIMANGTOL = 130;

class CKvDbDimAngTol : public CKvDbDimTolClass<CKvDbDimAngTol, IKvDbDimTolImpl<IKvDbDimAngTol>,
                                               &CLSID_KvDbDimAngTol, kTolTypeAng> {
public:
    DECLARE_REGISTRY_RESOURCEID(IDR_KVDBDIMANGTOL)

    KV_TOL_COM_MAP(CKvDbDimAngTol, IKvDbDimAngTol)

    CKvDbDimAngTol() = default;
    ~CKvDbDimAngTol() override = default;

    // IKvDbDimTol
    // The stacked pair in degrees, minutes and seconds; nothing for six zero parts.
    HRESULT AddTolText(IKvDimStyle* i_ipStyle, BSTR* io_pbsText, VARIANT_BOOL i_vbAltTol) override;
    // Angle unit 1: AddTolText; otherwise the stacked pair in decimal degrees.
    HRESULT AddAngTolText(IKvDimStyle* i_ipStyle, BSTR* io_pbsText, VARIANT_BOOL i_vbAltTol) override;
    // The two deviations in degrees, minutes and seconds run together.
    HRESULT GetTolString(IKvDimStyle* i_ipStyle, BSTR* o_pbsTolString, VARIANT_BOOL i_vbAltTol) override;
    HRESULT CopyFrom(IKvDbDimTol* i_ipTol) override;
    HRESULT Save(IStream* i_ipStream) override;
    HRESULT Load(IStream* i_ipStream) override;

    // IKvDbDimAngTol
    HRESULT get_UpDeg(SHORT* o_psValue) override { return Get(m_Up[0], o_psValue); }
    HRESULT put_UpDeg(SHORT i_sValue) override { return Put(m_Up[0], i_sValue); }
    HRESULT get_UpMin(SHORT* o_psValue) override { return Get(m_Up[1], o_psValue); }
    HRESULT put_UpMin(SHORT i_sValue) override { return Put(m_Up[1], i_sValue); }
    HRESULT get_UpSec(SHORT* o_psValue) override { return Get(m_Up[2], o_psValue); }
    HRESULT put_UpSec(SHORT i_sValue) override { return Put(m_Up[2], i_sValue); }
    HRESULT get_DownDeg(SHORT* o_psValue) override { return Get(m_Down[0], o_psValue); }
    HRESULT put_DownDeg(SHORT i_sValue) override { return Put(m_Down[0], i_sValue); }
    HRESULT get_DownMin(SHORT* o_psValue) override { return Get(m_Down[1], o_psValue); }
    HRESULT put_DownMin(SHORT i_sValue) override { return Put(m_Down[1], i_sValue); }
    HRESULT get_DownSec(SHORT* o_psValue) override { return Get(m_Down[2], o_psValue); }
    HRESULT put_DownSec(SHORT i_sValue) override { return Put(m_Down[2], i_sValue); }
    HRESULT SetPara(SHORT i_iUpDeg, SHORT i_iUpMin, SHORT i_iUpSec, SHORT i_iDownDeg, SHORT i_iDownMin,
                    SHORT i_iDownSec) override;
    // Angle unit 1: GetTolString in primary units; otherwise the two deviations in decimal degrees.
    HRESULT GetAngTolString(IKvDimStyle* i_ipStyle, BSTR* o_pbsTolString, VARIANT_BOOL i_vbAlt) override;

protected:
    bool AcceptsOutForm(SHORT i_sOutForm) const override { return static_cast<USHORT>(i_sOutForm) <= 3; }

private:
    // Degrees, minutes, seconds.
    using Dms = LONG[3];

    // The two sides as shown, in degrees, minutes and seconds, with their signs: upper and lower text.
    void DmsTexts(IKvDimStyle* i_ipStyle, VARIANT_BOOL i_vbAlt, CString& o_sUp, CString& o_sDown) const;
    // The signed decimal degrees of a side.
    static double Degrees(const Dms& i_parts);
    // A side in decimal degrees, converted by the style at measurement scale 1.
    static CString DecimalText(IKvDimStyle* i_ipStyle, double i_dDegrees, double i_dTol);

    Dms m_Up{};
    Dms m_Down{};
};
