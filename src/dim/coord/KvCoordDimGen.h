// What the coordinate dimensions share below their template: the user coordinate system and the coordinate
// it measures, and the pieces their generations make (the leader's terminator, the text entity, the
// markers on the origin and the feature point).
#pragma once

#include "host/idl/ICoord.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvDispData.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearGenRun.h"
#include "src/idl/IKvDbText.h"

#include <string>

namespace pravel::dim {

// The user coordinate system: origin O, x axis turned by the angle against the drawing's.
CComPtr<ICoord> CoordUserSystem(const XYZ& i_Origin, double i_dUCSAngle);

// Which coordinate a direction measures: 1 the user y, 2 the user x, 0 none.
enum eKvCoordMeasure : int {
    kCoordMeasureNone = 0,
    kCoordMeasureY = 1,
    kCoordMeasureX = 2,
};
// The coordinate dimension's choice: direction 1 always y, 2 always x, 0 by the host's ordinate-line rule
// applied to the feature point and a guide point off the user x axis on the leader's side, any other none.
int CoordMeasureByLine(const XYZ& i_Origin, double i_dUCSAngle, LONG i_lDirection, const XYZ& i_Feature);
// The host's ordinate-line rule (direction 0) applied to the feature point and a guide point in the user
// coordinate system: which coordinate the pair measures.
int CoordMeasureThrough(const XYZ& i_Origin, double i_dUCSAngle, const XYZ& i_Feature, const XYZ& i_Guide);
// The hole position and aligned dimensions' choice: 1 y, 2 x, any other none.
int CoordMeasureByDirection(LONG i_lDirection);
// The feature point's user coordinate (made absolute when asked).
double CoordMeasured(const XYZ& i_Origin, double i_dUCSAngle, const XYZ& i_Feature, int i_iMeasure,
                     bool i_bAbsolute);

// The angle of the leader: the user x axis for direction 1, the user y axis otherwise.
double CoordLeaderAngle(double i_dUCSAngle, LONG i_lDirection);
// The signed distance from P to Q along the angle (the geometry service's projected distance), and the
// point that far from P along it.
double DistAlong(const XYZ& i_P, const XYZ& i_Q, double i_dAng);
XYZ PointAlong(const XYZ& i_P, double i_dAng, double i_dDist);

// The terminator of the leader-start kind at P1 of the line P1-P2 (the style's LeadArrowStyle, ArrowSize,
// width 1, the scale given); the pieces after the first keep their own draw attributes.
void AddCoordArrow(IKvDispData* i_ipDisp, IKvAttribData* i_ipAtt, IKvDimStyle* i_ipStyle, double i_dScale,
                   const XYZ& i_P1, const XYZ& i_P2);
// A text entity at the point with the run's height and text style, the angle and the attribute data, middle
// centred, filled from the markup and appended.
// A fit area above 0 gives the text fit mode 2 in an area of that height and width.
void AddCoordText(IKvDispData* i_ipDisp, const KvLinearGenRun& i_Run, IKvAttribData* i_ipAtt,
                  const std::u16string& i_Markup, const XYZ& i_At, double i_dAng, double i_dFitArea = 0.0);

// The same text in two steps, for a generation that places it by its own size: read and laid out first,
// with its extents as a measurement of the markup would give them (width and depth, unturned); then put at
// its point and angle and appended. The pieces are those AddCoordText makes.
struct KvCoordText {
    CComPtr<IKvDbText> text;
    std::u16string markup;
    bool laidOut = false;
};
KvCoordText LayOutCoordText(const KvLinearGenRun& i_Run, IKvAttribData* i_ipAtt,
                            const std::u16string& i_Markup, double i_dFitArea = 0.0);
// The measurement of the markup (MeasureBox), read off the laid-out text where it gives the same.
KvDimGeom::TextExtent CoordTextExtent(const KvCoordText& i_Text, const KvLinearGenRun& i_Run);
void PlaceCoordText(IKvDispData* i_ipDisp, KvCoordText& io_Text, const XYZ& i_At, double i_dAng);
// A marker entity (the host's origin marker) at the point with the attribute data, appended.
void AddCoordMarker(IKvDispData* i_ipDisp, IKvAttribData* i_ipAtt, const XYZ& i_At);

} // namespace pravel::dim
