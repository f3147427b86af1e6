// Construction geometry of the angular, diameter, radius and large-radius arc dimensions: the ends of a
// diameter, the arc of an angle between two lines and its ends, the outer ends of its extension lines, the
// readable angle of a text along a line, the foot on a line through a point, an angle split into degrees,
// minutes and seconds, and the radius of curvature of a curve at a parameter.
#pragma once

#include "host/idl/IGeCurve.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"

// The two ends of the diameter through the pick point (the horizontal one when the pick point is the centre):
// 1 when the first end lies on the arc of the centre, radius and sweep from the arc start, else 2 when the
// second does, else 0. Both ends are new points.
int GetDiameterDimLine(IXYZ* i_ipCentre, IXYZ* i_ipArcStaPt, IXYZ* i_ipArcEndPt, double i_dRadius,
                       double i_dSweep, IXYZ* i_ipPickPt, IXYZ** o_ppFirstPt, IXYZ** o_ppSecondPt);
// The arc of the angle between two lines (taken as whole lines) that passes through the location point: its
// centre on the vertex, its ends on the lines, running counter-clockwise from start to end, and its sweep. 0
// (nothing written) when the lines do not meet.
int CalAngularDimLine(IXYZ* i_ipL1StaPt, IXYZ* i_ipL1EndPt, IXYZ* i_ipL2StaPt, IXYZ* i_ipL2EndPt,
                      IXYZ* i_ipLocPt, IXYZ** o_ppCentre, IXYZ** o_ppArcStaPt, IXYZ** o_ppArcEndPt,
                      double* o_pdRadius, double* o_pdAngle);
// Where the circle of the centre and radius crosses the two lines, chosen so that the arc from the start
// counter-clockwise to the end holds the location point; 0 (nothing written) when a line misses the circle.
int CalAngularDimArcEnds(IXYZ* i_ipL1StaPt, IXYZ* i_ipL1EndPt, IXYZ* i_ipL2StaPt, IXYZ* i_ipL2EndPt,
                         IXYZ* i_ipLocPt, IXYZ* i_ipCentre, double i_dRadius, IXYZ** o_ppArcStaPt,
                         IXYZ** o_ppArcEndPt);
// The far end of an angular extension line that reaches the arc from outside it: the style's overshoot past
// the arc point (the second point), towards the centre (the first point).
void CalAngBorderLineOutPt(IKvDimStyle* i_ipStyle, double i_dAnnoScale, IXYZ* i_ipPt1, IXYZ* i_ipPt2,
                           IXYZ** o_ppOutPt);
// The angle of a text along the line from P to Q, turned by pi where it would read upside down; 0 to 2 pi.
double CalLineTxtAngle(IXYZ* i_ipP, IXYZ* i_ipQ);
// The point of the line through the base point in the direction (dx, dy) nearest to the reference point.
void CalEndPtOfAngLine(IXYZ* i_ipBasePt, IXYZ* i_ipRefPt, double i_dDirX, double i_dDirY, IXYZ** o_ppPt);
// An angle in decimal degrees as degrees, minutes and whole seconds (rounded, carried up); a negative angle
// signs its first non-zero part.
void GetDimAngTolDFM(double i_dAngle, int* o_piDeg, int* o_piMin, int* o_piSec);
// The radius of curvature from the first and second derivatives; -1 where the curve runs straight.
double CalculCurvatureOfCurve(IXYZ* i_ipD1, IXYZ* i_ipD2);
// The point, the first and second derivatives and the normal (towards the centre of curvature where the curve
// bends) of the curve at the parameter, each as a new point.
void GeneratorCurveMainValue(IGeCurve* i_ipCurve, double i_dPara, IXYZ** o_ppPt, IXYZ** o_ppD1, IXYZ** o_ppD2,
                             IXYZ** o_ppNormal);
