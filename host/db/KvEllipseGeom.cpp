#include "host/db/KvEllipseGeom.h"

#include <algorithm>
#include <cmath>

bool KvEllipseGeom::Set(const XYZ& i_Cen, double i_dMajor, double i_dMinor, double i_dRotation,
                        double i_dStartAng, double i_dEndAng) {
    if (!std::isfinite(i_Cen.x) || !std::isfinite(i_Cen.y) || !std::isfinite(i_Cen.z) ||
        !std::isfinite(i_dMajor) || !std::isfinite(i_dMinor) || !(i_dMinor > 0.0) || i_dMajor < i_dMinor ||
        !std::isfinite(i_dRotation) || !std::isfinite(i_dStartAng) || !std::isfinite(i_dEndAng))
        return false;
    m_Cen = i_Cen;
    m_dMajor = i_dMajor;
    m_dMinor = i_dMinor;
    m_dRotation = KvNormAng(i_dRotation);
    m_dStartAng = KvNormAng(i_dStartAng);
    const double sweep = KvNormAng(i_dEndAng - m_dStartAng);
    m_dSweep = sweep > 0.0 ? sweep : CMT::TWO_PI;
    m_iSense = 1;
    return true;
}

XYZ KvEllipseGeom::PtAtAng(double i_dAng) const {
    const double c = std::cos(m_dRotation), s = std::sin(m_dRotation);
    const double u = m_dMajor * std::cos(i_dAng), v = m_dMinor * std::sin(i_dAng);
    return XYZ(m_Cen.x + u * c - v * s, m_Cen.y + u * s + v * c, m_Cen.z);
}

CVector KvEllipseGeom::D1AtAng(double i_dAng) const {
    const double c = std::cos(m_dRotation), s = std::sin(m_dRotation);
    const double u = -m_dMajor * std::sin(i_dAng), v = m_dMinor * std::cos(i_dAng);
    return CVector((u * c - v * s) * m_iSense, (u * s + v * c) * m_iSense, 0.0);
}

CVector KvEllipseGeom::D2AtAng(double i_dAng) const {
    const double c = std::cos(m_dRotation), s = std::sin(m_dRotation);
    const double u = -m_dMajor * std::cos(i_dAng), v = -m_dMinor * std::sin(i_dAng);
    return CVector(u * c - v * s, u * s + v * c, 0.0);
}

std::vector<double> KvEllipseGeom::Lengths() const {
    std::vector<double> lens(kKvEllipseSamples + 1, 0.0);
    XYZ prev = PtAtAng(m_dStartAng);
    for (int i = 1; i <= kKvEllipseSamples; ++i) {
        const XYZ p = PtAtAng(m_dStartAng + m_iSense * m_dSweep * i / kKvEllipseSamples);
        lens[std::size_t(i)] = lens[std::size_t(i - 1)] + prev.GetDistToPt(p);
        prev = p;
    }
    return lens;
}

double KvEllipseGeom::AngAt(double i_dPara) const {
    const std::vector<double> lens = Lengths();
    const double want = std::clamp(i_dPara, 0.0, 1.0) * lens.back();
    const auto it = std::lower_bound(lens.begin(), lens.end(), want);
    std::size_t i = std::size_t(it - lens.begin());
    if (i == 0)
        return m_dStartAng;
    const double span = lens[i] - lens[i - 1];
    const double f = span > 0.0 ? (want - lens[i - 1]) / span : 0.0;
    const double k = (double(i - 1) + f) / kKvEllipseSamples;
    return m_dStartAng + m_iSense * m_dSweep * k;
}

double KvEllipseGeom::ParaOfAng(double i_dAng) const {
    const double along = KvNormAng(m_iSense * (i_dAng - m_dStartAng));
    const double k = std::min(along / m_dSweep, 1.0);
    const std::vector<double> lens = Lengths();
    const double at = k * kKvEllipseSamples;
    const std::size_t i = std::min(std::size_t(at), std::size_t(kKvEllipseSamples - 1));
    const double len = lens[i] + (lens[i + 1] - lens[i]) * (at - double(i));
    return lens.back() > 0.0 ? len / lens.back() : 0.0;
}

XYZ KvEllipseGeom::PtAt(double i_dPara) const {
    return PtAtAng(AngAt(i_dPara));
}

CVector KvEllipseGeom::TanAt(double i_dPara) const {
    CVector t = D1AtAng(AngAt(i_dPara));
    return t.Normalize() ? t : CVector();
}

CVector KvEllipseGeom::D2At(double i_dPara) const {
    const double a = AngAt(i_dPara);
    const CVector d1 = D1AtAng(a), d2 = D2AtAng(a);
    const double speed2 = d1.GetDotProd(d1);
    if (!(speed2 > 0.0))
        return {};
    CVector t = d1;
    t.Normalize();
    // The curvature vector: the part of d2 across the tangent, by the square of the speed.
    const CVector across = d2 - t * d2.GetDotProd(t);
    return across * (1.0 / speed2);
}

double KvEllipseGeom::Length() const {
    return Lengths().back();
}

double KvEllipseGeom::Nearest(const XYZ& i_Pt) const {
    // The nearest sample, then a golden-section search between its neighbours.
    double bestK = 0.0, bestD = i_Pt.GetDistToPt(PtAtAng(m_dStartAng));
    for (int i = 1; i <= kKvEllipseSamples; ++i) {
        const double k = double(i) / kKvEllipseSamples;
        const double d = i_Pt.GetDistToPt(PtAtAng(m_dStartAng + m_iSense * m_dSweep * k));
        if (d < bestD) {
            bestD = d;
            bestK = k;
        }
    }
    auto dist = [&](double k) { return i_Pt.GetDistToPt(PtAtAng(m_dStartAng + m_iSense * m_dSweep * k)); };
    double lo = std::max(0.0, bestK - 1.0 / kKvEllipseSamples),
           hi = std::min(1.0, bestK + 1.0 / kKvEllipseSamples);
    const double g = (std::sqrt(5.0) - 1.0) / 2.0;
    for (int n = 0; n < 60; ++n) {
        const double a = hi - g * (hi - lo), b = lo + g * (hi - lo);
        if (dist(a) < dist(b))
            hi = b;
        else
            lo = a;
    }
    return ParaOfAng(m_dStartAng + m_iSense * m_dSweep * (lo + hi) / 2.0);
}

bool KvEllipseGeom::Foot(const XYZ& i_Pt, XYZ& o_Foot) const {
    const double t = Nearest(i_Pt);
    const XYZ p = PtAt(t);
    const CVector tan = TanAt(t);
    const CVector d = i_Pt - p;
    if (std::fabs(d.GetDotProd(tan)) > CMT::GetTol().GetDist() && !IsClosed())
        return false;
    o_Foot = p;
    return true;
}

void KvEllipseGeom::Reverse() {
    m_dStartAng = EndAng();
    m_iSense = -m_iSense;
}

bool KvEllipseGeom::Trans(const CMatrix& i_Mat) {
    // Only similarities keep the axes: the images of the two axis directions must stay perpendicular and of
    // one scale.
    const CVector ax(std::cos(m_dRotation), std::sin(m_dRotation), 0.0);
    const CVector ay(-ax.y, ax.x, 0.0);
    const CVector tx = i_Mat.TransVec(ax), ty = i_Mat.TransVec(ay);
    const double sx = tx.GetLength(), sy = ty.GetLength();
    if (!(sx > 0.0) || std::fabs(sx - sy) > 1e-9 * sx || std::fabs(tx.GetDotProd(ty)) > 1e-9 * sx * sy ||
        std::fabs(tx.z) > 1e-9 * sx)
        return false;
    KvEllipseGeom g = *this;
    g.m_Cen = i_Mat.TransPt(m_Cen);
    g.m_dMajor = m_dMajor * sx;
    g.m_dMinor = m_dMinor * sx;
    g.m_dRotation = KvNormAng(std::atan2(tx.y, tx.x));
    const bool mirror = tx.x * ty.y - tx.y * ty.x < 0.0;
    if (mirror) {
        // The image of the minor axis points the other way: eccentric angles change sign.
        g.m_dStartAng = KvNormAng(-m_dStartAng);
        g.m_iSense = -m_iSense;
    }
    if (!g.IsFinite())
        return false;
    *this = g;
    return true;
}

void KvEllipseGeom::Outline(std::vector<XYZ>& o_Pts) const {
    const double h = kKvArcChordHeight;
    const double step = m_dMajor > h ? 2.0 * std::acos(1.0 - h / m_dMajor) : CMT::PI / 2.0;
    int n = int(std::ceil(m_dSweep / std::max(step, 1e-9)));
    n = std::clamp(n, 4, kKvMaxArcChords);
    o_Pts.clear();
    for (int i = 0; i <= n; ++i)
        o_Pts.push_back(PtAtAng(m_dStartAng + m_iSense * m_dSweep * i / n));
}

CBox KvEllipseGeom::Box() const {
    std::vector<XYZ> pts;
    Outline(pts);
    CBox box(pts.front(), pts.front());
    for (const XYZ& p : pts)
        box.AddPt(p);
    return box;
}

bool KvEllipseGeom::IsFinite() const {
    return std::isfinite(m_Cen.x) && std::isfinite(m_Cen.y) && std::isfinite(m_Cen.z) &&
           std::isfinite(m_dMajor) && std::isfinite(m_dMinor) && std::isfinite(m_dRotation) &&
           std::isfinite(m_dStartAng) && std::isfinite(m_dSweep);
}
