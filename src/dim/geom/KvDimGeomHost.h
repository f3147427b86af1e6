// What the dimension geometry functions share: host points made and read, the system and placement
// tolerances, pi, and the text-layout lengths of a dimension style scaled as every dimension scales them.
#pragma once

#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"
#include "platform/com/ComPtr.h"

#include <string>

namespace KvDimGeom {

inline constexpr double kPi = 3.14159265358979323846;

// The distance tolerance of the host's constant service (the system tolerance).
double SysTol();
// The placement tolerance of the host's tolerance object MoObj12.
double PlaceTol();

XYZ PtOf(IXYZ* i_ipPt);
// A new host point; null when the host's factory gives none.
CComPtr<IXYZ> NewPt(const XYZ& i_Pt);
// Hands a new point to an out-parameter (nothing happens for a null out-pointer).
void PutNewPt(const XYZ& i_Pt, IXYZ** o_ppPt);

// The point at an angle and distance from a point.
XYZ Polar(const XYZ& i_Pt, double i_dAng, double i_dDist);
// The point at a distance from a base along the direction from A to B (the base itself when A and B
// coincide).
XYZ AlongDir(const XYZ& i_A, const XYZ& i_B, const XYZ& i_Base, double i_dDist);
// Direction angle from P to Q, 0 to 2 pi.
double LineAngle(const XYZ& i_P, const XYZ& i_Q);
// The point turned about a centre by the angle (counter-clockwise for a positive angle).
XYZ RotateAbout(const XYZ& i_Centre, const XYZ& i_Pt, double i_dAng);
// The angle from the direction centre-to-A to the direction centre-to-B, counter-clockwise, 0 to 2 pi.
double SweepAngle(const XYZ& i_Centre, const XYZ& i_A, const XYZ& i_B);
// The point's direction from the centre lies within the sweep counter-clockwise from the start's (within the
// system tolerance at that radius); a sweep of a full turn holds every direction.
bool IsWithinSweep(const XYZ& i_Centre, const XYZ& i_Start, double i_dSweep, const XYZ& i_Pt);

// The line frame of two points: origin p1, x towards p2, y a quarter turn counter-clockwise. Coincident
// points give the drawing's own axes.
struct LineFrame {
    XYZ origin;
    double ux = 1.0, uy = 0.0;
    LineFrame(const XYZ& i_P1, const XYZ& i_P2);
    XYZ ToWorld(double i_dX, double i_dY) const;
    double LocalX(const XYZ& i_Pt) const;
    double LocalY(const XYZ& i_Pt) const;
};

// Style readings: each missing value reads as 0 (false for the flags).
double StyleDouble(IKvDimStyle* i_ipStyle, HRESULT (IKvDimStyle::*i_fn)(double*));
SHORT StyleShort(IKvDimStyle* i_ipStyle, HRESULT (IKvDimStyle::*i_fn)(SHORT*));
bool StyleFlag(IKvDimStyle* i_ipStyle, HRESULT (IKvDimStyle::*i_fn)(VARIANT_BOOL*));
// Scale x TxtHeight (type 0) x the annotation scale.
double TextHeight(IKvDimStyle* i_ipStyle, double i_dAnnoScale);
// A style length x Scale x the annotation scale.
double ScaledLen(IKvDimStyle* i_ipStyle, HRESULT (IKvDimStyle::*i_fn)(double*), double i_dAnnoScale);
CComPtr<IKvTxtStyle> TxtStyleOf(IKvDimStyle* i_ipStyle);
// The text style's Western width factor; 1 without a text style.
double EWidFacOf(IKvDimStyle* i_ipStyle);

// The text's box measured at h in the style's text style (0 by 0 without a text style).
struct TextExtent {
    double width = 0.0;
    double height = 0.0;
};
TextExtent MeasureBox(IKvDimStyle* i_ipStyle, double i_dHeight, const std::u16string& i_Text);

// The text with its leading blanks removed is not empty.
bool HasText(const std::u16string& i_Text);

} // namespace KvDimGeom
