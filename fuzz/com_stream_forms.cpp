// Reads arbitrary bytes as a sequence of stream records (strings and variants) and writes each one back.
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CComPtr<IStream> in;
    if (FAILED(CMemoryStream::Create(data, size, &in)))
        return 0;
    CComPtr<IStream> out;
    CreateStreamOnHGlobal(nullptr, TRUE, &out);
    for (int i = 0; i < 64; ++i) {
        CComVariant v;
        if (SUCCEEDED(v.ReadFromStream(in)))
            v.WriteToStream(out);
        CComBSTR s;
        if (FAILED(s.ReadFromStream(in)))
            break;
        s.WriteToStream(out);
    }
    return 0;
}
