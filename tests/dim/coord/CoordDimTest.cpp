// The coordinate dimensions as entities: made by class id with their defaults, the coordinate measured in
// the user system, SetPara refusing null input with nothing changed, records saved and loaded byte for
// byte, copies, and transforms that turn the user axes with the drawing.
#include "host/idl/IMatrix.h"
#include "host/idl/IPlane.h"
#include "host/qel/QelDbDimensions.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/coord/CKvDbDimCoord.h"
#include "src/dim/coord/CKvDbDimHolePos.h"
#include "src/dim/coord/CKvDbDimOriAlign.h"
#include "src/dim/coord/CKvDbDimOrigin.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/base/DimRecordBytes.h"
#include "tests/dim/coord/CoordDimFixture.h"

#include <cmath>

namespace {

using CoordDimTest = KvCoordDimTest;

struct KindRow {
    const char* name;
    CLSID clsid;
    LONG type;
    CLSID wrapper;
};
const KindRow kKinds[] = {
    {"coordinate", CLSID_KvDbDimCoord, kDimTypeCoord, QelDbDimCoord::kWrapperClassID},
    {"hole position", CLSID_KvDbDimHolePos, kDimTypeHolePos, QelDbDimHolePos::kWrapperClassID},
    {"aligned", CLSID_KvDbDimOriAlign, kDimTypeOriAlign, QelDbDimOriAlign::kWrapperClassID},
    {"origin", CLSID_KvDbDimOrigin, kDimTypeOrigin, QelDbDimOrigin::kWrapperClassID},
};

TEST_F(CoordDimTest, EachKindStartsWithTheCoordinateDefaults) {
    for (const KindRow& k : kKinds) {
        SCOPED_TRACE(k.name);
        CComPtr<IKvDbDimCoordBase> dim;
        ASSERT_EQ(KvCreateByClsid(k.clsid, &dim), S_OK);
        LONG l = -7;
        double d = -7;
        VARIANT_BOOL vb = 7;
        EXPECT_EQ(dim->GetType(&l), S_OK);
        EXPECT_EQ(l, k.type);
        dim->get_Direction(&l);
        EXPECT_EQ(l, 1);
        dim->get_UCSAngle(&d);
        EXPECT_EQ(d, 0.0);
        dim->get_SignFlag(&l);
        EXPECT_EQ(l, 0);
        dim->get_OriArrow(&l);
        EXPECT_EQ(l, 0);
        dim->get_DrawOriPt(&vb);
        EXPECT_EQ(vb, 0);
        dim->put_SignFlag(5);
        dim->get_SignFlag(&l);
        EXPECT_EQ(l, 1);
        dim->get_OriArrow(&l);
        EXPECT_EQ(l, 0);
        QelObject* wrapper = nullptr;
        ASSERT_EQ(CComQIPtr<IKvQelObject>(dim)->CreateQelWrapper(&wrapper), S_OK);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->GetWrapperClassID(), k.wrapper);
        delete wrapper;
    }
    CComPtr<IKvDbDimOriAlign> align;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimOriAlign, &align), S_OK);
    LONG on = -1;
    align->get_DimLnOn(&on);
    EXPECT_EQ(on, 0);
    align->get_ArrowOn(&on);
    EXPECT_EQ(on, 0);
    // IsBiText takes -1 and 0 only.
    CComPtr<IKvDbDimOrigin> origin;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimOrigin, &origin), S_OK);
    VARIANT_BOOL bi = 7;
    origin->put_IsBiText(1);
    origin->get_IsBiText(&bi);
    EXPECT_EQ(bi, VARIANT_FALSE);
    origin->put_IsBiText(VARIANT_TRUE);
    origin->get_IsBiText(&bi);
    EXPECT_EQ(bi, VARIANT_TRUE);
    EXPECT_EQ(origin->put_UCSOrign(nullptr), E_INVALIDARG);
}

TEST_F(CoordDimTest, TheMeasuringKindsShowTheUserCoordinate) {
    struct Case {
        double fx, fy, angle;
        LONG direction, sign;
        double value;
    };
    const Case cases[] = {
        {3, -4, 0, 1, 0, -4}, {3, -4, 0, 2, 0, 3},      {3, -4, 0, 1, 1, 4},
        {3, -4, 0, 2, 1, 3},  {0, 5, kHalfPi, 2, 0, 5}, {0, 5, kHalfPi, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fx << "," << c.fy << " direction " << c.direction << " sign "
                                        << c.sign << " angle " << c.angle);
        Place at;
        at.fx = c.fx;
        at.fy = c.fy;
        at.lx = c.fx + 5;
        at.ly = c.fy + 5;
        at.angle = c.angle;
        at.direction = c.direction;
        at.sign = c.sign;
        CComPtr<IKvDbDimension> dims[] = {CComQIPtr<IKvDbDimension>(NewCoord(at)),
                                          CComQIPtr<IKvDbDimension>(NewHolePos(at)),
                                          CComQIPtr<IKvDbDimension>(NewOriAlign(at, 0, 0))};
        for (IKvDbDimension* dim : dims) {
            EXPECT_NEAR(Value(dim), c.value, 1e-9);
            ASSERT_EQ(Ent(dim)->Generate(), S_OK);
            EXPECT_NEAR(Value(dim), c.value, 1e-9);
        }
    }
    // Direction 0: the coordinate dimension's ordinate line towards its guide point chooses the axis on
    // which the two lie farther apart; the other kinds measure nothing then.
    struct Chosen {
        double fx, fy, value;
    } const chosen[] = {{40, 5, 5}, {30, 5, 30}};
    for (const Chosen& c : chosen) {
        Place at;
        at.fx = c.fx;
        at.fy = c.fy;
        at.direction = 0;
        EXPECT_DOUBLE_EQ(Value(NewCoord(at)), c.value) << c.fx;
        EXPECT_DOUBLE_EQ(Value(NewHolePos(at)), 0) << c.fx;
    }
    // A user origin set through the measuring kinds' setter measures again; a null one is ignored.
    Place at;
    CComPtr<IKvDbDimCoord> dim = NewCoord(at);
    EXPECT_DOUBLE_EQ(Value(dim), 3);
    EXPECT_EQ(dim->put_UCSOrign(Pt(0, 1)), S_OK);
    EXPECT_DOUBLE_EQ(Value(dim), 2);
    EXPECT_EQ(dim->put_UCSOrign(nullptr), S_OK);
    EXPECT_DOUBLE_EQ(Value(dim), 2);
    // The origin form keeps the value it was given.
    CComPtr<IKvDbDimOrigin> origin = NewOrigin(at, 42.5);
    ASSERT_EQ(Ent(origin)->Generate(), S_OK);
    EXPECT_DOUBLE_EQ(Value(origin), 42.5);
}

// SetPara once took the caller's reference point itself, emptied it for a null one and never checked the
// other points or the style; each is refused now with the record as it was.
TEST_F(CoordDimTest, SetParaRefusesNullInputWithNothingChanged) {
    Place at;
    CComPtr<IKvDbDimCoord> coord = NewCoord(at);
    CComPtr<IKvDbDimHolePos> hole = NewHolePos(at);
    CComPtr<IKvDbDimOriAlign> align = NewOriAlign(at, 1, 1);
    CComPtr<IKvDbDimOrigin> origin = NewOrigin(at, 4);
    const std::vector<BYTE> before[] = {Saved(coord), Saved(hole), Saved(align), Saved(origin)};
    CComPtr<IKvDbRefPt> sta = RefPt(1, 1);
    CComPtr<IXYZ> p = Pt(1, 1);
    for (int missing = 0; missing < 4; ++missing) {
        SCOPED_TRACE(missing);
        IKvDbRefPt* s = missing == 0 ? nullptr : sta.p;
        IXYZ* l = missing == 1 ? nullptr : p.p;
        IXYZ* o = missing == 2 ? nullptr : p.p;
        IKvDimStyle* st = missing == 3 ? nullptr : m_ipDim.p;
        EXPECT_EQ(coord->SetPara(s, l, o, 0, 0, nullptr, 0, st, nullptr, 1, 0, nullptr, nullptr, nullptr),
                  E_INVALIDARG);
        EXPECT_EQ(hole->SetPara(s, l, o, 0, 0, nullptr, st, nullptr, 1, 0, nullptr, nullptr, nullptr),
                  E_INVALIDARG);
        EXPECT_EQ(
            align->SetPara(p, s, l, o, 0, 0, nullptr, 0, 0, 0, st, nullptr, 1, 0, nullptr, nullptr, nullptr),
            E_INVALIDARG);
        EXPECT_EQ(origin->SetPara(s, l, 0, o, 0, 0, nullptr, st, nullptr, nullptr, nullptr, nullptr),
                  E_INVALIDARG);
    }
    EXPECT_EQ(align->SetPara(nullptr, sta, p, p, 0, 0, nullptr, 0, 0, 0, m_ipDim, nullptr, 1, 0, nullptr,
                             nullptr, nullptr),
              E_INVALIDARG);
    EXPECT_EQ(Saved(coord), before[0]);
    EXPECT_EQ(Saved(hole), before[1]);
    EXPECT_EQ(Saved(align), before[2]);
    EXPECT_EQ(Saved(origin), before[3]);
    // The feature point takes the given point's definition and stays the dimension's own.
    CComPtr<IKvDbRefPt> held, given = RefPt(6, 6);
    coord->get_StaPt(&held);
    ASSERT_EQ(
        coord->SetPara(given, p, p, 0, 0, nullptr, 0, m_ipDim, nullptr, 1, 0, nullptr, nullptr, nullptr),
        S_OK);
    CComPtr<IKvDbRefPt> after;
    coord->get_StaPt(&after);
    EXPECT_EQ(after.p, held.p);
    EXPECT_NE(after.p, given.p);
    EXPECT_TRUE(XYNear(FeatureOf(coord), 6, 6));
}

// Without a working style the text and the pieces cannot be made: RegenText and Generate refuse with the
// dimension unchanged.
TEST_F(CoordDimTest, NoWorkingStyleRefusesGenerateAndRegenText) {
    for (const KindRow& k : kKinds) {
        SCOPED_TRACE(k.name);
        CComPtr<IKvDbDimCoordBase> dim;
        ASSERT_EQ(KvCreateByClsid(k.clsid, &dim), S_OK);
        dim->put_StaPt(RefPt(3, 4));
        dim->put_Value(9);
        const std::vector<BYTE> before = Saved(dim);
        CComBSTR text;
        EXPECT_EQ(dim->RegenText(&text), E_FAIL);
        EXPECT_EQ(Ent(dim)->Generate(), E_FAIL);
        EXPECT_EQ(Saved(dim), before);
        EXPECT_DOUBLE_EQ(Value(dim), 9);
    }
}

} // namespace
