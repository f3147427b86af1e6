// IKvDataHost and IKvDisplayDataSink: how an entity that holds generated pieces (a dimension, a symbol)
// hands them, one by one, to a sink of the host, descending into pieces that hold pieces themselves.
// IKvDataHost is answered by the library's dimension and symbol classes; the host's sink (CKvDisplayDataSink)
// collects what it is handed.
#pragma once

#include "platform/com/Dispatch.h"

struct IMatrix;
struct IKvDbObject;
struct IKvDisplayDataSink;

struct IKvDataHost : IDispatch {
    PRAVEL_UUID(IKvDataHost, "{D98B7D3D-33F0-4403-9ACC-44B41ECC3FB4}");

    virtual HRESULT EmitDisplayData(IKvDisplayDataSink* i_ipSink) = 0;

protected:
    ~IKvDataHost() = default;
};

struct IKvDisplayDataSink : IDispatch {
    PRAVEL_UUID(IKvDisplayDataSink, "{6B2D8E40-1F7C-4A93-B5E6-0C9A3D71F28E}");

    // Opens a host (the matrix places its pieces; the identity for a dimension); hosts nest.
    virtual HRESULT BeginHost(IKvDataHost* i_ipHost, IMatrix* i_ipMat) = 0;
    // One piece of the open host (E_FAIL when no host is open).
    virtual HRESULT AddPiece(IKvDbObject* i_ipPiece) = 0;
    // Closes the open host (E_FAIL when none is open).
    virtual HRESULT EndHost() = 0;
    // Whether the pieces of the host are wanted; *io_pbWant comes preset to VARIANT_TRUE.
    virtual HRESULT WantPieces(IKvDataHost* i_ipHost, BOOL* io_pbWant) = 0;

protected:
    ~IKvDisplayDataSink() = default;
};
