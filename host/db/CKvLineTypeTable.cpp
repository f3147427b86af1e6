/*
 * Creates the layer and line-type tables and keeps the two line types that the latter supplies.
 * Each setter replaces its own slot without checking the object, and both getters share one helper
 * for their result.
 */
#include "host/db/CKvLineTypeTable.h"

#include "host/db/CKvLayerTable.h"

HRESULT KvCreateLayerTable(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvLayerTable>(i_ipOuter, o_ppObj);
}

HRESULT KvCreateLineTypeTable(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvLineTypeTable>(i_ipOuter, o_ppObj);
}

const CLSID& CKvLayerTable::HostClassID() {
    return CLSID_KvLayerTable;
}

const CLSID& CKvLineTypeTable::HostClassID() {
    return CLSID_KvLineTypeTable;
}

namespace {

// An empty slot is reported as S_FALSE, which still passes SUCCEEDED, so callers must check for it
// or for null before using the object.
HRESULT Supplied(const CComPtr<IKvDbObject>& i_ipLineType, IKvDbObject** o_ppLineType) {
    const HRESULT hr = i_ipLineType.CopyTo(o_ppLineType);
    return SUCCEEDED(hr) && !i_ipLineType ? S_FALSE : hr;
}

} // namespace

HRESULT CKvLineTypeTable::SetPieceLineType(IKvDbObject* i_ipLineType) {
    m_ipPiece = i_ipLineType;
    return S_OK;
}

HRESULT CKvLineTypeTable::SetDashedLineType(IKvDbObject* i_ipLineType) {
    m_ipDashed = i_ipLineType;
    return S_OK;
}

HRESULT CKvLineTypeTable::GetPieceLineType(IKvDbObject** o_ppLineType) {
    return Supplied(m_ipPiece, o_ppLineType);
}

HRESULT CKvLineTypeTable::GetDashedLineType(IKvDbObject** o_ppLineType) {
    return Supplied(m_ipDashed, o_ppLineType);
}
