// Editing of the jogged radius dimension: the point setters (once generated, the first bend slides along the
// first leg and the last leg stays parallel to it), the three grips, Update (following the arc or curve the
// arc point is bound to) and the edit mark at the arc point.
#include "src/dim/radial/CKvDbDimBigArc.h"

#include "host/idl/IGeArc.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimGrips.h"
#include "src/dim/geom/KvAngularDimGeom.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/dim/geom/KvPlaceDimTxt.h"
#include "src/dim/radial/KvRadDimMarks.h"
#include "src/dim/radial/KvRadDimPoints.h"

#include <cmath>

using namespace KvDimGeom;

namespace {

// The point of the line through the base in the direction of the angle nearest to the reference point.
XYZ OnAngLine(const XYZ& i_Base, const XYZ& i_Ref, double i_dAng) {
    CComPtr<IXYZ> base = NewPt(i_Base), ref = NewPt(i_Ref), out;
    CalEndPtOfAngLine(base, ref, std::cos(i_dAng), std::sin(i_dAng), &out);
    return out != nullptr ? PtOf(out) : i_Ref;
}

} // namespace

// Setters: before the first generation they only store.

HRESULT CKvDbDimBigArc::put_MidFstPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    if (!KvIsFinitePt(i_ipPt))
        return E_INVALIDARG;
    if (m_ipMidFstPt == nullptr || m_ipLocPt == nullptr)
        return E_UNEXPECTED;
    const XYZ l = ArcPt(), old = FstBend();
    if (!IsGenerated() || l.IsSame(old))
        return m_ipMidFstPt->PutIXYZ(i_ipPt);
    const XYZ bend = pravel::dim::FootOnLine(PtOf(i_ipPt), l, old);
    m_ipMidFstPt->PutXYZ(bend.x, bend.y, bend.z);
    const XYZ loc = l.GetMidPt(bend);
    m_ipLocPt->PutXYZ(loc.x, loc.y, loc.z);
    return S_OK;
}

HRESULT CKvDbDimBigArc::put_MidSndPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    if (!KvIsFinitePt(i_ipPt))
        return E_INVALIDARG;
    if (m_ipMidSndPt == nullptr || m_ipDimRPt == nullptr)
        return E_UNEXPECTED;
    m_ipMidSndPt->PutIXYZ(i_ipPt);
    if (!IsGenerated())
        return S_OK;
    // The end moves across so that the last leg runs parallel to the first.
    if (CComPtr<IXYZ> end = NewPt(OnAngLine(SndBend(), RPt(), FstLegAngle())); end != nullptr) {
        m_ipDimRPt->put_type(kKvRefPtFree);
        m_ipDimRPt->SetCalcPt(end);
    }
    return S_OK;
}

// Once generated, the second bend moves across so that the last leg stays parallel to the first.
HRESULT CKvDbDimBigArc::put_DimRPt(IKvDbRefPt* i_ipPt) {
    if (m_ipMidSndPt == nullptr)
        return E_UNEXPECTED;
    return PutLineRefPt(m_ipDimRPt, i_ipPt, false, [this] {
        const XYZ bend = OnAngLine(RPt(), SndBend(), FstLegAngle() + kPi);
        m_ipMidSndPt->PutXYZ(bend.x, bend.y, bend.z);
    });
}

HRESULT CKvDbDimBigArc::put_DimLPt(IKvDbRefPt* i_ipPt) {
    return PutLineRefPt(m_ipDimLPt, i_ipPt, true, [this](IKvDimStyle* i_ipStyle) {
        PlaceTextOn(i_ipStyle, ArcPt(), RPt(), m_lDragTxtLoc);
    });
}

// Following the geometry.

void CKvDbDimBigArc::UpdateFromRefCurve() {
    const XYZ c0 = PtOf(m_ipCenPt);
    const CComPtr<IKvDbObject> bound = pravel::dim::RefPtBoundObject(m_ipDimLPt);
    if (bound == nullptr || m_ipMidFstPt == nullptr || m_ipMidSndPt == nullptr)
        return;
    if (CComQIPtr<IGeArc> arc(bound); arc != nullptr) {
        // The whole line moves with the centre; the arc point lands on the arc towards the moved first bend.
        XYZ centre;
        double radius = 0.0;
        if (!pravel::dim::CircleCentre(bound, centre) || FAILED(arc->GetRadius(&radius)))
            return;
        const CVector move = centre - c0;
        const XYZ b1 = FstBend() + move, b2 = SndBend() + move, e = RPt(false) + move;
        m_ipCenPt->PutXYZ(centre.x, centre.y, centre.z);
        const XYZ q = b1.IsSame(centre) ? ArcPt(false) + move : AlongDir(centre, b1, centre, radius);
        if (CComPtr<IXYZ> qp = NewPt(q); qp != nullptr) {
            m_ipDimLPt->SetCalcPt(qp);
            pravel::dim::SetRefPtParaWhereItStands(m_ipDimLPt, bound, LineAngle(centre, q));
        }
        const XYZ loc = q.GetMidPt(b1);
        m_ipLocPt->PutXYZ(loc.x, loc.y, loc.z);
        if (CComPtr<IXYZ> ep = NewPt(e); ep != nullptr)
            m_ipDimRPt->SetCalcPt(ep);
        m_ipMidFstPt->PutXYZ(b1.x, b1.y, b1.z);
        m_ipMidSndPt->PutXYZ(b2.x, b2.y, b2.z);
        return;
    }
    // Another curve: the line turns with the direction from the centre of curvature to the arc point. A
    // straight stretch has no centre: everything stays.
    const pravel::dim::KvRadCurvature bend = pravel::dim::CurvatureAtRefPt(m_ipDimLPt, bound);
    if (!bend.IsBent())
        return;
    const XYZ l0 = ArcPt(false), e0 = RPt(false);
    const XYZ centre = bend.Centre();
    m_ipCenPt->PutXYZ(centre.x, centre.y, centre.z);
    const XYZ l1 = ArcPt();
    auto carry = [&](const XYZ& i_P) { return pravel::dim::CarriedWithSegment(i_P, c0, l0, centre, l1); };
    const XYZ b1 = carry(FstBend()), b2 = carry(SndBend()), e = carry(e0);
    if (CComPtr<IXYZ> ep = NewPt(e); ep != nullptr)
        m_ipDimRPt->SetCalcPt(ep);
    m_ipMidFstPt->PutXYZ(b1.x, b1.y, b1.z);
    m_ipMidSndPt->PutXYZ(b2.x, b2.y, b2.z);
    const XYZ loc = l1.GetMidPt(b1);
    m_ipLocPt->PutXYZ(loc.x, loc.y, loc.z);
}

HRESULT CKvDbDimBigArc::Update(LONG* o_plUpdateState) {
    const CKvLibraryLock lock;
    UpdateFromRefCurve();
    return RegenerateOnUpdate(o_plUpdateState);
}

// Grips.

HRESULT CKvDbDimBigArc::GetGripEditAdditionMode(IKvGrip* i_ipGrip, ULONG* o_plMode) {
    return KvDimGripAdditionMode(i_ipGrip, o_plMode, kBigArcGripEnd, kBigArcGripSndBend);
}

HRESULT CKvDbDimBigArc::GetGrips(ICoord*, IKvGripColl* io_ipGrips) {
    const CKvLibraryLock lock;
    return AppendRadGrips(
        io_ipGrips,
        {{kBigArcGripEnd, RPt()}, {kBigArcGripFstBend, FstBend()}, {kBigArcGripSndBend, SndBend()}});
}

HRESULT CKvDbDimBigArc::UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    LONG id = -1;
    if (const HRESULT hr = KvDimGripId(i_ipCurCoord, i_ipGrip, o_pbValid, id); FAILED(hr))
        return hr;
    if (id < kBigArcGripEnd || id > kBigArcGripSndBend)
        return S_OK;
    const XYZ at = id == kBigArcGripEnd ? RPt() : id == kBigArcGripFstBend ? FstBend() : SndBend();
    if (CComPtr<IXYZ> pt = NewPt(at); pt != nullptr)
        i_ipGrip->put_Position(pt);
    return S_OK;
}

HRESULT CKvDbDimBigArc::UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    LONG id = -1;
    CComPtr<IXYZ> pos;
    if (const HRESULT hr =
            KvDimGripDrag(i_ipCurCoord, i_ipGrip, o_pbValid, kBigArcGripEnd, kBigArcGripSndBend, id, pos);
        FAILED(hr))
        return hr;
    if (id == kBigArcGripEnd && m_ipDimRPt != nullptr) {
        m_ipDimRPt->SetCalcPt(pos);
        put_DimRPt(m_ipDimRPt);
    } else if (id == kBigArcGripFstBend) {
        put_MidFstPt(pos);
    } else if (id == kBigArcGripSndBend) {
        put_MidSndPt(pos);
    }
    Generate();
    return S_OK;
}

// The edit mark at the arc point: a star for an own text, a typed value or a typed tolerance.
HRESULT CKvDbDimBigArc::Draw(IKvGiDevice* i_ipDevice) {
    const CKvLibraryLock lock;
    // A locked value draws no mark here.
    return DrawWithArcPtMarks(i_ipDevice, false);
}
