// IXYZ: the host's point object (MoXYZ): three coordinates, copying, distance, comparison, transformation and
// rotation, and its own record through the host filer.
//
// Conventions of every host math interface: angles are radians, counterclockwise seen from +z; a null input
// object gives E_INVALIDARG and a null out-pointer E_POINTER; objects handed out are new and carry one
// reference for the caller; a refused call leaves the object unchanged.
#pragma once

#include "platform/com/Dispatch.h"

struct IVector;
struct IMatrix;
struct IKvFiler;

struct IXYZ : IDispatch {
    PRAVEL_UUID(IXYZ, "{02598F3C-9D11-47B2-8091-025FD60C77E2}");

    // A new point is (0, 0, 0).
    virtual HRESULT PutXYZ(double i_dX, double i_dY, double i_dZ) = 0;
    // Each out-pointer may be null: that coordinate is not wanted (all three null: E_POINTER).
    virtual HRESULT GetXYZ(double* o_pdX, double* o_pdY, double* o_pdZ) = 0;
    // Copies the coordinates of the point, or of the vector's components.
    virtual HRESULT PutIXYZ(IXYZ* i_ipPt) = 0;
    virtual HRESULT PutIVect(IVector* i_ipVec) = 0;
    virtual HRESULT Trans(IMatrix* i_ipMat) = 0;
    virtual HRESULT GetDistToPt(IXYZ* i_ipPt, double* o_pdDist) = 0;
    // VARIANT_TRUE when the points lie no farther apart than the host's distance tolerance (CMT::GetTol).
    virtual HRESULT IsSame(IXYZ* i_ipPt, VARIANT_BOOL* o_pvbSame) = 0;
    // Turns the point about the axis through the datum point (right-hand rule: a positive angle about +z
    // turns counterclockwise); a zero axis gives E_INVALIDARG.
    virtual HRESULT Rotate(double i_dAng, IVector* i_ipAxis, IXYZ* i_ipDatum) = 0;
    // The point record: x, y, z as three doubles (24 bytes) through the filer. Load reads the whole record
    // before it changes the point; a short record fails with the filer's error.
    virtual HRESULT Save(IKvFiler* i_ipFiler) = 0;
    virtual HRESULT Load(IKvFiler* i_ipFiler) = 0;

protected:
    ~IXYZ() = default;
};
