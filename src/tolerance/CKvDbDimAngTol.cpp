#include "src/tolerance/CKvDbDimAngTol.h"

#include "platform/com/CComBSTR.h"
#include "src/entity/CPravelModule.h"
#include "src/markup/CKvFormatStrManager.h"
#include "src/tolerance/KvTolRecord.h"
#include "src/tolerance/KvTolText.h"

#include <cmath>
#include <cstdlib>
#include <numbers>

OBJECT_ENTRY_AUTO(CLSID_KvDbDimAngTol, CKvDbDimAngTol)

namespace {

// The sign of the first part that is not zero; 0 when all three are.
int SideSign(const LONG (&i_parts)[3]) {
    for (LONG v : i_parts)
        if (v != 0)
            return v > 0 ? 1 : -1;
    return 0;
}

// A magnitude in degrees split again into whole degrees, minutes and seconds, the seconds rounded.
void SplitDegrees(double i_dDegrees, long long (&o_parts)[3]) {
    const double seconds = std::round(std::fabs(i_dDegrees) * 3600.0);
    const auto total = seconds < 9.0e18 ? static_cast<long long>(seconds) : 0LL;
    o_parts[0] = total / 3600;
    o_parts[1] = total % 3600 / 60;
    o_parts[2] = total % 60;
}

CString Decimal(long long i_llValue) {
    CString s;
    s.Format(u"%lld", i_llValue < 0 ? -i_llValue : i_llValue);
    return s;
}

} // namespace

double CKvDbDimAngTol::Degrees(const Dms& i_parts) {
    return i_parts[0] + i_parts[1] / 60.0 + i_parts[2] / 3600.0;
}

void CKvDbDimAngTol::DmsTexts(IKvDimStyle* i_ipStyle, VARIANT_BOOL i_vbAlt, CString& o_sUp,
                              CString& o_sDown) const {
    long long up[3] = {m_Up[0], m_Up[1], m_Up[2]};
    long long down[3] = {m_Down[0], m_Down[1], m_Down[2]};
    int s1 = SideSign(m_Up), s2 = SideSign(m_Down);
    if (m_Up[0] == m_Down[0] && m_Up[1] == m_Down[1] && m_Up[2] == m_Down[2]) {
        for (int i = 0; i < 3; ++i) {
            up[i] = std::llabs(up[i]);
            down[i] = -up[i];
        }
        s1 = 1;
        s2 = -1;
    }
    if (i_vbAlt == VARIANT_TRUE && i_ipStyle != nullptr) {
        double scale = 1.0;
        i_ipStyle->GetAltScale(&scale);
        auto magnitude = [](const Dms& p) {
            return std::labs(p[0]) + std::labs(p[1]) / 60.0 + std::labs(p[2]) / 3600.0;
        };
        SplitDegrees(magnitude(m_Up) * scale, up);
        SplitDegrees(magnitude(m_Down) * scale, down);
    }
    const bool deg = up[0] != 0 || down[0] != 0;
    const bool min = up[1] != 0 || down[1] != 0 || (up[0] != 0 && up[2] != 0) ||
                     (down[0] != 0 && down[2] != 0) || (up[0] != 0 && down[2] != 0);
    const bool sec = up[2] != 0 || down[2] != 0;
    auto parts = [&](const long long(&p)[3], CString& io_sText) {
        if (deg) {
            io_sText.Append(Decimal(p[0]));
            io_sText.Append(u"%d");
        }
        if (min) {
            io_sText.Append(Decimal(p[1]));
            io_sText.Append(u"'");
        }
        if (sec) {
            io_sText.Append(Decimal(p[2]));
            io_sText.Append(u"\"");
        }
    };
    o_sUp = s1 > 0 ? u"+" : (s1 < 0 || s2 != 0) ? u"-" : u"";
    parts(up, o_sUp);
    o_sDown = s2 > 0 ? u"+" : u"-";
    parts(down, o_sDown);
}

CString CKvDbDimAngTol::DecimalText(IKvDimStyle* i_ipStyle, double i_dDegrees, double i_dTol) {
    // Degrees are not lengths: the style's measurement scale is set aside for the conversion and given
    // back, so the caller's style is as it was.
    double mscale = 1.0;
    const bool scaled = SUCCEEDED(i_ipStyle->GetMScale(&mscale)) && mscale != 1.0;
    if (scaled)
        i_ipStyle->SetMScale(1.0);
    CComBSTR number;
    i_ipStyle->TransRealToString(i_dDegrees, &number);
    if (scaled)
        i_ipStyle->SetMScale(mscale);
    // The conversion writes the minus of a negative value itself.
    CString text(i_dDegrees >= i_dTol ? u"+" : u"");
    text.Append(CString(pravel::com::BstrView(number)));
    return text;
}

HRESULT CKvDbDimAngTol::AddTolText(IKvDimStyle* i_ipStyle, BSTR* io_pbsText, VARIANT_BOOL i_vbAltTol) {
    if (io_pbsText == nullptr)
        return E_INVALIDARG;
    if (SideSign(m_Up) == 0 && SideSign(m_Down) == 0)
        return S_OK;
    CString up, down;
    DmsTexts(i_ipStyle, i_vbAltTol, up, down);
    CKvFormatStrManager markup;
    markup.AddDeviation(up, down, 1.0 / std::numbers::sqrt2, 1);
    CString built;
    markup.GetFormatStr(built);
    return KvTolAppendText(io_pbsText, built);
}

HRESULT CKvDbDimAngTol::AddAngTolText(IKvDimStyle* i_ipStyle, BSTR* io_pbsText, VARIANT_BOOL i_vbAltTol) {
    if (i_ipStyle == nullptr || io_pbsText == nullptr)
        return E_INVALIDARG;
    SHORT unit = 0;
    i_ipStyle->GetAngUnit(&unit);
    if (unit == kKvAngDegMinSec)
        return AddTolText(i_ipStyle, io_pbsText, i_vbAltTol);
    double scale = 1.0;
    if (i_vbAltTol == VARIANT_TRUE)
        i_ipStyle->GetAltScale(&scale);
    double ratio = 0.0;
    i_ipStyle->GetTolHScale(&ratio);
    const double t = KvHostDistanceTolerance();
    CKvFormatStrManager markup;
    markup.AddDeviation(DecimalText(i_ipStyle, Degrees(m_Up) * scale, t),
                        DecimalText(i_ipStyle, Degrees(m_Down) * scale, t), ratio, 1);
    CString built;
    markup.GetFormatStr(built);
    return KvTolAppendText(io_pbsText, built);
}

HRESULT CKvDbDimAngTol::GetTolString(IKvDimStyle* i_ipStyle, BSTR* o_pbsTolString, VARIANT_BOOL i_vbAltTol) {
    CString up, down;
    DmsTexts(i_ipStyle, i_vbAltTol, up, down);
    up.Append(down);
    return KvTolPutString(o_pbsTolString, up);
}

HRESULT CKvDbDimAngTol::GetAngTolString(IKvDimStyle* i_ipStyle, BSTR* o_pbsTolString, VARIANT_BOOL) {
    if (i_ipStyle == nullptr)
        return E_INVALIDARG;
    SHORT unit = 0;
    i_ipStyle->GetAngUnit(&unit);
    if (unit == kKvAngDegMinSec)
        return GetTolString(i_ipStyle, o_pbsTolString, VARIANT_FALSE);
    const double t = KvHostDistanceTolerance();
    CString text = DecimalText(i_ipStyle, Degrees(m_Up), t);
    text.Append(DecimalText(i_ipStyle, Degrees(m_Down), t));
    return KvTolPutString(o_pbsTolString, text);
}

HRESULT CKvDbDimAngTol::CopyFrom(IKvDbDimTol* i_ipTol) {
    CComPtr<IKvDbDimAngTol> ang;
    if (const HRESULT hr = CopyCommonFrom(i_ipTol, ang); hr != S_OK)
        return hr;
    SHORT v[6]{};
    ang->get_UpDeg(&v[0]);
    ang->get_UpMin(&v[1]);
    ang->get_UpSec(&v[2]);
    ang->get_DownDeg(&v[3]);
    ang->get_DownMin(&v[4]);
    ang->get_DownSec(&v[5]);
    return SetPara(v[0], v[1], v[2], v[3], v[4], v[5]);
}

HRESULT CKvDbDimAngTol::Save(IStream* i_ipStream) {
    KvTolRecordWriter writer;
    WriteHead(writer);
    for (LONG v : m_Up)
        writer.I32(v);
    for (LONG v : m_Down)
        writer.I32(v);
    return writer.Write(i_ipStream);
}

HRESULT CKvDbDimAngTol::Load(IStream* i_ipStream) {
    KvTolRecordReader reader(i_ipStream);
    const TolHead head = ReadHead(reader);
    Dms up{}, down{};
    for (LONG& v : up)
        v = reader.I32();
    for (LONG& v : down)
        v = reader.I32();
    CheckHead(reader, head);
    const HRESULT hr = reader.Finish();
    if (FAILED(hr))
        return hr;
    TakeHead(head);
    for (int i = 0; i < 3; ++i) {
        m_Up[i] = up[i];
        m_Down[i] = down[i];
    }
    return S_OK;
}

HRESULT CKvDbDimAngTol::SetPara(SHORT i_iUpDeg, SHORT i_iUpMin, SHORT i_iUpSec, SHORT i_iDownDeg,
                                SHORT i_iDownMin, SHORT i_iDownSec) {
    put_UpDeg(i_iUpDeg);
    put_UpMin(i_iUpMin);
    put_UpSec(i_iUpSec);
    put_DownDeg(i_iDownDeg);
    put_DownMin(i_iDownMin);
    put_DownSec(i_iDownSec);
    return S_OK;
}
