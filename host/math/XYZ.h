// XYZ: a point of the host's mathematics library: three double coordinates, the arithmetic with vectors,
// distances, comparison within a tolerance and transformation by a matrix.
#pragma once

#include "host/math/CMT.h"
#include "host/math/CVector.h"

class CMatrix;

class XYZ {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr XYZ() = default;
    constexpr XYZ(double i_dX, double i_dY, double i_dZ = 0.0) : x(i_dX), y(i_dY), z(i_dZ) {}

    void PutXYZ(double i_dX, double i_dY, double i_dZ) {
        x = i_dX;
        y = i_dY;
        z = i_dZ;
    }

    double GetDistToPt(const XYZ& i_Pt) const { return (i_Pt - *this).GetLength(); }
    // The same point when the two lie no farther apart than the tolerance (the boundary counts as same).
    bool IsSame(const XYZ& i_Pt, double i_dTol = CMT::GetTol().GetDist()) const {
        return GetDistToPt(i_Pt) <= i_dTol;
    }
    XYZ GetMidPt(const XYZ& i_Pt) const {
        return {(x + i_Pt.x) / 2.0, (y + i_Pt.y) / 2.0, (z + i_Pt.z) / 2.0};
    }

    // Transforms the point in place (CMatrix states the convention).
    XYZ& Trans(const CMatrix& i_Mat);

    CVector operator-(const XYZ& i_Pt) const { return {x - i_Pt.x, y - i_Pt.y, z - i_Pt.z}; }
    XYZ operator+(const CVector& i_Vec) const { return {x + i_Vec.x, y + i_Vec.y, z + i_Vec.z}; }
    XYZ operator-(const CVector& i_Vec) const { return {x - i_Vec.x, y - i_Vec.y, z - i_Vec.z}; }
    XYZ& operator+=(const CVector& i_Vec) { return *this = *this + i_Vec; }
    XYZ& operator-=(const CVector& i_Vec) { return *this = *this - i_Vec; }
    // Exact comparison; geometry compares with IsSame.
    bool operator==(const XYZ&) const = default;
};
