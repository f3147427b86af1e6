// CKvMatrixObj: the host's matrix object MoMatrix (IMatrix) over the host mathematics matrix CMatrix;
// IMatrix.h states how its operations combine.
#pragma once

#include "host/idl/IMatrix.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "host/math/CMatrix.h"

// Wraps one CMatrix for COM callers, with operations that build, combine, query and store it.
// Geometry arrives as interface pointers, while GetCMatrix and SetCMatrix copy the whole matrix to
// and from host C++ code in one step.
class CKvMatrixObj : public CKvHostObjectRoot, public IDispatchImpl<IMatrix> {
public:
    BEGIN_COM_MAP(CKvMatrixObj)
    COM_INTERFACE_ENTRY(IMatrix)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT Init() override;
    HRESULT InitToXYPlnMat() override;
    HRESULT Move(IXYZ* i_ipOffset) override;
    HRESULT Rotate(double i_dAng, ILine* i_ipAxis) override;
    HRESULT RotRndZ(double i_dAng) override;
    HRESULT InitToScaleMat(IXYZ* i_ipBase, double i_dFactor) override;
    HRESULT GetRotMat(IXYZ* i_ipCentre, double i_dAngX, double i_dAngY, double i_dAngZ) override;
    HRESULT InitToPlnMirrorMat(IPlane* i_ipPlane) override;
    HRESULT InitToPtMirrorMat(IXYZ* i_ipPt) override;
    HRESULT SetScaleByPt(IXYZ* i_ipBase, double i_dSx, double i_dSy, double i_dSz) override;
    HRESULT Multi(IMatrix* i_ipMat, IMatrix** o_ppProd) override;
    HRESULT GetScale(double* o_pdScale) override;
    HRESULT GetRotZAng(double* o_pdAng) override;
    HRESULT GetMirrorAngle(double* o_pdAng) override;
    HRESULT Inverse() override;
    HRESULT GetCMatrix(CMatrix* o_pMat) override;
    HRESULT SetCMatrix(const CMatrix* i_pMat) override;
    HRESULT Save(IKvFiler* i_ipFiler) override;
    HRESULT Load(IKvFiler* i_ipFiler) override;

private:
    // Number of doubles in the saved form, four rows of four. Save and Load both size their
    // buffers by it, so changing it changes the stored layout.
    static constexpr int kRecordSize = 16;

    // Held by value, so each matrix object has its own copy.
    CMatrix m_Mat;
};
