// CKvCurveIntersectorObj: the host's curve intersector MoCurveIntersector (CurveIntersector). The curves are
// read when Calculate runs, through the geometry the host curves hand out (IKvHostCurveData).
#pragma once

#include "host/idl/CurveIntersector.h"
#include "host/idl/IGeCurve.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "host/mo/KvCurveIntersect.h"
#include "platform/com/ComPtr.h"

class CKvCurveIntersectorObj : public CKvHostObjectRoot, public IDispatchImpl<CurveIntersector> {
public:
    BEGIN_COM_MAP(CKvCurveIntersectorObj)
    COM_INTERFACE_ENTRY(CurveIntersector)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT SetCurve1(IGeCurve* i_ipCurve) override;
    HRESULT SetCurve2(IGeCurve* i_ipCurve) override;
    HRESULT SetExtendLines(VARIANT_BOOL i_vbExtend) override;
    HRESULT Calculate() override;
    HRESULT GetCount(LONG* o_plCount) override;
    HRESULT GetResult(LONG i_lIndex, IXYZ** o_ppPt, double* o_pdPara1, double* o_pdPara2) override;
    HRESULT GetPts(IXYZArray** o_ppPts) override;

private:
    CComPtr<IGeCurve> m_ipCurve1;
    CComPtr<IGeCurve> m_ipCurve2;
    bool m_bExtendLines = true;
    std::vector<KvCurveCrossing> m_Results;
};
