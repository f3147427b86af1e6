// IKvFiler: the host's typed writer and reader on a stream. Host records (points, matrices) save and load
// themselves through it; it writes at the stream's own position, so its values interleave with the fields
// the library writes directly to the same stream.
//
// Values are little-endian: a double as its 8 IEEE 754 bytes, a LONG as 4 bytes two's complement; bytes as
// they are. A read that finds fewer bytes than the value needs fails (E_FAIL or the stream's error) and, on
// a stream that can tell its size, consumes nothing. Null out-pointers give E_POINTER.
#pragma once

#include "platform/com/Dispatch.h"

struct IKvFiler : IDispatch {
    PRAVEL_UUID(IKvFiler, "{2F6DD8D0-4A88-4639-9408-24F7FF44BC3F}");

    virtual HRESULT WriteDouble(double i_dValue) = 0;
    virtual HRESULT ReadDouble(double* o_pdValue) = 0;
    virtual HRESULT WriteLong(LONG i_lValue) = 0;
    virtual HRESULT ReadLong(LONG* o_plValue) = 0;
    // i_pData may be null only when i_cbData is 0.
    virtual HRESULT WriteBytes(const BYTE* i_pData, ULONG i_cbData) = 0;
    // Reads exactly i_cbData bytes.
    virtual HRESULT ReadBytes(BYTE* o_pData, ULONG i_cbData) = 0;

protected:
    ~IKvFiler() = default;
};
