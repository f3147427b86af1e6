// Update of the linear dimension (its transformation is the linear base's): it follows the derive points
// after the geometry they are bound to moved, re-aiming the dimension line by DimLnDirMode, and regenerates.
#include "src/dim/linear/CKvDbDimLinear.h"

#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbObjColl.h"
#include "platform/com/LibraryLock.h"

#include <cmath>

using namespace KvDimGeom;

namespace {

// The line segment the reference point is bound to, when it is bound to one.
CComPtr<IGeLineSeg> BoundLine(IKvDbRefPt* i_ipPt) {
    CComPtr<IKvDbObjColl> objs;
    CComPtr<IKvDbObject> first;
    if (i_ipPt == nullptr || FAILED(KvCreateDbObject(DoObjColl, &objs)) || objs == nullptr ||
        FAILED(i_ipPt->GetReferenceObjects(objs)) || FAILED(objs->GetHead(&first)) || first == nullptr)
        return nullptr;
    return CComQIPtr<IGeLineSeg>(first);
}

double SegAngle(IGeLineSeg* i_ipSeg) {
    double a = 0.0;
    i_ipSeg->GetAngle(&a);
    return a;
}

} // namespace

HRESULT CKvDbDimLinear::Update(LONG* o_plUpdateState) {
    const CKvLibraryLock lock;
    if (o_plUpdateState == nullptr)
        return E_INVALIDARG;
    FollowDerivePts();
    RecalcMeasuredValue();
    m_lTextSwitch = 0;
    const HRESULT hr = Generate();
    *o_plUpdateState = hr == S_OK ? 1 : 0;
    return hr;
}

void CKvDbDimLinear::FollowDerivePts() {
    const double pi = kPi, tol = SysTol();
    const XYZ oldL = DL(false), oldR = DR(false);
    const XYZ newL = DL(true), newR = DR(true);
    const double turn = LineAngle(newL, newR) - LineAngle(oldL, oldR);
    double d = m_dDimLnAngle, b = m_dBorderLnAngle;
    // Carry LocPt in the frame of the old points.
    const XYZ loc = PtOf(m_ipLocPt);
    const bool samePts = oldL.IsSame(oldR);
    const LineFrame oldFrame(oldL, oldR);
    const double lx = samePts ? loc.x - oldL.x : oldFrame.LocalX(loc);
    const double ly = samePts ? loc.y - oldL.y : oldFrame.LocalY(loc);
    if (m_ulDimLnDirMode == kDimLnDirFree) {
        if (std::fabs(b - d) > 1.5 * pi + tol)
            b += turn;
        XYZ il, ir;
        if (pravel::dim::LinearIntPts(d, b, oldL, oldR, loc, il, ir)) {
            // A zero-length segment is neither horizontal nor vertical.
            const double a = LineAngle(il, ir), angTol = CMT::GetTol().GetAng();
            const bool axisParallel =
                !il.IsSame(ir) && (std::fabs(std::sin(a)) <= angTol || std::fabs(std::cos(a)) <= angTol);
            if (!axisParallel)
                d += turn;
        }
    } else if (m_ulDimLnDirMode <= kDimLnDirPerpRight) {
        double f = d;
        if (m_ulDimLnDirMode == kDimLnDirParallel) {
            f = LineAngle(oldL, oldR);
            d = LineAngle(newL, newR);
        } else {
            CComPtr<IGeLineSeg> left = BoundLine(m_ipDeriveLPt), right = BoundLine(m_ipDeriveRPt);
            if (m_ulDimLnDirMode == kDimLnDirPerpLeft && left != nullptr) {
                d = pi / 2.0 + SegAngle(left);
            } else if (m_ulDimLnDirMode == kDimLnDirPerpRight && right != nullptr) {
                d = pi / 2.0 + SegAngle(right);
            } else if (m_ulDimLnDirMode == kDimLnDirPerpBoth && left != nullptr && right != nullptr) {
                VARIANT_BOOL parallel = VARIANT_FALSE;
                left->IsParallel(right, &parallel);
                if (parallel == VARIANT_TRUE)
                    d = pi / 2.0 + SegAngle(left);
            }
        }
        const double u = std::fabs(b - f);
        if (std::fabs(u - pi / 2.0) <= tol || std::fabs(u - 1.5 * pi) <= tol)
            b = d + pi / 2.0;
        else
            b += turn;
    }
    for (double* a : {&d, &b}) {
        if (*a - 2.0 * pi > tol)
            *a -= 2.0 * pi;
        else if (*a + 2.0 * pi < tol)
            *a += 2.0 * pi;
    }
    m_dDimLnAngle = d;
    m_dBorderLnAngle = b;
    const XYZ carried = samePts ? XYZ(newL.x + lx, newL.y + ly, 0.0) : LineFrame(newL, newR).ToWorld(lx, ly);
    if (m_lDragTxtLoc != 0) {
        CComPtr<IXYZ> p = NewPt(carried);
        put_LocPt(p);
        return;
    }
    XYZ il, ir;
    if (!pravel::dim::LinearIntPts(d, b, newL, newR, carried, il, ir))
        return;
    CComPtr<IXYZ> p = NewPt(il.GetMidPt(ir));
    put_LocPt(p);
}
