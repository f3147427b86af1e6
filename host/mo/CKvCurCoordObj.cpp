/*
 * Keeps one current coordinate system for the process and gives each new object a copy of it.
 * KvSetCurrentCoord replaces the shared origin and x axis; FinalConstruct reads them once, so
 * existing objects do not follow later changes.
 */
#include "host/mo/CKvCurCoordObj.h"

#include "host/mo/KvMoValues.h"
#include "host/mo/MathObjects.h"

namespace {

struct CurrentCoord {
    XYZ origin;
    CVector xAxis{1.0, 0.0, 0.0};
};

CurrentCoord& Current() {
    static CurrentCoord current;
    return current;
}

} // namespace

HRESULT KvSetCurrentCoord(ICoord* i_ipCoord) {
    CurrentCoord next;
    if (i_ipCoord != nullptr) {
        CComPtr<IXYZ> origin;
        CComPtr<IVector> axis;
        HRESULT hr = i_ipCoord->GetOrigin(&origin);
        if (SUCCEEDED(hr))
            hr = KvGetPt(origin, next.origin);
        if (SUCCEEDED(hr))
            hr = i_ipCoord->GetXAxis(&axis);
        if (SUCCEEDED(hr))
            hr = KvGetVec(axis, next.xAxis);
        if (FAILED(hr))
            return hr;
    }
    // Stored after both reads succeeded, so a failure keeps the previous system; for null, next
    // still holds its world defaults.
    Current() = next;
    return S_OK;
}

// Goes through the base setters so that ChangeXAxTo also derives the y axis; a failure here makes
// ATL's creation fail.
HRESULT CKvCurCoordObj::FinalConstruct() {
    const CurrentCoord& c = Current();
    CComPtr<IXYZ> origin;
    CComPtr<IVector> axis;
    HRESULT hr = KvNewPt(c.origin, &origin);
    if (SUCCEEDED(hr))
        hr = SetOrigin(origin);
    if (SUCCEEDED(hr))
        hr = KvNewVec(c.xAxis, &axis);
    if (SUCCEEDED(hr))
        hr = ChangeXAxTo(axis);
    return hr;
}

HRESULT CKvCurCoordObj::GetCurCoordPlnNorm(IVector** o_ppNorm) {
    return GetZAxis(o_ppNorm);
}

HRESULT CKvCurCoordObj::GetXYPlnMat(IMatrix** o_ppMat) {
    return GetMatrix(o_ppMat);
}

HRESULT KvCreateCurCoord(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvCurCoordObj>(i_ipOuter, o_ppObj);
}
