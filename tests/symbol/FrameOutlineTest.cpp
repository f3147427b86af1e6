// The blanking outline of frames: over the frames a drafter places (one, two and three rows, in columns and
// row by row, at leaders ending to the right, to the left, upward and downward, with the all-round circle and
// the gravity mark, moved, turned and mirrored) the outline the tracer gives is the GEOS path's, vertex for
// vertex, and the plain frames take the fast path.
#include "host/db/CKvHostCurveEntity.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IPlane.h"
#include "host/idl/IVector.h"
#include "host/mo/CKvOutlineTracerObj.h"
#include "host/mo/KvOutline.h"
#include "src/idl/IKvDbText.h"
#include "tests/symbol/FrameLayoutFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

namespace {

using Piece = KvFrameLayoutTest::Piece;

// Supplies the test with frames of several rows, fresh matrices and the lines of a generated
// frame. Lines has to be called after Generate, and again after each transformation, since it
// returns a snapshot of coordinates.
class FrameOutlineTest : public KvFrameLayoutTest {
protected:
    // The lines the blanking border is traced from: every piece but the texts.
    static std::vector<std::vector<XYZ>> Lines(IUnknown* i_ipFrame) {
        // A piece counts as a text when it answers to IKvDbText. The lines of all other pieces are
        // appended to one list, which is what every tracer gets.
        std::vector<std::vector<XYZ>> lines;
        for (const Piece& p : DispPieces(i_ipFrame))
            if (CComQIPtr<IKvDbText>(p.ipEnt) == nullptr)
                KvAddOutlineLines(CComQIPtr<IKvDbObject>(p.ipEnt), lines);
        return lines;
    }

    CComPtr<IKvDbDimGeoTol> Rows(int i_nRows, bool i_bColumns,
                                 std::initializer_list<std::pair<double, double>> i_Leader) {
        CComPtr<IKvGeoTolStyle> style = FrameStyle(3.5);
        style->put_HasTol2(VARIANT_TRUE);
        style->put_IsUnitAlign(i_bColumns ? VARIANT_TRUE : VARIANT_FALSE);
        style->put_IsMergeSymbol(VARIANT_TRUE);
        style->put_IsMergeDatum(VARIANT_TRUE);
        // The frame is made without rows; they are added below through the collection it hands
        // out.
        CComPtr<IKvDbDimGeoTol> frame = Frame(style, {}, i_Leader);
        CComPtr<IKvGeoTolColl> rows;
        frame->get_GeoTols(&rows);
        static const char16_t* const values[] = {u"0.05", u"0.1", u"0.2"};
        for (int r = 0; r < i_nRows; ++r) {
            // The first row differs from the later ones in its symbol number and has one datum
            // instead of two. The values repeat after three rows, so a fourth row shows 0.05
            // again.
            CComPtr<IKvGeoTol> row = Row(r == 0 ? 1 : 9, values[r % 3], u"A", r > 0 ? u"B" : u"");
            // Only the second row gets a second tolerance value, so the rows do not all hold the
            // same cells.
            if (r == 1)
                row->put_ToleVal2(CComBSTR(u"0.3"));
            rows->AddTail(row, nullptr);
        }
        return frame;
    }

    CComPtr<IMatrix> Matrix() const {
        CComPtr<IMatrix> m = m_host.Math<IMatrix>(MoMatrix);
        m->Init();
        return m;
    }
};

// For every frame and placement the general tracer gives the reference ring, and
// KvTraceOuterOutline must return the same one from the same lines and the same outside point.
TEST_F(FrameOutlineTest, TheFastPathGivesTheGeneralRing) {
    struct Case {
        const char* name;
        // A function, so that the frame is built inside the loop, where a failure is reported
        // under the case's name.
        std::function<CComPtr<IKvDbDimGeoTol>()> make;
        // Checked for the first two placements only. For a case marked false nothing is asserted
        // about the fast path; its ring is still compared.
        bool fast; // the fast path applies
    };
    // The last segment of the leader sets the side: from (10, 10) to (20, 10) it runs to the
    // right, in the next list from (20, 0) to (10, 0) to the left.
    const std::initializer_list<std::pair<double, double>> right = {{0, 0}, {10, 10}, {20, 10}};
    const std::initializer_list<std::pair<double, double>> left = {{20, 0}, {10, 0}};
    const Case cases[] = {
        {"one row to the right", [&] { return Frame(FrameStyle(4), {Row(9, u"1", u"A")}, right); }, true},
        {"one row to the left", [&] { return Frame(FrameStyle(4), {Row(9, u"1", u"A", u"B")}, left); }, true},
        {"no symbol cell to the left", [&] { return Frame(FrameStyle(4), {Row(14, u"1", u"A")}, left); },
         true},
        {"upward",
         [&] {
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
             CComPtr<IKvDbRefPt> g;
             f->get_GDirLocPt(&g);
             // The mark's location is set by hand here, before the loop calls Generate.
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
                // The angle is in radians: pi / 6.
                m->RotRndZ(0.5235987755982988);
                Ent(frame)->Trans(m);
            },
            [&] {
                CComPtr<IMatrix> m = Matrix();
                CComPtr<IPlane> axis = m_host.Math<IPlane>(MoPlane);
                CComPtr<IVector> normal = m_host.Math<IVector>(MoVector);
                // The mirror plane passes through the origin with its normal along x, so a point
                // (3, 4) goes to (-3, 4).
                normal->PutXYZ(1, 0, 0);
                axis->Set(Pt(0, 0), normal);
                m->InitToPlnMirrorMat(axis);
                Ent(frame)->Trans(m);
            },
        };
        for (std::size_t k = 0; k < std::size(placements); ++k) {
            SCOPED_TRACE(k);
            // The transformations add up on the same frame: the third pass sees it moved and
            // turned, the fourth moved, turned and mirrored. Changing their order changes which
            // passes the fast path check covers.
            placements[k]();
            const std::vector<std::vector<XYZ>> lines = Lines(frame);
            // Read again in each pass, because the frame has been transformed since the last one.
            const XYZ outside = Impl(frame).GetBlankingRefPoint();
            std::vector<XYZ> general, ring, fast;
            ASSERT_TRUE(KvTraceOuterOutlineGeneral(lines, outside, general));
            ASSERT_TRUE(KvTraceOuterOutline(lines, outside, ring));
            // Must stop the test on a difference, as the loop below indexes general by the size of
            // ring.
            ASSERT_EQ(ring.size(), general.size());
            for (std::size_t i = 0; i < ring.size(); ++i) {
                // Exact comparison on purpose, without a tolerance: both rings must start at the
                // same vertex, run the same way round and carry identical coordinates.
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

} // namespace
