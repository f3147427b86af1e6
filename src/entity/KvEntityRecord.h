// The outer layout of a persisted entity record and the field I/O its writers and readers share. Integers are
// little-endian and written field by field; a class id is 16 bytes in GUID memory order (Data1, Data2, Data3
// little-endian, then the 8 bytes of Data4).
//
//   DbObjectHeader (25 bytes)   class id, id value (int32), owner's id value or 0 (int32), flag byte
//   extension-data flag (byte)  1: the extension-data manager's own record follows; 0: nothing follows
//   DbObjectDataBlock           int32 byte count of what follows it, then the class's data
//   DbProxyRecord               proxy-capable classes only
//
// Every read checks its bytes: a short stream fails (E_FAIL or the stream's error) without applying anything.
#pragma once

#include "platform/com/Guid.h"
#include "platform/com/Stream.h"

#include <utility>

// Flag bytes of the header.
inline constexpr BYTE KVDB_HEADER_OWN = 1;       // written with the object's own class id
inline constexpr BYTE KVDB_HEADER_PROXY = 3;     // written by a proxy-capable class, with its own class id
inline constexpr BYTE KVDB_HEADER_WRAPPER = 100; // the class id is the run-time extension wrapper's
inline constexpr ULONG kKvDbObjectHeaderSize = 25;

struct KvDbObjectHeader {
    CLSID clsid{};
    LONG lID = 0;
    LONG lOwnerID = 0;
    BYTE byFlag = KVDB_HEADER_OWN;
};

HRESULT KvWriteDbObjectHeader(IStream* i_ipStream, const KvDbObjectHeader& i_Header);
HRESULT KvReadDbObjectHeader(IStream* i_ipStream, KvDbObjectHeader& o_Header);

HRESULT KvWriteByte(IStream* i_ipStream, BYTE i_Value);
HRESULT KvReadByte(IStream* i_ipStream, BYTE& o_Value);
HRESULT KvWriteShort(IStream* i_ipStream, SHORT i_sValue);
HRESULT KvReadShort(IStream* i_ipStream, SHORT& o_sValue);
HRESULT KvWriteLong(IStream* i_ipStream, LONG i_lValue);
HRESULT KvReadLong(IStream* i_ipStream, LONG& o_lValue);
// IEEE 754 binary64, little-endian.
HRESULT KvWriteDouble(IStream* i_ipStream, double i_dValue);
HRESULT KvReadDouble(IStream* i_ipStream, double& o_dValue);
HRESULT KvWriteGuid(IStream* i_ipStream, const GUID& i_Guid);
HRESULT KvReadGuid(IStream* i_ipStream, GUID& o_Guid);

// The stream's position, and a seek to a position from the start.
HRESULT KvTell(IStream* i_ipStream, ULONGLONG& o_nPosition);
HRESULT KvSeekTo(IStream* i_ipStream, ULONGLONG i_nPosition);

// DbObjectDataBlock. Writing: a zero placeholder, the class's data, then the count of the bytes between the
// placeholder and the stream position after the data is written over the placeholder and the stream goes back
// to the block's end; a record written into the middle of a stream is right. Reading: the count is checked
// against the bytes left in the stream before the class's data is read; reading more than the count fails
// (E_FAIL), reading less leaves the rest unread, and the stream ends up at the block's end.
class CKvDataBlockWriter {
public:
    HRESULT Begin(IStream* i_ipStream);
    HRESULT End();

private:
    IStream* m_ipStream = nullptr;
    ULONGLONG m_nStart = 0;
};

class CKvDataBlockReader {
public:
    HRESULT Begin(IStream* i_ipStream);
    HRESULT End();

private:
    IStream* m_ipStream = nullptr;
    ULONGLONG m_nDataStart = 0;
    ULONGLONG m_nLength = 0;
};

template <class SaveFn>
HRESULT KvSaveDataBlock(IStream* i_ipStream, SaveFn&& i_SaveData) {
    CKvDataBlockWriter block;
    HRESULT hr = block.Begin(i_ipStream);
    if (SUCCEEDED(hr))
        hr = std::forward<SaveFn>(i_SaveData)();
    return SUCCEEDED(hr) ? block.End() : hr;
}

template <class LoadFn>
HRESULT KvLoadDataBlock(IStream* i_ipStream, LoadFn&& i_LoadData) {
    CKvDataBlockReader block;
    HRESULT hr = block.Begin(i_ipStream);
    if (SUCCEEDED(hr))
        hr = std::forward<LoadFn>(i_LoadData)();
    return SUCCEEDED(hr) ? block.End() : hr;
}
