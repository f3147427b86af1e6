// Generation of the centre-hole symbol: the V of forms 0 and 2 with its legs, bar and text (never upside
// down), the designation of form 1 with one or two rows either side of the knee, no pieces for other forms,
// the extension of a bound line that stops short of the start point, the snap of the angle to the bound
// curve's normal (also inside a turned block insertion), drawing, and the one grip.
#include "host/gi/CKvRecordingDevice.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/coord/CKvDbDimCenterHole.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/coord/CenterHoleFixture.h"
#include "tests/support/DeviceTrace.h"

#include <cmath>

namespace {

using CenterHoleGenerateTest = KvCenterHoleTest;

TEST_F(CenterHoleGenerateTest, TheVOpensAtItsAngleWithTheTextBeyondIt) {
    // The text is measured at the style's height, because its centre lies half its width beyond
    // the gap after the legs.
    const double w = Measure(u"A4", kH).width;
    struct Case {
        const char* name;
        INT manner;
        double tipX;
    } cases[] = {{"on the start point", kCenterHoleV, 0.0},
                 {"set off with a bar", kCenterHoleBarredV, kH / 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimCenterHole> dim = NewHole(c.manner, 0.0, u"A4");
        // The arrow is switched on deliberately: the line counts below then show that these forms
        // ignore the flag.
        dim->put_DrawArrow(VARIANT_TRUE);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const std::vector<Piece> lines = LinesOf(dim);
        ASSERT_EQ(lines.size(), c.manner == kCenterHoleBarredV ? 3u : 2u) << "no arrowhead in these forms";
        // A leg is 3.75 long, 1.5 times the text height, and stands 30 degrees off the axis: 3.75
        // * cos 30 = 3.2476 and 3.75 * sin 30 = 1.875.
        EXPECT_TRUE(LineIs(lines[0], c.tipX, 0, c.tipX + 3.2476, 1.875));
        EXPECT_TRUE(LineIs(lines[1], c.tipX, 0, c.tipX + 3.2476, -1.875));
        if (c.manner == kCenterHoleBarredV) {
            EXPECT_NEAR(c.tipX, 0.8333, 1e-4);
            // The bar crosses the tip at right angles to the axis and reaches as far to either
            // side as the legs do.
            EXPECT_TRUE(LineIs(lines[2], 0.8333, 1.875, 0.8333, -1.875));
        }
        ASSERT_EQ(TextPoints(dim).size(), 1u);
        // The text is centred on the axis and begins 0.5 beyond the leg ends, 3.2476 + 0.5 =
        // 3.7476. With a width of 4 and the tip at 0, its centre would be at x = 5.7476.
        EXPECT_TRUE(XYNear(TextPoints(dim)[0], c.tipX + 3.7476 + w / 2, 0, 1e-4));
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_TxtLocPt), c.tipX + 3.7476 + w / 2, 0, 1e-4));
        EXPECT_TRUE(Pieces(dim).back().bText);
    }
}

// The text follows the symbol's angle until it would read upside down, and then gets a half turn
// more. The cases close in on both limits: 120 degrees stays but 2.5 (about 143) turns, and 300
// degrees turns but 5.5 (about 315) stays.
TEST_F(CenterHoleGenerateTest, TheTextNeverReadsUpsideDown) {
    struct Case {
        double angle, rotation;
    } cases[] = {
        {2 * kPi / 3, 2 * kPi / 3}, {kPi, 2 * kPi}, {5 * kPi / 3, 2 * kPi / 3}, {5.5, 5.5}, {0.5, 0.5},
        {2.5, 2.5 + kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        CComPtr<IKvDbDimCenterHole> dim = NewHole(kCenterHoleV, c.angle, u"A");
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const std::vector<CComPtr<IKvDbText>> texts = Texts(dim);
        ASSERT_EQ(texts.size(), 1u);
        double rotation = -1;
        texts[0]->GetRotation(&rotation);
        // The remainder drops whole turns, so a rotation of 0 meets the expected 2 * pi just as
        // well.
        EXPECT_NEAR(std::remainder(rotation - c.rotation, 2 * kPi), 0.0, 1e-12) << rotation;
    }
}

// With two rows the shoulder runs between them, 3 plus the wider row's width long. With one row or
// none it is 3 long and a single text stands beyond its end, at the knee's height.
TEST_F(CenterHoleGenerateTest, TheDesignationStandsItsRowsBesideTheShoulder) {
    const double w6 = Measure(u"M6", kH).width, wA = Measure(u"A", kH).width;
    const double h6 = Measure(u"M6", kH).height, hA = Measure(u"A", kH).height;
    // Both rows share the larger width and height, so they are centred on one x and stand equally
    // far from the shoulder. With W = 4, H = 2.5 and the knee at (10, 10), the centres are (15,
    // 12.25) and (15, 7.75), and the shoulder ends at x = 17. A knee left of the start point
    // mirrors this in x, while one straight above it counts as right.
    const double W = std::max(w6, wA), H = std::max(h6, hA), g = 1.0;
    struct Case {
        const char* name;
        const char16_t* text;
        XYZ knee;
        std::vector<std::u16string> rows;
        std::vector<XYZ> at;
        double shoulderEndX;
    } cases[] = {
        {"two rows",
         u"M6^/A",
         {10, 10, 0},
         {u"M6", u"A"},
         {{10 + 3 + W / 2, 10 + g + H / 2, 0}, {10 + 3 + W / 2, 10 - g - H / 2, 0}},
         10 + 3 + W},
        {"one row", u"M6", {10, 10, 0}, {u"M6"}, {{10 + 3 + w6 / 2, 10, 0}}, 13},
        {"the lower row alone", u"^/A", {10, 10, 0}, {u"A"}, {{10 + 3 + wA / 2, 10, 0}}, 13},
        {"no text", u"", {10, 10, 0}, {}, {}, 13},
        {"to the left",
         u"M6^/A",
         {-10, 10, 0},
         {u"M6", u"A"},
         {{-10 - 3 - W / 2, 10 + g + H / 2, 0}, {-10 - 3 - W / 2, 10 - g - H / 2, 0}},
         -10 - 3 - W},
        {"straight above", u"M6", {0, 10, 0}, {u"M6"}, {{3 + w6 / 2, 10, 0}}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimCenterHole> dim = NewHole(kCenterHoleDesignation, 0.0, c.text, nullptr, c.knee);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const std::vector<Piece> lines = LinesOf(dim);
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_TRUE(LineIs(lines[0], 0, 0, c.knee.x, c.knee.y)) << "the leader";
        EXPECT_TRUE(LineIs(lines[1], c.knee.x, c.knee.y, c.shoulderEndX, c.knee.y)) << "the shoulder, last";
        const std::vector<CComPtr<IKvDbText>> texts = Texts(dim);
        ASSERT_EQ(texts.size(), c.rows.size());
        for (std::size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(ContentsOf(texts[i]), c.rows[i]);
            EXPECT_TRUE(XYNear(TextPoints(dim)[i], c.at[i].x, c.at[i].y, 1e-6));
        }
        // Without text there is no position to compare. With two rows the point is that of the
        // lower one.
        if (!c.at.empty()) {
            EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_TxtLocPt), c.at.back().x, c.at.back().y, 1e-6))
                << "the last text placed";
        }
    }
}

TEST_F(CenterHoleGenerateTest, TheArrowheadOfTheDesignationSitsOnTheStartPoint) {
    CComPtr<IKvDbDimCenterHole> dim = NewHole(kCenterHoleDesignation, 0.0, u"M6");
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    // The piece count without the arrow is the baseline that shows the arrowhead adds pieces.
    const std::size_t plain = Pieces(dim).size();
    dim->put_DrawArrow(VARIANT_TRUE);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<Piece> pieces = Pieces(dim);
    ASSERT_GT(pieces.size(), plain);
    EXPECT_TRUE(LineIs(pieces[0], 0, 0, 10, 10)) << "the leader first";
    EXPECT_TRUE(pieces[pieces.size() - 2].bText && pieces.back().bLine) << "then the text and the shoulder";
}

// An unknown form is no error: generation succeeds with an empty result, and the field keeps its
// value rather than falling back to a known form.
TEST_F(CenterHoleGenerateTest, OtherFormsDrawNothing) {
    CComPtr<IKvDbDimCenterHole> dim = NewHole(3, 0.0, u"A");
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_TRUE(DispPieces(dim).empty());
    INT manner = 0;
    dim->get_Manner(&manner);
    EXPECT_EQ(manner, 3);
}

// A start point bound beyond a line's end stays on the line's extension, which the symbol draws from the
// line's nearer end to 3 past the start point; on the line, or bound to an arc, there is none.
TEST_F(CenterHoleGenerateTest, ABoundLineThatStopsShortIsExtendedPastTheStartPoint) {
    struct Case {
        const char* name;
        bool arc;
        XYZ start;
        double angle, snapped;
        bool extension;
        XYZ from, to;
    } cases[] = {
        // The probe 20 from the start point has no foot on the segment: the angle stays.
        {"beyond the end", false, {15, 0, 0}, 1.0, 1.0, true, {10, 0, 0}, {18, 0, 0}},
        {"before the start", false, {-4, 0, 0}, -1.0, 3 * kPi / 2, true, {0, 0, 0}, {-7, 0, 0}},
        {"on the line", false, {2, 0, 0}, 1.3, kPi / 2, false, {}, {}},
        {"on the line, from below", false, {2, 0, 0}, -1.3, 3 * kPi / 2, false, {}, {}},
        {"on the line, no foot", false, {5, 0, 0}, -1.0, 2 * kPi - 1.0, false, {}, {}},
        // The foot of the probe on the arc: the angle points from it to the probe, along its radius.
        {"on an arc",
         true,
         {0, 10, 0},
         1.0,
         std::atan2(10 + 20 * std::sin(1.0), 20 * std::cos(1.0)),
         false,
         {},
         {}},
    };
    // The snap looks from a probe 20 away from the start point along the angle. From (-4, 0) at
    // -1.0 the probe is at about (6.8, -16.8), its foot on the segment is (6.8, 0), and the
    // direction from foot to probe is 3 * pi / 2. From (5, 0) at the same angle the probe's x is
    // about 15.8, past the end at 10, so the angle is kept and only brought into the range from 0
    // to 2 * pi.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbObject> curve = c.arc ? Arc(0, 0, 10, 0.25 * kPi, 0.75 * kPi) : Line(0, 0, 10, 0);
        CComPtr<IKvDbRefPt> start = RefPt(c.start.x, c.start.y);
        // The binding must exist before Generate, which takes both the snap and the extension from
        // the bound curve.
        Bind(start, curve);
        CComPtr<IKvDbDimCenterHole> dim = NewHole(kCenterHoleV, c.angle, u"", start);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const std::vector<Piece> lines = LinesOf(dim);
        // The text is empty, and the two legs are always there; the extension comes before them
        // when it is drawn, which shifts the leg's index below.
        ASSERT_EQ(lines.size(), c.extension ? 3u : 2u);
        if (c.extension)
            EXPECT_TRUE(LineIs(lines[0], c.from.x, c.from.y, c.to.x, c.to.y));
        // Generate writes the snapped angle back into the symbol, so reading the property no
        // longer gives the angle that was set.
        EXPECT_NEAR(AngleOf(dim), c.snapped, 1e-9) << "kept in the field";
        CComPtr<IKvDbDimCenterHole> loaded;
        KvCreateByClsid(CLSID_KvDbDimCenterHole, &loaded);
        Obj(loaded)->Validate(TRUE, nullptr);
        ASSERT_EQ(LoadInto(loaded, Saved(dim)), S_OK);
        // The comparison is exact: saving and loading must not change the angle at all.
        EXPECT_EQ(AngleOf(loaded), AngleOf(dim)) << "and saved";
        const XYZ tip = c.start;
        const Piece& leg = lines[c.extension ? 1 : 0];
        // The first leg lies 30 degrees counterclockwise of the snapped angle. For the start point
        // (2, 0) and pi / 2 it ends at (0.125, 3.2476).
        EXPECT_TRUE(LineIs(leg, tip.x, tip.y, tip.x + 3.75 * std::cos(c.snapped + kPi / 6),
                           tip.y + 3.75 * std::sin(c.snapped + kPi / 6)));
    }
}

// The shaft's end line is drawn inside a block turned by a quarter turn: the V turns to the line's normal
// where the drawing shows it.
TEST_F(CenterHoleGenerateTest, InsideATurnedBlockTheVTurnsToTheLinesNormalOnTheSheet) {
    // The quarter turn lays the block's vertical line along the sheet's x axis from 50 to -50, so
    // the start point (-5, 0) is on it and no extension is due. The probe at angle 1.0 is above
    // that line, which gives pi / 2. Taken without the turn, the line would give the angle 0.
    CComPtr<IKvDbObject> insert = TurnedInsertion(kHalfPi);
    CComPtr<IKvDbObject> line = RegisteredLine(0, -50, 0, 50);
    CComPtr<IKvDbRefPt> start = RefPt(-5, 0);
    ASSERT_EQ(BindInInsertion(start, insert, line), S_OK);
    CComPtr<IKvDbDimCenterHole> dim = NewHole(kCenterHoleV, 1.0, u"", start);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_NEAR(AngleOf(dim), kHalfPi, 1e-9);
    const std::vector<Piece> lines = LinesOf(dim);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(
        LineIs(lines[0], -5, 0, -5 + 3.75 * std::cos(kHalfPi + kPi / 6), 3.75 * std::sin(kHalfPi + kPi / 6)));
}

// Generate is not called here, so the pieces can only come from Draw itself.
TEST_F(CenterHoleGenerateTest, DrawingGeneratesFirst) {
    CComPtr<IKvDbDimCenterHole> dim = NewHole(kCenterHoleBarredV, 0.3, u"B2.5");
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().SetWorldWindow(-100, -100, 100, 100);
    ASSERT_EQ(CComQIPtr<IKvDisplay>(dim)->Draw(device.Itf()), S_OK);
    const std::vector<std::string>& trace = device.Obj().GetTrace();
    // Only trace entries that begin with DrawLine count; the two legs and the bar make at least
    // three.
    const auto lines = std::count_if(trace.begin(), trace.end(),
                                     [](const std::string& l) { return l.rfind("DrawLine", 0) == 0; });
    EXPECT_GE(lines, 3);
    // Two legs, the bar and the text.
    EXPECT_EQ(Pieces(dim).size(), 4u);
}

TEST_F(CenterHoleGenerateTest, TheOneGripMovesTheStartPoint) {
    CComPtr<IKvDbDimCenterHole> dim = NewHole(kCenterHoleV, 0.0, u"A");
    EXPECT_EQ(GripIds(dim), (std::vector<LONG>{0}));
    BOOL valid = FALSE;
    ASSERT_EQ(Ent(dim)->UpdateByGrip(nullptr, Grip(0, 4, 5), &valid), S_OK);
    CComPtr<IKvDbRefPt> start;
    dim->get_RefStartPoint(&start);
    CComPtr<IXYZ> at;
    start->GetCalcPt(VARIANT_FALSE, &at);
    EXPECT_TRUE(XYNear(At(at), 4, 5));
    // No Generate call comes in between, so the new leg shows that the grip update regenerated the
    // symbol itself.
    EXPECT_TRUE(LineIs(LinesOf(dim)[0], 4, 5, 4 + 3.2476, 5 + 1.875)) << "generated at once";
    // Another id moves nothing but still regenerates.
    Ent(dim)->ClearDispData();
    // The pieces were cleared first, so those found afterwards must come from this call.
    ASSERT_EQ(Ent(dim)->UpdateByGrip(nullptr, Grip(1, 40, 50), &valid), S_OK);
    EXPECT_FALSE(DispPieces(dim).empty());
    CComPtr<IKvGrip> grip = Grip(0, 0, 0);
    // The grip goes in at the origin and comes back at the start point. The answer (4, 5) also
    // shows that the update with id 1 did not move it to (40, 50).
    ASSERT_EQ(Ent(dim)->UpdateGripPosition(nullptr, grip, &valid), S_OK);
    CComPtr<IXYZ> pos;
    grip->get_Position(&pos);
    EXPECT_TRUE(XYNear(At(pos), 4, 5));
    CComPtr<IKvDbRelation> rel;
    ASSERT_EQ(Ent(dim)->GetReltnByGrip(Grip(0, 0, 0), &rel), S_OK);
    // The relation must be the symbol's own start point object, not another one at the same place.
    EXPECT_EQ(CComQIPtr<IKvDbRefPt>(rel).p, start.p);
    // A grip is needed.
    EXPECT_EQ(Ent(dim)->UpdateByGrip(nullptr, nullptr, &valid), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->UpdateGripPosition(nullptr, nullptr, &valid), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->GetGrips(nullptr, nullptr), E_INVALIDARG);
}

} // namespace
