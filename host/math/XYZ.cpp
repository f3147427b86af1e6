/*
 * Transforms a point by overwriting it with what CMatrix::TransPt returns.
 */
#include "host/math/XYZ.h"

#include "host/math/CMatrix.h"

XYZ& XYZ::Trans(const CMatrix& i_Mat) {
    *this = i_Mat.TransPt(*this);
    return *this;
}
