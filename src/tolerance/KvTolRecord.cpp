#include "src/tolerance/KvTolRecord.h"

#include "platform/com/StreamIo.h"

#include <bit>

using pravel::com::AppendLittleEndian;
using pravel::com::ReadLittleEndian;

KvTolRecordReader::KvTolRecordReader(IStream* i_ipStream) : m_ipStream(i_ipStream) {
    if (m_ipStream == nullptr) {
        m_hr = E_POINTER;
        return;
    }
    ULONGLONG remaining = 0;
    m_hr = pravel::com::StreamPosition(m_ipStream, m_start, remaining);
}

bool KvTolRecordReader::Bytes(void* o_pv, ULONG i_cb) {
    if (Ok())
        m_hr = pravel::com::ReadExact(m_ipStream, o_pv, i_cb);
    return Ok();
}

SHORT KvTolRecordReader::I16() {
    BYTE b[2]{};
    return Bytes(b, sizeof b) ? static_cast<SHORT>(ReadLittleEndian(b, sizeof b)) : SHORT(0);
}

LONG KvTolRecordReader::I32() {
    BYTE b[4]{};
    return Bytes(b, sizeof b) ? static_cast<LONG>(static_cast<ULONG>(ReadLittleEndian(b, sizeof b))) : 0;
}

double KvTolRecordReader::F64() {
    BYTE b[8]{};
    return Bytes(b, sizeof b) ? std::bit_cast<double>(ReadLittleEndian(b, sizeof b)) : 0.0;
}

CString KvTolRecordReader::Str() {
    if (!Ok())
        return CString();
    BSTR b = nullptr;
    m_hr = pravel::com::ReadBstrStreamForm(m_ipStream, &b);
    if (!Ok())
        return CString();
    CString s(pravel::com::BstrView(b));
    SysFreeString(b);
    return s;
}

void KvTolRecordReader::Fail(HRESULT i_hr) {
    if (Ok())
        m_hr = i_hr;
}

HRESULT KvTolRecordReader::Finish() {
    if (!Ok() && m_ipStream != nullptr && m_hr != E_POINTER)
        pravel::com::RestorePosition(m_ipStream, m_start);
    return m_hr;
}

void KvTolRecordWriter::I16(SHORT i_sValue) {
    AppendLittleEndian(m_bytes, static_cast<USHORT>(i_sValue), 2);
}

void KvTolRecordWriter::I32(LONG i_lValue) {
    AppendLittleEndian(m_bytes, static_cast<ULONG>(i_lValue), 4);
}

void KvTolRecordWriter::F64(double i_dValue) {
    AppendLittleEndian(m_bytes, std::bit_cast<ULONGLONG>(i_dValue), 8);
}

void KvTolRecordWriter::Str(const CString& i_sValue) {
    const auto units = static_cast<ULONG>(i_sValue.GetLength());
    AppendLittleEndian(m_bytes, (units + 1) * sizeof(OLECHAR), 4);
    for (int i = 0; i < i_sValue.GetLength(); ++i)
        AppendLittleEndian(m_bytes, i_sValue.GetString()[i], 2);
    AppendLittleEndian(m_bytes, 0, 2);
}

HRESULT KvTolRecordWriter::Write(IStream* i_ipStream) const {
    if (i_ipStream == nullptr)
        return E_POINTER;
    return pravel::com::WriteRecord(i_ipStream, m_bytes);
}
