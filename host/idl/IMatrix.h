// IMatrix: the host's transformation matrix object (MoMatrix), a 4x4 matrix M acting on points as p' = M p
// (the convention of CMatrix), with its constructions, products, inverse, the read-back of scale, rotation
// and mirror axis, and its own record through the host filer. Conventions as in IXYZ.h.
//
// How the operations combine (decided once for the whole host):
//  - Init..., SetScaleByPt and SetCMatrix replace the matrix.
//  - Move, Rotate and GetRotMat append their transform AFTER the current one: M' = T * M, so a sequence of
//    calls transforms in the order of the calls. Init, Move(O), Rotate(a, line through O) places local
//    geometry at O and then turns it about O. GetRotMat called n times on one matrix turns n steps.
//  - RotRndZ turns about the matrix's base point: the point the matrix takes the origin to (its
//    translation o). With M = T(o) * L (L the linear part) it gives M' = Rz(a, about o) * L: the translation
//    is taken as the fixed point of the turn, not as a move. So Init, Move(B), RotRndZ(a) is the turn by a
//    about B, and on a matrix without translation RotRndZ appends the turn about the origin.
//  - Multi leaves both factors unchanged and hands out their product.
#pragma once

#include "platform/com/Dispatch.h"

struct IXYZ;
struct ILine;
struct IPlane;
struct IKvFiler;
class CMatrix;

struct IMatrix : IDispatch {
    PRAVEL_UUID(IMatrix, "{1CE769EC-3929-402E-AE3A-32763CCC0867}");

    // The identity; a new matrix is the identity.
    virtual HRESULT Init() = 0;
    // The matrix of the world XY plane: the identity.
    virtual HRESULT InitToXYPlnMat() = 0;
    // Appends the translation by the offset (the point's coordinates).
    virtual HRESULT Move(IXYZ* i_ipOffset) = 0;
    // Appends the turn about the axis line (through its start point along its direction); a line whose
    // points coincide gives E_INVALIDARG.
    virtual HRESULT Rotate(double i_dAng, ILine* i_ipAxis) = 0;
    // The turn about the vertical axis through the base point (see above).
    virtual HRESULT RotRndZ(double i_dAng) = 0;
    // The scale by the factor about the base point.
    virtual HRESULT InitToScaleMat(IXYZ* i_ipBase, double i_dFactor) = 0;
    // Appends the turns about the axes parallel to x, y and z through the centre, in this order.
    virtual HRESULT GetRotMat(IXYZ* i_ipCentre, double i_dAngX, double i_dAngY, double i_dAngZ) = 0;
    // The mirror in the plane; a plane with a zero normal gives E_INVALIDARG.
    virtual HRESULT InitToPlnMirrorMat(IPlane* i_ipPlane) = 0;
    // The mirror about the point in the drawing plane: (x, y) goes to (2cx - x, 2cy - y), z is kept. In the
    // plane this is the half turn about the point, so it does not turn the handedness.
    virtual HRESULT InitToPtMirrorMat(IXYZ* i_ipPt) = 0;
    // The scale by the three factors along x, y and z about the base point.
    virtual HRESULT SetScaleByPt(IXYZ* i_ipBase, double i_dSx, double i_dSy, double i_dSz) = 0;
    // A new matrix: this * i_ipMat, which transforms first by i_ipMat and then by this matrix.
    virtual HRESULT Multi(IMatrix* i_ipMat, IMatrix** o_ppProd) = 0;
    // The length of the image of the unit x vector (the scale of a similarity).
    virtual HRESULT GetScale(double* o_pdScale) = 0;
    // The direction of the image of the unit x vector in the XY plane, [0, 2pi).
    virtual HRESULT GetRotZAng(double* o_pdAng) = 0;
    // For a matrix whose XY part mirrors: the angle in [0, pi) of the mirror axis (a direction a goes to
    // 2m - a); 0 for other matrices.
    virtual HRESULT GetMirrorAngle(double* o_pdAng) = 0;
    // Replaces the matrix by its inverse; a singular matrix gives E_FAIL, unchanged.
    virtual HRESULT Inverse() = 0;
    // The host mathematics matrix behind the object.
    virtual HRESULT GetCMatrix(CMatrix* o_pMat) = 0;
    virtual HRESULT SetCMatrix(const CMatrix* i_pMat) = 0;
    // The matrix record: its 16 elements as doubles, row by row (row 0 columns 0..3 first; 128 bytes).
    // Load reads the whole record before it changes the matrix.
    virtual HRESULT Save(IKvFiler* i_ipFiler) = 0;
    virtual HRESULT Load(IKvFiler* i_ipFiler) = 0;

protected:
    ~IMatrix() = default;
};
