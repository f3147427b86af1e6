#include "src/dim/linear/KvLinearDimOps.h"

#include "host/math/KvFinite.h"
#include "host/mo/KvMoValues.h"
#include "src/dim/base/KvDimBaseRecord.h"
#include "src/dim/base/KvDimText.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimGeom.h"

#include <cmath>
#include <string>

namespace pravel::dim {

HRESULT TakePointPair(IKvDbRefPt* i_ipL, IKvDbRefPt* i_ipR, IXYZ* i_ipLoc, IKvDbRefPt* io_ipMemberL,
                      IKvDbRefPt* io_ipMemberR, IXYZ* i_ipMemberLoc) {
    if (i_ipL == nullptr || i_ipR == nullptr || !KvIsFinitePt(i_ipLoc))
        return E_INVALIDARG;
    if (io_ipMemberL == nullptr || io_ipMemberR == nullptr || i_ipMemberLoc == nullptr)
        return E_UNEXPECTED;
    if (i_ipL != io_ipMemberL)
        io_ipMemberL->CopyFrom(i_ipL);
    if (i_ipR != io_ipMemberR)
        io_ipMemberR->CopyFrom(i_ipR);
    return S_OK;
}

bool LinearIntPts(double i_dDimLnAng, double i_dBorderLnAng, const XYZ& i_DL, const XYZ& i_DR,
                  const XYZ& i_Loc, XYZ& o_IntL, XYZ& o_IntR) {
    return CalLinearDimIntPts(i_dDimLnAng, i_dBorderLnAng, i_DL, i_DR, i_Loc, o_IntL, o_IntR);
}

bool IsOnSegment(const XYZ& i_P, const XYZ& i_A, const XYZ& i_B) {
    const CVector ab = i_B - i_A;
    const double len2 = ab.GetDotProd(ab);
    const double tol = KvDimGeom::SysTol();
    if (len2 <= tol * tol)
        return i_P.IsSame(i_A, tol);
    const double t = (i_P - i_A).GetDotProd(ab) / len2;
    const XYZ foot = i_A + ab * t;
    const double len = std::sqrt(len2);
    return foot.IsSame(i_P, tol) && t * len >= -tol && (t - 1.0) * len <= tol;
}

XYZ SlideOnBorderLine(const XYZ& i_P, const XYZ& i_D, const XYZ& i_I, double i_dDimLnAng,
                      double i_dBorderLnAng) {
    if (i_P.IsSame(i_D))
        return i_D;
    // The extension line's direction; a zero-length one takes the stored direction.
    const XYZ far = i_D.IsSame(i_I) ? KvDimGeom::Polar(i_D, i_dBorderLnAng, 20.0) : i_I;
    const double ex = far.x - i_D.x, ey = far.y - i_D.y;
    const double dx = std::cos(i_dDimLnAng), dy = std::sin(i_dDimLnAng);
    const double den = dx * ey - dy * ex;
    if (std::fabs(den) > 1e-12 * std::hypot(ex, ey)) {
        const double t = ((i_D.x - i_P.x) * ey - (i_D.y - i_P.y) * ex) / den;
        return {i_P.x + t * dx, i_P.y + t * dy, i_P.z};
    }
    // Parallel: the foot of the perpendicular on the extension line.
    const double len2 = ex * ex + ey * ey;
    const double s = len2 > 0.0 ? ((i_P.x - i_D.x) * ex + (i_P.y - i_D.y) * ey) / len2 : 0.0;
    return {i_D.x + s * ex, i_D.y + s * ey, i_D.z};
}

} // namespace pravel::dim
