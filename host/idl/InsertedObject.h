// InsertedObject: an object through which other objects are placed in the drawing (a block insertion, a
// view): its matrix from its own coordinates to those of the drawing it stands in, and its insertion point
// (where it takes its own origin). IKvScaledObject and IKvScaledObject2: objects that scale what they hold
// (a measured length inside them is that many times its drawn length). Conventions as in IXYZ.h.
#pragma once

#include "platform/com/Dispatch.h"

struct IMatrix;
struct IXYZ;

struct InsertedObject : IDispatch {
    PRAVEL_UUID(InsertedObject, "{7403580E-CB2F-4A11-B3F6-F649F277562E}");

    // A new matrix.
    virtual HRESULT GetMatrix(IMatrix** o_ppMat) = 0;
    // A new point: the matrix's image of the origin.
    virtual HRESULT GetInsertPt(IXYZ** o_ppPt) = 0;
    // Takes the matrix's value; E_INVALIDARG for null or a matrix that cannot be inverted.
    virtual HRESULT SetMatrix(IMatrix* i_ipMat) = 0;

protected:
    ~InsertedObject() = default;
};

struct IKvScaledObject : IDispatch {
    PRAVEL_UUID(IKvScaledObject, "{2B5251EE-3B9A-4FA3-BA67-D976D36A2875}");
    virtual HRESULT GetScale(double* o_pdScale) = 0;

protected:
    ~IKvScaledObject() = default;
};

struct IKvScaledObject2 : IDispatch {
    PRAVEL_UUID(IKvScaledObject2, "{6CACE1F9-FB0C-4C1B-A79C-0840768B0E63}");
    virtual HRESULT GetScale(double* o_pdScale) = 0;

protected:
    ~IKvScaledObject2() = default;
};
