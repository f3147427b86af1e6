// CVector: a direction or displacement in 3D of the host's mathematics library: length, normalisation, dot
// and cross products, angles (between two vectors, and in the XY plane from the x axis) and rotation.
#pragma once

#include "host/math/CMT.h"

class CMatrix;

class CVector {
public:
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    constexpr CVector() = default;
    constexpr CVector(double i_dX, double i_dY, double i_dZ = 0.0) : x(i_dX), y(i_dY), z(i_dZ) {}

    double GetLength() const;
    bool IsZero(double i_dTol = CMT::GetTol().GetDist()) const { return GetLength() <= i_dTol; }

    // Scales the vector to length 1. A vector of length 0 (or with a non-finite length) cannot be normalised:
    // false, and it stays as it is, so the zero vector stays zero.
    bool Normalize();
    // A unit copy; the zero vector gives the zero vector.
    CVector GetNormal() const;

    double GetDotProd(const CVector& i_Vec) const { return x * i_Vec.x + y * i_Vec.y + z * i_Vec.z; }
    CVector GetCrossProd(const CVector& i_Vec) const;

    // The unsigned angle between the two vectors, 0..pi; 0 when either is the zero vector.
    double GetAngTo(const CVector& i_Vec) const;
    // The direction of the vector's projection on the XY plane, counterclockwise from the x axis, in [0,
    // 2pi); 0 when the projection is the zero vector.
    double GetXYAng() const;
    // The counterclockwise angle in the XY plane from this vector's direction to i_Vec's, in [0, 2pi).
    double GetXYAngTo(const CVector& i_Vec) const;

    // Turns the vector by i_dAng radians about i_Axis (through the origin, right-hand rule: counterclockwise
    // seen from the tip of the axis). A zero axis turns nothing and answers false.
    bool Rotate(double i_dAng, const CVector& i_Axis = CVector(0.0, 0.0, 1.0));
    // Transforms by the linear part of the matrix (a vector has no position, so translation does not apply).
    CVector& Trans(const CMatrix& i_Mat);

    CVector operator-() const { return {-x, -y, -z}; }
    CVector operator+(const CVector& i_Vec) const { return {x + i_Vec.x, y + i_Vec.y, z + i_Vec.z}; }
    CVector operator-(const CVector& i_Vec) const { return {x - i_Vec.x, y - i_Vec.y, z - i_Vec.z}; }
    CVector operator*(double i_dFac) const { return {x * i_dFac, y * i_dFac, z * i_dFac}; }
    friend CVector operator*(double i_dFac, const CVector& i_Vec) { return i_Vec * i_dFac; }
    bool operator==(const CVector&) const = default;
};
