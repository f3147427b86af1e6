// The centre-hole symbol as an entity: made by class id with its defaults and its type, its accessors, its
// own text apart from the dimension's, its record (laid out field by field, loaded byte for byte, every cut
// and damaged byte refused), copies, transforms that turn its angle, relations and the check of its start
// point, and its property group of the start point and the angle in degrees.
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IMatrix.h"
#include "host/qel/QelDbDimensions.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/coord/CKvDbDimCenterHole.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/base/DimRecordBytes.h"
#include "tests/dim/coord/CenterHoleFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using CenterHoleTest = KvCenterHoleTest;

// The position of the bytes in the record, or -1.
long Find(const std::vector<BYTE>& i_Record, const std::vector<BYTE>& i_Bytes) {
    // std::search gives the first match, so bytes that occur twice are reported at their earlier
    // place. An empty i_Bytes matches at once and gives 0, not -1.
    const auto it = std::search(i_Record.begin(), i_Record.end(), i_Bytes.begin(), i_Bytes.end());
    return it == i_Record.end() ? -1 : static_cast<long>(it - i_Record.begin());
}

// GetType wrote nothing, so that a caller read its own variable; it now gives the symbol's type 20.
TEST_F(CenterHoleTest, ANewSymbolIsTypeTwentyWithItsDefaults) {
    CComPtr<IKvDbDimCenterHole> dim;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimCenterHole, &dim), S_OK);
    // The start value 42 is not the expected type, so a getter that returns S_OK without writing
    // is caught by the next check. The -1 for the form and the 7 for the arrow below serve the
    // same end.
    LONG type = 42;
    EXPECT_EQ(dim->GetType(&type), S_OK);
    EXPECT_EQ(type, kDimTypeCenterHole);
    CComBSTR category;
    ASSERT_EQ(Ent(dim)->GetCategoryName(&category), S_OK);
    EXPECT_EQ(std::u16string(category.m_str), u"Centre hole");
    INT manner = -1;
    dim->get_Manner(&manner);
    EXPECT_EQ(manner, 0);
    VARIANT_BOOL arrow = 7;
    dim->get_DrawArrow(&arrow);
    EXPECT_EQ(arrow, VARIANT_FALSE);
    EXPECT_EQ(AngleOf(dim), 0.0);
    CComBSTR text;
    ASSERT_EQ(dim->get_Text(&text), S_OK);
    // SysStringLen gives 0 for a null BSTR as well as for an empty one, so either form of "no
    // text" passes.
    EXPECT_EQ(SysStringLen(text), 0u);
    CComPtr<IKvDbRefPt> start;
    ASSERT_EQ(dim->get_RefStartPoint(&start), S_OK);
    EXPECT_NE(start, nullptr);
    QelObject* wrapper = nullptr;
    // The wrapper comes back as a raw pointer that the caller owns, hence the delete below. The
    // class id check is an EXPECT, so a mismatch there still reaches the delete.
    ASSERT_EQ(CComQIPtr<IKvQelObject>(dim)->CreateQelWrapper(&wrapper), S_OK);
    ASSERT_NE(wrapper, nullptr);
    EXPECT_EQ(wrapper->GetWrapperClassID(), QelDbDimCenterHole::kWrapperClassID);
    delete wrapper;
    EXPECT_EQ(CComQIPtr<IKvQelObject>(dim)->CreateQelWrapper(nullptr), E_INVALIDARG);
}

TEST_F(CenterHoleTest, AccessorsStoreAndCopyAsTheyShould) {
    CComPtr<IKvDbDimCenterHole> dim = NewHole(kCenterHoleV, 0.0, u"");
    dim->put_Manner(7);
    INT manner = 0;
    dim->get_Manner(&manner);
    EXPECT_EQ(manner, 7) << "any form is kept";
    VARIANT_BOOL arrow = 0;
    // The refused 1 goes in before VARIANT_TRUE. In the other order the flag would already be set,
    // and a setter that took any non-zero value would go unnoticed.
    dim->put_DrawArrow(1);
    dim->get_DrawArrow(&arrow);
    EXPECT_EQ(arrow, VARIANT_FALSE) << "1 is neither -1 nor 0";
    dim->put_DrawArrow(VARIANT_TRUE);
    dim->get_DrawArrow(&arrow);
    EXPECT_EQ(arrow, VARIANT_TRUE);
    // Two checks together show a copy by value: the pointer handed back differs from the one
    // given, while the coordinates are still (3, 4).
    CComPtr<IKvDbRefPt> given = RefPt(3, 4), held;
    ASSERT_EQ(dim->put_RefStartPoint(given), S_OK);
    dim->get_RefStartPoint(&held);
    EXPECT_NE(held.p, given.p) << "copied into the symbol's own point";
    CComPtr<IXYZ> at;
    held->GetCalcPt(VARIANT_FALSE, &at);
    EXPECT_TRUE(XYNear(At(at), 3, 4));
    // The symbol's text is its own: the dimension's text field keeps its default.
    ASSERT_EQ(dim->put_Text(CComBSTR(u"A4/8.5")), S_OK);
    CComBSTR text;
    dim->get_Text(&text);
    EXPECT_EQ(std::u16string(text.m_str), u"A4/8.5");
    // A null text is accepted and clears the text, unlike a null start point, which is refused
    // below.
    ASSERT_EQ(dim->put_Text(nullptr), S_OK);
    // An out BSTR is written over without being freed by the callee, so the old string is released
    // before the variable is passed again.
    text.Empty();
    dim->get_Text(&text);
    EXPECT_EQ(SysStringLen(text), 0u);

    // The saved record serves as a picture of the whole stored state. Comparing it after the two
    // refused calls shows that neither the null point nor the NaN angle left a partial change.
    const std::vector<BYTE> before = Saved(dim);
    EXPECT_EQ(dim->put_RefStartPoint(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_Angle(std::nan("")), E_INVALIDARG);
    EXPECT_EQ(Saved(dim), before);
    EXPECT_EQ(dim->get_Manner(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_DrawArrow(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_RefStartPoint(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_Angle(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_Text(nullptr), E_INVALIDARG);
}

TEST_F(CenterHoleTest, TheRecordIsLaidOutFieldByFieldAfterTheCommonRecord) {
    // The cases include a form outside the named ones (9) and a negative angle. Both are expected
    // back unchanged: -1.25 is not brought into the range from 0 to 2 pi.
    struct Case {
        const char* name;
        INT manner;
        VARIANT_BOOL arrow;
        double angle;
        const char16_t* text;
    } cases[] = {
        {"designation", kCenterHoleDesignation, VARIANT_TRUE, 0.75, u"M6^/A"},
        {"empty text", kCenterHoleV, VARIANT_FALSE, 2.5, u""},
        {"any form", 9, VARIANT_FALSE, -1.25, u"B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimCenterHole> dim = NewHole(c.manner, c.angle, c.text, RefPt(1.5, -2.25));
        dim->put_DrawArrow(c.arrow);
        const std::vector<BYTE> record = Saved(dim);
        // The expected block is built by hand: 4 bytes for the form, 1 for the arrow, 8 for the
        // angle, then the text and a free start point. The arrow is VARIANT_TRUE (-1) in memory
        // but a single byte 1 in the record.
        KvRecordBytes fields;
        fields.I32(c.manner)
            .Raw({BYTE(c.arrow == VARIANT_TRUE ? 1 : 0)})
            .F64(c.angle)
            .Str(c.text)
            .FreeRefPt(1.5, -2.25);
        // The block is searched for instead of read at a fixed offset, so the test does not depend
        // on the length of the common record. A result of 0 would mean that nothing stands before
        // it, and -1 that a field is missing or out of order.
        const long at = Find(record, fields.Bytes());
        ASSERT_GT(at, 0) << "the fields in their order";
        // This is skipped for an empty text, because its bytes could also match the dimension's
        // own empty text in the common record.
        if (*c.text != u'\0')
            EXPECT_EQ(Find(std::vector<BYTE>(record.begin(), record.begin() + at),
                           KvRecordBytes().Str(c.text).Bytes()),
                      -1)
                << "the common record holds the dimension's own (empty) text";
        CComPtr<IKvDbDimCenterHole> loaded;
        KvCreateByClsid(CLSID_KvDbDimCenterHole, &loaded);
        Obj(loaded)->Validate(TRUE, nullptr);
        ASSERT_EQ(LoadInto(loaded, record), S_OK);
        // Saving the loaded symbol must give back the same bytes, so a field that was dropped or
        // normalised on loading would show here.
        EXPECT_EQ(Saved(loaded), record);
        CComBSTR text;
        loaded->get_Text(&text);
        // An empty text may come back as a null BSTR, and a u16string must not be built from a
        // null pointer.
        EXPECT_EQ(std::u16string(text.m_str != nullptr ? text.m_str : u""), c.text);
    }
}

// A DrawArrow byte other than 0 or 1 was kept as read, so that the getter answered nothing; it loads as 1.
TEST_F(CenterHoleTest, ARecordRefusedOrStrangeLeavesTheSymbolSound) {
    CComPtr<IKvDbDimCenterHole> dim = NewHole(kCenterHoleDesignation, 0.5, u"M6^/A", RefPt(2, 3));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<BYTE> first = Saved(dim);
    // These 13 bytes (form, arrow 0, angle) only locate the symbol's own block. The damage below
    // is then placed relative to its start.
    KvRecordBytes head;
    head.I32(kCenterHoleDesignation).Raw({0}).F64(0.5);
    const long at = Find(first, head.Bytes());
    ASSERT_GT(at, 0);
    std::vector<BYTE> two = first;
    // The arrow byte comes right after the 4-byte form, hence the offset 4.
    two[static_cast<std::size_t>(at) + 4] = 2;
    CComPtr<IKvDbDimCenterHole> target;
    KvCreateByClsid(CLSID_KvDbDimCenterHole, &target);
    Obj(target)->Validate(TRUE, nullptr);
    // The record of the untouched target is the state to return to. It is loaded again after the
    // strange arrow byte was accepted, so that the refusals below start from a known state.
    const std::vector<BYTE> pristine = Saved(target);
    ASSERT_EQ(LoadInto(target, two), S_OK);
    VARIANT_BOOL arrow = 7;
    target->get_DrawArrow(&arrow);
    EXPECT_EQ(arrow, VARIANT_TRUE);
    ASSERT_EQ(LoadInto(target, pristine), S_OK);

    // A text length running past the block, every cut and damaged bytes are refused with nothing changed.
    std::vector<BYTE> longText = first;
    // The text length follows the form, the arrow and the angle: 4 + 1 + 8 = 13. The bytes FF FF
    // FF 10 read as 0x10FFFFFF, or 285212671. That is positive even as a signed number, so a test
    // for a negative length alone would not refuse it.
    const std::size_t len = static_cast<std::size_t>(at) + 13;
    for (std::size_t i = 0; i < 4; ++i)
        longText[len + i] = BYTE(i == 3 ? 0x10 : 0xFF);
    EXPECT_TRUE(FAILED(LoadInto(target, longText)));
    EXPECT_EQ(Saved(target), pristine);
    ExpectEveryCutRefused(target, first, pristine, 7, 80);
    ExpectDamageRefused(target, first, pristine, 48, 300);
}

TEST_F(CenterHoleTest, CopiesComeOnlyFromCentreHoleSymbols) {
    // The source differs from the target below in form, angle and text, so a field left out of the
    // copy keeps its old value and fails its check.
    CComPtr<IKvDbDimCenterHole> src = NewHole(kCenterHoleBarredV, 1.25, u"A2", RefPt(7, 8));
    src->put_DrawArrow(VARIANT_TRUE);
    CComPtr<IKvDbDimCenterHole> dim = NewHole(kCenterHoleV, 0.0, u"");
    ASSERT_EQ(Obj(dim)->CopyFrom(Obj(src)), S_OK);
    INT manner = 0;
    dim->get_Manner(&manner);
    EXPECT_EQ(manner, kCenterHoleBarredV);
    VARIANT_BOOL arrow = VARIANT_FALSE;
    dim->get_DrawArrow(&arrow);
    EXPECT_EQ(arrow, VARIANT_TRUE);
    EXPECT_EQ(AngleOf(dim), 1.25);
    CComBSTR text;
    dim->get_Text(&text);
    EXPECT_EQ(std::u16string(text.m_str), u"A2");
    CComPtr<IKvDbRefPt> mine, theirs;
    dim->get_RefStartPoint(&mine);
    src->get_RefStartPoint(&theirs);
    // Each symbol must own its start point. With a shared one, moving the copy would move the
    // source too.
    EXPECT_NE(mine.p, theirs.p);
    CComPtr<IXYZ> at;
    mine->GetCalcPt(VARIANT_FALSE, &at);
    EXPECT_TRUE(XYNear(At(at), 7, 8));
    CComPtr<IKvDbDimLinear> linear = NewLinear(0, 0, 30, 0, 15, 10);
    const std::vector<BYTE> before = Saved(dim);
    // S_FALSE is a success code, so SUCCEEDED does not tell this refusal from a copy; callers have
    // to compare with S_OK. A null source is an error instead.
    EXPECT_EQ(Obj(dim)->CopyFrom(Obj(linear)), S_FALSE);
    EXPECT_EQ(Saved(dim), before) << "not even the common part";
    EXPECT_EQ(Obj(dim)->CopyFrom(nullptr), E_INVALIDARG);
}

TEST_F(CenterHoleTest, TransformsTurnTheAngleOfTheVButNotOfTheDesignation) {
    const double a = 0.5, r = 1.0;
    enum Op { Rotate, Mirror, Scale };
    // All cases start at (0, 4) with the angle 0.5. Turning by 1 rad moves the point to about
    // (-3.366, 2.161). The mirror leaves it in place because it lies on the axis, so there only
    // the angle can change: pi - 0.5 for the V, still 0.5 for the designation.
    struct Case {
        const char* name;
        INT manner;
        Op op;
        double angle;
        XYZ start;
    } cases[] = {
        {"rotated V", kCenterHoleV, Rotate, a + r, {-4 * std::sin(r), 4 * std::cos(r), 0}},
        // Mirrored in the y axis (m = pi/2): 2m - a.
        {"mirrored V", kCenterHoleBarredV, Mirror, kPi - a, {0, 4, 0}},
        {"rotated designation", kCenterHoleDesignation, Rotate, a, {-4 * std::sin(r), 4 * std::cos(r), 0}},
        {"mirrored designation", kCenterHoleDesignation, Mirror, a, {0, 4, 0}},
        {"scaled V", kCenterHoleV, Scale, a, {0, 8, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimCenterHole> dim = NewHole(c.manner, a, u"A", RefPt(0, 4));
        // Generated first, so that there are display pieces to lose: the check after Trans expects
        // them to be gone.
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
        mat->InitToXYPlnMat();
        // The mirror is written as a scaling by -1 in x and 1 in y and z about the origin, which
        // reflects in the y axis.
        if (c.op == Scale)
            mat->InitToScaleMat(Pt(0, 0), 2.0);
        else if (c.op == Mirror)
            mat->SetScaleByPt(Pt(0, 0), -1.0, 1.0, 1.0);
        else
            mat->RotRndZ(r);
        ASSERT_EQ(Ent(dim)->Trans(mat), S_OK);
        EXPECT_NEAR(AngleOf(dim), c.angle, 1e-9);
        EXPECT_TRUE(DispPieces(dim).empty());
        CComPtr<IKvDbRefPt> start;
        dim->get_RefStartPoint(&start);
        CComPtr<IXYZ> at;
        start->GetCalcPt(VARIANT_FALSE, &at);
        EXPECT_TRUE(XYNear(At(at), c.start.x, c.start.y));
        CComVariant over;
        // The comparison works both ways: scaling must record a scale override, and turning or
        // mirroring must not.
        EXPECT_EQ(dim->GetOverrideProperty(kDimOvrScale, &over) == S_OK, c.op == Scale);
    }
    EXPECT_EQ(Ent(NewHole(kCenterHoleV, a, u"")).p->Trans(nullptr), E_INVALIDARG);
}

// AssertValid tells a start point whose bound object is gone.
TEST_F(CenterHoleTest, TheStartPointIsARelationAndIsChecked) {
    CComPtr<IKvDbObject> line = Line(0, 0, 10, 0);
    CComPtr<IKvDbRefPt> start = RefPt(15, 0);
    Bind(start, line);
    CComPtr<IKvDbDimCenterHole> dim = NewHole(kCenterHoleV, 0.0, u"", start);
    CComPtr<IKvDbReltnColl> rels = m_host.Db<IKvDbReltnColl>(DoReltnColl);
    ASSERT_EQ(Obj(dim)->GetRelations(static_cast<LONG>(0x80000000u), rels), S_OK);
    ULONG count = 0;
    rels->GetCount(&count);
    // At least one and not exactly one, since the common part of the dimension may add relations
    // of its own.
    EXPECT_GE(count, 1u);
    BOOL relate = FALSE;
    ASSERT_EQ(Obj(dim)->IsDirectRelateTo(static_cast<LONG>(0x80000000u), line, &relate), S_OK);
    EXPECT_TRUE(relate);
    EXPECT_EQ(Obj(dim)->AssertValid(), S_OK);
    // The loss of the line is imitated by clearing the object pointer in its PID while the line
    // itself stays alive. The pointer is put back before the smart pointers let go, and the check
    // between is an EXPECT so that the restore is reached even when it fails.
    PID* pid = CPIDManager::GetSelfPID(line);
    IKvDbObject* object = pid->m_pObject;
    pid->m_pObject = nullptr;
    EXPECT_EQ(Obj(dim)->AssertValid(), S_FALSE);
    pid->m_pObject = object;
}

TEST_F(CenterHoleTest, ThePropertyGroupShowsTheStartPointAndTheAngleInDegrees) {
    CComPtr<IKvDbDimCenterHole> dim = NewHole(kCenterHoleV, kPi / 2, u"A", RefPt(3, 4));
    const OwnPropGroup group = LastPropGroup(dim);
    EXPECT_EQ(group.name, u"Position");
    // Comparing whole vectors checks the order too: the start point (65) comes before the angle
    // (90).
    EXPECT_EQ(group.Keys(), (std::vector<LONG>{65, 90}));
    CComPtr<IKvDbProperty> angle = Prop(90, CComVariant());
    ASSERT_EQ(Ent(dim)->GetPropVal(angle), S_OK);
    CComVariant v;
    angle->get_PropValue(&v);
    EXPECT_EQ(v.vt, VT_R8);
    EXPECT_NEAR(v.dblVal, 90.0, 1e-12);
    // The start point travels in a point property and is read through IKvDbPointProperty, while
    // the angle is a plain VT_R8 value in the variant.
    CComPtr<IKvDbProperty> point = m_host.Db<IKvDbProperty>(DoPointProperty);
    point->put_PropKey(65);
    ASSERT_EQ(Ent(dim)->GetPropVal(point), S_OK);
    CComPtr<IXYZ> at;
    CComQIPtr<IKvDbPointProperty>(point)->GetPoint(&at);
    EXPECT_TRUE(XYNear(At(at), 3, 4));

    // Degrees are turned into radians on the way in: 45 is stored as pi / 4, about 0.785.
    ASSERT_EQ(Ent(dim)->SetPropVal(Prop(90, CComVariant(45.0)), nullptr), S_OK);
    EXPECT_NEAR(AngleOf(dim), kPi / 4, 1e-12);
    EXPECT_FALSE(DispPieces(dim).empty()) << "regenerated";
    // A new start point comes in free and nothing is regenerated.
    CComPtr<IKvDbObject> line = Line(0, 0, 10, 0);
    CComPtr<IKvDbRefPt> held;
    dim->get_RefStartPoint(&held);
    Bind(held, line);
    // The display is emptied first, so any piece found after SetPropVal could come only from a
    // regeneration.
    Ent(dim)->ClearDispData();
    CComQIPtr<IKvDbPointProperty>(point)->SetPoint(Pt(-6, 5));
    ASSERT_EQ(Ent(dim)->SetPropVal(point, nullptr), S_OK);
    EXPECT_TRUE(DispPieces(dim).empty());
    LONG type = -1;
    // The pointer was fetched before the change and still shows the new state, type 0 (free) at
    // (-6, 5). The value is thus written into the symbol's existing point, which is not replaced
    // by another.
    held->get_type(&type);
    EXPECT_EQ(type, 0);
    CComPtr<IXYZ> moved;
    held->GetCalcPt(VARIANT_FALSE, &moved);
    EXPECT_TRUE(XYNear(At(moved), -6, 5));

    const std::vector<BYTE> before = Saved(dim);
    // A text that is no number cannot become an angle; it is refused and the record stays as it
    // was.
    EXPECT_EQ(Ent(dim)->SetPropVal(Prop(90, CComVariant(CComBSTR(u"steep"))), nullptr), E_INVALIDARG);
    EXPECT_EQ(Saved(dim), before);
}

} // namespace
