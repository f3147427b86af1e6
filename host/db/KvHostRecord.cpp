#include "host/db/KvHostRecord.h"

#include "platform/com/StreamIo.h"

#include <bit>
#include <cstdint>

using pravel::com::AppendLittleEndian;
using pravel::com::ReadLittleEndian;

void CKvRecordWriter::I32(LONG i_lValue) {
    AppendLittleEndian(m_Bytes, static_cast<ULONG>(i_lValue), 4);
}

void CKvRecordWriter::F64(double i_dValue) {
    AppendLittleEndian(m_Bytes, std::bit_cast<ULONGLONG>(i_dValue), 8);
}

void CKvRecordWriter::Guid(const GUID& i_Guid) {
    AppendLittleEndian(m_Bytes, i_Guid.Data1, 4);
    AppendLittleEndian(m_Bytes, i_Guid.Data2, 2);
    AppendLittleEndian(m_Bytes, i_Guid.Data3, 2);
    m_Bytes.insert(m_Bytes.end(), std::begin(i_Guid.Data4), std::end(i_Guid.Data4));
}

void CKvRecordWriter::Str(std::u16string_view i_Text) {
    I32(static_cast<LONG>(i_Text.size()));
    for (char16_t c : i_Text)
        AppendLittleEndian(m_Bytes, c, 2);
}

HRESULT CKvRecordWriter::WriteTo(IStream* i_ipStream) const {
    if (i_ipStream == nullptr)
        return E_POINTER;
    return pravel::com::WriteRecord(i_ipStream, m_Bytes);
}

bool CKvRecordReader::U8(BYTE& o_Value) {
    if (Remaining() < 1)
        return false;
    o_Value = m_pData[m_nPos++];
    return true;
}

bool CKvRecordReader::I32(LONG& o_lValue) {
    if (Remaining() < 4)
        return false;
    o_lValue = static_cast<LONG>(static_cast<ULONG>(ReadLittleEndian(m_pData + m_nPos, 4)));
    m_nPos += 4;
    return true;
}

bool CKvRecordReader::F64(double& o_dValue) {
    if (Remaining() < 8)
        return false;
    o_dValue = std::bit_cast<double>(static_cast<ULONGLONG>(ReadLittleEndian(m_pData + m_nPos, 8)));
    m_nPos += 8;
    return true;
}

bool CKvRecordReader::Guid(GUID& o_Guid) {
    if (Remaining() < 16)
        return false;
    const BYTE* p = m_pData + m_nPos;
    o_Guid.Data1 = static_cast<DWORD>(ReadLittleEndian(p, 4));
    o_Guid.Data2 = static_cast<WORD>(ReadLittleEndian(p + 4, 2));
    o_Guid.Data3 = static_cast<WORD>(ReadLittleEndian(p + 6, 2));
    for (int i = 0; i < 8; ++i)
        o_Guid.Data4[i] = p[8 + i];
    m_nPos += 16;
    return true;
}

bool CKvRecordReader::Str(std::u16string& o_Text) {
    const std::size_t start = m_nPos;
    LONG count = 0;
    if (!I32(count))
        return false;
    if (count < 0 || static_cast<ULONG>(count) > kKvMaxRecordStringUnits ||
        Remaining() < 2 * static_cast<std::size_t>(count)) {
        m_nPos = start;
        return false;
    }
    o_Text.resize(static_cast<std::size_t>(count));
    for (char16_t& c : o_Text) {
        c = static_cast<char16_t>(ReadLittleEndian(m_pData + m_nPos, 2));
        m_nPos += 2;
    }
    return true;
}

bool CKvRecordReader::Skip(std::size_t i_nBytes) {
    if (Remaining() < i_nBytes)
        return false;
    m_nPos += i_nBytes;
    return true;
}

HRESULT CKvStreamRecordIn::Start() {
    if (m_ipStream == nullptr)
        return E_POINTER;
    return pravel::com::StreamPosition(m_ipStream, m_nStart, m_nRemaining);
}

HRESULT CKvStreamRecordIn::Read(std::vector<BYTE>& io_Bytes, ULONG i_cb) {
    if (m_nRemaining < i_cb)
        return E_FAIL;
    const std::size_t at = io_Bytes.size();
    io_Bytes.resize(at + i_cb);
    HRESULT hr = pravel::com::ReadExact(m_ipStream, io_Bytes.data() + at, i_cb);
    if (FAILED(hr)) {
        io_Bytes.resize(at);
        return hr;
    }
    m_nRemaining -= i_cb;
    return S_OK;
}

namespace {

template <class T>
HRESULT ReadField(CKvStreamRecordIn& io_In, ULONG i_cb, T& o_Value, bool (CKvRecordReader::*i_pfnRead)(T&)) {
    std::vector<BYTE> bytes;
    HRESULT hr = io_In.Read(bytes, i_cb);
    if (FAILED(hr))
        return hr;
    CKvRecordReader r(bytes);
    return (r.*i_pfnRead)(o_Value) ? S_OK : E_FAIL;
}

} // namespace

HRESULT CKvStreamRecordIn::ReadU8(BYTE& o_Value) {
    return ReadField(*this, 1, o_Value, &CKvRecordReader::U8);
}

HRESULT CKvStreamRecordIn::ReadI32(LONG& o_lValue) {
    return ReadField(*this, 4, o_lValue, &CKvRecordReader::I32);
}

HRESULT CKvStreamRecordIn::ReadF64(double& o_dValue) {
    return ReadField(*this, 8, o_dValue, &CKvRecordReader::F64);
}

HRESULT CKvStreamRecordIn::ReadGuid(GUID& o_Guid) {
    return ReadField(*this, 16, o_Guid, &CKvRecordReader::Guid);
}

HRESULT CKvStreamRecordIn::ReadStr(std::u16string& o_Text) {
    LONG count = 0;
    HRESULT hr = ReadI32(count);
    if (FAILED(hr))
        return hr;
    if (count < 0 || static_cast<ULONG>(count) > kKvMaxRecordStringUnits)
        return E_FAIL;
    std::vector<BYTE> bytes;
    CKvRecordWriter w;
    w.I32(count);
    bytes = w.Data();
    hr = Read(bytes, static_cast<ULONG>(count) * 2);
    if (FAILED(hr))
        return hr;
    CKvRecordReader r(bytes);
    return r.Str(o_Text) ? S_OK : E_FAIL;
}

HRESULT CKvStreamRecordIn::ReadFixed(std::vector<BYTE>& o_Bytes, ULONG i_cb) {
    HRESULT hr = Start();
    if (FAILED(hr))
        return hr;
    o_Bytes.clear();
    hr = Read(o_Bytes, i_cb);
    return FAILED(hr) ? Fail(hr) : S_OK;
}

HRESULT CKvStreamRecordIn::Fail(HRESULT i_hr) {
    pravel::com::RestorePosition(m_ipStream, m_nStart);
    return i_hr;
}

HRESULT KvGetText(std::u16string_view i_Text, BSTR* o_pbsText) {
    if (o_pbsText == nullptr)
        return E_POINTER;
    *o_pbsText = nullptr;
    if (i_Text.empty())
        return S_OK;
    *o_pbsText = pravel::com::BstrAlloc(i_Text);
    return *o_pbsText != nullptr ? S_OK : E_OUTOFMEMORY;
}

HRESULT KvPutText(std::u16string& o_Text, BSTR i_bsText) {
    if (SysStringLen(i_bsText) > kKvMaxRecordStringUnits)
        return E_INVALIDARG;
    o_Text.assign(pravel::com::BstrView(i_bsText));
    return S_OK;
}
