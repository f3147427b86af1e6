// The host's point collection: order, positions walked both ways, zero-based FindIndex, removal at both ends,
// refusal of positions that name no element, and the clone made of new points.
#include "host/idl/IKvIXYZColl.h"
#include "tests/host/GeomAssert.h"
#include "tests/host/mo/MoTestUtil.h"

#include <vector>

namespace {

using namespace motest;

class IXYZCollObjTest : public ::testing::Test {
protected:
    // The x coordinates of the points, head to tail, walked with GetNext.
    std::vector<double> Walk(IKvIXYZColl* i_ipColl) {
        std::vector<double> xs;
        LONG_PTR pos = 0;
        EXPECT_EQ(i_ipColl->GetHeadPosition(&pos), S_OK);
        while (pos != 0) {
            CComPtr<IXYZ> pt;
            EXPECT_EQ(i_ipColl->GetNext(&pos, &pt), S_OK);
            xs.push_back(ValueOf(pt).x);
        }
        return xs;
    }

    CComPtr<IKvIXYZColl> m_Coll = Make<IKvIXYZColl>(&KvCreateIXYZColl);
};

TEST_F(IXYZCollObjTest, KeepsOrderAndWalksBothWays) {
    VARIANT_BOOL empty = VARIANT_FALSE;
    ASSERT_EQ(m_Coll->IsEmpty(&empty), S_OK);
    EXPECT_EQ(empty, VARIANT_TRUE);
    LONG_PTR pos2 = 0;
    ASSERT_EQ(m_Coll->AddTail(Pt(2, 0), &pos2), S_OK);
    ASSERT_EQ(m_Coll->AddTail(Pt(3, 0), nullptr), S_OK);
    ASSERT_EQ(m_Coll->AddHead(Pt(1, 0), nullptr), S_OK);
    EXPECT_EQ(Walk(m_Coll), (std::vector<double>{1, 2, 3}));
    ULONG count = 0;
    ASSERT_EQ(m_Coll->GetCount(&count), S_OK);
    EXPECT_EQ(count, 3u);

    std::vector<double> back;
    LONG_PTR pos = 0;
    ASSERT_EQ(m_Coll->GetTailPosition(&pos), S_OK);
    while (pos != 0) {
        CComPtr<IXYZ> pt;
        ASSERT_EQ(m_Coll->GetPrev(&pos, &pt), S_OK);
        back.push_back(ValueOf(pt).x);
    }
    EXPECT_EQ(back, (std::vector<double>{3, 2, 1}));

    // Zero-based indices; an index past the end has no position.
    for (ULONG i = 0; i < 3; ++i) {
        ASSERT_EQ(m_Coll->FindIndex(i, &pos), S_OK);
        CComPtr<IXYZ> pt;
        ASSERT_EQ(m_Coll->GetAt(pos, &pt), S_OK);
        EXPECT_EQ(ValueOf(pt).x, double(i + 1));
    }
    EXPECT_EQ(m_Coll->FindIndex(3, &pos), S_FALSE);
    EXPECT_EQ(pos, 0);
    ASSERT_EQ(m_Coll->FindIndex(1, &pos), S_OK);
    EXPECT_EQ(pos, pos2);
}

TEST_F(IXYZCollObjTest, HoldsTheGivenPointsAndRemovesAtBothEnds) {
    CComPtr<IXYZ> first = Pt(1, 0);
    ASSERT_EQ(m_Coll->AddTail(first, nullptr), S_OK);
    ASSERT_EQ(m_Coll->AddTail(Pt(2, 0), nullptr), S_OK);
    ASSERT_EQ(m_Coll->AddTail(Pt(3, 0), nullptr), S_OK);
    CComPtr<IXYZ> head;
    ASSERT_EQ(m_Coll->GetHead(&head), S_OK);
    EXPECT_EQ(head.p, first.p);

    CComPtr<IXYZ> removed;
    ASSERT_EQ(m_Coll->RemoveHead(&removed), S_OK);
    EXPECT_EQ(removed.p, first.p);
    ASSERT_EQ(m_Coll->RemoveTail(nullptr), S_OK);
    EXPECT_EQ(Walk(m_Coll), (std::vector<double>{2}));
    ASSERT_EQ(m_Coll->RemoveAll(), S_OK);
    CComPtr<IXYZ> none;
    EXPECT_EQ(m_Coll->RemoveHead(&none), E_FAIL);
    EXPECT_EQ(m_Coll->RemoveTail(&none), E_FAIL);
    EXPECT_EQ(none, nullptr);
    ASSERT_EQ(m_Coll->GetTail(&none), S_OK);
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(m_Coll->AddTail(nullptr, nullptr), E_INVALIDARG);
}

TEST_F(IXYZCollObjTest, RefusesPositionsThatNameNoElement) {
    // A removed element's position, a made-up one and 0 are never followed.
    LONG_PTR pos = 0, kept = 0;
    ASSERT_EQ(m_Coll->AddTail(Pt(1, 0), &pos), S_OK);
    ASSERT_EQ(m_Coll->AddTail(Pt(2, 0), &kept), S_OK);
    ASSERT_EQ(m_Coll->RemoveAt(pos), S_OK);
    for (LONG_PTR bad : {pos, LONG_PTR(0x12345678), LONG_PTR(-1)}) {
        CComPtr<IXYZ> pt;
        LONG_PTR walk = bad;
        EXPECT_EQ(m_Coll->GetAt(bad, &pt), E_INVALIDARG);
        EXPECT_EQ(m_Coll->GetNext(&walk, &pt), E_INVALIDARG);
        EXPECT_EQ(m_Coll->RemoveAt(bad), E_INVALIDARG);
        EXPECT_EQ(pt, nullptr);
    }
    CComPtr<IXYZ> pt;
    LONG_PTR zero = 0;
    EXPECT_EQ(m_Coll->GetAt(0, &pt), E_FAIL);
    EXPECT_EQ(m_Coll->GetPrev(&zero, &pt), E_FAIL);
    EXPECT_EQ(Walk(m_Coll), (std::vector<double>{2}));
    ASSERT_EQ(m_Coll->GetAt(kept, &pt), S_OK);
}

TEST_F(IXYZCollObjTest, CloneHoldsNewPointsWithTheSameCoordinates) {
    CComPtr<IXYZ> original = Pt(1, 2, 3);
    ASSERT_EQ(m_Coll->AddTail(original, nullptr), S_OK);
    ASSERT_EQ(m_Coll->AddTail(Pt(4, 5, 6), nullptr), S_OK);
    CComPtr<IKvIXYZColl> clone;
    ASSERT_EQ(m_Coll->Clone(&clone), S_OK);
    EXPECT_EQ(Walk(clone), (std::vector<double>{1, 4}));
    CComPtr<IXYZ> head;
    ASSERT_EQ(clone->GetHead(&head), S_OK);
    EXPECT_NE(head.p, original.p);
    ASSERT_EQ(original->PutXYZ(9, 9, 9), S_OK);
    EXPECT_TRUE(PtNear(XYZ(1, 2, 3), ValueOf(head), 0.0));
}

} // namespace
