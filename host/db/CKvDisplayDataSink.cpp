/*
 * Collects pieces between paired BeginHost and EndHost calls, which may nest; the current depth is
 * stored with each piece, and AddPiece and EndHost fail while no host is open.
 */
#include "host/db/CKvDisplayDataSink.h"

HRESULT KvCreateDisplayDataSink(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvDisplayDataSink>(i_ipOuter, o_ppObj);
}

HRESULT CKvDisplayDataSink::BeginHost(IKvDataHost*, IMatrix*) {
    ++m_iDepth;
    // A running total that EndHost does not lower, unlike the depth.
    ++m_iHosts;
    return S_OK;
}

HRESULT CKvDisplayDataSink::AddPiece(IKvDbObject* i_ipPiece) {
    if (m_iDepth == 0)
        return E_FAIL;
    if (i_ipPiece == nullptr)
        return E_INVALIDARG;
    m_Pieces.push_back(Piece{CComPtr<IKvDbObject>(i_ipPiece), m_iDepth});
    return S_OK;
}

HRESULT CKvDisplayDataSink::EndHost() {
    if (m_iDepth == 0)
        return E_FAIL;
    --m_iDepth;
    return S_OK;
}

HRESULT CKvDisplayDataSink::WantPieces(IKvDataHost*, BOOL* io_pbWant) {
    if (io_pbWant == nullptr)
        return E_POINTER;
    *io_pbWant = VARIANT_TRUE;
    return S_OK;
}
