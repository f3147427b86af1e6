#include "src/dim/geom/GenLineArrow.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbSolid.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"

#include <cmath>
#include <vector>

using namespace KvDimGeom;

namespace {

constexpr LONG kFlaggedColor = 8;
constexpr LONG kFlaggedSolid = static_cast<LONG>(0x80000000u);

// How a piece takes the caller's attribute data.
enum class Att { Plain, Flagged, Heavy };

struct ArrowBuild {
    IKvAttribData* att;
    IKvDbObjColl* coll;
    double L;
    double scale;
    double size;
};

void Append(const ArrowBuild& b, IUnknown* i_ipPiece, Att i_How) {
    CComQIPtr<IKvDbEntity> entity(i_ipPiece);
    if (entity == nullptr)
        return;
    if (b.att != nullptr) {
        if (i_How == Att::Flagged) {
            LONG flag = 0;
            b.att->get_ColorFlag(&flag);
            b.att->put_ColorFlag(kFlaggedColor);
            entity->SetAttData(b.att);
            b.att->put_ColorFlag(flag);
        } else {
            entity->SetAttData(b.att);
        }
    }
    if (i_How == Att::Flagged) {
        if (CComQIPtr<IKvDbSolid> solid(i_ipPiece); solid != nullptr)
            solid->SetFlag(kFlaggedSolid);
    }
    if (i_How == Att::Heavy) {
        CComPtr<IKvAttribData> own;
        if (SUCCEEDED(entity->GetAttData(&own)) && own != nullptr) {
            // 0.15 x size whatever the scale; a scale of 0 has no ratio to divide by.
            const double width =
                b.scale != 0.0 ? static_cast<double>(0.15f) * b.L / b.scale : static_cast<double>(0.15f) * b.size;
            own->put_LineWidthFlag(2);
            own->put_LineWidth(static_cast<float>(width));
        }
    }
    CComQIPtr<IKvDbObject> object(i_ipPiece);
    if (object != nullptr)
        b.coll->AddTail(object, nullptr);
}

void AddLine(const ArrowBuild& b, const XYZ& i_A, const XYZ& i_B, Att i_How = Att::Plain) {
    CComPtr<IGeLineSeg> line;
    CComPtr<IXYZ> a = NewPt(i_A), e = NewPt(i_B);
    if (FAILED(KvCreateDbObject(DoDbLine, &line)) || line == nullptr || a == nullptr || e == nullptr)
        return;
    line->SetEndPts(a, e);
    Append(b, line, i_How);
}

void AddCircle(const ArrowBuild& b, const XYZ& i_C, double i_dR) {
    CComPtr<IGeCircle> circle;
    CComPtr<IXYZ> c = NewPt(i_C);
    if (FAILED(KvCreateDbObject(DoDbCircle, &circle)) || circle == nullptr || c == nullptr)
        return;
    circle->SetCenRad(c, i_dR);
    Append(b, circle, Att::Plain);
}

void AddArc(const ArrowBuild& b, const XYZ& i_C, const XYZ& i_S, const XYZ& i_E) {
    CComPtr<IGeArc> arc;
    CComPtr<IXYZ> c = NewPt(i_C), s = NewPt(i_S), e = NewPt(i_E);
    if (FAILED(KvCreateDbObject(DoDbArc, &arc)) || arc == nullptr || c == nullptr || s == nullptr || e == nullptr)
        return;
    arc->SetByCenPts(c, s, e);
    Append(b, arc, Att::Plain);
}

void SetVertices(IGePolyline* i_ipPoly, const std::vector<XYZ>& i_Pts, bool i_bClosed) {
    i_ipPoly->SetVertexCount(static_cast<LONG>(i_Pts.size()));
    for (size_t i = 0; i < i_Pts.size(); ++i) {
        if (CComPtr<IXYZ> pt = NewPt(i_Pts[i]))
            i_ipPoly->SetVertexAt(static_cast<LONG>(i), pt);
    }
    if (i_bClosed)
        i_ipPoly->SetClosed(VARIANT_TRUE);
}

void AddPolyline(const ArrowBuild& b, const std::vector<XYZ>& i_Pts) {
    CComPtr<IGePolyline> poly;
    if (FAILED(KvCreateDbObject(DoDbPolyline, &poly)) || poly == nullptr)
        return;
    SetVertices(poly, i_Pts, true);
    Append(b, poly, Att::Plain);
}

// A solid filling one boundary: a circle (radius > 0) or a polyline through the points.
void AddFill(const ArrowBuild& b, const XYZ& i_C, double i_dR, const std::vector<XYZ>& i_Pts, bool i_bClosed,
             const XYZ* i_pPickPt, Att i_How) {
    CComPtr<IKvDbSolid> solid;
    CComPtr<IKvGeCurveColl> loops;
    if (FAILED(KvCreateDbObject(DoDbSolid, &solid)) || solid == nullptr ||
        FAILED(KvCreateMathObject(MoGeCurveColl, &loops)) || loops == nullptr)
        return;
    CComPtr<IGeCurve> boundary;
    if (i_Pts.empty()) {
        CComPtr<IGeCircle> circle;
        CComPtr<IXYZ> c = NewPt(i_C);
        if (FAILED(KvCreateMathObject(MoGeCircle, &circle)) || circle == nullptr || c == nullptr)
            return;
        circle->SetCenRad(c, i_dR);
        circle.QueryInterface(&boundary);
    } else {
        CComPtr<IGePolyline> poly;
        if (FAILED(KvCreateMathObject(MoGePolyline, &poly)) || poly == nullptr)
            return;
        SetVertices(poly, i_Pts, i_bClosed);
        poly.QueryInterface(&boundary);
    }
    if (boundary == nullptr)
        return;
    loops->AddTail(boundary, nullptr);
    solid->SetLooplist(loops);
    if (i_pPickPt != nullptr) {
        if (CComPtr<IXYZ> pick = NewPt(*i_pPickPt))
            solid->SetPickPt(pick);
    }
    Append(b, solid, i_How);
}

std::vector<XYZ> PointsOf(IKvIXYZColl* i_ipColl) {
    std::vector<XYZ> pts;
    ULONG count = 0;
    if (i_ipColl == nullptr || FAILED(i_ipColl->GetCount(&count)))
        return pts;
    for (ULONG i = 0; i < count; ++i) {
        LONG_PTR pos = 0;
        CComPtr<IXYZ> pt;
        if (SUCCEEDED(i_ipColl->FindIndex(i, &pos)) && SUCCEEDED(i_ipColl->GetAt(pos, &pt)))
            pts.push_back(PtOf(pt));
    }
    return pts;
}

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
            AddLine(b, at(L / 2, L / 2), at(-L / 2, -L / 2), kind == kDimArrowHeavyOblique ? Att::Heavy : Att::Plain);
        return;
    case kDimArrowDot:
    case kDimArrowSmallDot:
        AddFill(b, p, kind == kDimArrowDot ? L / 2 : L / 8, {}, false, &p, Att::Plain);
        return;
    case kDimArrowOpen90:
        if (hasFrame) {
            AddLine(b, p, at(s * L / 2, L / 2));
            AddLine(b, p, at(s * L / 2, -L / 2));
        }
        return;
    case kDimArrowOpen19:
    case kDimArrowOpen30:
        if (hasFrame) {
            const double h = L * std::sin(kind == kDimArrowOpen19 ? 9.5 * kPi / 180.0 : 15.0 * kPi / 180.0);
            AddLine(b, p, at(s * L, h));
            AddLine(b, p, at(s * L, -h));
        }
        return;
    case kDimArrowCircle:
        AddCircle(b, p, L / 2);
        return;
    case kDimArrowDotInCircle:
        AddFill(b, p, L / 2, {}, false, i_bStart ? &p : nullptr, Att::Flagged);
        AddCircle(b, p, L / 2);
        AddCircle(b, p, L / 4);
        return;
    case kDimArrowOutlinedDot:
    case kDimArrowSmallOutlinedDot: {
        const double r = kind == kDimArrowOutlinedDot ? L / 2 : L / 4;
        AddFill(b, p, r, {}, false, nullptr, Att::Flagged);
        AddCircle(b, p, r);
        return;
    }
    case kDimArrowOutlinedSquare:
        if (hasFrame) {
            AddFill(b, p, 0, square(), true, nullptr, Att::Flagged);
            AddPolyline(b, square());
        }
        return;
    case kDimArrowFilledSquare:
        if (hasFrame)
            AddFill(b, p, 0, square(), true, nullptr, Att::Plain);
        return;
    case kDimArrowOutlinedTriangle:
        if (hasFrame) {
            AddFill(b, p, 0, triangle(), true, nullptr, Att::Flagged);
            AddPolyline(b, triangle());
        }
        return;
    case kDimArrowFilledTriangle:
        if (hasFrame)
            AddFill(b, p, 0, triangle(), true, nullptr, Att::Plain);
        return;
    case kDimArrowSCurve:
        if (hasFrame) {
            AddArc(b, at(L / 2, 0), at(L / 2, L / 2), p);
            AddArc(b, at(-L / 2, 0), at(-L / 2, -L / 2), p);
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
        AddFill(b, p, 0, tri, false, nullptr, kind == kDimArrowOutlined ? Att::Flagged : Att::Plain);
    if (kind == kDimArrowHollow || kind == kDimArrowOutlined) {
        AddLine(b, tri[0], tri[1]);
        AddLine(b, tri[1], tri[2]);
        AddLine(b, tri[2], tri[3]);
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
    const ArrowBuild b{i_ipAttData, coll, i_dSize * i_dScale, i_dScale, i_dSize};
    BuildEnd(b, i_iDirect, i_iStartKind, i_iEndKind, i_ipPt1, i_ipPt2, true, i_dWidth * i_dScale);
    BuildEnd(b, i_iDirect, i_iStartKind, i_iEndKind, i_ipPt1, i_ipPt2, false, i_dWidth * i_dScale);
    *o_ppColl = coll.Detach();
}
