#include "host/mo/CKvXYZArrayObj.h"

#include "host/mo/KvMoValues.h"
#include "host/mo/MathObjects.h"

#include <new>

HRESULT KvCreateXYZArray(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvXYZArrayObj>(i_ipOuter, o_ppObj);
}

HRESULT CKvXYZArrayObj::SetXYZArraySize(LONG i_lSize) {
    if (i_lSize < 0 || i_lSize > kMaxSize)
        return E_INVALIDARG;
    m_lSize = i_lSize;
    return S_OK;
}

HRESULT CKvXYZArrayObj::NewXYZArray() {
    try {
        m_Pts.assign(size_t(m_lSize), XYZ());
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    }
    return S_OK;
}

HRESULT CKvXYZArrayObj::GetXYZArraySize(LONG* o_plSize) {
    if (o_plSize == nullptr)
        return E_POINTER;
    *o_plSize = static_cast<LONG>(m_Pts.size());
    return S_OK;
}

HRESULT CKvXYZArrayObj::SetXYZ(LONG i_lIndex, double i_dX, double i_dY, double i_dZ) {
    if (!IsIndex(i_lIndex))
        return E_INVALIDARG;
    m_Pts[size_t(i_lIndex)].PutXYZ(i_dX, i_dY, i_dZ);
    return S_OK;
}

HRESULT CKvXYZArrayObj::GetXYZ(LONG i_lIndex, double* o_pdX, double* o_pdY, double* o_pdZ) {
    if (!IsIndex(i_lIndex))
        return E_INVALIDARG;
    const XYZ& pt = m_Pts[size_t(i_lIndex)];
    return KvPutOptional3(pt.x, pt.y, pt.z, o_pdX, o_pdY, o_pdZ);
}
