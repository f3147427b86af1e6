// The frame's generation and drawing: the leader, the frame block placed at its end, the marks and the
// blanking border.
#include "host/idl/IKvColor.h"
#include "host/idl/IKvCurCoord.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/ILine.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IVector.h"
#include "host/idl/IXYZ.h"
#include "host/idl/MathConstService.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/math/CMatrix.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/geom/KvBlankingBorder.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"
#include "src/glyph/KvEmbeddedShelf.h"
#include "src/idl/IKvDbText.h"
#include "src/symbol/CKvSymbolLeader.h"
#include "src/symbol/CKvSymbolPen.h"
#include "src/symbol/frame/CKvDbDimGeoTol.h"
#include "src/symbol/frame/KvFrameRowBorder.h"

#include <cmath>
#include <map>
#include <vector>

using pravel::symbol::CKvFrameBuilder;
using pravel::symbol::CKvSymbolLeader;
using pravel::symbol::CKvSymbolPen;
using pravel::symbol::KvFrameBlock;
using pravel::symbol::KvFrameLine;

namespace {

std::vector<XYZ> PointsOf(IKvIXYZColl* i_ipPts) {
    std::vector<CComPtr<IXYZ>> items;
    KvCollItems<IXYZ>(i_ipPts, items);
    std::vector<XYZ> pts;
    for (const CComPtr<IXYZ>& pt : items)
        pts.push_back(KvDimGeom::PtOf(pt));
    return pts;
}

XYZ CalcOf(IKvDbRefPt* i_ipPt) {
    CComPtr<IXYZ> pt;
    if (i_ipPt == nullptr || FAILED(i_ipPt->GetCalcPt(VARIANT_TRUE, &pt)) || pt == nullptr)
        return XYZ();
    return KvDimGeom::PtOf(pt);
}

// The placement's matrix spelled, element by element.
std::u16string PlacementKey(IMatrix* i_ipMat) {
    CMatrix m;
    if (i_ipMat == nullptr || FAILED(i_ipMat->GetCMatrix(&m)))
        return {};
    KvEmbeddedKey key;
    for (int32_t row = 0; row < 4; ++row)
        for (int32_t col = 0; col < 4; ++col)
            key.Add(m.GetAt(row, col));
    return key.Take();
}

// Text height x Scale of the style copy x the paper scale; 0 unless a positive finite length.
double UnitOf(IKvGeoTolStyle* i_ipStyle, double i_dPaperScale) {
    double height = 0.0, scale = 0.0;
    i_ipStyle->get_TxtHeight(0, &height);
    i_ipStyle->get_Scale(&scale);
    const double h = height * scale * i_dPaperScale;
    return std::isfinite(h) && h > 0.0 ? h : 0.0;
}

} // namespace

void CKvDbDimGeoTol::UseMetrics(const pravel::symbol::KvFrameMetrics* i_pMetrics) {
    m_pMetrics = i_pMetrics != nullptr ? i_pMetrics : &pravel::symbol::KvFrameMetrics::Fonts();
}

KvFrameBlock CKvDbDimGeoTol::BuildFrameBlock(IKvGeoTolStyle* i_ipStyle) {
    return BuildFrameBlock(i_ipStyle, nullptr);
}

KvFrameBlock CKvDbDimGeoTol::BuildFrameBlock(IKvGeoTolStyle* i_ipStyle,
                                             pravel::symbol::KvCellTextMemo* io_pMemo) {
    m_ipFramePieces->RemoveAll();
    m_ipFramePlace.Release();
    m_FrameLines.clear();
    m_nFrameTexts = 0;
    ULONG rows = 0;
    m_ipGeoTols->GetCount(&rows);
    if (rows == 0 || i_ipStyle == nullptr)
        return {};
    CComPtr<IKvAttribData> att;
    GetAttData(&att);
    CKvFrameBuilder builder(i_ipStyle, att, m_dPaperScale, *m_pMetrics, m_ipFramePieces, m_CellTextIndex,
                            io_pMemo);
    m_sSymbolFontName = builder.SymbolFontName();
    m_sSymbolShapeFontName = builder.SymbolShapeFontName();
    builder.RecordLines(&m_FrameLines);
    builder.CountTexts(&m_nFrameTexts);
    return builder.BuildFrameBlock(m_ipGeoTols, m_sTopNote, m_sBottomNote);
}

HRESULT CKvDbDimGeoTol::FrameMatrix(const KvFrameBlock& i_Block, IMatrix** o_ppMat) {
    return FrameMatrix(i_Block, PointsOf(m_ipLeaderPts), o_ppMat);
}

HRESULT CKvDbDimGeoTol::FrameMatrix(const KvFrameBlock& i_Block, const std::vector<XYZ>& i_Pts,
                                    IMatrix** o_ppMat) {
    *o_ppMat = nullptr;
    if (i_Pts.size() < 2)
        return S_FALSE;
    const XYZ& last = i_Pts[i_Pts.size() - 1];
    const XYZ& prev = i_Pts[i_Pts.size() - 2];
    const double w = i_Block.width, half = i_Block.height / 2.0;
    const bool upright = m_sDirection != 0;
    const XYZ origin = !upright ? XYZ(last.x > prev.x ? last.x : last.x - w, last.y + half, 0.0)
                                : XYZ(last.x - half, last.y > prev.y ? last.y : last.y - w, 0.0);
    CComPtr<IMatrix> mat;
    CComPtr<IXYZ> o = KvDimGeom::NewPt(origin);
    HRESULT hr = KvCreateMathObject(MoMatrix, &mat);
    if (SUCCEEDED(hr) && (mat == nullptr || o == nullptr))
        hr = E_OUTOFMEMORY;
    if (SUCCEEDED(hr))
        hr = mat->InitToXYPlnMat();
    if (SUCCEEDED(hr))
        hr = mat->Move(o);
    if (SUCCEEDED(hr) && m_sDirection == 1) {
        CComPtr<MathConstService> consts;
        CComPtr<IKvCurCoord> coord;
        CComPtr<IVector> normal;
        CComPtr<ILine> axis;
        double pi = 0.0;
        hr = KvCreateMathObject(MoMathConst, &consts);
        if (SUCCEEDED(hr))
            hr = consts->GetPI(&pi);
        if (SUCCEEDED(hr))
            hr = KvCreateMathObject(MoCurCoord, &coord);
        if (SUCCEEDED(hr))
            hr = coord->GetCurCoordPlnNorm(&normal);
        if (SUCCEEDED(hr))
            hr = KvCreateMathObject(MoLine, &axis);
        if (SUCCEEDED(hr))
            hr = axis->SetPt(o);
        if (SUCCEEDED(hr))
            hr = axis->SetDir(normal);
        if (SUCCEEDED(hr))
            hr = mat->Rotate(pi / 2.0, axis);
    }
    if (FAILED(hr))
        return hr;
    *o_ppMat = mat.Detach();
    return S_OK;
}

HRESULT CKvDbDimGeoTol::FrameUnplace(IMatrix** o_ppInverse) const {
    *o_ppInverse = nullptr;
    if (m_ipFramePlace == nullptr)
        return S_OK;
    CComPtr<IMatrix> identity, inverse;
    HRESULT hr = KvCreateMathObject(MoMatrix, &identity);
    if (SUCCEEDED(hr) && identity == nullptr)
        hr = E_OUTOFMEMORY;
    if (SUCCEEDED(hr))
        hr = m_ipFramePlace->Multi(identity, &inverse);
    if (SUCCEEDED(hr) && inverse != nullptr)
        hr = inverse->Inverse();
    if (FAILED(hr) || inverse == nullptr)
        return FAILED(hr) ? hr : E_OUTOFMEMORY;
    *o_ppInverse = inverse.Detach();
    return S_OK;
}

HRESULT CKvDbDimGeoTol::PlaceFrameBlock(IMatrix* i_ipMat) {
    // The frame block's pieces are placed where they stand and shown; the placement is kept, so that placing
    // them again starts from frame coordinates. Its inverse is worked out only when they move in place.
    CComPtr<IKvDispDataPieces> shown;
    if (m_ipDispData != nullptr)
        m_ipDispData.QueryInterface(&shown);
    // The pieces are walked in place: placing and showing them leaves the frame's own list as it is.
    LONG_PTR pos = 0;
    HRESULT hr = m_ipFramePieces->GetHeadPosition(&pos);
    while (SUCCEEDED(hr) && pos != 0) {
        CComPtr<IKvDbEntity> piece;
        if (FAILED(hr = m_ipFramePieces->GetNext(&pos, &piece)) || piece == nullptr)
            continue;
        if (!m_CellMemo.WasTaken(piece))
            piece->Trans(i_ipMat);
        // An entity is a display piece already: it is shown without asking for that interface again.
        if (shown != nullptr)
            shown->AddPiece(piece);
    }
    m_ipFramePlace = i_ipMat;
    return S_OK;
}

void CKvDbDimGeoTol::DrawGravitySymbol(IKvGeoTolStyle* i_ipStyle, const XYZ& i_Pt) {
    if (i_ipStyle == nullptr)
        return;
    const double s = UnitOf(i_ipStyle, m_dPaperScale);
    const double x = i_Pt.x, y = i_Pt.y, z = i_Pt.z;
    CKvSymbolPen pen(m_ipAttData);
    CComPtr<IKvColor> colour;
    if (i_ipStyle->get_FrmColor(&colour) == S_OK)
        pen.Colour(colour);
    const XYZ lines[7][2] = {
        {XYZ(x + s, y, z), XYZ(x - s, y, z)},
        {XYZ(x - s, y, z), XYZ(x - s, y - 1.7 * s, z)},
        {XYZ(x + s, y, z), XYZ(x + s, y - 1.7 * s, z)},
        {XYZ(x + s, y - 1.7 * s, z), XYZ(x + 2 * s, y - 1.7 * s, z)},
        {XYZ(x - s, y - 1.7 * s, z), XYZ(x - 2 * s, y - 1.7 * s, z)},
        {XYZ(x - 2 * s, y - 1.7 * s, z), XYZ(x, y - 3.8 * s, z)},
        {XYZ(x + 2 * s, y - 1.7 * s, z), XYZ(x, y - 3.8 * s, z)},
    };
    for (const auto& line : lines)
        CKvSymbolPen::AddTo(m_ipDispData, pen.Line(line[0], line[1]));
    pen.Reset();
    colour.Release();
    if (i_ipStyle->get_TxtColor(&colour) == S_OK)
        pen.Colour(colour);
    CComPtr<IKvTxtStyle> txtStyle;
    if (i_ipStyle->get_TxtStyle(&txtStyle) != S_OK)
        txtStyle.Release();
    if (s > 0.0) {
        if (CComPtr<IKvDbText> text = pen.Text({XYZ(x, y - 4.3 * s, z), s, 0.0, 0.0, txtStyle, 4})) {
            text->AddString(pravel::symbol::KvBstr(u"G"));
            pen.Finish(text);
            CKvSymbolPen::AddTo(m_ipDispData, text);
        }
    }
    m_ipDispData->ResetBox();
}

XYZ CKvDbDimGeoTol::GetBlankingRefPoint() {
    return GetBlankingRefPoint(PointsOf(m_ipLeaderPts));
}

XYZ CKvDbDimGeoTol::GetBlankingRefPoint(const std::vector<XYZ>& i_Pts) {
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
    GetBoxCoord(&minX, &minY, &maxX, &maxY);
    const double y = i_Pts.empty() ? (minY + maxY) / 2.0 : i_Pts.back().y + 0.5;
    // Seen from the side the frame stands on: a frame placed to the left of its leader's end (as FrameMatrix
    // places it) has the leader and its arrowhead to its right, and the outline seen from the right would be
    // the arrowhead's.
    if (m_sDirection == 0 && i_Pts.size() >= 2 && !(i_Pts.back().x > i_Pts[i_Pts.size() - 2].x))
        return XYZ(minX - 200.0, y, 0.0);
    return XYZ(minX + std::fabs(maxX - minX) + 200.0, y, 0.0);
}

void CKvDbDimGeoTol::BuildBorder() {
    BuildBorder(PointsOf(m_ipLeaderPts), nullptr);
}

bool CKvDbDimGeoTol::BuildRowBorder(IMatrix* i_ipPlaced, const XYZ& i_Outside) {
    // The tracer takes its general path for an outside point that is not finite.
    if (!std::isfinite(i_Outside.x) || !std::isfinite(i_Outside.y))
        return false;
    // Only the frame's pieces are shown (no leader, mark or circle), and they are the texts and the lines
    // the build counted and recorded.
    CComPtr<IKvDispDataPieces> shown;
    CComPtr<IKvDbEntColl> shownPieces;
    ULONG shownCount = 0, count = 0;
    if (FAILED(m_ipDispData.QueryInterface(&shown)) || shown == nullptr ||
        FAILED(shown->GetPieceColl(&shownPieces)) || shownPieces == nullptr ||
        FAILED(shownPieces->GetCount(&shownCount)) || FAILED(m_ipFramePieces->GetCount(&count)) ||
        shownCount != count || m_nFrameTexts + m_FrameLines.size() != count)
        return false;
    CMatrix mat;
    if (FAILED(i_ipPlaced->GetCMatrix(&mat)))
        return false;
    // The lines stand where placing moved them, as a line transforms its ends.
    std::vector<KvFrameLine> placed;
    placed.reserve(m_FrameLines.size());
    for (const KvFrameLine& line : m_FrameLines)
        placed.push_back({mat.TransPt(line.a), mat.TransPt(line.b)});
    std::vector<XYZ> ring;
    CComPtr<IKvDbSolid> border;
    if (!pravel::symbol::KvFrameRowOutline(placed, ring) ||
        pravel::symbol::KvNewRowBorder(ring, &border) != S_OK || border == nullptr)
        return false;
    m_ipHideBorder = border;
    return true;
}

void CKvDbDimGeoTol::BuildBorder(const std::vector<XYZ>& i_Pts, IMatrix* i_ipPlaced) {
    RebuildBorder([&](IKvDbSolid** o_ppBorder) {
        const XYZ outside = GetBlankingRefPoint(i_Pts);
        // A row of cells placed in this generation has the outline a trace of its lines would give.
        if (i_ipPlaced != nullptr && BuildRowBorder(i_ipPlaced, outside))
            return S_OK;
        CComPtr<IKvDispDataPieces> pieces;
        CComPtr<IXYZ> ref = KvDimGeom::NewPt(outside);
        if (FAILED(m_ipDispData.QueryInterface(&pieces)) || pieces == nullptr)
            return E_FAIL;
        return BuildBlankingBorder(pieces, ref, o_ppBorder);
    });
}

HRESULT CKvDbDimGeoTol::Generate() {
    const CKvLibraryLock lock;
    ClearDispData();
    CComPtr<IKvGeoTolStyle> style;
    ULONG rows = 0;
    m_ipGeoTols->GetCount(&rows);
    if (rows == 0 || get_SelfGeoTolStyle(&style) != S_OK || style == nullptr)
        return S_OK;
    const double h = UnitOf(style, m_dPaperScale);
    double scale = 0.0;
    style->get_Scale(&scale);
    CComPtr<IKvLeaderStyle> leaderStyle;
    if (style->get_LeaderStyle(&leaderStyle) != S_OK)
        leaderStyle.Release();
    const CKvSymbolLeader leader(m_ipAttData, leaderStyle, scale * m_dPaperScale);
    // Every leader point counts, whatever the style: it decides only whether the leader is drawn.
    const std::vector<XYZ> pts = PointsOf(m_ipLeaderPts);
    const XYZ start = CalcOf(m_ipStaRefPt);
    leader.DrawLeader(m_ipDispData, start, pts);
    leader.DrawExtensionLine(m_ipDispData, m_ipStaRefPt, start);
    if (pts.size() < 2) {
        RecalcBox();
        return S_OK;
    }
    if (m_byAllRoundSymbol == 1 && leader.HasStyle()) {
        CComPtr<IKvColor> colour;
        if (style->get_SymbolColor(&colour) != S_OK)
            colour.Release();
        leader.DrawAllRound(m_ipDispData, pts[pts.size() - 2], h, colour);
    }
    m_FrameBlock = BuildFrameBlock(style, &m_CellMemo);
    CComPtr<IMatrix> mat;
    if (FrameMatrix(m_FrameBlock, pts, &mat) == S_OK) {
        // A text taken from the last generation stands where that one placed it; at another place the
        // block is made again from new texts.
        if (!m_CellMemo.Settle(PlacementKey(mat))) {
            m_CellMemo.Forget();
            m_FrameBlock = BuildFrameBlock(style, &m_CellMemo);
            mat.Release();
            if (FrameMatrix(m_FrameBlock, pts, &mat) != S_OK)
                mat.Release();
            m_CellMemo.Settle(mat != nullptr ? PlacementKey(mat) : std::u16string());
        }
        if (mat != nullptr)
            PlaceFrameBlock(mat);
        else
            m_CellMemo.Forget();
    } else {
        m_CellMemo.Forget();
    }
    if (m_lIsDrawGDir != 0)
        DrawGravitySymbol(style, CalcOf(m_ipGDirLocPt));
    RecalcBox();
    if (m_byUnHide == 0)
        BuildBorder(pts, mat);
    return S_OK;
}

HRESULT CKvDbDimGeoTol::TransFrameBlock() {
    const CKvLibraryLock lock;
    ClearDispData();
    CComPtr<IMatrix> mat, step;
    HRESULT hr = FrameMatrix(m_FrameBlock, &mat);
    if (hr != S_OK)
        return FAILED(hr) ? hr : S_OK;
    // The pieces move in place: none of their texts is what a generation would make.
    m_CellMemo.Forget();
    // Back to frame coordinates, then to the new place.
    CComPtr<IMatrix> unplace;
    if (FAILED(hr = FrameUnplace(&unplace)))
        return hr;
    if (unplace != nullptr && FAILED(hr = mat->Multi(unplace, &step)))
        return hr;
    return PlaceFrameBlock(step != nullptr ? step : mat);
}

HRESULT CKvDbDimGeoTol::Regenerate(IKvGiDevice* i_ipDevice) {
    const CKvLibraryLock lock;
    m_CellMemo.Forget();
    return FrameBase::Regenerate(i_ipDevice);
}

HRESULT CKvDbDimGeoTol::GetDispData(IKvDispData** o_ppDispData) {
    const CKvLibraryLock lock;
    m_CellMemo.Forget();
    return FrameBase::GetDispData(o_ppDispData);
}
