#include "tests/support/RecordBytes.h"

#include "host/stream/CKvHostStream.h"

#include <bit>
#include <cstdio>
#include <string>

CComPtr<IStream> NewHostStream() {
    CComPtr<IStream> stream;
    EXPECT_EQ(KvCreateHostStream(&stream), S_OK);
    return stream;
}

CComPtr<IStream> HostStreamOf(const Bytes& i_Bytes) {
    CComPtr<IStream> stream = NewHostStream();
    ULONG written = 0;
    stream->Write(i_Bytes.data(), static_cast<ULONG>(i_Bytes.size()), &written);
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    return stream;
}

Bytes StreamBytes(IStream* i_ipStream) {
    STATSTG stat{};
    i_ipStream->Stat(&stat, STATFLAG_NONAME);
    Bytes bytes(static_cast<std::size_t>(stat.cbSize.QuadPart));
    i_ipStream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    ULONG read = 0;
    i_ipStream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    bytes.resize(read);
    return bytes;
}

Bytes SavedRecord(IKvDbObject* i_ipObj) {
    CComPtr<IStream> stream = NewHostStream();
    EXPECT_EQ(i_ipObj->Save(nullptr, stream, nullptr), S_OK);
    return StreamBytes(stream);
}

Bytes Le32(LONG i_lValue) {
    const auto v = static_cast<DWORD>(i_lValue);
    return {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)};
}

Bytes Le16(SHORT i_sValue) {
    const auto v = static_cast<WORD>(i_sValue);
    return {BYTE(v), BYTE(v >> 8)};
}

Bytes LeF64(double i_dValue) {
    const auto bits = std::bit_cast<ULONGLONG>(i_dValue);
    Bytes out;
    for (int b = 0; b < 8; ++b)
        out.push_back(static_cast<BYTE>(bits >> (8 * b)));
    return out;
}

Bytes StreamString(std::u16string_view i_sText) {
    Bytes out = Le32(static_cast<LONG>((i_sText.size() + 1) * sizeof(char16_t)));
    for (const char16_t c : i_sText) {
        out.push_back(static_cast<BYTE>(c));
        out.push_back(static_cast<BYTE>(c >> 8));
    }
    out.insert(out.end(), {0, 0});
    return out;
}

Bytes GuidBytes(const GUID& i_Guid) {
    Bytes out = Le32(static_cast<LONG>(i_Guid.Data1));
    for (const Bytes& part : {Le16(static_cast<SHORT>(i_Guid.Data2)), Le16(static_cast<SHORT>(i_Guid.Data3))})
        out.insert(out.end(), part.begin(), part.end());
    out.insert(out.end(), i_Guid.Data4, i_Guid.Data4 + 8);
    return out;
}

Bytes Concat(std::initializer_list<Bytes> i_Parts) {
    Bytes out;
    for (const Bytes& part : i_Parts)
        out.insert(out.end(), part.begin(), part.end());
    return out;
}

::testing::AssertionResult SameBytes(const Bytes& i_Expected, const Bytes& i_Actual) {
    if (i_Expected == i_Actual)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < i_Expected.size() && at < i_Actual.size() && i_Expected[at] == i_Actual[at])
        ++at;
    auto around = [at](const Bytes& b) {
        std::string s;
        for (std::size_t i = at; i < b.size() && i < at + 12; ++i) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X ", b[i]);
            s += hex;
        }
        return s.empty() ? std::string("<end>") : s;
    };
    return ::testing::AssertionFailure()
           << "sizes " << i_Expected.size() << " (expected) and " << i_Actual.size()
           << " (actual); first difference at offset " << at << ": expected " << around(i_Expected)
           << "| actual " << around(i_Actual);
}
