// CKvRecordingPrintDevice: a recording device that stands for a printer: it also answers the print interface
// IKvGiPrintDevice (whose calls it records with the prefix "Print."), so callers treat it as printed output
// (no edit marks, the printed blanking path).
#pragma once

#include "host/gi/CKvGiPrintFacet.h"
#include "host/gi/CKvRecordingDevice.h"

class CKvRecordingPrintDevice : public CKvRecordingDevice, public CKvGiPrintFacet<CKvRecordingPrintDevice> {
public:
    BEGIN_COM_MAP(CKvRecordingPrintDevice)
    COM_INTERFACE_ENTRY(IKvGiDevice)
    COM_INTERFACE_ENTRY(IKvGiPrintDevice)
    COM_INTERFACE_ENTRY2(IDispatch, IKvGiDevice)
    END_COM_MAP()
};
