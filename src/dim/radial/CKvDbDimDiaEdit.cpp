// Editing of the diameter dimension: its three grips (either end turned about the centre, the location
// point), the setters of the location and of the two ends, which turn the diameter about its centre with its
// length kept, Update (following the circle or arc the ends are bound to) and the edit marks at the ends.
#include "src/dim/radial/CKvDbDimDia.h"

#include "host/mo/KvMoValues.h"
#include "platform/com/LibraryLock.h"
#include "src/dim/base/KvDimGrips.h"
#include "src/dim/base/KvDimMarks.h"
#include "src/dim/geom/KvAngularDimGeom.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimDisplay.h"
#include "src/dim/radial/KvRadDimMarks.h"
#include "src/dim/radial/KvRadDimPoints.h"

using namespace KvDimGeom;

namespace {

XYZ Middle(const XYZ& i_A, const XYZ& i_B) {
    return XYZ((i_A.x + i_B.x) / 2.0, (i_A.y + i_B.y) / 2.0, (i_A.z + i_B.z) / 2.0);
}

// The ends of the diameter of the radius through C towards the pick point and away from it (along x when the
// pick point is the centre).
std::pair<XYZ, XYZ> DiameterTowards(const XYZ& i_C, double i_dRadius, const XYZ& i_Pick) {
    CComPtr<IXYZ> c = NewPt(i_C), pick = NewPt(i_Pick), first, second;
    GetDiameterDimLine(c, c, c, i_dRadius, 2.0 * kPi, pick, &first, &second);
    return {PtOf(first), PtOf(second)};
}

// The centre of the circle or arc the point is bound to, in the drawing's coordinates (through the point's
// block insertions); false for a point bound to anything else or to nothing.
bool BoundCentre(IKvDbRefPt* i_ipPt, XYZ& o_Centre) {
    XYZ local;
    if (!pravel::dim::CircleCentre(pravel::dim::RefPtBoundObject(i_ipPt), local))
        return false;
    CComPtr<IKvDbRefPt> probe;
    CComPtr<IXYZ> at = NewPt(local), world;
    if (FAILED(KvCreateDbObject(DoDbRefPt, &probe)) || probe == nullptr || at == nullptr ||
        FAILED(probe->CopyFrom(i_ipPt)) || FAILED(probe->SetOCSPt(at)) ||
        FAILED(probe->GetCalcPt(VARIANT_FALSE, &world)) || world == nullptr)
        return false;
    o_Centre = PtOf(world);
    return true;
}

} // namespace

void CKvDbDimDia::MoveEnds(const XYZ& i_L, const XYZ& i_R, const XYZ& i_C) {
    pravel::dim::RadMovePt(m_ipDimLPt, i_L, i_C, true);
    pravel::dim::RadMovePt(m_ipDimRPt, i_R, i_C, true);
}

// Once generated, the diameter turns towards the new location with its length kept (a location on the centre
// moves nothing else) and the text is placed again; the display data is left for the next generation.
HRESULT CKvDbDimDia::put_LocPt(IXYZ* i_ipPt) {
    const CKvLibraryLock lock;
    if (!KvIsFinitePt(i_ipPt))
        return E_INVALIDARG;
    if (m_ipLocPt == nullptr)
        return E_UNEXPECTED;
    if (const HRESULT hr = m_ipLocPt->PutIXYZ(i_ipPt); FAILED(hr) || !IsGenerated())
        return hr;
    const XYZ L = LPt(), R = RPt(), c = Middle(L, R), loc = PtOf(m_ipLocPt);
    if (loc.IsSame(c, SysTol()))
        return S_OK;
    const auto [l, r] = DiameterTowards(c, L.GetDistToPt(R) / 2.0, loc);
    MoveEnds(l, r, c);
    CComPtr<IKvDimStyle> style;
    if (get_SelfDimStyle(&style) == S_OK)
        PlaceTextOn(style, l, r);
    return S_OK;
}

void CKvDbDimDia::TurnTowards(IKvDbRefPt* i_ipPt) {
    const XYZ L = LPt(), R = RPt();
    XYZ c;
    if (!BoundCentre(i_ipPt, c))
        c = Middle(L, R);
    // LocPt keeps its side of the centre: negative on the side of R.
    const XYZ loc = PtOf(m_ipLocPt);
    double s0 = c.GetDistToPt(loc);
    if (CVector(loc.x - c.x, loc.y - c.y, 0.0).GetDotProd(CVector(L.x - c.x, L.y - c.y, 0.0)) < 0.0)
        s0 = -s0;
    CComPtr<IXYZ> given;
    i_ipPt->GetCalcPt(VARIANT_TRUE, &given);
    const auto [l, r] = DiameterTowards(c, L.GetDistToPt(R) / 2.0, PtOf(given));
    MoveEnds(l, r, c);
    RecalcMeasuredValue();
    const XYZ at = AlongDir(c, l, c, s0);
    m_ipLocPt->PutXYZ(at.x, at.y, at.z);
    CComPtr<IKvDimStyle> style;
    if (get_SelfDimStyle(&style) == S_OK)
        PlaceTextOn(style, l, r);
}

HRESULT CKvDbDimDia::put_DimLPt(IKvDbRefPt* i_ipPt) {
    const CKvLibraryLock lock;
    if (i_ipPt == nullptr)
        return E_INVALIDARG;
    if (m_ipDimLPt == nullptr)
        return E_UNEXPECTED;
    if (IsGenerated()) {
        TurnTowards(i_ipPt);
        return S_OK;
    }
    if (i_ipPt != m_ipDimLPt.p)
        m_ipDimLPt->CopyFrom(i_ipPt);
    m_ipDimLPt->SetStatus(pravel::dim::kRadPtMovedStatus);
    return S_OK;
}

// Callers test for S_FALSE on a null point.
HRESULT CKvDbDimDia::put_DimRPt(IKvDbRefPt* i_ipPt) {
    const CKvLibraryLock lock;
    if (i_ipPt == nullptr)
        return S_FALSE;
    if (m_ipDimRPt == nullptr)
        return E_UNEXPECTED;
    if (IsGenerated()) {
        TurnTowards(i_ipPt);
        return S_OK;
    }
    if (i_ipPt != m_ipDimRPt.p)
        m_ipDimRPt->CopyFrom(i_ipPt);
    m_ipDimRPt->SetStatus(pravel::dim::kRadPtMovedStatus);
    return S_OK;
}

// Following the geometry: LocPt carried with the ends, then a fresh measure and a generation that rebuilds
// every text.
HRESULT CKvDbDimDia::Update(LONG* o_plUpdateState) {
    const CKvLibraryLock lock;
    const XYZ oldL = LPt(false), oldR = RPt(false);
    const XYZ newL = LPt(), newR = RPt();
    if (CComPtr<IXYZ> loc = NewPt(pravel::dim::CarriedWithSegment(PtOf(m_ipLocPt), oldL, oldR, newL, newR));
        loc != nullptr)
        put_LocPt(loc);
    RecalcMeasuredValue();
    m_lTextSwitch = 0;
    const HRESULT hr = Generate();
    if (o_plUpdateState != nullptr)
        *o_plUpdateState = hr == S_OK ? 1 : 0;
    return hr;
}

// Grips.

HRESULT CKvDbDimDia::GetGrips(ICoord*, IKvGripColl* io_ipGrips) {
    const CKvLibraryLock lock;
    if (io_ipGrips == nullptr)
        return E_INVALIDARG;
    CComPtr<IKvDbObject> self;
    Dim()->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&self));
    return pravel::dim::AppendGrips(io_ipGrips, self,
                                    {{kDiaGripL, LPt()}, {kDiaGripR, RPt()}, {kDiaGripLoc, PtOf(m_ipLocPt)}});
}

HRESULT CKvDbDimDia::UpdateGripPosition(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    LONG id = -1;
    if (const HRESULT hr = KvDimGripId(i_ipCurCoord, i_ipGrip, o_pbValid, id); FAILED(hr))
        return hr;
    if (id < kDiaGripL || id > kDiaGripLoc)
        return S_OK;
    if (CComPtr<IXYZ> pt = NewPt(id == kDiaGripL   ? LPt()
                                 : id == kDiaGripR ? RPt()
                                                   : PtOf(m_ipLocPt));
        pt != nullptr)
        i_ipGrip->put_Position(pt);
    return S_OK;
}

HRESULT CKvDbDimDia::GetReltnByGrip(IKvGrip* i_ipGrip, IKvDbRelation** o_ppReltn) {
    const CKvLibraryLock lock;
    return KvDimReltnByGrip(i_ipGrip, o_ppReltn, {{kDiaGripL, m_ipDimLPt.p}, {kDiaGripR, m_ipDimRPt.p}});
}

// An end dragged turns the diameter about its centre towards the grip, its length kept; onto the centre it
// lies along x, the first end on the left.
HRESULT CKvDbDimDia::UpdateByGrip(ICoord* i_ipCurCoord, IKvGrip* i_ipGrip, BOOL* o_pbValid) {
    const CKvLibraryLock lock;
    LONG id = -1;
    CComPtr<IXYZ> pos;
    if (const HRESULT hr = KvDimGripDrag(i_ipCurCoord, i_ipGrip, o_pbValid, kDiaGripL, kDiaGripLoc, id, pos);
        FAILED(hr))
        return hr;
    if (id == kDiaGripL || id == kDiaGripR) {
        CComPtr<IXYZ> l, r;
        if (m_ipDimLPt == nullptr || m_ipDimRPt == nullptr ||
            FAILED(m_ipDimLPt->GetCalcPt(VARIANT_TRUE, &l)) || l == nullptr ||
            FAILED(m_ipDimRPt->GetCalcPt(VARIANT_TRUE, &r)) || r == nullptr)
            return E_FAIL;
        const XYZ c = Middle(PtOf(l), PtOf(r)), g = PtOf(pos);
        const double radius = c.GetDistToPt(PtOf(l));
        XYZ towards = Polar(c, 0.0, radius), away = Polar(c, 0.0, -radius);
        if (!g.IsSame(c)) {
            towards = AlongDir(c, g, c, radius);
            away = AlongDir(c, g, c, -radius);
        }
        if (g.IsSame(c) || id == kDiaGripL)
            MoveEnds(g.IsSame(c) ? away : towards, g.IsSame(c) ? towards : away, c);
        else
            MoveEnds(away, towards, c);
        RecalcMeasuredValue();
    } else if (id == kDiaGripLoc) {
        put_LocPt(pos);
    }
    Generate();
    return S_OK;
}

// The edit marks at each shown end: a star for an own text, a typed value or a typed tolerance, a circle for
// a locked value.
HRESULT CKvDbDimDia::Draw(IKvGiDevice* i_ipDevice) {
    const CKvLibraryLock lock;
    const HRESULT drawn = DimBase::Draw(i_ipDevice);
    if (FAILED(drawn) || !KvDimMarksWanted(i_ipDevice))
        return drawn;
    CComPtr<IKvDimStyle> style;
    get_SelfDimStyle(&style);
    const bool shownL = StyleFlag(style, &IKvDimStyle::IsLBLOn) || StyleFlag(style, &IKvDimStyle::IsLDLOn);
    const bool shownR = StyleFlag(style, &IKvDimStyle::IsRBLOn) || StyleFlag(style, &IKvDimStyle::IsRDLOn);
    const KvDimMarkCause cause = MarkCause();
    const bool locked = (m_Data.ulFlags & KVDIM_LOCKVALUE) != 0;
    if (shownL && shownR)
        KvDrawRadDimMarks(i_ipDevice, m_ipAttData, style, m_Data.dPaperScale, cause, locked, {LPt(), RPt()});
    else if (shownL || shownR)
        KvDrawRadDimMarks(i_ipDevice, m_ipAttData, style, m_Data.dPaperScale, cause, locked,
                          {shownL ? LPt() : RPt()});
    return S_OK;
}
