#include "tests/support/ObjectRecord.h"

#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"

#include <gtest/gtest.h>

std::vector<BYTE> KvSavedRecord(IKvDbObject* i_ipObj) {
    CComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    EXPECT_EQ(i_ipObj->Save(nullptr, stream, nullptr), S_OK);
    std::vector<BYTE> bytes;
    GetMemoryStreamBytes(stream, &bytes);
    return bytes;
}

HRESULT KvLoadRecord(IKvDbObject* i_ipObj, const std::vector<BYTE>& i_Bytes) {
    CComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    stream->Write(i_Bytes.data(), static_cast<ULONG>(i_Bytes.size()), nullptr);
    stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_SET, nullptr);
    return i_ipObj->Load(nullptr, stream, nullptr);
}
