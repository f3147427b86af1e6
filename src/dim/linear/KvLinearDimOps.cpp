#include "src/dim/linear/KvLinearDimOps.h"

#include "host/math/KvFinite.h"
#include "host/mo/KvMoValues.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/base/InquireTolerance.h"
#include "src/dim/base/KvDimBaseRecord.h"
#include "src/dim/base/KvDimText.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/KvLinearDimGeom.h"

#include <cmath>
#include <string>

namespace pravel::dim {

XYZ RefPtCalc(IKvDbRefPt* i_ipPt, bool i_bUpdate) {
    CComPtr<IXYZ> pt;
    if (i_ipPt != nullptr)
        i_ipPt->GetCalcPt(i_bUpdate ? VARIANT_TRUE : VARIANT_FALSE, &pt);
    return KvDimGeom::PtOf(pt);
}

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

double LeadingNumber(const CString& i_Text) {
    std::string digits;
    int i = 0;
    const int n = i_Text.GetLength();
    if (i < n && (i_Text[i] == u'-' || i_Text[i] == u'+'))
        digits += static_cast<char>(i_Text[i++]);
    bool point = false, any = false;
    for (; i < n; ++i) {
        const char16_t c = i_Text[i];
        if (c >= u'0' && c <= u'9') {
            digits += static_cast<char>(c);
            any = true;
        } else if ((c == u'.' || c == u',') && !point) {
            digits += '.';
            point = true;
        } else {
            break;
        }
    }
    if (!any)
        return 0.0;
    double v = 0.0;
    for (std::size_t k = 0, frac = 0; k < digits.size(); ++k) {
        const char c = digits[k];
        if (c == '.') {
            frac = 1;
        } else if (c >= '0' && c <= '9') {
            if (frac == 0) {
                v = v * 10.0 + (c - '0');
            } else {
                v += (c - '0') / std::pow(10.0, static_cast<double>(frac));
                ++frac;
            }
        }
    }
    return digits[0] == '-' ? -v : v;
}

void RefreshFitDeviations(IKvDbDimTol* i_ipTol, IKvDimStyle* i_ipStyle, double i_dShownValue) {
    if (i_ipTol == nullptr || i_ipStyle == nullptr)
        return;
    LONG type = -1;
    i_ipTol->GetType(&type);
    CComQIPtr<IKvDbDimSymTol> sym(i_ipTol);
    if (type != 1 || sym == nullptr)
        return;
    double up = 0.0, down = 0.0;
    sym->get_UpTol(&up);
    sym->get_DownTol(&down);
    CComBSTR code, shown;
    sym->get_Symbol(&code);
    i_ipStyle->TransRealToString(i_dShownValue, &shown);
    const double size = LeadingNumber(KvDimString(shown));
    const CString zone = KvDimString(code);
    if (InquireTolerance(size, zone.GetString(), &up, &down) == 0)
        return;
    sym->put_BaseVal(size);
    sym->put_UpTol(up);
    sym->put_DownTol(down);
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
