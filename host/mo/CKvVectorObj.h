// CKvVectorObj: the host's vector object MoVector (IVector) over the host mathematics vector CVector.
#pragma once

#include "host/idl/IVector.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "host/math/CVector.h"

class CKvVectorObj : public CKvHostObjectRoot, public IDispatchImpl<IVector> {
public:
    BEGIN_COM_MAP(CKvVectorObj)
    COM_INTERFACE_ENTRY(IVector)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT PutXYZ(double i_dX, double i_dY, double i_dZ) override;
    HRESULT GetXYZ(double* o_pdX, double* o_pdY, double* o_pdZ) override;
    HRESULT PutByTwoPt(IXYZ* i_ipFrom, IXYZ* i_ipTo) override;
    HRESULT PutIXYZ(IXYZ* i_ipPt) override;
    HRESULT GetCrossProd(IVector* i_ipVec, IVector** o_ppProd) override;
    HRESULT Unit() override;
    HRESULT Rotate(double i_dAng, IVector* i_ipAxis) override;
    HRESULT Trans(IMatrix* i_ipMat) override;
    HRESULT AntiDir() override;
    HRESULT GetLength(double* o_pdLength) override;

private:
    CVector m_Vec;
};
