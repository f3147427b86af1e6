// CKvOriginMarker: the host's origin marker DoObj117 (IKvDbEntity, IKvOriginMarker; also a curve, the
// circle it is drawn as): a circle of radius kKvOriginMarkerRadius about its position. Its record is that of
// a circle entity. Grip: the position.
#pragma once

#include "host/db/CKvHostCurveEntity.h"
#include "host/idl/IKvOriginMarker.h"
#include "host/kv/CKvHostObjectRoot.h"

inline constexpr double kKvOriginMarkerRadius = 0.5;

class CKvOriginMarker : public CKvHostObjectRoot,
                        public CKvHostCurveEntity<CKvOriginMarker, KvArcGeom>,
                        public IDispatchImpl<IKvOriginMarker> {
public:
    BEGIN_COM_MAP(CKvOriginMarker)
    PRAVEL_HOST_CURVE_ENTITY_ENTRIES(IKvOriginMarker)
    END_COM_MAP()

    CKvOriginMarker() {
        m_Fields.geom.m_bCircle = true;
        m_Fields.geom.m_dRadius = kKvOriginMarkerRadius;
    }
    HRESULT FinalConstruct() { return CKvHostEntityImpl::FinalConstruct(); }

    static const CLSID& HostClassID();
    static const char16_t* CategoryName() { return u"Origin mark"; }
    static bool ReadHostFields(CKvRecordReader& io_Reader, HostFields& o_Fields) {
        o_Fields.geom.m_bCircle = true;
        return KvReadGeom(io_Reader, o_Fields.geom);
    }
    std::vector<XYZ> GripPts() const { return {m_Fields.geom.m_Cen}; }
    bool MoveGripPt(std::size_t i_nIndex, const XYZ& i_Pt);

    HRESULT SetPosition(IXYZ* i_ipPt) override;
    HRESULT GetPosition(IXYZ** o_ppPt) override;
};
