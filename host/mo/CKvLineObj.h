// CKvLineObj: the host's line object MoLine (ILine), a directed line through a start and an end point held as
// a host curve segment KvGeLnSeg.
#pragma once

#include "host/ge/KvGeLnSeg.h"
#include "host/idl/ILine.h"
#include "host/kv/CKvHostObjectRoot.h"

class CKvLineObj : public CKvHostObjectRoot, public IDispatchImpl<ILine> {
public:
    BEGIN_COM_MAP(CKvLineObj)
    COM_INTERFACE_ENTRY(ILine)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT PutXYZTwo(double i_dX1, double i_dY1, double i_dZ1, double i_dX2, double i_dY2,
                      double i_dZ2) override;
    HRESULT PutIXYZTwo(IXYZ* i_ipStartPt, IXYZ* i_ipEndPt) override;
    HRESULT SetPt(IXYZ* i_ipPt) override;
    HRESULT SetDir(IVector* i_ipDir) override;
    HRESULT GetStartPt(IXYZ** o_ppPt) override;
    HRESULT GetEndPt(IXYZ** o_ppPt) override;
    HRESULT GetDir(IVector** o_ppDir) override;
    HRESULT GetAngTo(ILine* i_ipLine, double* o_pdAng) override;
    HRESULT GetNorm(double i_dPara, IVector** o_ppNorm) override;
    HRESULT GetPara(IXYZ* i_ipPt, double* o_pdPara) override;
    HRESULT GetPtAtPara(double i_dPara, IXYZ** o_ppPt) override;
    HRESULT Rotate(double i_dAng, IVector* i_ipAxis, IXYZ* i_ipDatum) override;
    HRESULT Trans(IMatrix* i_ipMat) override;

private:
    KvGeLnSeg m_Seg{XYZ(0.0, 0.0, 0.0), XYZ(1.0, 0.0, 0.0)};
};
