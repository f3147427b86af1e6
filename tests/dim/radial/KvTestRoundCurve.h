// A curve entity of the tests that is no arc: a registered database object whose inner curve is a circle of
// a known radius about a known centre given only as a curve (IGeCurve, parameter 0 to 1 once round), so that
// a reference point can be bound to it and a dimension finds its centre of curvature. Any other entity call
// fails the test.
#pragma once

#include "host/dorrin/PID.h"
#include "host/idl/IGeCurve.h"
#include "host/math/XYZ.h"
#include "platform/com/AtlCom.h"
#include "tests/support/lib/KvTestEntity.h"

// The curve: points, the parameter of a point and the derivatives by length; nothing else.
class KvTestRoundGeom : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<IGeCurve> {
public:
    BEGIN_COM_MAP(KvTestRoundGeom)
    COM_INTERFACE_ENTRY(IGeCurve)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT GetPt(double i_dPara, IXYZ** o_ppPt) override;
    HRESULT GetPara(IXYZ* i_ipPt, double* o_pdPara) override;
    HRESULT GetAllVals(double i_dPara, IXYZ* io_ipPt, IVector** o_ppD1, IVector** o_ppD2,
                       IVector** o_ppNorm) override;
    HRESULT GetPerpPt(IXYZ*, IXYZ**) override { return E_NOTIMPL; }
    HRESULT GetDistToPt(IXYZ*, double*, double*) override { return E_NOTIMPL; }
    HRESULT IsOn(IXYZ*, VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT IsClosed(VARIANT_BOOL*) override { return E_NOTIMPL; }
    HRESULT GetCopy(IGeCurve**) override { return E_NOTIMPL; }
    HRESULT CopyFrom(IGeCurve*) override { return E_NOTIMPL; }
    HRESULT Anti() override { return E_NOTIMPL; }
    HRESULT Trans(IMatrix*) override { return E_NOTIMPL; }
    HRESULT GetLength(double*) override { return E_NOTIMPL; }
    HRESULT GetLengthBetween(double, double, double*) override { return E_NOTIMPL; }
    HRESULT GetVec(double, IVector**) override { return E_NOTIMPL; }
    HRESULT GetStaPtVec(IVector**) override { return E_NOTIMPL; }
    HRESULT GetEndPtVec(IVector**) override { return E_NOTIMPL; }
    HRESULT GetNorm(double, IVector**) override { return E_NOTIMPL; }
    HRESULT GetStartPt(IXYZ**) override { return E_NOTIMPL; }
    HRESULT GetEndPt(IXYZ**) override { return E_NOTIMPL; }
    HRESULT GetSAndEPts(IXYZ**, IXYZ**) override { return E_NOTIMPL; }
    HRESULT GetEqualLenPts(double, double, LONG, IKvIXYZColl*, double) override { return E_NOTIMPL; }

    XYZ m_Centre;
    double m_dRadius = 1.0;
};

class KvTestRoundCurve : public CComObjectRootEx<CComSingleThreadModel>, public KvTestEntityFace {
public:
    BEGIN_COM_MAP(KvTestRoundCurve)
    COM_INTERFACE_ENTRY(IKvDbEntity)
    COM_INTERFACE_ENTRY(IKvDbObject)
    COM_INTERFACE_ENTRY2(IDispatch, IKvDbEntity)
    END_COM_MAP()

    // A new registered entity with one reference; its curve is handed out for moving it.
    static CComPtr<IKvDbObject> Create(const XYZ& i_Centre, double i_dRadius, KvTestRoundGeom** o_ppGeom);
    ~KvTestRoundCurve();

    // The database object's identity, and the curve whatever the tags.
    HRESULT GetPID(PID** o_ppPID) override;
    HRESULT GetID(LONG* o_plID) override;
    HRESULT GetInnerObj(SAFEARRAY*, IGeCurve** o_ppCurve) override;
    HRESULT GetBox(IBox**) override { return E_NOTIMPL; }
    HRESULT GetHideFlag(BOOL*) override { return E_NOTIMPL; }

private:
    PID m_PID;
    CComPtr<IGeCurve> m_ipCurve;
};
