#include "src/dim/geom/GenLineArrow.h"

#include "src/dim/geom/KvArrowPieces.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"

#include <cmath>
#include <vector>

using namespace KvDimGeom;

namespace {

// Builds one end: its point, the other point, the kind, s and whether this is the start end.
void BuildEnd(const ArrowBuild& b, int i_iDirect, int i_iStartKind, int i_iEndKind, IXYZ* i_ipPt1, IXYZ* i_ipPt2,
              bool i_bStart, double i_dWidth) {
    const int kind = i_bStart ? i_iStartKind : i_iEndKind;
    if (kind == kDimArrowNone)
        return;
    const XYZ p = PtOf(i_bStart ? i_ipPt1 : i_ipPt2);
    const XYZ q = PtOf(i_bStart ? i_ipPt2 : i_ipPt1);
    const double L = b.L;
    const double s = i_iDirect == 1 ? 1.0 : -1.0;
    const LineFrame f(p, q);
    // Kinds drawn in the end frame need two distinct points to have one.
    const bool hasFrame = p.GetDistToPt(q) > SysTol();
    auto at = [&](double x, double y) { return f.ToWorld(x, y); };
    auto square = [&] { return std::vector<XYZ>{at(L / 2, L / 2), at(L / 2, -L / 2), at(-L / 2, -L / 2), at(-L / 2, L / 2)}; };
    auto triangle = [&] {
        const double t = L * std::tan(kPi / 6.0);
        return std::vector<XYZ>{at(s * L, 0), at(0, t), at(0, -t)};
    };
    switch (kind) {
    case kDimArrowOblique:
    case kDimArrowHeavyOblique:
        if (hasFrame)
            AddArrowLine(b, at(L / 2, L / 2), at(-L / 2, -L / 2), kind == kDimArrowHeavyOblique ? ArrowAtt::Heavy : ArrowAtt::Plain);
        return;
    case kDimArrowDot:
    case kDimArrowSmallDot:
        AddArrowFill(b, p, kind == kDimArrowDot ? L / 2 : L / 8, {}, false, &p, ArrowAtt::Plain);
        return;
    case kDimArrowOpen90:
        if (hasFrame) {
            AddArrowLine(b, p, at(s * L / 2, L / 2));
            AddArrowLine(b, p, at(s * L / 2, -L / 2));
        }
        return;
    case kDimArrowOpen19:
    case kDimArrowOpen30:
        if (hasFrame) {
            const double h = L * std::sin(kind == kDimArrowOpen19 ? 9.5 * kPi / 180.0 : 15.0 * kPi / 180.0);
            AddArrowLine(b, p, at(s * L, h));
            AddArrowLine(b, p, at(s * L, -h));
        }
        return;
    case kDimArrowCircle:
        AddArrowCircle(b, p, L / 2);
        return;
    case kDimArrowDotInCircle:
        AddArrowFill(b, p, L / 2, {}, false, i_bStart ? &p : nullptr, ArrowAtt::Flagged);
        AddArrowCircle(b, p, L / 2);
        AddArrowCircle(b, p, L / 4);
        return;
    case kDimArrowOutlinedDot:
    case kDimArrowSmallOutlinedDot: {
        const double r = kind == kDimArrowOutlinedDot ? L / 2 : L / 4;
        AddArrowFill(b, p, r, {}, false, nullptr, ArrowAtt::Flagged);
        AddArrowCircle(b, p, r);
        return;
    }
    case kDimArrowOutlinedSquare:
        if (hasFrame) {
            AddArrowFill(b, p, 0, square(), true, nullptr, ArrowAtt::Flagged);
            AddArrowPolyline(b, square(), true);
        }
        return;
    case kDimArrowFilledSquare:
        if (hasFrame)
            AddArrowFill(b, p, 0, square(), true, nullptr, ArrowAtt::Plain);
        return;
    case kDimArrowOutlinedTriangle:
        if (hasFrame) {
            AddArrowFill(b, p, 0, triangle(), true, nullptr, ArrowAtt::Flagged);
            AddArrowPolyline(b, triangle(), true);
        }
        return;
    case kDimArrowFilledTriangle:
        if (hasFrame)
            AddArrowFill(b, p, 0, triangle(), true, nullptr, ArrowAtt::Plain);
        return;
    case kDimArrowSCurve:
        if (hasFrame) {
            AddArrowArc(b, at(L / 2, 0), at(L / 2, L / 2), p);
            AddArrowArc(b, at(-L / 2, 0), at(-L / 2, -L / 2), p);
        }
        return;
    default:
        break;
    }
    // The triangular kinds: 1, 4, 5 and every other code.
    CComPtr<IKvIXYZColl> startPts, endPts;
    if (GenLineArrowOutline(i_iDirect, i_iStartKind, i_iEndKind, i_ipPt1, i_ipPt2, L, i_dWidth, &startPts,
                            &endPts) == 0)
        return;
    const std::vector<XYZ> tri = PointsOf(i_bStart ? startPts : endPts);
    if (tri.size() != 4)
        return;
    if (kind != kDimArrowHollow)
        AddArrowFill(b, p, 0, tri, false, nullptr, kind == kDimArrowOutlined ? ArrowAtt::Flagged : ArrowAtt::Plain);
    if (kind == kDimArrowHollow || kind == kDimArrowOutlined) {
        AddArrowLine(b, tri[0], tri[1]);
        AddArrowLine(b, tri[1], tri[2]);
        AddArrowLine(b, tri[2], tri[3]);
    }
}

} // namespace

bool IsTriangularArrowKind(int i_iKind) {
    return i_iKind == kDimArrowFilled || i_iKind == kDimArrowHollow || i_iKind == kDimArrowOutlined ||
           i_iKind < 0 || i_iKind > kDimArrowSCurve;
}

int GenLineArrowOutline(int i_iDirect, int i_iStartKind, int i_iEndKind, IXYZ* i_ipPt1, IXYZ* i_ipPt2,
                        double i_dLen, double /*i_dWidth*/, IKvIXYZColl** o_ppStartPts, IKvIXYZColl** o_ppEndPts) {
    if (i_iStartKind == 0 && i_iEndKind == 0)
        return 0;
    const XYZ p1 = PtOf(i_ipPt1);
    const XYZ p2 = PtOf(i_ipPt2);
    const double d = p1.GetDistToPt(p2);
    // Coincident points have no frame to build a triangle in.
    if (d <= SysTol())
        return 0;
    // Only the triangles compete for the room between the points; a dot or a stroke at the other end
    // stands on its own point.
    const int n = (IsTriangularArrowKind(i_iStartKind) && i_iStartKind != 0 ? 1 : 0) +
                  (IsTriangularArrowKind(i_iEndKind) && i_iEndKind != 0 ? 1 : 0);
    if (i_iDirect == 1 && (n > 0 ? n : 1) * i_dLen > d)
        return 0;
    const double s = i_iDirect == 1 ? 1.0 : -1.0;
    const LineFrame f(p1, p2);
    CComPtr<IKvIXYZColl> first, second;
    if (FAILED(KvCreateMathObject(MoIXYZColl, &first)) || FAILED(KvCreateMathObject(MoIXYZColl, &second)) ||
        first == nullptr || second == nullptr)
        return 0;
    auto add = [](IKvIXYZColl* coll, const XYZ& pt) {
        if (CComPtr<IXYZ> made = NewPt(pt))
            coll->AddTail(made, nullptr);
    };
    if (i_iStartKind != 0) {
        XYZ c1 = f.ToWorld(s * i_dLen, i_dLen / 8), c2 = f.ToWorld(s * i_dLen, -i_dLen / 8);
        c1.z = c2.z = p1.z;
        add(first, p1);
        add(first, c1);
        add(first, c2);
        add(first, p1);
    }
    if (i_iEndKind != 0) {
        XYZ c1 = f.ToWorld(d - s * i_dLen, i_dLen / 8), c2 = f.ToWorld(d - s * i_dLen, -i_dLen / 8);
        c1.z = c2.z = p2.z;
        add(second, p2);
        add(second, c1);
        add(second, c2);
        add(second, p2);
    }
    if (o_ppStartPts != nullptr)
        *o_ppStartPts = first.Detach();
    if (o_ppEndPts != nullptr)
        *o_ppEndPts = second.Detach();
    return 1;
}

void GenLineArrow(int i_iDirect, int i_iStartKind, int i_iEndKind, double i_dSize, double i_dWidth,
                  double i_dScale, IXYZ* i_ipPt1, IXYZ* i_ipPt2, IKvAttribData* i_ipAttData,
                  IKvDbObjColl** o_ppColl) {
    if (o_ppColl == nullptr)
        return;
    *o_ppColl = nullptr;
    CComPtr<IKvDbObjColl> coll;
    if (FAILED(KvCreateDbObject(DoObjColl, &coll)) || coll == nullptr)
        return;
    const ArrowBuild b{i_ipAttData, coll, i_dSize * i_dScale, i_dScale, i_dSize, true};
    BuildEnd(b, i_iDirect, i_iStartKind, i_iEndKind, i_ipPt1, i_ipPt2, true, i_dWidth * i_dScale);
    BuildEnd(b, i_iDirect, i_iStartKind, i_iEndKind, i_ipPt1, i_ipPt2, false, i_dWidth * i_dScale);
    *o_ppColl = coll.Detach();
}
