// CKvDbPolyline: the host's polyline entity DoDbPolyline (IKvDbEntity, IGeCurve and the polyline interface
// IGePolyline). Grips: one per vertex, in order.
#pragma once

#include "host/db/CKvHostCurveEntity.h"
#include "host/idl/IGeArc.h"
#include "host/kv/CKvHostObjectRoot.h"

// Supplies the polyline part of a host curve entity. CKvHostCurveEntity takes this class as its
// template argument, and the class id, category name and grip functions are provided for it here.
// The grip functions and the IGePolyline methods work on the same vertex list in m_Fields.geom.
class CKvDbPolyline : public CKvHostObjectRoot,
                      public CKvHostCurveEntity<CKvDbPolyline, KvPolyGeom>,
                      public IDispatchImpl<IGePolyline> {
public:
    BEGIN_COM_MAP(CKvDbPolyline)
    PRAVEL_HOST_CURVE_ENTITY_ENTRIES(IGePolyline)
    END_COM_MAP()

    HRESULT FinalConstruct() { return CKvHostEntityImpl::FinalConstruct(); }

    static const CLSID& HostClassID();
    static const char16_t* CategoryName() { return u"Polyline"; }
    // Returns a copy, so changing the result moves nothing; a vertex is moved through MoveGripPt
    // with the same index.
    std::vector<XYZ> GripPts() const { return m_Fields.geom.m_Pts; }
    bool MoveGripPt(std::size_t i_nIndex, const XYZ& i_Pt);

    HRESULT SetPts(IXYZArray* i_ipPts, LONG i_lCount, VARIANT_BOOL i_vbClosed) override;
    HRESULT SetVertexCount(LONG i_lCount) override;
    HRESULT GetVertexCount(LONG* o_plCount) override;
    HRESULT SetVertexAt(LONG i_lIndex, IXYZ* i_ipPt) override;
    HRESULT GetVertexAt(LONG i_lIndex, IXYZ** o_ppPt) override;
    HRESULT SetClosed(VARIANT_BOOL i_vbClosed) override;
    HRESULT GetClosed(VARIANT_BOOL* o_pvbClosed) override;
};
