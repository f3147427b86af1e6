// Loads arbitrary bytes as the whole record of a section cut. A load that fails must leave the cut's record
// as it was; what a load took must save, load again and save to the same bytes, and a loaded cut must
// generate and draw (on a recording device) whatever its points, letters and sizes hold.
#include "fuzz/FuzzObjectRecord.h"

#include "host/db/StyleObjects.h"
#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvSymbolStyles.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbDimCuts.h"

#include <vector>

namespace {

CComPtr<IKvDbObject> NewCut(IKvCutsStyle* i_ipStyle) {
    CComPtr<IKvDbDimCuts> cut;
    if (FAILED(KvCreateByClsid(CLSID_KvDbDimCuts, &cut)) || cut == nullptr)
        return nullptr;
    CComQIPtr<IKvDbObject> obj(cut);
    obj->SetStatus(0x40000000);
    cut->put_CutsStyle(i_ipStyle);
    return CComPtr<IKvDbObject>(obj);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        KvFuzzInstallHost();
        return true;
    }();
    (void)installed;
    CComPtr<IKvCutsStyle> style;
    if (FAILED(KvCreateByClsid(CLSID_KvCutsStyle, &style)) || style == nullptr)
        return 0;
    style->put_PlaneLineVisibleState(1);
    style->put_ArrowOffsetType(1);
    CComPtr<IKvDbObject> cut = NewCut(style);
    if (cut == nullptr)
        return 0;
    CComQIPtr<IKvDbDimCuts> face(cut);
    face->AddCutsPtCoord(0, 0, 0);
    face->AddCutsPtCoord(20, 0, 0);
    CComPtr<IXYZ> at;
    if (SUCCEEDED(KvCreateMathObject(MoXYZ, &at)) && at != nullptr)
        face->AddCutsText(at, CComBSTR(u"A"));
    face->SetOverrideProperty(kCutsOvrScale, CComVariant(2.0));
    if (!KvFuzzLoad(cut, data, size))
        return 0;
    const std::vector<BYTE> taken = KvFuzzSaved(cut);
    CComPtr<IKvDbObject> again = NewCut(style);
    if (again == nullptr || !KvFuzzLoad(again, taken.data(), taken.size()) || KvFuzzSaved(again) != taken)
        __builtin_trap();
    // What was loaded generates against a style of its own (the loaded reference may name none) and draws.
    face->put_CutsStyle(style);
    CComQIPtr<IKvDbEntity> entity(cut);
    const HRESULT hr = entity->Generate();
    if (hr != S_OK)
        __builtin_trap();
    CComObject<CKvRecordingDevice>* device = nullptr;
    if (SUCCEEDED(CComObject<CKvRecordingDevice>::CreateInstance(&device))) {
        CComPtr<IKvGiDevice> held(static_cast<IKvGiDevice*>(device));
        device->SetWorldWindow(-1000, -1000, 1000, 1000);
        CComQIPtr<IKvDisplay>(cut)->Draw(held);
    }
    return 0;
}
