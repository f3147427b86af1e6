// What the dimensions along a line (the linear family, the ray and the radial dimensions) put into their
// display data (host lines tagged with their part numbers, terminators, text frames) and the star of their
// edit marks (the marks themselves are every dimension's, KvDimMarks.h).
#pragma once

#include "host/idl/IGeCurve.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"
#include "src/dim/base/KvDimMarks.h"
#include "src/dim/geom/KvLinearGenRun.h"

#include <initializer_list>
#include <utility>

namespace pravel::dim {

// The foot of the perpendicular from P on the line A-B (A when the two coincide), and P reflected in it.
XYZ FootOnLine(const XYZ& i_P, const XYZ& i_A, const XYZ& i_B);
XYZ MirrorInLine(const XYZ& i_P, const XYZ& i_A, const XYZ& i_B);

void AddDispPiece(IKvDispData* i_ipDisp, IUnknown* i_ipPiece);
// A host line from A to B with the attribute data, tagged with the part number (0: untagged), appended.
void AddDispLine(IKvDispData* i_ipDisp, IKvAttribData* i_ipAtt, const XYZ& i_A, const XYZ& i_B, LONG i_lCode);
// The terminators of the line L-R (GenLineArrow with the style's ArrowSize, width 1 and the given scale);
// with i_bEscapeAfterFirst every piece after the first draws with its own attributes (EscapeDrawAttrib).
void AddArrowPieces(IKvDispData* i_ipDisp, IKvAttribData* i_ipAtt, IKvDimStyle* i_ipStyle, int i_iDirect,
                    int i_iStartKind, int i_iEndKind, double i_dScale, const XYZ& i_L, const XYZ& i_R,
                    bool i_bEscapeAfterFirst = false);
// Every curve of a text frame as an untagged host line.
void AddFrameLines(IKvDispData* i_ipDisp, IKvAttribData* i_ipAtt, IKvGeCurveColl* i_ipFrame);
// The frame of the run's text at the text point, when the style draws one and the dimension has no
// tolerance, in the dimension-line colour: around the text on the line (TxtVPos 1), else beside the line
// through L and R.
void AddTextFrame(IKvDispData* i_ipDisp, KvLinearGenRun& io_Run, bool i_bHasTol, IXYZ* i_ipTxtLoc,
                  const XYZ& i_L, const XYZ& i_R);

// Whether the run draws a frame around its text: the style asks for one, the dimension has no tolerance and
// the text shows something.
bool DrawsTextFrame(const KvLinearGenRun& i_Run, bool i_bHasTol);
// Where a framed text beside the line A-B (TxtVPos not 1) stands so that its frame keeps the gap from the
// line: the frame's margin farther off it than the text point T. T itself when the run draws no frame, the
// text stands on the line or T lies on it.
XYZ FramedTextOffLine(const KvLinearGenRun& i_Run, bool i_bHasTol, const XYZ& i_T, const XYZ& i_A,
                      const XYZ& i_B);
// The text point a framed text on the level shoulder of the line L-R would have without the frame's margin
// (0.4 h nearer the shoulder), so that the shoulder's height found again from it is the one it was drawn
// at. T itself when the run draws no frame, the text stands on the shoulder or the location point lies
// between L and R (no shoulder).
XYZ FramedTextOnShoulder(const KvLinearGenRun& i_Run, bool i_bHasTol, const XYZ& i_T, const XYZ& i_Loc,
                         const XYZ& i_L, const XYZ& i_R);

// Grips of the dimension (each with the dimension as its object) appended in the given order.
HRESULT AppendGrips(IKvGripColl* io_ipGrips, IKvDbObject* i_ipSelf,
                    std::initializer_list<std::pair<LONG, XYZ>> i_Places);

// The star of an edit mark at E: two diagonals of half-length q and the stroke along the extension line
// from q towards its start to q towards its far end.
void AddMarkStar(KvDimMarks& io_Marks, const XYZ& i_E, const XYZ& i_Sta, const XYZ& i_Far, double i_dQ);

} // namespace pravel::dim
