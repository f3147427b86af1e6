#include "host/math/CMatrix.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

using Elems = double[4][4];

// Pivots at most this fraction of the largest element count as zero when inverting.
constexpr double SINGULAR_RATIO = 1.0e-14;

// Gauss-Jordan elimination with partial pivoting on a copy of i_aA. Gives the determinant and, when o_aInv is
// given and no pivot falls to i_dZeroPivot or below, the inverse. Answers whether such a pivot appeared.
bool Eliminate(const Elems& i_aA, double i_dZeroPivot, double& o_dDet, Elems* o_aInv) {
    Elems a;
    Elems inv = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    std::copy(&i_aA[0][0], &i_aA[0][0] + 16, &a[0][0]);
    o_dDet = 1.0;
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int row = col + 1; row < 4; ++row)
            if (std::fabs(a[row][col]) > std::fabs(a[pivot][col]))
                pivot = row;
        if (!(std::fabs(a[pivot][col]) > i_dZeroPivot)) {
            o_dDet = 0.0;
            return false;
        }
        if (pivot != col) {
            std::swap(a[pivot], a[col]);
            std::swap(inv[pivot], inv[col]);
            o_dDet = -o_dDet;
        }
        const double p = a[col][col];
        o_dDet *= p;
        for (int k = 0; k < 4; ++k) {
            a[col][k] /= p;
            inv[col][k] /= p;
        }
        for (int row = 0; row < 4; ++row) {
            if (row == col)
                continue;
            const double f = a[row][col];
            for (int k = 0; k < 4; ++k) {
                a[row][k] -= f * a[col][k];
                inv[row][k] -= f * inv[col][k];
            }
        }
    }
    if (o_aInv)
        std::copy(&inv[0][0], &inv[0][0] + 16, &(*o_aInv)[0][0]);
    return true;
}

} // namespace

CMatrix::CMatrix(const double (&i_aElem)[4][4]) {
    std::copy(&i_aElem[0][0], &i_aElem[0][0] + 16, &m_aElem[0][0]);
}

double CMatrix::GetAt(int32_t i_iRow, int32_t i_iCol) const {
    if (i_iRow < 0 || i_iRow > 3 || i_iCol < 0 || i_iCol > 3)
        return 0.0;
    return m_aElem[i_iRow][i_iCol];
}

bool CMatrix::SetAt(int32_t i_iRow, int32_t i_iCol, double i_dValue) {
    if (i_iRow < 0 || i_iRow > 3 || i_iCol < 0 || i_iCol > 3)
        return false;
    m_aElem[i_iRow][i_iCol] = i_dValue;
    return true;
}

void CMatrix::Init() {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m_aElem[r][c] = r == c ? 1.0 : 0.0;
}

void CMatrix::InitToMove(const CVector& i_Offset) {
    Init();
    m_aElem[0][3] = i_Offset.x;
    m_aElem[1][3] = i_Offset.y;
    m_aElem[2][3] = i_Offset.z;
}

bool CMatrix::InitToRotate(double i_dAng, const CVector& i_Axis, const XYZ& i_Pt) {
    CVector u = i_Axis;
    if (!u.Normalize())
        return false;
    // Rodrigues: R = cos I + sin [u]x + (1 - cos) u u^T, then the fixed point i_Pt gives t = p - R p.
    const double c = std::cos(i_dAng);
    const double s = std::sin(i_dAng);
    const double k = 1.0 - c;
    const double lin[3][3] = {{c + k * u.x * u.x, k * u.x * u.y - s * u.z, k * u.x * u.z + s * u.y},
                              {k * u.y * u.x + s * u.z, c + k * u.y * u.y, k * u.y * u.z - s * u.x},
                              {k * u.z * u.x - s * u.y, k * u.z * u.y + s * u.x, c + k * u.z * u.z}};
    Init();
    for (int r = 0; r < 3; ++r)
        for (int col = 0; col < 3; ++col)
            m_aElem[r][col] = lin[r][col];
    const CVector fixed(i_Pt.x, i_Pt.y, i_Pt.z);
    const CVector moved = TransVec(fixed);
    m_aElem[0][3] = fixed.x - moved.x;
    m_aElem[1][3] = fixed.y - moved.y;
    m_aElem[2][3] = fixed.z - moved.z;
    return true;
}

void CMatrix::InitToRotZ(double i_dAng, const XYZ& i_Centre) {
    InitToRotate(i_dAng, CVector(0.0, 0.0, 1.0), i_Centre);
}

void CMatrix::InitToScale(double i_dScale, const XYZ& i_Base) {
    InitToScaleByPt(i_Base, i_dScale, i_dScale, i_dScale);
}

void CMatrix::InitToScaleByPt(const XYZ& i_Base, double i_dSx, double i_dSy, double i_dSz) {
    Init();
    m_aElem[0][0] = i_dSx;
    m_aElem[1][1] = i_dSy;
    m_aElem[2][2] = i_dSz;
    m_aElem[0][3] = i_Base.x - i_dSx * i_Base.x;
    m_aElem[1][3] = i_Base.y - i_dSy * i_Base.y;
    m_aElem[2][3] = i_Base.z - i_dSz * i_Base.z;
}

bool CMatrix::InitToLnMirrorMat(const XYZ& i_Pt1, const XYZ& i_Pt2) {
    const CVector dir(i_Pt2.x - i_Pt1.x, i_Pt2.y - i_Pt1.y, 0.0);
    if (dir.IsZero())
        return false;
    return InitToPlnMirrorMat(i_Pt1, CVector(-dir.y, dir.x, 0.0));
}

bool CMatrix::InitToPlnMirrorMat(const XYZ& i_Pt, const CVector& i_Normal) {
    CVector n = i_Normal;
    if (!n.Normalize())
        return false;
    // Householder reflection I - 2 n n^T; the plane's points stay, so t = 2 (n . p) n.
    const double nv[3] = {n.x, n.y, n.z};
    const double d = 2.0 * n.GetDotProd(CVector(i_Pt.x, i_Pt.y, i_Pt.z));
    Init();
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c)
            m_aElem[r][c] -= 2.0 * nv[r] * nv[c];
        m_aElem[r][3] = d * nv[r];
    }
    return true;
}

XYZ CMatrix::TransPt(const XYZ& i_Pt) const {
    // Each row summed in column order from 0, written out so that the point stays in registers (drawing
    // transforms every corner it tests).
    const auto row = [&](const double(&m)[4]) {
        return 0.0 + m[0] * i_Pt.x + m[1] * i_Pt.y + m[2] * i_Pt.z + m[3] * 1.0;
    };
    const double x = row(m_aElem[0]), y = row(m_aElem[1]), z = row(m_aElem[2]), w = row(m_aElem[3]);
    // Only a projective bottom row makes w differ from 1; w = 0 (a point at infinity) is left undivided.
    if (w != 1.0 && w != 0.0)
        return {x / w, y / w, z / w};
    return {x, y, z};
}

CVector CMatrix::TransVec(const CVector& i_Vec) const {
    return {m_aElem[0][0] * i_Vec.x + m_aElem[0][1] * i_Vec.y + m_aElem[0][2] * i_Vec.z,
            m_aElem[1][0] * i_Vec.x + m_aElem[1][1] * i_Vec.y + m_aElem[1][2] * i_Vec.z,
            m_aElem[2][0] * i_Vec.x + m_aElem[2][1] * i_Vec.y + m_aElem[2][2] * i_Vec.z};
}

CMatrix operator*(const CMatrix& i_A, const CMatrix& i_B) {
    // Each element summed in k order from 0, written out into a product that is not made the identity
    // first (every device transform and piece move composes one).
    double prod[4][4];
    const auto& a = i_A.m_aElem;
    const auto& b = i_B.m_aElem;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            prod[r][c] = 0.0 + a[r][0] * b[0][c] + a[r][1] * b[1][c] + a[r][2] * b[2][c] + a[r][3] * b[3][c];
    return CMatrix(prod);
}

double CMatrix::GetDet() const {
    double det = 0.0;
    Eliminate(m_aElem, 0.0, det, nullptr);
    return det;
}

bool CMatrix::Invert() {
    double largest = 0.0;
    for (const auto& row : m_aElem)
        for (double e : row) {
            if (!std::isfinite(e))
                return false;
            largest = std::max(largest, std::fabs(e));
        }
    double det = 0.0;
    Elems inv;
    if (!Eliminate(m_aElem, SINGULAR_RATIO * largest, det, &inv))
        return false;
    std::copy(&inv[0][0], &inv[0][0] + 16, &m_aElem[0][0]);
    return true;
}

bool CMatrix::IsMirror() const {
    const auto& a = m_aElem;
    const double det3 = a[0][0] * (a[1][1] * a[2][2] - a[1][2] * a[2][1]) -
                        a[0][1] * (a[1][0] * a[2][2] - a[1][2] * a[2][0]) +
                        a[0][2] * (a[1][0] * a[2][1] - a[1][1] * a[2][0]);
    return det3 < 0.0;
}

double CMatrix::GetScale() const {
    return TransVec(CVector(1.0, 0.0, 0.0)).GetLength();
}

double CMatrix::GetRotZAng() const {
    return CVector(m_aElem[0][0], m_aElem[1][0], 0.0).GetXYAng();
}

double CMatrix::GetMirrorAngle() const {
    const auto& a = m_aElem;
    if (!(a[0][0] * a[1][1] - a[0][1] * a[1][0] < 0.0))
        return 0.0;
    // An XY mirror about the axis at angle m is s [[cos 2m, sin 2m], [sin 2m, -cos 2m]]: column 0 holds 2m.
    return CMT::NormAng(std::atan2(a[1][0], a[0][0])) / 2.0;
}

bool CMatrix::IsSame(const CMatrix& i_Mat, double i_dTol) const {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (!(std::fabs(m_aElem[r][c] - i_Mat.m_aElem[r][c]) <= i_dTol))
                return false;
    return true;
}
