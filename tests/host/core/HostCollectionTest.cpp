// The host's shared collection implementation, seen through the entity collection: positions that stay
// valid, stale and foreign positions refused, search by identity, replacement, and Trans over every entity.
#include "host/db/DbEntityObjects.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IMatrix.h"
#include "tests/host/db/EntityTestSupport.h"
#include "tests/support/HostFixture.h"

namespace {

using namespace pravel::test;

class HostCollection : public KvHostTest {
protected:
    CComPtr<IKvDbEntColl> m_coll = m_host.Db<IKvDbEntColl>(DoEntColl);
    CComPtr<IKvDbEntity> Line(double i_dX) {
        CComPtr<IGeLineSeg> line = m_host.Db<IGeLineSeg>(DoDbLine);
        line->SetCoords(i_dX, 0, 0, i_dX + 1, 0, 0);
        return CComQIPtr<IKvDbEntity>(line).p;
    }
    static double StartX(IKvDbEntity* i_ipEnt) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        i_ipEnt->GetBoxCoord(&x0, &y0, &x1, &y1);
        return x0;
    }
};

TEST_F(HostCollection, PositionsNameElementsUntilTheyAreRemoved) {
    CComPtr<IKvDbEntity> a = Line(0), b = Line(10), c = Line(20);
    LONG_PTR pa = 0, pb = 0, pc = 0;
    m_coll->AddTail(a, &pa);
    m_coll->AddTail(b, &pb);
    m_coll->AddHead(c, &pc);
    LONG_PTR found = 0;
    EXPECT_EQ(m_coll->Find(b, 0, &found), S_OK);
    EXPECT_EQ(found, pb);
    EXPECT_EQ(m_coll->Find(c, pc, &found), S_FALSE);
    EXPECT_EQ(found, 0);
    ASSERT_EQ(m_coll->RemoveAt(pa), S_OK);
    CComPtr<IKvDbEntity> gone;
    EXPECT_EQ(m_coll->GetAt(pa, &gone), E_INVALIDARG);
    EXPECT_EQ(m_coll->GetAt(0, &gone), E_FAIL);
    EXPECT_EQ(m_coll->GetAt(pa + 1000, &gone), E_INVALIDARG);
    // Positions are never reused.
    LONG_PTR pd = 0;
    m_coll->AddTail(a, &pd);
    EXPECT_NE(pd, pa);
    ASSERT_EQ(m_coll->SetAt(pb, c), S_OK);
    EXPECT_EQ(m_coll->SetAt(pb, nullptr), E_INVALIDARG);
    std::vector<CComPtr<IKvDbEntity>> items;
    KvCollItems<IKvDbEntity>(m_coll, items);
    ASSERT_EQ(items.size(), 3U);
    EXPECT_EQ(StartX(items[0]), 20);
    EXPECT_EQ(StartX(items[1]), 20);
    EXPECT_EQ(StartX(items[2]), 0);
    LONG_PTR pos = 0;
    EXPECT_EQ(m_coll->FindIndex(3, &pos), S_FALSE);
    EXPECT_EQ(m_coll->AddTail(nullptr, nullptr), E_INVALIDARG);
}

TEST_F(HostCollection, TransMovesEveryEntity) {
    m_coll->AddTail(Line(0), nullptr);
    m_coll->AddTail(Line(5), nullptr);
    CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
    mat->Move(Pt(1, 0));
    ASSERT_EQ(m_coll->Trans(mat), S_OK);
    std::vector<CComPtr<IKvDbEntity>> items;
    KvCollItems<IKvDbEntity>(m_coll, items);
    EXPECT_EQ(StartX(items[0]), 1);
    EXPECT_EQ(StartX(items[1]), 6);
    EXPECT_EQ(m_coll->Trans(nullptr), E_INVALIDARG);
}

} // namespace
