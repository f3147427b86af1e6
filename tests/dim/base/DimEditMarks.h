// What a dimension draws after its display data on a device that shows edit marks: the mark lines and
// circles (drawn at line width 0.5) and their pen colours, read from the recording device's trace.
#pragma once

#include "host/idl/IKvDbObject.h"
#include "platform/com/ComPtr.h"
#include "src/idl/IKvDbDimTol.h"
#include "src/idl/IKvDbDimension.h"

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

// A case of the edit marks: what is set on the dimension (a typed text, the user-text flag, a user tolerance,
// a locked value, the first side hidden by the test's style) and the marks that follow, all in one colour (no
// mark when null).
struct KvMarkCase {
    const char* name;
    bool text, userText, userTol, locked;
    int lines, circles;
    const char* color;
    bool firstSideOff = false;
};
// Sets the case's causes on the dimension: the text "X", the user-text flag, the user tolerance given, the
// locked value.
void KvSetMarkCauses(IKvDbDimension* i_ipDim, const KvMarkCase& i_Case, IKvDbDimTol* i_ipUserTol);
// Draws the dimension on a device that shows marks and checks them against the case.
void KvExpectMarks(IKvDisplay* i_ipDim, const KvMarkCase& i_Case);

// The user tolerances that mark a dimension: an angle tolerance of +0 deg 30' and -0 deg 15', and a
// stacked deviation tolerance of +0.1 and -0.1.
CComPtr<IKvDbDimTol> KvUserAngTol();
CComPtr<IKvDbDimTol> KvUserDevTol();
