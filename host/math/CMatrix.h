// CMatrix: a 4x4 transformation matrix of the host's mathematics library: identity, translation, rotation,
// scale and mirror matrices, products, inverse and determinant, and the read-back of scale, rotation angle
// and mirror axis of a transform in the XY plane.
//
// Convention (fixed for the whole host): points are column vectors and the matrix acts from the left,
// p' = M p. Element (row, col) is GetAt(row, col); the translation sits in column 3 (GetAt(0..2, 3)) and the
// bottom row of every matrix built here is (0, 0, 0, 1). A product A * B transforms a point first by B and
// then by A: (A * B).TransPt(p) == A.TransPt(B.TransPt(p)). To append a transform T after M, write T * M.
// Angles are radians, counterclockwise seen from +z (right-hand rule about an axis).
#pragma once

#include "host/math/CVector.h"
#include "host/math/XYZ.h"

#include <cstdint>

class CMatrix {
public:
    // The identity.
    CMatrix() { Init(); }
    explicit CMatrix(const double (&i_aElem)[4][4]);

    // Element access; an index outside 0..3 reads 0.0 and writes nothing (false).
    double GetAt(int32_t i_iRow, int32_t i_iCol) const;
    bool SetAt(int32_t i_iRow, int32_t i_iCol, double i_dValue);

    // The Init functions replace the whole matrix. Those that answer bool refuse a degenerate argument
    // (false, matrix unchanged).
    void Init();
    void InitToMove(const CVector& i_Offset);
    // Rotation about the line through i_Pt along i_Axis (right-hand rule); false for a zero axis.
    bool InitToRotate(double i_dAng, const CVector& i_Axis, const XYZ& i_Pt);
    // Rotation about the z axis through i_Centre.
    void InitToRotZ(double i_dAng, const XYZ& i_Centre = XYZ());
    void InitToScale(double i_dScale, const XYZ& i_Base = XYZ());
    // Scale by the three factors along the axes, about i_Base.
    void InitToScaleByPt(const XYZ& i_Base, double i_dSx, double i_dSy, double i_dSz);
    // Mirror about the line through i_Pt1 and i_Pt2 in the XY plane (z is kept); false when the two points
    // coincide in XY within the distance tolerance.
    bool InitToLnMirrorMat(const XYZ& i_Pt1, const XYZ& i_Pt2);
    // Mirror about the plane through i_Pt with normal i_Normal; false for a zero normal.
    bool InitToPlnMirrorMat(const XYZ& i_Pt, const CVector& i_Normal);

    XYZ TransPt(const XYZ& i_Pt) const;
    // Only the linear part (rows and columns 0..2) acts on a vector.
    CVector TransVec(const CVector& i_Vec) const;

    friend CMatrix operator*(const CMatrix& i_A, const CMatrix& i_B);

    // The determinant of the whole 4x4 matrix.
    double GetDet() const;
    // Replaces the matrix by its inverse. A singular matrix (a pivot of Gauss-Jordan elimination at most
    // 1e-14 times the largest element, or a non-finite element) is refused: false, matrix unchanged.
    bool Invert();

    // True when the linear part (3x3) has a negative determinant: the transform turns the handedness.
    bool IsMirror() const;
    // The length of the image of the unit x vector: the scale factor of a similarity transform.
    double GetScale() const;
    // The direction, counterclockwise from the x axis in [0, 2pi), of the image of the unit x vector in the
    // XY plane: the rotation angle of a rotation about z (also when combined with a move or a uniform scale).
    double GetRotZAng() const;
    // For a transform whose XY part mirrors (negative 2x2 determinant): the angle in [0, pi) of its mirror
    // axis to the x axis, so that a direction at angle a is mapped to 2 m - a. 0 for other transforms.
    double GetMirrorAngle() const;

    // Element by element within the tolerance.
    bool IsSame(const CMatrix& i_Mat, double i_dTol = CMT::GetTol().GetDist()) const;

private:
    double m_aElem[4][4];
};
