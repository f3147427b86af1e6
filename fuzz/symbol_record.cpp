// Loads arbitrary bytes as the records of the drafting symbols: a geometric tolerance row, a weld record, an
// override map (with the key tables of the frame, the section cut, the weld symbol and the datum symbol) and
// a whole frame entity. A load that fails must leave the object's record as it was; what a load took must
// save, load again and save to the same bytes, and a loaded frame must generate and draw (on a recording
// device) whatever its rows, points and sizes hold.
#include "fuzz/FuzzObjectRecord.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/cuts/CKvDbDimCuts.h"
#include "src/symbol/datum/CKvDbDimDatum.h"
#include "src/symbol/frame/CKvDbDimGeoTol.h"
#include "src/symbol/rough/CKvDbDimRough.h"
#include "src/symbol/weld/CKvDbDimWeld.h"

#include "host/factory/CKvClassFactoryList.h"
#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IKvDbEntity.h"
#include "host/kv/CKvGlobalData.h"
#include "host/stream/CKvHostStream.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DllExports.h"

#include <span>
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

std::vector<BYTE> BytesOf(IStream* i_ipStream) {
    ULARGE_INTEGER end{};
    i_ipStream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_END, &end);
    i_ipStream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    std::vector<BYTE> bytes(static_cast<std::size_t>(end.QuadPart));
    ULONG read = 0;
    i_ipStream->Read(bytes.data(), static_cast<ULONG>(bytes.size()), &read);
    bytes.resize(read);
    return bytes;
}

template <class T>
std::vector<BYTE> RecordBytes(T* i_ipRecord) {
    CComPtr<IStream> stream;
    KvCreateHostStream(&stream);
    i_ipRecord->Save(nullptr, stream, nullptr);
    return BytesOf(stream);
}

// The bytes loaded into a filled record (a row or a weld record): a failed load leaves its bytes as they
// were, and what a load took loads into a second record to the same bytes.
template <class T>
void ValueRecord(T* i_ipRecord, T* i_ipAgain, const uint8_t* i_pData, size_t i_nSize) {
    const std::vector<BYTE> before = RecordBytes(i_ipRecord);
    if (FAILED(i_ipRecord->Load(nullptr, StreamOf(i_pData, i_nSize), nullptr))) {
        if (RecordBytes(i_ipRecord) != before)
            __builtin_trap();
        return;
    }
    const std::vector<BYTE> taken = RecordBytes(i_ipRecord);
    if (FAILED(i_ipAgain->Load(nullptr, StreamOf(taken.data(), taken.size()), nullptr)) ||
        RecordBytes(i_ipAgain) != taken)
        __builtin_trap();
}

void Row(const uint8_t* i_pData, size_t i_nSize) {
    CComPtr<IKvGeoTol> row, again;
    if (FAILED(KvCreateDbObject(DoGeoTol, &row)) || FAILED(KvCreateDbObject(DoGeoTol, &again)))
        return;
    row->put_Datum1(CComBSTR(u"A"));
    ValueRecord(row.p, again.p, i_pData, i_nSize);
}

void Weld(const uint8_t* i_pData, size_t i_nSize) {
    CComPtr<IKvWeld> weld, again;
    if (FAILED(KvCreateListObject(McfWeld, &weld)) || FAILED(KvCreateListObject(McfWeld, &again)))
        return;
    weld->put_Caption(CComBSTR(u"note"));
    weld->put_DotLine(1);
    ValueRecord(weld.p, again.p, i_pData, i_nSize);
}

std::vector<BYTE> MapBytes(const CKvSymbolOverrideMap& i_Map) {
    CComPtr<IStream> stream;
    KvCreateHostStream(&stream);
    i_Map.Save(stream, nullptr);
    return BytesOf(stream);
}

void OverrideMap(std::span<const KvOverrideKey> i_Keys, const uint8_t* i_pData, size_t i_nSize) {
    CKvSymbolOverrideMap map(i_Keys);
    CKvSymbolOverrideMap::Entries entries;
    if (FAILED(map.Read(StreamOf(i_pData, i_nSize), nullptr, entries)))
        return;
    map.Replace(std::move(entries));
    const std::vector<BYTE> taken = MapBytes(map);
    CKvSymbolOverrideMap again(i_Keys);
    if (FAILED(again.Read(StreamOf(taken.data(), taken.size()), nullptr, entries)))
        __builtin_trap();
    again.Replace(std::move(entries));
    if (MapBytes(again) != taken)
        __builtin_trap();
}

CComPtr<IKvDbObject> NewFrame() {
    CComPtr<IKvDbObject> frame;
    if (FAILED(KvCreateDbObject(DoDbDimGeoTol, &frame)) || frame == nullptr)
        return nullptr;
    frame->SetStatus(0x40000000);
    return frame;
}

void Frame(const uint8_t* i_pData, size_t i_nSize) {
    CComPtr<IKvDbObject> frame = NewFrame();
    if (frame == nullptr)
        return;
    CComQIPtr<IKvDbDimGeoTol> face(frame);
    face->put_TopNote(CComBSTR(u"note"));
    face->SetOverrideProperty(kGeoTolOvrScale, CComVariant(2.0));
    if (!KvFuzzLoad(frame, i_pData, i_nSize))
        return;
    const std::vector<BYTE> taken = KvFuzzSaved(frame);
    CComPtr<IKvDbObject> again = NewFrame();
    if (again == nullptr || !KvFuzzLoad(again, taken.data(), taken.size()) || KvFuzzSaved(again) != taken)
        __builtin_trap();
    // What was loaded answers its style copy, generates and draws.
    CComPtr<IKvGeoTolStyle> style;
    face->get_SelfGeoTolStyle(&style);
    CComQIPtr<IKvDbEntity> entity(frame);
    if (entity == nullptr || entity->Generate() != S_OK)
        __builtin_trap();
    CComObject<CKvRecordingDevice>* device = nullptr;
    if (SUCCEEDED(CComObject<CKvRecordingDevice>::CreateInstance(&device))) {
        CComPtr<IKvGiDevice> held(static_cast<IKvGiDevice*>(device));
        device->SetWorldWindow(-1000, -1000, 1000, 1000);
        CComQIPtr<IKvDisplay>(frame)->Draw(held);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool installed = [] {
        CComPtr<IUnknown> unk;
        CComPtr<IKvClassFactoryList> factory;
        if (SUCCEEDED(KvCreateClassFactoryList(nullptr, &unk)))
            unk.QueryInterface(&factory);
        CKvGlobalData::SetCCFL(factory);
        // The rows, weld records, collections and frames are served by class id.
        DWORD cookie = 0;
        CoRegisterInprocServer(&DllGetClassObject, &cookie);
        return true;
    }();
    (void)installed;
    Row(data, size);
    Weld(data, size);
    OverrideMap(KvGeoTolOverrideKeys(), data, size);
    OverrideMap(KvCutsOverrideKeys(), data, size);
    OverrideMap(KvWeldOverrideKeys(), data, size);
    OverrideMap(KvDatumOverrideKeys(), data, size);
    OverrideMap(KvRoughOverrideKeys(), data, size);
    Frame(data, size);
    return 0;
}
