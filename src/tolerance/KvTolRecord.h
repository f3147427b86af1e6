// The records of the tolerance value objects: little-endian fields without tag, version or length, strings in
// the automation stream form (a 32-bit byte count that includes the terminator, then the UTF-16 code units
// and the terminator; an empty string is the count 2 and one zero).
//
// A record is read whole before an object takes any of it: every field is an exact read, every string length
// is bounded by what the stream still holds, and on any failure the stream goes back to where the record
// began and the reader's first error is kept.
#pragma once

#include "platform/com/CString.h"
#include "platform/com/Stream.h"

#include <vector>

class KvTolRecordReader {
public:
    explicit KvTolRecordReader(IStream* i_ipStream);

    SHORT I16();
    LONG I32();
    double F64();
    // A stored null string reads as the empty string.
    CString Str();
    // Marks the record damaged (a field out of its range).
    void Fail(HRESULT i_hr);

    bool Ok() const { return SUCCEEDED(m_hr); }
    // S_OK, or the first error with the stream back at the record's start.
    HRESULT Finish();

private:
    bool Bytes(void* o_pv, ULONG i_cb);

    IStream* m_ipStream;
    ULONGLONG m_start = 0;
    HRESULT m_hr = S_OK;
};

class KvTolRecordWriter {
public:
    void I16(SHORT i_sValue);
    void I32(LONG i_lValue);
    void F64(double i_dValue);
    void Str(const CString& i_sValue);
    // The whole record in one write: the stream's error, or STG_E_MEDIUMFULL when it took fewer bytes.
    HRESULT Write(IStream* i_ipStream) const;

private:
    std::vector<BYTE> m_bytes;
};
