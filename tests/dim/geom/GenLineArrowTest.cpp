// The twenty terminator kinds: every kind's pieces read back in its end frame (units of L) at two sizes, both
// directions and both ends; the fit test of the arrowheads; attribute hand-over; drawing.
#include "src/dim/geom/GenLineArrow.h"

#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IBox.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvDbSolid.h"
#include "tests/dim/geom/ArrowShapeReader.h"
#include "tests/dim/geom/DimGeomFixture.h"
#include "tests/support/DeviceTrace.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

// Checks the terminators that GenLineArrow puts at the two ends of a straight dimension line. Gen
// makes the call and takes over the returned collection; Described turns the pieces into text in a
// frame that starts at one end, points to the other and counts in L, the size times the scale.
// Shapes can then be compared as strings whatever the line's place, slope and size. Tests that
// need no whole shape count the pieces or read their attributes, boxes and drawing trace.
class GenLineArrowTest : public KvArrowTest {
protected:
    CComPtr<IKvDbObjColl> Gen(int i_iDirect, int i_iStart, int i_iEnd, double i_dSize, double i_dScale,
                              IXYZ* i_ipP1, IXYZ* i_ipP2) {
        IKvDbObjColl* coll = nullptr;
        GenLineArrow(i_iDirect, i_iStart, i_iEnd, i_dSize, 1.0, i_dScale, i_ipP1, i_ipP2, m_ipAtt, &coll);
        CComPtr<IKvDbObjColl> held;
        // The call returns a reference that the caller owns. Attach takes it over without adding
        // one; a plain assignment would add a second reference and leak the collection.
        held.Attach(coll);
        return held;
    }
    std::vector<std::string> Described(IKvDbObjColl* i_ipColl, const XYZ& i_End, const XYZ& i_Other,
                                       double i_dL) {
        // The two points must differ, since a length of 0 would make the axis 0/0. The test with
        // coincident points therefore looks at the pieces without this helper.
        const double len = std::hypot(i_Other.x - i_End.x, i_Other.y - i_End.y);
        const ArrowEndFrame f{i_End, (i_Other.x - i_End.x) / len, (i_Other.y - i_End.y) / len, i_dL};
        std::vector<std::string> out;
        for (const CComPtr<IKvDbObject>& obj : PiecesOf(i_ipColl))
            out.push_back(DescribePiece(f, obj));
        return out;
    }
};

TEST_F(GenLineArrowTest, EveryKindHasItsShapeAtBothEndsSizesAndDirections) {
    struct {
        double size, scale;
    } const sizes[] = {{2.5, 1.0}, {2.5, 4.0}};
    // The last three values lie outside 0 to 19; the room test below counts such kinds as
    // arrowheads.
    const int kinds[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 255, -3};
    const XYZ p1(3, 4, 0);
    for (const auto& sz : sizes) {
        const double L = sz.size * sz.scale;
        // About 30 degrees, so the end frame is not aligned with the drawing axes and swapped or
        // mirrored coordinates show up.
        const double ang = 0.5236;
        // 1.5 L is room enough for the single arrowhead a call asks for: with L = 10 the points
        // are 15 apart.
        const XYZ p2(p1.x + 1.5 * L * std::cos(ang), p1.y + 1.5 * L * std::sin(ang), 0);
        for (int direct : {1, 0, 2}) {
            // Only flag 1 counts as the positive direction; 0 and 2 must both give the mirrored
            // shape.
            const double s = direct == 1 ? 1.0 : -1.0;
            for (int kind : kinds) {
                for (bool start : {true, false}) {
                    SCOPED_TRACE(::testing::Message() << "kind " << kind << " L " << L << " flag " << direct
                                                      << (start ? " start" : " finish"));
                    // The other end gets kind 0, so every piece read back belongs to the end under
                    // test.
                    CComPtr<IKvDbObjColl> coll = Gen(direct, start ? kind : 0, start ? 0 : kind, sz.size,
                                                     sz.scale, Pt(p1.x, p1.y), Pt(p2.x, p2.y));
                    ASSERT_NE(coll, nullptr);
                    EXPECT_EQ(Described(coll, start ? p1 : p2, start ? p2 : p1, L),
                              ExpectedArrowPieces(kind, s, start, true));
                }
            }
        }
    }
}

TEST_F(GenLineArrowTest, ArrowheadsNeedRoomBetweenThePoints) {
    const double L = 2.5;
    // With flag 1 each arrowhead needs a length L, and an exact fit is enough. For L = 2.5, one
    // arrowhead is built at 2.5 and 3.75 but not at 2.25. Two need 5, and at 3.75 both are dropped
    // rather than one. Flag 0 builds both at 3.75.
    struct {
        int direct, start, end;
        double d;
        size_t pieces;
    } const cases[] = {
        {1, 1, 0, 1.5 * L, 1},  {1, 1, 0, 0.9 * L, 0},     {1, 1, 0, L, 1},
        {1, 1, 1, 1.5 * L, 0},  {0, 1, 1, 1.5 * L, 2},     {1, 1, 1, 2 * L, 2},
        {1, 20, 0, 0.9 * L, 0}, {1, 255, 255, 1.5 * L, 0}, {1, -3, 0, L, 1},
    };
    for (const auto& c : cases) {
        CComPtr<IKvDbObjColl> coll = Gen(c.direct, c.start, c.end, L, 1.0, Pt(0, 0), Pt(c.d, 0));
        EXPECT_EQ(PiecesOf(coll).size(), c.pieces)
            << c.start << "/" << c.end << " flag " << c.direct << " d " << c.d;
    }
}

// A filled arrowhead was once dropped next to a circle or dot that left it room, because every kind at the
// other end was counted as a second arrowhead.
TEST_F(GenLineArrowTest, OnlyArrowheadsCompeteForTheRoom) {
    // 3.75 is 1.5 L: enough for one arrowhead, too little for two, so the result depends on
    // whether the circle is counted.
    CComPtr<IKvDbObjColl> coll = Gen(1, 1, 9, 2.5, 1.0, Pt(0, 0), Pt(3.75, 0));
    const std::vector<std::string> got = Described(coll, XYZ(0, 0, 0), XYZ(3.75, 0, 0), 2.5);
    ASSERT_EQ(got.size(), 2u);
    // rfind with position 0 is a prefix test, so only the sort of piece is compared, not its
    // coordinates.
    EXPECT_EQ(got[0].rfind("fill plain poly", 0), 0u) << got[0];
    EXPECT_EQ(got[1].rfind("circle", 0), 0u) << got[1];
}

TEST_F(GenLineArrowTest, HeavyStrokeWidthIsAFixedShareOfTheSize) {
    // The second row once divided zero by zero.
    struct {
        double size, scale;
    } const cases[] = {{2.5, 4.0}, {2.5, 1.0}, {2.5, 0.0}};
    for (const auto& c : cases) {
        CComPtr<IKvDbObjColl> coll = Gen(1, 7, 0, c.size, c.scale, Pt(0, 0), Pt(10, 0));
        const auto pieces = PiecesOf(coll);
        ASSERT_EQ(pieces.size(), 1u);
        CComQIPtr<IKvDbEntity> line(pieces[0]);
        CComPtr<IKvAttribData> att;
        line->GetAttData(&att);
        float width = 0;
        LONG flag = 0;
        att->get_LineWidth(&width);
        att->get_LineWidthFlag(&flag);
        EXPECT_EQ(flag, 2);
        // 0.15 times the size 2.5 gives 0.375 at each scale, so the stroke does not thicken as L
        // grows, and scale 0 must still yield the one line.
        EXPECT_NEAR(width, 0.375f, 1e-6f) << "scale " << c.scale;
    }
}

// Coincident points have no end frame; the kinds drawn in one once came out as NaN geometry.
TEST_F(GenLineArrowTest, CoincidentPointsBuildOnlyTheCentredKinds) {
    for (int kind = 0; kind <= 19; ++kind) {
        // Flag 0 matters here: it lets arrowheads through without room, so their absence must come
        // from the missing end frame and not from the room test.
        for (int direct : {0, 1}) {
            CComPtr<IKvDbObjColl> coll = Gen(direct, kind, kind, 2.5, 1.0, Pt(5, 5), Pt(5, 5));
            const auto pieces = PiecesOf(coll);
            // These kinds can be drawn from the end point and the size alone, without a direction.
            const bool centred =
                kind == 3 || kind == 9 || kind == 10 || kind == 12 || kind == 13 || kind == 14;
            EXPECT_EQ(!pieces.empty(), centred) << "kind " << kind;
            for (const CComPtr<IKvDbObject>& obj : pieces) {
                CComQIPtr<IKvDbEntity> entity(obj);
                CComPtr<IBox> box;
                double x = 0, y = 0, z = 0;
                // A NaN or infinite coordinate in a piece's geometry would be expected to reach
                // its box, whose upper corner is checked.
                if (entity != nullptr && SUCCEEDED(entity->GetBox(&box)) && box != nullptr) {
                    box->GetMaxPosCoord(&x, &y, &z);
                    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y)) << "kind " << kind;
                }
            }
        }
    }
}

TEST_F(GenLineArrowTest, StartPiecesPrecedeFinishPiecesAndAttributesStay) {
    m_ipAtt->put_ColorFlag(1);
    CComPtr<IKvDbObjColl> coll = Gen(0, 15, 2, 2.5, 1.0, Pt(0, 0), Pt(10, 0));
    const auto pieces = PiecesOf(coll);
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_NE(CComQIPtr<IKvDbSolid>(pieces[0]), nullptr);
    // The finish frame points back along -X, so local x of 0.5 and -0.5 means 1.25 either side of
    // the end point, at x = 8.75 and 11.25.
    EXPECT_EQ(DescribeCurve(ArrowEndFrame{XYZ(10, 0, 0), -1, 0, 2.5}, pieces[2]),
              "line 0.5000,0.5000 -0.5000,-0.5000");
    LONG flag = 0;
    // Read back after the call, because a piece that needs another colour flag must change its own
    // attributes and not the caller's object.
    m_ipAtt->get_ColorFlag(&flag);
    EXPECT_EQ(flag, 1);
    // The outline over the flagged fill carries the caller's own colour flag.
    CComQIPtr<IKvDbEntity> outline(pieces[1]);
    CComPtr<IKvAttribData> att;
    outline->GetAttData(&att);
    att->get_ColorFlag(&flag);
    EXPECT_EQ(flag, 1);
}

TEST_F(GenLineArrowTest, OutlineIsIndependentOfTheWidth) {
    IKvDbObjColl* a = nullptr;
    IKvDbObjColl* b = nullptr;
    // Called directly because Gen fixes the width at 1.0. Kind 5 at both ends with widths 1 and 40
    // must read back the same.
    GenLineArrow(0, 5, 5, 2.5, 1.0, 1.0, Pt(0, 0), Pt(10, 0), m_ipAtt, &a);
    GenLineArrow(0, 5, 5, 2.5, 40.0, 1.0, Pt(0, 0), Pt(10, 0), m_ipAtt, &b);
    CComPtr<IKvDbObjColl> ha, hb;
    ha.Attach(a);
    hb.Attach(b);
    EXPECT_EQ(Described(ha, XYZ(0, 0, 0), XYZ(10, 0, 0), 2.5),
              Described(hb, XYZ(0, 0, 0), XYZ(10, 0, 0), 2.5));
}

TEST_F(GenLineArrowTest, EveryKindDrawsOnTheRecordingDevice) {
    for (int kind = 1; kind <= 19; ++kind) {
        // A new device for each kind keeps the trace of one kind from hiding that the next drew
        // nothing.
        KvTestDevice<CKvRecordingDevice> device;
        CComPtr<IKvDbObjColl> coll = Gen(1, kind, 0, 2.5, 1.0, Pt(0, 0), Pt(10, 0));
        for (const CComPtr<IKvDbObject>& obj : PiecesOf(coll)) {
            CComQIPtr<IKvDisplay> display(obj);
            ASSERT_NE(display, nullptr);
            EXPECT_EQ(display->Draw(device.Itf()), S_OK) << "kind " << kind;
        }
        // Also catches an empty collection, for which the loop above would check nothing.
        EXPECT_FALSE(device.Obj().GetTrace().empty()) << "kind " << kind;
    }
}

} // namespace
