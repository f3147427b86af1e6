// The text group of the linear dimension: the note and the alternate-unit text stacked beside the main text
// by the vertical position, as a table of every case (horizontal text) and the aligned cases; the text point
// is dragged to where each case needs it.
#include "src/idl/IKvDbText.h"
#include "tests/dim/linear/LinearDimFixture.h"

#include <algorithm>
#include <cmath>

namespace {

class LinearDimTextGroupTest : public KvLinearDimTest {
protected:
    void SetUp() override {
        KvLinearDimTest::SetUp();
        m_ipDim->SetAltValPlace(1);
        m_ipDim->SetAltScale(0.5);
    }
    // A dimension from (0, 0) to (40, 0) with vertical extension lines and its line at the angle through
    // (20, 10), its text dragged to T, with a note and the alternate value as asked; generated.
    CComPtr<IKvDbDimLinear> Dragged(double i_dAng, const XYZ& i_T, bool i_bNote, bool i_bAlt) {
        m_ipDim->SetDispAltUnit(i_bAlt ? VARIANT_TRUE : VARIANT_FALSE);
        CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 40, 0, 20, 10, i_dAng, kHalfPi);
        dim->ReCalVal();
        if (i_bNote)
            dim->put_NoteText(CComBSTR(u"NOTE"));
        dim->put_DragTxtLoc(1);
        dim->put_TxtLocPt(Pt(i_T.x, i_T.y));
        EXPECT_EQ(Ent(dim)->Generate(), S_OK);
        return dim;
    }
    double S() const { return 1.0 + 0.8 * 3.5; }
    double W(bool i_bNote) const { return i_bNote ? Measure(u"NOTE", 3.5).height / 2 + 1.0 : S(); }
};

TEST_F(LinearDimTextGroupTest, HorizontalTextStacksByTheTable) {
    m_ipDim->SetTxtAlign(1);
    enum Line { Slanted, Horizontal };
    enum Place { Inside, Outside };
    // Offsets above T in stacking steps s, the note's as a W part and an s part.
    struct Row {
        SHORT vpos;
        bool note, alt;
        Line line;
        Place place;
        double mainS, altS, noteW, noteS;
    };
    const Row rows[] = {
        {0, true, false, Slanted, Inside, 1, 0, -1, 0},     {0, true, false, Slanted, Outside, 0, 0, -1, -1},
        {0, true, false, Horizontal, Inside, 0, 0, -1, -1}, {0, false, true, Slanted, Inside, 1, -1, 0, 0},
        {0, false, true, Slanted, Outside, 0, -2, 0, 0},    {0, false, true, Horizontal, Inside, 0, -2, 0, 0},
        {0, true, true, Slanted, Inside, 3, 1, -1, 0},      {0, true, true, Slanted, Outside, 2, 0, -1, -1},
        {0, true, true, Horizontal, Inside, 2, 0, -1, -1},  {2, true, false, Slanted, Inside, -1, 0, 1, 0},
        {2, true, false, Slanted, Outside, 0, 0, 1, 1},     {2, true, false, Horizontal, Inside, 0, 0, 1, 1},
        {2, false, true, Slanted, Inside, -1, 1, 0, 0},     {2, false, true, Slanted, Outside, 0, 2, 0, 0},
        {2, false, true, Horizontal, Inside, 0, 2, 0, 0},   {2, true, true, Slanted, Inside, -1, -3, 1, 0},
        {2, true, true, Slanted, Outside, 0, -2, 1, 1},     {2, true, true, Horizontal, Inside, 0, -2, 1, 1},
        {1, true, false, Slanted, Inside, 1, 0, -1, 0},     {1, true, false, Slanted, Outside, 1, 0, -1, 0},
        {1, true, false, Horizontal, Inside, 1, 0, -1, 0},  {1, false, true, Slanted, Inside, 1, -1, 0, 0},
        {1, false, true, Slanted, Outside, 1, -1, 0, 0},    {1, false, true, Horizontal, Inside, 1, -1, 0, 0},
        {1, true, true, Slanted, Inside, 2, 0, -1, -1},     {1, true, true, Slanted, Outside, 2, 0, -1, -1},
        {1, true, true, Horizontal, Inside, 2, 0, -1, -1},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message()
                     << "vpos " << r.vpos << (r.note ? " note" : "") << (r.alt ? " alt" : "")
                     << (r.line == Slanted ? " slanted" : " horizontal")
                     << (r.place == Inside ? " inside" : " outside"));
        m_ipDim->SetTxtVPos(r.vpos);
        const double ang = r.line == Slanted ? kPi / 6 : 0.0;
        const XYZ t = r.place == Inside ? XYZ(20, 30) : XYZ(60, 50);
        CComPtr<IKvDbDimLinear> dim = Dragged(ang, t, r.note, r.alt);
        const std::vector<XYZ> at = TextPoints(dim);
        ASSERT_EQ(at.size(), 1u + (r.note ? 1 : 0) + (r.alt ? 1 : 0));
        const double s = S(), w = W(r.note);
        EXPECT_TRUE(XYNear(at[0], t.x, t.y + r.mainS * s)) << "main";
        if (r.note) {
            EXPECT_TRUE(XYNear(at[1], t.x, t.y + r.noteW * w + r.noteS * s)) << "note";
        }
        if (r.alt) {
            EXPECT_TRUE(XYNear(at.back(), t.x, t.y + r.altS * s)) << "alternate";
        }
    }
}

// Only 0 and pi once counted as horizontal, so a line a hair short of a full turn stacked as a slanted one.
TEST_F(LinearDimTextGroupTest, AFullTurnCountsAsHorizontal) {
    m_ipDim->SetTxtAlign(1);
    for (double ang : {kPi - 0.00005, 2 * kPi - 0.00005, 0.00005}) {
        CComPtr<IKvDbDimLinear> dim = Dragged(ang, XYZ(20, 30), true, false);
        const std::vector<XYZ> at = TextPoints(dim);
        ASSERT_EQ(at.size(), 2u);
        EXPECT_TRUE(XYNear(at[0], 20, 30)) << ang;
        EXPECT_TRUE(XYNear(at[1], 20, 30 - W(true) - S())) << ang;
    }
}

// Inside once meant "x between the intersection points", so a text beside a vertical line counted as outside.
TEST_F(LinearDimTextGroupTest, InsideIsDecidedAlongTheLine) {
    m_ipDim->SetTxtAlign(1);
    m_ipDim->SetDispAltUnit(VARIANT_FALSE);
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 0, 40, 10, 20, kHalfPi, 0.0);
    dim->ReCalVal();
    dim->put_NoteText(CComBSTR(u"NOTE"));
    dim->put_DragTxtLoc(1);
    dim->put_TxtLocPt(Pt(14, 20));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<XYZ> at = TextPoints(dim);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_TRUE(XYNear(at[0], 14, 20 + S()));
    EXPECT_TRUE(XYNear(at[1], 14, 20 - W(true)));
}

TEST_F(LinearDimTextGroupTest, AlignedTextStacksAcrossTheLine) {
    m_ipDim->SetTxtAlign(0);
    const double a = kPi / 6;
    const CVector n(std::cos(a + kHalfPi), std::sin(a + kHalfPi), 0.0);
    // The dimension line passes (20, 10) at 30 degrees; T lies 5 above it along the normal.
    const XYZ onLine(20, 10);
    const XYZ t = onLine + n * 5.0;
    const double gap = 1.0, h = 3.5;
    for (SHORT vpos : {0, 2}) {
        SCOPED_TRACE(vpos);
        m_ipDim->SetTxtVPos(vpos);
        CComPtr<IKvDbDimLinear> dim = Dragged(a, t, true, true);
        const std::vector<XYZ> at = TextPoints(dim);
        ASSERT_EQ(at.size(), 3u);
        const double w = Measure(u"NOTE", h).height;
        const XYZ q = onLine - n * (w / 2 + gap);
        const XYZ mirrored = t + (t - q);
        EXPECT_TRUE(XYNear(at[1], q.x, q.y)) << "note on the far side";
        EXPECT_TRUE(XYNear(vpos == 0 ? at[2] : at[0], t.x, t.y)) << "the text point";
        EXPECT_TRUE(XYNear(vpos == 0 ? at[0] : at[2], mirrored.x, mirrored.y)) << "reflected";
    }
    m_ipDim->SetTxtVPos(1);
    CComPtr<IKvDbDimLinear> dim = Dragged(a, t, true, true);
    const std::vector<XYZ> at = TextPoints(dim);
    ASSERT_EQ(at.size(), 3u);
    const double d = gap + 0.8 * h;
    EXPECT_TRUE(XYNear(at[0], (t + n * (2 * d)).x, (t + n * (2 * d)).y));
    EXPECT_TRUE(XYNear(at[1], (t - n * (2 * d)).x, (t - n * (2 * d)).y));
    EXPECT_TRUE(XYNear(at[2], t.x, t.y));
}

// The boxes of texts that run along a slanted line were once built unturned, so the line broke too wide.
TEST_F(LinearDimTextGroupTest, BoxesAlongASlantedLineTurnWithTheTexts) {
    m_ipDim->SetTxtAlign(0);
    m_ipDim->SetTxtVPos(1);
    const double a = kPi / 6;
    // The line through (20, 10) at 30 degrees; T on it.
    const XYZ t(20, 10);
    CComPtr<IKvDbDimLinear> dim = Dragged(a, t, true, true);
    std::vector<Piece> texts, halves;
    for (const auto& p : Pieces(dim)) {
        if (p.bText)
            texts.push_back(p);
        if (p.bLine && (p.lCode == 2 || p.lCode == 3))
            halves.push_back(p);
    }
    ASSERT_EQ(texts.size(), 3u);
    ASSERT_EQ(halves.size(), 2u);
    // The axis-parallel box around the three boxes, each turned by the text angle about its centre.
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    const std::vector<XYZ> at = TextPoints(dim);
    for (std::size_t i = 0; i < 3; ++i) {
        CComQIPtr<IKvDbText> text(texts[i].ipUnk);
        CComBSTR markup;
        text->GetNorvFormatStr(&markup);
        const Box b = Measure(std::u16string(markup.m_str, markup.Length()), 3.5);
        for (double sx : {-0.5, 0.5})
            for (double sy : {-0.5, 0.5}) {
                const double x = at[i].x + sx * b.width * std::cos(a) - sy * b.height * std::sin(a);
                const double y = at[i].y + sx * b.width * std::sin(a) + sy * b.height * std::cos(a);
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    }
    // Where the line leaves that box on either side of T: the nearer of the x and y walls.
    const double c = std::cos(a), s = std::sin(a);
    const double ahead = std::min((maxX - t.x) / c, (maxY - t.y) / s);
    const double behind = std::min((t.x - minX) / c, (t.y - minY) / s);
    EXPECT_TRUE(XYNear(halves[0].a, t.x - behind * c, t.y - behind * s, 1e-6));
    EXPECT_TRUE(XYNear(halves[1].a, t.x + ahead * c, t.y + ahead * s, 1e-6));
}

// A text point on the dimension line gave no side for the note and once made its point NaN.
TEST_F(LinearDimTextGroupTest, ATextOnTheLineSendsTheNoteAlongTheNormal) {
    m_ipDim->SetTxtAlign(0);
    m_ipDim->SetTxtVPos(0);
    CComPtr<IKvDbDimLinear> dim = Dragged(0.0, XYZ(20, 10), true, false);
    const std::vector<XYZ> at = TextPoints(dim);
    ASSERT_EQ(at.size(), 2u);
    const double w = Measure(u"NOTE", 3.5).height;
    EXPECT_TRUE(XYNear(at[1], 20, 10 + w / 2 + 1.0));
}

} // namespace
