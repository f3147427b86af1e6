/*
 * Builds the terminators of a straight segment, one end at a time, into a single object
 * collection. BuildEnd offers each kind to AddFramedArrowKind first; what that declines is drawn
 * from the triangles of LineArrowOutline. That function computes both ends together, because
 * whether arrowheads fit depends on both kinds and the whole length. GenLineArrowOutline hands out
 * the same triangles as point collections.
 */
#include "src/dim/geom/GenLineArrow.h"

#include "src/dim/geom/KvArrowShapes.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"

#include <array>
#include <cmath>
#include <vector>

using namespace KvDimGeom;

namespace {

// Builds one end: its point, the other point, the kind, s and whether this is the start end.
void BuildEnd(const ArrowBuild& b, int i_iDirect, int i_iStartKind, int i_iEndKind, IXYZ* i_ipPt1,
              IXYZ* i_ipPt2, bool i_bStart) {
    const int kind = i_bStart ? i_iStartKind : i_iEndKind;
    if (kind == kDimArrowNone)
        return;
    const XYZ p = PtOf(i_bStart ? i_ipPt1 : i_ipPt2);
    const XYZ q = PtOf(i_bStart ? i_ipPt2 : i_ipPt1);
    const double L = b.L;
    // The frame's x runs from this end towards the other, so s = 1 lays a body between the points
    // and s = -1 outside them.
    const double s = i_iDirect == 1 ? 1.0 : -1.0;
    const LineFrame f(p, q);
    // Kinds drawn in the end frame need two distinct points to have one.
    const bool hasFrame = p.GetDistToPt(q) > SysTol();
    // On a straight segment the tangent and the chord coincide, so one frame serves as both.
    if (AddFramedArrowKind(b, kind, p, hasFrame ? &f : nullptr, hasFrame ? &f : nullptr, s, i_bStart))
        return;
    // The triangular kinds: 1, 4, 5 and every other code.
    KvArrowTriangles t;
    // p and q are swapped back into first and second point here, since the outline takes the
    // segment in its own order whichever end is being built.
    if (!LineArrowOutline(i_iDirect, i_iStartKind, i_iEndKind, i_bStart ? p : q, i_bStart ? q : p, L, t) ||
        !(i_bStart ? t.hasStart : t.hasEnd))
        return;
    const std::array<XYZ, 4>& corners = i_bStart ? t.start : t.end;
    const std::vector<XYZ> tri(corners.begin(), corners.end());
    if (kind != kDimArrowHollow)
        AddArrowFill(b, p, 0, tri, false, nullptr,
                     kind == kDimArrowOutlined ? ArrowAtt::Flagged : ArrowAtt::Plain);
    // The fourth corner repeats the tip, so three lines close the triangle. The outlined kind gets
    // them on top of its fill, the hollow kind has them alone.
    if (kind == kDimArrowHollow || kind == kDimArrowOutlined) {
        AddArrowLine(b, tri[0], tri[1]);
        AddArrowLine(b, tri[1], tri[2]);
        AddArrowLine(b, tri[2], tri[3]);
    }
}

} // namespace

bool IsTriangularArrowKind(int i_iKind) {
    // -1 and 20 answer true; 0, 17 and 18 answer false. The upper bound is the last code, so a
    // kind added after it must move the bound.
    return i_iKind == kDimArrowFilled || i_iKind == kDimArrowHollow || i_iKind == kDimArrowOutlined ||
           i_iKind < 0 || i_iKind > kDimArrowSCurve;
}

int GenLineArrowOutline(int i_iDirect, int i_iStartKind, int i_iEndKind, IXYZ* i_ipPt1, IXYZ* i_ipPt2,
                        double i_dLen, double /*i_dWidth*/, IKvIXYZColl** o_ppStartPts,
                        IKvIXYZColl** o_ppEndPts) {
    KvArrowTriangles t;
    if (!LineArrowOutline(i_iDirect, i_iStartKind, i_iEndKind, PtOf(i_ipPt1), PtOf(i_ipPt2), i_dLen, t))
        return 0;
    CComPtr<IKvIXYZColl> first, second;
    // Both collections exist before either output is written, so a return of 0 leaves the caller's
    // pointers untouched. On success an end of kind 0 gets an empty collection, not null.
    if (FAILED(KvCreateMathObject(MoIXYZColl, &first)) || FAILED(KvCreateMathObject(MoIXYZColl, &second)) ||
        first == nullptr || second == nullptr)
        return 0;
    if (t.hasStart)
        for (const XYZ& pt : t.start)
            AddNewPt(first, pt);
    if (t.hasEnd)
        for (const XYZ& pt : t.end)
            AddNewPt(second, pt);
    if (o_ppStartPts != nullptr)
        *o_ppStartPts = first.Detach();
    if (o_ppEndPts != nullptr)
        *o_ppEndPts = second.Detach();
    return 1;
}

// The flags are set but never cleared, so pass a fresh KvArrowTriangles. Any non-zero kind gets a
// triangle here; picking out the triangular ones is left to the caller.
bool LineArrowOutline(int i_iDirect, int i_iStartKind, int i_iEndKind, const XYZ& i_Pt1, const XYZ& i_Pt2,
                      double i_dLen, KvArrowTriangles& o_Triangles) {
    if (i_iStartKind == 0 && i_iEndKind == 0)
        return false;
    const XYZ& p1 = i_Pt1;
    const XYZ& p2 = i_Pt2;
    const double d = p1.GetDistToPt(p2);
    // Coincident points have no frame to build a triangle in.
    if (d <= SysTol())
        return false;
    if (!ArrowheadsFit(i_iDirect, i_iStartKind, i_iEndKind, i_dLen, d))
        return false;
    const double s = i_iDirect == 1 ? 1.0 : -1.0;
    const LineFrame f(p1, p2);
    if (i_iStartKind != 0) {
        // The base is L / 4 wide at distance L from the tip: for points (0,0) and (10,0) with L =
        // 2, the corners are (2, 0.25) and (2, -0.25), or at x = -2 when s is -1.
        XYZ c1 = f.ToWorld(s * i_dLen, i_dLen / 8), c2 = f.ToWorld(s * i_dLen, -i_dLen / 8);
        // Each triangle lies flat at the height of its own tip, even if the two points differ in
        // z.
        c1.z = c2.z = p1.z;
        o_Triangles.start = {p1, c1, c2, p1};
        o_Triangles.hasStart = true;
    }
    if (i_iEndKind != 0) {
        // The end's corners use the same frame, measured back from d: x = 8 in that example, or 12
        // when s is -1.
        XYZ c1 = f.ToWorld(d - s * i_dLen, i_dLen / 8), c2 = f.ToWorld(d - s * i_dLen, -i_dLen / 8);
        c1.z = c2.z = p2.z;
        o_Triangles.end = {p2, c1, c2, p2};
        o_Triangles.hasEnd = true;
    }
    return true;
}

void GenLineArrow(int i_iDirect, int i_iStartKind, int i_iEndKind, double i_dSize, double /*i_dWidth*/,
                  double i_dScale, IXYZ* i_ipPt1, IXYZ* i_ipPt2, IKvAttribData* i_ipAttData,
                  IKvDbObjColl** o_ppColl) {
    if (o_ppColl == nullptr)
        return;
    *o_ppColl = nullptr;
    CComPtr<IKvDbObjColl> coll;
    if (FAILED(KvCreateDbObject(DoObjColl, &coll)) || coll == nullptr)
        return;
    const ArrowBuild b{i_ipAttData, coll, i_dSize * i_dScale, i_dScale, i_dSize, true};
    // An end that builds nothing does not stop the other, and the collection is handed out either
    // way.
    BuildEnd(b, i_iDirect, i_iStartKind, i_iEndKind, i_ipPt1, i_ipPt2, true);
    BuildEnd(b, i_iDirect, i_iStartKind, i_iEndKind, i_ipPt1, i_ipPt2, false);
    *o_ppColl = coll.Detach();
}
