// Generation of the linear dimension: which pieces a run makes with which part numbers, where the text goes
// (inside, beside an end, on a leader, off the line), the dimension-line pieces around the text, the lead
// line and the extension lines; numbers worked out from the rules and the measured text box.
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/linear/CKvDbDimLinear.h"
#include "tests/dim/linear/LinearDimFixture.h"

#include <cmath>

namespace {

using LinearDimGenerateTest = KvLinearDimTest;

std::vector<KvLinearDimTest::Piece> Lines(const std::vector<KvLinearDimTest::Piece>& i_Pieces, LONG i_lCode) {
    std::vector<KvLinearDimTest::Piece> out;
    for (const auto& p : i_Pieces)
        if (p.bLine && p.lCode == i_lCode)
            out.push_back(p);
    return out;
}

TEST_F(LinearDimGenerateTest, EachCaseTagsItsPieces) {
    struct Case {
        const char* name;
        double x2, locY; // right derive point (x2, 0), location point (x2 / 2, locY)
        SHORT vpos, align, fit, place;
        bool ldl, rdl, drawDL;
        std::vector<LONG> codes;
    };
    const Case cases[] = {
        {"text above, inside", 40, 10, 0, 0, 0, 0, true, true, true, {1, 4, 5}},
        {"text on the line, inside", 40, 10, 1, 0, 0, 0, true, true, true, {2, 3, 4, 5}},
        {"left half only", 40, 10, 1, 0, 0, 0, true, false, true, {2, 4, 5}},
        {"right half only", 40, 10, 1, 0, 0, 0, false, true, true, {3, 4, 5}},
        {"neither half", 40, 10, 1, 0, 0, 0, false, false, true, {4, 5}},
        {"aligned text beyond the right end", 3, 10, 0, 0, 0, 0, true, true, true, {1, 4, 5}},
        {"horizontal text beyond the right end", 3, 10, 0, 1, 0, 0, true, true, true, {1, 7, 4, 5}},
        {"dimension line off, text beyond", 3, 10, 0, 0, 0, 0, true, true, false, {2, 3, 4, 5}},
        {"text on a leader", 3, 10, 0, 0, 0, 1, true, true, true, {1, 8, 9, 4, 5}},
        {"text off the line", 3, 10, 0, 0, 0, 2, true, true, true, {1, 4, 5}},
        {"derive points on the dimension line", 40, 0, 0, 0, 0, 0, true, true, true, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipDim->SetTxtVPos(c.vpos);
        m_ipDim->SetTxtAlign(c.align);
        m_ipDim->SetFit(c.fit);
        m_ipDim->SetTxtPlace(c.place);
        m_ipDim->SetLDLOn(c.ldl ? VARIANT_TRUE : VARIANT_FALSE);
        m_ipDim->SetRDLOn(c.rdl ? VARIANT_TRUE : VARIANT_FALSE);
        m_ipDim->SetDrawDimLn(c.drawDL ? VARIANT_TRUE : VARIANT_FALSE);
        CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, c.x2, 0, c.x2 / 2, c.locY);
        dim->ReCalVal();
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(LineCodes(dim), c.codes);
        const auto pieces = Pieces(dim);
        ASSERT_FALSE(pieces.empty());
        EXPECT_TRUE(pieces.front().bText) << "the text comes first";
    }
}

TEST_F(LinearDimGenerateTest, TheLineBreaksAroundACentredText) {
    m_ipDim->SetTxtVPos(1);
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 40, 0, 20, 10);
    dim->ReCalVal();
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const auto pieces = Pieces(dim);
    const auto left = Lines(pieces, kLinPieceDimLineLeft), right = Lines(pieces, kLinPieceDimLineRight);
    ASSERT_EQ(left.size(), 1u);
    ASSERT_EQ(right.size(), 1u);
    const Box b = Measure(u"40", 3.5);
    // Each piece runs from the text box's edge to its extension line (terminators inside).
    EXPECT_TRUE(XYNear(left[0].a, 20 - b.width / 2, 10, 1e-6));
    EXPECT_TRUE(XYNear(left[0].b, 0, 10));
    EXPECT_TRUE(XYNear(right[0].a, 20 + b.width / 2, 10, 1e-6));
    EXPECT_TRUE(XYNear(right[0].b, 40, 10));
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_TxtLocPt), 20, 10));
}

TEST_F(LinearDimGenerateTest, TerminatorsOutsideRunTheLinePastTheExtensionLines) {
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 3, 0, 1.5, 10);
    dim->put_PaperScale(2.0);
    dim->ReCalVal();
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const auto line = Lines(Pieces(dim), kLinPieceDimLine);
    ASSERT_EQ(line.size(), 1u);
    // ext = DLExtLen x Scale x PaperScale past the left extension line.
    EXPECT_TRUE(XYNear(line[0].a, -2.5, 10));
}

// The stub past the far extension line of a dimension with its line switched off once took DLExtLen
// unscaled, unlike every other length.
TEST_F(LinearDimGenerateTest, TheStubOfAnOffDimensionLineIsScaled) {
    m_ipDim->SetDrawDimLn(VARIANT_FALSE);
    for (double paper : {1.0, 2.0}) {
        CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 3, 0, 1.5, 10);
        dim->put_PaperScale(paper);
        dim->ReCalVal();
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const auto pieces = Pieces(dim);
        const auto left = Lines(pieces, kLinPieceDimLineLeft), right = Lines(pieces, kLinPieceDimLineRight);
        ASSERT_EQ(left.size(), 1u);
        ASSERT_EQ(right.size(), 1u);
        // Text beyond the right end: the stub is on the left.
        EXPECT_TRUE(XYNear(left[0].a, -1.25 * paper, 10)) << paper;
        EXPECT_TRUE(XYNear(left[0].b, 0, 10));
    }
}

// The shoulder of a lead line once counted Scale and the paper scale twice in its room.
TEST_F(LinearDimGenerateTest, TheLeadLineShoulderStartsAtTheTextEdge) {
    m_ipDim->SetTxtPlace(1);
    for (const auto& [paper, framed] : {std::pair{1.0, false}, std::pair{2.0, false}, std::pair{2.0, true}}) {
        SCOPED_TRACE(testing::Message() << paper << (framed ? " framed" : ""));
        m_ipDim->SetDrawTxtFrm(framed ? VARIANT_TRUE : VARIANT_FALSE);
        CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 3, 0, 1.5, 10);
        dim->put_PaperScale(paper);
        dim->ReCalVal();
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const auto pieces = Pieces(dim);
        const auto leg = Lines(pieces, kLinPieceLeadLine), shoulder = Lines(pieces, kLinPieceLeadShoulder);
        ASSERT_EQ(leg.size(), 1u);
        ASSERT_EQ(shoulder.size(), 1u);
        const double h = 3.5 * paper;
        const Box b = Measure(u"3", h);
        const double rowH = 1.2 * b.height + 1.25 * paper + 1.0 * paper;
        const XYZ bend(1.5 + rowH * std::cos(kPi / 3), 10 + rowH * std::sin(kPi / 3));
        // The old text point sat in the middle of a shoulder of w1 + h from the bend; the shoulder now starts
        // w1 / 2 + h x EWidFac before it.
        const double xt = bend.x + (b.width + h) / 2;
        // A frame keeps its margin of 0.8 h.
        const double room = b.width / 2 + h * KvDimGeom::EWidFacOf(m_ipDim) + (framed ? 0.8 * h : 0.0);
        EXPECT_TRUE(XYNear(leg[0].a, 1.5, 10));
        EXPECT_TRUE(XYNear(leg[0].b, xt - room, bend.y, 1e-6));
        EXPECT_TRUE(XYNear(shoulder[0].a, xt - room, bend.y, 1e-6));
        VARIANT_BOOL lead = 0;
        dim->get_HasTextLeadLn(&lead);
        EXPECT_EQ(lead, VARIANT_TRUE);
        // The note goes to the mirror image of the text point in the dimension line.
        const XYZ t = Get(dim, &IKvDbDimension::get_TxtLocPt), n = Get(dim, &IKvDbDimension::get_NoteLocPt);
        EXPECT_TRUE(XYNear(n, t.x, 20 - t.y));
    }
}

TEST_F(LinearDimGenerateTest, CoincidentIntersectionsKeepADirection) {
    // Both derive points on one extension line.
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 0, 5, 10, 10);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_FALSE(Pieces(dim).empty());
    const XYZ t = Get(dim, &IKvDbDimension::get_TxtLocPt);
    EXPECT_TRUE(std::isfinite(t.x) && std::isfinite(t.y));
    // Parallel lines: nothing generated.
    dim->put_BorderLnAngle(0.0);
    EXPECT_EQ(Ent(dim)->Generate(), S_FALSE);
    EXPECT_TRUE(Pieces(dim).empty());
}

TEST_F(LinearDimGenerateTest, ToleranceSwitchesTheFrameOffAndTextsOfAltUnits) {
    m_ipDim->SetDrawTxtFrm(VARIANT_TRUE);
    m_ipDim->SetDispAltUnit(VARIANT_TRUE);
    m_ipDim->SetAltValPlace(1);
    m_ipDim->SetAltScale(0.5);
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 40, 0, 20, 10);
    dim->ReCalVal();
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    auto untaggedLines = [&]() {
        int n = 0;
        for (const auto& p : Pieces(dim))
            n += p.bLine && p.lCode == 0 ? 1 : 0;
        return n;
    };
    const int framed = untaggedLines();
    int texts = 0;
    for (const auto& p : Pieces(dim))
        texts += p.bText ? 1 : 0;
    EXPECT_EQ(texts, 2) << "the main text and the alternate value";
    CComPtr<IKvDbDimDevTol> tol;
    ASSERT_EQ(KvCreateByClsid(pravel::com::GuidLiteral("{58F36DA0-DD58-49C2-9AAB-AE71B69084A7}"), &tol),
              S_OK);
    tol->SetPara(0.0, 0.1, -0.1, 1);
    dim->put_Tolerance(CComQIPtr<IKvDbDimTol>(tol));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(untaggedLines(), framed - 4) << "no frame around a toleranced text";
}

// A new dimension is generated again until its points stay, and only its last pass needs its pieces: what a
// first generation draws, its pieces and its box are what the settled dimension generates again.
TEST_F(LinearDimGenerateTest, AFirstGenerationDrawsWhatARegenerationDraws) {
    struct Case {
        const char* name;
        double x2, locX, locY; // right derive point (x2, 0), location point
        SHORT align, place;
        const char16_t* note;
        bool tol, reverse;
    };
    const Case cases[] = {
        {"inside", 40, 20, 10, 0, 0, u"", false, false},
        {"inside, horizontal, with a note", 40, 20, 10, 1, 0, u"TYP", false, false},
        {"beside an end, horizontal, toleranced", 3, 1.5, 10, 1, 0, u"", true, false},
        {"on a leader, with a note", 3, 1.5, 10, 0, 1, u"TYP", false, false},
        {"off the line, terminators reversed", 3, 1.5, 10, 0, 2, u"", false, true},
        {"location far along, terminators reversed", 40, 90, -15, 0, 0, u"", false, true},
        {"zero length", 0, 0, 10, 0, 0, u"", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        m_ipDim->SetTxtAlign(c.align);
        m_ipDim->SetTxtPlace(c.place);
        CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, c.x2, 0, c.locX, c.locY);
        dim->ReCalVal();
        dim->put_NoteText(CComBSTR(c.note));
        dim->put_IsArrowReverse(c.reverse ? VARIANT_TRUE : VARIANT_FALSE);
        if (c.tol) {
            CComPtr<IKvDbDimDevTol> tol;
            ASSERT_EQ(
                KvCreateByClsid(pravel::com::GuidLiteral("{58F36DA0-DD58-49C2-9AAB-AE71B69084A7}"), &tol),
                S_OK);
            tol->SetPara(0.0, 0.1, -0.1, 1);
            dim->put_Tolerance(CComQIPtr<IKvDbDimTol>(tol));
        }
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const auto firstPieces = Pieces(dim);
        const auto firstBox = BoxOf(dim);
        const auto firstTrace = DrawnTrace(dim);
        ASSERT_FALSE(firstPieces.empty());
        const XYZ loc = Get(dim, &IKvDbDimension::get_LocPt), txt = Get(dim, &IKvDbDimension::get_TxtLocPt);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(Get(dim, &IKvDbDimension::get_LocPt), loc);
        EXPECT_EQ(Get(dim, &IKvDbDimension::get_TxtLocPt), txt);
        const auto again = Pieces(dim);
        ASSERT_EQ(again.size(), firstPieces.size());
        for (std::size_t i = 0; i < again.size(); ++i) {
            EXPECT_EQ(again[i].lCode, firstPieces[i].lCode) << "piece " << i;
            EXPECT_TRUE(again[i].a == firstPieces[i].a && again[i].b == firstPieces[i].b) << "piece " << i;
        }
        EXPECT_EQ(BoxOf(dim), firstBox);
        EXPECT_EQ(DrawnTrace(dim), firstTrace);
    }
}

// An aligned dimension of length 3, its text beside an end, drew its lines a hair apart at its first and its
// next generation with nothing changed in between: generation draws the same lines every time.
TEST_F(LinearDimGenerateTest, AShortAlignedDimensionDrawsTheSameLinesAgain) {
    const double angle = 0.4737;
    const double c = std::cos(angle), s = std::sin(angle);
    for (double beyond : {-6.0, 1.5, 9.0}) {
        SCOPED_TRACE(beyond);
        CComPtr<IKvDbDimLinear> dim =
            NewLinear(0, 0, 3 * c, 3 * s, beyond * c - 5 * s, beyond * s + 5 * c, angle, angle + kHalfPi);
        ASSERT_NE(dim, nullptr);
        auto lines = [&] {
            std::vector<XYZ> ends;
            for (const Piece& p : Pieces(dim))
                if (p.bLine)
                    ends.insert(ends.end(), {p.a, p.b});
            return ends;
        };
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const std::vector<XYZ> first = lines();
        ASSERT_FALSE(first.empty());
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const std::vector<XYZ> again = lines();
        ASSERT_EQ(again.size(), first.size());
        for (std::size_t i = 0; i < first.size(); ++i) {
            EXPECT_EQ(again[i].x, first[i].x) << i;
            EXPECT_EQ(again[i].y, first[i].y) << i;
        }
    }
}

} // namespace
