// What the dimensions of the linear family and the ray dimension put into their display data (host lines
// tagged with their part numbers, terminators, text frames) and the edit marks they draw on devices that
// show them.
#pragma once

#include "host/idl/IGeCurve.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvGrip.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"

#include <initializer_list>
#include <utility>
#include <vector>

namespace pravel::dim {

// The foot of the perpendicular from P on the line A-B (A when the two coincide), and P reflected in it.
XYZ FootOnLine(const XYZ& i_P, const XYZ& i_A, const XYZ& i_B);
XYZ MirrorInLine(const XYZ& i_P, const XYZ& i_A, const XYZ& i_B);

void AddDispPiece(IKvDispData* i_ipDisp, IUnknown* i_ipPiece);
// A host line from A to B with the attribute data, tagged with the part number (0: untagged), appended.
void AddDispLine(IKvDispData* i_ipDisp, IKvAttribData* i_ipAtt, const XYZ& i_A, const XYZ& i_B, LONG i_lCode);
// The terminators of the line L-R (GenLineArrow with the style's ArrowSize, width 1 and the given scale).
void AddArrowPieces(IKvDispData* i_ipDisp, IKvAttribData* i_ipAtt, IKvDimStyle* i_ipStyle, int i_iDirect,
                    int i_iStartKind, int i_iEndKind, double i_dScale, const XYZ& i_L, const XYZ& i_R);
// Every curve of a text frame as an untagged host line.
void AddFrameLines(IKvDispData* i_ipDisp, IKvAttribData* i_ipAtt, IKvGeCurveColl* i_ipFrame);

// The colours of the edit marks: a user text; a user text with a user tolerance; a user tolerance alone (in
// the classes that tell it apart); else.
inline constexpr DWORD kMarkMagenta = 0xFF00FF;
inline constexpr DWORD kMarkBlue = 0x0000FF;
inline constexpr DWORD kMarkCyan = 0x00FFFF;
inline constexpr DWORD kMarkGreen = 0x00FF00;

// The colour of a dimension's edit mark: a user text (Text set), a user text with a user tolerance, a user
// tolerance alone (cyan only where i_bCyanForTol), else green.
DWORD EditMarkColor(bool i_bHasText, bool i_bUserText, bool i_bUserTol, bool i_bCyanForTol);

// Grips of the dimension (each with the dimension as its object) appended in the given order.
HRESULT AppendGrips(IKvGripColl* io_ipGrips, IKvDbObject* i_ipSelf,
                    std::initializer_list<std::pair<LONG, XYZ>> i_Places);

// Whether the device shows edit marks (no printing device, the mark flag set).
bool ShowsMarks(IKvGiDevice* i_ipDevice);
// The marks' attribute data: the entity's layer, the line type of the pieces, width 0.5, the RGB colour.
CComPtr<IKvAttribData> NewMarkAttrib(IKvAttribData* i_ipEntityAtt, DWORD i_dwRgb);
using KvMarkSegs = std::vector<std::pair<XYZ, XYZ>>;
// The star of an edit mark at E: two diagonals of half-length q and the stroke along the extension line
// from q towards its start to q towards its far end.
void AddMarkStar(KvMarkSegs& io_Segs, const XYZ& i_E, const XYZ& i_Sta, const XYZ& i_Far, double i_dQ);
// Draws the segments as host lines with the attribute data, directly on the device.
void DrawMarkSegs(IKvGiDevice* i_ipDevice, IKvAttribData* i_ipAtt, const KvMarkSegs& i_Segs);

} // namespace pravel::dim
