// CKvGeEllipseObj: the host's elliptic curve MoObj18 (IGeCurve, IGeEllipse) over KvEllipseGeom. A new
// ellipse is the full unit circle about the origin.
#pragma once

#include "host/db/CKvHostCurveEntity.h"
#include "host/db/KvEllipseGeom.h"
#include "host/idl/IGeEllipse.h"
#include "host/kv/CKvHostObjectRoot.h"

// One object serves both curve interfaces and hands its geometry to other host code through
// IKvHostCurveData, as CopyGeomFrom uses it on its source.
class CKvGeEllipseObj : public CKvHostObjectRoot,
                        public CKvHostCurveImpl<CKvGeEllipseObj>,
                        public IDispatchImpl<IGeEllipse>,
                        public IKvHostCurveData {
public:
    // IDispatch is reached by way of IGeCurve because IGeCurve and IGeEllipse each bring an
    // IDispatch base, and a direct cast would be ambiguous.
    BEGIN_COM_MAP(CKvGeEllipseObj)
    COM_INTERFACE_ENTRY(IGeCurve)
    COM_INTERFACE_ENTRY(IGeEllipse)
    COM_INTERFACE_ENTRY(IKvHostCurveData)
    COM_INTERFACE_ENTRY2(IDispatch, IGeCurve)
    END_COM_MAP()

    struct Fields {
        KvEllipseGeom geom;
    };
    // NewCopy copies this struct whole, CopyGeomFrom its geom alone.
    Fields m_Fields;

    HRESULT NewCopy(IGeCurve** o_ppCurve);
    HRESULT CopyGeomFrom(IGeCurve* i_ipCurve);
    // Refers into this object: the reference is valid while the object lives and shows later
    // changes.
    const KvHostCurveGeom& CurveGeom() override { return m_Fields.geom; }

    // IGeCurve::Trans: similarities only (E_INVALIDARG, unchanged, for others).
    HRESULT Trans(IMatrix* i_ipMat) override;

    HRESULT SetByCenAxes(IXYZ* i_ipCen, double i_dMajorRadius, double i_dMinorRadius, double i_dRotation,
                         double i_dStartAng, double i_dEndAng) override;
    HRESULT GetCenter(IXYZ** o_ppCen) override;
    HRESULT GetMajorRadius(double* o_pdRadius) override;
    HRESULT GetMinorRadius(double* o_pdRadius) override;
    HRESULT GetRotation(double* o_pdAng) override;
    HRESULT GetStartAng(double* o_pdAng) override;
    HRESULT GetEndAng(double* o_pdAng) override;
};
