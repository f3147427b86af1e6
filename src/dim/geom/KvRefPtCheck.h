// The reference-point steps every dimension shares: whether a bound point still has the objects it is bound
// to (the common step of AssertValid), and the scale of the object a point is bound to (by which a dimension
// divides its measured value).
#pragma once

#include "host/idl/IKvDbRefPt.h"
#include "platform/com/Dispatch.h"

// S_OK, or E_FAIL for a missing point, a point that is no reference point, or a bound point whose related
// object is gone (its bound status is then cleared).
HRESULT AssertRefPtValid(IUnknown* i_ipPt);
// 1 with the scale written when the point's related object (or an inserted object of its path) reports one;
// else 0 with the scale 1.0 (nothing written for a null point or out-pointer).
int GetRefPtObjScale(IKvDbRefPt* i_ipPt, double* o_pdScale);
