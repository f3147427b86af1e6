// Loads arbitrary bytes as a weld record. A load that fails must leave the record's bytes as they were;
// what a load took must save, load again and save to the same bytes.
#include "host/factory/CKvClassFactoryList.h"
#include "host/kv/CKvGlobalData.h"
#include "host/stream/CKvHostStream.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DllExports.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvWeld.h"

#include <vector>

namespace {

CComPtr<IStream> StreamOf(const uint8_t* i_pData, size_t i_nSize) {
    CComPtr<IStream> stream;
    if (FAILED(KvCreateHostStream(&stream)))
        return stream;
    ULONG written = 0;
    stream->Write(i_pData, static_cast<ULONG>(i_nSize), &written);
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    return stream;
}

std::vector<BYTE> WeldBytes(IKvWeld* i_ipWeld) {
    CComPtr<IStream> stream;
    KvCreateHostStream(&stream);
    i_ipWeld->Save(nullptr, stream, nullptr);
    ULARGE_INTEGER end{};
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_END, &end);
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    std::vector<BYTE> bytes(static_cast<std::size_t>(end.QuadPart));
    ULONG read = 0;
    stream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    bytes.resize(read);
    return bytes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        CComPtr<IUnknown> unk;
        CComPtr<IKvClassFactoryList> factory;
        if (SUCCEEDED(KvCreateClassFactoryList(nullptr, &unk)))
            unk.QueryInterface(&factory);
        CKvGlobalData::SetCCFL(factory);
        // The records are served by class id.
        DWORD cookie = 0;
        CoRegisterInprocServer(&DllGetClassObject, &cookie);
        return true;
    }();
    (void)installed;
    CComPtr<IKvWeld> weld, again;
    if (FAILED(KvCreateListObject(McfWeld, &weld)) || FAILED(KvCreateListObject(McfWeld, &again)))
        return 0;
    weld->put_Caption(CComBSTR(u"note"));
    weld->put_DotLine(1);
    const std::vector<BYTE> before = WeldBytes(weld);
    if (FAILED(weld->Load(nullptr, StreamOf(data, size), nullptr))) {
        if (WeldBytes(weld) != before)
            __builtin_trap();
        return 0;
    }
    const std::vector<BYTE> taken = WeldBytes(weld);
    if (FAILED(again->Load(nullptr, StreamOf(taken.data(), taken.size()), nullptr)) ||
        WeldBytes(again) != taken)
        __builtin_trap();
    return 0;
}
