// Construction geometry of the linear family and of the ordinate dimensions: where the dimension line meets
// the extension lines, the extension lines themselves, the direction of a linear text, the leader of an
// ordinate dimension, distances along the axes of a local system and the quadrant of a point in it.
#pragma once

#include "host/idl/ICoord.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"

namespace Norv {
// The error codes of the host's libraries that the coordinate functions return.
enum ERR : int {
    eOk = 0,
    eDegenerate = 2, // the line to be doubled is no longer than the system tolerance
};
} // namespace Norv

// The two points where the dimension line (through the location point at its angle) meets the extension lines
// through the derive points; 1 when both exist. Parallel lines leave the outputs as they are.
int CalLinearDimIntPts(double i_dDimLnAng, double i_dBorderLnAng, IXYZ* i_ipLPt, IXYZ* i_ipRPt,
                       IXYZ* i_ipLocPt, IXYZ** o_ppIntLPt, IXYZ** o_ppIntRPt);
// The same on plain points (the generation's own, which makes no host points for them); the outputs are
// written only when both points exist.
bool CalLinearDimIntPts(double i_dDimLnAng, double i_dBorderLnAng, const XYZ& i_LPt, const XYZ& i_RPt,
                        const XYZ& i_LocPt, XYZ& o_IntLPt, XYZ& o_IntRPt);
// The angle of a linear dimension's text: 0 for horizontal text, else the line's angle turned to read
// upright.
double CalLinearDimTextDir(IKvDimStyle* i_ipStyle, IXYZ* i_ipPt1, IXYZ* i_ipPt2);
double CalLinearDimTextDir(IKvDimStyle* i_ipStyle, const XYZ& i_Pt1, const XYZ& i_Pt2);
// Start and end of both extension lines: a gap off the derive point, an overshoot past the dimension line.
void CalBorderLinePts(IKvDimStyle* i_ipStyle, double i_dAnnoScale, IXYZ* i_ipLPt, IXYZ* i_ipRPt,
                      IXYZ* i_ipIntLPt, IXYZ* i_ipIntRPt, IXYZ** o_ppLStaPt, IXYZ** o_ppRStaPt,
                      IXYZ** o_ppLEndPt, IXYZ** o_ppREndPt);
struct KvBorderLinePts {
    XYZ lSta, rSta, lEnd, rEnd;
};
void CalBorderLinePts(IKvDimStyle* i_ipStyle, double i_dAnnoScale, const XYZ& i_LPt, const XYZ& i_RPt,
                      const XYZ& i_IntLPt, const XYZ& i_IntRPt, KvBorderLinePts& o_Pts);

Norv::ERR DimCalTwoPtXDistInLc(ICoord* i_ipCoord, IXYZ* i_ipPt1, IXYZ* i_ipPt2, LONG i_lAbs, double& o_dDist);
Norv::ERR DimCalTwoPtYDistInLc(ICoord* i_ipCoord, IXYZ* i_ipPt1, IXYZ* i_ipPt2, LONG i_lAbs, double& o_dDist);
// The leader of an ordinate dimension from the first point; o_iDistKind 1: along local X (shows Y), 2: along
// local Y (shows X). A type other than 0 to 2 is refused with eDegenerate and writes nothing.
Norv::ERR DimCalCoorOriginLine(ICoord* i_ipCoord, int i_iType, int i_iMode, LONG i_lDouble, double i_dLength,
                               IXYZ* i_ipPt1, IXYZ* i_ipPt2, IXYZ** o_ppStaPt, IXYZ** o_ppEndPt,
                               int& o_iDistKind);
// The quadrant (1 to 4) of the point about the local origin; a point on an axis counts to its negative side.
Norv::ERR DimIfPtInLc(ICoord* i_ipCoord, IXYZ* i_ipPt, int& o_iQuadrant);
