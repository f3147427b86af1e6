/*
 * Wraps host objects in plain values for the dimension geometry: points become XYZ, style settings
 * become numbers and flags, and tolerances are cached. The plane geometry on top measures angles
 * counter-clockwise in radians, and its sweep tests build on the same normalised line angle. Style
 * readers start from a default and do not check the getter's result, so a null style gives that
 * default instead of an error.
 */
#include "src/dim/geom/KvDimGeomHost.h"

#include "host/idl/MathConstService.h"
#include "host/kv/CKvGlobalData.h"
#include "src/dim/geom/GetTxtImagineWidth.h"
#include "src/entity/KvHostObjects.h"

#include <cmath>
#include <cstdint>

namespace KvDimGeom {

namespace {

// A tolerance of one of the host's constant objects, asked once per thread for each factory the host
// installs: a factory's constants do not change, and asking makes a host object each time.
template <class Service, LONG Number>
double FactoryTol(HRESULT (Service::*i_Get)(double*)) {
    // Each combination of service and number has its own cached pair per thread, so the two
    // tolerances do not mix and no lock is needed here.
    thread_local std::uint64_t generation = 0;
    thread_local double tol = 1e-6;
    const std::uint64_t installed = CKvGlobalData::GetCCFLGeneration();
    if (installed != generation) {
        CComPtr<Service> service;
        // Reset before asking, so a factory that cannot supply the constant gives 1e-6 and not its
        // predecessor's value. The generation is stored even then, so the request is not repeated
        // until another factory is installed.
        tol = 1e-6;
        if (SUCCEEDED(KvCreateMathObject(Number, &service)) && service != nullptr)
            (service->*i_Get)(&tol);
        generation = installed;
    }
    return tol;
}

} // namespace

double SysTol() {
    return FactoryTol<MathConstService, MoMathConst>(&MathConstService::GetDistTol);
}

double PlaceTol() {
    return FactoryTol<ITol, MoObj12>(&ITol::GetDist);
}

XYZ PtOf(IXYZ* i_ipPt) {
    XYZ pt;
    if (i_ipPt != nullptr)
        i_ipPt->GetXYZ(&pt.x, &pt.y, &pt.z);
    return pt;
}

CComPtr<IXYZ> NewPt(const XYZ& i_Pt) {
    CComPtr<IXYZ> pt;
    if (SUCCEEDED(KvCreateMathObject(MoXYZ, &pt)) && pt != nullptr)
        pt->PutXYZ(i_Pt.x, i_Pt.y, i_Pt.z);
    return pt;
}

// Writes null when the host makes no point, and overwrites the slot without releasing what it
// held.
void PutNewPt(const XYZ& i_Pt, IXYZ** o_ppPt) {
    if (o_ppPt != nullptr)
        *o_ppPt = NewPt(i_Pt).Detach();
}

XYZ Polar(const XYZ& i_Pt, double i_dAng, double i_dDist) {
    return {i_Pt.x + i_dDist * std::cos(i_dAng), i_Pt.y + i_dDist * std::sin(i_dAng), i_Pt.z};
}

// The direction is taken in three dimensions and a negative distance goes backwards. From (0,0)
// towards (3,4) a distance of 10 shifts the base by (6,8). Coincident points give no direction, so
// the base comes back unmoved.
XYZ AlongDir(const XYZ& i_A, const XYZ& i_B, const XYZ& i_Base, double i_dDist) {
    const double dx = i_B.x - i_A.x;
    const double dy = i_B.y - i_A.y;
    const double dz = i_B.z - i_A.z;
    const double len = std::sqrt(dx * dx + dy * dy + dz * dz);
    if (len <= 0.0)
        return i_Base;
    const double f = i_dDist / len;
    return {i_Base.x + dx * f, i_Base.y + dy * f, i_Base.z + dz * f};
}

// Brings the angle from atan2 into the range from 0 to a full turn: straight down is 3π/2, not
// -π/2. Coincident points give 0.
double LineAngle(const XYZ& i_P, const XYZ& i_Q) {
    double a = std::atan2(i_Q.y - i_P.y, i_Q.x - i_P.x);
    if (a < 0.0)
        a += 2.0 * kPi;
    return a;
}

XYZ RotateAbout(const XYZ& i_Centre, const XYZ& i_Pt, double i_dAng) {
    const double c = std::cos(i_dAng), s = std::sin(i_dAng);
    const double dx = i_Pt.x - i_Centre.x, dy = i_Pt.y - i_Centre.y;
    return {i_Centre.x + dx * c - dy * s, i_Centre.y + dx * s + dy * c, i_Pt.z};
}

// Counter-clockwise from A to B: with A at 350 degrees and B at 10 the difference is -340, which
// wraps to 20.
double SweepAngle(const XYZ& i_Centre, const XYZ& i_A, const XYZ& i_B) {
    double a = LineAngle(i_Centre, i_B) - LineAngle(i_Centre, i_A);
    if (a < 0.0)
        a += 2.0 * kPi;
    return a;
}

// The sign of the sweep is dropped, so the arc is read counter-clockwise from the start point. A
// full turn, or a point at the centre where no angle exists, counts as within.
bool IsWithinSweep(const XYZ& i_Centre, const XYZ& i_Start, double i_dSweep, const XYZ& i_Pt) {
    const double sweep = std::fabs(i_dSweep);
    const double tol = SysTol();
    const double r = i_Centre.GetDistToPt(i_Pt);
    if (sweep >= 2.0 * kPi - tol || r <= tol)
        return true;
    const double at = SweepAngle(i_Centre, i_Start, i_Pt);
    // Turns the distance tolerance into an angle at the point's radius: 0.001 at radius 10 is
    // 0.0001. The second test below catches a point just before the start, whose angle wraps to
    // nearly a full turn.
    const double angTol = tol / r;
    return at <= sweep + angTol || at >= 2.0 * kPi - angTol;
}

LineFrame::LineFrame(const XYZ& i_P1, const XYZ& i_P2) : origin(i_P1) {
    const double dx = i_P2.x - i_P1.x;
    const double dy = i_P2.y - i_P1.y;
    const double len = std::hypot(dx, dy);
    // Coincident points would divide by zero, so the axis keeps its default.
    if (len > 0.0) {
        ux = dx / len;
        uy = dy / len;
    }
}

// Local Y points to the left of the line's direction. On a line going straight up from (0,0),
// local (5,2) is world (-2,5), and LocalX and LocalY turn that back into 5 and 2.
XYZ LineFrame::ToWorld(double i_dX, double i_dY) const {
    return {origin.x + i_dX * ux - i_dY * uy, origin.y + i_dX * uy + i_dY * ux, origin.z};
}

double LineFrame::LocalX(const XYZ& i_Pt) const {
    return (i_Pt.x - origin.x) * ux + (i_Pt.y - origin.y) * uy;
}

double LineFrame::LocalY(const XYZ& i_Pt) const {
    return -(i_Pt.x - origin.x) * uy + (i_Pt.y - origin.y) * ux;
}

double StyleDouble(IKvDimStyle* i_ipStyle, HRESULT (IKvDimStyle::*i_fn)(double*)) {
    double value = 0.0;
    if (i_ipStyle != nullptr)
        (i_ipStyle->*i_fn)(&value);
    return value;
}

SHORT StyleShort(IKvDimStyle* i_ipStyle, HRESULT (IKvDimStyle::*i_fn)(SHORT*)) {
    SHORT value = 0;
    if (i_ipStyle != nullptr)
        (i_ipStyle->*i_fn)(&value);
    return value;
}

bool StyleFlag(IKvDimStyle* i_ipStyle, HRESULT (IKvDimStyle::*i_fn)(VARIANT_BOOL*)) {
    VARIANT_BOOL value = VARIANT_FALSE;
    if (i_ipStyle != nullptr)
        (i_ipStyle->*i_fn)(&value);
    return value != VARIANT_FALSE;
}

double TextHeight(IKvDimStyle* i_ipStyle, double i_dAnnoScale) {
    double height = 0.0;
    if (i_ipStyle != nullptr)
        i_ipStyle->GetTxtHeight(0, &height);
    return StyleDouble(i_ipStyle, &IKvDimStyle::GetScale) * height * i_dAnnoScale;
}

double ScaledLen(IKvDimStyle* i_ipStyle, HRESULT (IKvDimStyle::*i_fn)(double*), double i_dAnnoScale) {
    return StyleDouble(i_ipStyle, i_fn) * StyleDouble(i_ipStyle, &IKvDimStyle::GetScale) * i_dAnnoScale;
}

CComPtr<IKvTxtStyle> TxtStyleOf(IKvDimStyle* i_ipStyle) {
    CComPtr<IKvTxtStyle> style;
    if (i_ipStyle != nullptr)
        i_ipStyle->GetTxtStyle(&style);
    return style;
}

double EWidFacOf(IKvDimStyle* i_ipStyle) {
    // Starts at 1 because callers multiply by it: without a text style, lengths stay unchanged.
    double factor = 1.0;
    if (CComPtr<IKvTxtStyle> style = TxtStyleOf(i_ipStyle))
        style->get_EWidFac(&factor);
    return factor;
}

TextExtent MeasureBox(IKvDimStyle* i_ipStyle, double i_dHeight, const std::u16string& i_Text) {
    TextExtent extent;
    double maxX = 0.0, minX = 0.0, maxY = 0.0, minY = 0.0;
    CComPtr<IKvTxtStyle> style = TxtStyleOf(i_ipStyle);
    if (style == nullptr)
        return extent;
    GetTxtImagineWidth(i_Text, i_dHeight, style, &maxX, &minX, &maxY, &minY);
    extent.width = std::fabs(maxX - minX);
    extent.height = std::fabs(maxY - minY);
    return extent;
}

// Only the space character counts as blank, so a tab is text; an empty string has none.
bool HasText(const std::u16string& i_Text) {
    return i_Text.find_first_not_of(u' ') != std::u16string::npos;
}

} // namespace KvDimGeom
