// Editing the linear dimension: its five grips, its property group and the style overrides behind it, and
// Update, which follows derive points bound to the ends of lines when the lines move, by DimLnDirMode.
#include "host/db/DbEntityObjects.h"
#include "host/dorrin/CPIDManager.h"
#include "host/idl/ICoord.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvGrip.h"
#include "platform/com/CComVariant.h"
#include "tests/dim/linear/LinearDimFixture.h"
#include "tests/entity/TextOpsSupport.h"

#include <cmath>

namespace {

class LinearDimEditTest : public KvLinearDimTest {
protected:
    // Takes the getter as a member pointer, so the same helper reads the angle of the dimension
    // line or of the extension lines.
    static double Angle(IKvDbDimLinear* i_ipDim, HRESULT (IKvDbDimLinearBase::*i_Get)(double*)) {
        double a = 0;
        (i_ipDim->*i_Get)(&a);
        return a;
    }
    static double Value(IKvDbDimLinear* i_ipDim) {
        double v = 0;
        i_ipDim->get_Value(&v);
        return v;
    }
};

// Grips 0 and 1 are the derive points, 2 and 3 the intersection points and 4 the location. The
// edit mode is 0 for the derive points and 1 for the others.
TEST_F(LinearDimEditTest, FiveGripsAndTheirEditModes) {
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7);
    EXPECT_EQ(GripIds(dim), (std::vector<LONG>{0, 1, 2, 3, 4}));
    for (LONG id : {0, 1, 2, 3, 4}) {
        ULONG mode = 9;
        EXPECT_EQ(dim->GetGripEditAdditionMode(Grip(id, 0, 0), &mode), S_OK);
        EXPECT_EQ(mode, id >= 2 ? 1u : 0u) << id;
    }
    ULONG mode = 0;
    EXPECT_EQ(dim->GetGripEditAdditionMode(nullptr, &mode), E_FAIL);
    EXPECT_EQ(Ent(dim)->GetGrips(nullptr, nullptr), E_INVALIDARG);
    // Parallel lines: no intersection grips.
    dim->put_DimLnAngle(kHalfPi);
    EXPECT_EQ(GripIds(dim), (std::vector<LONG>{0, 1, 4}));
}

// The right point goes to (10, 10). Mode 1 turns the line along the two points, to atan2(10, 10) =
// pi / 4 with the extension lines a quarter turn further, and measures sqrt(100 + 100). Mode 0
// keeps both angles and measures only the level distance of 10.
TEST_F(LinearDimEditTest, DraggingADerivePointByMode) {
    struct Case {
        ULONG mode;
        double dimAng, borderAng, value;
    } cases[] = {{1, kPi / 4, 3 * kPi / 4, std::sqrt(200.0)}, {0, 0.0, kHalfPi, 10.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7);
        dim->put_DimLnDirMode(c.mode);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        BOOL valid = FALSE;
        EXPECT_EQ(Ent(dim)->UpdateByGrip(nullptr, Grip(1, 10, 10), &valid), S_OK);
        EXPECT_NEAR(Angle(dim, &IKvDbDimLinearBase::get_DimLnAngle), c.dimAng, 1e-9);
        EXPECT_NEAR(Angle(dim, &IKvDbDimLinearBase::get_BorderLnAngle), c.borderAng, 1e-9);
        EXPECT_NEAR(Value(dim), c.value, 1e-9);
        EXPECT_FALSE(Pieces(dim).empty()) << "regenerated";
    }
}

// A grip drag once copied a derive point into itself; the binding must survive the drag.
TEST_F(LinearDimEditTest, AGripDragKeepsTheBinding) {
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7);
    CComPtr<IKvDbRefPt> right;
    // The point is bound in place through the pointer the dimension hands out, and the binding is
    // read through the same pointer after the drag.
    dim->get_DeriveRPt(&right);
    CComPtr<IKvDbObject> line = Line(10, 0, 10, -5);
    Bind(right, line);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(Ent(dim)->UpdateByGrip(nullptr, Grip(1, 12, 0), nullptr), S_OK);
    LONG type = 0;
    right->get_type(&type);
    EXPECT_EQ(type, kKvRefPtBound);
    CComPtr<IKvDbObject> bound;
    VARIANT path;
    // GetReltnObj may fill the variant, so it has to be initialised before the call and cleared
    // afterwards.
    VariantInit(&path);
    EXPECT_EQ(right->GetReltnObj(&path, &bound), S_OK);
    EXPECT_EQ(bound.p, line.p);
    VariantClear(&path);
}

TEST_F(LinearDimEditTest, GripsMoveTheLineAndTheLocation) {
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    // Only the y of (3, 4) has an effect: an intersection grip slides the whole line to y = 4, and
    // LocPt keeps its x of 5.
    EXPECT_EQ(Ent(dim)->UpdateByGrip(nullptr, Grip(2, 3, 4), nullptr), S_OK);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 5, 4));
    EXPECT_EQ(Ent(dim)->UpdateByGrip(nullptr, Grip(4, 5, 9), nullptr), S_OK);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 5, 9));
    CComPtr<IKvGrip> g = Grip(3, 0, 0);
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    BOOL valid = FALSE;
    EXPECT_EQ(Ent(dim)->UpdateGripPosition(coord, g, &valid), S_OK);
    // The flag comes back as -1, not as TRUE, which is 1. Code may test it for nonzero but must
    // not compare it with TRUE.
    EXPECT_EQ(valid, -1);
    CComPtr<IXYZ> at;
    g->get_Position(&at);
    // The grip was made at (0, 0) and receives the right intersection point: x from the right
    // extension line, y from the line the last drag moved to 9.
    EXPECT_TRUE(PtNear(at, 10, 9));
}

TEST_F(LinearDimEditTest, ThePropertyGroupEditsTheOverrides) {
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7);
    const OwnPropGroup group = LastPropGroup(dim);
    EXPECT_EQ(group.name, u"Linear");
    EXPECT_EQ(group.Keys(), (std::vector<LONG>{85, 69, 70, 66, 67, 68}));

    // The frame switch is stored as a VT_I2 -1 or 0.
    for (SHORT v : {1, 0}) {
        EXPECT_EQ(Ent(dim)->SetPropVal(Prop(67, CComVariant(v)), nullptr), S_OK);
        CComVariant stored;
        ASSERT_EQ(dim->GetOverrideProperty(kDimOvrDrawTxtFrm, &stored), S_OK);
        EXPECT_EQ(stored.vt, VT_I2);
        EXPECT_EQ(stored.iVal, v != 0 ? -1 : 0);
    }
    // A terminator kind, also given as text, regenerates the dimension.
    EXPECT_EQ(Ent(dim)->SetPropVal(Prop(69, CComVariant(CComBSTR(u"7"))), nullptr), S_OK);
    CComVariant kind;
    ASSERT_EQ(dim->GetOverrideProperty(kDimOvrLArrowStyle, &kind), S_OK);
    EXPECT_EQ(kind.iVal, 7);
    // The dimension was never generated by the test itself, so the pieces come from SetPropVal.
    EXPECT_FALSE(Pieces(dim).empty());
    CComPtr<IKvDbProperty> read = Prop(69, CComVariant());
    EXPECT_EQ(Ent(dim)->GetPropVal(read), S_OK);
    CComVariant shown;
    read->get_PropValue(&shown);
    EXPECT_EQ(shown.vt, VT_I2);
    EXPECT_EQ(shown.iVal, 7);
    dim->put_IsArrowReverse(VARIANT_TRUE);
    read = Prop(68, CComVariant());
    Ent(dim)->GetPropVal(read);
    // Frees what the variant held before get_PropValue writes into it again.
    shown.Clear();
    read->get_PropValue(&shown);
    EXPECT_EQ(shown.iVal, 1);
    EXPECT_EQ(Ent(dim)->FilterMatchProp(Prop(66, CComVariant())), S_OK);
}

// SetPropVal once took any 16 bits as a kind or an alignment and answered S_OK.
TEST_F(LinearDimEditTest, OutOfRangePropertyValuesAreRefused) {
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7);
    struct Case {
        LONG key;
        CComVariant value;
    } cases[] = {{69, CComVariant(SHORT(20))},
                 {70, CComVariant(SHORT(-1))},
                 {66, CComVariant(SHORT(3))},
                 {85, CComVariant(CComBSTR(u"many"))}};
    for (const Case& c : cases) {
        // Three values are numbers beyond the range of their property, the fourth is text that is
        // no number. The refusal has to come before anything is stored, as the override checks
        // below show.
        EXPECT_EQ(Ent(dim)->SetPropVal(Prop(c.key, c.value), nullptr), E_INVALIDARG) << c.key;
        LONG_PTR map = 0;
        dim->GetOverrideMap(&map);
        CComVariant none;
        EXPECT_NE(dim->GetOverrideProperty(kDimOvrLArrowStyle, &none), S_OK);
        EXPECT_NE(dim->GetOverrideProperty(kDimOvrTxtAlign, &none), S_OK);
    }
    // Neither NewLinear nor a refused put generates, so there must be no display data at all.
    EXPECT_TRUE(Pieces(dim).empty()) << "nothing regenerated";
}

// Each case starts level, with the left point bound to a line running along (4, -3). Modes 0 and 4
// stay at 0, mode 4 because it stands square to the upright right line. Mode 1 follows the points
// (0, 0) and (10, 3). Mode 3 stands square to the left line: the normal of (4, -3) is (3, 4), so
// the angle is atan2(4, 3). Mode 2 does the same only if both lines are parallel, and otherwise
// keeps its angle.
TEST_F(LinearDimEditTest, UpdateFollowsLinesByMode) {
    struct Case {
        ULONG mode;
        bool parallelLines;
        double dimAng;
    } cases[] = {{0, false, 0.0},
                 {1, false, std::atan2(3.0, 10.0)},
                 {2, false, 0.0},
                 {2, true, std::atan2(4.0, 3.0)},
                 {3, false, std::atan2(4.0, 3.0)},
                 {4, false, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.parallelLines ? " parallel" : ""));
        CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7);
        dim->put_DimLnDirMode(c.mode);
        CComPtr<IKvDbRefPt> left, right;
        dim->get_DeriveLPt(&left);
        dim->get_DeriveRPt(&right);
        CComPtr<IKvDbObject> a = Line(0, 0, 4, -3);
        CComPtr<IKvDbObject> b = c.parallelLines ? Line(10, 0, 14, -3) : Line(10, 0, 10, -5);
        Bind(left, a);
        Bind(right, b);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        // The right line moves up by 3.
        if (c.parallelLines)
            CComQIPtr<IGeLineSeg>(b)->SetCoords(10, 3, 0, 14, 0, 0);
        else
            CComQIPtr<IGeLineSeg>(b)->SetCoords(10, 3, 0, 10, -2, 0);
        LONG state = 0;
        ASSERT_EQ(Obj(dim)->Update(&state), S_OK);
        EXPECT_EQ(state, 1);
        const double d = Angle(dim, &IKvDbDimLinearBase::get_DimLnAngle);
        // Angles are compared up to whole turns, since the same direction may be stored with 2 *
        // pi added.
        EXPECT_NEAR(std::remainder(d - c.dimAng, 2 * kPi), 0.0, 1e-9);
        EXPECT_NEAR(std::remainder(Angle(dim, &IKvDbDimLinearBase::get_BorderLnAngle) - d - kHalfPi, 2 * kPi),
                    0.0, 1e-9);
        // The value is the distance across the extension lines, and LocPt sits midway between them.
        const double expected = std::fabs(10.0 * std::cos(d) + 3.0 * std::sin(d));
        // In mode 3 the cosine is 0.6 and the sine 0.8, which gives 10 * 0.6 + 3 * 0.8 = 8.4. In
        // mode 0 the rise of 3 does not count and the value stays 10.
        EXPECT_NEAR(Value(dim), expected, 1e-9);
        CComPtr<IXYZ> l, r;
        dim->get_IntLPt(&l);
        dim->get_IntRPt(&r);
        const XYZ mid = At(l).GetMidPt(At(r));
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), mid.x, mid.y));
        CComPtr<IXYZ> at;
        right->GetCalcPt(VARIANT_FALSE, &at);
        EXPECT_TRUE(PtNear(at, 10, 3));
    }
}

// Only the left point is bound, yet both derive points must be listed, the left one first. This
// holds for both relation types asked for.
TEST_F(LinearDimEditTest, TheDerivePointsAreAmongTheRelations) {
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7);
    CComPtr<IKvDbRefPt> left, right;
    dim->get_DeriveLPt(&left);
    dim->get_DeriveRPt(&right);
    CComPtr<IKvDbObject> line = Line(0, 0, 0, -5);
    Bind(left, line);
    for (LONG type : {static_cast<LONG>(0x80000000u), LONG(0x40000)}) {
        CComPtr<IKvDbReltnColl> relations = m_host.Db<IKvDbReltnColl>(DoReltnColl);
        ASSERT_EQ(Obj(dim)->GetRelations(type, relations), S_OK);
        CComPtr<IKvDbRelation> first, second;
        LONG_PTR pos = 0;
        relations->GetHeadPosition(&pos);
        relations->GetNext(&pos, &first);
        relations->GetNext(&pos, &second);
        // Compares interface pointers, so the list must hold the dimension's own reference points
        // and not copies of them.
        EXPECT_EQ(first.p, static_cast<IKvDbRelation*>(left.p));
        EXPECT_EQ(second.p, static_cast<IKvDbRelation*>(right.p));
    }
    BOOL related = FALSE;
    EXPECT_EQ(Obj(dim)->IsDirectRelateTo(static_cast<LONG>(0x80000000u), line, &related), S_OK);
    EXPECT_TRUE(related);
    CComPtr<IKvDbObject> other = Line(1, 1, 2, 2);
    // Set to the opposite of the expected answer, so a call that writes nothing fails the check.
    related = TRUE;
    Obj(dim)->IsDirectRelateTo(static_cast<LONG>(0x80000000u), other, &related);
    EXPECT_FALSE(related);
    EXPECT_EQ(Obj(dim)->AssertValid(), S_OK);
}

} // namespace
