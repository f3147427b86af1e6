/*
 * Answers both tolerance queries from the mathematics library at the moment of the call, so
 * objects already handed out follow later changes.
 */
#include "host/mo/CKvTolObj.h"

#include "host/math/CMT.h"
#include "host/mo/KvMoValues.h"
#include "host/mo/MathObjects.h"

HRESULT KvCreateTol(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvTolObj>(i_ipOuter, o_ppObj);
}

HRESULT CKvTolObj::GetDist(double* o_pdDist) {
    return KvPutValue(CMT::GetTol().GetDist(), o_pdDist);
}

HRESULT CKvTolObj::GetAng(double* o_pdAng) {
    return KvPutValue(CMT::GetTol().GetAng(), o_pdAng);
}
