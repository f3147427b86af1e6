// The blanking border of a symbol: built from the outline of its pieces (texts left out), and painted in the
// background colour on screen and in the paper colour in print, never while highlighting or dragging, the
// pen left as it was.
#include "src/dim/geom/KvBlankingBorder.h"

#include "host/db/DbEntityObjects.h"
#include "host/gi/CKvRecordingDevice.h"
#include "host/gi/CKvRecordingPrintDevice.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvPrintManager.h"
#include "host/kv/CKvGlobalData.h"
#include "host/math/CBox.h"
#include "tests/dim/geom/DimGeomFixture.h"
#include "tests/support/DeviceTrace.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Holds one display data object through two interfaces: m_ipDisp keeps it and m_ipPieces takes the
// pieces. The tests add pieces, build the solid with Built and, for the drawing tests, read the
// recorded trace of a device.
class BlankingBorderTest : public KvDimGeomTest {
protected:
    void SetUp() override {
        KvDimGeomTest::SetUp();
        m_ipDisp = m_host.Db<IKvDispData>(DoDispData);
        m_ipPieces = m_ipDisp;
        ASSERT_NE(m_ipPieces, nullptr);
    }
    void TearDown() override {
        // The print manager is global, so it is taken away here for every test; otherwise the
        // printing test's manager would still be set in the next one.
        CKvGlobalData::SetPrintManger(nullptr);
        m_ipPieces.Release();
        m_ipDisp.Release();
        KvDimGeomTest::TearDown();
    }
    void Add(IUnknown* i_ipPiece) {
        CComQIPtr<IKvDisplay> display(i_ipPiece);
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(m_ipPieces->AddPiece(display), S_OK);
    }
    void AddLine(double x1, double y1, double x2, double y2) {
        CComPtr<IGeLineSeg> line = m_host.Db<IGeLineSeg>(DoDbLine);
        line->SetCoords(x1, y1, 0, x2, y2, 0);
        Add(line);
    }
    // A text framed by four lines from (0, 0) to (30, 10) and a leader from its right side up to (60, 15).
    void AddFramedTextWithLeader() {
        // The four sides meet end to end and enclose an area, which the tracer needs to find a
        // boundary.
        AddLine(0, 0, 30, 0);
        AddLine(30, 0, 30, 10);
        AddLine(30, 10, 0, 10);
        AddLine(0, 10, 0, 0);
        CComPtr<IKvDbText> text = NewText(2, 3);
        // Longer than the frame is wide, so a border that took texts into account would reach past
        // x = 30.
        Fill(text, u"A wide text that runs far beyond its frame");
        Add(text);
        // Starts on the middle of the right side and ends free at (60, 15), so it encloses
        // nothing.
        AddLine(30, 5, 45, 15);
        AddLine(45, 15, 60, 15);
    }
    // Reads the vertices of the head loop only; without a loop the box comes back as constructed,
    // with no point added.
    static CBox BoxOf(IKvDbSolid* i_ipSolid) {
        CComPtr<IKvGeCurveColl> loops;
        i_ipSolid->GetLooplist(&loops);
        CBox box;
        CComPtr<IGeCurve> loop;
        if (loops != nullptr && SUCCEEDED(loops->GetHead(&loop)) && loop != nullptr) {
            CComQIPtr<IGePolyline> poly(loop);
            LONG n = 0;
            poly->GetVertexCount(&n);
            for (LONG i = 0; i < n; ++i) {
                CComPtr<IXYZ> v;
                poly->GetVertexAt(i, &v);
                box.AddPt(At(v));
            }
        }
        return box;
    }
    // Counts lines by their beginning, so "SetPenColor" does not count a line that starts with
    // "Print.SetPenColor".
    static int Count(const std::vector<std::string>& i_Trace, const std::string& i_Start) {
        return static_cast<int>(std::count_if(
            i_Trace.begin(), i_Trace.end(), [&](const std::string& l) { return l.rfind(i_Start, 0) == 0; }));
    }
    // Compares whole lines, arguments included, unlike Count.
    static bool Has(const std::vector<std::string>& i_Trace, const std::string& i_Line) {
        return std::find(i_Trace.begin(), i_Trace.end(), i_Line) != i_Trace.end();
    }
    // The point (230, 5) lies well to the right of all the pieces the tests add. A failed build is
    // reported but does not stop the caller, which then gets a null solid.
    CComPtr<IKvDbSolid> Built() {
        CComPtr<IKvDbSolid> solid;
        EXPECT_EQ(BuildBlankingBorder(m_ipPieces, Pt(230, 5), &solid), S_OK);
        return solid;
    }
    CComPtr<IKvDispData> m_ipDisp;
    CComQIPtr<IKvDispDataPieces> m_ipPieces;
};

TEST_F(BlankingBorderTest, TheBorderIsTheOutlineOfThePiecesButTheTexts) {
    AddFramedTextWithLeader();
    CComPtr<IKvDbSolid> solid = Built();
    ASSERT_NE(solid, nullptr);
    LONG loops = 0;
    solid->GetLoopCount(&loops);
    EXPECT_EQ(loops, 1);
    // The frame; the text that runs beyond it and the dangling leader shape nothing.
    const CBox box = BoxOf(solid);
    // With the leader counted in, the upper corner would be (60, 15) instead of (30, 10).
    EXPECT_TRUE(box.GetMinPos().IsSame(XYZ(0, 0, 0), 1e-9));
    EXPECT_TRUE(box.GetMaxPos().IsSame(XYZ(30, 10, 0), 1e-9));
    CComPtr<IKvAttribData> att;
    CComQIPtr<IKvDbEntity>(solid)->GetAttData(&att);
    // Starts at 1, so a getter that writes nothing cannot pass for the expected 0.
    DWORD rgb = 1;
    att->get_RGBColor(&rgb);
    EXPECT_EQ(rgb, 0u);
}

// A symbol with nothing to trace once came out with a solid of no area.
TEST_F(BlankingBorderTest, NothingToBlankBuildsNoSolid) {
    CComPtr<IKvDbSolid> solid;
    // S_FALSE means there was nothing to trace, while E_FAIL below stands for a failed trace or a
    // null argument.
    EXPECT_EQ(BuildBlankingBorder(m_ipPieces, Pt(230, 5), &solid), S_FALSE);
    EXPECT_EQ(solid, nullptr);
    CComPtr<IKvDbText> text = NewText(2, 3);
    Fill(text, u"Only a text");
    // The text is a piece, yet the result stays S_FALSE because texts are left out before tracing.
    Add(text);
    EXPECT_EQ(BuildBlankingBorder(m_ipPieces, Pt(230, 5), &solid), S_FALSE);
    EXPECT_EQ(solid, nullptr);
    // A single line encloses no area: the tracer finds no boundary.
    AddLine(0, 0, 10, 0);
    EXPECT_EQ(BuildBlankingBorder(m_ipPieces, Pt(230, 5), &solid), E_FAIL);
    EXPECT_EQ(solid, nullptr);
    EXPECT_EQ(BuildBlankingBorder(nullptr, Pt(230, 5), &solid), E_FAIL);
    EXPECT_EQ(BuildBlankingBorder(m_ipPieces, nullptr, &solid), E_FAIL);
    EXPECT_EQ(BuildBlankingBorder(m_ipPieces, Pt(230, 5), nullptr), E_FAIL);
}

TEST_F(BlankingBorderTest, OnScreenTheBorderIsFilledInTheBackgroundColour) {
    AddFramedTextWithLeader();
    CComPtr<IKvDbSolid> solid = Built();
    KvTestDevice<CKvRecordingDevice> screen;
    // The background and pen colours differ, so the trace shows which of them the fill used.
    screen.Obj().SetBkColor(0x302010);
    screen->SetPenColor(0x0000FF);
    // Drops the lines recorded during set-up, so the trace holds only what the border draws.
    screen.Obj().Clear();
    DrawBlankingBorder(screen.Itf(), solid);
    const auto& trace = screen.Obj().GetTrace();
    const auto fill = std::find_if(trace.begin(), trace.end(),
                                   [](const std::string& l) { return l.rfind("FillPolyPolygon", 0) == 0; });
    ASSERT_NE(fill, trace.end());
    // The background colour is the last pen colour before the fill.
    const auto pen = std::find_if(std::make_reverse_iterator(fill), trace.rend(),
                                  [](const std::string& l) { return l.rfind("SetPenColor", 0) == 0; });
    ASSERT_NE(pen, trace.rend());
    EXPECT_EQ(*pen, "SetPenColor 0x302010");
    // One push and one pop: the pen state is saved and restored exactly once.
    EXPECT_EQ(Count(trace, "PushPenState"), 1);
    EXPECT_EQ(Count(trace, "PopPenState"), 1);
    DWORD after = 0;
    screen->GetPenColor(&after);
    EXPECT_EQ(after, 0x0000FFu);
    // Nothing is drawn without a device or a solid.
    DrawBlankingBorder(nullptr, solid);
    screen.Obj().Clear();
    DrawBlankingBorder(screen.Itf(), nullptr);
    // Without a solid even the pen state is left alone, so not a single line is recorded.
    EXPECT_TRUE(screen.Obj().GetTrace().empty());
}

TEST_F(BlankingBorderTest, NoBlankingWhileHighlightingOrDragging) {
    AddFramedTextWithLeader();
    CComPtr<IKvDbSolid> solid = Built();
    for (KVGIDEVICESTATE state : {IKVGI_HIGHLIGHT, IKVGI_DRAG}) {
        // Each state gets a fresh device, so no state or trace carries over from the one before.
        KvTestDevice<CKvRecordingDevice> screen;
        screen->SetDeviceState(state);
        screen.Obj().Clear();
        DrawBlankingBorder(screen.Itf(), solid);
        const auto& trace = screen.Obj().GetTrace();
        EXPECT_EQ(Count(trace, "FillPolyPolygon"), 0) << int(state);
        EXPECT_EQ(Count(trace, "SetPenColor"), 0) << int(state);
    }
    // The print preview blanks as the screen does.
    KvTestDevice<CKvRecordingDevice> preview;
    preview->SetDeviceState(IKVGI_PRINTPREVER);
    DrawBlankingBorder(preview.Itf(), solid);
    // The trace was not cleared here, which does no harm because only the fills are counted.
    EXPECT_EQ(Count(preview.Obj().GetTrace(), "FillPolyPolygon"), 1);
}

TEST_F(BlankingBorderTest, InPrintTheBorderIsPaperWhiteWithTheConversionsHeldOff) {
    AddFramedTextWithLeader();
    CComPtr<IKvDbSolid> solid = Built();
    CComPtr<IUnknown> manager;
    ASSERT_EQ(KvCreatePrintManager(nullptr, &manager), S_OK);
    // Drawing finds the manager through the global data, so it must be set before the border is
    // drawn.
    CKvGlobalData::SetPrintManger(manager);
    KvTestDevice<CKvRecordingPrintDevice> printer;
    printer.Obj().SetWorldWindow(-100, -100, 300, 100);
    printer->SetPenColor(0x0000FF);
    // Both conversions are switched on first; only then can the trace show them going off and the
    // getters show them coming back.
    printer->SetBlackPrint(TRUE);
    printer->SetWhiteToBlackState(TRUE);
    // Comes before Clear so that its own calls stay out of the trace, and printing stays begun
    // until EndPrint at the end of the test.
    CComQIPtr<IKvPrintManager>(manager)->BeginPrint(printer.Itf(), 0.1);
    printer.Obj().Clear();
    DrawBlankingBorder(printer.Itf(), solid);
    const auto& trace = printer.Obj().GetTrace();
    EXPECT_TRUE(Has(trace, "SetBlackPrint 0"));
    EXPECT_TRUE(Has(trace, "Print.SetWhiteToBlackState 0"));
    EXPECT_TRUE(Has(trace, "Print.SetPenColor 0xFFFFFF"));
    EXPECT_EQ(Count(trace, "FillPolyPolygon"), 1);
    // Start as FALSE, so the checks pass only if the getters report TRUE.
    BOOL black = FALSE, whiteToBlack = FALSE;
    printer->GetBlackPrint(&black);
    printer->GetWhiteToBlackState(&whiteToBlack);
    EXPECT_TRUE(black);
    EXPECT_TRUE(whiteToBlack);
    DWORD after = 0;
    printer->GetPenColor(&after);
    EXPECT_EQ(after, 0x0000FFu);

    // Printing on a device without the print interface: the background colour.
    KvTestDevice<CKvRecordingDevice> plain;
    plain.Obj().SetBkColor(0x405060);
    plain.Obj().Clear();
    // Printing is still under way here; only the device lacks the print interface.
    DrawBlankingBorder(plain.Itf(), solid);
    EXPECT_TRUE(Has(plain.Obj().GetTrace(), "SetPenColor 0x405060"));
    EXPECT_EQ(Count(plain.Obj().GetTrace(), "Print."), 0);
    // The checks since BeginPrint are EXPECTs, which do not leave the test; an ASSERT among them
    // could skip this call.
    CComQIPtr<IKvPrintManager>(manager)->EndPrint();
}

} // namespace
