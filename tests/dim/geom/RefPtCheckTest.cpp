// Reference points as dimensions check them: validity of a bound point and the scale of its related object,
// also through a scaled block insertion and after the object was erased.
#include "src/dim/geom/KvRefPtCheck.h"

#include "host/dorrin/CPIDManager.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbObject.h"
#include "platform/com/Variant.h"
#include "tests/dim/geom/DimGeomFixture.h"

namespace {

using RefPtCheckTest = KvDimGeomTest;

TEST_F(RefPtCheckTest, BoundPointWithItsObjectIsValid) {
    CComPtr<IKvDbObject> line = m_host.Db<IKvDbObject>(DoDbLine);
    ASSERT_NE(line, nullptr);
    CPIDManager::SetSelfPID(line);
    CComQIPtr<IGeLineSeg>(line)->SetCoords(0, 0, 0, 10, 0, 0);
    CComPtr<IKvDbRefPt> pt = m_host.Db<IKvDbRefPt>(DoDbRefPt);
    ASSERT_NE(pt, nullptr);
    pt->SetCalcPt(Pt(10, 0));
    VARIANT none;
    VariantInit(&none);
    ASSERT_EQ(pt->SetReltnObj(none, line), S_OK);
    EXPECT_EQ(AssertRefPtValid(pt), S_OK);
    // A line reports no scale: 0 and the scale stays 1.
    double scale = 7;
    EXPECT_EQ(GetRefPtObjScale(pt, &scale), 0);
    EXPECT_EQ(scale, 1.0);
}

// A point bound to a line of a block inserted at scale 2 reports that scale; once the line is erased the
// point is invalid, loses its bound status and reports no scale.
TEST_F(RefPtCheckTest, ScaleOfABlockAndAnErasedObject) {
    CComPtr<IKvDbObject> block = ScaledInsertion(2.0);
    CComPtr<IKvDbObject> line = RegisteredLine(0, 0, 5, 0);
    CComPtr<IKvDbRefPt> pt = m_host.Db<IKvDbRefPt>(DoDbRefPt);
    pt->SetCalcPt(Pt(10, 0));
    ASSERT_EQ(BindInInsertion(pt, block, line), S_OK);
    double scale = 0;
    EXPECT_EQ(GetRefPtObjScale(pt, &scale), 1);
    EXPECT_EQ(scale, 2.0);
    EXPECT_EQ(AssertRefPtValid(pt), S_OK);

    CPIDManager::EraseObject(line);
    EXPECT_EQ(AssertRefPtValid(pt), E_FAIL);
    BOOL bound = TRUE;
    pt->JudgeStatus(0x800000, &bound);
    EXPECT_FALSE(bound);
    scale = 7;
    EXPECT_EQ(GetRefPtObjScale(pt, &scale), 0);
    EXPECT_EQ(scale, 1.0);
}

TEST_F(RefPtCheckTest, FreeMissingAndForeignPoints) {
    CComPtr<IKvDbRefPt> pt = m_host.Db<IKvDbRefPt>(DoDbRefPt);
    ASSERT_NE(pt, nullptr);
    EXPECT_EQ(AssertRefPtValid(pt), S_OK);
    EXPECT_EQ(AssertRefPtValid(nullptr), E_FAIL);
    EXPECT_EQ(AssertRefPtValid(Pt(0, 0)), E_FAIL);
    double scale = 7;
    EXPECT_EQ(GetRefPtObjScale(pt, &scale), 0); // type 0
    EXPECT_EQ(scale, 1.0);
    scale = 7;
    EXPECT_EQ(GetRefPtObjScale(nullptr, &scale), 0);
    EXPECT_EQ(scale, 7);
    EXPECT_EQ(GetRefPtObjScale(pt, nullptr), 0);
}

} // namespace
