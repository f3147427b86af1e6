// The datum symbol's generation and drawing: the target or the feature symbol, its leader and extension
// line, and the blanking border of its frame.
#include "host/idl/IGeArc.h"
#include "host/idl/IGeCurve.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IVector.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/math/CMT.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/geom/GenLineArrow.h"
#include "src/dim/geom/KvBlankingBorder.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/CKvSymbolLeader.h"
#include "src/symbol/CKvSymbolPen.h"
#include "src/symbol/KvSymbolRefPoints.h"
#include "src/symbol/datum/CKvDbDimDatum.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

using pravel::symbol::CKvSymbolLeader;
using pravel::symbol::CKvSymbolPen;

namespace {

constexpr double kPi = std::numbers::pi;
// The datum triangle's height in symbol units: equilateral with a side of one unit.
constexpr double kTriangleHeight = 0.86602540378443865;
// The frame kinds of SymbolFrmStyle.
constexpr SHORT kFrameCircle = 1;
constexpr SHORT kFrameSquare = 2;
constexpr SHORT kFrameUnderline = 3;

XYZ CalcOf(IKvDbRefPt* i_ipPt) {
    CComPtr<IXYZ> pt;
    if (i_ipPt == nullptr || FAILED(i_ipPt->GetCalcPt(VARIANT_TRUE, &pt)) || pt == nullptr)
        return XYZ();
    return KvDimGeom::PtOf(pt);
}

std::vector<XYZ> PointsOf(IKvIXYZColl* i_ipPts) {
    std::vector<CComPtr<IXYZ>> items;
    KvCollItems<IXYZ>(i_ipPts, items);
    std::vector<XYZ> pts;
    pts.reserve(items.size() + 1);
    for (const CComPtr<IXYZ>& pt : items)
        pts.push_back(KvDimGeom::PtOf(pt));
    return pts;
}

XYZ Along(const XYZ& i_P, double i_dX, double i_dY, double i_dDist) {
    return XYZ(i_P.x + i_dX * i_dDist, i_P.y + i_dY * i_dDist, i_P.z);
}

double Finite(double i_d) {
    return std::isfinite(i_d) && i_d > 0.0 ? i_d : 0.0;
}

void AddArrow(IKvDispData* io_ipDisp, double i_dSize, const XYZ& i_Tip, const XYZ& i_To,
              IKvAttribData* i_ipAtt) {
    CComPtr<IXYZ> tip = KvDimGeom::NewPt(i_Tip), to = KvDimGeom::NewPt(i_To);
    CComPtr<IKvDbObjColl> arrow;
    if (tip != nullptr && to != nullptr)
        GenLineArrow(1, kDimArrowFilled, kDimArrowNone, i_dSize, 0.25 * i_dSize, 1.0, tip, to, i_ipAtt,
                     &arrow);
    std::vector<CComPtr<IKvDbObject>> pieces;
    if (arrow != nullptr)
        KvCollItems<IKvDbObject>(arrow, pieces);
    for (const CComPtr<IKvDbObject>& piece : pieces)
        CKvSymbolPen::AddTo(io_ipDisp, piece);
}

} // namespace

// What the generation takes from the style copy and works out once.
struct CKvDbDimDatum::Geometry {
    double U = 0.0;  // the symbol unit: text height x scale x paper scale
    double AS = 0.0; // the leader style's arrow size
    double dLeaderScale = 1.0;
    SHORT sFrame = 0;
    CComPtr<IKvColor> ipFrmColor, ipSymbolColor, ipLnColor;
    CComPtr<IKvDbObject> ipLnType;
    CComPtr<IKvTxtStyle> ipTxtStyle;
    CComPtr<IKvLeaderStyle> ipLeader;
};

bool CKvDbDimDatum::DrawsLeader() const {
    ULONG count = 0;
    m_ipLeadPts->GetCount(&count);
    // Without leader points there is no leader end to stand on: the symbol stands on its base point.
    return m_iDatumAim == kDatumAimFeature && m_iDatumMode == kDatumModeGiven && m_lLeadLn != 0 && count > 0;
}

double CKvDbDimDatum::AngleFromCurve(IKvDbRefPt* i_ipRef, const XYZ& i_Pt) const {
    CComPtr<IGeCurve> curve = CKvSymbolLeader::BoundCurve(i_ipRef);
    if (curve == nullptr)
        return m_dSymbolAng;
    // The curve's normal where the point stands (at the nearest end for a point beyond a line's end), turned
    // to the side that the symbol angle + pi/2 points to.
    CComPtr<IXYZ> at = KvDimGeom::NewPt(i_Pt);
    CComPtr<IVector> normal;
    double para = 0.0, nx = 0.0, ny = 0.0, nz = 0.0;
    if (at == nullptr || FAILED(curve->GetPara(at, &para)) || FAILED(curve->GetNorm(para, &normal)) ||
        normal == nullptr || FAILED(normal->GetXYZ(&nx, &ny, &nz)) || !(std::hypot(nx, ny) > 0.0))
        return 0.0;
    const double side = m_dSymbolAng + kPi / 2.0;
    if (nx * std::cos(side) + ny * std::sin(side) < 0.0) {
        nx = -nx;
        ny = -ny;
    }
    double theta = std::atan2(ny, nx) - kPi / 2.0;
    if (theta < -CMT::GetTol().GetAng())
        theta += 2.0 * kPi;
    return theta;
}

void CKvDbDimDatum::GenerateTarget(Geometry& io_G) {
    const double U = io_G.U;
    const XYZ w = CalcOf(m_ipBasePt), l = KvDimGeom::PtOf(m_ipLocPt);
    double dx = l.x - w.x, dy = l.y - w.y;
    const double len = std::hypot(dx, dy);
    // A location on the target point gives no direction: the symbol angle's is taken.
    if (len > 0.0 && std::isfinite(len)) {
        dx /= len;
        dy /= len;
    } else {
        const double ang = std::isfinite(m_dSymbolAng) ? m_dSymbolAng : 0.0;
        dx = std::cos(ang);
        dy = std::sin(ang);
    }
    const XYZ k = Along(l, dx, dy, 2.0 * U);
    CKvSymbolPen pen(m_ipAttData);
    pen.Colour(io_G.ipLnColor);
    pen.LineType(io_G.ipLnType);
    CKvSymbolPen::AddTo(m_ipDispData, pen.Line(w, l));
    pen.Reset();
    pen.Colour(io_G.ipFrmColor);
    CKvSymbolPen::AddTo(m_ipDispData, pen.Circle(k, 2.0 * U));
    pen.Reset();
    pen.Colour(io_G.ipSymbolColor);
    for (const auto& [dyText, text] :
         {std::pair{0.8 * U, &m_sUpCaption}, std::pair{-0.8 * U, &m_sDownCaption}}) {
        if (!(U > 0.0))
            break;
        if (CComPtr<IKvDbText> piece =
                pen.Text({Along(k, 0.0, 1.0, dyText), U, 0.0, 0.0, io_G.ipTxtStyle, 4})) {
            piece->SetHideFlag(m_byUnHide);
            piece->AddString(pravel::symbol::KvBstr(*text));
            pen.Finish(piece);
            CKvSymbolPen::AddTo(m_ipDispData, piece);
        }
    }
    pen.Reset();
    pen.Colour(io_G.ipLnColor);
    pen.LineType(io_G.ipLnType);
    CKvSymbolPen::AddTo(m_ipDispData, pen.Line(Along(k, -1.0, 0.0, 2.0 * U), Along(k, 1.0, 0.0, 2.0 * U)));
    pen.Reset();
    pen.Colour(io_G.ipLnColor);
    AddArrow(m_ipDispData, io_G.AS, w, l, pen.Att());
}

void CKvDbDimDatum::GenerateFeature(Geometry& io_G) {
    const double U = io_G.U, T = U / 3.0, AS = io_G.AS;
    const CKvSymbolLeader leader(m_ipAttData, io_G.ipLeader, io_G.dLeaderScale);
    const bool withLeader = DrawsLeader();
    XYZ w;
    if (withLeader) {
        const XYZ start = CalcOf(m_ipStaRefPt);
        std::vector<XYZ> pts = PointsOf(m_ipLeadPts);
        const XYZ e = pts.back();
        // The symbol sits on a shoulder of 3U at the leader's end, in the direction the leader runs.
        const double dir = e.x > start.x ? 1.0 : -1.0;
        pts.push_back(Along(e, dir, 0.0, 3.0 * U));
        w = Along(e, dir, 0.0, 1.5 * U);
        leader.DrawLeader(m_ipDispData, start, pts);
    } else {
        w = CalcOf(m_ipBasePt);
    }
    // The point that stands on the feature: the leader's start with the leader, else the base point.
    IKvDbRefPt* ref = withLeader ? m_ipStaRefPt.p : m_ipBasePt.p;
    const XYZ p = withLeader ? CalcOf(m_ipStaRefPt) : w;
    leader.DrawExtensionLine(m_ipDispData, ref, p);
    double theta = withLeader ? m_dSymbolAng : AngleFromCurve(ref, p);
    // A record may hold any angle.
    if (!std::isfinite(theta))
        theta = 0.0;
    const double c = std::cos(theta), s = std::sin(theta), nx = -s, ny = c;

    CKvSymbolPen pen(m_ipAttData);
    pen.Colour(io_G.ipFrmColor);
    // Modes other than 1 draw as a given datum.
    const bool arbitrary = m_iDatumMode == kDatumModeArbitrary;
    const XYZ base = arbitrary ? w : Along(w, nx, ny, T);
    // A given datum's mark is the datum triangle: filled, equilateral with the side of a letter's height,
    // its base on the feature and its apex towards the frame, where the connecting line starts. The frame
    // keeps its place above the offset base.
    const XYZ apex = Along(w, nx, ny, kTriangleHeight * U);
    if (!arbitrary) {
        const XYZ triangle[3] = {Along(w, c, s, -0.5 * U), Along(w, c, s, 0.5 * U), apex};
        CKvSymbolPen::AddTo(m_ipDispData, pen.Solid(triangle));
    }
    const double e = arbitrary ? 1.5 * U + AS : 1.5 * U;
    const XYZ loc = Along(base, nx, ny, e);
    m_ipLocPt->PutXYZ(loc.x, loc.y, loc.z);
    XYZ m = Along(base, nx, ny, e + U);
    const double d = U / std::max(std::fabs(s), std::fabs(c));
    switch (io_G.sFrame) {
    case kFrameCircle:
        CKvSymbolPen::AddTo(m_ipDispData, pen.Circle(m, U));
        break;
    case kFrameSquare: {
        // Axis-parallel, whatever the angle: its edge touches the connecting line's end.
        m = Along(base, nx, ny, e + d);
        const XYZ corners[4][2] = {
            {XYZ(m.x - U, m.y - U, m.z), XYZ(m.x + U, m.y - U, m.z)},
            {XYZ(m.x + U, m.y + U, m.z), XYZ(m.x + U, m.y - U, m.z)},
            {XYZ(m.x + U, m.y + U, m.z), XYZ(m.x - U, m.y + U, m.z)},
            {XYZ(m.x - U, m.y - U, m.z), XYZ(m.x - U, m.y + U, m.z)},
        };
        for (const auto& edge : corners)
            CKvSymbolPen::AddTo(m_ipDispData, pen.Line(edge[0], edge[1]));
        break;
    }
    case kFrameUnderline: {
        const XYZ g = Along(base, nx, ny, e + d);
        CKvSymbolPen::AddTo(m_ipDispData, pen.Line(XYZ(g.x - U, g.y - U, g.z), XYZ(g.x + U, g.y - U, g.z)));
        break;
    }
    default:
        break;
    }
    CKvSymbolPen::AddTo(m_ipDispData, pen.Line(arbitrary ? base : apex, loc));
    pen.Reset();
    pen.Colour(io_G.ipSymbolColor);
    if (U > 0.0)
        if (CComPtr<IKvDbText> letter = pen.Text({m, U, 0.0, 0.0, io_G.ipTxtStyle, 4})) {
            letter->SetHideFlag(m_byUnHide);
            letter->AddString(pravel::symbol::KvBstr(m_sDatumName));
            pen.Finish(letter);
            CKvSymbolPen::AddTo(m_ipDispData, letter);
        }
    if (m_iDatumAim != kDatumAimFeature || arbitrary) {
        pen.Reset();
        pen.Colour(io_G.ipLnColor);
        AddArrow(m_ipDispData, AS, w, loc, pen.Att());
    }
}

void CKvDbDimDatum::BuildBorder() {
    RebuildBorder([this](IKvDbSolid** o_ppBorder) {
        CComPtr<IXYZ> ref;
        GetSymbolBlankingRefPoint(this, &ref);
        return BuildDatumBlankingBorder(m_ipDispData, ref, o_ppBorder);
    });
}

HRESULT CKvDbDimDatum::Generate() {
    const CKvLibraryLock lock;
    ClearDispData();
    CComPtr<IKvDatumStyle> style;
    // Without a datum style there is nothing to size the symbol by: an empty display.
    if (BuildSelfDatumStyle(&style) != S_OK || style == nullptr) {
        m_ipHideBorder.Release();
        RecalcBox();
        return S_OK;
    }
    Geometry g;
    double h = 0.0, k = 0.0;
    style->get_TxtHeight(0, &h);
    style->get_Scale(&k);
    g.U = Finite(h * k * m_dPaperScale);
    g.dLeaderScale = k * m_dPaperScale;
    style->get_SymbolFrmStyle(&g.sFrame);
    if (style->get_SymbolFrmColor(&g.ipFrmColor) != S_OK)
        g.ipFrmColor.Release();
    if (style->get_SymbolColor(&g.ipSymbolColor) != S_OK)
        g.ipSymbolColor.Release();
    if (style->get_TxtStyle(&g.ipTxtStyle) != S_OK)
        g.ipTxtStyle.Release();
    if (style->get_LeaderStyle(&g.ipLeader) != S_OK)
        g.ipLeader.Release();
    if (g.ipLeader != nullptr) {
        double size = 0.0;
        if (SUCCEEDED(g.ipLeader->get_ArrowSize(&size)))
            g.AS = Finite(size);
        if (g.ipLeader->get_LnColor(&g.ipLnColor) != S_OK)
            g.ipLnColor.Release();
        if (g.ipLeader->get_LnType(&g.ipLnType) != S_OK)
            g.ipLnType.Release();
    }
    if (m_iDatumAim == kDatumAimTarget)
        GenerateTarget(g);
    else
        GenerateFeature(g);
    RecalcBox();
    if (m_byUnHide == 0)
        BuildBorder();
    return S_OK;
}

namespace {

struct PieceView {
    CComPtr<IKvDbEntity> ipEnt;
    bool bText = false, bCircle = false, bLine = false;
    XYZ a, b;
};

std::vector<PieceView> ViewsOf(IKvDispData* i_ipDisp) {
    std::vector<PieceView> views;
    CComQIPtr<IKvDispDataPieces> pieces(i_ipDisp);
    CComPtr<IKvDbEntColl> coll;
    if (pieces == nullptr || FAILED(pieces->GetPieceColl(&coll)) || coll == nullptr)
        return views;
    std::vector<CComPtr<IKvDbEntity>> items;
    KvCollItems<IKvDbEntity>(coll, items);
    for (const CComPtr<IKvDbEntity>& item : items) {
        PieceView v;
        v.ipEnt = item;
        if (CComQIPtr<IKvDbText>(item) != nullptr) {
            v.bText = true;
        } else if (CComQIPtr<IGeCircle>(item) != nullptr) {
            v.bCircle = true;
        } else if (CComQIPtr<IGeLineSeg> line(item); line != nullptr) {
            CComQIPtr<IGeCurve> curve(line);
            CComPtr<IXYZ> s, e;
            if (curve != nullptr && SUCCEEDED(curve->GetStartPt(&s)) && SUCCEEDED(curve->GetEndPt(&e)) &&
                s != nullptr && e != nullptr) {
                v.bLine = true;
                v.a = KvDimGeom::PtOf(s);
                v.b = KvDimGeom::PtOf(e);
            }
        }
        views.push_back(v);
    }
    return views;
}

// The four lines before i_iEnd form the square frame: bottom, right, top and left edges of one box.
bool IsSquareFrame(const std::vector<PieceView>& i_Views, std::size_t i_iEnd, double& o_dMinX,
                   double& o_dMinY, double& o_dMaxX, double& o_dMaxY) {
    if (i_iEnd < 4)
        return false;
    const std::size_t first = i_iEnd - 4;
    for (std::size_t i = first; i < i_iEnd; ++i)
        if (!i_Views[i].bLine)
            return false;
    const PieceView& bottom = i_Views[first];
    o_dMinX = bottom.a.x;
    o_dMinY = bottom.a.y;
    o_dMaxX = bottom.b.x;
    const PieceView& right = i_Views[first + 1];
    o_dMaxY = right.a.y;
    const double tol = KvDimGeom::SysTol();
    auto same = [tol](const XYZ& p, double x, double y) {
        return std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol;
    };
    const PieceView& top = i_Views[first + 2];
    const PieceView& left = i_Views[first + 3];
    return o_dMaxX > o_dMinX && o_dMaxY > o_dMinY && same(bottom.b, o_dMaxX, o_dMinY) &&
           same(right.a, o_dMaxX, o_dMaxY) && same(right.b, o_dMaxX, o_dMinY) &&
           same(top.a, o_dMaxX, o_dMaxY) && same(top.b, o_dMinX, o_dMaxY) && same(left.a, o_dMinX, o_dMinY) &&
           same(left.b, o_dMinX, o_dMaxY);
}

HRESULT AddBoxLoop(IKvGeCurveColl* io_ipLoops, double i_dMinX, double i_dMinY, double i_dMaxX,
                   double i_dMaxY) {
    if (!(i_dMaxX > i_dMinX) || !(i_dMaxY > i_dMinY) || !std::isfinite(i_dMaxX - i_dMinX) ||
        !std::isfinite(i_dMaxY - i_dMinY))
        return E_FAIL;
    const XYZ corners[4] = {XYZ(i_dMinX, i_dMinY, 0), XYZ(i_dMaxX, i_dMinY, 0), XYZ(i_dMaxX, i_dMaxY, 0),
                            XYZ(i_dMinX, i_dMaxY, 0)};
    return KvAddRingLoop(io_ipLoops, corners, 4);
}

} // namespace

HRESULT BuildDatumBlankingBorder(IKvDispData* i_ipDispData, IXYZ* i_ipRefPt, IKvDbSolid** o_ppSolid) {
    if (i_ipDispData == nullptr || i_ipRefPt == nullptr || o_ppSolid == nullptr)
        return E_FAIL;
    // The pieces stand in the order the symbol generates them: the frame, then (for a feature) the connecting
    // line, then the first text (the letter, or a target's upper text).
    const std::vector<PieceView> views = ViewsOf(i_ipDispData);
    const auto text = std::find_if(views.begin(), views.end(), [](const PieceView& v) { return v.bText; });
    if (text == views.end())
        return E_FAIL;
    const auto t = static_cast<std::size_t>(text - views.begin());
    CComPtr<IKvGeCurveColl> loops;
    HRESULT hr = KvCreateMathObject(MoGeCurveColl, &loops);
    if (FAILED(hr) || loops == nullptr)
        return E_FAIL;
    double minX = 0, minY = 0, maxX = 0, maxY = 0;
    if (t >= 1 && views[t - 1].bCircle)
        hr = loops->AddTail(CComQIPtr<IGeCurve>(views[t - 1].ipEnt), nullptr);
    else if (t >= 2 && views[t - 1].bLine && views[t - 2].bCircle)
        hr = loops->AddTail(CComQIPtr<IGeCurve>(views[t - 2].ipEnt), nullptr);
    else if (t >= 1 && views[t - 1].bLine && IsSquareFrame(views, t - 1, minX, minY, maxX, maxY))
        hr = AddBoxLoop(loops, minX, minY, maxX, maxY);
    else if (SUCCEEDED(text->ipEnt->GetBoxCoord(&minX, &minY, &maxX, &maxY)))
        // An underline (or no frame): the letter's box.
        hr = AddBoxLoop(loops, minX, minY, maxX, maxY);
    else
        hr = E_FAIL;
    if (FAILED(hr))
        return E_FAIL;
    return KvNewBlankingSolid(loops, o_ppSolid);
}
