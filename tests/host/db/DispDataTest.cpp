// The host's display data: pieces drawn and dragged in the order appended, box and hit tests, transform,
// copy, and its record holding each piece's whole entity record, read back by class id; damaged and
// truncated records refused.
#include "host/db/DbEntityObjects.h"
#include "host/db/KvEntityBox.h"
#include "host/db/KvHostRecord.h"
#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IBox.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IMatrix.h"
#include "tests/host/db/EntityTestSupport.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/HostFixture.h"

#include <string>

namespace {

using namespace pravel::test;

class DispData : public KvHostTest {
protected:
    CComPtr<IKvDispData> m_disp = m_host.Db<IKvDispData>(DoDispData);
    CComQIPtr<IKvDispDataPieces> m_pieces{m_disp};

    CComPtr<IKvDbEntity> Line(double i_dX1, double i_dY1, double i_dX2, double i_dY2) {
        CComPtr<IGeLineSeg> line = m_host.Db<IGeLineSeg>(DoDbLine);
        line->SetCoords(i_dX1, i_dY1, 0, i_dX2, i_dY2, 0);
        return CComQIPtr<IKvDbEntity>(line).p;
    }
    CComPtr<IKvDbEntity> Circle(double i_dX, double i_dY, double i_dR) {
        CComPtr<IGeCircle> circle = m_host.Db<IGeCircle>(DoDbCircle);
        circle->SetCenRad(Pt(i_dX, i_dY), i_dR);
        return CComQIPtr<IKvDbEntity>(circle).p;
    }
    void Add(IKvDbEntity* i_ipPiece) { ASSERT_EQ(m_pieces->AddPiece(i_ipPiece), S_OK); }
    CBox Box(IKvDispData* i_ipDisp) {
        CComPtr<IBox> box;
        EXPECT_EQ(i_ipDisp->GetBox(&box), S_OK);
        CBox b;
        KvReadBoxObj(box, b);
        return b;
    }
    static std::vector<std::string> DrawnLines(const CKvRecordingDevice& i_Dev) {
        std::vector<std::string> drawn;
        for (const std::string& line : i_Dev.GetTrace())
            if (line.rfind("DrawLine", 0) == 0 || line.rfind("DrawVertexs", 0) == 0)
                drawn.push_back(line.substr(0, line.find(" =>")));
        return drawn;
    }
};

TEST_F(DispData, PiecesAreDrawnAndDraggedInTheOrderAppended) {
    ASSERT_TRUE(m_pieces);
    VARIANT_BOOL empty = VARIANT_FALSE;
    m_disp->IsEmpty(&empty);
    EXPECT_EQ(empty, VARIANT_TRUE);
    Add(Line(0, 0, 1, 0));
    Add(Line(5, 5, 6, 7));
    Add(Line(3, 2, 1, 4));
    m_disp->IsEmpty(&empty);
    EXPECT_EQ(empty, VARIANT_FALSE);
    KvTestDevice<CKvRecordingDevice> dev;
    ASSERT_EQ(m_disp->Draw(dev.Itf()), S_OK);
    const std::vector<std::string> expected = {"DrawLine 0 0 1 0", "DrawLine 5 5 6 7", "DrawLine 3 2 1 4"};
    EXPECT_EQ(DrawnLines(dev.Obj()), expected);
    dev.Obj().Clear();
    ASSERT_EQ(m_disp->Drag(dev.Itf()), S_OK);
    EXPECT_EQ(DrawnLines(dev.Obj()), expected);
    // Dragging leaves the pen alone.
    for (const std::string& line : dev.Obj().GetTrace())
        EXPECT_EQ(line.find("Pen"), std::string::npos) << line;

    // A piece that is no entity is refused; the piece list is the display data's own.
    CComPtr<IKvDbEntColl> coll, again;
    m_pieces->GetPieceColl(&coll);
    m_pieces->GetPieceColl(&again);
    EXPECT_EQ(coll.p, again.p);
    ULONG count = 0;
    coll->GetCount(&count);
    EXPECT_EQ(count, 3U);
    EXPECT_EQ(m_pieces->AddPiece(nullptr), E_INVALIDARG);
    m_disp->Clear();
    coll->GetCount(&count);
    EXPECT_EQ(count, 0U);
    EXPECT_TRUE(Box(m_disp).IsEmpty());
}

TEST_F(DispData, BoxIsTheUnionOfThePiecesAndFollowsTransforms) {
    EXPECT_TRUE(Box(m_disp).IsEmpty());
    EXPECT_EQ(m_disp->ResetBox(), S_FALSE);
    Add(Line(0, 0, 2, 1));
    Add(Circle(10, 10, 1));
    // Appending does not move the box by itself.
    EXPECT_TRUE(Box(m_disp).IsEmpty());
    EXPECT_EQ(m_disp->ResetBox(), S_OK);
    CBox box = Box(m_disp);
    EXPECT_EQ(box.GetMinPos(), XYZ(0, 0, 0));
    EXPECT_EQ(box.GetMaxPos(), XYZ(11, 11, 0));
    m_disp->SetBox(-1, -1, 1, 1);
    EXPECT_EQ(Box(m_disp).GetMaxPos(), XYZ(1, 1, 0));

    CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
    mat->Move(Pt(100, 0));
    ASSERT_EQ(m_disp->Trans(mat), S_OK);
    box = Box(m_disp);
    EXPECT_EQ(box.GetMinPos(), XYZ(100, 0, 0));
    EXPECT_EQ(box.GetMaxPos(), XYZ(111, 11, 0));

    CComPtr<IBox> area = m_host.Math<IBox>(MoBox);
    area->SetMinPosCoord(99, -1, 0);
    area->SetMaxPosCoord(112, 12, 0);
    VARIANT_BOOL in = VARIANT_FALSE;
    m_disp->IsInArea(area, &in);
    EXPECT_EQ(in, VARIANT_TRUE);
    area->SetMaxPosCoord(110, 12, 0);
    m_disp->IsInArea(area, &in);
    EXPECT_EQ(in, VARIANT_FALSE);
}

TEST_F(DispData, WindowNeedsEveryPieceCrossingNeedsOne) {
    Add(Line(0, 0, 2, 0));
    Add(Line(10, 0, 12, 0));
    CComPtr<IBox> area = m_host.Math<IBox>(MoBox);
    area->SetMinPosCoord(-1, -1, 0);
    area->SetMaxPosCoord(3, 1, 0);
    BOOL in = TRUE;
    double dist = -1.0;
    ASSERT_EQ(m_disp->IsInBox(nullptr, area, &in, &dist), S_OK);
    EXPECT_FALSE(in);
    ASSERT_EQ(m_disp->IsIntWithBox(nullptr, area, &in, &dist), S_OK);
    EXPECT_TRUE(in);
    EXPECT_DOUBLE_EQ(dist, 0.0); // the box centre (1, 0) lies on the first line
    area->SetMaxPosCoord(13, 1, 0);
    m_disp->IsInBox(nullptr, area, &in, &dist);
    EXPECT_TRUE(in);
    m_disp->Clear();
    m_disp->IsInBox(nullptr, area, &in, &dist);
    EXPECT_FALSE(in);
}

TEST_F(DispData, CopyFromClonesThePieces) {
    Add(Line(0, 0, 1, 1));
    m_disp->ResetBox();
    CComPtr<IKvDispData> copy = m_host.Db<IKvDispData>(DoDispData);
    ASSERT_EQ(copy->CopyFrom(m_disp), S_OK);
    CComPtr<IKvDbEntColl> mine, theirs;
    CComQIPtr<IKvDispDataPieces>(copy)->GetPieceColl(&theirs);
    m_pieces->GetPieceColl(&mine);
    CComPtr<IKvDbEntity> a, b;
    mine->GetHead(&a);
    theirs->GetHead(&b);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(KvIsSameUnknown(a, b));
    EXPECT_EQ(Box(copy).GetMaxPos(), XYZ(1, 1, 0));
    CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
    mat->Move(Pt(5, 0));
    b->Trans(mat);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    a->GetBoxCoord(&x0, &y0, &x1, &y1);
    EXPECT_EQ(x1, 1.0);
}

TEST_F(DispData, RecordHoldsEveryPiecesWholeRecordAndReadsItBackByClassId) {
    Add(Line(0, 0, 3, 4));
    Add(Circle(1, 2, 0.5));
    m_disp->SetBox(0, 0, 3, 4);
    const std::vector<BYTE> bytes = SavedBytes([&](IStream* s) { return m_disp->Save(nullptr, s, nullptr); });
    // Box, count, then the line's record opening with its class id and the flag byte 1.
    ASSERT_GT(bytes.size(), 36U + 25U);
    CKvRecordReader r(bytes);
    double box[4];
    LONG count = 0;
    GUID first{};
    for (double& v : box)
        r.F64(v);
    r.I32(count);
    r.Guid(first);
    EXPECT_EQ(box[2], 3.0);
    EXPECT_EQ(box[3], 4.0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first, CLSID_KvDbLine);
    EXPECT_EQ(bytes[36 + 24], 1);

    CComPtr<IKvDispData> back = m_host.Db<IKvDispData>(DoDispData);
    ExpectLoads(bytes, [&](IStream* s) { return back->Load(nullptr, s, nullptr); });
    EXPECT_EQ(SavedBytes([&](IStream* s) { return back->Save(nullptr, s, nullptr); }), bytes);
    KvTestDevice<CKvRecordingDevice> dev;
    back->Draw(dev.Itf());
    const std::vector<std::string> drawn = DrawnLines(dev.Obj());
    ASSERT_EQ(drawn.size(), 2U);
    EXPECT_EQ(drawn[0], "DrawLine 0 0 3 4");
    EXPECT_EQ(drawn[1].rfind("DrawVertexs", 0), 0U);

    // Every truncation, and a piece whose class nobody can create, leave the display data as it was.
    ExpectTruncationsRefused(bytes, [&](IStream* s) { return back->Load(nullptr, s, nullptr); });
    std::vector<BYTE> unknown = bytes;
    unknown[36] ^= 0xFF;
    CComPtr<IStream> s = NewStream(unknown);
    EXPECT_TRUE(FAILED(back->Load(nullptr, s, nullptr)));
    EXPECT_EQ(Position(s), 0U);
    std::vector<BYTE> tooMany = bytes;
    tooMany[32] = 3;
    s = NewStream(tooMany);
    EXPECT_TRUE(FAILED(back->Load(nullptr, s, nullptr)));
    EXPECT_EQ(SavedBytes([&](IStream* st) { return back->Save(nullptr, st, nullptr); }), bytes);
}

} // namespace
