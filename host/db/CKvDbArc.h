// CKvDbArc: the host's arc entity DoDbArc (IKvDbEntity, IGeCurve and the arc interface IGeArc). Grips: 1 the
// start point, 2 the end point (the dragged end takes the angle of the grip, centre, radius and the other end
// stay), 3 the centre (the arc moves with it).
#pragma once

#include "host/db/CKvHostCurveEntity.h"
#include "host/idl/IGeArc.h"
#include "host/kv/CKvHostObjectRoot.h"

class CKvDbArc : public CKvHostObjectRoot,
                 public CKvHostCurveEntity<CKvDbArc, KvArcGeom>,
                 public IDispatchImpl<IGeArc> {
public:
    BEGIN_COM_MAP(CKvDbArc)
    PRAVEL_HOST_CURVE_ENTITY_ENTRIES(IGeArc)
    END_COM_MAP()

    HRESULT FinalConstruct() { return CKvHostEntityImpl::FinalConstruct(); }

    static const CLSID& HostClassID();
    static const char16_t* CategoryName() { return u"Arc"; }
    std::vector<XYZ> GripPts() const;
    bool MoveGripPt(std::size_t i_nIndex, const XYZ& i_Pt);

    HRESULT SetByCenPts(IXYZ* i_ipCen, IXYZ* i_ipStartPt, IXYZ* i_ipEndPt) override;
    HRESULT SetByCenRadAng(IXYZ* i_ipCen, double i_dRadius, double i_dStartAng, double i_dEndAng) override;
    HRESULT SetBy3Pts(IXYZ* i_ipPt1, IXYZ* i_ipPt2, IXYZ* i_ipPt3, LONG i_lMode) override;
    HRESULT GetCenter(IXYZ** o_ppCen) override;
    HRESULT GetRadius(double* o_pdRadius) override;
    HRESULT GetStartAng(double* o_pdAng) override;
    HRESULT GetEndAng(double* o_pdAng) override;
    HRESULT GetSweepAng(double* o_pdAng) override;
    HRESULT GetMidPt(IXYZ** o_ppPt) override;
    HRESULT GetNormal(IVector** o_ppNormal) override;
};

// The arc through three points in this order (false for points on one line or not finite).
bool KvArcBy3Pts(const XYZ& i_P1, const XYZ& i_P2, const XYZ& i_P3, KvArcGeom& o_Arc);
