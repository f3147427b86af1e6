// Loads arbitrary bytes as the record of a datum symbol. A load that fails must leave the symbol's record as
// it was; what a load took must save, load again and save to the same bytes, and a loaded symbol must
// generate and draw (on a recording device) whatever its points, texts and sizes hold.
#include "fuzz/FuzzObjectRecord.h"
#include "src/symbol/datum/CKvDbDimDatum.h"

#include "host/db/StyleObjects.h"
#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IKvDbEntity.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"

#include <vector>

namespace {

CComPtr<IKvDbObject> NewDatum() {
    CComPtr<IKvDbObject> datum;
    if (FAILED(datum.CoCreateInstance(CLSID_KvDbDimDatum)) || datum == nullptr)
        return nullptr;
    datum->SetStatus(0x40000000);
    CComQIPtr<IKvDbDimDatum> face(datum);
    face->put_DatumName(CComBSTR(u"A"));
    face->SetOverrideProperty(kDatumOvrScale, CComVariant(2.0));
    return datum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        KvFuzzInstallHost();
        return true;
    }();
    (void)installed;
    CComPtr<IKvDbObject> datum = NewDatum();
    if (datum == nullptr || !KvFuzzLoad(datum, data, size))
        return 0;
    const std::vector<BYTE> taken = KvFuzzSaved(datum);
    CComPtr<IKvDbObject> again = NewDatum();
    if (again == nullptr || !KvFuzzLoad(again, taken.data(), taken.size()) || KvFuzzSaved(again) != taken)
        __builtin_trap();
    // What was loaded generates and draws with a style.
    CComQIPtr<IKvDbDimDatum> face(datum);
    CComPtr<IUnknown> unk;
    CComQIPtr<IKvDatumStyle> style;
    if (SUCCEEDED(KvCreateDatumStyle(nullptr, &unk)))
        style = unk;
    face->put_DatumStyle(style);
    CComQIPtr<IKvDbEntity> entity(datum);
    if (entity == nullptr || entity->Generate() != S_OK)
        __builtin_trap();
    CComObject<CKvRecordingDevice>* device = nullptr;
    if (SUCCEEDED(CComObject<CKvRecordingDevice>::CreateInstance(&device))) {
        CComPtr<IKvGiDevice> held(static_cast<IKvGiDevice*>(device));
        device->SetWorldWindow(-1000, -1000, 1000, 1000);
        CComQIPtr<IKvDisplay>(datum)->Draw(held);
    }
    return 0;
}
