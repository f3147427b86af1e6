// Reference points: a point bound to a line's end, a circle's centre or an arc's point follows the entity
// when it moves, also when the entity stands in a block insertion (through the insertion's matrix, with the
// object coordinates those of the block); unbinding, a vanished entity, the relation queries, and the
// record saved, loaded and saved again to the same bytes, damage refused.
#include "host/db/CKvDbRefPt.h"

#include "host/db/CKvHostDbObjectImpl.h"
#include "host/db/DbEntityObjects.h"
#include "host/db/RefPtObjects.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/InsertedObject.h"
#include "host/math/CMT.h"
#include "platform/com/Variant.h"
#include "tests/host/db/HostDbTestSupport.h"
#include "tests/host/mo/MoTestUtil.h"

namespace {

using pravel::test::HostDbTest;
using pravel::test::Make;
using pravel::test::NewStream;
using pravel::test::Rewind;
using pravel::test::StreamBytes;

// With update set, the point is first worked out again from the bound entity; with VARIANT_FALSE
// the stored position comes back as it is.
XYZ CalcPt(IKvDbRefPt* p, VARIANT_BOOL update = VARIANT_TRUE) {
    CComPtr<IXYZ> pt;
    EXPECT_EQ(p->GetCalcPt(update, &pt), S_OK);
    return motest::CoordsOf<XYZ>(pt.p);
}

// Only x and y are compared; a wrong z goes unnoticed here.
void ExpectAt(const XYZ& got, double x, double y, const char* what) {
    EXPECT_NEAR(got.x, x, 1e-9) << what;
    EXPECT_NEAR(got.y, y, 1e-9) << what;
}

CComPtr<IMatrix> MoveBy(double dx, double dy) {
    auto m = motest::Make<IMatrix>(&KvCreateMatrix);
    m->Move(motest::Pt(dx, dy));
    return m;
}

// The test framework builds a new fixture for each test, so m_Pt starts unbound every time.
class CKvDbRefPtTest : public HostDbTest {
protected:
    CComPtr<IKvDbRefPt> m_Pt = Make<IKvDbRefPt>(KvCreateDbRefPt);

    template <class I>
    CComPtr<I> Registered(pravel::test::KvCreator i_pfnCreate) {
        // The object gets its id before it is handed out, since bindings and insertion paths refer
        // to objects by id. The caller must hold the returned pointer for as long as the entity
        // has to exist.
        auto obj = Make<I>(i_pfnCreate);
        CComQIPtr<IKvDbObject> db(obj);
        CPIDManager::SetSelfPID(db);
        return obj;
    }
    // The point must already have its position, because binding derives the parameter on the
    // entity from it. A failed assertion here leaves only this helper, not the calling test.
    void Bind(IUnknown* i_ipObj, const VARIANT& i_varPath) {
        CComQIPtr<IKvDbObject> db(i_ipObj);
        ASSERT_EQ(m_Pt->SetReltnObj(i_varPath, db), S_OK);
    }
    // An empty variant says that the entity stands directly in the drawing and not inside an
    // insertion.
    static VARIANT NoPath() {
        VARIANT v;
        VariantInit(&v);
        return v;
    }
};

TEST_F(CKvDbRefPtTest, PointOnALineEndFollowsTheLine) {
    auto line = Registered<IGeLineSeg>(KvCreateDbLine);
    line->SetCoords(0, 0, 0, 10, 0, 0);
    m_Pt->SetCalcPt(motest::Pt(10, 0));
    Bind(line, NoPath());
    LONG type = -1, status = 0;
    m_Pt->get_type(&type);
    EXPECT_EQ(type, kKvRefPtBound);
    BOOL bound = FALSE;
    m_Pt->JudgeStatus(kKvRefPtStatusBound, &bound);
    EXPECT_TRUE(bound);
    double para = -1;
    m_Pt->GetPara(nullptr, &para);
    // The parameter is the share of the line from start to end: (10, 0) on the line from (0, 0) to
    // (10, 0) gives 10 / 10 = 1.
    EXPECT_NEAR(para, 1.0, 1e-12) << "the end of the line";

    CComQIPtr<IKvDbEntity> ent(line);
    // The line now runs from (3, 4) to (13, 4), but the point learns of it only when asked to
    // update.
    ASSERT_EQ(ent->Trans(MoveBy(3, 4)), S_OK);
    ExpectAt(CalcPt(m_Pt, VARIANT_FALSE), 10, 0, "without an update the point stays");
    ExpectAt(CalcPt(m_Pt), 13, 4, "updated, it follows the line's end");
    line->SetCoords(0, 0, 0, 20, 5, 0);
    // The recalculation stores its result, so the following read needs no update to see the new
    // end.
    EXPECT_EQ(m_Pt->RecalcRefPt(), S_OK);
    ExpectAt(CalcPt(m_Pt, VARIANT_FALSE), 20, 5, "a changed end");

    // Moving the point itself lasts until the next update.
    m_Pt->Trans(MoveBy(1, 1));
    ExpectAt(CalcPt(m_Pt, VARIANT_FALSE), 21, 6, "moved");
    ExpectAt(CalcPt(m_Pt), 20, 5, "back on its entity");

    // Freeing the point also clears its bound bit. Were it still bound at parameter 1, the next
    // change of the line would take it to (1, 1).
    ASSERT_EQ(m_Pt->put_type(kKvRefPtFree), S_OK);
    m_Pt->JudgeStatus(kKvRefPtStatusBound, &bound);
    EXPECT_FALSE(bound);
    line->SetCoords(0, 0, 0, 1, 1, 0);
    ExpectAt(CalcPt(m_Pt), 20, 5, "a free point stays where it is");
    (void)status;
}

// A point on the extension of a line, beyond its end, stays on the extension at its share of the line when
// the line moves or changes length; a point beside the line goes to its foot on the line.
TEST_F(CKvDbRefPtTest, PointBeyondALineEndStaysOnItsExtension) {
    auto line = Registered<IGeLineSeg>(KvCreateDbLine);
    line->SetCoords(0, 0, 0, 10, 0, 0);
    m_Pt->SetCalcPt(motest::Pt(20, 3));
    Bind(line, NoPath());
    double para = -1;
    m_Pt->GetPara(nullptr, &para);
    // The foot of (20, 3) on the line is (20, 0), and 20 / 10 gives 2; the parameter is not
    // clamped to the line's end.
    EXPECT_NEAR(para, 2.0, 1e-12);
    ExpectAt(CalcPt(m_Pt), 20, 0, "the foot on the extension");
    // At parameter 2 the line from (0, 0) to (0, 5) gives (0, 10).
    line->SetCoords(0, 0, 0, 0, 5, 0);
    ExpectAt(CalcPt(m_Pt), 0, 10, "twice the changed line");
    m_Pt->SetCalcPt(motest::Pt(1, -4));
    // Binding again replaces the old parameter. The foot of (1, -4) is (0, -4), a share of -4 / 5
    // = -0.8, so negative parameters are kept as well.
    Bind(line, NoPath());
    ExpectAt(CalcPt(m_Pt), 0, -4, "before the start");
}

TEST_F(CKvDbRefPtTest, CentreOfACircleAndPointOfAnArcFollow) {
    auto circle = Registered<IGeCircle>(KvCreateDbCircle);
    circle->SetCenRad(motest::Pt(5, 5), 2);
    m_Pt->SetCalcPt(motest::Pt(5, 5));
    Bind(circle, NoPath());
    // The snap makes the point follow the centre itself instead of a place on the circumference.
    m_Pt->SetSnap(kKvRefPtSnapCentre);
    circle->SetCenter(motest::Pt(-1, 2));
    ExpectAt(CalcPt(m_Pt), -1, 2, "the centre");

    auto arc = Registered<IGeArc>(KvCreateDbArc);
    arc->SetByCenRadAng(motest::Pt(0, 0), 10, 0, CMT::PI);
    // A second point is used so that m_Pt keeps its binding to the circle; the Bind helper works
    // on m_Pt only, hence the direct call below.
    auto onArc = Make<IKvDbRefPt>(KvCreateDbRefPt);
    onArc->SetCalcPt(motest::Pt(0, 10));
    CComQIPtr<IKvDbObject> arcObj(arc);
    VARIANT none = NoPath();
    ASSERT_EQ(onArc->SetReltnObj(none, arcObj), S_OK);
    double para = 0;
    onArc->GetPara(nullptr, &para);
    EXPECT_NEAR(para, CMT::PI / 2, 1e-12) << "an arc's parameter is the direction from its centre";
    // Centre, radius and so the point all change while the direction PI / 2 stays: (1, 1) plus 4
    // upwards is (1, 5).
    arc->SetByCenRadAng(motest::Pt(1, 1), 4, 0, CMT::PI);
    ExpectAt(CalcPt(onArc), 1, 5, "the arc's point at that direction");
}

TEST_F(CKvDbRefPtTest, PointInABlockFollowsThroughTheInsertionMatrix) {
    auto line = Registered<IGeLineSeg>(KvCreateDbLine);
    line->SetCoords(0, 0, 0, 2, 0, 0); // block coordinates
    auto insert = Registered<InsertedObject>(KvCreateBlockInsert);
    // Turn by 90 degrees, then move to (10, 0): the block's (2, 0) stands at (10, 2).
    auto mat = motest::Make<IMatrix>(&KvCreateMatrix);
    CComPtr<ILine> axis = motest::Line(XYZ(0, 0, 0), XYZ(0, 0, 1));
    // The order matters: turning first takes (2, 0) to (0, 2) and then (10, 2), while moving first
    // would end at (0, 12).
    mat->Rotate(CMT::PI / 2, axis);
    mat->Move(motest::Pt(10, 0));
    ASSERT_EQ(insert->SetMatrix(mat), S_OK);

    LONG insertId = 0;
    CComQIPtr<IKvDbObject>(insert)->GetID(&insertId);
    // The path is an array of insertion ids, here with one entry because the line stands in a
    // single insertion.
    SAFEARRAY* ids = SafeArrayCreateVector(VT_I4, 0, 1);
    LONG at = 0;
    SafeArrayPutElement(ids, &at, &insertId);
    VARIANT path;
    VariantInit(&path);
    path.vt = VT_ARRAY | VT_I4;
    // From here the variant owns the array, and the VariantClear at the end of the test frees it.
    path.parray = ids;

    // The position is given in drawing coordinates; binding carries it back through the
    // insertion's matrix to (2, 0) on the line.
    m_Pt->SetCalcPt(motest::Pt(10, 2));
    Bind(line, path);
    LONG type = 0;
    m_Pt->get_type(&type);
    // A path with an insertion gives a type of its own, distinct from that of a direct binding.
    EXPECT_EQ(type, kKvRefPtBoundInInsert);
    double para = -1;
    m_Pt->GetPara(nullptr, &para);
    EXPECT_NEAR(para, 1.0, 1e-12) << "the line's end, found in the block's coordinates";
    CComPtr<IXYZ> ocs;
    ASSERT_EQ(m_Pt->GetOCSPt(&ocs), S_OK);
    ExpectAt(motest::CoordsOf<XYZ>(ocs.p), 2, 0, "object coordinates");

    // The changed end (3, 0) turns to (0, 3) and moves to (10, 3).
    line->SetCoords(0, 0, 0, 3, 0, 0);
    ExpectAt(CalcPt(m_Pt), 10, 3, "the block's (3, 0)");
    // The new matrix replaces the old one, turn included, so (3, 0) now lands at (3 - 5, 0 - 5).
    insert->SetMatrix(MoveBy(-5, -5));
    ExpectAt(CalcPt(m_Pt), -2, -5, "the insertion moved");
    ASSERT_EQ(m_Pt->SetOCSPt(motest::Pt(1, 1)), S_OK);
    // The object point (1, 1) goes through the matrix to (-4, -4). It is read without an update so
    // that the placed position itself is checked.
    ExpectAt(CalcPt(m_Pt, VARIANT_FALSE), -4, -4, "an object point placed through the matrix");

    VARIANT back;
    VariantInit(&back);
    CComPtr<IKvDbObject> obj;
    ASSERT_EQ(m_Pt->GetReltnObj(&back, &obj), S_OK);
    EXPECT_TRUE(KvIsSameObject(obj, CComQIPtr<IKvDbObject>(line)));
    EXPECT_EQ(back.vt, VT_ARRAY | VT_I4);
    std::vector<KvReltnCID> cids;
    // The vector's address travels as an integer, so the compiler checks nothing: the callee must
    // use the very same std::vector<KvReltnCID> type.
    m_Pt->GetReltnCIDs(reinterpret_cast<LONG_PTR>(&cids));
    ASSERT_EQ(cids.size(), 1u);
    EXPECT_EQ(cids[0].path, std::vector<LONG>{insertId});
    BOOL relate = FALSE;
    m_Pt->IsDirectRelateTo(CComQIPtr<IKvDbObject>(insert), &relate);
    // The insertion on the path counts as directly related although the bound object is the line.
    // The BOOL receives VARIANT_TRUE, which is -1, so comparing it with TRUE would fail.
    EXPECT_EQ(relate, VARIANT_TRUE);
    VariantClear(&back);
    VariantClear(&path);
}

TEST_F(CKvDbRefPtTest, AVanishedEntityLeavesThePointWhereItWas) {
    {
        // The binding does not keep its entity alive: the line goes when the pointers in this
        // block are released, and the point must cope with that.
        auto line = Registered<IGeLineSeg>(KvCreateDbLine);
        line->SetCoords(0, 0, 0, 4, 4, 0);
        m_Pt->SetCalcPt(motest::Pt(4, 4));
        Bind(line, NoPath());
        VARIANT id;
        VariantInit(&id);
        // This query yields the bound object's id as a plain VT_I4, which needs no clearing.
        m_Pt->GetReltnObj1(&id);
        EXPECT_EQ(id.vt, VT_I4);
        CComPtr<IKvDbObjColl> objs = Make<IKvDbObjColl>(KvCreateObjColl);
        EXPECT_EQ(m_Pt->GetReferenceObjects(objs), S_OK);
        ULONG n = 0;
        objs->GetCount(&n);
        EXPECT_EQ(n, 1u);
    }
    // An update is asked for, yet with no entity left the stored position is returned and the call
    // still succeeds.
    ExpectAt(CalcPt(m_Pt), 4, 4, "kept");
    CComPtr<IKvDbObject> obj;
    EXPECT_EQ(m_Pt->GetReltnObj(nullptr, &obj), S_FALSE);
    EXPECT_EQ(obj, nullptr);
    // Unlike GetCalcPt, an explicit recalculation reports the loss; a lookup of the object gives
    // S_FALSE and a null pointer.
    EXPECT_EQ(m_Pt->RecalcRefPt(), E_FAIL);
}

TEST_F(CKvDbRefPtTest, RecordRoundTripsAndDamageIsRefused) {
    auto line = Registered<IGeLineSeg>(KvCreateDbLine);
    line->SetCoords(0, 0, 0, 10, 0, 0);
    m_Pt->SetCalcPt(motest::Pt(5, 0));
    Bind(line, NoPath());
    auto stream = NewStream();
    ASSERT_EQ(m_Pt->Save(nullptr, stream, nullptr), S_OK);
    const std::vector<BYTE> bytes = StreamBytes(stream);
    // The record is 16 + 32 + 12 = 60 bytes. Later checks rely on its layout: the status takes
    // bytes 4 to 7 and the type starts at byte 8.
    ASSERT_EQ(bytes.size(), 4u * 4 + 8 * 4 + 4 + 4 + 4);
    Rewind(stream);
    auto loaded = Make<IKvDbRefPt>(KvCreateDbRefPt);
    ASSERT_EQ(loaded->Load(nullptr, stream, nullptr), S_OK);
    auto again = NewStream();
    loaded->Save(nullptr, again, nullptr);
    // Comparing the bytes of a second save covers the whole record, including fields this test
    // never queries.
    EXPECT_EQ(StreamBytes(again), bytes);
    // The line moves only after loading, so reaching (5, 1) proves a live binding and not just a
    // restored position.
    CComQIPtr<IKvDbEntity>(line)->Trans(MoveBy(0, 1));
    ExpectAt(CalcPt(loaded), 5, 1, "the loaded point is bound to the same line");

    // The cuts leave nothing, part of the first field, and all but the last byte.
    for (std::size_t cut : {std::size_t(0), std::size_t(3), bytes.size() - 1}) {
        auto shortStream = NewStream(std::vector<BYTE>(bytes.begin(), bytes.begin() + long(cut)));
        EXPECT_EQ(loaded->Load(nullptr, shortStream, nullptr), E_FAIL) << cut;
    }
    std::vector<BYTE> badType = bytes;
    badType[8] = 7; // type 7
    auto bad = NewStream(badType);
    auto fresh = Make<IKvDbRefPt>(KvCreateDbRefPt);
    EXPECT_EQ(fresh->Load(nullptr, bad, nullptr), E_FAIL);
    LONG type = -1;
    fresh->get_type(&type);
    // A refused load leaves a new point free, not half filled with the damaged record.
    EXPECT_EQ(type, kKvRefPtFree);

    // A copy is an independent point with the same binding.
    CComPtr<IKvDbRelation> clone;
    ASSERT_EQ(m_Pt->Clone(&clone), S_OK);
    // Clone hands back the general relation interface, so the point's own interface has to be
    // queried.
    CComQIPtr<IKvDbRefPt> copy(clone);
    BOOL bound = FALSE;
    copy->JudgeStatus(kKvRefPtStatusBound, &bound);
    EXPECT_TRUE(bound);
    ExpectAt(CalcPt(copy), 5, 1, "the clone follows too");
}

// A copy takes the source's record, keeps its own status bits, and carries the bound bit as its binding says.
TEST_F(CKvDbRefPtTest, CopyTakesTheRecordAndKeepsItsOwnStatus) {
    auto line = Registered<IGeLineSeg>(KvCreateDbLine);
    line->SetCoords(0, 0, 0, 10, 0, 0);
    m_Pt->SetCalcPt(motest::Pt(5, 0));
    Bind(line, NoPath());
    // Source and copy get different bits, which shows afterwards whose status survived.
    m_Pt->SetStatus(0x1);
    auto copy = Make<IKvDbRefPt>(KvCreateDbRefPt);
    copy->SetStatus(0x2);
    ASSERT_EQ(copy->CopyFrom(m_Pt), S_OK);
    auto saved = [](IKvDbRefPt* i_ipPt) {
        auto stream = NewStream();
        EXPECT_EQ(i_ipPt->Save(nullptr, stream, nullptr), S_OK);
        std::vector<BYTE> bytes = StreamBytes(stream);
        // The status is cut out because it may rightly differ between the two points; all other
        // bytes must match.
        bytes.erase(bytes.begin() + 4, bytes.begin() + 8); // the status
        return bytes;
    };
    EXPECT_EQ(saved(copy), saved(m_Pt));
    // The lambda captures copy by reference, so each call reads the current status, also after the
    // second CopyFrom.
    auto has = [&copy](LONG i_lBits) {
        BOOL on = FALSE;
        copy->JudgeStatus(i_lBits, &on);
        return on != FALSE;
    };
    EXPECT_TRUE(has(0x2));
    EXPECT_FALSE(has(0x1));
    EXPECT_TRUE(has(kKvRefPtStatusBound));
    CComQIPtr<IKvDbEntity>(line)->Trans(MoveBy(0, 1));
    ExpectAt(CalcPt(copy), 5, 1, "the copy is bound to the same line");

    auto free = Make<IKvDbRefPt>(KvCreateDbRefPt);
    free->SetCalcPt(motest::Pt(-3, 4));
    ASSERT_EQ(copy->CopyFrom(free), S_OK);
    // Copying from an unbound point must clear the bound bit, or the status would claim a binding
    // that is gone; the copy's own 0x2 stays.
    EXPECT_FALSE(has(kKvRefPtStatusBound));
    EXPECT_TRUE(has(0x2));
    ExpectAt(CalcPt(copy), -3, 4, "a free copy stays where its source is");
    // Source and target are the same object here, so nothing may be cleared before it has been
    // read.
    EXPECT_EQ(copy->CopyFrom(copy), S_OK);
    ExpectAt(CalcPt(copy), -3, 4, "a copy from itself changes nothing");
}

} // namespace
