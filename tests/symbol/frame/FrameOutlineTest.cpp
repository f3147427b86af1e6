// The blanking outline of frames: over the frames a drafter places (one, two and three rows, in columns and
// row by row, at leaders ending to the right, to the left, upward and downward, with the all-round circle and
// the gravity mark, moved, turned and mirrored) the outline the tracer gives is the GEOS path's, vertex for
// vertex, and the plain frames take the fast path. A frame's own border, which a row of cells finds without
// tracing, is that outline too, and so is the row outline of every set of lines it takes.
#include "host/db/CKvHostCurveEntity.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IPlane.h"
#include "host/idl/IVector.h"
#include "host/mo/CKvOutlineTracerObj.h"
#include "host/mo/KvOutline.h"
#include "src/idl/IKvDbText.h"
#include "src/symbol/frame/KvFrameRowBorder.h"
#include "tests/symbol/frame/FrameLayoutFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using Piece = KvFrameLayoutTest::Piece;

// Builds frames, collects the lines of their display pieces and compares the outlines that
// different routes find from those lines. KvTraceOuterOutlineGeneral is the reference throughout:
// the tracer's usual entry, the frame's own hide border and the row outline are each held against
// its ring. Comparison is exact, coordinate by coordinate, so a route that starts at another
// vertex, runs the other way round or rounds a sum differently fails.
class FrameOutlineTest : public KvFrameLayoutTest {
protected:
    // The lines the blanking border is traced from: every piece but the texts.
    static std::vector<std::vector<XYZ>> Lines(IUnknown* i_ipFrame) {
        std::vector<std::vector<XYZ>> lines;
        // A piece that answers to IKvDbText is skipped; the lines of the others are added to the
        // same list, so one call gives the lines of the whole frame. The pieces exist only after
        // Generate, which the callers run first.
        for (const Piece& p : DispPieces(i_ipFrame))
            if (CComQIPtr<IKvDbText>(p.ipEnt) == nullptr)
                KvAddOutlineLines(CComQIPtr<IKvDbObject>(p.ipEnt), lines);
        return lines;
    }

    // Builds a frame whose rows differ in their cells. The first row has symbol 1 and datum A;
    // later rows have symbol 9 and datums A and B, and the second row alone gets a second
    // tolerance. With symbol and datum merging switched on, the rows therefore hold both equal and
    // unequal neighbours. The values repeat after three rows, so a fourth row shows 0.05 again.
    CComPtr<IKvDbDimGeoTol> Rows(int i_nRows, bool i_bColumns,
                                 std::initializer_list<std::pair<double, double>> i_Leader) {
        CComPtr<IKvGeoTolStyle> style = FrameStyle(3.5);
        style->put_HasTol2(VARIANT_TRUE);
        style->put_IsUnitAlign(i_bColumns ? VARIANT_TRUE : VARIANT_FALSE);
        style->put_IsMergeSymbol(VARIANT_TRUE);
        style->put_IsMergeDatum(VARIANT_TRUE);
        // The frame is made without rows and filled through the collection it hands out, which
        // works because that collection is the frame's own and not a copy.
        CComPtr<IKvDbDimGeoTol> frame = Frame(style, {}, i_Leader);
        CComPtr<IKvGeoTolColl> rows;
        frame->get_GeoTols(&rows);
        static const char16_t* const values[] = {u"0.05", u"0.1", u"0.2"};
        for (int r = 0; r < i_nRows; ++r) {
            CComPtr<IKvGeoTol> row = Row(r == 0 ? 1 : 9, values[r % 3], u"A", r > 0 ? u"B" : u"");
            if (r == 1)
                row->put_ToleVal2(CComBSTR(u"0.3"));
            rows->AddTail(row, nullptr);
        }
        return frame;
    }

    // Each placement takes a new matrix, set up by Init before it is moved or turned, so nothing
    // of an earlier placement is left in it. The frame itself does keep its earlier placements.
    CComPtr<IMatrix> Matrix() const {
        CComPtr<IMatrix> m = m_host.Math<IMatrix>(MoMatrix);
        m->Init();
        return m;
    }
};

// Each frame is generated once and then placed four times. At every placement the usual entry of
// the tracer must give exactly the general path's ring, whichever path it chose inside.
TEST_F(FrameOutlineTest, TheFastPathGivesTheGeneralRing) {
    struct Case {
        const char* name;
        std::function<CComPtr<IKvDbDimGeoTol>()> make;
        // Checked in one direction only: true demands that the fast path accept the lines, while
        // false makes no claim that it declines them.
        bool fast; // the fast path applies
    };
    // The last leg of the leader sets the side: here it runs from x 10 to x 20, in the next list
    // from x 20 to x 10.
    const std::initializer_list<std::pair<double, double>> right = {{0, 0}, {10, 10}, {20, 10}};
    const std::initializer_list<std::pair<double, double>> left = {{20, 0}, {10, 0}};
    const Case cases[] = {
        {"one row to the right", [&] { return Frame(FrameStyle(4), {Row(9, u"1", u"A")}, right); }, true},
        {"one row to the left", [&] { return Frame(FrameStyle(4), {Row(9, u"1", u"A", u"B")}, left); }, true},
        {"no symbol cell to the left", [&] { return Frame(FrameStyle(4), {Row(14, u"1", u"A")}, left); },
         true},
        {"upward",
         [&] {
             // The leader climbs from y 0 to y 10 and the direction is set to 1 as well; the next
             // case has the same direction with the leader running down from y 10 to y 0.
             CComPtr<IKvDbDimGeoTol> f = Frame(FrameStyle(4), {Row(9, u"1", u"A")}, {{0, 0}, {0, 10}});
             f->put_Direction(1);
             return f;
         },
         false},
        {"upright and down",
         [&] {
             CComPtr<IKvDbDimGeoTol> f = Frame(FrameStyle(4), {Row(9, u"1")}, {{0, 10}, {0, 0}});
             f->put_Direction(1);
             return f;
         },
         false},
        {"the all-round circle and the gravity mark",
         [&] {
             CComPtr<IKvDbDimGeoTol> f = Frame(FrameStyle(3.5), {Row(9, u"1", u"A")}, right);
             f->put_AllRoundSymbol(VARIANT_TRUE);
             f->put_IsDrawGDir(VARIANT_TRUE);
             // The mark's place is set through the reference point the frame hands out. It has to
             // be there before Generate, which makes the pieces.
             CComPtr<IKvDbRefPt> g;
             f->get_GDirLocPt(&g);
             g->SetCalcPt(Pt(100, 50));
             return f;
         },
         false},
        {"two rows in columns", [&] { return Rows(2, true, right); }, true},
        {"two rows row by row", [&] { return Rows(2, false, left); }, true},
        {"three rows in columns", [&] { return Rows(3, true, right); }, true},
        {"three rows row by row", [&] { return Rows(3, false, right); }, true},
        {"four rows to the left", [&] { return Rows(4, true, left); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimGeoTol> frame = c.make();
        ASSERT_EQ(Ent(frame)->Generate(), S_OK);
        // As generated, moved, turned by 30 degrees and mirrored: every placement is compared.
        const std::function<void()> placements[] = {
            [] {},
            [&] {
                CComPtr<IMatrix> m = Matrix();
                m->Move(Pt(5, 7));
                Ent(frame)->Trans(m);
            },
            [&] {
                CComPtr<IMatrix> m = Matrix();
                // The angle is in radians: 0.5235987755982988 is pi / 6.
                m->RotRndZ(0.5235987755982988);
                Ent(frame)->Trans(m);
            },
            [&] {
                CComPtr<IMatrix> m = Matrix();
                CComPtr<IPlane> axis = m_host.Math<IPlane>(MoPlane);
                CComPtr<IVector> normal = m_host.Math<IVector>(MoVector);
                // The mirror plane passes through the origin with its normal along x, so a point
                // (3, 4) goes to (-3, 4). This reverses the sense of the frame's outline, and the
                // two rings must still agree in their order of vertices.
                normal->PutXYZ(1, 0, 0);
                axis->Set(Pt(0, 0), normal);
                m->InitToPlnMirrorMat(axis);
                Ent(frame)->Trans(m);
            },
        };
        for (std::size_t k = 0; k < std::size(placements); ++k) {
            SCOPED_TRACE(k);
            placements[k]();
            // Lines and reference point are read again after each placement, because Trans has
            // changed the frame. Both tracers must get the same pair, or their rings could not be
            // compared.
            const std::vector<std::vector<XYZ>> lines = Lines(frame);
            const XYZ outside = Impl(frame).GetBlankingRefPoint();
            // The ring in fast only shows whether the fast path accepts the lines; its vertices
            // are not compared. The vertices under test are those in ring.
            std::vector<XYZ> general, ring, fast;
            ASSERT_TRUE(KvTraceOuterOutlineGeneral(lines, outside, general));
            ASSERT_TRUE(KvTraceOuterOutline(lines, outside, ring));
            // Stops the test when the counts differ, since the loop below indexes both rings with
            // one counter.
            ASSERT_EQ(ring.size(), general.size());
            for (std::size_t i = 0; i < ring.size(); ++i) {
                EXPECT_EQ(ring[i].x, general[i].x) << "vertex " << i;
                EXPECT_EQ(ring[i].y, general[i].y) << "vertex " << i;
                EXPECT_EQ(ring[i].z, general[i].z) << "vertex " << i;
            }
            // The frame's own axes are the drawing's as generated and moved.
            if (k < 2 && c.fast)
                EXPECT_TRUE(KvTraceOuterOutlineFast(lines, outside, fast));
        }
    }
}

// The ring, closed, as the tracer's general path gives it, and as the row outline gives it (false when the
// row outline declines the lines).
::testing::AssertionResult SameRing(const std::vector<XYZ>& i_General, const std::vector<XYZ>& i_Ring) {
    // The sizes are compared first so that one index serves both rings. After that the first
    // vertex that differs is reported, without any tolerance: a difference in the last bit of one
    // coordinate is a failure.
    if (i_General.size() != i_Ring.size())
        return ::testing::AssertionFailure()
               << i_Ring.size() << " vertices, the tracer's " << i_General.size();
    for (std::size_t i = 0; i < i_Ring.size(); ++i)
        if (i_Ring[i].x != i_General[i].x || i_Ring[i].y != i_General[i].y || i_Ring[i].z != i_General[i].z)
            return ::testing::AssertionFailure()
                   << "vertex " << i << " at " << i_Ring[i].x << ", " << i_Ring[i].y << ", " << i_Ring[i].z
                   << ", the tracer's at " << i_General[i].x << ", " << i_General[i].y << ", "
                   << i_General[i].z;
    return ::testing::AssertionSuccess();
}

// Turns the traced polylines into the single lines the row outline works on. False means that the
// lines were declined, and then o_Ring is not to be used.
bool RowRing(const std::vector<std::vector<XYZ>>& i_Lines, std::vector<XYZ>& o_Ring) {
    std::vector<pravel::symbol::KvFrameLine> lines;
    for (const std::vector<XYZ>& pts : i_Lines) {
        // A row line is held as its two ends, so a polyline with more points, such as a closed
        // loop, cannot be passed on and the whole set is declined.
        if (pts.size() != 2)
            return false;
        lines.push_back({pts[0], pts[1]});
    }
    if (!pravel::symbol::KvFrameRowOutline(lines, o_Ring))
        return false;
    // The row outline names each corner once, while the tracer repeats the first vertex at the
    // end. A plain rectangle thus grows from four vertices to five here. Taking front() relies on
    // a successful outline not being empty.
    o_Ring.push_back(o_Ring.front());
    return true;
}

// Compares two results with the general trace: the hide border the frame gives for itself, in
// every case, and the row outline, where the lines form a single row. Each case runs twice, so a
// border left over from the first generation would show in the second.
TEST_F(FrameOutlineTest, AFrameBorderIsTheOutlineTracedFromItsPieces) {
    struct Case {
        const char* name;
        std::function<CComPtr<IKvDbDimGeoTol>()> make;
        // Checked in both directions, unlike the fast flag of the test above: RowRing must decline
        // the lines when this is false.
        bool row; // its lines are one row of cells and all it shows besides texts
    };
    // A frame standing in a text: its leader ends where it starts.
    const std::initializer_list<std::pair<double, double>> none = {{0, 0}, {0, 0}};
    // Neither coordinate has an exact binary form, so sums built on them are rounded, and the
    // border matches the pieces only if both come to the same rounded values.
    const std::initializer_list<std::pair<double, double>> odd = {{13.37, -2.71}, {13.37, -2.71}};
    auto tol2 = [&](double i_dH) {
        CComPtr<IKvGeoTolStyle> style = FrameStyle(i_dH);
        style->put_HasTol2(VARIANT_TRUE);
        return style;
    };
    const Case cases[] = {
        {"a symbol, a value and two datums",
         [&] { return Frame(FrameStyle(2.5), {Row(9, u"0.05", u"A", u"B")}, none); }, true},
        {"no symbol cell", [&] { return Frame(FrameStyle(3.5), {Row(14, u"1", u"A")}, none); }, true},
        {"the symbol alone", [&] { return Frame(FrameStyle(3.5), {Row(9, u"")}, none); }, true},
        {"two values and three datums at an odd place",
         [&] {
             CComPtr<IKvGeoTol> row = Row(1, u"%%c0.1", u"A", u"B", u"C");
             row->put_ToleVal2(CComBSTR(u"0.02"));
             return Frame(tol2(1.75), {row}, odd);
         },
         true},
        {"the fonts' own widths and notes above and below",
         [&] {
             CComPtr<IKvDbDimGeoTol> f = Frame(FrameStyle(3.5), {Row(5, u"0.333", u"AB", u"C")}, odd);
             Impl(f).UseMetrics(nullptr);
             // The notes are texts, which Lines leaves out, so the lines are still one row of
             // cells.
             f->put_TopNote(CComBSTR(u"2X"));
             f->put_BottomNote(CComBSTR(u"EACH"));
             return f;
         },
         true},
        {"a leader of some length",
         [&] {
             return Frame(FrameStyle(4), {Row(9, u"1", u"A")}, {{0, 0}, {10, 10}, {20, 10}});
         },
         false},
        {"the all-round circle",
         [&] {
             CComPtr<IKvDbDimGeoTol> f = Frame(FrameStyle(3.5), {Row(9, u"1", u"A")}, none);
             // The circle is drawn besides the cells, so the row outline has to decline, although
             // the frame has one row and no leader length.
             f->put_AllRoundSymbol(VARIANT_TRUE);
             return f;
         },
         false},
        {"upward",
         [&] {
             CComPtr<IKvDbDimGeoTol> f = Frame(FrameStyle(4), {Row(9, u"1", u"A")}, none);
             f->put_Direction(1);
             return f;
         },
         false},
        {"two rows", [&] { return Rows(2, true, none); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimGeoTol> frame = c.make();
        // As generated, and generated again after an edit, when the texts of the last build are taken.
        for (int pass = 0; pass < 2; ++pass) {
            SCOPED_TRACE(pass);
            // The edit puts a much longer first datum into the head row, so its cell widens and
            // the outline with it. In the case of the symbol alone, which had no datum, it adds
            // one. The expected row flag holds for both passes.
            if (pass == 1) {
                CComPtr<IKvGeoTolColl> rows;
                frame->get_GeoTols(&rows);
                LONG_PTR pos = 0;
                rows->GetHeadPosition(&pos);
                CComPtr<IKvGeoTol> first;
                rows->GetAt(pos, &first);
                first->put_Datum1(CComBSTR(u"WIDER DATUM"));
            }
            ASSERT_EQ(Ent(frame)->Generate(), S_OK);
            const std::vector<std::vector<XYZ>> lines = Lines(frame);
            std::vector<XYZ> general, ring;
            ASSERT_TRUE(KvTraceOuterOutlineGeneral(lines, Impl(frame).GetBlankingRefPoint(), general));
            CComPtr<IKvDbSolid> border;
            ASSERT_EQ(frame->get_HideBorder(&border), S_OK);
            std::vector<std::vector<XYZ>> loops;
            KvAddOutlineLines(CComQIPtr<IKvDbObject>(border), loops);
            // The border must be a single closed loop; this also guards the access to loops[0]
            // below.
            ASSERT_EQ(loops.size(), 1u);
            EXPECT_TRUE(SameRing(general, loops[0]));
            // The ring is compared only where the row outline is expected to take the lines.
            EXPECT_EQ(RowRing(lines, ring), c.row);
            if (c.row)
                EXPECT_TRUE(SameRing(general, ring));
        }
    }
}

// Works on lines written by hand, without a frame, to mark where the row outline stops. Lines it
// takes must give the general path's ring; for lines it declines nothing is asked of the tracer.
TEST_F(FrameOutlineTest, TheRowOutlineTakesOnlyWhatTheTracerTracesAlike) {
    using Lines = std::vector<std::vector<XYZ>>;
    auto line = [](double x1, double y1, double x2, double y2, double z = 0.0) {
        return std::vector<XYZ>{XYZ(x1, y1, z), XYZ(x2, y2, z)};
    };
    // A row of two cells from x 0 to 10 and 10 to 25, from y -4 to 0.
    const Lines cells = {line(0, 0, 0, -4), line(10, 0, 10, -4), line(25, 0, 25, -4), line(0, 0, 25, 0),
                         line(0, -4, 25, -4)};
    struct Case {
        const char* name;
        Lines lines;
        bool row;
    };
    // One third has no exact binary form; the case that uses it also lies at height 2.5, which the
    // ring must carry in z.
    const double third = 1.0 / 3.0;
    // Among the declined sets, the overlapping top edges cover x 5 to 15 twice, the gap lies
    // between x 7 and 8, the short cell edge ends at y -3 instead of -4, and the slanted bottom
    // falls from -4 to -4.5. A top edge split at x 7 is taken although no cell ends there, because
    // its two parts meet exactly.
    const Case cases[] = {
        {"two cells", cells, true},
        {"edges drawn backwards and split where cells meet",
         {line(0, -4, 0, 0), line(10, -4, 10, 0), line(25, -4, 25, 0), line(10, 0, 0, 0), line(25, 0, 10, 0),
          line(0, -4, 10, -4), line(25, -4, 10, -4)},
         true},
        {"a top edge split where no cell ends",
         {line(0, 0, 0, -4), line(25, 0, 25, -4), line(0, 0, 7, 0), line(7, 0, 25, 0), line(0, -4, 25, -4)},
         true},
        {"edges that overlap",
         {line(0, 0, 0, -4), line(25, 0, 25, -4), line(0, 0, 15, 0), line(5, 0, 25, 0), line(0, -4, 25, -4)},
         false},
        {"a height off the plane",
         {line(0, 0, 0, -4, 2.5), line(third, 0, third, -4, 2.5), line(0, 0, third, 0, 2.5),
          line(0, -4, third, -4, 2.5)},
         true},
        {"a gap in the top edge",
         {line(0, 0, 0, -4), line(25, 0, 25, -4), line(0, 0, 7, 0), line(8, 0, 25, 0), line(0, -4, 25, -4)},
         false},
        {"no right edge", {line(0, 0, 0, -4), line(0, 0, 25, 0), line(0, -4, 25, -4)}, false},
        {"a cell edge short of the bottom",
         {line(0, 0, 0, -4), line(10, 0, 10, -3), line(25, 0, 25, -4), line(0, 0, 25, 0),
          line(0, -4, 25, -4)},
         false},
        {"a slanted line",
         {line(0, 0, 0, -4), line(25, 0, 25, -4), line(0, 0, 25, 0), line(0, -4, 25, -4.5)},
         false},
        {"a line of no extent in the plane",
         {line(0, 0, 0, -4), line(25, 0, 25, -4), line(0, 0, 25, 0), line(0, -4, 25, -4),
          line(5, -1, 5, -1, 3)},
         false},
        {"two rows",
         {line(0, 0, 0, -8), line(25, 0, 25, -8), line(0, 0, 25, 0), line(0, -4, 25, -4),
          line(0, -8, 25, -8)},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<XYZ> general, ring;
        // The reference point lies at x 300, well to the right of the cells, which end at x 25.
        // The result is kept and asserted only for the sets the row outline takes.
        const bool traced = KvTraceOuterOutlineGeneral(c.lines, XYZ(300, -2, 0), general);
        ASSERT_EQ(RowRing(c.lines, ring), c.row);
        if (c.row) {
            ASSERT_TRUE(traced);
            EXPECT_TRUE(SameRing(general, ring));
        }
    }
}

} // namespace
