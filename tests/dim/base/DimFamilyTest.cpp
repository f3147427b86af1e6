// The radial, coordinate, taper and leader family templates: their members and accessors, and their records
// after the common record (byte-exact, the same on both entity bases, every truncation refused with the
// dimension unchanged).
#include "tests/dim/base/DimFamilyFields.h"
#include "tests/dim/base/DimFixture.h"

#include "src/dim/coord/IKvDbDimCoordImpl.h"
#include "src/dim/radial/IKvDbDimRadImpl.h"
#include "src/entity/KvHostObjects.h"

#include <cstring>

namespace {

// The ids are passed to the class templates by address, which needs objects with static storage
// such as these. Each test class has its own.
constexpr CLSID CLSID_TestRadDim = pravel::com::GuidLiteral("{7A51C2E0-2222-4C4E-9E1A-5A0D3B6C0011}");
constexpr CLSID CLSID_TestCoordNative = pravel::com::GuidLiteral("{7A51C2E0-2222-4C4E-9E1A-5A0D3B6C0012}");
constexpr CLSID CLSID_TestCoordProxy = pravel::com::GuidLiteral("{7A51C2E0-2222-4C4E-9E1A-5A0D3B6C0013}");

using CTestRadDim = CTestDimOf<IKvDbDimRadImpl<IKvDbDimRadBase>, IKvDbDimRadBase, &CLSID_TestRadDim>;
// The same coordinate family over two entity bases, so that one test can fill both alike and
// compare their records.
template <class EntityBase, const CLSID* pclsid>
using CTestCoordDim = CTestDimOf<IKvDbDimCoordImpl<IKvDbDimCoordBase, EntityBase>, IKvDbDimCoordBase, pclsid>;
using CTestCoordNative = CTestCoordDim<IKvDbEntityImpl<IKvDbEntity>, &CLSID_TestCoordNative>;
using CTestCoordProxy = CTestCoordDim<IKvDbEntityToProxyImpl<IKvDbEntity>, &CLSID_TestCoordProxy>;

constexpr CLSID CLSID_TestTaper = pravel::com::GuidLiteral("{7A51C2E0-2222-4C4E-9E1A-5A0D3B6C0014}");
using CTestTaper = CTestDimOf<CTaperPart, IKvDbDimTaper, &CLSID_TestTaper>;

constexpr CLSID CLSID_TestLeader = pravel::com::GuidLiteral("{7A51C2E0-2222-4C4E-9E1A-5A0D3B6C0015}");
using CTestLeader = CTestDimOf<CChamferPart, IKvDbDimChamfer, &CLSID_TestLeader>;

class DimFamilyTest : public KvDimTest {
protected:
    // The result is null when the dimension does not offer the interface; the tests use it
    // unchecked, so a wrong class fails at once.
    template <class Q>
    static CComPtr<Q> As(IKvDbDimension* i_ipDim) {
        return CComQIPtr<Q>(i_ipDim);
    }
    CComPtr<IXYZ> Pt(double i_dX, double i_dY) {
        CComPtr<IXYZ> pt = m_host.Math<IXYZ>(MoXYZ);
        pt->PutXYZ(i_dX, i_dY, 0);
        return pt;
    }
    CComPtr<IKvDbRefPt> RefPt(double i_dX, double i_dY) {
        CComPtr<IKvDbRefPt> pt = m_host.Db<IKvDbRefPt>(DoDbRefPt);
        pt->SetCalcPt(Pt(i_dX, i_dY));
        return pt;
    }
    static std::pair<double, double> XY(IXYZ* i_ipPt) {
        double x = 0, y = 0, z = 0;
        i_ipPt->GetXYZ(&x, &y, &z);
        return {x, y};
    }
    static std::pair<double, double> XY(IKvDbRefPt* i_ipPt) {
        CComPtr<IXYZ> at;
        i_ipPt->GetCalcPt(VARIANT_FALSE, &at);
        return XY(at);
    }
    // The own records of a reference point and of a point, as a family record holds them.
    static std::vector<BYTE> RecordOf(IKvDbRefPt* i_ipRefPt, IXYZ* i_ipPt) {
        // Both records go to one stream, the reference point first, and a null argument adds
        // nothing. RecordOf(r, c) is therefore r's record followed directly by c's, while
        // RecordOf(nullptr, p) is the point alone.
        CComPtr<IStream> stream;
        // TRUE lets the stream free its memory with its last reference, so the bytes are copied
        // out before it goes.
        CreateStreamOnHGlobal(nullptr, TRUE, &stream);
        if (i_ipRefPt != nullptr)
            i_ipRefPt->Save(nullptr, stream, nullptr);
        if (i_ipPt != nullptr)
            i_ipPt->Save(KvFilerOf(stream));
        std::vector<BYTE> bytes;
        GetMemoryStreamBytes(stream, &bytes);
        return bytes;
    }
    static std::vector<BYTE> Cat(std::initializer_list<std::vector<BYTE>> i_Parts) {
        std::vector<BYTE> all;
        for (const auto& part : i_Parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }
    // Gives the value's bytes as they lie in memory. The type decides the width, so callers spell
    // it out: LONG(2) makes four bytes and SHORT(-1) makes two bytes of FF.
    template <class V>
    static std::vector<BYTE> Bytes(V i_Value) {
        std::vector<BYTE> b(sizeof(V));
        std::memcpy(b.data(), &i_Value, sizeof(V));
        return b;
    }
    // Every truncation of the record, and of its data block under a matching block length, fails to load
    // into a filled dimension and leaves it as it was.
    static void ExpectTruncationsFail(IKvDbDimension* i_ipTarget, const std::vector<BYTE>& i_Record) {
        // The state to keep is taken from the target itself, so the caller should fill it with
        // something that differs from the record. Otherwise a load that stops halfway could go
        // unnoticed.
        const std::vector<BYTE> before = Saved(i_ipTarget);
        // The offset of the four-byte block length. The data block starts right after it, at head
        // + 4.
        const std::size_t head = kKvDbObjectHeaderSize + 1;
        const std::size_t block = DataBlock(i_Record).size();
        // Here the stored length still promises the whole block, so the stream runs short of what
        // it announces.
        for (std::size_t n = 0; n < i_Record.size(); ++n) {
            const std::vector<BYTE> cut(i_Record.begin(), i_Record.begin() + static_cast<long>(n));
            ASSERT_TRUE(FAILED(LoadInto(i_ipTarget, cut))) << n;
            ASSERT_EQ(Saved(i_ipTarget), before) << n;
        }
        // Here the length agrees with what is left: for n = 10 the cut keeps head + 4 + 10 bytes
        // and says 10. Only the reading of the fields can find that something is missing.
        for (std::size_t n = 0; n < block; ++n) {
            std::vector<BYTE> cut(i_Record.begin(), i_Record.begin() + static_cast<long>(head + 4 + n));
            const LONG length = static_cast<LONG>(n);
            std::memcpy(&cut[head], &length, 4);
            ASSERT_TRUE(FAILED(LoadInto(i_ipTarget, cut))) << "block " << n;
            ASSERT_EQ(Saved(i_ipTarget), before) << "block " << n;
        }
    }
};

TEST_F(DimFamilyTest, RadialMembersKeepTheirIdentity) {
    CComPtr<IKvDbDimRadBase> rad = As<IKvDbDimRadBase>(NewOf<CTestRadDim>());
    // The start value 9 differs from the default 0, so the check fails if the getter writes
    // nothing.
    LONG drag = 9;
    EXPECT_EQ(rad->get_DragTxtLoc(&drag), S_OK);
    EXPECT_EQ(drag, 0);
    rad->put_DragTxtLoc(-3);
    rad->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, -3);
    // The reference point getters hand out the member itself; the setter copies into it.
    CComPtr<IKvDbRefPt> a, b;
    rad->get_DimLPt(&a);
    EXPECT_EQ(rad->put_DimLPt(RefPt(3, 4)), S_OK);
    rad->get_DimLPt(&b);
    // A caller that took the pointer before the setter ran sees the new position through it,
    // because the member is not replaced.
    EXPECT_EQ(a.p, b.p);
    EXPECT_EQ(XY(b), std::make_pair(3.0, 4.0));
    EXPECT_EQ(rad->put_DimRPt(nullptr), E_INVALIDARG);
    // The centre getter hands out copies.
    rad->put_CenPt(Pt(1, 2));
    CComPtr<IXYZ> c1, c2;
    rad->get_CenPt(&c1);
    rad->get_CenPt(&c2);
    EXPECT_NE(c1.p, c2.p);
    // Changing one copy must not reach the dimension, so the third read still gives (1, 2).
    c1->PutXYZ(7, 7, 0);
    CComPtr<IXYZ> c3;
    rad->get_CenPt(&c3);
    EXPECT_EQ(XY(c3), std::make_pair(1.0, 2.0));
    EXPECT_EQ(rad->put_CenPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(rad->get_DimLPt(nullptr), E_INVALIDARG);
}

TEST_F(DimFamilyTest, TheRadialRecordFollowsTheCommonRecord) {
    CComPtr<IKvDbDimension> dim = NewOf<CTestRadDim>();
    // A dimension without the family's fields gives the expected common part. Both get the same
    // value and prefix, or the two common parts would differ.
    CComPtr<IKvDbDimension> plain = NewDim();
    for (IKvDbDimension* d : {dim.p, plain.p}) {
        d->put_Value(12.5);
        d->put_Prefix(CComBSTR(u"R"));
    }
    CComPtr<IKvDbDimRadBase> rad = As<IKvDbDimRadBase>(dim);
    rad->put_DimLPt(RefPt(10, 0));
    rad->put_DimRPt(RefPt(0, 0));
    rad->put_CenPt(Pt(0.5, -0.5));
    rad->put_DragTxtLoc(1);
    const std::vector<BYTE> record = Saved(dim);
    CComPtr<IKvDbRefPt> l, r;
    CComPtr<IXYZ> c;
    rad->get_DimLPt(&l);
    rad->get_DimRPt(&r);
    rad->get_CenPt(&c);
    // The data block is the common record, then the left point, the right point and the centre,
    // with nothing between or after them.
    EXPECT_EQ(DataBlock(record), Cat({DataBlock(Saved(plain)), RecordOf(l, nullptr), RecordOf(r, c)}));
    // A fresh dimension reads it back exactly; the drag flag is not persisted.
    CComPtr<IKvDbDimension> loaded = NewOf<CTestRadDim>();
    ASSERT_EQ(LoadInto(loaded, record), S_OK);
    EXPECT_EQ(Saved(loaded), record);
    LONG drag = 9;
    As<IKvDbDimRadBase>(loaded)->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 0);
    CComPtr<IKvDbRefPt> loadedL;
    As<IKvDbDimRadBase>(loaded)->get_DimLPt(&loadedL);
    EXPECT_EQ(XY(loadedL), std::make_pair(10.0, 0.0));
    // Loading into a dimension keeps its drag flag.
    ASSERT_EQ(LoadInto(dim, record), S_OK);
    rad->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 1);
    CComPtr<IKvDbDimension> target = NewOf<CTestRadDim>();
    // The centre (9, 9) differs from the (0.5, -0.5) of the record, so a load that fails only
    // after taking over some fields would show.
    As<IKvDbDimRadBase>(target)->put_CenPt(Pt(9, 9));
    ExpectTruncationsFail(target, record);
}

TEST_F(DimFamilyTest, CoordinateMembersFollowTheirRules) {
    CComPtr<IKvDbDimCoordBase> crd = As<IKvDbDimCoordBase>(NewOf<CTestCoordProxy>());
    LONG l = 0;
    double d = 1;
    // The start values differ from the defaults 0 and 0.0 read below, so a getter that writes
    // nothing is noticed.
    VARIANT_BOOL vb = 1;
    crd->get_Direction(&l);
    EXPECT_EQ(l, 1);
    crd->get_UCSAngle(&d);
    EXPECT_EQ(d, 0.0);
    crd->get_DrawOriPt(&vb);
    EXPECT_EQ(vb, 0);
    // Flags take any non-zero value and answer 1; each keeps its own bit.
    crd->put_SignFlag(5);
    crd->get_SignFlag(&l);
    EXPECT_EQ(l, 1);
    crd->get_OriArrow(&l);
    EXPECT_EQ(l, 0);
    crd->put_OriArrow(-1);
    // The second flag is set before the first is cleared, which shows that clearing one bit leaves
    // the other alone.
    crd->put_SignFlag(0);
    crd->get_OriArrow(&l);
    EXPECT_EQ(l, 1);
    crd->get_SignFlag(&l);
    EXPECT_EQ(l, 0);
    // DrawOriPt keeps the value as given.
    crd->put_DrawOriPt(1);
    crd->get_DrawOriPt(&vb);
    EXPECT_EQ(vb, 1);
    CComPtr<IKvDbRefPt> a, b;
    crd->get_StaPt(&a);
    crd->put_StaPt(RefPt(3, -4));
    crd->get_StaPt(&b);
    EXPECT_EQ(a.p, b.p);
    EXPECT_EQ(XY(b), std::make_pair(3.0, -4.0));
    // The four calls run in the order written, as a braced list is evaluated from left to right.
    for (HRESULT hr : {crd->get_StaPt(nullptr), crd->put_StaPt(nullptr), crd->get_UCSOrign(nullptr),
                       crd->put_UCSOrign(nullptr)})
        EXPECT_EQ(hr, E_INVALIDARG);
}

TEST_F(DimFamilyTest, TheCoordinateRecordIsTheSameOnBothEntityBases) {
    CComPtr<IKvDbDimension> native = NewOf<CTestCoordNative>(), proxy = NewOf<CTestCoordProxy>();
    // Both dimensions get the same values through the same setters, so a difference between the
    // blocks can only come from the entity base.
    for (IKvDbDimension* dim : {native.p, proxy.p}) {
        dim->put_Value(-4);
        CComPtr<IKvDbDimCoordBase> crd = As<IKvDbDimCoordBase>(dim);
        crd->put_StaPt(RefPt(3, -4));
        crd->put_UCSOrign(Pt(1, 1));
        crd->put_UCSAngle(0.25);
        crd->put_Direction(2);
        crd->put_OriArrow(1);
        crd->put_DrawOriPt(VARIANT_TRUE);
    }
    const std::vector<BYTE> record = Saved(proxy);
    const std::vector<BYTE> block = DataBlock(record);
    EXPECT_EQ(block, DataBlock(Saved(native)));
    // The record ends with the plain fields.
    const std::vector<BYTE> tail = Cat({Bytes(0.25), Bytes(LONG(2)), Bytes(ULONG(2)), Bytes(SHORT(-1))});
    // The size is checked first, since the subtraction below would otherwise step in front of the
    // block's start.
    ASSERT_GT(block.size(), tail.size());
    EXPECT_EQ(std::vector<BYTE>(block.end() - static_cast<long>(tail.size()), block.end()), tail);
    CComPtr<IKvDbDimension> loaded = NewOf<CTestCoordProxy>();
    ASSERT_EQ(LoadInto(loaded, record), S_OK);
    EXPECT_EQ(Saved(loaded), record);
    LONG dir = 0;
    As<IKvDbDimCoordBase>(loaded)->get_Direction(&dir);
    EXPECT_EQ(dir, 2);
    CComPtr<IKvDbDimension> target = NewOf<CTestCoordProxy>();
    // The direction 7 is not the record's 2, so a partly applied load would change the saved
    // bytes.
    As<IKvDbDimCoordBase>(target)->put_Direction(7);
    ExpectTruncationsFail(target, record);
    // The native base is given its own full record and its own target, so its failing loads are
    // tried as well.
    CComPtr<IKvDbDimension> nativeTarget = NewOf<CTestCoordNative>();
    ExpectTruncationsFail(nativeTarget, Saved(native));
}

TEST_F(DimFamilyTest, TheTaperRecordEndsWithItsPlainFields) {
    CComPtr<IKvDbDimension> dim = NewOf<CTestTaper>();
    CComPtr<IKvDbDimTaper> taper = As<IKvDbDimTaper>(dim);
    LONG l = 0;
    VARIANT_BOOL vb = 1;
    // A new taper dimension starts with symbol direction 0, quadrant 1 and no lead line.
    taper->get_SymbolDir(&l);
    EXPECT_EQ(l, 0);
    taper->get_Quadrant(&l);
    EXPECT_EQ(l, 1);
    taper->get_HasLeadLine(&vb);
    EXPECT_EQ(vb, VARIANT_FALSE);
    // HasLeadLine takes -1 and 0 only.
    taper->put_HasLeadLine(1);
    taper->get_HasLeadLine(&vb);
    EXPECT_EQ(vb, VARIANT_FALSE);
    taper->put_HasLeadLine(VARIANT_TRUE);
    taper->put_SymbolDir(1);
    taper->put_Quadrant(2);
    taper->put_TxtAng(0.5);
    taper->put_SPt(RefPt(1, 1));
    taper->put_BaseLnPt(RefPt(0, -3));
    taper->put_EPt(Pt(4, 4));
    CComPtr<IXYZ> e1, e2;
    taper->get_EPt(&e1);
    taper->get_EPt(&e2);
    // The end point getter hands out copies, while the reference points further down are fetched
    // to rebuild their records.
    EXPECT_NE(e1.p, e2.p);
    const std::vector<BYTE> record = Saved(dim);
    CComPtr<IKvDbRefPt> s, b;
    taper->get_SPt(&s);
    taper->get_BaseLnPt(&b);
    // The expected end is the start point, the base line point and the end point, then 20 bytes of
    // plain fields. The two ones are SymbolDir and HasLeadLine, so VARIANT_TRUE is written as a
    // LONG 1 and not as -1. Quadrant 2 and the text angle 0.5 follow.
    const std::vector<BYTE> tail = Cat(
        {RecordOf(s, nullptr), RecordOf(b, e1), Bytes(LONG(1)), Bytes(LONG(1)), Bytes(LONG(2)), Bytes(0.5)});
    const std::vector<BYTE> block = DataBlock(record);
    ASSERT_GT(block.size(), tail.size());
    EXPECT_EQ(std::vector<BYTE>(block.end() - static_cast<long>(tail.size()), block.end()), tail);
    CComPtr<IKvDbDimension> loaded = NewOf<CTestTaper>();
    ASSERT_EQ(LoadInto(loaded, record), S_OK);
    EXPECT_EQ(Saved(loaded), record);
    CComPtr<IKvDbDimension> target = NewOf<CTestTaper>();
    // Quadrant 7 sets the target apart from the record, which holds 2.
    As<IKvDbDimTaper>(target)->put_Quadrant(7);
    ExpectTruncationsFail(target, record);
}

TEST_F(DimFamilyTest, TheLeaderMovesItsPointsTogetherOnceGenerated) {
    CComPtr<IKvDbDimension> dim = NewOf<CTestLeader>();
    CComPtr<IKvDbDimChamfer> leader = As<IKvDbDimChamfer>(dim);
    // Reads one point through the getter it is given. A null point answers (-1, -1), a position no
    // point takes in this test, so the comparison fails instead of a null pointer being used.
    auto at = [&](HRESULT (IKvDbDimChamfer::*i_Get)(IXYZ**)) {
        CComPtr<IXYZ> pt;
        EXPECT_EQ((leader.p->*i_Get)(&pt), S_OK);
        return pt != nullptr ? XY(pt) : std::make_pair(-1.0, -1.0);
    };
    const auto mid1 = &IKvDbDimChamfer::get_MidFstPt, mid2 = &IKvDbDimChamfer::get_MidSndPt,
               end = &IKvDbDimChamfer::get_EPt;
    // Not generated: every point moves alone.
    leader->put_MidFstPt(Pt(1, 1));
    EXPECT_EQ(at(mid2), std::make_pair(0.0, 0.0));
    // Puts both middle points on (1, 1), which is what links them once the dimension is generated.
    leader->put_MidSndPt(Pt(1, 1));
    leader->put_EPt(Pt(5, 5));
    EXPECT_EQ(at(mid1), std::make_pair(1.0, 1.0));
    // Generated: coinciding middle points move together; the end point takes along the points that coincide
    // with it (none here), and the location point stays on its horizontal shoulder.
    Test(dim)->SetGeneratedPieces({m_host.Db<IKvDbEntity>(DoDbLine)});
    CComQIPtr<IKvDbEntity>(dim)->Generate();
    // Both middle points lie on (1, 1), so moving the first to (2, 2) brings the second along.
    leader->put_MidFstPt(Pt(2, 2));
    EXPECT_EQ(at(mid2), std::make_pair(2.0, 2.0));
    // The location point gets the height of the end point (5, 5). When the end moves to (6, 7),
    // the location follows in y only, from (9, 5) to (9, 7). The middle points at (2, 2) do not
    // lie on the old end point and stay.
    dim->put_LocPt(Pt(9, 5));
    leader->put_EPt(Pt(6, 7));
    EXPECT_EQ(at(mid1), std::make_pair(2.0, 2.0));
    EXPECT_EQ(at(end), std::make_pair(6.0, 7.0));
    CComPtr<IXYZ> loc;
    dim->get_LocPt(&loc);
    EXPECT_EQ(XY(loc), std::make_pair(9.0, 7.0));
    // Neither generating nor moving points switches the lead line on.
    VARIANT_BOOL vb = 1;
    leader->get_HasLeadLine(&vb);
    EXPECT_EQ(vb, VARIANT_FALSE);
    EXPECT_EQ(leader->put_EPt(nullptr), E_INVALIDARG);
}

TEST_F(DimFamilyTest, TheLeaderRecordCountsItsPoints) {
    CComPtr<IKvDbDimension> dim = NewOf<CTestLeader>();
    CComPtr<IKvDbDimChamfer> leader = As<IKvDbDimChamfer>(dim);
    // The second middle point is left unset on purpose: the record still has to hold it.
    leader->put_SPt(RefPt(1, 0));
    leader->put_MidFstPt(Pt(2, 2));
    leader->put_EPt(Pt(3, 3));
    leader->put_HasLeadLine(VARIANT_TRUE);
    const std::vector<BYTE> record = Saved(dim);
    CComPtr<IKvDbRefPt> s;
    leader->get_SPt(&s);
    CComPtr<IXYZ> p0, p1, p2;
    leader->get_MidFstPt(&p0);
    leader->get_MidSndPt(&p1);
    leader->get_EPt(&p2);
    // After the start point comes the count 3, then the first middle, second middle and end
    // points, and last the lead line flag as a LONG 1. The count includes the second middle point
    // that was never set, but not the start point.
    const std::vector<BYTE> tail = Cat({RecordOf(s, nullptr), Bytes(ULONG(3)), RecordOf(nullptr, p0),
                                        RecordOf(nullptr, p1), RecordOf(nullptr, p2), Bytes(LONG(1))});
    const std::vector<BYTE> block = DataBlock(record);
    ASSERT_GT(block.size(), tail.size());
    EXPECT_EQ(std::vector<BYTE>(block.end() - static_cast<long>(tail.size()), block.end()), tail);
    CComPtr<IKvDbDimension> loaded = NewOf<CTestLeader>();
    ASSERT_EQ(LoadInto(loaded, record), S_OK);
    EXPECT_EQ(Saved(loaded), record);
    CComPtr<IKvDbDimension> target = NewOf<CTestLeader>();
    // The end point (8, 8) differs from the record's (3, 3), so a truncated load that had already
    // moved it would be caught.
    As<IKvDbDimChamfer>(target)->put_EPt(Pt(8, 8));
    ExpectTruncationsFail(target, record);
}

} // namespace
