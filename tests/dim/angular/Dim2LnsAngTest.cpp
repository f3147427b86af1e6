// The two-line angular dimension as data: creation, the sector chosen by the location, the setters, the
// record, copy, transforms, grips and relations.
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IMatrix.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/angular/Dim2LnsAngFixture.h"
#include "tests/dim/base/DimRecordBytes.h"

#include <cmath>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Negative angles work too: Dir(-100, 20) is the same point as Dir(260, 20), up to rounding.
XYZ Dir(double i_dDeg, double i_dLen) {
    return XYZ(i_dLen * std::cos(i_dDeg * kPi / 180.0), i_dLen * std::sin(i_dDeg * kPi / 180.0), 0.0);
}

std::u16string Str(const CComBSTR& i_bs) {
    return std::u16string(pravel::com::BstrView(i_bs));
}

using Dim2LnsAngTest = KvDim2LnsAngTest;

TEST_F(Dim2LnsAngTest, MadeByTheFactorySettersCopyIntoTheMembers) {
    CComPtr<IKvDbDim2LnsAng> dim = Make();
    ASSERT_NE(dim, nullptr);
    CComPtr<IKvDbRefPt> ls, ls2;
    ASSERT_EQ(dim->get_LSPt(&ls), S_OK);
    ASSERT_NE(ls, nullptr);
    // Setters copy into the member: a holder of it sees the change.
    EXPECT_EQ(dim->put_LSPt(RefPt(3, 4)), S_OK);
    ASSERT_EQ(dim->get_LSPt(&ls2), S_OK);
    // Pointer identity is compared, not coordinates: a setter that swapped in its argument would
    // leave the first holder with a stale point.
    EXPECT_EQ(ls.p, ls2.p);
    CComPtr<IXYZ> calc;
    ls->GetCalcPt(VARIANT_FALSE, &calc);
    EXPECT_TRUE(PtNear(calc, 3, 4));
}

// Lines along 0 and 60 degrees through the origin; a location in each of the four sectors.
TEST_F(Dim2LnsAngTest, TheLocationChoosesTheSector) {
    // The direction of the location from the crossing point, and the angle expected there. Lines
    // at 0 and 60 degrees cut the plane into sectors of 60, 120, 60 and 120 degrees, starting at
    // 0, 60, 180 and 240.
    struct Case {
        double locDeg, angleDeg;
    };
    // The first four locations already lie on their bisectors. Just -100, which is 260 degrees,
    // has to move: it falls in the sector from 240 to 360 and ends up at 300, still 20 from the
    // origin.
    for (const Case& c : {Case{30, 60}, Case{120, 120}, Case{210, 60}, Case{300, 120}, Case{-100, 120}}) {
        SCOPED_TRACE(c.locDeg);
        CComPtr<IKvDbDim2LnsAng> dim =
            NewDim(Dir(0, 5), Dir(0, 50), Dir(60, 5), Dir(60, 50), Dir(c.locDeg, 20));
        ASSERT_NE(dim, nullptr);
        // The dimension keeps its value in radians, so the table's degrees are converted.
        EXPECT_NEAR(Value(dim), c.angleDeg * kPi / 180.0, 1e-9);
        // On the bisector of that sector, at the given distance.
        double bis = c.locDeg >= 0 && c.locDeg < 60      ? 30
                     : c.locDeg >= 60 && c.locDeg < 180  ? 120
                     : c.locDeg < 240 && c.locDeg >= 180 ? 210
                                                         : 300;
        const XYZ expect = Dir(bis, 20);
        const XYZ loc = Loc(dim);
        EXPECT_NEAR(loc.x, expect.x, 1e-9);
        EXPECT_NEAR(loc.y, expect.y, 1e-9);
        const XYZ txt = TxtLoc(dim);
        EXPECT_NEAR(txt.x, expect.x, 1e-9);
        // Reversing one line measures the same.
        CComPtr<IKvDbDim2LnsAng> rev =
            NewDim(Dir(0, 50), Dir(0, 5), Dir(60, 5), Dir(60, 50), Dir(c.locDeg, 20));
        // Swapping the ends of the first line leaves the infinite line as it was, and the sector
        // depends on that line and the location, not on the drawing direction.
        EXPECT_NEAR(Value(rev), Value(dim), 1e-12);
    }
}

TEST_F(Dim2LnsAngTest, ParallelLinesKeepTheGivenLocation) {
    // The lines y = 0 and y = 5 never cross, so there is no vertex and no bisector to move the
    // location to. Creation still succeeds and keeps (3, 7) as given.
    CComPtr<IKvDbDim2LnsAng> dim =
        NewDim(XYZ(0, 0, 0), XYZ(10, 0, 0), XYZ(0, 5, 0), XYZ(10, 5, 0), XYZ(3, 7, 0));
    ASSERT_NE(dim, nullptr);
    EXPECT_NEAR(Loc(dim).x, 3, 1e-12);
    EXPECT_NEAR(Loc(dim).y, 7, 1e-12);
    EXPECT_NEAR(TxtLoc(dim).y, 7, 1e-12);
    // S_FALSE is a success code, so callers have to compare with S_OK to learn that nothing was
    // drawn.
    EXPECT_EQ(Ent(dim)->Generate(), S_FALSE);
    EXPECT_TRUE(Pieces(dim).empty());
}

// The same setters act in two ways. Before the first Generate they just store the point;
// afterwards each one also remeasures and moves the location, unless a typed text holds the value.
TEST_F(Dim2LnsAngTest, SettersStoreOnlyUntilGenerated) {
    CComPtr<IKvDbDim2LnsAng> dim = NewDim(Dir(0, 5), Dir(0, 50), Dir(60, 5), Dir(60, 50), Dir(30, 20));
    const double before = Value(dim);
    // Never generated: the second line turns, nothing else moves.
    EXPECT_EQ(dim->put_REPt(RefPt(0, 50)), S_OK);
    EXPECT_EQ(dim->put_RSPt(RefPt(0, 5)), S_OK);
    EXPECT_NEAR(Value(dim), before, 1e-12);
    EXPECT_NEAR(Loc(dim).x, Dir(30, 20).x, 1e-9);
    // Generated: the location goes to the new bisector (45 degrees) at its distance, the text with it.
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    // The line already ran along the y axis from the two stored points, so this call does not
    // change its direction. It is the first setter after Generate and makes the value catch up
    // from 60 to 90 degrees.
    EXPECT_EQ(dim->put_REPt(RefPt(0, 60)), S_OK);
    EXPECT_NEAR(Value(dim), kPi / 2, 1e-9);
    EXPECT_NEAR(Loc(dim).x, Dir(45, 20).x, 1e-9);
    EXPECT_NEAR(Loc(dim).y, Dir(45, 20).y, 1e-9);
    // A typed text keeps the value.
    dim->put_Text(CComBSTR(u"x"));
    // The second line now runs from (0, 5) to (-10, 10) and is no longer square to the first, yet
    // the value stays at 90 degrees because of the typed text.
    EXPECT_EQ(dim->put_REPt(RefPt(-10, 10)), S_OK);
    EXPECT_NEAR(Value(dim), kPi / 2, 1e-9);
    // The location setter puts the point on its sector's bisector.
    dim->put_Text(nullptr);
    // With the typed text cleared, these two calls put the second line back on the y axis, so the
    // vertex is the origin for the location check that follows.
    EXPECT_EQ(dim->put_RSPt(RefPt(0, 0)), S_OK);
    EXPECT_EQ(dim->put_REPt(RefPt(0, 10)), S_OK);
    // The point (-10, 1) lies in the sector between 90 and 180 degrees, whose bisector is at 135.
    // Its distance, the root of 101 or about 10.05, is kept, which gives about (-7.11, 7.11).
    EXPECT_EQ(dim->put_LocPt(Pt(-10, 1)), S_OK);
    EXPECT_NEAR(Value(dim), kPi / 2, 1e-9);
    const double r = std::hypot(10.0, 1.0);
    EXPECT_NEAR(Loc(dim).x, -r / std::sqrt(2.0), 1e-9);
    EXPECT_NEAR(Loc(dim).y, r / std::sqrt(2.0), 1e-9);
    // Parallel now: S_FALSE, the point stored.
    EXPECT_EQ(dim->put_REPt(RefPt(10, 0)), S_FALSE);
    // With the second line from (0, 0) to (10, 0) both lines lie on the x axis and have no single
    // crossing point. The point is read back because S_FALSE here does not mean the change was
    // dropped.
    CComPtr<IKvDbRefPt> re;
    dim->get_REPt(&re);
    CComPtr<IXYZ> calc;
    re->GetCalcPt(VARIANT_FALSE, &calc);
    EXPECT_TRUE(PtNear(calc, 10, 0));
}

TEST_F(Dim2LnsAngTest, ALockedValueIsNotRemeasured) {
    CComPtr<IKvDbDim2LnsAng> dim = NewDim(Dir(0, 5), Dir(0, 50), Dir(60, 5), Dir(60, 50), Dir(30, 20));
    dim->put_IsLockValue(VARIANT_TRUE);
    dim->put_Value(1.0);
    // Under the lock ReCalVal reports S_FALSE and leaves the value alone, so the 1.0 set by hand
    // survives.
    EXPECT_EQ(dim->ReCalVal(), S_FALSE);
    EXPECT_NEAR(Value(dim), 1.0, 1e-12);
    dim->put_IsLockValue(VARIANT_FALSE);
    EXPECT_EQ(dim->ReCalVal(), S_OK);
    // The points never changed, so unlocking and measuring again gives 60 degrees, about 1.0472,
    // well clear of the 1.0 set before.
    EXPECT_NEAR(Value(dim), kPi / 3, 1e-9);
}

TEST_F(Dim2LnsAngTest, NullPointersAreRefused) {
    CComPtr<IKvDbDim2LnsAng> dim = Make();
    EXPECT_EQ(dim->get_LSPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_REPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_DragTxtLoc(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->RegenBaseValue(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_LocPt(nullptr), E_INVALIDARG);
    // Just the first of the four line points is null; the other three and the location are given,
    // so the refusal comes from that point.
    EXPECT_EQ(dim->SetPara(nullptr, RefPt(1, 0), RefPt(0, 0), RefPt(0, 1), Pt(1, 1), 0, nullptr, m_ipDim,
                           nullptr, nullptr, nullptr, nullptr, 0),
              E_INVALIDARG);
    // This call answers E_FAIL for null arguments, unlike its neighbours, which answer
    // E_INVALIDARG.
    EXPECT_EQ(dim->GetGripEditAdditionMode(nullptr, nullptr), E_FAIL);
    EXPECT_EQ(Ent(dim)->GetGrips(nullptr, nullptr), E_INVALIDARG);
}

TEST_F(Dim2LnsAngTest, SetParaTellsATypedTextFromTheFormattedAngle) {
    // The text passed in equals what the dimension would format for 90 degrees, so it counts as
    // the measured text and not as typed by the user.
    CComPtr<IKvDbDim2LnsAng> same =
        NewDim(Dir(0, 5), Dir(0, 50), Dir(90, 5), Dir(90, 50), Dir(45, 20), CComBSTR(u"90.00%d"));
    // Starts as TRUE so that the getter has to write FALSE for the check to pass.
    VARIANT_BOOL user = VARIANT_TRUE;
    same->get_IsUserText(&user);
    EXPECT_EQ(user, VARIANT_FALSE);
    CComPtr<IKvDbDim2LnsAng> other =
        NewDim(Dir(0, 5), Dir(0, 50), Dir(90, 5), Dir(90, 50), Dir(45, 20), CComBSTR(u"right"));
    other->get_IsUserText(&user);
    EXPECT_EQ(user, VARIANT_TRUE);
    CComBSTR base;
    other->get_BaseValue(&base);
    EXPECT_EQ(Str(base), u"right");
    CComPtr<IKvDbDim2LnsAng> empty = NewDim(Dir(0, 5), Dir(0, 50), Dir(90, 5), Dir(90, 50), Dir(45, 20));
    CComBSTR formatted;
    empty->get_BaseValue(&formatted);
    EXPECT_EQ(Str(formatted), u"90.00%d");
}

// The class's fields written out by hand after the end of the common record (no tolerance, no overrides):
// LSPt, LEPt, RSPt, REPt, each in the reference point's own record.
TEST_F(Dim2LnsAngTest, TheRecordHoldsItsPointsInTableOrder) {
    // Plain coordinates are used instead of Dir because the bytes must match exactly: the rounding
    // left in Dir(90, 5) would turn a 0 into about 3e-16.
    CComPtr<IKvDbDim2LnsAng> dim =
        NewDim(XYZ(5, 0, 0), XYZ(50, 0, 0), XYZ(0, 5, 0), XYZ(0, 50, 0), XYZ(20, 20, 0));
    KvRecordBytes tail;
    tail.I32(0).I32(0).FreeRefPt(5, 0).FreeRefPt(50, 0).FreeRefPt(0, 5).FreeRefPt(0, 50);
    // The expected bytes set the length of the tail that is compared, so a new field written after
    // the points breaks this test, and so does a changed order.
    EXPECT_EQ(KvRecordTail(KvRecordDataBlock(Saved(dim)), tail.Bytes().size()), tail.Bytes());
}

TEST_F(Dim2LnsAngTest, RecordRoundTripsAndTruncationsFailCleanly) {
    CComPtr<IKvDbDim2LnsAng> dim = NewDim(Dir(0, 5), Dir(0, 50), Dir(60, 5), Dir(60, 50), Dir(30, 20));
    // Set to a value other than the 0 read from the loaded copy below, which shows that the record
    // does not carry this setting.
    dim->put_DragTxtLoc(1);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<BYTE> bytes = Saved(dim);
    CComPtr<IKvDbDim2LnsAng> copy = Make();
    ASSERT_EQ(LoadInto(copy, bytes), S_OK);
    EXPECT_EQ(Saved(copy), bytes);
    LONG drag = -1;
    copy->get_DragTxtLoc(&drag);
    EXPECT_EQ(drag, 0);
    EXPECT_NEAR(Value(copy), kPi / 3, 1e-12);
    // Every cut of the record fails and leaves the object as it was.
    CComPtr<IKvDbDim2LnsAng> target = NewDim(Dir(0, 1), Dir(0, 2), Dir(90, 1), Dir(90, 2), Dir(45, 3));
    // The target measures 90 degrees at other distances than the record's 60, so a load that
    // failed halfway would show up in its saved bytes.
    ExpectEveryCutRefused(target, bytes, Saved(target), 7);
}

TEST_F(Dim2LnsAngTest, CopyTakesEverythingAndRefusesOtherKinds) {
    CComPtr<IKvDbDim2LnsAng> dim = NewDim(Dir(0, 5), Dir(0, 50), Dir(60, 5), Dir(60, 50), Dir(210, 20));
    dim->put_Prefix(CComBSTR(u"<"));
    CComPtr<IKvDbDim2LnsAng> copy = Make();
    ASSERT_EQ(Obj(copy)->CopyFrom(Obj(dim)), S_OK);
    // Equality is judged on the saved bytes, so state that the record leaves out, such as
    // DragTxtLoc, is not covered here.
    EXPECT_EQ(Saved(copy), Saved(dim));
    CComPtr<IKvDbObject> line = m_host.Db<IKvDbObject>(DoDbLine);
    // A source of another kind is turned down with S_FALSE, which a check for failure codes alone
    // would take for success.
    EXPECT_EQ(Obj(copy)->CopyFrom(line), S_FALSE);
}

TEST_F(Dim2LnsAngTest, AMirrorKeepsTheMeasuredSector) {
    // The location at 120 degrees picks the wide sector, so a mirror that lost track of the sector
    // could show up as 60 degrees instead of 120.
    CComPtr<IKvDbDim2LnsAng> dim = NewDim(Dir(0, 5), Dir(0, 50), Dir(60, 5), Dir(60, 50), Dir(120, 20));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    CComPtr<IMatrix> mirror = m_host.Math<IMatrix>(MoMatrix);
    ASSERT_NE(mirror, nullptr);
    // Mirror in the y axis.
    mirror->SetScaleByPt(Pt(0, 0), -1.0, 1.0, 1.0);
    EXPECT_EQ(Ent(dim)->Trans(mirror), S_OK);
    // The transform drops the generated pieces, so Generate has to run again before there is
    // anything to draw.
    EXPECT_TRUE(Pieces(dim).empty());
    EXPECT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(dim->ReCalVal(), S_OK);
    // Mirroring takes the lines from 0 and 60 degrees to 180 and 120, and the location from 120 to
    // 60. That is still the wide sector, and the location's x goes from -10 to 10.
    EXPECT_NEAR(Value(dim), 2 * kPi / 3, 1e-9);
    EXPECT_NEAR(Loc(dim).x, -Dir(120, 20).x, 1e-9);
}

TEST_F(Dim2LnsAngTest, GripsMoveTheLinesAndTheLocation) {
    CComPtr<IKvDbDim2LnsAng> dim = NewDim(Dir(0, 5), Dir(0, 50), Dir(60, 5), Dir(60, 50), Dir(30, 20));
    CComPtr<IKvGripColl> grips = m_host.Db<IKvGripColl>(DoGripColl);
    ASSERT_EQ(Ent(dim)->GetGrips(nullptr, grips), S_OK);
    ULONG count = 0;
    grips->GetCount(&count);
    ASSERT_EQ(count, 5u);
    LONG_PTR pos = 0;
    grips->GetHeadPosition(&pos);
    std::vector<CComPtr<IKvGrip>> list;
    // GetNext hands out the grip at the position and moves the position on; 0 marks the end.
    while (pos != 0) {
        CComPtr<IKvGrip> g;
        grips->GetNext(&pos, &g);
        list.push_back(g);
    }
    for (LONG i = 0; i < 5; ++i) {
        LONG id = -1;
        list[static_cast<std::size_t>(i)]->get_ID(&id);
        // The IDs follow the order in the collection: 0 to 3 are the line points and 4 is the
        // location.
        EXPECT_EQ(id, i);
        // Starts at a value that neither expected result uses, so a call that wrote nothing would
        // be noticed.
        ULONG mode = 9;
        EXPECT_EQ(dim->GetGripEditAdditionMode(list[static_cast<std::size_t>(i)], &mode), S_OK);
        EXPECT_EQ(mode, i == 4 ? 1u : 0u);
    }
    // Grip 3 turns the second line to 90 degrees; the location stays.
    const XYZ loc = Loc(dim);
    // The new position goes into the grip first, because UpdateByGrip is handed the grip and no
    // separate point.
    list[3]->put_Position(Pt(0, 50));
    BOOL valid = FALSE;
    EXPECT_EQ(Ent(dim)->UpdateByGrip(nullptr, list[3], &valid), S_OK);
    EXPECT_TRUE(valid);
    // The line's start stays at Dir(60, 5), about (2.5, 4.33), so the line now runs by (-2.5,
    // 45.67) and measures about 93.1 degrees.
    EXPECT_NEAR(Value(dim), std::atan2(50 - 5 * std::sin(kPi / 3), -5 * std::cos(kPi / 3)), 1e-9);
    // Unlike a point setter on a generated dimension, the grip edit does not move the location to
    // the new bisector.
    EXPECT_NEAR(Loc(dim).x, loc.x, 1e-9);
    EXPECT_FALSE(Pieces(dim).empty());
    CComPtr<IKvDbRelation> reln;
    EXPECT_EQ(Ent(dim)->GetReltnByGrip(list[0], &reln), S_OK);
    CComPtr<IKvDbRefPt> ls;
    dim->get_LSPt(&ls);
    // The relation behind a line grip is the dimension's own reference point, not a copy, so both
    // pointers must be the same.
    EXPECT_EQ(CComQIPtr<IKvDbRefPt>(reln).p, ls.p);
}

TEST_F(Dim2LnsAngTest, RelationsListTheFourPoints) {
    CComPtr<IKvDbDim2LnsAng> dim = NewDim(Dir(0, 5), Dir(0, 50), Dir(60, 5), Dir(60, 50), Dir(30, 20));
    CComPtr<IKvDbReltnColl> coll = m_host.Db<IKvDbReltnColl>(DoReltnColl);
    ASSERT_EQ(Obj(dim)->GetRelations(kKvRelnTypePointBinding, coll), S_OK);
    ULONG count = 0;
    coll->GetCount(&count);
    // Four and not five: the location is set as a plain point rather than a reference point and
    // adds no relation.
    EXPECT_EQ(count, 4u);
    EXPECT_EQ(Obj(dim)->AssertValid(), S_OK);
}

} // namespace
