// Editing of the radius dimension: its three grips (the arc point turned about the centre, the centre, the
// location point), the setters of the location and of the two reference points, Update (following the
// circle, arc or curve the arc point is bound to) and the edit marks at the arc point.
#include "src/dim/radial/CKvDbDimRad.h"

#include "host/idl/IGeCurve.h"
#include "host/mo/KvMoValues.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimGrips.h"
#include "src/dim/base/KvDimMarks.h"
#include "src/dim/geom/KvAngularDimGeom.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/geom/KvLinearDimGeom.h"
#include "src/dim/geom/KvPlaceDimTxt.h"
#include "src/dim/radial/KvRadDimMarks.h"
#include "src/dim/radial/KvRadDimPoints.h"
#include "src/entity/KvHostObjects.h"

using namespace KvDimGeom;
using pravel::dim::CarriedWithSegment;
using pravel::dim::CircleCentre;
using pravel::dim::RefPtBoundObject;

// Setters.

bool CKvDbDimRad::ArcPtOnCircle() {
    XYZ centre;
    return CircleCentre(RefPtBoundObject(m_ipDimLPt), centre);
}

void CKvDbDimRad::MoveArcPt(const XYZ& i_X, bool i_bAnyBinding) {
    pravel::dim::RadMovePt(m_ipDimLPt, i_X, Centre(), i_bAnyBinding);
}

// Once generated, the arc point turns towards the new location at its radius (not onto the centre) and the
// text is placed again; the display data is left for the next generation.
HRESULT CKvDbDimRad::put_LocPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    if (!KvIsFinitePt(i_ipPt))
        return E_INVALIDARG;
    if (m_ipLocPt == nullptr)
        return E_UNEXPECTED;
    if (!IsGenerated())
        return m_ipLocPt->PutIXYZ(i_ipPt);
    const XYZ c = Centre();
    const double radius = ArcPt().GetDistToPt(c);
    m_ipLocPt->PutIXYZ(i_ipPt);
    const XYZ loc = PtOf(m_ipLocPt);
    if (!loc.IsSame(c, SysTol()))
        MoveArcPt(AlongDir(c, loc, c, radius), false);
    CComPtr<IKvDimStyle> style;
    if (get_SelfDimStyle(&style) != S_OK || style == nullptr)
        return S_OK;
    const XYZ arc = ArcPt();
    const double dir = CalLinearDimTextDir(style, arc, c);
    XYZ place;
    PlaceDimTxt(style, m_Data.dPaperScale, kDimTypeRad, RegenTextNow(), dir, arc, RPt(), loc, place,
                m_lDragTxtLoc);
    m_ipTxtLocPt->PutXYZ(place.x, place.y, place.z);
    return S_OK;
}

HRESULT CKvDbDimRad::put_DimLPt(IKvDbRefPt* i_ipPt) {
    return PutLineRefPt(m_ipDimLPt, i_ipPt, true, [this](IKvDimStyle* i_ipStyle) {
        PlaceTextOn(i_ipStyle, ArcPt(), RPt(), m_lDragTxtLoc);
    });
}

// The other end is the centre: the centre follows it.
HRESULT CKvDbDimRad::put_DimRPt(IKvDbRefPt* i_ipPt) {
    return PutLineRefPt(m_ipDimRPt, i_ipPt, true, [this](IKvDimStyle* i_ipStyle) {
        const XYZ r = RPt();
        m_ipCenPt->PutXYZ(r.x, r.y, r.z);
        PlaceTextOn(i_ipStyle, ArcPt(), r, m_lDragTxtLoc);
    });
}

// Following the geometry.

HRESULT CKvDbDimRad::Update(LONG* o_plUpdateState) {
    const CKvLibraryLock lock;
    const XYZ oldL = ArcPt(false), oldR = RPt(false);
    const bool centred = oldR.IsSame(Centre());
    const XYZ newL = ArcPt(), newR = RPt();
    if (CComPtr<IXYZ> loc = NewPt(CarriedWithSegment(PtOf(m_ipLocPt), oldL, oldR, newL, newR));
        loc != nullptr)
        put_LocPt(loc);
    // The centre of the bound circle or arc, or the centre of curvature of another curve where it is bent.
    const CComPtr<IKvDbObject> bound = pravel::dim::RefPtFirstObject(m_ipDimLPt);
    XYZ centre;
    if (CircleCentre(bound, centre)) {
        m_ipCenPt->PutXYZ(centre.x, centre.y, centre.z);
    } else if (bound != nullptr) {
        // A straight stretch has no centre of curvature: the centre stays where it was.
        if (const pravel::dim::KvRadCurvature bend = pravel::dim::CurvatureAtRefPt(m_ipDimLPt, bound);
            bend.IsBent()) {
            const XYZ at = bend.Centre();
            m_ipCenPt->PutXYZ(at.x, at.y, at.z);
        }
    }
    if (centred)
        if (CComPtr<IXYZ> c = NewPt(Centre()); c != nullptr)
            m_ipDimRPt->SetCalcPt(c);
    return RegenerateOnUpdate(o_plUpdateState);
}

// Grips.

HRESULT CKvDbDimRad::GetGripEditAdditionMode(IKvGrip* i_ipGrip, ULONG* o_plMode) {
    return KvDimGripAdditionMode(i_ipGrip, o_plMode, kRadGripLoc, kRadGripLoc);
}

HRESULT CKvDbDimRad::GetGrips(ICoord*, IKvGripColl* io_ipGrips) {
    const CKvLibraryLock lock;
    return AppendRadGrips(
        io_ipGrips, {{kRadGripArc, ArcPt()}, {kRadGripCentre, Centre()}, {kRadGripLoc, PtOf(m_ipLocPt)}});
}

HRESULT CKvDbDimRad::UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    LONG id = -1;
    if (const HRESULT hr = KvDimGripId(i_ipCurCoord, i_ipGrip, o_pbValid, id); FAILED(hr))
        return hr;
    if (id != kRadGripArc && id != kRadGripLoc)
        return S_OK;
    if (CComPtr<IXYZ> pt = NewPt(id == kRadGripArc ? ArcPt() : PtOf(m_ipLocPt)); pt != nullptr)
        i_ipGrip->put_Position(pt);
    return S_OK;
}

HRESULT CKvDbDimRad::GetReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn) {
    const CKvLibraryLock lock;
    IKvDbRefPt* locRelation = ArcPtOnCircle() ? nullptr : m_ipDimLPt.p;
    return KvDimReltnByGrip(
        i_ipGrip, o_ppReltn,
        {{kRadGripArc, m_ipDimLPt.p}, {kRadGripCentre, m_ipDimRPt.p}, {kRadGripLoc, locRelation}});
}

HRESULT CKvDbDimRad::UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    LONG id = -1;
    CComPtr<IXYZ> pos;
    if (const HRESULT hr =
            KvDimGripDrag(i_ipCurCoord, i_ipGrip, o_pbValid, kRadGripArc, kRadGripLoc, id, pos);
        FAILED(hr))
        return hr;
    const XYZ oldArc = ArcPt(false), oldR = RPt(false), c = Centre();
    const bool centred = c.IsSame(oldR);
    const XYZ q = PtOf(pos);
    if (m_dLocPtDist < 0.0)
        m_dLocPtDist = PtOf(m_ipLocPt).GetDistToPt(oldR);
    CComPtr<IKvDimStyle> style;
    get_SelfDimStyle(&style);
    const SHORT vpos = StyleShort(style, &IKvDimStyle::GetTxtVPos);
    const SHORT align = StyleShort(style, &IKvDimStyle::GetTxtAlign);
    // Where DimRPt goes when the line does not reach the centre: LocPtDist beyond the location, seen from A.
    auto placeRPt = [&](const XYZ& i_From) {
        const XYZ loc = PtOf(m_ipLocPt);
        if (CComPtr<IXYZ> r = NewPt(AlongDir(i_From, loc, loc, m_dLocPtDist)); r != nullptr)
            m_ipDimRPt->SetCalcPt(r);
    };
    if (id == kRadGripArc) {
        if (q.IsSame(c)) {
            if (o_pbValid != nullptr)
                *o_pbValid = FALSE;
            return S_OK;
        }
        const XYZ x = AlongDir(c, q, c, ArcPt().GetDistToPt(c));
        MoveArcPt(x, true);
        RecalcMeasuredValue();
        if (!centred) {
            const XYZ loc = AlongDir(c, q, c, PtOf(m_ipLocPt).GetDistToPt(c));
            m_ipLocPt->PutXYZ(loc.x, loc.y, loc.z);
            placeRPt(vpos != 0 && align != 2 ? c : x);
        }
        if (style != nullptr) {
            const double dir = CalLinearDimTextDir(style, x, c);
            XYZ place;
            if (centred) {
                const XYZ loc = CarriedWithSegment(PtOf(m_ipLocPt), oldArc, oldR, x, c);
                m_ipLocPt->PutXYZ(loc.x, loc.y, loc.z);
                PlaceDimTxt(style, m_Data.dPaperScale, kDimTypeRad, RegenTextNow(), dir, ArcPt(), c, loc,
                            place, -2);
            } else {
                PlaceDimTxt(style, m_Data.dPaperScale, kDimTypeRad, RegenTextNow(), dir, x, RPt(),
                            PtOf(m_ipLocPt), place, -2);
            }
            m_ipTxtLocPt->PutXYZ(place.x, place.y, place.z);
        }
    } else if (id == kRadGripLoc && !PtOf(m_ipLocPt).IsSame(c)) {
        if (q.GetDistToPt(c) > SysTol())
            put_LocPt(pos);
        else if (o_pbValid != nullptr)
            *o_pbValid = FALSE;
        if (centred) {
            if (CComPtr<IXYZ> cp = NewPt(c); cp != nullptr)
                m_ipDimRPt->SetCalcPt(cp);
        } else {
            placeRPt(vpos == 0 || align == 2 ? ArcPt() : c);
        }
        // A location beyond the circle pulls the arc point round to it, at the radius the points give.
        const XYZ loc = PtOf(m_ipLocPt), arc = ArcPt();
        const double radius = arc.GetDistToPt(c);
        if (loc.GetDistToPt(arc) > radius && !loc.IsSame(c))
            MoveArcPt(AlongDir(c, loc, c, radius), false);
    }
    Generate();
    return S_OK;
}

// The edit marks at the arc point: a star for an own text, a typed value or a typed tolerance, a circle for a
// locked value.
HRESULT CKvDbDimRad::Draw(IKvGiDevice* i_ipDevice) {
    const CKvLibraryLock lock;
    return DrawWithArcPtMarks(i_ipDevice, (m_Data.ulFlags & KVDIM_LOCKVALUE) != 0);
}
