// Editing a datum symbol: its grip and the drag, the property sheet, the transformation, copies, and find
// and replace over its texts.
#include "host/db/CKvStyleTable.h"
#include "host/db/DbEntityObjects.h"
#include "host/idl/ICoord.h"
#include "host/idl/IKvDbObjMgr.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IPlane.h"
#include "host/idl/IVector.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "platform/com/CComVariant.h"
#include "tests/symbol/datum/DatumFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

// Puts datum symbols through the edits a host makes on an entity and checks both the stored values
// and the pieces drawn afterwards. NewDatum gives a feature unless the aim is changed, and Target
// gives a generated target; both are needed because the two kinds react differently to a drag and
// to a text search. Grip, Prop and Turn wrap the inputs of an edit, while Grips, Read and Angle
// fetch what came of it. Several edits generate the symbol again, so a feature's expected location
// is worked out from its base point and not from the location last put in.
constexpr double kPi = std::numbers::pi;
// U is the text height of the styles used for the generated symbols and T is a third of it, about
// 1.1667. A feature standing upright has its location T + 1.5 U = 1.1667 + 5.25 = 6.4167 above its
// base point, the sum that the location checks below spell out.
constexpr double U = 3.5, T = U / 3.0;

// Copies the characters, so the result stays valid after the BSTR or the variant holding it is
// gone. That matters for calls such as Str(Read(datum, 97).bstrVal), where the variant is a
// temporary.
std::u16string Str(BSTR i_bs) {
    return std::u16string(pravel::com::BstrView(i_bs));
}

class DatumEditTest : public KvDatumTest {
protected:
    // The id selects the point that an edit works on: 1 is the base point and 0 the start of the
    // leader. The position is where the drag ends, not an offset from where it began.
    CComPtr<IKvGrip> Grip(LONG i_lId, double i_dX, double i_dY) const {
        CComPtr<IKvGrip> grip = m_host.Db<IKvGrip>(DoGrip);
        grip->put_ID(i_lId);
        grip->put_Position(Pt(i_dX, i_dY));
        return grip;
    }
    // GetGrips appends to a collection the caller supplies, so the grips are unpacked into a
    // vector that the tests can count and index.
    std::vector<CComPtr<IKvGrip>> Grips(IKvDbDimDatum* i_ipDatum) const {
        CComPtr<IKvGripColl> coll = m_host.Db<IKvGripColl>(DoGripColl);
        EXPECT_EQ(Ent(i_ipDatum)->GetGrips(nullptr, coll), S_OK);
        std::vector<CComPtr<IKvGrip>> grips;
        KvCollItems<IKvGrip>(coll, grips);
        return grips;
    }
    // One property object serves for writing and for reading: a write fills key and value, and a
    // read passes an empty value for the entity to fill in.
    CComPtr<IKvDbProperty> Prop(LONG i_lKey, const CComVariant& i_Value, LONG i_lNumber = DoProperty) const {
        CComPtr<IKvDbProperty> p = m_host.Db<IKvDbProperty>(i_lNumber);
        p->put_PropKey(i_lKey);
        p->put_PropValue(i_Value);
        return p;
    }
    // The key goes in with an empty variant and the entity writes the value into the same property
    // object. The caller picks the variant's member itself, for example dblVal for key 94 and iVal
    // for key 93.
    CComVariant Read(IKvDbDimDatum* i_ipDatum, LONG i_lKey) const {
        CComPtr<IKvDbProperty> p = Prop(i_lKey, CComVariant());
        EXPECT_EQ(Ent(i_ipDatum)->GetPropVal(p), S_OK);
        CComVariant v;
        p->get_PropValue(&v);
        return v;
    }
    // In radians. The starting value -1 lies outside the range of angles the symbol keeps, so a
    // getter that wrote nothing would show up in the comparison.
    static double Angle(IKvDbDimDatum* i_ipDatum) {
        double a = -1;
        i_ipDatum->get_SymbolAng(&a);
        return a;
    }
    // The base point stays at (0, 0), with the location at (10, 0), one leader point at (1, 1) and
    // the leader's start at (-2, -2). Four different places let a test tell which points an edit
    // moved. Generate comes last so that the drawing includes both captions; it leaves the
    // location of a target where it was put.
    CComPtr<IKvDbDimDatum> Target() {
        CComPtr<IKvDbDimDatum> datum = NewDatum(DatumStyle(3.5));
        datum->put_DatumAim(kDatumAimTarget);
        datum->put_LocPt(Pt(10, 0));
        datum->put_LeadPts(Points({{1, 1}}));
        CComPtr<IKvDbRefPt> start;
        datum->get_StaRefPt(&start);
        start->SetCalcPt(Pt(-2, -2));
        datum->put_UpCaption(CComBSTR(u"A2"));
        datum->put_DownCaption(CComBSTR(u"A1"));
        EXPECT_EQ(Ent(datum)->Generate(), S_OK);
        return datum;
    }
    // A positive angle adds to the symbol's own: turning by pi/6 takes a symbol from 0 to pi/6.
    CComPtr<IMatrix> Turn(double i_dAng) const {
        CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
        mat->RotRndZ(i_dAng);
        return mat;
    }
};

// The leader flag decides which of the two points carries the grip. The start point is set to (-1,
// -2) and the base point to (4, 5), so the position proves which one was used and not just the id.
TEST_F(DatumEditTest, OneGripAtTheBasePointOrTheLeadersStart) {
    CComPtr<IKvDbDimDatum> datum = NewDatum(DatumStyle(3.5), 4, 5);
    CComPtr<IKvDbRefPt> start;
    datum->get_StaRefPt(&start);
    start->SetCalcPt(Pt(-1, -2));
    std::vector<CComPtr<IKvGrip>> grips = Grips(datum);
    ASSERT_EQ(grips.size(), 1u);
    LONG id = -1;
    CComPtr<IXYZ> at;
    grips[0]->get_ID(&id);
    grips[0]->get_Position(&at);
    EXPECT_EQ(id, 1);
    EXPECT_TRUE(Near(At(at), 4, 5));
    // Switching the flag is enough to change the grip; the symbol is not generated in between.
    datum->put_LeadLn(VARIANT_TRUE);
    grips = Grips(datum);
    ASSERT_EQ(grips.size(), 1u);
    // Emptied first, so that the next getter writes into a null pointer and the earlier point is
    // not read again by mistake.
    at.Release();
    grips[0]->get_ID(&id);
    grips[0]->get_Position(&at);
    EXPECT_EQ(id, 0);
    EXPECT_TRUE(Near(At(at), -1, -2));
    // Only the collection is required; the null first argument is accepted in the successful calls
    // above.
    EXPECT_EQ(Ent(datum)->GetGrips(nullptr, nullptr), E_INVALIDARG);
    // The grip's position follows its point; its relation is the point.
    CComPtr<IKvGrip> grip = Grip(1, 0, 0);
    BOOL valid = FALSE;
    // The grip starts at (0, 0) and has to come back at (4, 5). Id 1 is answered although the
    // leader is on and GetGrips would now offer id 0.
    EXPECT_EQ(Ent(datum)->UpdateGripPosition(CComPtr<ICoord>(m_host.Math<ICoord>(MoCoord)), grip, &valid),
              S_OK);
    EXPECT_EQ(valid, VARIANT_TRUE);
    at.Release();
    grip->get_Position(&at);
    EXPECT_TRUE(Near(At(at), 4, 5));
    CComPtr<IKvDbRelation> rel;
    EXPECT_EQ(Ent(datum)->GetReltnByGrip(Grip(0, 0, 0), &rel), S_OK);
    EXPECT_TRUE(KvIsSameUnknown(rel, start));
}

// The base point of the target goes from (0, 0) to (5, 5), so each of its other points has to
// shift by that same (5, 5). A feature takes the new base point, keeps its leader points and has
// its location worked out afresh.
TEST_F(DatumEditTest, DraggingATargetMovesItWholeAFeatureItsBasePoint) {
    CComPtr<IKvDbDimDatum> target = Target();
    BOOL valid = FALSE;
    ASSERT_EQ(Ent(target)->UpdateByGrip(nullptr, Grip(1, 5, 5), &valid), S_OK);
    EXPECT_TRUE(Near(BaseOf(target), 5, 5));
    // (10, 0) + (5, 5). The leader point and the start below follow in the same way: (1, 1)
    // becomes (6, 6) and (-2, -2) becomes (3, 3).
    EXPECT_TRUE(Near(LocOf(target), 15, 5));
    EXPECT_TRUE(Near(LeadPtsOf(target)[0], 6, 6));
    CComPtr<IKvDbRefPt> start;
    target->get_StaRefPt(&start);
    EXPECT_TRUE(Near(CalcOf(start), 3, 3));
    const std::vector<KvFrameLayoutTest::Piece> pieces = DispPieces(target);
    ASSERT_GE(pieces.size(), 2u);
    // The piece begins 2 U = 7 to the right of the moved location, 15 + 7 = 22, so the drawing was
    // made from the new points and is not the one left by Target.
    EXPECT_TRUE(Near(pieces[1].a, 22, 5)) << "regenerated";

    CComPtr<IKvDbDimDatum> feature = NewDatum(DatumStyle(3.5));
    feature->put_LeadPts(Points({{1, 1}}));
    ASSERT_EQ(Ent(feature)->UpdateByGrip(nullptr, Grip(1, 5, 5), &valid), S_OK);
    EXPECT_TRUE(Near(BaseOf(feature), 5, 5));
    EXPECT_TRUE(Near(LeadPtsOf(feature)[0], 1, 1));
    // Straight above the new base point at 5 + 6.4167 = 11.4167, since the location of a feature
    // depends on its base point.
    EXPECT_TRUE(Near(LocOf(feature), 5, 5 + T + 1.5 * U));
    // The leader's start is dragged alone.
    ASSERT_EQ(Ent(feature)->UpdateByGrip(nullptr, Grip(0, -7, -7), &valid), S_OK);
    start.Release();
    feature->get_StaRefPt(&start);
    EXPECT_TRUE(Near(CalcOf(start), -7, -7));
    EXPECT_TRUE(Near(BaseOf(feature), 5, 5));
    // A grip without a position is refused.
    CComPtr<IKvGrip> bare = m_host.Db<IKvGrip>(DoGrip);
    bare->put_ID(1);
    EXPECT_EQ(Ent(feature)->UpdateByGrip(nullptr, bare, &valid), E_INVALIDARG);
    // The refusal has to come before anything is written, so the base point is still where the
    // earlier drag put it.
    EXPECT_TRUE(Near(BaseOf(feature), 5, 5));
}

// Covers the layout of the sheet, then writing and reading through its keys. The number of
// properties in the last group depends on what the symbol aims at, while the number of groups
// stays at four.
TEST_F(DatumEditTest, ThePropertySheet) {
    struct Case {
        INT aim;
        ULONG third;
    } const cases[] = {{0, 1}, {1, 2}, {2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aim);
        CComPtr<IKvDbDimDatum> datum = NewDatum(DatumStyle(3.5));
        datum->put_DatumAim(c.aim);
        CComPtr<IUnknown> unk;
        // The collection is created empty outside the entity and filled by GetPropGroupColl, so a
        // group's index shows the order in which it was added: index 3 is the last of the symbol's
        // own.
        KvCreatePropertyGroupColl(nullptr, &unk);
        CComQIPtr<IKvDbPropertyGroupColl> groups(unk);
        ASSERT_EQ(Ent(datum)->GetPropGroupColl(groups), S_OK);
        std::vector<CComPtr<IKvDbPropertyGroup>> all;
        KvCollItems<IKvDbPropertyGroup>(groups, all);
        ASSERT_EQ(all.size(), 4u) << "the common group and the symbol's three";
        CComPtr<IKvDbPropertyColl> props;
        all[3]->GetSubProperties(&props);
        // A start value that matches none of the expected counts, so a count left unwritten cannot
        // pass, not even for the aim that expects 0.
        ULONG count = 99;
        props->GetCount(&count);
        EXPECT_EQ(count, c.third);
    }
    CComPtr<IKvDbDimDatum> datum = NewDatum(DatumStyle(3.5));
    CComPtr<IKvDbEntity> obj = Ent(datum);
    // The angle in degrees.
    ASSERT_EQ(obj->SetPropVal(Prop(94, CComVariant(90.0)), nullptr), S_OK);
    // The sheet works in degrees and the symbol stores radians, so 90 is kept as pi/2 and read
    // back as 90.
    EXPECT_DOUBLE_EQ(Angle(datum), kPi / 2);
    EXPECT_DOUBLE_EQ(Read(datum, 94).dblVal, 90.0);
    // A quarter turn swings the upright direction to the left, so the distance 6.4167 now lies
    // along negative x from the base point at the origin.
    EXPECT_TRUE(Near(LocOf(datum), -T - 1.5 * U, 0)) << "regenerated";
    // Height and scale as overrides; values that do not convert are refused.
    ASSERT_EQ(obj->SetPropVal(Prop(83, CComVariant(5.0)), nullptr), S_OK);
    ASSERT_EQ(obj->SetPropVal(Prop(84, CComVariant(2.0)), nullptr), S_OK);
    EXPECT_EQ(Read(datum, 83).dblVal, 5.0);
    EXPECT_EQ(Read(datum, 84).dblVal, 2.0);
    CComVariant stored;
    // Writing key 84 leaves an entry in the symbol's override map; the style it refers to is not
    // the place where the value goes.
    ASSERT_EQ(datum->GetOverrideProperty(kDatumOvrScale, &stored), S_OK);
    EXPECT_EQ(stored.dblVal, 2.0);
    EXPECT_TRUE(FAILED(obj->SetPropVal(Prop(84, CComVariant(u"abc")), nullptr)));
    EXPECT_TRUE(FAILED(obj->SetPropVal(Prop(94, CComVariant(u"abc")), nullptr)));
    // The refused text must leave the earlier angle in place, not a 0 from a failed conversion.
    EXPECT_DOUBLE_EQ(Angle(datum), kPi / 2);
    // Texts.
    for (LONG key : {95, 96, 97})
        ASSERT_EQ(obj->SetPropVal(Prop(key, CComVariant(key == 95   ? u"N"
                                                        : key == 96 ? u"U"
                                                                    : u"D")),
                                  nullptr),
                  S_OK);
    CComBSTR text;
    datum->get_DatumName(&text);
    EXPECT_EQ(Str(text), u"N");
    EXPECT_EQ(Str(Read(datum, 97).bstrVal), u"D");
    // The point: a free point in place of the base point's binding.
    CComPtr<IKvDbObject> line = RegisteredLine(0, 0, 10, 0);
    CComPtr<IKvDbRefPt> base;
    datum->get_BasePt(&base);
    // An empty variant stands for the argument of SetReltnObj that the test has no value for;
    // VariantInit is needed because a plain VARIANT starts with undefined contents.
    VARIANT none;
    VariantInit(&none);
    ASSERT_EQ(base->SetReltnObj(none, line), S_OK);
    CComPtr<IKvDbProperty> point = m_host.Db<IKvDbProperty>(DoPointProperty);
    point->put_PropKey(65);
    CComQIPtr<IKvDbPointProperty>(point)->SetPoint(Pt(-3, -4));
    // The base point is bound to the line when the new point arrives. Writing the coordinates
    // alone would leave that binding, so the type is checked as well as the position.
    ASSERT_EQ(obj->SetPropVal(point, nullptr), S_OK);
    LONG type = -1;
    base->get_type(&type);
    EXPECT_EQ(type, 0);
    EXPECT_TRUE(Near(BaseOf(datum), -3, -4));
    // Keys the sheet filters on.
    for (const auto& [key, want] :
         {std::pair{83L, S_OK}, {84L, S_OK}, {93L, S_OK}, {17L, S_OK}, {94L, S_FALSE}}) {
        EXPECT_EQ(Ent(datum)->FilterMatchProp(Prop(key, CComVariant())), want) << key;
    }
}

// Key 93 does not give the style itself but its index among the styles of the same owner, as a
// short. The index has meaning only while the style belongs to a table, so the test goes from no
// owner, to no style, to a table of two.
TEST_F(DatumEditTest, TheStylePlaceAmongItsOwnersStyles) {
    // No owner: the place -1, and a place chosen is refused.
    CComPtr<IKvDatumStyle> lone = DatumStyle(3.5);
    CComPtr<IKvDbDimDatum> datum = NewDatum(lone);
    EXPECT_EQ(Read(datum, 93).vt, VT_I2);
    EXPECT_EQ(Read(datum, 93).iVal, -1);
    EXPECT_TRUE(FAILED(Ent(datum)->SetPropVal(Prop(93, CComVariant(SHORT(0))), nullptr)));
    CComPtr<IKvDatumStyle> kept;
    datum->get_DatumStyle(&kept);
    // A refused place leaves the old style referenced; comparing the pointers rules out an equal
    // copy.
    EXPECT_EQ(kept.p, lone.p);
    // Without a style at all: -1 as well.
    EXPECT_EQ(Read(NewDatum(nullptr), 93).iVal, -1);
    // Two styles of a table: places 0 and 1.
    CComPtr<IUnknown> made;
    ASSERT_EQ(KvCreateStyleTable(nullptr, &made), S_OK);
    CComQIPtr<IKvDbObjMgr> table(made);
    CComPtr<IKvDatumStyle> a = DatumStyle(3.5), b = DatumStyle(5);
    a->put_Name(CComBSTR(u"A"));
    b->put_Name(CComBSTR(u"B"));
    for (IKvDatumStyle* s : {a.p, b.p}) {
        CComQIPtr<IKvDbObject> o(s);
        // The order of adding fixes the places, so A gets 0 and B gets 1.
        table->AddMember(o);
        o->SetStatus(0x40000000);
    }
    datum->put_DatumStyle(a);
    EXPECT_EQ(Read(datum, 93).iVal, 0);
    // Choosing place 1 looks up the second member of the table that owns the current style, and
    // the symbol then refers to B itself. Place 5 below is past the end of the two and is refused.
    ASSERT_EQ(Ent(datum)->SetPropVal(Prop(93, CComVariant(SHORT(1))), nullptr), S_OK);
    kept.Release();
    datum->get_DatumStyle(&kept);
    EXPECT_EQ(kept.p, b.p);
    EXPECT_EQ(Read(datum, 93).iVal, 1);
    EXPECT_TRUE(FAILED(Ent(datum)->SetPropVal(Prop(93, CComVariant(SHORT(5))), nullptr)));
}

// Checks the angle for turns and mirrors first, then the points and the scale, and last a base
// point bound to a line. A symbol on a leader keeps its angle under each matrix tried here, while
// one without a leader turns with the drawing.
TEST_F(DatumEditTest, Transforms) {
    CComPtr<IPlane> axis = m_host.Math<IPlane>(MoPlane);
    CComPtr<IVector> normal = m_host.Math<IVector>(MoVector);
    normal->PutXYZ(1, 0, 0);
    axis->Set(Pt(0, 0), normal);
    CComPtr<IMatrix> mirror = m_host.Math<IMatrix>(MoMatrix);
    // The plane passes through the origin with its normal along x, so x changes its sign and y is
    // kept.
    mirror->InitToPlnMirrorMat(axis);
    // The angles wrap at a full turn: 1.75 pi + 0.5 pi = 2.25 pi is kept as 0.25 pi. A mirror
    // about the y axis takes an angle a to 2 pi - a, so 0.25 pi gives 1.75 pi.
    struct Case {
        const char* name;
        CComPtr<IMatrix> mat;
        bool leader;
        double before, after;
    } const cases[] = {
        {"a turn without a leader", Turn(kPi / 6), false, 0.0, kPi / 6},
        {"a turn on a leader", Turn(kPi / 6), true, 0.0, 0.0},
        {"a turn past a full turn", Turn(kPi / 2), false, 1.75 * kPi, 0.25 * kPi},
        // Mirrored about the y axis a symbol standing up still stands up; one facing left faces right.
        {"a mirror about the y axis", mirror, false, 0.0, 0.0},
        {"a mirror of a turned symbol", mirror, false, 0.5 * kPi, 1.5 * kPi},
        {"a mirror of a slanted symbol", mirror, false, 0.25 * kPi, 1.75 * kPi},
        {"a mirror on a leader", mirror, true, 0.25 * kPi, 0.25 * kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimDatum> datum = NewDatum(DatumStyle(3.5), 10, 0);
        datum->put_SymbolAng(c.before);
        datum->put_LeadLn(c.leader ? VARIANT_TRUE : VARIANT_FALSE);
        ASSERT_EQ(Ent(datum)->Trans(c.mat), S_OK);
        EXPECT_NEAR(Angle(datum), c.after, 1e-12);
        // The upper bound is open: mirroring the angle 0 must give 0 and not the equal direction 2
        // pi.
        EXPECT_GE(Angle(datum), 0.0);
        EXPECT_LT(Angle(datum), 2 * kPi);
    }
    // Every point moves with the drawing; a uniform scale of 2 doubles the style's scale as an override.
    CComPtr<IKvDbDimDatum> datum = NewDatum(DatumStyle(3.5), 1, 2);
    datum->put_LeadPts(Points({{3, 4}}));
    datum->put_LocPt(Pt(5, 6));
    CComPtr<IMatrix> scale = m_host.Math<IMatrix>(MoMatrix);
    scale->InitToScaleMat(Pt(0, 0), 2.0);
    // The scale is centred on the origin, so coordinates simply double: (1, 2) becomes (2, 4) and
    // (3, 4) becomes (6, 8). The location put in as (5, 6) does not end at (10, 12), because
    // generating replaces it.
    ASSERT_EQ(Ent(datum)->Trans(scale), S_OK);
    CComVariant stored;
    ASSERT_EQ(datum->GetOverrideProperty(kDatumOvrScale, &stored), S_OK);
    EXPECT_EQ(stored.vt, VT_R8);
    EXPECT_EQ(stored.dblVal, 2.0);
    EXPECT_TRUE(Near(BaseOf(datum), 2, 4));
    EXPECT_TRUE(Near(LeadPtsOf(datum)[0], 6, 8));
    // Generated again: the symbol unit doubled.
    EXPECT_TRUE(Near(LocOf(datum), 2, 4 + 2 * (T + 1.5 * U)));
    // A bound base point keeps its binding, and the symbol is not fitted back to its line.
    CComPtr<IKvDbObject> line = RegisteredLine(0, 0, 10, 0);
    CComPtr<IKvDbRefPt> base;
    datum->get_BasePt(&base);
    VARIANT none;
    VariantInit(&none);
    // Placed on the line before binding, so the binding starts from a point that already fits.
    base->SetCalcPt(Pt(5, 0));
    ASSERT_EQ(base->SetReltnObj(none, line), S_OK);
    datum->put_SymbolAng(0);
    // Only the symbol is turned and the line stays where it is. The angle was set back to 0 just
    // before, so pi/2 is the effect of this turn alone.
    ASSERT_EQ(Ent(datum)->Trans(Turn(kPi / 2)), S_OK);
    BOOL bound = FALSE;
    base->JudgeStatus(kKvRefPtStatusBound, &bound);
    EXPECT_TRUE(bound);
    EXPECT_NEAR(Angle(datum), kPi / 2, 1e-12);
    EXPECT_EQ(Ent(datum)->Trans(nullptr), E_INVALIDARG);
}

// The source gets a value other than the default in each group of data, so that a field missed by
// CopyFrom shows as a default in the copy. The copy starts without a style and has to take over
// the one of the source.
TEST_F(DatumEditTest, Copies) {
    CComPtr<IKvDbDimDatum> source = Target();
    source->put_DatumName(CComBSTR(u"Q"));
    source->put_SymbolAng(1.0);
    source->put_PaperScale(2.0);
    source->SetOverrideProperty(kDatumOvrTxtHeight, CComVariant(4.0));
    CComPtr<IKvDbDimDatum> copy = NewDatum(nullptr);
    ASSERT_EQ(CComQIPtr<IKvDbObject>(copy)->CopyFrom(CComQIPtr<IKvDbObject>(source)), S_OK);
    INT aim = 0;
    copy->get_DatumAim(&aim);
    EXPECT_EQ(aim, kDatumAimTarget);
    CComBSTR text;
    copy->get_DownCaption(&text);
    EXPECT_EQ(Str(text), u"A1");
    EXPECT_DOUBLE_EQ(Angle(copy), 1.0);
    EXPECT_TRUE(Near(LocOf(copy), 10, 0));
    EXPECT_TRUE(Near(BaseOf(copy), 0, 0));
    EXPECT_TRUE(Near(LeadPtsOf(copy)[0], 1, 1));
    CComPtr<IKvDatumStyle> a, b;
    source->get_DatumStyle(&a);
    copy->get_DatumStyle(&b);
    EXPECT_EQ(a.p, b.p);
    EXPECT_TRUE(Impl(copy).OverrideMap().Has(kDatumOvrTxtHeight));
    // No Generate is called on the copy, so its pieces come from CopyFrom.
    EXPECT_EQ(DispPieces(copy).size(), DispPieces(source).size());
    CComPtr<IKvDbSolid> mine, theirs;
    source->get_HideBorder(&theirs);
    copy->get_HideBorder(&mine);
    EXPECT_EQ(mine.p, theirs.p) << "the border is shared";
    // The copy owns its leader points.
    CComPtr<IKvIXYZColl> p1, p2;
    source->get_LeadPts(&p1);
    copy->get_LeadPts(&p2);
    EXPECT_NE(p1.p, p2.p);
    // From a symbol never generated: no border, and none is built.
    CComPtr<IKvDbDimDatum> empty = NewDatum(nullptr);
    ASSERT_EQ(CComQIPtr<IKvDbObject>(empty)->CopyFrom(CComQIPtr<IKvDbObject>(NewDatum(DatumStyle(3.5)))),
              S_OK);
    EXPECT_EQ(Impl(empty).BlankingEnabled(), 0);
    // From a text: the common data only.
    CComPtr<IKvDbText> plain = NewText();
    EXPECT_EQ(CComQIPtr<IKvDbObject>(copy)->CopyFrom(CComQIPtr<IKvDbObject>(plain)), S_FALSE);
}

// A feature holds one searchable text, its letter at string index 0; a target holds the upper
// caption at 0 and the lower at 1. The calls share that index and a start position within the
// text, and report where the next search is to go on.
TEST_F(DatumEditTest, FindAndReplace) {
    CComPtr<IKvDbDimDatum> feature = NewDatum(DatumStyle(3.5));
    feature->put_DatumName(CComBSTR(u"A"));
    ASSERT_EQ(Ent(feature)->Generate(), S_OK);
    CComPtr<IKvDbDimDatum> target = Target();
    // A search runs from the given string on to the later ones: looking for 1 from string 0 passes
    // over A2 and is found in A1, so strNext is 1. Code -93 comes when a further match follows and
    // -94 when the one found is the last.
    struct Case {
        const char* name;
        bool target;
        const char16_t* find;
        int str;
        LONG code;
        int strNext; // -5: not written
    } const cases[] = {
        {"the feature's letter", false, u"A", 0, -94, 0},
        {"the feature has no second text", false, u"A", 1, -99, 1},
        {"no match in the letter", false, u"Z", 0, -99, -5},
        {"the upper text and more below", true, u"A", 0, -93, 0},
        {"only the lower text", true, u"1", 0, -94, 1},
        {"the lower text", true, u"A", 1, -94, 1},
        {"nowhere", true, u"Z", 0, -99, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IKvDbDimDatum* datum = c.target ? target.p : feature.p;
        // Set to -5, which is no string index, so that an output left untouched can be told from a
        // written 0.
        int strNext = -5, next = -5;
        LONG code = 0;
        CComBSTR content;
        EXPECT_EQ(
            Ent(datum)->FindText(CComBSTR(c.find), FALSE, FALSE, c.str, 0, &strNext, &next, &content, &code),
            S_OK);
        EXPECT_EQ(code, c.code);
        EXPECT_EQ(strNext, c.strNext);
    }
    // Following the walk from the start finds both texts' matches, each once.
    int str = 0, begin = 0, found = 0;
    // The bound ends the walk even if a returned position did not move on, and the count checked
    // afterwards would then not be 2.
    for (int guard = 0; guard < 10; ++guard) {
        int strNext = 0, next = 0;
        LONG code = kKvFindNone;
        CComBSTR content;
        Ent(target)->FindText(CComBSTR(u"A"), FALSE, FALSE, str, begin, &strNext, &next, &content, &code);
        if (code == kKvFindNone)
            break;
        // Counted before the test for the last match, because that result is a match too. The
        // first round finds the A of A2, the second that of A1.
        ++found;
        if (code == kKvFindMatch)
            break;
        str = strNext;
        begin = next;
    }
    EXPECT_EQ(found, 2);
    // A replacement changes the text and the drawing at once.
    int strNext = 0, next = 0;
    LONG code = 0;
    CComBSTR before, after;
    // Generate is not called afterwards: both the stored name and the text piece in the drawing
    // have to show B after this one call.
    ASSERT_EQ(Ent(feature)->ReplaceText(CComBSTR(u"A"), CComBSTR(u"B"), FALSE, FALSE, 0, 0, &strNext, &next,
                                        &before, &after, &code),
              S_OK);
    EXPECT_EQ(code, -94);
    CComBSTR name;
    feature->get_DatumName(&name);
    EXPECT_EQ(Str(name), u"B");
    const auto pieces = DispPieces(feature);
    EXPECT_TRUE(std::any_of(pieces.begin(), pieces.end(), [](const KvFrameLayoutTest::Piece& p) {
        return p.kind == KvFrameLayoutTest::Piece::Text && p.text.find(u"B") != std::u16string::npos;
    }));
    // In a target's lower text.
    ASSERT_EQ(Ent(target)->ReplaceText(CComBSTR(u"1"), CComBSTR(u"9"), FALSE, FALSE, 1, 0, &strNext, &next,
                                       &before, &after, &code),
              S_OK);
    EXPECT_EQ(code, -94);
    EXPECT_EQ(strNext, 1);
    CComBSTR down;
    target->get_DownCaption(&down);
    EXPECT_EQ(Str(down), u"A9");
    // The text piece of a string index.
    CComPtr<IKvDbObject> piece;
    ASSERT_EQ(Ent(target)->GetFindText(1, 0, &piece), S_OK);
    ASSERT_NE(piece, nullptr);
    CComBSTR contents;
    CComQIPtr<IKvDbText>(piece)->GetContents(&contents);
    EXPECT_EQ(Str(contents), u"A9");
    piece.Release();
    // An index past the feature's single text is not an error: the call succeeds and hands out
    // null, so a caller has to test the piece and not just the result.
    ASSERT_EQ(Ent(feature)->GetFindText(1, 0, &piece), S_OK);
    EXPECT_EQ(piece, nullptr);
}

} // namespace
