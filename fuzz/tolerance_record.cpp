// Loads arbitrary bytes as the record of each tolerance value object; a load that fails must leave the
// object's saved record as it was, the record of one that succeeds must load again to the same record, and a
// loaded object must build its texts.
#include "src/tolerance/CKvDbDimAngTol.h"
#include "src/tolerance/CKvDbDimAssemTol.h"
#include "src/tolerance/CKvDbDimDevTol.h"
#include "src/tolerance/CKvDbDimSymTol.h"

#include "host/factory/CKvClassFactoryList.h"
#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvDimStyle.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/Stream.h"

#include <cstdlib>
#include <vector>

namespace {

std::vector<BYTE> Saved(IKvDbDimTol* i_ipTol) {
    CComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    std::vector<BYTE> bytes;
    if (SUCCEEDED(i_ipTol->Save(stream)))
        GetMemoryStreamBytes(stream, &bytes);
    return bytes;
}

template <class T>
void LoadAndSave(const uint8_t* data, size_t size, IKvDimStyle* style) {
    CComObject<T>* object = nullptr;
    if (FAILED(CComObject<T>::CreateInstance(&object)))
        return;
    CComPtr<IKvDbDimTol> tol(object);
    const std::vector<BYTE> before = Saved(tol);
    CComPtr<IStream> stream;
    if (FAILED(CMemoryStream::Create(data, size, &stream)))
        return;
    if (FAILED(tol->Load(stream))) {
        if (Saved(tol) != before)
            std::abort();
        return;
    }
    // What was taken loads again to the same record.
    const std::vector<BYTE> after = Saved(tol);
    CComObject<T>* again = nullptr;
    if (FAILED(CComObject<T>::CreateInstance(&again)))
        return;
    CComPtr<IKvDbDimTol> copy(again);
    CComPtr<IStream> saved;
    if (FAILED(CMemoryStream::Create(after.data(), after.size(), &saved)) || FAILED(copy->Load(saved)) ||
        Saved(copy) != after)
        std::abort();
    CComBSTR text(u"50");
    tol->AddTolText(style, &text, VARIANT_TRUE);
    tol->AddAngTolText(style, &text, VARIANT_FALSE);
    CComBSTR plain;
    tol->GetTolString(style, &plain, VARIANT_FALSE);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CComPtr<IKvDimStyle> style = [] {
        CComPtr<IUnknown> unk;
        CComPtr<IKvClassFactoryList> factory;
        if (SUCCEEDED(KvCreateClassFactoryList(nullptr, &unk)))
            unk.QueryInterface(&factory);
        CKvGlobalData::SetCCFL(factory);
        CComPtr<IUnknown> made;
        CComPtr<IKvDimStyle> s;
        if (factory && SUCCEEDED(factory->CreateDbObject(DoDimStyle, nullptr, &made)) && made)
            made.QueryInterface(&s);
        return s;
    }();
    LoadAndSave<CKvDbDimDevTol>(data, size, style);
    LoadAndSave<CKvDbDimSymTol>(data, size, style);
    LoadAndSave<CKvDbDimAssemTol>(data, size, style);
    LoadAndSave<CKvDbDimAngTol>(data, size, style);
    return 0;
}
