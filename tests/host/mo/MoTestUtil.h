// Helpers of the math object tests: making host math objects with given values and reading their values back.
#pragma once

#include "host/idl/ILine.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IVector.h"
#include "host/idl/IXYZ.h"
#include "host/math/CMatrix.h"
#include "host/mo/MathObjects.h"
#include "platform/com/ComPtr.h"

#include <gtest/gtest.h>

namespace motest {

// A new object of the creator, queried for Q; fails the test when that does not work.
template <class Q>
CComPtr<Q> Make(HRESULT (*i_pfnCreate)(IUnknown*, IUnknown**)) {
    CComPtr<IUnknown> unk;
    EXPECT_EQ(i_pfnCreate(nullptr, &unk), S_OK);
    CComPtr<Q> obj;
    if (unk != nullptr) {
        EXPECT_EQ(unk->QueryInterface(&obj), S_OK);
    }
    return obj;
}

inline CComPtr<IXYZ> Pt(double i_dX, double i_dY, double i_dZ = 0.0) {
    CComPtr<IXYZ> pt = Make<IXYZ>(&KvCreateXYZ);
    EXPECT_EQ(pt->PutXYZ(i_dX, i_dY, i_dZ), S_OK);
    return pt;
}

inline CComPtr<IVector> Vec(double i_dX, double i_dY, double i_dZ = 0.0) {
    CComPtr<IVector> vec = Make<IVector>(&KvCreateVector);
    EXPECT_EQ(vec->PutXYZ(i_dX, i_dY, i_dZ), S_OK);
    return vec;
}

inline CComPtr<ILine> Line(const XYZ& i_Start, const XYZ& i_End) {
    CComPtr<ILine> line = Make<ILine>(&KvCreateLine);
    EXPECT_EQ(line->PutXYZTwo(i_Start.x, i_Start.y, i_Start.z, i_End.x, i_End.y, i_End.z), S_OK);
    return line;
}

// The coordinates of a point or vector object; -999 in each when they cannot be read.
template <class Value, class Obj>
Value CoordsOf(Obj* i_ipObj) {
    Value value(-999.0, -999.0, -999.0);
    EXPECT_NE(i_ipObj, nullptr);
    if (i_ipObj != nullptr) {
        EXPECT_EQ(i_ipObj->GetXYZ(&value.x, &value.y, &value.z), S_OK);
    }
    return value;
}

inline XYZ ValueOf(IXYZ* i_ipPt) {
    return CoordsOf<XYZ>(i_ipPt);
}

inline CVector ValueOf(IVector* i_ipVec) {
    return CoordsOf<CVector>(i_ipVec);
}

inline CMatrix ValueOf(IMatrix* i_ipMat) {
    CMatrix mat;
    EXPECT_NE(i_ipMat, nullptr);
    if (i_ipMat != nullptr) {
        EXPECT_EQ(i_ipMat->GetCMatrix(&mat), S_OK);
    }
    return mat;
}

// The point transformed by the matrix object, through IXYZ::Trans.
inline XYZ Transformed(IMatrix* i_ipMat, const XYZ& i_Pt) {
    CComPtr<IXYZ> pt = Pt(i_Pt.x, i_Pt.y, i_Pt.z);
    EXPECT_EQ(pt->Trans(i_ipMat), S_OK);
    return ValueOf(pt);
}

} // namespace motest
