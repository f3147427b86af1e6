// Datum symbols generated and drawn: the feature symbol with its three frames, given and arbitrary, turned;
// the target symbol; the leader with its shoulder; the blanking border of every frame drawn first; and the
// symbols that have nothing to size them by.
#include "host/dorrin/CPIDManager.h"
#include "host/gi/CKvSvgDevice.h"
#include "host/idl/IGeArc.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IPlane.h"
#include "host/idl/IVector.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/RecordBytes.h"
#include "tests/symbol/datum/DatumFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using Piece = KvFrameLayoutTest::Piece;

// T offsets the frame from the feature; the datum triangle stands on the feature, its apex A above it.
constexpr double U = 3.5, T = U / 3.0, A = U * 0.86602540378443865;
// The kind of a wanted datum triangle: its base's middle and the symbol angle.
constexpr int kTriangle = 100;

struct Want {
    int kind;
    double x1, y1, x2, y2; // a line's ends, a circle's centre and radius (x2), a text's point
};

::testing::AssertionResult Matches(const Piece& i_Got, const Want& i_Want) {
    if (i_Want.kind == kTriangle) {
        // Filled and equilateral with the side U: its base on the feature, its apex towards the frame.
        const double c = std::cos(i_Want.x2), s = std::sin(i_Want.x2);
        const XYZ corners[3] = {XYZ(i_Want.x1 - 0.5 * U * c, i_Want.y1 - 0.5 * U * s, 0),
                                XYZ(i_Want.x1 + 0.5 * U * c, i_Want.y1 + 0.5 * U * s, 0),
                                XYZ(i_Want.x1 - A * s, i_Want.y1 + A * c, 0)};
        const std::vector<XYZ> loop = KvDatumTest::LoopOf(i_Got.ipEnt);
        if (loop.size() != 3)
            return ::testing::AssertionFailure() << "a loop of " << loop.size() << " corners, not a triangle";
        for (const XYZ& corner : corners)
            if (std::none_of(loop.begin(), loop.end(),
                             [&](const XYZ& p) { return Near(p, corner.x, corner.y, 1e-9); }))
                return ::testing::AssertionFailure() << "no corner at " << corner.x << ", " << corner.y;
        return ::testing::AssertionSuccess();
    }
    if (i_Got.kind != i_Want.kind)
        return ::testing::AssertionFailure() << "kind " << i_Got.kind << ", expected " << i_Want.kind;
    if (i_Want.kind == Piece::Circle && std::fabs(i_Got.dRadius - i_Want.x2) > 1e-9)
        return ::testing::AssertionFailure() << "radius " << i_Got.dRadius << ", expected " << i_Want.x2;
    if (auto r = Near(i_Got.a, i_Want.x1, i_Want.y1); !r)
        return r;
    if (i_Want.kind == Piece::Line)
        return Near(i_Got.b, i_Want.x2, i_Want.y2);
    return ::testing::AssertionSuccess();
}

class DatumGenerateTest : public KvDatumTest {
protected:
    static void NoNaN(IUnknown* i_ipDatum) {
        for (const Piece& p : DispPieces(i_ipDatum))
            for (double v : {p.a.x, p.a.y, p.a.z, p.b.x, p.b.y, p.b.z, p.dRadius})
                EXPECT_TRUE(std::isfinite(v));
    }
    CComPtr<IKvDbSolid> Border(IKvDbDimDatum* i_ipDatum) {
        CComPtr<IKvDbSolid> border;
        i_ipDatum->get_HideBorder(&border);
        return border;
    }
    // A generated datum A at 3.5, drawn once on the recording device.
    CComPtr<IKvDbDimDatum> DrawnDatumA(KvTestDevice<CKvRecordingDevice>& io_Device) {
        CComPtr<IKvDbDimDatum> datum = NewDatum(DatumStyle(3.5));
        datum->put_DatumName(CComBSTR(u"A"));
        EXPECT_EQ(Ent(datum)->Generate(), S_OK);
        io_Device.Obj().SetWorldWindow(-100, -100, 100, 100);
        io_Device.Obj().Clear();
        EXPECT_EQ(CComQIPtr<IKvDisplay>(datum)->Draw(io_Device.Itf()), S_OK);
        return datum;
    }
};

TEST_F(DatumGenerateTest, FeatureSymbols) {
    constexpr int L = Piece::Line, C = Piece::Circle, X = Piece::Text;
    struct Case {
        const char* name;
        SHORT frame;
        INT mode;
        double ang;
        double locX, locY;
        std::vector<Want> pieces;
    } const cases[] = {
        {"given, circle",
         1,
         0,
         0.0,
         0,
         1.5 * U + T,
         {{kTriangle, 0, 0, 0, 0},
          {C, 0, 2.5 * U + T, U, 0},
          {L, 0, A, 0, 1.5 * U + T},
          {X, 0, 2.5 * U + T, 0, 0}}},
        {"given, square",
         2,
         0,
         0.0,
         0,
         1.5 * U + T,
         {{kTriangle, 0, 0, 0, 0},
          {L, -U, 1.5 * U + T, U, 1.5 * U + T},
          {L, U, 3.5 * U + T, U, 1.5 * U + T},
          {L, U, 3.5 * U + T, -U, 3.5 * U + T},
          {L, -U, 1.5 * U + T, -U, 3.5 * U + T},
          {L, 0, A, 0, 1.5 * U + T},
          {X, 0, 2.5 * U + T, 0, 0}}},
        {"given, underline",
         3,
         0,
         0.0,
         0,
         1.5 * U + T,
         {{kTriangle, 0, 0, 0, 0},
          {L, -U, 1.5 * U + T, U, 1.5 * U + T},
          {L, 0, A, 0, 1.5 * U + T},
          {X, 0, 2.5 * U + T, 0, 0}}},
        {"arbitrary, circle",
         1,
         1,
         0.0,
         0,
         7.75,
         {{C, 0, 11.25, U, 0}, {L, 0, 0, 0, 7.75}, {X, 0, 11.25, 0, 0}}},
        {"given, turned to the left",
         1,
         0,
         std::numbers::pi / 2,
         -1.5 * U - T,
         0,
         {{kTriangle, 0, 0, std::numbers::pi / 2, 0},
          {C, -2.5 * U - T, 0, U, 0},
          {L, -A, 0, -1.5 * U - T, 0},
          {X, -2.5 * U - T, 0, 0, 0}}},
        {"another mode draws as a given datum",
         1,
         7,
         0.0,
         0,
         1.5 * U + T,
         {{kTriangle, 0, 0, 0, 0},
          {C, 0, 2.5 * U + T, U, 0},
          {L, 0, A, 0, 1.5 * U + T},
          {X, 0, 2.5 * U + T, 0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimDatum> datum = NewDatum(DatumStyle(3.5, c.frame));
        datum->put_DatumMode(c.mode);
        datum->put_SymbolAng(c.ang);
        datum->put_DatumName(CComBSTR(u"A"));
        ASSERT_EQ(Ent(datum)->Generate(), S_OK);
        const std::vector<Piece> got = DispPieces(datum);
        ASSERT_GE(got.size(), c.pieces.size());
        for (std::size_t i = 0; i < c.pieces.size(); ++i)
            EXPECT_TRUE(Matches(got[i], c.pieces[i])) << "piece " << i;
        EXPECT_TRUE(Near(LocOf(datum), c.locX, c.locY));
        const std::size_t letter = c.pieces.size() - 1;
        if (c.pieces[letter].kind == X)
            EXPECT_NE(got[letter].text.find(u"A"), std::u16string::npos);
        // An arbitrary datum ends in an arrowhead at the base point: width a quarter of its size.
        if (c.mode == 1) {
            ASSERT_EQ(got.size(), c.pieces.size() + 1);
            const std::vector<XYZ> head = LoopOf(got.back().ipEnt);
            for (const XYZ& corner : {XYZ(0, 0, 0), XYZ(0.3125, 2.5, 0), XYZ(-0.3125, 2.5, 0)})
                EXPECT_TRUE(std::any_of(head.begin(), head.end(),
                                        [&](const XYZ& p) { return Near(p, corner.x, corner.y, 1e-9); }));
        } else {
            EXPECT_EQ(got.size(), c.pieces.size());
        }
        // Every frame blanks what lies under it.
        EXPECT_NE(Border(datum), nullptr);
        EXPECT_EQ(Impl(datum).BlankingEnabled(), 1);
    }
}

TEST_F(DatumGenerateTest, TheBorderIsTheFramesOutline) {
    // The square's corners; the circle's points at its radius; the underline's letter box around the letter.
    for (SHORT frame : {1, 2, 3}) {
        SCOPED_TRACE(frame);
        CComPtr<IKvDbDimDatum> datum = NewDatum(DatumStyle(3.5, frame));
        datum->put_DatumName(CComBSTR(u"B"));
        ASSERT_EQ(Ent(datum)->Generate(), S_OK);
        const std::vector<XYZ> loop = LoopOf(Border(datum));
        ASSERT_GE(loop.size(), 4u);
        const XYZ m(0, 2.5 * U + T, 0);
        for (const XYZ& p : loop) {
            const double dx = std::fabs(p.x - m.x), dy = std::fabs(p.y - m.y);
            if (frame == 1)
                EXPECT_NEAR(std::hypot(dx, dy), U, 1e-6);
            else if (frame == 2)
                EXPECT_TRUE(std::fabs(dx - U) < 1e-9 && std::fabs(dy - U) < 1e-9);
            else
                EXPECT_TRUE(dx < U && dy < U) << p.x << ", " << p.y;
        }
    }
    // A leader terminator drawn as a circle does not become the border.
    CComPtr<IKvDatumStyle> style = DatumStyle(3.5, 2);
    CComPtr<IKvLeaderStyle> leader;
    style->get_LeaderStyle(&leader);
    leader->put_ArrowStyle(9);
    style->put_LeaderStyle(leader);
    CComPtr<IKvDbDimDatum> datum = NewDatum(style);
    datum->put_LeadLn(VARIANT_TRUE);
    CComPtr<IKvIXYZColl> pts = Points({{10, 10}});
    datum->put_LeadPts(pts);
    ASSERT_EQ(Ent(datum)->Generate(), S_OK);
    const std::vector<XYZ> square = LoopOf(Border(datum));
    ASSERT_EQ(square.size(), 4u);
    EXPECT_TRUE(Near(square[0], 15.25 - U, 10 + 1.5 * U + T));
}

TEST_F(DatumGenerateTest, TargetSymbol) {
    CComPtr<IKvDbDimDatum> datum = NewDatum(DatumStyle(3.5));
    datum->put_DatumAim(kDatumAimTarget);
    datum->put_LocPt(Pt(10, 0));
    datum->put_UpCaption(CComBSTR(u"8"));
    datum->put_DownCaption(CComBSTR(u"A1"));
    ASSERT_EQ(Ent(datum)->Generate(), S_OK);
    const std::vector<Piece> got = DispPieces(datum);
    constexpr int L = Piece::Line, C = Piece::Circle, X = Piece::Text;
    const Want want[] = {
        {L, 0, 0, 10, 0}, {C, 17, 0, 7, 0}, {X, 17, 2.8, 0, 0}, {X, 17, -2.8, 0, 0}, {L, 10, 0, 24, 0}};
    ASSERT_EQ(got.size(), std::size(want) + 1);
    for (std::size_t i = 0; i < std::size(want); ++i)
        EXPECT_TRUE(Matches(got[i], want[i])) << "piece " << i;
    EXPECT_NE(got[2].text.find(u"8"), std::u16string::npos);
    EXPECT_NE(got[3].text.find(u"A1"), std::u16string::npos);
    const std::vector<XYZ> head = LoopOf(got.back().ipEnt);
    EXPECT_TRUE(std::any_of(head.begin(), head.end(), [](const XYZ& p) { return Near(p, 0, 0); }));
    EXPECT_TRUE(Near(LocOf(datum), 10, 0)) << "a target keeps its location";
    // The target circle blanks.
    const std::vector<XYZ> loop = LoopOf(Border(datum));
    ASSERT_FALSE(loop.empty());
    for (const XYZ& p : loop)
        EXPECT_NEAR(std::hypot(p.x - 17, p.y), 7, 1e-6);

    // A location on the target point gives no direction: the symbol angle's.
    datum->put_LocPt(Pt(0, 0));
    datum->put_SymbolAng(std::numbers::pi / 2);
    ASSERT_EQ(Ent(datum)->Generate(), S_OK);
    NoNaN(datum);
    const std::vector<Piece> up = DispPieces(datum);
    ASSERT_GE(up.size(), 1u);
    EXPECT_TRUE(Matches(up[0], {C, 0, 7, 7, 0}));
}

TEST_F(DatumGenerateTest, TheLeaderEndsInAShoulder) {
    struct Case {
        const char* name;
        double lastX;
        double shoulderEnd, symbolX;
    } const cases[] = {
        {"to the right", 10, 10 + 3 * U, 10 + 1.5 * U},
        {"to the left", -10, -10 - 3 * U, -10 - 1.5 * U},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimDatum> datum = NewDatum(DatumStyle(3.5));
        datum->put_LeadLn(VARIANT_TRUE);
        datum->put_LeadPts(Points({{c.lastX / 2, 5}, {c.lastX, 10}}));
        const std::vector<XYZ> before = LeadPtsOf(datum);
        ASSERT_EQ(Ent(datum)->Generate(), S_OK);
        const std::vector<Piece> got = DispPieces(datum);
        ASSERT_GE(got.size(), 4u);
        EXPECT_TRUE(Matches(got[0], {Piece::Line, 0, 0, c.lastX / 2, 5}));
        const auto shoulder = std::find_if(got.begin(), got.end(), [&](const Piece& p) {
            return p.kind == Piece::Line && Near(p.a, c.lastX, 10) && Near(p.b, c.shoulderEnd, 10);
        });
        EXPECT_NE(shoulder, got.end());
        // The frame stands on the shoulder's middle.
        EXPECT_TRUE(Near(LocOf(datum), c.symbolX, 10 + 1.5 * U + T));
        const std::vector<XYZ> after = LeadPtsOf(datum);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_TRUE(Near(after[i], before[i].x, before[i].y));
    }
    // Without leader points the symbol stands on its base point.
    CComPtr<IKvDbDimDatum> datum = NewDatum(DatumStyle(3.5), 5, 5);
    datum->put_LeadLn(VARIANT_TRUE);
    ASSERT_EQ(Ent(datum)->Generate(), S_OK);
    EXPECT_TRUE(Near(LocOf(datum), 5, 5 + 1.5 * U + T));
    EXPECT_TRUE(LeadPtsOf(datum).empty());
}

TEST_F(DatumGenerateTest, BoundToACurveTheSymbolStandsOnItsNormal) {
    const double r2 = std::sqrt(0.5);
    // A slanted line from (0, 0) to (10, 10), the base point on its extension at (15, 15).
    CComPtr<IKvDbObject> line = RegisteredLine(0, 0, 10, 10);
    CComPtr<IKvDbDimDatum> datum = NewDatum(DatumStyle(3.5), 15, 15);
    CComPtr<IKvDbRefPt> base;
    datum->get_BasePt(&base);
    VARIANT none;
    VariantInit(&none);
    ASSERT_EQ(base->SetReltnObj(none, line), S_OK);
    ASSERT_EQ(Ent(datum)->Generate(), S_OK);
    std::vector<Piece> got = DispPieces(datum);
    ASSERT_GE(got.size(), 2u);
    // The extension line leaves the gap 1 at the line's end and overshoots the base point by 2.
    EXPECT_TRUE(Matches(got[0], {Piece::Line, 10 + r2, 10 + r2, 15 + 2 * r2, 15 + 2 * r2}));
    // The side the symbol angle 0 + pi/2 points to: up and to the left of the line.
    EXPECT_TRUE(Near(LocOf(datum), 15 - r2 * (T + 1.5 * U), 15 + r2 * (T + 1.5 * U)));
    // The datum triangle stands on the line's extension.
    EXPECT_TRUE(Matches(got[1], {kTriangle, 15, 15, std::numbers::pi / 4, 0}));
    double ang = -1;
    datum->get_SymbolAng(&ang);
    EXPECT_DOUBLE_EQ(ang, 0.0) << "the drawing angle is not stored";
    // The other side.
    datum->put_SymbolAng(std::numbers::pi);
    ASSERT_EQ(Ent(datum)->Generate(), S_OK);
    EXPECT_TRUE(Near(LocOf(datum), 15 + r2 * (T + 1.5 * U), 15 - r2 * (T + 1.5 * U)));
    // The line is moved: the symbol follows it, at the same place along it.
    datum->put_SymbolAng(0);
    CComQIPtr<IGeLineSeg>(line)->SetCoords(0, 0, 0, 10, 0, 0);
    ASSERT_EQ(Ent(datum)->Generate(), S_OK);
    got = DispPieces(datum);
    EXPECT_TRUE(Near(BaseOf(datum), 15, 0));
    EXPECT_TRUE(Matches(got[0], {Piece::Line, 11, 0, 17, 0}));
    EXPECT_TRUE(Near(LocOf(datum), 15, T + 1.5 * U));
    // An arc about the origin of radius 10; the base point on it at 45 degrees stands on the radius.
    CComPtr<IKvDbObject> arc = m_host.Db<IKvDbObject>(DoDbArc);
    CPIDManager::SetSelfPID(arc);
    CComQIPtr<IGeArc>(arc)->SetByCenRadAng(Pt(0, 0), 10, 0, std::numbers::pi);
    CComPtr<IKvDbDimDatum> onArc = NewDatum(DatumStyle(3.5), 10 * r2, 10 * r2);
    CComPtr<IKvDbRefPt> arcPt;
    onArc->get_BasePt(&arcPt);
    ASSERT_EQ(arcPt->SetReltnObj(none, arc), S_OK);
    for (double side : {0.0, std::numbers::pi}) {
        onArc->put_SymbolAng(side);
        ASSERT_EQ(Ent(onArc)->Generate(), S_OK);
        const double out = side == 0.0 ? 1.0 : -1.0;
        EXPECT_TRUE(Near(LocOf(onArc), r2 * (10 + out * (T + 1.5 * U)), r2 * (10 + out * (T + 1.5 * U))));
    }
}

TEST_F(DatumGenerateTest, TheBorderIsDrawnFirst) {
    KvTestDevice<CKvRecordingDevice> device;
    CComPtr<IKvDbDimDatum> datum = DrawnDatumA(device);
    const auto& trace = device.Obj().GetTrace();
    const auto fill = std::find_if(trace.begin(), trace.end(),
                                   [](const std::string& l) { return l.rfind("FillPolyPolygon", 0) == 0; });
    const auto line = std::find_if(trace.begin(), trace.end(), [](const std::string& l) {
        return l.rfind("Polyline", 0) == 0 || l.rfind("Line", 0) == 0;
    });
    ASSERT_NE(fill, trace.end());
    EXPECT_LT(fill - trace.begin(), line - trace.begin());

    // A null border stops the building until the next generation; the hide flag stops it altogether.
    datum->put_HideBorder(nullptr);
    EXPECT_EQ(Impl(datum).BlankingEnabled(), 0);
    device.Obj().Clear();
    CComQIPtr<IKvDisplay>(datum)->Draw(device.Itf());
    EXPECT_EQ(Border(datum), nullptr);
    datum->SetHideFlag(1);
    ASSERT_EQ(Ent(datum)->Generate(), S_OK);
    EXPECT_EQ(Border(datum), nullptr);
    device.Obj().Clear();
    CComQIPtr<IKvDisplay>(datum)->Draw(device.Itf());
    const auto& plain = device.Obj().GetTrace();
    EXPECT_EQ(std::count_if(plain.begin(), plain.end(),
                            [](const std::string& l) { return l.rfind("FillPolyPolygon", 0) == 0; }),
              1)
        << "the datum triangle's fill alone";
}

// A given datum is marked by a filled datum triangle standing on the feature line (not a bar beside it): on
// the recording device a filled triangle with its base on the line, on the sheet's SVG a filled path.
TEST_F(DatumGenerateTest, TheDatumTriangleStandsOnTheFeature) {
    KvTestDevice<CKvRecordingDevice> device;
    CComPtr<IKvDbDimDatum> datum = DrawnDatumA(device);
    std::vector<std::pair<double, double>> corners;
    for (const std::string& l : device.Obj().GetTrace()) {
        if (l.rfind("FillPolyPolygon", 0) != 0 || l.find("=>") == std::string::npos)
            continue;
        std::string at = l.substr(l.find("=>") + 2);
        std::replace_if(
            at.begin(), at.end(), [](char c) { return c == '(' || c == ')' || c == ','; }, ' ');
        std::istringstream in(at);
        std::vector<std::pair<double, double>> pts;
        for (double x = 0, y = 0; in >> x >> y;)
            pts.emplace_back(x, y);
        // The frame's blanking disc is drawn first; the triangle is the fill of three corners.
        if (pts.size() == 3 || (pts.size() == 4 && pts.front() == pts.back()))
            corners.assign(pts.begin(), pts.begin() + 3);
    }
    ASSERT_EQ(corners.size(), 3u) << "no filled triangle drawn";
    std::sort(corners.begin(), corners.end(),
              [](const auto& a, const auto& b) { return a.second < b.second; });
    // The trace writes six digits.
    EXPECT_NEAR(corners[0].second, 0.0, 1e-5) << "the base on the feature line";
    EXPECT_NEAR(corners[1].second, 0.0, 1e-5) << "the base on the feature line";
    EXPECT_NEAR(std::fabs(corners[0].first - corners[1].first), U, 1e-5);
    EXPECT_NEAR(corners[2].first, 0.0, 1e-5);
    EXPECT_NEAR(corners[2].second, A, 1e-5) << "the apex towards the frame";

    KvTestDevice<CKvSvgDevice> sheet;
    ASSERT_EQ(CComQIPtr<IKvDisplay>(datum)->Draw(sheet.Itf()), S_OK);
    const std::string svg = sheet.Obj().GetSvg();
    EXPECT_EQ(svg.find("<line x1=\"-3.5\""), std::string::npos) << "no bar";
    EXPECT_NE(svg.find("<path d=\"M-1.75,0 L1.75,0 0,-3.03108891 Z\" fill-rule=\"evenodd\" fill=\"#000000\""),
              std::string::npos)
        << svg;
}

// A symbol's life through the class factory: filled, generated, drawn, saved and read back byte for byte,
// copied, then moved, turned, scaled and mirrored, standing where each transform puts it.
TEST_F(DatumGenerateTest, TheWholeLifeThroughTheFactory) {
    CComPtr<IKvDbDimDatum> datum = NewDatum(DatumStyle(3.5, 2), 10, 20);
    datum->put_DatumName(CComBSTR(u"A"));
    ASSERT_EQ(Ent(datum)->Generate(), S_OK);
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().SetWorldWindow(-100, -100, 100, 100);
    ASSERT_EQ(CComQIPtr<IKvDisplay>(datum)->Draw(device.Itf()), S_OK);
    const auto& trace = device.Obj().GetTrace();
    const auto fill = std::find_if(trace.begin(), trace.end(),
                                   [](const std::string& l) { return l.rfind("FillPolyPolygon", 0) == 0; });
    const auto line = std::find_if(trace.begin(), trace.end(), [](const std::string& l) {
        return l.rfind("Polyline", 0) == 0 || l.rfind("Line", 0) == 0;
    });
    EXPECT_LT(fill - trace.begin(), line - trace.begin()) << "the border first";
    const Bytes saved = SavedRecord(CComQIPtr<IKvDbObject>(datum));
    CComPtr<IKvDbDimDatum> back = NewDatum(nullptr);
    ASSERT_EQ(CComQIPtr<IKvDbObject>(back)->Load(nullptr, HostStreamOf(saved), nullptr), S_OK);
    EXPECT_TRUE(SameBytes(saved, SavedRecord(CComQIPtr<IKvDbObject>(back))));
    EXPECT_TRUE(Near(LocOf(back), 10, 20 + T + 1.5 * U));
    // Read back without its border, the symbol builds it from the loaded pieces when it is drawn.
    EXPECT_EQ(Border(back), nullptr);
    ASSERT_EQ(CComQIPtr<IKvDisplay>(back)->Draw(device.Itf()), S_OK);
    EXPECT_EQ(LoopOf(Border(back)).size(), 4u);
    CComPtr<IKvDbDimDatum> copy = NewDatum(nullptr);
    ASSERT_EQ(CComQIPtr<IKvDbObject>(copy)->CopyFrom(CComQIPtr<IKvDbObject>(datum)), S_OK);
    EXPECT_TRUE(Near(LocOf(copy), 10, 20 + T + 1.5 * U));

    CComPtr<IMatrix> move = m_host.Math<IMatrix>(MoMatrix);
    move->Move(Pt(5, -5));
    ASSERT_EQ(Ent(copy)->Trans(move), S_OK);
    EXPECT_TRUE(Near(LocOf(copy), 15, 15 + T + 1.5 * U));
    CComPtr<IMatrix> turn = m_host.Math<IMatrix>(MoMatrix);
    turn->RotRndZ(std::numbers::pi / 2);
    ASSERT_EQ(Ent(copy)->Trans(turn), S_OK);
    EXPECT_TRUE(Near(LocOf(copy), -15 - T - 1.5 * U, 15));
    CComPtr<IMatrix> scale = m_host.Math<IMatrix>(MoMatrix);
    scale->InitToScaleMat(Pt(0, 0), 2.0);
    ASSERT_EQ(Ent(copy)->Trans(scale), S_OK);
    EXPECT_TRUE(Near(LocOf(copy), -30 - 2 * (T + 1.5 * U), 30));
    CComPtr<IPlane> axis = m_host.Math<IPlane>(MoPlane);
    CComPtr<IVector> normal = m_host.Math<IVector>(MoVector);
    normal->PutXYZ(1, 0, 0);
    axis->Set(Pt(0, 0), normal);
    CComPtr<IMatrix> mirror = m_host.Math<IMatrix>(MoMatrix);
    mirror->InitToPlnMirrorMat(axis);
    // Mirrored, the symbol that faced left faces right: it stays on its side of the feature.
    ASSERT_EQ(Ent(copy)->Trans(mirror), S_OK);
    EXPECT_TRUE(Near(LocOf(copy), 30 + 2 * (T + 1.5 * U), 30));
    NoNaN(copy);
    // The original is untouched by what its copy went through.
    EXPECT_TRUE(Near(LocOf(datum), 10, 20 + T + 1.5 * U));
}

TEST_F(DatumGenerateTest, NothingToSizeBy) {
    // No style: an empty display and no border.
    CComPtr<IKvDbDimDatum> none = NewDatum(nullptr);
    EXPECT_EQ(Ent(none)->Generate(), S_OK);
    EXPECT_TRUE(DispPieces(none).empty());
    EXPECT_EQ(Border(none), nullptr);
    // Sizes of nothing and broken scales build no piece of no size and no NaN.
    // A paper scale that is not finite is refused and leaves the datum as it was.
    EXPECT_EQ(NewDatum(DatumStyle(3.5))->put_PaperScale(std::nan("")), E_INVALIDARG);
    for (double paper : {0.0, -1.0}) {
        for (INT aim : {0, 1, 2}) {
            CComPtr<IKvDbDimDatum> datum = NewDatum(DatumStyle(3.5));
            datum->put_PaperScale(paper);
            datum->put_DatumAim(aim);
            datum->put_DatumName(CComBSTR(u"A"));
            EXPECT_EQ(Ent(datum)->Generate(), S_OK);
            NoNaN(datum);
            for (const Piece& p : DispPieces(datum))
                EXPECT_NE(p.kind, Piece::Text);
        }
    }
}

} // namespace
