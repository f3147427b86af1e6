/*
 * Draws an arrowhead of a given kind as a set of entities and answers whether the arrowheads fit
 * the dimension line. AddFramedArrowKind picks the shape, lays out its points in a line's own
 * frame, and builds it from lines, circles, arcs, polylines and fills. Each of these ends in
 * Append, which applies the attributes and adds the piece to the collection of the ArrowBuild. The
 * remaining helpers move points into and out of point collections.
 */
#include "src/dim/geom/KvArrowShapes.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbSolid.h"
#include "src/dim/geom/GenLineArrow.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"

#include <cmath>

namespace KvDimGeom {

namespace {

constexpr LONG kFlaggedColor = 8;
constexpr LONG kFlaggedSolid = static_cast<LONG>(0x80000000u);

// An object that is not an entity is dropped at once. The three manners differ only here: Plain
// takes the shared attributes as they are, Flagged changes the colour flag and may mark a solid,
// and Heavy gets a line width.
void Append(const ArrowBuild& b, IUnknown* i_ipPiece, ArrowAtt i_How) {
    CComQIPtr<IKvDbEntity> entity(i_ipPiece);
    if (entity == nullptr)
        return;
    // The caller's colour flag is saved and put back around SetAttData, because the same attribute
    // object is used for the pieces that follow.
    if (b.att != nullptr) {
        if (i_How == ArrowAtt::Flagged) {
            LONG flag = 0;
            b.att->get_ColorFlag(&flag);
            b.att->put_ColorFlag(kFlaggedColor);
            entity->SetAttData(b.att);
            b.att->put_ColorFlag(flag);
        } else {
            entity->SetAttData(b.att);
        }
    }
    // Only solids know this flag, so the query filters out other pieces, and b.solidFlag lets the
    // caller switch it off.
    if (i_How == ArrowAtt::Flagged && b.solidFlag) {
        if (CComQIPtr<IKvDbSolid> solid(i_ipPiece); solid != nullptr)
            solid->SetFlag(kFlaggedSolid);
    }
    // This must follow the block that sets the shared attributes, since the width is written to
    // the attributes read back from the entity. For L = 6 and a scale of 3 the width is 0.15 * 6 /
    // 3 = 0.3.
    if (i_How == ArrowAtt::Heavy) {
        CComPtr<IKvAttribData> own;
        if (SUCCEEDED(entity->GetAttData(&own)) && own != nullptr) {
            // 0.15 x size whatever the scale; a scale of 0 has no ratio to divide by.
            const double width = b.scale != 0.0 ? static_cast<double>(0.15f) * b.L / b.scale
                                                : static_cast<double>(0.15f) * b.size;
            own->put_LineWidthFlag(2);
            own->put_LineWidth(static_cast<float>(width));
        }
    }
    CComQIPtr<IKvDbObject> object(i_ipPiece);
    if (object != nullptr)
        b.coll->AddTail(object, nullptr);
}

void SetVertices(IGePolyline* i_ipPoly, const std::vector<XYZ>& i_Pts, bool i_bClosed) {
    i_ipPoly->SetVertexCount(static_cast<LONG>(i_Pts.size()));
    // The polyline takes a vertex's coordinates, so one point carries them all.
    CComPtr<IXYZ> pt = i_Pts.empty() ? nullptr : NewPt(i_Pts.front());
    // An empty list leaves pt null, so the loop does not run and the polyline keeps a count of 0.
    for (size_t i = 0; i < i_Pts.size() && pt != nullptr; ++i) {
        pt->PutXYZ(i_Pts[i].x, i_Pts[i].y, i_Pts[i].z);
        i_ipPoly->SetVertexAt(static_cast<LONG>(i), pt);
    }
    if (i_bClosed)
        i_ipPoly->SetClosed(VARIANT_TRUE);
}

} // namespace

void AddArrowLine(const ArrowBuild& b, const XYZ& i_A, const XYZ& i_B, ArrowAtt i_How) {
    CComPtr<IGeLineSeg> line;
    CComPtr<IXYZ> a = NewPt(i_A), e = NewPt(i_B);
    if (FAILED(KvCreateDbObject(DoDbLine, &line)) || line == nullptr || a == nullptr || e == nullptr)
        return;
    line->SetEndPts(a, e);
    Append(b, line, i_How);
}

void AddArrowCircle(const ArrowBuild& b, const XYZ& i_C, double i_dR) {
    CComPtr<IGeCircle> circle;
    CComPtr<IXYZ> c = NewPt(i_C);
    if (FAILED(KvCreateDbObject(DoDbCircle, &circle)) || circle == nullptr || c == nullptr)
        return;
    circle->SetCenRad(c, i_dR);
    Append(b, circle, ArrowAtt::Plain);
}

// The radius is not passed; it follows from the centre and the points, so the caller must keep
// both ends equally far from the centre.
void AddArrowArc(const ArrowBuild& b, const XYZ& i_C, const XYZ& i_S, const XYZ& i_E) {
    CComPtr<IGeArc> arc;
    CComPtr<IXYZ> c = NewPt(i_C), s = NewPt(i_S), e = NewPt(i_E);
    if (FAILED(KvCreateDbObject(DoDbArc, &arc)) || arc == nullptr || c == nullptr || s == nullptr ||
        e == nullptr)
        return;
    arc->SetByCenPts(c, s, e);
    Append(b, arc, ArrowAtt::Plain);
}

void AddArrowPolyline(const ArrowBuild& b, const std::vector<XYZ>& i_Pts, bool i_bClosed) {
    CComPtr<IGePolyline> poly;
    if (FAILED(KvCreateDbObject(DoDbPolyline, &poly)) || poly == nullptr)
        return;
    SetVertices(poly, i_Pts, i_bClosed);
    Append(b, poly, ArrowAtt::Plain);
}

void AddArrowFill(const ArrowBuild& b, const XYZ& i_C, double i_dR, const std::vector<XYZ>& i_Pts,
                  bool i_bClosed, const XYZ* i_pPickPt, ArrowAtt i_How) {
    CComPtr<IKvDbSolid> solid;
    CComPtr<IKvGeCurveColl> loops;
    if (FAILED(KvCreateDbObject(DoDbSolid, &solid)) || solid == nullptr ||
        FAILED(KvCreateMathObject(MoGeCurveColl, &loops)) || loops == nullptr)
        return;
    CComPtr<IGeCurve> boundary;
    // The point list alone decides between circle and polygon, which is why polygon callers can
    // pass a radius of 0.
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
    // A solid without a boundary is not added; it is released here with its CComPtr.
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

// True means that the kind belongs to this function, even when a missing frame kept it from
// drawing anything. False is returned only for kinds not listed here, so the caller can handle
// those itself. i_dS multiplies the x offsets, so 1 and -1 give mirrored shapes.
bool AddFramedArrowKind(const ArrowBuild& b, int i_iKind, const XYZ& i_P, const LineFrame* i_pFrame,
                        const LineFrame* i_pTriangleFrame, double i_dS, bool i_bStart) {
    const int kind = i_iKind;
    const double L = b.L;
    // Only called where the frame exists.
    auto at = [&](double x, double y) { return i_pFrame->ToWorld(x, y); };
    // The corners run round the square in order, without repeating the first. For L = 2 they are
    // (1,1), (1,-1), (-1,-1) and (-1,1).
    auto square = [&] {
        return std::vector<XYZ>{at(L / 2, L / 2), at(L / 2, -L / 2), at(-L / 2, -L / 2), at(-L / 2, L / 2)};
    };
    switch (kind) {
    case kDimArrowOblique:
    case kDimArrowHeavyOblique:
        if (i_pFrame != nullptr)
            AddArrowLine(b, at(L / 2, L / 2), at(-L / 2, -L / 2),
                         kind == kDimArrowHeavyOblique ? ArrowAtt::Heavy : ArrowAtt::Plain);
        return true;
    case kDimArrowDot:
    case kDimArrowSmallDot:
        // A dot looks the same in every direction, so it needs no frame. With L = 8 the radius is
        // 4 for the dot and 1 for the small one.
        AddArrowFill(b, i_P, kind == kDimArrowDot ? L / 2 : L / 8, {}, false, &i_P, ArrowAtt::Plain);
        return true;
    case kDimArrowOpen90:
        if (i_pFrame != nullptr) {
            // Equal offsets of L / 2 in x and y put each stroke at 45 degrees to the line, which
            // makes 90 degrees between them.
            AddArrowLine(b, i_P, at(i_dS * L / 2, L / 2));
            AddArrowLine(b, i_P, at(i_dS * L / 2, -L / 2));
        }
        return true;
    case kDimArrowOpen19:
    case kDimArrowOpen30:
        if (i_pFrame != nullptr) {
            // The sine takes half the opening angle, as one stroke goes to each side. With L = 10
            // the strokes end 10 along the line and about 1.65 or 2.59 off it.
            const double h = L * std::sin(kind == kDimArrowOpen19 ? 9.5 * kPi / 180.0 : 15.0 * kPi / 180.0);
            AddArrowLine(b, i_P, at(i_dS * L, h));
            AddArrowLine(b, i_P, at(i_dS * L, -h));
        }
        return true;
    case kDimArrowCircle:
        AddArrowCircle(b, i_P, L / 2);
        return true;
    case kDimArrowDotInCircle:
        // The fill enters the collection ahead of its outlines. Only the start arrow passes a pick
        // point.
        AddArrowFill(b, i_P, L / 2, {}, false, i_bStart ? &i_P : nullptr, ArrowAtt::Flagged);
        AddArrowCircle(b, i_P, L / 2);
        AddArrowCircle(b, i_P, L / 4);
        return true;
    case kDimArrowOutlinedDot:
    case kDimArrowSmallOutlinedDot: {
        // The same radius serves the fill and the circle, so the outline runs exactly on the edge
        // of the fill.
        const double r = kind == kDimArrowOutlinedDot ? L / 2 : L / 4;
        AddArrowFill(b, i_P, r, {}, false, nullptr, ArrowAtt::Flagged);
        AddArrowCircle(b, i_P, r);
        return true;
    }
    case kDimArrowOutlinedSquare:
        if (i_pFrame != nullptr) {
            // The centre and the 0 radius have no effect here, since the corner list is not empty.
            AddArrowFill(b, i_P, 0, square(), true, nullptr, ArrowAtt::Flagged);
            AddArrowPolyline(b, square(), true);
        }
        return true;
    case kDimArrowFilledSquare:
        if (i_pFrame != nullptr)
            AddArrowFill(b, i_P, 0, square(), true, nullptr, ArrowAtt::Plain);
        return true;
    case kDimArrowOutlinedTriangle:
    case kDimArrowFilledTriangle: {
        if (i_pTriangleFrame == nullptr)
            return true;
        // A height of L with a half base of L * tan 30 makes the triangle equilateral: L = 3 gives
        // a half base of about 1.732 and three sides of about 3.464. The base crosses the frame's
        // origin and the tip lies at i_dS * L.
        const double t = L * std::tan(kPi / 6.0);
        const LineFrame& f = *i_pTriangleFrame;
        const std::vector<XYZ> tri{f.ToWorld(i_dS * L, 0), f.ToWorld(0, t), f.ToWorld(0, -t)};
        AddArrowFill(b, i_P, 0, tri, true, nullptr,
                     kind == kDimArrowOutlinedTriangle ? ArrowAtt::Flagged : ArrowAtt::Plain);
        if (kind == kDimArrowOutlinedTriangle)
            AddArrowPolyline(b, tri, true);
        return true;
    }
    case kDimArrowSCurve:
        if (i_pFrame != nullptr) {
            // The two arcs lie on opposite sides of the line and meet at i_P. For L = 4 their
            // centres are (2,0) and (-2,0) and their starts (2,2) and (-2,-2).
            AddArrowArc(b, at(L / 2, 0), at(L / 2, L / 2), i_P);
            AddArrowArc(b, at(-L / 2, 0), at(-L / 2, -L / 2), i_P);
        }
        return true;
    default:
        return false;
    }
}

bool ArrowheadsFit(int i_iDirect, int i_iStartKind, int i_iEndKind, double i_dL, double i_dLength) {
    // Only the arrowheads compete for the room; a dot or a stroke at the other end stands on its own point.
    const int n = (IsTriangularArrowKind(i_iStartKind) ? 1 : 0) + (IsTriangularArrowKind(i_iEndKind) ? 1 : 0);
    // Only a direct value of 1 is checked for room. Two arrowheads of 3 need 6 and do not fit a
    // length of 5, while one does; with no arrowhead at either end, room for one is still asked
    // for. An exact fit counts as fitting.
    return i_iDirect != 1 || (n > 0 ? n : 1) * i_dL <= i_dLength;
}

// The collection must exist, as it is not tested; a point that cannot be made is simply not added.
void AddNewPt(IKvIXYZColl* i_ipColl, const XYZ& i_Pt) {
    if (CComPtr<IXYZ> made = NewPt(i_Pt))
        i_ipColl->AddTail(made, nullptr);
}

std::vector<XYZ> PointsOf(IKvIXYZColl* i_ipColl) {
    std::vector<XYZ> pts;
    ULONG count = 0;
    // A missing collection and one whose count cannot be read both give an empty list, so the
    // caller cannot tell them from a collection without points.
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

} // namespace KvDimGeom
