// The point setters of the leader that follow a generated leader's legs, and its grips.
#include "src/dim/coord/CKvDbDimLeader.h"

#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimGrips.h"
#include "src/dim/coord/KvLeaderParts.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimDisplay.h"

#include <limits>

using namespace KvDimGeom;

namespace {

// The guide line through the new text point runs horizontally this far (drawing units).
inline constexpr double kGuideLength = 200.0;
// Every grip the leader offers has a position to move to.
inline constexpr LONG kAnyGrip = std::numeric_limits<LONG>::max();

} // namespace

// Once generated, the first intermediate point slides along the first leg and the second one joins it; a
// first leg of no length has no direction to slide along, and the point is taken as given.
HRESULT CKvDbDimLeader::put_MidFstPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    if (!KvIsFinitePt(i_ipPt))
        return E_INVALIDARG;
    CComPtr<IXYZ> first = PointAt(0), second = PointAt(1);
    if (first == nullptr)
        return E_UNEXPECTED;
    if (!IsGenerated())
        return first->PutIXYZ(i_ipPt);
    const XYZ start = StartPt(), at = PtOf(first);
    const XYZ foot = start.IsSame(at) ? PtOf(i_ipPt) : pravel::dim::FootOnLine(PtOf(i_ipPt), start, at);
    first->PutXYZ(foot.x, foot.y, foot.z);
    if (second != nullptr)
        second->PutIXYZ(first);
    return S_OK;
}

// Every point on the end point moves with it, and the text point keeps the shoulder's height.
HRESULT CKvDbDimLeader::put_EPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    if (!KvIsFinitePt(i_ipPt))
        return E_INVALIDARG;
    if (PointAt(EndIndex()) == nullptr || m_ipLocPt == nullptr)
        return E_UNEXPECTED;
    MoveEndPoints(i_ipPt);
    const XYZ loc = PtOf(m_ipLocPt), to = PtOf(i_ipPt);
    m_ipLocPt->PutXYZ(loc.x, to.y, loc.z);
    return S_OK;
}

// Once generated, the end point follows the text point along the last leg: to where that leg's line crosses
// the horizontal through the new text point (a leg parallel to it leaves the end point where it is).
HRESULT CKvDbDimLeader::put_LocPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    if (const HRESULT hr = TakePoint(m_ipLocPt, i_ipPt); FAILED(hr))
        return hr;
    const std::vector<CComPtr<IXYZ>> points = Points();
    if (!IsGenerated() || points.empty())
        return S_OK;
    const XYZ end = PtOf(points.back());
    XYZ from = StartPt();
    for (std::size_t i = points.size() - 1; i-- > 0;)
        if (!IsSame(points[i], points.back())) {
            from = PtOf(points[i]);
            break;
        }
    const XYZ loc = PtOf(m_ipLocPt);
    XYZ cross;
    if (!pravel::dim::LeaderLinesCross(from, end, loc, XYZ(loc.x + kGuideLength, loc.y, loc.z), cross))
        return S_OK;
    if (CComPtr<IXYZ> to = NewPt(cross); to != nullptr)
        MoveEndPoints(to);
    return S_OK;
}

bool CKvDbDimLeader::GripPoint(LONG i_lId, XYZ& o_At) {
    switch (i_lId) {
    case kLeaderGripStart:
        o_At = StartPt();
        return true;
    case kLeaderGripEnd:
    case kLeaderGripLoc: {
        CComPtr<IXYZ> pt = i_lId == kLeaderGripEnd ? PointAt(EndIndex()) : CComPtr<IXYZ>(m_ipLocPt);
        if (pt != nullptr)
            o_At = PtOf(pt);
        return pt != nullptr;
    }
    default: {
        CComPtr<IXYZ> pt = i_lId >= kLeaderGripFirstMiddle
                               ? PointAt(static_cast<ULONG>(i_lId - kLeaderGripFirstMiddle))
                               : CComPtr<IXYZ>();
        if (pt != nullptr)
            o_At = PtOf(pt);
        return pt != nullptr;
    }
    }
}

HRESULT CKvDbDimLeader::GetGrips(ICoord*, IKvGripColl* io_ipGrips) {
    const CKvLibraryLock lock;
    if (io_ipGrips == nullptr)
        return E_INVALIDARG;
    IKvDbObject* self = static_cast<IKvDbObject*>(this);
    // A leader without points ends on its start point.
    XYZ end = StartPt(), loc = PtOf(m_ipLocPt);
    const bool hasEnd = GripPoint(kLeaderGripEnd, end);
    HRESULT hr = pravel::dim::AppendGrips(
        io_ipGrips, self, {{kLeaderGripStart, StartPt()}, {kLeaderGripEnd, end}, {kLeaderGripLoc, loc}});
    if (FAILED(hr) || !hasEnd)
        return hr;
    const std::vector<XYZ> points = PointPositions();
    for (std::size_t k = 0; k + 1 < points.size() && SUCCEEDED(hr); ++k)
        if (!points[k].IsSame(end))
            hr = pravel::dim::AppendGrips(io_ipGrips, self,
                                          {{kLeaderGripFirstMiddle + static_cast<LONG>(k), points[k]}});
    return hr;
}

HRESULT CKvDbDimLeader::UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    LONG id = -1;
    if (const HRESULT hr = KvDimGripId(i_ipCurCoord, i_ipGrip, o_pbValid, id); FAILED(hr))
        return hr;
    XYZ at;
    if (GripPoint(id, at))
        if (CComPtr<IXYZ> pt = NewPt(at); pt != nullptr)
            i_ipGrip->put_Position(pt);
    return S_OK;
}

HRESULT CKvDbDimLeader::UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    LONG id = -1;
    CComPtr<IXYZ> pos;
    if (const HRESULT hr = KvDimGripDrag(i_ipCurCoord, i_ipGrip, o_pbValid, 0, kAnyGrip, id, pos); FAILED(hr))
        return hr;
    if (!KvIsFinitePt(pos))
        return E_INVALIDARG;
    switch (id) {
    case kLeaderGripStart:
        if (m_ipSPt != nullptr)
            m_ipSPt->SetCalcPt(pos);
        break;
    case kLeaderGripEnd:
        put_EPt(pos);
        break;
    case kLeaderGripLoc:
        put_LocPt(pos);
        break;
    default:
        if (CComPtr<IXYZ> pt = id >= kLeaderGripFirstMiddle
                                   ? PointAt(static_cast<ULONG>(id - kLeaderGripFirstMiddle))
                                   : CComPtr<IXYZ>();
            pt != nullptr)
            pt->PutIXYZ(pos);
        break;
    }
    Generate();
    return S_OK;
}
