// CKvMathConstObj: the host's mathematical constants object MoMathConst (MathConstService), every value taken
// from the host mathematics library (CMT).
#pragma once

#include "host/idl/MathConstService.h"
#include "host/kv/CKvHostObjectRoot.h"

class CKvMathConstObj : public CKvHostObjectRoot, public IDispatchImpl<MathConstService> {
public:
    BEGIN_COM_MAP(CKvMathConstObj)
    COM_INTERFACE_ENTRY(MathConstService)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT GetPI(double* o_pdPI) override;
    HRESULT GetInfinite(double* o_pdValue) override;
    HRESULT GetTwoPI(double* o_pdValue) override;
    HRESULT GetHalfPI(double* o_pdValue) override;
    HRESULT GetDegPerRad(double* o_pdValue) override;
    HRESULT GetRadPerDeg(double* o_pdValue) override;
    HRESULT GetDistTol(double* o_pdDist) override;
    HRESULT GetAngTol(double* o_pdAng) override;
    HRESULT GetTol(ITol** o_ppTol) override;
};
