#include "host/db/KvHostCurveGeom.h"

#include "host/math/KvFinite.h"

#include <algorithm>
#include <cmath>

namespace {

double Clamp01(double i_dPara) {
    return std::clamp(i_dPara, 0.0, 1.0);
}

double Tol() {
    return CMT::GetTol().GetDist();
}

} // namespace

double KvNormAng(double i_dAng) {
    double a = std::fmod(i_dAng, CMT::TWO_PI);
    if (a < 0.0)
        a += CMT::TWO_PI;
    return a >= CMT::TWO_PI ? 0.0 : a;
}

double KvHostCurveGeom::ParaAtLength(double i_dLength) const {
    const double len = Length();
    return len > 0.0 ? Clamp01(i_dLength / len) : 0.0;
}

// Line.

XYZ KvLineGeom::PtAt(double i_dPara) const {
    return m_Start + (m_End - m_Start) * i_dPara;
}

CVector KvLineGeom::TanAt(double) const {
    CVector d = m_End - m_Start;
    return d.Normalize() ? d : CVector();
}

double KvLineGeom::Nearest(const XYZ& i_Pt) const {
    const CVector d = m_End - m_Start;
    const double dd = d.GetDotProd(d);
    return dd > 0.0 ? Clamp01((i_Pt - m_Start).GetDotProd(d) / dd) : 0.0;
}

bool KvLineGeom::Foot(const XYZ& i_Pt, XYZ& o_Foot) const {
    const CVector d = m_End - m_Start;
    const double dd = d.GetDotProd(d);
    if (dd <= 0.0)
        return false;
    const double t = (i_Pt - m_Start).GetDotProd(d) / dd;
    const double slack = Tol() / std::sqrt(dd);
    if (t < -slack || t > 1.0 + slack)
        return false;
    o_Foot = PtAt(Clamp01(t));
    return true;
}

bool KvLineGeom::Trans(const CMatrix& i_Mat) {
    m_Start = i_Mat.TransPt(m_Start);
    m_End = i_Mat.TransPt(m_End);
    return true;
}

bool KvLineGeom::IsFinite() const {
    return KvIsFinitePt(m_Start) && KvIsFinitePt(m_End);
}

// Arc.

double KvArcGeom::EndAng() const {
    return KvNormAng(AngAt(1.0));
}

double KvArcGeom::SweepTo(double i_dAng) const {
    return KvNormAng(m_iSense * (i_dAng - m_dStartAng));
}

void KvArcGeom::SetCcw(const XYZ& i_Cen, double i_dRadius, double i_dStartAng, double i_dEndAng) {
    m_Cen = i_Cen;
    m_dRadius = i_dRadius;
    m_dStartAng = KvNormAng(i_dStartAng);
    m_iSense = 1;
    const double sweep = KvNormAng(i_dEndAng - m_dStartAng);
    m_dSweep = sweep > 0.0 ? sweep : CMT::TWO_PI;
}

XYZ KvArcGeom::PtAt(double i_dPara) const {
    const double a = AngAt(i_dPara);
    return XYZ(m_Cen.x + m_dRadius * std::cos(a), m_Cen.y + m_dRadius * std::sin(a), m_Cen.z);
}

CVector KvArcGeom::TanAt(double i_dPara) const {
    if (m_dRadius <= 0.0)
        return {};
    const double a = AngAt(i_dPara);
    return CVector(-std::sin(a), std::cos(a)) * m_iSense;
}

CVector KvArcGeom::D2At(double i_dPara) const {
    if (m_dRadius <= 0.0)
        return {};
    const double a = AngAt(i_dPara);
    return CVector(-std::cos(a), -std::sin(a)) * (1.0 / m_dRadius);
}

double KvArcGeom::Nearest(const XYZ& i_Pt) const {
    const CVector v = i_Pt - m_Cen;
    if (m_dRadius <= 0.0 || (std::fabs(v.x) <= Tol() && std::fabs(v.y) <= Tol()))
        return 0.0;
    const double s = SweepTo(std::atan2(v.y, v.x));
    if (s <= m_dSweep)
        return s / m_dSweep;
    return i_Pt.GetDistToPt(PtAt(0.0)) <= i_Pt.GetDistToPt(PtAt(1.0)) ? 0.0 : 1.0;
}

bool KvArcGeom::Foot(const XYZ& i_Pt, XYZ& o_Foot) const {
    const CVector v = i_Pt - m_Cen;
    if (m_dRadius <= 0.0 || (std::fabs(v.x) <= Tol() && std::fabs(v.y) <= Tol()))
        return false;
    const double s = SweepTo(std::atan2(v.y, v.x));
    const double slack = Tol() / m_dRadius;
    if (!m_bCircle && s > m_dSweep + slack && s < CMT::TWO_PI - slack)
        return false;
    o_Foot = PtAt(s > m_dSweep ? (s > m_dSweep + slack ? 0.0 : 1.0) : s / m_dSweep);
    return true;
}

void KvArcGeom::Reverse() {
    m_dStartAng = EndAng();
    m_iSense = -m_iSense;
}

bool KvArcGeom::Trans(const CMatrix& i_Mat) {
    // Only a similarity in the XY plane keeps an arc an arc: the images of the x and y unit vectors are
    // perpendicular, of one length, and stay in the plane.
    CVector ex = i_Mat.TransVec(CVector(1.0, 0.0, 0.0));
    CVector ey = i_Mat.TransVec(CVector(0.0, 1.0, 0.0));
    const double lx = ex.GetLength(), ly = ey.GetLength();
    const double tol = 1e-9 * std::max(1.0, lx);
    if (!(lx > 0.0) || std::fabs(lx - ly) > tol || std::fabs(ex.GetDotProd(ey)) > tol * lx ||
        std::fabs(ex.z) > tol || std::fabs(ey.z) > tol)
        return false;
    const XYZ cen = i_Mat.TransPt(m_Cen);
    const XYZ start = i_Mat.TransPt(PtAt(0.0));
    const bool mirror = ex.x * ey.y - ex.y * ey.x < 0.0;
    m_Cen = cen;
    m_dRadius *= lx;
    m_dStartAng = m_dRadius > 0.0 ? KvNormAng(std::atan2(start.y - cen.y, start.x - cen.x))
                                  : KvNormAng(std::atan2(ex.y, ex.x) + (mirror ? -1 : 1) * m_dStartAng);
    if (mirror)
        m_iSense = -m_iSense;
    return true;
}

void KvArcGeom::Outline(std::vector<XYZ>& o_Pts) const {
    double wanted = 1.0;
    if (m_dRadius > kKvArcChordHeight) {
        const double step = 2.0 * std::acos(1.0 - kKvArcChordHeight / m_dRadius);
        // On an arc so large that its chord height rounds away the step is 0: the most chords.
        wanted = step > 0.0 ? std::ceil(m_dSweep / step) : kKvMaxArcChords;
    }
    wanted = std::max(wanted, std::ceil(m_dSweep / (CMT::PI / 2.0) - 1e-9));
    // Counted in doubles and clamped before the conversion, which an infinite or unknown count would break.
    const int chords = wanted >= 1.0 ? static_cast<int>(std::min(wanted, double(kKvMaxArcChords))) : 1;
    o_Pts.clear();
    for (int i = 0; i <= chords; ++i)
        o_Pts.push_back(PtAt(static_cast<double>(i) / chords));
    if (m_bCircle)
        o_Pts.back() = o_Pts.front();
}

CBox KvArcGeom::Box() const {
    CBox box(PtAt(0.0), PtAt(1.0));
    for (int k = 0; k < 4; ++k) {
        const double a = k * CMT::PI / 2.0;
        if (m_bCircle || SweepTo(a) <= m_dSweep)
            box.AddPt(XYZ(m_Cen.x + m_dRadius * std::cos(a), m_Cen.y + m_dRadius * std::sin(a), m_Cen.z));
    }
    return box;
}

bool KvArcGeom::IsFinite() const {
    return KvIsFinitePt(m_Cen) && std::isfinite(m_dRadius) && m_dRadius >= 0.0 &&
           std::isfinite(m_dStartAng) && m_dSweep > 0.0 && m_dSweep <= CMT::TWO_PI &&
           (m_iSense == 1 || m_iSense == -1);
}

// Polyline.

std::vector<KvLineGeom> KvPolyGeom::Segments() const {
    std::vector<KvLineGeom> segs;
    for (std::size_t i = 0; i + 1 < m_Pts.size(); ++i)
        segs.emplace_back(m_Pts[i], m_Pts[i + 1]);
    if (m_bClosed && m_Pts.size() > 1)
        segs.emplace_back(m_Pts.back(), m_Pts.front());
    return segs;
}

double KvPolyGeom::Length() const {
    double len = 0.0;
    for (const KvLineGeom& s : Segments())
        len += s.Length();
    return len;
}

std::size_t KvPolyGeom::Locate(double i_dPara, double& o_dSegPara) const {
    const std::vector<KvLineGeom> segs = Segments();
    o_dSegPara = 0.0;
    const double total = Length();
    double want = Clamp01(i_dPara) * total;
    for (std::size_t i = 0; i < segs.size(); ++i) {
        const double len = segs[i].Length();
        if (want <= len || i + 1 == segs.size()) {
            o_dSegPara = len > 0.0 ? Clamp01(want / len) : 0.0;
            return i;
        }
        want -= len;
    }
    return 0;
}

XYZ KvPolyGeom::PtAt(double i_dPara) const {
    if (m_Pts.empty())
        return {};
    const std::vector<KvLineGeom> segs = Segments();
    if (segs.empty())
        return m_Pts.front();
    double t = 0.0;
    const std::size_t i = Locate(i_dPara, t);
    return segs[i].PtAt(t);
}

CVector KvPolyGeom::TanAt(double i_dPara) const {
    const std::vector<KvLineGeom> segs = Segments();
    if (segs.empty())
        return {};
    double t = 0.0;
    // The first segment of nonzero length at or after the parameter gives the direction.
    for (std::size_t i = Locate(i_dPara, t); i < segs.size(); ++i)
        if (segs[i].Length() > 0.0)
            return segs[i].TanAt(0.0);
    return {};
}

double KvPolyGeom::Nearest(const XYZ& i_Pt) const {
    const std::vector<KvLineGeom> segs = Segments();
    const double total = Length();
    if (segs.empty() || total <= 0.0)
        return 0.0;
    double best = -1.0, bestPara = 0.0, before = 0.0;
    for (const KvLineGeom& s : segs) {
        const double t = s.Nearest(i_Pt);
        const double d = i_Pt.GetDistToPt(s.PtAt(t));
        if (best < 0.0 || d < best) {
            best = d;
            bestPara = (before + t * s.Length()) / total;
        }
        before += s.Length();
    }
    return bestPara;
}

bool KvPolyGeom::Foot(const XYZ& i_Pt, XYZ& o_Foot) const {
    bool found = false;
    double best = 0.0;
    for (const KvLineGeom& s : Segments()) {
        XYZ foot;
        if (s.Foot(i_Pt, foot) && (!found || i_Pt.GetDistToPt(foot) < best)) {
            found = true;
            best = i_Pt.GetDistToPt(foot);
            o_Foot = foot;
        }
    }
    return found;
}

void KvPolyGeom::Reverse() {
    std::reverse(m_Pts.begin(), m_Pts.end());
}

bool KvPolyGeom::Trans(const CMatrix& i_Mat) {
    for (XYZ& p : m_Pts)
        p = i_Mat.TransPt(p);
    return true;
}

void KvPolyGeom::Outline(std::vector<XYZ>& o_Pts) const {
    o_Pts = m_Pts;
    if (m_bClosed && m_Pts.size() > 1)
        o_Pts.push_back(m_Pts.front());
}

CBox KvPolyGeom::Box() const {
    CBox box;
    for (const XYZ& p : m_Pts)
        box.AddPt(p);
    return box;
}

bool KvPolyGeom::IsFinite() const {
    return std::all_of(m_Pts.begin(), m_Pts.end(), KvIsFinitePt);
}
