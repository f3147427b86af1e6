#include "host/kv/CKvGlobalData.h"

#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvFiler.h"
#include "host/stream/CKvStreamFiler.h"

#include <atomic>

HRESULT KvHostStreamFilerMaker(IStream* i_ipStream, IUnknown** o_ppFiler);

namespace {

struct GlobalData {
    IUnknown* ccfl = nullptr;
    IKvClassFactoryList* ccflList = nullptr; // ccfl as the factory interface it was installed as
    std::atomic<std::uint64_t> ccflGeneration{1};
    IUnknown* fontLib = nullptr;
    std::atomic<std::uint64_t> fontLibGeneration{1};
    IUnknown* printMgr = nullptr;
    PFNKVGENSTREAMFILER filerMaker = &KvHostStreamFilerMaker;
};

// Never destroyed (see the header).
GlobalData& Data() {
    static GlobalData* data = new GlobalData;
    return *data;
}

void Install(IUnknown*& slot, IUnknown* obj, std::atomic<std::uint64_t>* generation = nullptr) {
    if (obj != nullptr)
        obj->AddRef();
    IUnknown* old = slot;
    slot = obj;
    // Before the old object goes: what was derived from it is stale from here on.
    if (generation != nullptr)
        generation->fetch_add(1, std::memory_order_acq_rel);
    if (old != nullptr)
        old->Release();
}

BOOL Deliver(IUnknown* slot, IUnknown** out) {
    if (out == nullptr)
        return FALSE;
    *out = nullptr;
    if (slot == nullptr)
        return FALSE;
    return SUCCEEDED(slot->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(out))) && *out != nullptr;
}

} // namespace

BOOL CKvGlobalData::GetCCFL(IUnknown** o_ppCCFL) {
    return Deliver(Data().ccfl, o_ppCCFL);
}
void CKvGlobalData::SetCCFL(IKvClassFactoryList* i_ipCCFL) {
    Data().ccflList = i_ipCCFL;
    Install(Data().ccfl, i_ipCCFL, &Data().ccflGeneration);
}
std::uint64_t CKvGlobalData::GetCCFLGeneration() {
    return Data().ccflGeneration.load(std::memory_order_acquire);
}
IKvClassFactoryList* CKvGlobalData::PeekCCFL() {
    return Data().ccflList;
}

BOOL CKvGlobalData::GetFontlib(IUnknown** o_ppFontLib) {
    return Deliver(Data().fontLib, o_ppFontLib);
}
void CKvGlobalData::SetFontlib(IUnknown* i_ipFontLib) {
    Install(Data().fontLib, i_ipFontLib, &Data().fontLibGeneration);
}
std::uint64_t CKvGlobalData::GetFontlibGeneration() {
    return Data().fontLibGeneration.load(std::memory_order_acquire);
}

BOOL CKvGlobalData::GetPrintManger(IUnknown** o_ppPrintMgr) {
    return Deliver(Data().printMgr, o_ppPrintMgr);
}
void CKvGlobalData::SetPrintManger(IUnknown* i_ipPrintMgr) {
    Install(Data().printMgr, i_ipPrintMgr);
}

// The host's own filer bound to the stream: the maker until a host installs another.
HRESULT KvHostStreamFilerMaker(IStream* i_ipStream, IUnknown** o_ppFiler) {
    IKvFiler* filer = nullptr;
    HRESULT hr = KvGenStreamFiler(i_ipStream, &filer);
    *o_ppFiler = filer;
    return hr;
}

BOOL CKvGlobalData::GenIStreamFiler(IStream* i_ipStream, IUnknown** o_ppFiler) {
    if (o_ppFiler == nullptr)
        return FALSE;
    *o_ppFiler = nullptr;
    PFNKVGENSTREAMFILER maker = Data().filerMaker;
    if (i_ipStream == nullptr || maker == nullptr)
        return FALSE;
    IUnknown* filer = nullptr;
    if (FAILED(maker(i_ipStream, &filer)) || filer == nullptr) {
        if (filer != nullptr)
            filer->Release();
        return FALSE;
    }
    *o_ppFiler = filer;
    return TRUE;
}

void CKvGlobalData::SetStreamFilerMaker(PFNKVGENSTREAMFILER i_pfnMaker) {
    Data().filerMaker = i_pfnMaker;
}

GUID CKvGlobalData::GetKvAppID() {
    return kKvAppID;
}

void CKvGlobalData::ResetForTests() {
    GlobalData& d = Data();
    d.ccflList = nullptr;
    Install(d.ccfl, nullptr, &d.ccflGeneration);
    Install(d.fontLib, nullptr, &d.fontLibGeneration);
    Install(d.printMgr, nullptr);
    d.filerMaker = &KvHostStreamFilerMaker;
}
