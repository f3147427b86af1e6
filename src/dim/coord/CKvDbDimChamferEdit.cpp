// Generate of the chamfer dimension (the leg from the start to the end point, the text beside the shoulder
// and the shoulder), the text point's setter that carries the end point along the leg, and the grips.
#include "src/dim/coord/CKvDbDimChamfer.h"

#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimGrips.h"
#include "src/dim/coord/KvLeaderParts.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/dim/geom/KvLinearGenRun.h"

#include <cmath>

using namespace KvDimGeom;

namespace {

// The guide line through the new text point runs this far (drawing units).
inline constexpr double kGuideLength = 200.0;

} // namespace

HRESULT CKvDbDimChamfer::Generate() {
    const CKvLibraryLock lock;
    KvLinearGenRun run;
    if (!StartLeaderRun(run))
        return S_OK;
    pravel::dim::SetRunTexts(run, RegenTextNow(), u"", m_Data.dPaperScale);
    pravel::dim::SetPieceColor(run, &IKvDimStyle::GetDLColor);
    const XYZ start = StartPt();
    const std::vector<XYZ> points = PointPositions();
    // A chamfer without points ends where it starts.
    const XYZ end = points.empty() ? start : points.back();
    pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, start, end, kChamferPieceLeg);

    const TextExtent box = MeasureBox(run.style, run.h, run.text);
    XYZ txt = pravel::dim::LeaderTextBeside(run.style, run.paper, box.height, PtOf(m_ipLocPt), end);
    // A text point on the end point puts the text's middle half its width to the left.
    if (end.IsSame(PtOf(m_ipLocPt))) {
        const XYZ loc = PtOf(m_ipLocPt);
        m_ipLocPt->PutXYZ(loc.x - 0.5 * box.width, loc.y, loc.z);
        txt = pravel::dim::LeaderTextBeside(run.style, run.paper, box.height, PtOf(m_ipLocPt), end);
    }
    m_ipTxtLocPt->PutXYZ(txt.x, txt.y, txt.z);
    const XYZ loc = PtOf(m_ipLocPt);
    const double half =
        StyleShort(run.style, &IKvDimStyle::GetTxtVPos) == 1 ? -0.5 * box.width : 0.5 * box.width;
    const XYZ shoulderEnd = AlongDir(end, loc, loc, half);
    run.dir = CalLinearDimTextDir(run.style, end, shoulderEnd);
    if (!run.text.empty()) {
        pravel::dim::SetPieceColor(run, &IKvDimStyle::GetTxtColor);
        pravel::dim::AddLeaderTextRow(m_ipDispData, run.pieceAttrib, run.txtStyle, run.h, run.dir, txt,
                                      run.text);
    }
    pravel::dim::SetPieceColor(run, &IKvDimStyle::GetDLColor);
    pravel::dim::AddDispLine(m_ipDispData, run.pieceAttrib, end, shoulderEnd, kChamferPieceShoulder);
    CalBoxOfPieces();
    return S_OK;
}

// Once generated, the end point moves along the leg to the guide line through the new text point, which runs
// along the old shoulder's direction.
HRESULT CKvDbDimChamfer::put_LocPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    if (!KvIsFinitePt(i_ipPt))
        return E_INVALIDARG;
    CComPtr<IXYZ> endPt = PointAt(EndIndex());
    const XYZ oldLoc = PtOf(m_ipLocPt);
    if (const HRESULT hr = TakePoint(m_ipLocPt, i_ipPt); FAILED(hr))
        return hr;
    if (!IsGenerated() || endPt == nullptr)
        return S_OK;
    const XYZ end = PtOf(endPt), loc = PtOf(m_ipLocPt);
    const auto [horizontal, vertical] = ShoulderSense(end, oldLoc);
    XYZ guide;
    if (horizontal && !vertical)
        guide = XYZ(loc.x + kGuideLength, loc.y, loc.z);
    else if (vertical && !horizontal)
        guide = XYZ(loc.x, loc.y + kGuideLength, loc.z);
    else
        guide = AlongDir(end, oldLoc, loc, kGuideLength);
    XYZ cross;
    if (!guide.IsSame(loc) && pravel::dim::LeaderLinesCross(StartPt(), end, loc, guide, cross))
        endPt->PutXYZ(cross.x, cross.y, cross.z);
    return S_OK;
}

HRESULT CKvDbDimChamfer::GetGrips(ICoord*, IKvGripColl* io_ipGrips) {
    const CKvLibraryLock lock;
    if (io_ipGrips == nullptr)
        return E_INVALIDARG;
    CComPtr<IXYZ> end = PointAt(EndIndex());
    return pravel::dim::AppendGrips(io_ipGrips, static_cast<IKvDbObject*>(this),
                                    {{kChamferGripStart, StartPt()},
                                     {kChamferGripEnd, end != nullptr ? PtOf(end) : StartPt()},
                                     {kChamferGripLoc, PtOf(m_ipLocPt)}});
}

HRESULT CKvDbDimChamfer::UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    LONG id = -1;
    if (const HRESULT hr = KvDimGripId(i_ipCurCoord, i_ipGrip, o_pbValid, id); FAILED(hr))
        return hr;
    CComPtr<IXYZ> at;
    switch (id) {
    case kChamferGripStart:
        at = NewPt(StartPt());
        break;
    case kChamferGripEnd:
        get_EPt(&at);
        break;
    case kChamferGripLoc:
        get_LocPt(&at);
        break;
    default:
        break;
    }
    if (at != nullptr)
        i_ipGrip->put_Position(at);
    return S_OK;
}

// The end-point grip slides on the leg's line as it stands now.
HRESULT CKvDbDimChamfer::UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    LONG id = -1;
    CComPtr<IXYZ> pos;
    if (const HRESULT hr =
            KvDimGripDrag(i_ipCurCoord, i_ipGrip, o_pbValid, kChamferGripStart, kChamferGripLoc, id, pos);
        FAILED(hr))
        return hr;
    switch (id) {
    case kChamferGripStart:
        if (m_ipSPt != nullptr && KvIsFinitePt(pos))
            m_ipSPt->SetCalcPt(pos);
        break;
    case kChamferGripEnd: {
        CComPtr<IXYZ> end = PointAt(EndIndex());
        const XYZ start = StartPt(), to = PtOf(pos);
        if (end == nullptr || !KvIsFinitePt(pos) || to.IsSame(start))
            break;
        const XYZ at = PtOf(end);
        const XYZ foot = at.IsSame(start) ? to : pravel::dim::FootOnLine(to, start, at);
        if (CComPtr<IXYZ> footPt = NewPt(foot); footPt != nullptr)
            put_EPt(footPt);
        break;
    }
    case kChamferGripLoc:
        put_LocPt(pos);
        break;
    default:
        break;
    }
    Generate();
    return S_OK;
}
