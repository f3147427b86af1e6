// The roughness symbol moved, turned, scaled and mirrored with the drawing (its bindings kept), and its
// pieces pressed into a text row.
#include "host/idl/IGeArc.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IPlane.h"
#include "host/idl/IVector.h"
#include "tests/symbol/rough/RoughFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double h = 3.5, H1 = 5.0, H2 = 11.0;

class RoughTransPressTest : public KvRoughTest {
protected:
    static double AngleOf(IKvDbDimRough* i_ipRough) {
        double a = -1;
        i_ipRough->get_Angle(&a);
        return a;
    }
    CComPtr<IMatrix> Turn(double i_dAng) const {
        CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
        mat->RotRndZ(i_dAng);
        return mat;
    }
    // The mirror about the line through the origin at the angle.
    CComPtr<IMatrix> MirrorAbout(double i_dAng) const {
        CComPtr<IPlane> axis = m_host.Math<IPlane>(MoPlane);
        CComPtr<IVector> normal = m_host.Math<IVector>(MoVector);
        normal->PutXYZ(-std::sin(i_dAng), std::cos(i_dAng), 0);
        axis->Set(Pt(0, 0), normal);
        CComPtr<IMatrix> mirror = m_host.Math<IMatrix>(MoMatrix);
        mirror->InitToPlnMirrorMat(axis);
        return mirror;
    }
};

TEST_F(RoughTransPressTest, TransformsKeepTheSymbolOnItsSurface) {
    CComPtr<IMatrix> move = m_host.Math<IMatrix>(MoMatrix);
    move->Move(Pt(3, 4));
    CComPtr<IMatrix> scale = m_host.Math<IMatrix>(MoMatrix);
    scale->InitToScaleMat(Pt(0, 0), 2.0);
    struct Case {
        const char* name;
        CComPtr<IMatrix> mat;
        bool leader;
        double before, after;
        bool scaled;
    } const cases[] = {
        {"a move", move, false, 0.5, 0.5, false},
        {"a turn", Turn(kPi / 6), false, 0.0, kPi / 6, false},
        {"a turn past a full turn", Turn(kPi / 2), false, 1.75 * kPi, 0.25 * kPi, false},
        {"a turn on a leader", Turn(kPi / 6), true, 0.0, 0.0, false},
        {"a uniform scale", scale, false, 0.0, 0.0, true},
        // A symbol standing on a horizontal surface still stands on it, on its mirrored side.
        {"a mirror about the x axis", MirrorAbout(0.0), false, 0.0, kPi, false},
        {"a mirror about a slanted line", MirrorAbout(kPi / 6), false, 0.25 * kPi, 1.0833333333333333 * kPi,
         false},
        {"a mirror on a leader", MirrorAbout(0.0), true, 0.25 * kPi, 0.25 * kPi, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimRough> rough = NewRough(RoughStyle(h, H1, H2), 10, 0);
        rough->put_Angle(c.before);
        rough->put_HasLeaderLn(c.leader ? VARIANT_TRUE : VARIANT_FALSE);
        ASSERT_EQ(Ent(rough)->Trans(c.mat), S_OK);
        EXPECT_NEAR(AngleOf(rough), c.after, 1e-12);
        CComVariant stored;
        EXPECT_EQ(rough->GetOverrideProperty(kRoughOvrScale, &stored) == S_OK, c.scaled);
        if (c.scaled)
            EXPECT_EQ(stored.dblVal, 2.0);
    }
    // The points move with the drawing; the symbol is generated again at its new size.
    CComPtr<IKvDbDimRough> rough = NewRough(RoughStyle(h, H1, H2), 1, 2);
    rough->put_Symbol(2);
    rough->put_LeaderPts(Points({{3, 4}}));
    ASSERT_EQ(Ent(rough)->Trans(scale), S_OK);
    EXPECT_TRUE(Near(TipOf(rough), 2, 4));
    const std::vector<Piece> got = DispPieces(rough);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_TRUE(Near(got[1].b, 2 + 2 * H2 / std::sqrt(3.0), 4 + 2 * H2));
    // A bound tip keeps its binding, and the turned angle stands.
    CComPtr<IKvDbObject> line = RegisteredLine(0, 0, 10, 0);
    CComPtr<IKvDbDimRough> bound = NewRough(RoughStyle(h, H1, H2), 5, 0);
    CComPtr<IKvDbRefPt> tip, start;
    bound->get_LocPt(&tip);
    bound->get_StaRefPt(&start);
    VARIANT none;
    VariantInit(&none);
    ASSERT_EQ(tip->SetReltnObj(none, line), S_OK);
    ASSERT_EQ(Ent(bound)->Trans(Turn(kPi / 2)), S_OK);
    BOOL isBound = FALSE;
    tip->JudgeStatus(kKvRefPtStatusBound, &isBound);
    EXPECT_TRUE(isBound);
    start->JudgeStatus(kKvRefPtStatusBound, &isBound);
    EXPECT_FALSE(isBound);
    EXPECT_NEAR(AngleOf(bound), kPi / 2, 1e-12);
    EXPECT_EQ(Ent(bound)->Trans(nullptr), E_INVALIDARG);
}

TEST_F(RoughTransPressTest, PressScalesThePiecesIntoARow) {
    struct Case {
        double px, py, sx, sy, even;
    } const cases[] = {{0.5, 2, 1.0, 2.0, 1.0}, {1, 1, 1, 1, 1}, {2, 0.5, 1.0, 0.5, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.px);
        CComPtr<IKvDbDimRough> rough = NewRough(RoughStyle(h, H1, H2));
        rough->put_Symbol(1);
        rough->put_UpVal(CComBSTR(u"Ra"));
        ASSERT_EQ(Ent(rough)->Generate(), S_OK);
        const std::vector<Piece> before = DispPieces(rough);
        ASSERT_EQ(rough->Press(c.px, c.py), S_OK);
        const std::vector<Piece> after = DispPieces(rough);
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < after.size(); ++i) {
            const double fx = after[i].kind == Piece::Circle ? c.even : c.sx;
            const double fy = after[i].kind == Piece::Circle ? c.even : c.sy;
            EXPECT_TRUE(Near(after[i].a, before[i].a.x * fx, before[i].a.y * fy)) << "piece " << i;
            if (after[i].kind == Piece::Line)
                EXPECT_TRUE(Near(after[i].b, before[i].b.x * fx, before[i].b.y * fy)) << "piece " << i;
            if (after[i].kind == Piece::Circle)
                EXPECT_NEAR(after[i].dRadius, before[i].dRadius * c.even, 1e-9);
        }
    }
    // Texts take the symbol's own attributes; an ungenerated symbol is generated first.
    CComPtr<IKvRoughStyle> style = RoughStyle(h, H1, H2);
    style->put_TxtColor(NewColorOf(0x00FF00));
    CComPtr<IKvDbDimRough> rough = NewRough(style);
    rough->put_UpVal(CComBSTR(u"Ra"));
    ASSERT_EQ(rough->Press(1, 1), S_OK);
    std::vector<Piece> got = DispPieces(rough);
    // The legs, the bar, the value and the horizontal line it stands under.
    ASSERT_EQ(got.size(), 5u);
    ASSERT_EQ(got[3].kind, Piece::Text);
    CComPtr<IKvAttribData> own, text;
    Ent(rough)->GetAttData(&own);
    got[3].ipEnt->GetAttData(&text);
    LONG ownFlag = -1, textFlag = -2;
    own->get_ColorFlag(&ownFlag);
    text->get_ColorFlag(&textFlag);
    EXPECT_EQ(textFlag, ownFlag);
}

} // namespace
