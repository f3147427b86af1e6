// IKvPrintManager: the host's print manager (CKvGlobalData::GetPrintManger). Entities ask it whether what
// they draw goes to printed output, and let it adjust the pen after they set theirs.
//
// The host brackets a print job with BeginPrint and EndPrint; outside a job IsPrintOutput answers 0. Callers
// reach the printed-output query and the pen hook by name; their slot positions in a larger manager
// interface (74 and 93, counting QueryInterface as 0) are not kept.
#pragma once

#include "platform/com/Dispatch.h"

struct IKvGiDevice;

struct IKvPrintManager : IDispatch {
    PRAVEL_UUID(IKvPrintManager, "{AA984071-435E-4CCC-B69F-39DA88807BB7}");

    // Starts a job on the device (held with a reference) with the thinnest pen width the printer draws
    // (logical units, >= 0). E_INVALIDARG for a null device or a bad width; E_FAIL while a job runs.
    virtual HRESULT BeginPrint(IKvGiDevice* i_ipDevice, double i_dMinPenWidth) = 0;
    // Ends the job; S_FALSE when none runs.
    virtual HRESULT EndPrint() = 0;
    // *o_plPrinting is 1 while a job runs, else 0.
    virtual HRESULT IsPrintOutput(LONG* o_plPrinting) = 0;
    // Called by entities after they set their pen: during a job, a line width on the job's device below the
    // job's minimum pen width is raised to it (S_OK); outside a job nothing happens (S_FALSE).
    virtual HRESULT ApplyPrintPen() = 0;

protected:
    ~IKvPrintManager() = default;
};
