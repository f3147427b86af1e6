// CKvXYZObj: the host's point object MoXYZ (IXYZ) over the host mathematics point XYZ.
#pragma once

#include "host/idl/IXYZ.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "host/math/XYZ.h"

class CKvXYZObj : public CKvHostObjectRoot, public IDispatchImpl<IXYZ> {
public:
    BEGIN_COM_MAP(CKvXYZObj)
    COM_INTERFACE_ENTRY(IXYZ)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT PutXYZ(double i_dX, double i_dY, double i_dZ) override;
    HRESULT GetXYZ(double* o_pdX, double* o_pdY, double* o_pdZ) override;
    HRESULT PutIXYZ(IXYZ* i_ipPt) override;
    HRESULT PutIVect(IVector* i_ipVec) override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    HRESULT GetDistToPt(IXYZ* i_ipPt, double* o_pdDist) override;
    HRESULT IsSame(IXYZ* i_ipPt, VARIANT_BOOL* o_pvbSame) override;
    HRESULT Rotate(double i_dAng, IVector* i_ipAxis, IXYZ* i_ipDatum) override;
    HRESULT Save(IKvFiler* i_ipFiler) override;
    HRESULT Load(IKvFiler* i_ipFiler) override;

private:
    XYZ m_Pt;
};
