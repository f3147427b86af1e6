// Loads arbitrary bytes as the whole record of a weld symbol, its weld records inside. A load that fails must
// leave the symbol's record as it was; what a load took must save, load again and save to the same bytes, and
// a loaded symbol must generate and draw (on a recording device) whatever its points, records and sizes hold.
#include "fuzz/FuzzObjectRecord.h"

#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbDimWeld.h"

#include <vector>

namespace {

CComPtr<IKvDbObject> NewWeld(IKvWeldStyle* i_ipStyle) {
    CComPtr<IKvDbDimWeld> weld;
    if (FAILED(KvCreateListObject(McfDbDimWeld, &weld)) || weld == nullptr)
        return nullptr;
    CComQIPtr<IKvDbObject> obj(weld);
    obj->SetStatus(0x40000000);
    weld->put_WeldStyle(i_ipStyle);
    return CComPtr<IKvDbObject>(obj);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        KvFuzzInstallHost();
        return true;
    }();
    (void)installed;
    CComPtr<IKvWeldStyle> style;
    if (FAILED(KvCreateListObject(McfWeldStyle, &style)) || style == nullptr)
        return 0;
    CComPtr<IKvDbObject> weld = NewWeld(style);
    CComPtr<IKvWeld> rec;
    if (weld == nullptr || FAILED(KvCreateListObject(McfWeld, &rec)) || rec == nullptr)
        return 0;
    CComQIPtr<IKvDbDimWeld> face(weld);
    CComPtr<IKvWeldColl> welds;
    face->get_Welds(&welds);
    rec->put_SupplementSymbol(0x3FF);
    rec->put_UpLeftText(CComBSTR(u"a5"));
    welds->AddTail(rec, nullptr);
    CComPtr<IKvIXYZColl> pts;
    face->get_LeaderPts(&pts);
    CComPtr<IXYZ> at;
    if (SUCCEEDED(KvCreateMathObject(MoXYZ, &at)) && at != nullptr) {
        at->PutXYZ(10, 10, 0);
        pts->AddTail(at, nullptr);
    }
    face->SetOverrideProperty(kWeldOvrScale, CComVariant(2.0));
    if (!KvFuzzLoad(weld, data, size))
        return 0;
    const std::vector<BYTE> taken = KvFuzzSaved(weld);
    CComPtr<IKvDbObject> again = NewWeld(style);
    if (again == nullptr || !KvFuzzLoad(again, taken.data(), taken.size()) || KvFuzzSaved(again) != taken)
        __builtin_trap();
    // What was loaded generates against a style of its own (the loaded reference may name none) and draws.
    face->put_WeldStyle(style);
    CComQIPtr<IKvDbEntity> entity(weld);
    if (entity->Generate() != S_OK)
        __builtin_trap();
    CComObject<CKvRecordingDevice>* device = nullptr;
    if (SUCCEEDED(CComObject<CKvRecordingDevice>::CreateInstance(&device))) {
        CComPtr<IKvGiDevice> held(static_cast<IKvGiDevice*>(device));
        device->SetWorldWindow(-1000, -1000, 1000, 1000);
        CComQIPtr<IKvDisplay>(weld)->Draw(held);
    }
    return 0;
}
