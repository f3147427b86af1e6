// Loads arbitrary bytes as the record of a roughness symbol. A load that fails must leave the symbol's record
// as it was; what a load took must save, load again and save to the same bytes, and a loaded symbol must
// generate, press and draw (on a recording device) whatever its points, texts, flags and sizes hold.
#include "fuzz/FuzzObjectRecord.h"
#include "src/symbol/rough/CKvDbDimRough.h"

#include "host/db/StyleObjects.h"
#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IKvDbEntity.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"

#include <vector>

namespace {

CComPtr<IKvDbObject> NewRough() {
    CComPtr<IKvDbObject> rough;
    if (FAILED(rough.CoCreateInstance(CLSID_KvDbDimRough)) || rough == nullptr)
        return nullptr;
    rough->SetStatus(0x40000000);
    CComQIPtr<IKvDbDimRough> face(rough);
    face->put_UpVal(CComBSTR(u"Ra 3.2"));
    face->SetOverrideProperty(kRoughOvrScale, CComVariant(2.0));
    face->SetOverrideProperty(kRoughOvrFontEName, CComVariant(u"simplex.shx"));
    return rough;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        KvFuzzInstallHost();
        return true;
    }();
    (void)installed;
    CComPtr<IKvDbObject> rough = NewRough();
    if (rough == nullptr || !KvFuzzLoad(rough, data, size))
        return 0;
    const std::vector<BYTE> taken = KvFuzzSaved(rough);
    CComPtr<IKvDbObject> again = NewRough();
    if (again == nullptr || !KvFuzzLoad(again, taken.data(), taken.size()) || KvFuzzSaved(again) != taken)
        __builtin_trap();
    // What was loaded generates, presses and draws with a style.
    CComQIPtr<IKvDbDimRough> face(rough);
    CComPtr<IUnknown> unk;
    CComQIPtr<IKvRoughStyle> style;
    if (SUCCEEDED(KvCreateRoughStyle(nullptr, &unk)))
        style = unk;
    face->put_RoughStyle(style);
    CComQIPtr<IKvDbEntity> entity(rough);
    if (entity == nullptr || entity->Generate() != S_OK || face->Press(0.5, 2.0) != S_OK)
        __builtin_trap();
    CComObject<CKvRecordingDevice>* device = nullptr;
    if (SUCCEEDED(CComObject<CKvRecordingDevice>::CreateInstance(&device))) {
        CComPtr<IKvGiDevice> held(static_cast<IKvGiDevice*>(device));
        device->SetWorldWindow(-1000, -1000, 1000, 1000);
        CComQIPtr<IKvDisplay>(rough)->Draw(held);
    }
    return 0;
}
