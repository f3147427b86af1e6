// Creators of the host's drawing devices, for the object factory and for hosts and tests. Each hands out the
// device as IUnknown with one reference (CLASS_E_NOAGGREGATION with an outer unknown).
#pragma once

#include "platform/com/Unknown.h"

// The plain device of the factory's math object MoGiDevice (34): a recording device (CKvRecordingDevice). The
// font engine keeps one as its private device, asks it for outlines and metrics and never draws on it, so a
// device that only records is the natural default; tests read what was asked of it.
HRESULT KvCreateGiDevice(IUnknown* i_ipOuter, IUnknown** o_ppObj);

HRESULT KvCreateRecordingDevice(IUnknown* i_ipOuter, IUnknown** o_ppObj);
// A recording device that also answers the print interface IKvGiPrintDevice (CKvRecordingPrintDevice).
HRESULT KvCreateRecordingPrintDevice(IUnknown* i_ipOuter, IUnknown** o_ppObj);
HRESULT KvCreateSvgDevice(IUnknown* i_ipOuter, IUnknown** o_ppObj);
