// The fixture of the dimension geometry tests: the text fixture's host, library and text style, and a
// dimension style of fixed lengths (text height 3.5, arrows 2.5, gap 1, scale 1) that each test may change,
// and the host objects that points are bound to inside a block insertion.
#pragma once

#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"
#include "host/math/XYZ.h"
#include "tests/entity/TextFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

class KvDimGeomTest : public KvTextTest {
protected:
    void SetUp() override;
    void TearDown() override;

    CComPtr<IXYZ> Pt(double i_dX, double i_dY, double i_dZ = 0.0) const;
    static XYZ At(IXYZ* i_ipPt);
    // Width and height of the text's box at height h in the test's text style.
    struct Box {
        double width, height;
    };
    Box Measure(const std::u16string& i_Text, double i_dHeight) const;
    // A registered block insertion that scales by the factor about the origin.
    CComPtr<IKvDbObject> ScaledInsertion(double i_dScale) const;
    // A registered line from (x1, y1) to (x2, y2).
    CComPtr<IKvDbObject> RegisteredLine(double i_dX1, double i_dY1, double i_dX2, double i_dY2) const;
    // Binds the point to the object of the block that the insertion places (a path of the insertion's id).
    static HRESULT BindInInsertion(IKvDbRefPt* i_ipPt, IKvDbObject* i_ipInsert, IKvDbObject* i_ipObj);
    // The trace of what the entity draws on a recording device, and its box (min x, min y, max x, max y).
    static std::vector<std::string> DrawnTrace(IUnknown* i_ipEnt);
    static std::array<double, 4> BoxOf(IUnknown* i_ipEnt);

    CComPtr<IKvDimStyle> m_ipDim;
};

// The point lies at (x, y) within the tolerance.
::testing::AssertionResult PtNear(IXYZ* i_ipPt, double i_dX, double i_dY, double i_dTol = 1e-9);
