// CKvDbCircle: the host's circle entity DoDbCircle (IKvDbEntity, IGeCurve and the circle interface
// IGeCircle). The circle starts at angle 0 and runs counterclockwise (until Anti or a mirror). Grips: 1 the
// centre (the circle moves with it), 2 the start point (the radius becomes the grip's distance from the
// centre).
#pragma once

#include "host/db/CKvHostCurveEntity.h"
#include "host/idl/IGeArc.h"
#include "host/kv/CKvHostObjectRoot.h"

class CKvDbCircle : public CKvHostObjectRoot,
                    public CKvHostCurveEntity<CKvDbCircle, KvArcGeom>,
                    public IDispatchImpl<IGeCircle> {
public:
    BEGIN_COM_MAP(CKvDbCircle)
    PRAVEL_HOST_CURVE_ENTITY_ENTRIES(IGeCircle)
    END_COM_MAP()

    CKvDbCircle() { m_Fields.geom.m_bCircle = true; }
    HRESULT FinalConstruct() { return CKvHostEntityImpl::FinalConstruct(); }

    static const CLSID& HostClassID();
    static const char16_t* CategoryName() { return u"Circle"; }
    // A circle's record holds a full sweep.
    static bool ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields) {
        o_Fields.geom.m_bCircle = true;
        return KvReadGeom(io_Reader, o_Fields.geom);
    }
    std::vector<XYZ> GripPts() const { return {m_Fields.geom.m_Cen, m_Fields.geom.PtAt(0.0)}; }
    bool MoveGripPt(std::size_t i_nIndex, const XYZ& i_Pt);

    HRESULT SetCenRad(IXYZ* i_ipCen, double i_dRadius) override;
    HRESULT SetCenter(IXYZ* i_ipCen) override;
    HRESULT SetRadius(double i_dRadius) override;
    HRESULT GetCenter(IXYZ** o_ppCen) override;
    HRESULT GetRadius(double* o_pdRadius) override;
};
