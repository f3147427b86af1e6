// Creators of the host's drawing devices, for the object factory and for hosts and tests. Each hands out the
// device as IUnknown with one reference (CLASS_E_NOAGGREGATION with an outer unknown).
#pragma once

#include "platform/com/Unknown.h"

// The plain device of the factory's math object MoGiDevice (34): a device that answers as every device does
// and draws and keeps nothing. The font engine keeps one as its private device for the life of the process
// and asks it for outlines and metrics; a device that recorded those calls grew with every text measured.
HRESULT KvCreateGiDevice(IUnknown* i_ipOuter, IUnknown** o_ppObj);

HRESULT KvCreateRecordingDevice(IUnknown* i_ipOuter, IUnknown** o_ppObj);
// A recording device that also answers the print interface IKvGiPrintDevice (CKvRecordingPrintDevice).
HRESULT KvCreateRecordingPrintDevice(IUnknown* i_ipOuter, IUnknown** o_ppObj);
HRESULT KvCreateSvgDevice(IUnknown* i_ipOuter, IUnknown** o_ppObj);
