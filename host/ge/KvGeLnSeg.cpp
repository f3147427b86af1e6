#include "host/ge/KvGeLnSeg.h"

#include "host/math/CMatrix.h"

#include <algorithm>
#include <cmath>

XYZ KvGeLnSeg::GetClosestPt(const XYZ& i_Pt, bool i_bExtend) const {
    const CVector d = m_EndPt - m_StartPt;
    const double len2 = d.GetDotProd(d);
    if (!(len2 > 0.0))
        return m_StartPt;
    double t = (i_Pt - m_StartPt).GetDotProd(d) / len2;
    if (!i_bExtend)
        t = std::clamp(t, 0.0, 1.0);
    return m_StartPt + d * t;
}

bool KvGeLnSeg::IntWith(const KvGeLnSeg& i_Seg, XYZ& o_Pt, bool i_bExtend) const {
    const CVector d1(m_EndPt.x - m_StartPt.x, m_EndPt.y - m_StartPt.y, 0.0);
    const CVector d2(i_Seg.m_EndPt.x - i_Seg.m_StartPt.x, i_Seg.m_EndPt.y - i_Seg.m_StartPt.y, 0.0);
    const double len1 = d1.GetLength();
    const double len2 = d2.GetLength();
    if (!(len1 > 0.0) || !(len2 > 0.0))
        return false;
    const double cross = d1.x * d2.y - d1.y * d2.x;
    // cross = len1 len2 sin(angle between the lines).
    if (!(std::fabs(cross) > CMT::GetTol().GetAng() * len1 * len2))
        return false;
    const double wx = i_Seg.m_StartPt.x - m_StartPt.x;
    const double wy = i_Seg.m_StartPt.y - m_StartPt.y;
    const double t = (wx * d2.y - wy * d2.x) / cross;
    const double u = (wx * d1.y - wy * d1.x) / cross;
    if (!i_bExtend) {
        const double tol = CMT::GetTol().GetDist();
        const double slack1 = tol / len1;
        const double slack2 = tol / len2;
        if (t < -slack1 || t > 1.0 + slack1 || u < -slack2 || u > 1.0 + slack2)
            return false;
    }
    o_Pt = m_StartPt + (m_EndPt - m_StartPt) * t;
    return true;
}

KvGeLnSeg& KvGeLnSeg::Trans(const CMatrix& i_Mat) {
    m_StartPt.Trans(i_Mat);
    m_EndPt.Trans(i_Mat);
    return *this;
}
