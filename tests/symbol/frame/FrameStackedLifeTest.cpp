// Frames of two and three rows through a frame's life: generated and drawn at the leader's end, saved and
// loaded byte for byte, copied, moved and mirrored, bound to a line, their grips, and find and replace over
// all fifteen cells with the cell each finds.
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IPlane.h"
#include "host/idl/IVector.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/RecordBytes.h"
#include "tests/symbol/frame/FrameLayoutFixture.h"

#include "host/gi/CKvRecordingDevice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using Piece = KvFrameLayoutTest::Piece;
using pravel::symbol::KvFrameBlock;

std::u16string Marker(char i_cKind, int i_iRow, int i_iColumn) {
    return std::u16string{static_cast<char16_t>(i_cKind), static_cast<char16_t>(u'0' + i_iRow),
                          static_cast<char16_t>(u'a' + i_iColumn)};
}

class FrameStackedLifeTest : public KvFrameLayoutTest {
protected:
    // A frame of n rows, every cell holding a marker of its own: the tolerance prefixes "P" and the datums
    // "D" with the row digit and the column letter; the style shows tolerance 2 and aligns columns.
    CComPtr<IKvDbDimGeoTol> Stacked(int i_nRows, bool i_bColumns) {
        CComPtr<IKvGeoTolStyle> style = FrameStyle(2);
        style->put_HasTol2(VARIANT_TRUE);
        style->put_IsUnitAlign(i_bColumns ? VARIANT_TRUE : VARIANT_FALSE);
        style->put_IsMergeSymbol(VARIANT_TRUE);
        CComPtr<IKvDbDimGeoTol> frame = Frame(style, {}, {{0, 0}, {10, 0}, {20, 0}});
        CComPtr<IKvGeoTolColl> rows;
        frame->get_GeoTols(&rows);
        for (int r = 0; r < i_nRows; ++r) {
            CComPtr<IKvGeoTol> row = Row(9, r == 0 ? u"0.1" : u"0.2");
            row->put_TolePrefix1(CComBSTR(Marker('P', r, 1).c_str()));
            row->put_ToleVal2(CComBSTR(u"0.3"));
            row->put_TolePrefix2(CComBSTR(Marker('P', r, 2).c_str()));
            row->put_Datum1(CComBSTR(Marker('D', r, 3).c_str()));
            row->put_Datum2(CComBSTR(Marker('D', r, 4).c_str()));
            row->put_Datum3(CComBSTR(Marker('D', r, 5).c_str()));
            rows->AddTail(row, nullptr);
        }
        CComQIPtr<IKvDbObject>(frame)->Validate(TRUE, nullptr);
        EXPECT_EQ(Ent(frame)->Generate(), S_OK);
        return frame;
    }
    static std::vector<Piece> Tagged(IUnknown* i_ipFrame, LONG i_lCode) {
        std::vector<Piece> out;
        for (const Piece& p : DispPieces(i_ipFrame))
            if (p.lCode == i_lCode)
                out.push_back(p);
        return out;
    }
};

struct StackedCase {
    const char* name;
    int rows;
    bool columns;
};

class FrameStackedLife : public FrameStackedLifeTest, public ::testing::WithParamInterface<StackedCase> {};

TEST_P(FrameStackedLife, GeneratesDrawsSavesCopiesAndMoves) {
    const StackedCase& c = GetParam();
    CComPtr<IKvDbDimGeoTol> frame = Stacked(c.rows, c.columns);
    const KvFrameBlock block = Impl(frame).FrameBlock();
    EXPECT_DOUBLE_EQ(block.height, 2.0 * 2 * c.rows);
    // The frame's left edge stands at the leader's end, its middle on the leader.
    const std::vector<Piece> left = Tagged(frame, 4);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(Near(left[0].a, 20, -block.height / 2));
    EXPECT_TRUE(Near(left[0].b, 20, block.height / 2));
    EXPECT_EQ(Tagged(frame, c.columns ? 11 : 1).size(), 1u);

    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().SetWorldWindow(-500, -500, 500, 500);
    ASSERT_EQ(CComQIPtr<IKvDisplay>(frame)->Draw(device.Itf()), S_OK);
    CComPtr<IKvDbSolid> border;
    frame->get_HideBorder(&border);
    EXPECT_NE(border, nullptr) << "the blanking border is built at Generate";

    const std::size_t pieces = DispPieces(frame).size();
    const Bytes saved = SavedRecord(CComQIPtr<IKvDbObject>(frame));
    CComPtr<IKvDbDimGeoTol> back = Frame(nullptr, {});
    CComQIPtr<IKvDbObject>(back)->Validate(TRUE, nullptr);
    ASSERT_EQ(CComQIPtr<IKvDbObject>(back)->Load(nullptr, HostStreamOf(saved), nullptr), S_OK);
    EXPECT_TRUE(SameBytes(saved, SavedRecord(CComQIPtr<IKvDbObject>(back))));
    // The style is the drawing's; the test's stands outside any, so it is given again.
    CComPtr<IKvGeoTolStyle> style;
    frame->get_GeoTolStyle(&style);
    back->put_GeoTolStyle(style);
    ASSERT_EQ(Ent(back)->Generate(), S_OK);
    EXPECT_EQ(DispPieces(back).size(), pieces);

    CComPtr<IKvDbDimGeoTol> copy = Frame(nullptr, {});
    ASSERT_EQ(CComQIPtr<IKvDbObject>(copy)->CopyFrom(CComQIPtr<IKvDbObject>(frame)), S_OK);
    ASSERT_EQ(Ent(copy)->Generate(), S_OK);
    EXPECT_EQ(DispPieces(copy).size(), pieces);

    // Moved by (5, 7), then mirrored about the y axis: the frame's right end stands on the leader's end.
    CComPtr<IMatrix> move = m_host.Math<IMatrix>(MoMatrix);
    move->Init();
    move->Move(Pt(5, 7));
    ASSERT_EQ(Ent(frame)->Trans(move), S_OK);
    ASSERT_EQ(Tagged(frame, 4).size(), 1u);
    EXPECT_TRUE(Near(Tagged(frame, 4)[0].b, 25, 7 + block.height / 2));
    CComPtr<IMatrix> turn = m_host.Math<IMatrix>(MoMatrix);
    CComPtr<IPlane> axis = m_host.Math<IPlane>(MoPlane);
    CComPtr<IVector> normal = m_host.Math<IVector>(MoVector);
    normal->PutXYZ(1, 0, 0);
    axis->Set(Pt(0, 0), normal);
    turn->InitToPlnMirrorMat(axis);
    ASSERT_EQ(Ent(frame)->Trans(turn), S_OK);
    ASSERT_EQ(Tagged(frame, 4).size(), 1u);
    EXPECT_TRUE(Near(Tagged(frame, 4)[0].b, -25 - block.width, 7 + block.height / 2));

    CComPtr<IKvGripColl> grips = m_host.Db<IKvGripColl>(DoGripColl);
    ASSERT_EQ(Ent(frame)->GetGrips(nullptr, grips), S_OK);
    ULONG count = 0;
    grips->GetCount(&count);
    EXPECT_GE(count, 3u);
}

TEST_P(FrameStackedLife, FindAndReplaceReachEveryCell) {
    const StackedCase& c = GetParam();
    CComPtr<IKvDbDimGeoTol> frame = Stacked(c.rows, c.columns);
    CComPtr<IKvDbEntity> ent = Ent(frame);
    for (int r = 0; r < c.rows; ++r)
        for (int k = 1; k <= 5; ++k) {
            const std::u16string marker = Marker(k <= 2 ? 'P' : 'D', r, k);
            SCOPED_TRACE(std::string(marker.begin(), marker.end()));
            const int entry = 5 * r + k;
            int strNext = -1, next = -1;
            LONG code = 0;
            CComBSTR content;
            ASSERT_EQ(
                ent->FindText(CComBSTR(marker.c_str()), TRUE, FALSE, 0, 0, &strNext, &next, &content, &code),
                S_OK);
            EXPECT_EQ(strNext, entry);
            // The cell the find names shows the marker.
            CComPtr<IKvDbObject> cell;
            ASSERT_EQ(ent->GetFindText(entry, 0, &cell), S_OK);
            ASSERT_NE(cell, nullptr);
            EXPECT_NE(Read(CComQIPtr<IKvDbEntity>(cell)).text.find(marker), std::u16string::npos);
        }
    // A replacement in the last row's last datum reaches the row and its cell.
    const int last = c.rows - 1;
    int strNext = -1, next = -1;
    LONG code = 0;
    CComBSTR before, after;
    ASSERT_EQ(ent->ReplaceText(CComBSTR(Marker('D', last, 5).c_str()), CComBSTR(u"Z"), TRUE, FALSE, 0, 0,
                               &strNext, &next, &before, &after, &code),
              S_OK);
    EXPECT_EQ(strNext, 5 * last + 5);
    CComPtr<IKvDbObject> cell;
    ASSERT_EQ(ent->GetFindText(5 * last + 5, 0, &cell), S_OK);
    ASSERT_NE(cell, nullptr);
    EXPECT_NE(Read(CComQIPtr<IKvDbEntity>(cell)).text.find(u"Z"), std::u16string::npos);
}

INSTANTIATE_TEST_SUITE_P(Frames, FrameStackedLife,
                         ::testing::Values(StackedCase{"TwoRowsInColumns", 2, true},
                                           StackedCase{"TwoRowsRowByRow", 2, false},
                                           StackedCase{"ThreeRowsInColumns", 3, true},
                                           StackedCase{"ThreeRowsRowByRow", 3, false}),
                         [](const auto& test) { return std::string(test.param.name); });

} // namespace

namespace {

// Bound beyond the end of a line, a stacked frame's start point stays on the line's extension, and the
// frame draws the extension line from the gap at the line's end to the overshoot past the point.
TEST_F(FrameStackedLifeTest, AStartBoundBeyondALinesEndDrawsTheExtensionLine) {
    CComPtr<IKvDbDimGeoTol> frame = Stacked(3, true);
    CComPtr<IKvDbObject> insert = ScaledInsertion(1.0);
    CComPtr<IKvDbObject> line = RegisteredLine(0, 0, 10, 0);
    CComPtr<IKvDbRefPt> start = m_host.Db<IKvDbRefPt>(DoDbRefPt);
    start->SetCalcPt(Pt(15, 0));
    ASSERT_EQ(BindInInsertion(start, insert, line), S_OK);
    frame->put_StaRefPt(start);
    ASSERT_EQ(Ent(frame)->Generate(), S_OK);
    bool extension = false;
    for (const Piece& p : DispPieces(frame))
        extension = extension || (p.kind == Piece::Line && Near(p.a, 11, 0) && Near(p.b, 17, 0));
    EXPECT_TRUE(extension) << "gap 1 after the line's end, overshoot 2 past the point";
    EXPECT_EQ(Tagged(frame, 11).size(), 1u) << "the frame itself is laid out in columns";
}

} // namespace
