#include "host/gi/GiDevices.h"

#include "host/gi/CKvRecordingDevice.h"
#include "host/gi/CKvRecordingPrintDevice.h"
#include "host/gi/CKvSvgDevice.h"

namespace {

class CKvPlainDevice : public CKvGiDeviceBase {};

} // namespace

HRESULT KvCreateGiDevice(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvPlainDevice>(i_ipOuter, o_ppObj);
}

HRESULT KvCreateRecordingDevice(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvRecordingDevice>(i_ipOuter, o_ppObj);
}

HRESULT KvCreateRecordingPrintDevice(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvRecordingPrintDevice>(i_ipOuter, o_ppObj);
}

HRESULT KvCreateSvgDevice(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    return KvCreateHostObject<CKvSvgDevice>(i_ipOuter, o_ppObj);
}
