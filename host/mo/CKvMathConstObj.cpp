/*
 * Hands out mathematical constants, conversion factors and the current tolerances. Plain values go
 * from the mathematics library to the caller's pointer through KvPutValue, and nothing is stored
 * in the object.
 */
#include "host/mo/CKvMathConstObj.h"

#include "host/math/CMT.h"
#include "host/mo/KvMoValues.h"
#include "host/mo/MathObjects.h"

HRESULT KvCreateMathConst(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvMathConstObj>(i_ipOuter, o_ppObj);
}

HRESULT CKvMathConstObj::GetPI(double* o_pdPI) {
    return KvPutValue(CMT::PI, o_pdPI);
}

HRESULT CKvMathConstObj::GetInfinite(double* o_pdValue) {
    return KvPutValue(CMT::GetInfinite(), o_pdValue);
}

HRESULT CKvMathConstObj::GetTwoPI(double* o_pdValue) {
    return KvPutValue(CMT::TWO_PI, o_pdValue);
}

HRESULT CKvMathConstObj::GetHalfPI(double* o_pdValue) {
    return KvPutValue(CMT::PI / 2.0, o_pdValue);
}

// Factor that turns radians into degrees: PI / 2 times it gives 90.
HRESULT CKvMathConstObj::GetDegPerRad(double* o_pdValue) {
    return KvPutValue(180.0 / CMT::PI, o_pdValue);
}

HRESULT CKvMathConstObj::GetRadPerDeg(double* o_pdValue) {
    return KvPutValue(CMT::PI / 180.0, o_pdValue);
}

HRESULT CKvMathConstObj::GetDistTol(double* o_pdDist) {
    return KvPutValue(CMT::GetTol().GetDist(), o_pdDist);
}

HRESULT CKvMathConstObj::GetAngTol(double* o_pdAng) {
    return KvPutValue(CMT::GetTol().GetAng(), o_pdAng);
}

// Creates a tolerance object that looks its values up when asked, rather than keeping those of
// this moment.
HRESULT CKvMathConstObj::GetTol(ITol** o_ppTol) {
    return KvCreateAs(&KvCreateTol, o_ppTol);
}
