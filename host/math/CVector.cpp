#include "host/math/CVector.h"

#include "host/math/CMatrix.h"

#include <cmath>

double CVector::GetLength() const {
    return std::hypot(x, y, z);
}

bool CVector::Normalize() {
    const double len = GetLength();
    if (!(len > 0.0) || !std::isfinite(len))
        return false;
    x /= len;
    y /= len;
    z /= len;
    return true;
}

CVector CVector::GetNormal() const {
    CVector unit = *this;
    unit.Normalize();
    return unit;
}

CVector CVector::GetCrossProd(const CVector& i_Vec) const {
    return {y * i_Vec.z - z * i_Vec.y, z * i_Vec.x - x * i_Vec.z, x * i_Vec.y - y * i_Vec.x};
}

double CVector::GetAngTo(const CVector& i_Vec) const {
    // atan2 of |a x b| and a.b stays accurate near 0 and pi, where acos of the cosine loses half the digits.
    return std::atan2(GetCrossProd(i_Vec).GetLength(), GetDotProd(i_Vec));
}

double CVector::GetXYAng() const {
    if (x == 0.0 && y == 0.0)
        return 0.0;
    return CMT::NormAng(std::atan2(y, x));
}

double CVector::GetXYAngTo(const CVector& i_Vec) const {
    return CMT::NormAng(i_Vec.GetXYAng() - GetXYAng());
}

bool CVector::Rotate(double i_dAng, const CVector& i_Axis) {
    CMatrix rot;
    if (!rot.InitToRotate(i_dAng, i_Axis, XYZ()))
        return false;
    Trans(rot);
    return true;
}

CVector& CVector::Trans(const CMatrix& i_Mat) {
    *this = i_Mat.TransVec(*this);
    return *this;
}
