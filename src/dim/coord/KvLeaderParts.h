// What the leader-style dimensions (the leader, the chamfer dimension, the bent-leader ordinate and the list
// leader) share in their generation and editing: the text point beside a line, a text row made as a new text
// entity and handed to the display data, the crossing of a leg with a guide line through the host's curve
// intersector, the leader flag and the grip edit mode of the text point.
#pragma once

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/math/XYZ.h"

#include <string>

namespace pravel::dim {

// A new text entity centred at the point (alignment 4) with the height, rotation, text style, contents and
// attribute data, generated and appended; nothing when the host makes none.
void AddLeaderTextRow(IKvDispData* i_ipDisp, IKvAttribData* i_ipAtt, IKvTxtStyle* i_ipStyle, double i_dHeight,
                      double i_dRotation, const XYZ& i_At, const std::u16string& i_Text);

// The centre of a text of the box height beside the line P1-P2 at P1, by the style's vertical position
// (CalDimTxtLocBesideLine); P1 when none can be made.
XYZ LeaderTextBeside(IKvDimStyle* i_ipStyle, double i_dPaper, double i_dBoxHeight, const XYZ& i_P1,
                     const XYZ& i_P2);

// Where the infinite lines A1-A2 and B1-B2 cross; false for parallel lines or a line of no length.
bool LeaderLinesCross(const XYZ& i_A1, const XYZ& i_A2, const XYZ& i_B1, const XYZ& i_B2, XYZ& o_At);

// A 32-bit leader flag that holds 1 or 0, as a BOOL of -1 or 0: another stored value leaves the out value as
// it was; the setter takes -1 and 0 and ignores other values.
HRESULT GiveLeaderFlag(BOOL* o_pbHas, LONG i_lFlag);
HRESULT TakeLeaderFlag(LONG& io_lFlag, BOOL i_bHas);
// The grip edit mode of a leader annotation: 1 for its text-point grip, 0 for the others; E_FAIL for a null
// grip.
HRESULT LeaderGripEditMode(IKvGrip* i_ipGrip, ULONG* o_plMode, LONG i_lTextGrip);

} // namespace pravel::dim
