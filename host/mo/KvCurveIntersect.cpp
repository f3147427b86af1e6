#include "host/mo/KvCurveIntersect.h"

#include "host/math/CMT.h"

#include <algorithm>
#include <cmath>

namespace {

// One straight or circular piece of a curve, with the part of the curve's parameter range it covers.
struct Piece {
    bool isArc = false;
    XYZ a, b;               // line: start and end
    bool unbounded = false; // line: the whole infinite line
    const KvArcGeom* arc = nullptr;
    double para0 = 0.0;    // the curve's parameter at the piece's start
    double paraSpan = 1.0; // and its share of the parameter range
};

double Tol() {
    return CMT::GetTol().GetDist();
}

std::vector<Piece> Pieces(const KvHostCurveGeom& i_Curve, bool i_bExtendLines) {
    std::vector<Piece> pieces;
    if (const auto* line = dynamic_cast<const KvLineGeom*>(&i_Curve)) {
        Piece p;
        p.a = line->m_Start;
        p.b = line->m_End;
        p.unbounded = i_bExtendLines;
        pieces.push_back(p);
    } else if (const auto* arc = dynamic_cast<const KvArcGeom*>(&i_Curve)) {
        Piece p;
        p.isArc = true;
        p.arc = arc;
        pieces.push_back(p);
    } else {
        // Polylines piece by piece; other curves (ellipses) through the chords they are drawn with.
        std::vector<XYZ> pts;
        if (const auto* poly = dynamic_cast<const KvPolyGeom*>(&i_Curve)) {
            pts = poly->m_Pts;
            if (poly->m_bClosed && pts.size() > 1)
                pts.push_back(pts.front());
        } else {
            i_Curve.Outline(pts);
        }
        double total = 0.0;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            total += pts[i].GetDistToPt(pts[i + 1]);
        double at = 0.0;
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            Piece p;
            p.a = pts[i];
            p.b = pts[i + 1];
            const double len = pts[i].GetDistToPt(pts[i + 1]);
            p.para0 = total > 0.0 ? at / total : 0.0;
            p.paraSpan = total > 0.0 ? len / total : 0.0;
            at += len;
            pieces.push_back(p);
        }
    }
    return pieces;
}

// A local parameter of a point on a piece, and whether the point lies within the piece.
bool LocalPara(const Piece& i_Piece, const XYZ& i_Pt, double& o_dPara) {
    const double tol = Tol();
    if (i_Piece.isArc) {
        const KvArcGeom& g = *i_Piece.arc;
        const double ang = std::atan2(i_Pt.y - g.m_Cen.y, i_Pt.x - g.m_Cen.x);
        const double along = g.SweepTo(KvNormAng(ang));
        if (g.m_bCircle || g.m_dSweep >= CMT::TWO_PI) {
            o_dPara = along / CMT::TWO_PI;
            return true;
        }
        const double slack = g.m_dRadius > 0.0 ? tol / g.m_dRadius : 0.0;
        if (along <= g.m_dSweep + slack) {
            o_dPara = std::min(along / g.m_dSweep, 1.0);
            return true;
        }
        // Just before the start: the end of the turn that wraps back to it.
        if (CMT::TWO_PI - along <= slack) {
            o_dPara = 0.0;
            return true;
        }
        return false;
    }
    const double dx = i_Piece.b.x - i_Piece.a.x, dy = i_Piece.b.y - i_Piece.a.y;
    const double len2 = dx * dx + dy * dy;
    const double t = len2 > 0.0 ? ((i_Pt.x - i_Piece.a.x) * dx + (i_Pt.y - i_Piece.a.y) * dy) / len2 : 0.0;
    o_dPara = t;
    if (i_Piece.unbounded)
        return true;
    const double slack = len2 > 0.0 ? tol / std::sqrt(len2) : 0.0;
    if (t < -slack || t > 1.0 + slack)
        return false;
    o_dPara = std::clamp(t, 0.0, 1.0);
    return true;
}

void LineLine(const Piece& i_P, const Piece& i_Q, std::vector<XYZ>& o_Pts) {
    const double rx = i_P.b.x - i_P.a.x, ry = i_P.b.y - i_P.a.y;
    const double sx = i_Q.b.x - i_Q.a.x, sy = i_Q.b.y - i_Q.a.y;
    const double lr = std::hypot(rx, ry), ls = std::hypot(sx, sy);
    if (lr <= Tol() || ls <= Tol())
        return;
    const double cross = rx * sy - ry * sx;
    // Parallel within the angle tolerance: coincident or apart, no single crossing either way.
    if (std::fabs(cross) <= CMT::GetTol().GetAng() * lr * ls)
        return;
    const double t = ((i_Q.a.x - i_P.a.x) * sy - (i_Q.a.y - i_P.a.y) * sx) / cross;
    o_Pts.emplace_back(i_P.a.x + t * rx, i_P.a.y + t * ry, i_P.a.z);
}

void LineCircle(const Piece& i_Line, const XYZ& i_Cen, double i_dRadius, double i_dZ,
                std::vector<XYZ>& o_Pts) {
    const double dx = i_Line.b.x - i_Line.a.x, dy = i_Line.b.y - i_Line.a.y;
    const double len = std::hypot(dx, dy);
    if (len <= Tol())
        return;
    const double ux = dx / len, uy = dy / len;
    // The foot of the centre on the line and the distance of the centre from the line.
    const double s = (i_Cen.x - i_Line.a.x) * ux + (i_Cen.y - i_Line.a.y) * uy;
    const XYZ foot(i_Line.a.x + s * ux, i_Line.a.y + s * uy, i_dZ);
    const double d = std::hypot(i_Cen.x - foot.x, i_Cen.y - foot.y);
    if (d > i_dRadius + Tol())
        return;
    const double h2 = i_dRadius * i_dRadius - d * d;
    const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
    if (h <= Tol()) {
        o_Pts.push_back(foot);
        return;
    }
    o_Pts.emplace_back(foot.x - h * ux, foot.y - h * uy, i_dZ);
    o_Pts.emplace_back(foot.x + h * ux, foot.y + h * uy, i_dZ);
}

void CircleCircle(const KvArcGeom& i_A, const KvArcGeom& i_B, double i_dZ, std::vector<XYZ>& o_Pts) {
    const double dx = i_B.m_Cen.x - i_A.m_Cen.x, dy = i_B.m_Cen.y - i_A.m_Cen.y;
    const double d = std::hypot(dx, dy);
    const double r1 = i_A.m_dRadius, r2 = i_B.m_dRadius;
    const double tol = Tol();
    if (d <= tol)
        return; // concentric: one circle or none
    if (d > r1 + r2 + tol || d < std::fabs(r1 - r2) - tol)
        return;
    const double a = (d * d + r1 * r1 - r2 * r2) / (2.0 * d);
    const double h2 = r1 * r1 - a * a;
    const double h = h2 > 0.0 ? std::sqrt(h2) : 0.0;
    const double ux = dx / d, uy = dy / d;
    const XYZ mid(i_A.m_Cen.x + a * ux, i_A.m_Cen.y + a * uy, i_dZ);
    if (h <= tol) {
        o_Pts.push_back(mid);
        return;
    }
    o_Pts.emplace_back(mid.x - h * uy, mid.y + h * ux, i_dZ);
    o_Pts.emplace_back(mid.x + h * uy, mid.y - h * ux, i_dZ);
}

} // namespace

std::vector<KvCurveCrossing> KvIntersectCurves(const KvHostCurveGeom& i_Curve1,
                                               const KvHostCurveGeom& i_Curve2, bool i_bExtendLines) {
    std::vector<KvCurveCrossing> result;
    if (!i_Curve1.IsFinite() || !i_Curve2.IsFinite())
        return result;
    const std::vector<Piece> first = Pieces(i_Curve1, i_bExtendLines);
    const std::vector<Piece> second = Pieces(i_Curve2, i_bExtendLines);
    const double z = i_Curve1.PtAt(0.0).z;
    for (const Piece& p : first) {
        for (const Piece& q : second) {
            std::vector<XYZ> candidates;
            if (!p.isArc && !q.isArc)
                LineLine(p, q, candidates);
            else if (!p.isArc)
                LineCircle(p, q.arc->m_Cen, q.arc->m_dRadius, z, candidates);
            else if (!q.isArc)
                LineCircle(q, p.arc->m_Cen, p.arc->m_dRadius, z, candidates);
            else
                CircleCircle(*p.arc, *q.arc, z, candidates);
            for (XYZ pt : candidates) {
                pt.z = z;
                double t1 = 0.0, t2 = 0.0;
                if (!LocalPara(p, pt, t1) || !LocalPara(q, pt, t2))
                    continue;
                KvCurveCrossing c{pt, p.para0 + t1 * p.paraSpan, q.para0 + t2 * q.paraSpan};
                const bool known = std::any_of(result.begin(), result.end(), [&](const KvCurveCrossing& r) {
                    return std::hypot(r.pt.x - pt.x, r.pt.y - pt.y) <= Tol();
                });
                if (!known)
                    result.push_back(c);
            }
        }
    }
    std::stable_sort(result.begin(), result.end(),
                     [](const KvCurveCrossing& a, const KvCurveCrossing& b) { return a.para1 < b.para1; });
    return result;
}
