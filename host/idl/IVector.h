// IVector: the host's vector object (MoVector): components, construction from two points, cross product,
// normalisation, rotation, transformation and reversal. Conventions as in IXYZ.h.
#pragma once

#include "platform/com/Dispatch.h"

struct IXYZ;
struct IMatrix;

struct IVector : IDispatch {
    PRAVEL_UUID(IVector, "{304179F0-5648-41BB-A943-DCF883880FE0}");

    // A new vector is (0, 0, 0).
    virtual HRESULT PutXYZ(double i_dX, double i_dY, double i_dZ) = 0;
    // Each out-pointer may be null (all three null: E_POINTER).
    virtual HRESULT GetXYZ(double* o_pdX, double* o_pdY, double* o_pdZ) = 0;
    // The vector from i_ipFrom to i_ipTo.
    virtual HRESULT PutByTwoPt(IXYZ* i_ipFrom, IXYZ* i_ipTo) = 0;
    // The point's coordinates as components.
    virtual HRESULT PutIXYZ(IXYZ* i_ipPt) = 0;
    // A new vector: this vector x i_ipVec.
    virtual HRESULT GetCrossProd(IVector* i_ipVec, IVector** o_ppProd) = 0;
    // Scales the vector to length 1; the zero vector cannot be normalised: S_FALSE, unchanged.
    virtual HRESULT Unit() = 0;
    // Turns the vector about the axis (right-hand rule); a zero axis gives E_INVALIDARG.
    virtual HRESULT Rotate(double i_dAng, IVector* i_ipAxis) = 0;
    // By the linear part of the matrix: a vector has no position, so a translation does not move it.
    virtual HRESULT Trans(IMatrix* i_ipMat) = 0;
    // Reverses the direction.
    virtual HRESULT AntiDir() = 0;
    virtual HRESULT GetLength(double* o_pdLength) = 0;

protected:
    ~IVector() = default;
};
