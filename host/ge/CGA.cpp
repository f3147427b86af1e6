#include "host/ge/CGA.h"

namespace {

XYZ Flat(const XYZ& i_Pt) {
    return {i_Pt.x, i_Pt.y, 0.0};
}

} // namespace

int32_t CGA::IsInLoop(const XYZ& i_Pt, const std::vector<KvGeLnSeg>& i_Edges, double i_dTol) {
    const XYZ pt = Flat(i_Pt);
    bool inside = false;
    for (const KvGeLnSeg& edge : i_Edges) {
        const XYZ a = Flat(edge.GetStartPt());
        const XYZ b = Flat(edge.GetEndPt());
        if (KvGeLnSeg(a, b).GetDistToPt(pt) <= i_dTol)
            return PT_ON_LOOP;
        // Each edge counts once for the rightward ray: an end on the ray's level counts as below it, so a
        // vertex the ray passes through is counted for exactly one of its two edges (or none at a peak).
        if ((a.y > pt.y) != (b.y > pt.y)) {
            const double xCross = a.x + (pt.y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (pt.x < xCross)
                inside = !inside;
        }
    }
    return inside ? PT_IN_LOOP : PT_OUT_LOOP;
}

int32_t CGA::IsInLoop(const XYZ& i_Pt, const KvGePolyLn& i_Loop, double i_dTol) {
    const std::vector<KvGePt>& pts = i_Loop.GetPts();
    std::vector<KvGeLnSeg> edges;
    edges.reserve(pts.size());
    for (size_t i = 0; i < pts.size(); ++i)
        edges.emplace_back(pts[i], pts[(i + 1) % pts.size()]);
    return IsInLoop(i_Pt, edges, i_dTol);
}
