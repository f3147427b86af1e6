// CKvDbLine: the host's line entity DoDbLine (IKvDbEntity, IGeCurve and the line-segment interface
// IGeLineSeg). Grips: 1 the start point, 2 the end point.
#pragma once

#include "host/db/CKvHostCurveEntity.h"
#include "host/idl/IGeLineSeg.h"
#include "host/kv/CKvHostObjectRoot.h"

class CKvDbLine : public CKvHostObjectRoot,
                  public CKvHostCurveEntity<CKvDbLine, KvLineGeom>,
                  public IDispatchImpl<IGeLineSeg> {
public:
    BEGIN_COM_MAP(CKvDbLine)
    PRAVEL_HOST_CURVE_ENTITY_ENTRIES(IGeLineSeg)
    END_COM_MAP()

    HRESULT FinalConstruct() { return CKvHostEntityImpl::FinalConstruct(); }

    static const CLSID& HostClassID();
    static const char16_t* CategoryName() { return u"Line"; }
    std::vector<XYZ> GripPts() const { return {m_Fields.geom.m_Start, m_Fields.geom.m_End}; }
    bool MoveGripPt(std::size_t i_nIndex, const XYZ& i_Pt);

    HRESULT SetEndPts(IXYZ* i_ipStartPt, IXYZ* i_ipEndPt) override;
    HRESULT SetStartPt(IXYZ* i_ipPt) override;
    HRESULT SetEndPt(IXYZ* i_ipPt) override;
    HRESULT SetCoords(double i_dX1, double i_dY1, double i_dZ1, double i_dX2, double i_dY2,
                      double i_dZ2) override;
    HRESULT SetByPtDirLen(IXYZ* i_ipStartPt, IVector* i_ipDir, double i_dLength) override;
    HRESULT SetFromCurve(IGeCurve* i_ipCurve) override;
    HRESULT GetMidPt(IXYZ** o_ppPt) override;
    HRESULT GetDir(IVector** o_ppDir) override;
    HRESULT GetAngle(double* o_pdAng) override;
    HRESULT NearestPt(IXYZ* i_ipPt, VARIANT_BOOL i_vbExtend, IXYZ** o_ppPt) override;
    HRESULT DistToPt(IXYZ* i_ipPt, VARIANT_BOOL i_vbExtend, double* o_pdDist) override;
    HRESULT IsParallel(IGeLineSeg* i_ipLine, VARIANT_BOOL* o_pvbParallel) override;
    HRESULT IsHorizontal(VARIANT_BOOL* o_pvbHorizontal) override;
    HRESULT IsVertical(VARIANT_BOOL* o_pvbVertical) override;

private:
    // The unit direction; false for a segment of zero length.
    bool Dir(CVector& o_Dir) const;
    XYZ Nearest(const XYZ& i_Pt, bool i_bExtend) const;
};
