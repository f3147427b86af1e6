// Assertions on host geometry values that print the expected and the actual value.
#pragma once

#include "host/math/CMatrix.h"
#include "host/math/XYZ.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

// Supplies the comparison helpers for the geometry tests, to be used inside EXPECT_TRUE or
// ASSERT_TRUE. The comparers return a gtest AssertionResult, whose failure text comes from the two
// text functions, so a failed check shows both values. Angles are converted from degrees to
// radians by a constexpr function.
inline std::string PtText(const XYZ& i_Pt) {
    std::ostringstream out;
    out.precision(17);
    out << "(" << i_Pt.x << ", " << i_Pt.y << ", " << i_Pt.z << ")";
    return out.str();
}

// The tolerance applies to each coordinate separately, not to the distance, and a difference equal
// to it passes. A NaN coordinate makes its comparison false and so fails.
inline ::testing::AssertionResult PtNear(const XYZ& i_Expected, const XYZ& i_Actual, double i_dTol = 1e-12) {
    if (std::fabs(i_Expected.x - i_Actual.x) <= i_dTol && std::fabs(i_Expected.y - i_Actual.y) <= i_dTol &&
        std::fabs(i_Expected.z - i_Actual.z) <= i_dTol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected " << PtText(i_Expected) << ", actual " << PtText(i_Actual);
}

inline ::testing::AssertionResult VecNear(const CVector& i_Expected, const CVector& i_Actual,
                                          double i_dTol = 1e-12) {
    return PtNear(XYZ(i_Expected.x, i_Expected.y, i_Expected.z), XYZ(i_Actual.x, i_Actual.y, i_Actual.z),
                  i_dTol);
}

inline std::string MatText(const CMatrix& i_Mat) {
    // 17 significant digits tell any two different doubles apart, so a failure in the last bit
    // remains visible.
    std::ostringstream out;
    out.precision(17);
    for (int r = 0; r < 4; ++r) {
        out << "\n  [";
        for (int c = 0; c < 4; ++c)
            out << (c ? ", " : "") << i_Mat.GetAt(r, c);
        out << "]";
    }
    return out.str();
}

inline ::testing::AssertionResult MatNear(const CMatrix& i_Expected, const CMatrix& i_Actual,
                                          double i_dTol = 1e-12) {
    if (i_Expected.IsSame(i_Actual, i_dTol))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "expected" << MatText(i_Expected) << "\nactual" << MatText(i_Actual);
}

// Compares without tolerance, for checks that a matrix was left untouched. NaN matches NaN in the
// same place, and 0.0 matches -0.0 because the comparison is by value.
inline ::testing::AssertionResult MatEqual(const CMatrix& i_Expected, const CMatrix& i_Actual) {
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            if (i_Expected.GetAt(r, c) != i_Actual.GetAt(r, c) &&
                !(std::isnan(i_Expected.GetAt(r, c)) && std::isnan(i_Actual.GetAt(r, c))))
                return ::testing::AssertionFailure()
                       << "expected" << MatText(i_Expected) << "\nactual" << MatText(i_Actual);
    return ::testing::AssertionSuccess();
}

constexpr double Deg(double i_dDeg) {
    return i_dDeg * CMT::PI / 180.0;
}
