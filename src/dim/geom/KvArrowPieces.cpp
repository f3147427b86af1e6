/*
 * Makes the single pieces of an arrowhead as database entities and collects them in the
 * ArrowBuild's collection. Each adding function creates its entity, gives it its geometry and
 * passes it to Append, which sets the attributes and puts it at the tail, so pieces stand in the
 * order of the calls. A piece that cannot be created is left out without notice to the caller.
 * PointsOf goes the other way and reads a point collection into plain coordinates.
 */
#include "src/dim/geom/KvArrowPieces.h"

#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbSolid.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"

namespace KvDimGeom {

namespace {

constexpr LONG kFlaggedColor = 8;
// The value does not fit a positive LONG, hence the cast from unsigned; only the top bit is set.
constexpr LONG kFlaggedSolid = static_cast<LONG>(0x80000000u);

// The order inside matters: the shared attributes are set first, then what is particular to this
// piece, and the entity joins the collection last. The collection in b must exist, as it is used
// without a test.
void Append(const ArrowBuild& b, IUnknown* i_ipPiece, ArrowAtt i_How) {
    CComQIPtr<IKvDbEntity> entity(i_ipPiece);
    if (entity == nullptr)
        return;
    if (b.att != nullptr) {
        if (i_How == ArrowAtt::Flagged) {
            // b.att serves all pieces of the build. Its colour flag is changed just for this one
            // call and then restored, so that the next piece starts from the caller's value again.
            LONG flag = 0;
            b.att->get_ColorFlag(&flag);
            b.att->put_ColorFlag(kFlaggedColor);
            entity->SetAttData(b.att);
            b.att->put_ColorFlag(flag);
        } else {
            entity->SetAttData(b.att);
        }
    }
    if (i_How == ArrowAtt::Flagged && b.solidFlag) {
        if (CComQIPtr<IKvDbSolid> solid(i_ipPiece); solid != nullptr)
            solid->SetFlag(kFlaggedSolid);
    }
    // The width is set through what GetAttData returns and not through b.att, which the other
    // pieces use too. With L = 5 and a scale of 2 it comes to 0.15 * 5 / 2 = 0.375.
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

// The count is set before the vertices are filled in by index. A closed outline is marked by the
// flag, so the first point need not be repeated at the end.
void SetVertices(IGePolyline* i_ipPoly, const std::vector<XYZ>& i_Pts, bool i_bClosed) {
    i_ipPoly->SetVertexCount(static_cast<LONG>(i_Pts.size()));
    for (size_t i = 0; i < i_Pts.size(); ++i) {
        if (CComPtr<IXYZ> pt = NewPt(i_Pts[i]))
            i_ipPoly->SetVertexAt(static_cast<LONG>(i), pt);
    }
    if (i_bClosed)
        i_ipPoly->SetClosed(VARIANT_TRUE);
}

} // namespace

void AddArrowLine(const ArrowBuild& b, const XYZ& i_A, const XYZ& i_B, ArrowAtt i_How) {
    CComPtr<IGeLineSeg> line;
    CComPtr<IXYZ> a = NewPt(i_A), e = NewPt(i_B);
    // Both end points are tested along with the line, so a failed allocation never yields a
    // half-defined piece.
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

// An empty point list selects a circle from i_C and i_dR; otherwise the points form the boundary
// and those two are ignored.
void AddArrowFill(const ArrowBuild& b, const XYZ& i_C, double i_dR, const std::vector<XYZ>& i_Pts,
                  bool i_bClosed, const XYZ* i_pPickPt, ArrowAtt i_How) {
    CComPtr<IKvDbSolid> solid;
    CComPtr<IKvGeCurveColl> loops;
    if (FAILED(KvCreateDbObject(DoDbSolid, &solid)) || solid == nullptr ||
        FAILED(KvCreateMathObject(MoGeCurveColl, &loops)) || loops == nullptr)
        return;
    CComPtr<IGeCurve> boundary;
    if (i_Pts.empty()) {
        CComPtr<IGeCircle> circle;
        CComPtr<IXYZ> c = NewPt(i_C);
        // The boundary is a math object, unlike the database solid, and serves only as its loop;
        // it is not added to the collection as a piece.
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
    // FindIndex turns the index into a position, which GetAt then reads. An element that cannot be
    // read is skipped, so the result may be shorter than the count and its indices may shift.
    for (ULONG i = 0; i < count; ++i) {
        LONG_PTR pos = 0;
        CComPtr<IXYZ> pt;
        if (SUCCEEDED(i_ipColl->FindIndex(i, &pos)) && SUCCEEDED(i_ipColl->GetAt(pos, &pt)))
            pts.push_back(PtOf(pt));
    }
    return pts;
}

} // namespace KvDimGeom
