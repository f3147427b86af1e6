// What a dimension draws after its display data on a device that shows edit marks: the mark lines and
// circles (drawn at line width 0.5) and their pen colours, read from the recording device's trace.
#pragma once

#include "host/idl/IKvDbObject.h"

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
