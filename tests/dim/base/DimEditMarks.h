// What a dimension draws after its display data on a device that shows edit marks: the mark lines and
// circles (drawn at line width 0.5) and their pen colours, read from the recording device's trace.
#pragma once

#include "host/idl/IKvDbObject.h"
#include "platform/com/ComPtr.h"
#include "src/idl/IKvDbDimTol.h"

#include <string>
#include <vector>

struct KvDimEditMarks {
    int lines = 0, circles = 0;
    // The distinct pen colours of the marks, sorted ("0xFF00FF").
    std::vector<std::string> colors;
};

// Draws the dimension on a new recording device (marks shown unless told otherwise) and reads its marks;
// the draw's result goes to o_phr when given.
KvDimEditMarks KvDrawEditMarks(IKvDisplay* i_ipDim, bool i_bShowMarks = true, HRESULT* o_phr = nullptr);

// The user tolerances that mark a dimension: an angle tolerance of +0 deg 30' and -0 deg 15', and a
// stacked deviation tolerance of +0.1 and -0.1.
CComPtr<IKvDbDimTol> KvUserAngTol();
CComPtr<IKvDbDimTol> KvUserDevTol();
