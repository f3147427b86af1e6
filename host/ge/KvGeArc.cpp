#include "host/ge/KvGeArc.h"

#include "host/ge/KvGePolyLn.h"
#include "host/math/KvFinite.h"

#include <cmath>

namespace {

// The greatest distance of an arc of radius r and sweep a from its chord: r (1 - cos(a / 2)), written as
// 2 r sin^2(a / 4) so that small sweeps keep their digits.
double Sagitta(double i_dRadius, double i_dSweep) {
    const double s = std::sin(i_dSweep / 4.0);
    return 2.0 * i_dRadius * s * s;
}

} // namespace

bool KvGeArc::SetByCenRadAng(const XYZ& i_Cen, double i_dRadius, double i_dStartAng, double i_dEndAng) {
    if (!KvIsFinitePt(i_Cen) || !(i_dRadius >= 0.0) || !std::isfinite(i_dRadius) ||
        !std::isfinite(i_dStartAng) || !std::isfinite(i_dEndAng))
        return false;
    m_Cen = i_Cen;
    m_dRadius = i_dRadius;
    m_dStartAng = CMT::NormAng(i_dStartAng);
    m_dEndAng = CMT::NormAng(i_dEndAng);
    m_dSweep = CMT::NormAng(m_dEndAng - m_dStartAng);
    // Equal angles, or an end a rounding step clockwise of the start (whose sweep rounds to 0): a full
    // circle.
    if (m_dSweep == 0.0) {
        m_dEndAng = m_dStartAng;
        m_dSweep = CMT::TWO_PI;
    }
    return true;
}

bool KvGeArc::SetByCenPts(const XYZ& i_Cen, const XYZ& i_StartPt, const XYZ& i_EndPt) {
    if (!KvIsFinitePt(i_Cen) || !KvIsFinitePt(i_StartPt) || !KvIsFinitePt(i_EndPt))
        return false;
    const CVector toStart(i_StartPt.x - i_Cen.x, i_StartPt.y - i_Cen.y, 0.0);
    const CVector toEnd(i_EndPt.x - i_Cen.x, i_EndPt.y - i_Cen.y, 0.0);
    const double startAng = toStart.GetXYAng();
    const double endAng = i_StartPt.IsSame(i_EndPt) ? startAng : toEnd.GetXYAng();
    return SetByCenRadAng(i_Cen, toStart.GetLength(), startAng, endAng);
}

XYZ KvGeArc::GetPtAtAng(double i_dAng) const {
    return {m_Cen.x + m_dRadius * std::cos(i_dAng), m_Cen.y + m_dRadius * std::sin(i_dAng), m_Cen.z};
}

XYZ KvGeArc::GetPtAtPar(double i_dPar) const {
    if (i_dPar == 0.0)
        return GetStartPt();
    if (i_dPar == 1.0)
        return GetEndPt();
    return GetPtAtAng(m_dStartAng + i_dPar * m_dSweep);
}

bool KvGeArc::IsAngOn(double i_dAng, double i_dTol) const {
    const double fromStart = CMT::NormAng(i_dAng - m_dStartAng);
    return fromStart <= m_dSweep + i_dTol || fromStart >= CMT::TWO_PI - i_dTol;
}

int32_t KvGeArc::GetDscrtSegCount(double i_dSweep, double i_dHeight) const {
    if (!(i_dHeight > 0.0) || !std::isfinite(i_dSweep))
        return MAX_DSCRT_SEGS;
    if (!(m_dRadius > 0.0) || !(i_dSweep > 0.0))
        return 1;
    // The largest sweep whose sagitta is i_dHeight: 2 r sin^2(a / 4) = h.
    const double q = i_dHeight / (2.0 * m_dRadius);
    const double step = q >= 1.0 ? CMT::TWO_PI : 4.0 * std::asin(std::sqrt(q));
    const double estimate = step > 0.0 ? std::ceil(i_dSweep / step) : static_cast<double>(MAX_DSCRT_SEGS);
    int32_t count = estimate < 1.0              ? 1
                    : estimate < MAX_DSCRT_SEGS ? static_cast<int32_t>(estimate)
                                                : MAX_DSCRT_SEGS;
    // The estimate can fall one short when the ratio rounds down onto a whole number.
    while (count < MAX_DSCRT_SEGS && Sagitta(m_dRadius, i_dSweep / count) > i_dHeight)
        ++count;
    return count;
}

bool KvGeArc::DscrtByHeight(double i_dStartPar, double i_dEndPar, double i_dHeight,
                            KvGePolyLn& o_PolyLn) const {
    if (!(i_dStartPar >= 0.0 && i_dStartPar < i_dEndPar && i_dEndPar <= 1.0))
        return false;
    const double parSpan = i_dEndPar - i_dStartPar;
    const int32_t count = GetDscrtSegCount(m_dSweep * parSpan, i_dHeight);
    o_PolyLn.Clear();
    o_PolyLn.SetClosed(false);
    o_PolyLn.AddPt(GetPtAtPar(i_dStartPar));
    for (int32_t i = 1; i < count; ++i)
        o_PolyLn.AddPt(GetPtAtPar(i_dStartPar + parSpan * i / count));
    o_PolyLn.AddPt(GetPtAtPar(i_dEndPar));
    return true;
}
