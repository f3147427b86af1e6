#include "host/db/CKvGrip.h"

#include "host/db/DbEntityObjects.h"

#include <cmath>

HRESULT KvCreateGrip(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvGrip>(i_ipOuter, o_ppObj);
}

HRESULT CKvGrip::get_Position(IXYZ** o_ppPt) {
    return m_ipPos.CopyTo(o_ppPt);
}

HRESULT CKvGrip::put_Position(IXYZ* i_ipPt) {
    m_ipPos = i_ipPt;
    return S_OK;
}

HRESULT CKvGrip::get_ID(LONG* o_plID) {
    if (o_plID == nullptr)
        return E_POINTER;
    *o_plID = m_lID;
    return S_OK;
}

HRESULT CKvGrip::put_ID(LONG i_lID) {
    m_lID = i_lID;
    return S_OK;
}

HRESULT CKvGrip::get_Object(IKvDbObject** o_ppObj) {
    return m_ipObj.CopyTo(o_ppObj);
}

HRESULT CKvGrip::put_Object(IKvDbObject* i_ipObj) {
    m_ipObj = i_ipObj;
    return S_OK;
}

HRESULT CKvGrip::get_Size(double* o_pdSize) {
    if (o_pdSize == nullptr)
        return E_POINTER;
    *o_pdSize = m_dSize;
    return S_OK;
}

HRESULT CKvGrip::put_Size(double i_dSize) {
    if (!std::isfinite(i_dSize) || i_dSize < 0.0)
        return E_INVALIDARG;
    m_dSize = i_dSize;
    return S_OK;
}
