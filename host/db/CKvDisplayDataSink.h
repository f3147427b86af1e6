// CKvDisplayDataSink: the host's sink of emitted display data (IKvDisplayDataSink), which keeps every piece
// it is handed, in order, with the depth of host nesting at which it came, and wants every host's pieces.
#pragma once

#include "host/idl/IKvDataHost.h"
#include "host/idl/IKvDbObject.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "platform/com/ComPtr.h"

#include <vector>

class CKvDisplayDataSink : public CKvHostObjectRoot, public IDispatchImpl<IKvDisplayDataSink> {
public:
    BEGIN_COM_MAP(CKvDisplayDataSink)
    COM_INTERFACE_ENTRY(IKvDisplayDataSink)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    struct Piece {
        CComPtr<IKvDbObject> ipObj;
        int iDepth = 0;
    };

    HRESULT BeginHost(IKvDataHost* i_ipHost, IMatrix* i_ipMat) override;
    HRESULT AddPiece(IKvDbObject* i_ipPiece) override;
    HRESULT EndHost() override;
    HRESULT WantPieces(IKvDataHost* i_ipHost, BOOL* io_pbWant) override;

    const std::vector<Piece>& Pieces() const { return m_Pieces; }
    int HostsOpened() const { return m_iHosts; }
    int Depth() const { return m_iDepth; }

private:
    std::vector<Piece> m_Pieces;
    int m_iDepth = 0;
    int m_iHosts = 0;
};

HRESULT KvCreateDisplayDataSink(IUnknown* i_ipOuter, IUnknown** o_ppObj);
