// The taper and pitch symbols as entities: made by class id with their defaults and wrappers, set all at once
// (a refused call changes nothing, the given reference points are copied), their accessors, their record
// (saved, loaded byte for byte, every cut and damaged byte refused), copies between the two kinds,
// transforms, relations, the check of their points, grips and the editing rules of the end point and the
// text, and their property group.
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IMatrix.h"
#include "host/qel/QelDbDimensions.h"
#include "platform/com/CComBSTR.h"
#include "src/dim/coord/CKvDbDimPitch.h"
#include "src/dim/coord/CKvDbDimTaper.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/base/DimRecordBytes.h"
#include "tests/dim/coord/TaperSymbolFixture.h"

#include <algorithm>
#include <cmath>

namespace {

using TaperSymbolTest = KvTaperSymbolTest;

// The table drives one body for both class ids, and both objects are handled through
// IKvDbDimTaper. The query for IKvDbDimPitch is therefore what tells them apart: the pitch must
// answer it and the taper must not.
TEST_F(TaperSymbolTest, BothKindsStartWithTheirDefaultsAndOwnWrappers) {
    struct Case {
        const char* name;
        CLSID clsid;
        LONG type;
        const char16_t* category;
        bool pitchFace;
        GUID wrapper;
    } cases[] = {
        {"taper", CLSID_KvDbDimTaper, kDimTypeTaper, u"Taper symbol", false, QelDbDimTaper::kWrapperClassID},
        {"pitch", CLSID_KvDbDimPitch, kDimTypePitch, u"Pitch", true, QelDbDimPitch::kWrapperClassID},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimTaper> dim;
        ASSERT_EQ(KvCreateByClsid(c.clsid, &dim), S_OK);
        LONG l = -1;
        EXPECT_EQ(dim->GetType(&l), S_OK);
        EXPECT_EQ(l, c.type);
        CComBSTR category;
        ASSERT_EQ(Ent(dim)->GetCategoryName(&category), S_OK);
        EXPECT_EQ(std::u16string(category.m_str), c.category);
        EXPECT_EQ(CComQIPtr<IKvDbDimPitch>(dim) != nullptr, c.pitchFace);
        dim->get_SymbolDir(&l);
        EXPECT_EQ(l, 0);
        EXPECT_EQ(QuadrantOf(dim), 1);
        // The value 7 is neither VARIANT_TRUE (-1) nor VARIANT_FALSE (0), so the comparison below
        // passes only if the getter really wrote the default. The -1.0 put into the angle does the
        // same job for an expected 0.0.
        VARIANT_BOOL lead = 7;
        dim->get_HasLeadLine(&lead);
        EXPECT_EQ(lead, VARIANT_FALSE);
        double ang = -1.0;
        dim->get_TxtAng(&ang);
        EXPECT_EQ(ang, 0.0);
        // The wrapper comes back as a plain pointer which the test owns, so it is deleted by hand
        // at the end of the pass. The class id is read before that, while the object still exists.
        QelObject* wrapper = nullptr;
        ASSERT_EQ(CComQIPtr<IKvQelObject>(dim)->CreateQelWrapper(&wrapper), S_OK);
        ASSERT_NE(wrapper, nullptr);
        EXPECT_EQ(wrapper->GetWrapperClassID(), c.wrapper);
        delete wrapper;
    }
}

// The frame flag that sets the gap comes from the style passed in for the taper and from the working style
// (with the dimension's own overrides) for the pitch.
TEST_F(TaperSymbolTest, SetParaLaysGapSymbolGapAndTextAlongTheAngle) {
    struct Case {
        const char* name;
        bool pitch, styleFramed, overrideFramed;
        double angle;
        bool framed;
    } cases[] = {
        {"taper", false, false, false, 0.0, false},
        {"taper, framed style", false, true, false, kPi / 6, true},
        {"taper, framed override", false, false, true, 0.0, false},
        {"pitch", true, false, false, kPi, false},
        {"pitch, framed override", true, false, true, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The style belongs to the fixture and is shared by all passes, so the frame flag is
        // written in both directions. Setting it only when true would leave the second case's
        // frame on for the three cases after it and widen their expected gaps.
        m_ipDim->SetDrawTxtFrm(c.styleFramed ? VARIANT_TRUE : VARIANT_FALSE);
        CComPtr<IKvDbDimTaper> dim;
        ASSERT_EQ(KvCreateByClsid(c.pitch ? CLSID_KvDbDimPitch : CLSID_KvDbDimTaper, &dim), S_OK);
        if (c.overrideFramed)
            dim->SetOverrideProperty(kDimOvrDrawTxtFrm, CComVariant(SHORT(-1)));
        ASSERT_EQ(dim->SetPara(RefPt(0, 0), Pt(10, 20), c.angle, 1, 2, VARIANT_TRUE, 12.0, nullptr, m_ipDim,
                               RefPt(0, -5), CComBSTR(u"1:"), nullptr, nullptr),
                  S_OK);
        const double w = W(u"1:12");
        // Distance from the end point (10, 20) to the middle of the text: a gap, the symbol, a
        // second gap, then half the text width. At angle 0 the text centre is (10 + d, 20); at
        // kPi, the plain pitch case, it is (10 - d, 20). The width is that of "1:12", the prefix
        // "1:" joined to the value 12.0.
        const double d = 2 * Gap(c.framed) + SymbolLen(c.pitch) + w / 2;
        EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 10 + d * std::cos(c.angle),
                           20 + d * std::sin(c.angle), 1e-9));
        double ang = 0.0;
        dim->get_TxtAng(&ang);
        EXPECT_EQ(ang, c.angle);
        EXPECT_EQ(QuadrantOf(dim), 2);
        EXPECT_EQ(TextOf(dim), u"1:12");
    }
}

// SetPara kept the caller's reference points themselves, so two symbols could share one, and took null
// arguments; now the points are copied and a refused call changes nothing.
TEST_F(TaperSymbolTest, SetParaCopiesItsPointsAndRefusesNullsUnchanged) {
    CComPtr<IKvDbRefPt> s = RefPt(1, 2), b = RefPt(3, 4);
    CComPtr<IKvDbDimTaper> dim = NewSymbol(false, s, XYZ(10, 20, 0), 0.0, 0, 1, b);
    CComPtr<IKvDbRefPt> held;
    dim->get_SPt(&held);
    // A different pointer with equal coordinates is what proves a copy. Moving the caller's point
    // to (50, 50) afterwards shows that the two share no state either, since the held point stays
    // at (1, 2).
    EXPECT_NE(held.p, s.p);
    EXPECT_TRUE(XYNear(CalcOfPt(held), 1, 2));
    s->SetCalcPt(Pt(50, 50));
    EXPECT_TRUE(XYNear(CalcOfPt(held), 1, 2)) << "the caller's point is not the symbol's";
    // The smart pointer is emptied before its address is passed again: CComPtr expects to be null
    // there, and overwriting a held pointer would lose its reference.
    held.Release();
    dim->get_BaseLnPt(&held);
    EXPECT_NE(held.p, b.p);
    // A leader flag other than -1 and 0 keeps the previous one.
    ASSERT_EQ(dim->SetPara(RefPt(0, 0), Pt(1, 1), 0.0, 0, 1, 1, 5.0, nullptr, m_ipDim, RefPt(0, 0), nullptr,
                           nullptr, nullptr),
              S_OK);
    VARIANT_BOOL lead = 0;
    dim->get_HasLeadLine(&lead);
    EXPECT_EQ(lead, VARIANT_TRUE);

    // The saved bytes stand for the symbol's whole stored state, so one comparison after a refused
    // call covers all the saved fields without reading them one by one.
    const std::vector<BYTE> before = Saved(dim);
    CComPtr<IKvDbRefPt> r = RefPt(0, 0);
    CComPtr<IXYZ> e = Pt(5, 5);
    // The table holds plain pointers without references of their own. The start point, base line
    // point and end point are kept alive by r and e above, which must outlive the loop.
    struct Case {
        const char* name;
        IKvDbRefPt* s;
        IXYZ* e;
        IKvDimStyle* style;
        IKvDbRefPt* b;
        double angle;
    } cases[] = {
        {"no start", nullptr, e, m_ipDim, r, 0.0},
        {"no end", r, nullptr, m_ipDim, r, 0.0},
        {"no style", r, e, nullptr, r, 0.0},
        {"no base line", r, e, m_ipDim, nullptr, 0.0},
        {"angle not a number", r, e, m_ipDim, r, std::nan("")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The other arguments differ from what the symbol holds: direction 1 against 0, slope
        // sense 2 against 1, leader off against on, value 9.0 against 5.0. A call that stored some
        // of them before finding the bad one would therefore change the saved bytes.
        EXPECT_EQ(dim->SetPara(c.s, c.e, c.angle, 1, 2, VARIANT_FALSE, 9.0, CComBSTR(u"x"), c.style, c.b,
                               nullptr, nullptr, nullptr),
                  E_INVALIDARG);
        EXPECT_EQ(Saved(dim), before);
    }
}

TEST_F(TaperSymbolTest, AccessorsCopyPointsAndTakeOnlyTrueOrFalse) {
    CComPtr<IKvDbDimTaper> dim = NewFree(false);
    CComPtr<IXYZ> e;
    ASSERT_EQ(dim->get_EPt(&e), S_OK);
    // The point handed out is altered and then the symbol is asked again. It still answers (10,
    // 20), so a caller has to go through put_EPt to move the end point.
    e->PutXYZ(99, 99, 0);
    EXPECT_TRUE(XYNear(EOf(dim), 10, 20)) << "a copy";
    CComPtr<IKvDbRefPt> given = RefPt(7, 8), held;
    ASSERT_EQ(dim->put_SPt(given), S_OK);
    dim->get_SPt(&held);
    EXPECT_NE(held.p, given.p);
    EXPECT_TRUE(XYNear(CalcOfPt(held), 7, 8));
    // The symbol starts with its leader on, and a flag of 1 is ignored instead of being taken as
    // true or stored as it is. The local starts at 0, so the expected VARIANT_TRUE must come from
    // the getter.
    dim->put_HasLeadLine(1);
    VARIANT_BOOL lead = 0;
    dim->get_HasLeadLine(&lead);
    EXPECT_EQ(lead, VARIANT_TRUE) << "1 is neither -1 nor 0";
    EXPECT_EQ(dim->put_SPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_BaseLnPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_EPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_SPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_BaseLnPt(nullptr), E_INVALIDARG);
}

// The symbol's fields close the data block: the start and base line points, the end point, then the leader
// flag, the direction, the slope sense and the reference line's angle; the proxy record follows the block.
TEST_F(TaperSymbolTest, TheRecordEndsItsBlockWithTheSymbolsFields) {
    CComPtr<IKvDbDimTaper> dim =
        NewSymbol(true, RefPt(0.5, 0.25), XYZ(10.5, 20.25, 0), 0.75, 1, 2, RefPt(3, -4));
    const std::vector<BYTE> record = Saved(dim);
    const std::vector<BYTE> block = KvRecordDataBlock(record);
    KvRecordBytes tail;
    // The expected tail in stored order. The base line point comes before the end point, unlike
    // the argument order of SetPara, and the leader flag is stored as a 32-bit 1, not as
    // VARIANT_TRUE's -1. The coordinates and the angle are exact binary fractions, so the bytes
    // can be compared without a tolerance.
    tail.FreeRefPt(0.5, 0.25).FreeRefPt(3, -4).Pt(10.5, 20.25).I32(1).I32(1).I32(2).F64(0.75);
    const std::vector<BYTE>& want = tail.Bytes();
    // The block must be longer than the tail, both because the common dimension data stands before
    // it and because the iterator arithmetic below would otherwise step in front of the block's
    // first byte.
    ASSERT_GT(block.size(), want.size());
    EXPECT_EQ(std::vector<BYTE>(block.end() - static_cast<long>(want.size()), block.end()), want);
    const auto at = std::search(record.begin(), record.end(), block.begin(), block.end());
    ASSERT_NE(at, record.end());
    EXPECT_LT(static_cast<std::size_t>(at - record.begin()) + block.size(), record.size())
        << "the proxy record last";
}

TEST_F(TaperSymbolTest, TheRecordRoundTripsAndRefusesDamageUnchanged) {
    for (bool pitch : {false, true}) {
        SCOPED_TRACE(pitch ? "pitch" : "taper");
        CComPtr<IKvDbDimTaper> dim = NewSymbol(pitch, RefPt(0.5, 0.25), XYZ(10.5, 20.25, 0), 0.75, 1, 2);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const std::vector<BYTE> first = Saved(dim);
        CComPtr<IKvDbDimTaper> fresh;
        KvCreateByClsid(pitch ? CLSID_KvDbDimPitch : CLSID_KvDbDimTaper, &fresh);
        Obj(fresh)->Validate(TRUE, nullptr);
        // Taken before the load, these bytes are the reference for the refusal checks further
        // down. The target there is created and validated in the same way as this object, so it
        // starts with the same state and must still save as these bytes after a refused record.
        const std::vector<BYTE> pristine = Saved(fresh);
        ASSERT_EQ(LoadInto(fresh, first), S_OK);
        EXPECT_EQ(Saved(fresh), first);
        EXPECT_TRUE(XYNear(EOf(fresh), 10.5, 20.25));
        LONG l = 0;
        fresh->get_SymbolDir(&l);
        EXPECT_EQ(l, 1);
        EXPECT_EQ(QuadrantOf(fresh), 2);
        double ang = 0.0;
        fresh->get_TxtAng(&ang);
        EXPECT_EQ(ang, 0.75);
        // Equal bytes alone do not show that a loaded symbol can be drawn, so it is given the
        // style and generated, and must yield exactly one text point.
        fresh->put_RefDimStyle(m_ipDim);
        ASSERT_EQ(Ent(fresh)->Generate(), S_OK);
        EXPECT_EQ(TextPoints(fresh).size(), 1u);

        CComPtr<IKvDbDimTaper> target;
        KvCreateByClsid(pitch ? CLSID_KvDbDimPitch : CLSID_KvDbDimTaper, &target);
        Obj(target)->Validate(TRUE, nullptr);
        ExpectEveryCutRefused(target, first, pristine, 7, 80);
        ExpectDamageRefused(target, first, pristine, 49, 300);
    }
}

// A copy from another kind copied the dimension's common part and then answered S_FALSE; it now changes
// nothing.
TEST_F(TaperSymbolTest, EachKindCopiesTheOtherAndNothingElse) {
    CComPtr<IKvDbDimTaper> pitch = NewSymbol(true, RefPt(3, 3), XYZ(-10, 5, 0), kPi, 1, 2);
    pitch->put_HasLeadLine(VARIANT_FALSE);
    CComPtr<IKvDbDimTaper> taper = NewFree(false);
    // The target is generated first on purpose. Once generated, put_EPt drags the text along, so a
    // copy that went through that setter could shift the text location. Both the location and the
    // end point must arrive exactly as the source holds them.
    ASSERT_EQ(Ent(taper)->Generate(), S_OK);
    ASSERT_EQ(Obj(taper)->CopyFrom(Obj(pitch)), S_OK);
    const XYZ loc = Get(pitch, &IKvDbDimension::get_LocPt);
    EXPECT_TRUE(XYNear(Get(taper, &IKvDbDimension::get_LocPt), loc.x, loc.y))
        << "a generated copy takes it as it is";
    EXPECT_TRUE(XYNear(EOf(taper), -10, 5));
    LONG l = 0;
    taper->get_SymbolDir(&l);
    EXPECT_EQ(l, 1);
    EXPECT_EQ(QuadrantOf(taper), 2);
    VARIANT_BOOL lead = VARIANT_TRUE;
    taper->get_HasLeadLine(&lead);
    EXPECT_EQ(lead, VARIANT_FALSE);
    double ang = 0.0;
    taper->get_TxtAng(&ang);
    EXPECT_EQ(ang, kPi);
    CComPtr<IKvDbRefPt> s;
    taper->get_SPt(&s);
    EXPECT_TRUE(XYNear(CalcOfPt(s), 3, 3));
    // The way back goes through the taper, so the values have survived two copies when they are
    // compared with those of the first pitch. A field lost in either direction would show here.
    CComPtr<IKvDbDimTaper> back = NewFree(true);
    ASSERT_EQ(Obj(back)->CopyFrom(Obj(taper)), S_OK);
    EXPECT_TRUE(XYNear(EOf(back), -10, 5));
    EXPECT_TRUE(XYNear(Get(back, &IKvDbDimension::get_LocPt), Get(pitch, &IKvDbDimension::get_LocPt).x,
                       Get(pitch, &IKvDbDimension::get_LocPt).y));

    CComPtr<IKvDbDimLinear> linear = NewLinear(0, 0, 30, 0, 15, 10);
    const std::vector<BYTE> before = Saved(taper);
    // S_FALSE is a success code, so a caller that tests only with SUCCEEDED takes this refused
    // copy for a done one. A null source gives a real error code instead.
    EXPECT_EQ(Obj(taper)->CopyFrom(Obj(linear)), S_FALSE);
    EXPECT_EQ(Saved(taper), before);
    EXPECT_EQ(Obj(taper)->CopyFrom(nullptr), E_INVALIDARG);
}

TEST_F(TaperSymbolTest, TransformsCarryEveryPointAndClearThePieces) {
    // Expected points come from the end (10, 20), the start (0, 0) and the base line point (0,
    // -10). A quarter turn maps (x, y) to (-y, x), giving (-20, 10) and (10, 0); the mirror
    // negates x only. Scaling by 2 is the one case that must also leave a scale override on the
    // dimension.
    struct Case {
        const char* name;
        double scale, angle, dx;
        bool mirror;
        XYZ e, s, b;
        bool overridden;
    } cases[] = {
        {"move", 1.0, 0.0, 5.0, false, {15, 20, 0}, {5, 0, 0}, {5, -10, 0}, false},
        {"rotate", 1.0, kHalfPi, 0.0, false, {-20, 10, 0}, {0, 0, 0}, {10, 0, 0}, false},
        {"scale", 2.0, 0.0, 0.0, false, {20, 40, 0}, {0, 0, 0}, {0, -20, 0}, true},
        {"mirror", 1.0, 0.0, 0.0, true, {-10, 20, 0}, {0, 0, 0}, {0, -10, 0}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbDimTaper> dim = NewSymbol(false, RefPt(0, 0), XYZ(10, 20, 0), 0.0, 0, 1, RefPt(0, -10));
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
        // Each case uses a single operation on top of this start matrix, so the order of the steps
        // below does not affect the expected points. A new case that combines two of them would
        // depend on it.
        mat->InitToXYPlnMat();
        if (c.scale != 1.0)
            mat->InitToScaleMat(Pt(0, 0), c.scale);
        if (c.angle != 0.0)
            mat->RotRndZ(c.angle);
        if (c.mirror)
            mat->SetScaleByPt(Pt(0, 0), -1.0, 1.0, 1.0);
        if (c.dx != 0.0)
            mat->Move(Pt(c.dx, 0));
        ASSERT_EQ(Ent(dim)->Trans(mat), S_OK);
        EXPECT_TRUE(DispPieces(dim).empty()) << "generated again at the next draw";
        EXPECT_TRUE(XYNear(EOf(dim), c.e.x, c.e.y));
        CComPtr<IKvDbRefPt> s, b;
        dim->get_SPt(&s);
        dim->get_BaseLnPt(&b);
        EXPECT_TRUE(XYNear(CalcOfPt(s), c.s.x, c.s.y));
        EXPECT_TRUE(XYNear(CalcOfPt(b), c.b.x, c.b.y));
        CComVariant over;
        EXPECT_EQ(dim->GetOverrideProperty(kDimOvrScale, &over) == S_OK, c.overridden);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_FALSE(DispPieces(dim).empty());
    }
    EXPECT_EQ(Ent(NewFree(false))->Trans(nullptr), E_INVALIDARG);
}

// AssertValid answered S_OK whatever it found, and checked the base line point only when the start point
// was sound; both are checked now, and a dangling binding of either answers S_FALSE.
TEST_F(TaperSymbolTest, RelationsAndTheCheckCoverBothReferencePoints) {
    CComPtr<IKvDbObject> edge = Line(0, 10, 50, 15), axis = Line(0, 0, 100, 0);
    CComPtr<IKvDbDimTaper> dim = NewBound(false, edge, axis);
    CComPtr<IKvDbReltnColl> rels = m_host.Db<IKvDbReltnColl>(DoReltnColl);
    ASSERT_EQ(Obj(dim)->GetRelations(static_cast<LONG>(0x80000000u), rels), S_OK);
    ULONG count = 0;
    rels->GetCount(&count);
    // A lower bound, because the edge and the axis must both be reported while further relations
    // of the dimension are allowed.
    EXPECT_GE(count, 2u);
    for (IKvDbObject* line : {edge.p, axis.p}) {
        BOOL relate = FALSE;
        ASSERT_EQ(Obj(dim)->IsDirectRelateTo(static_cast<LONG>(0x80000000u), line, &relate), S_OK);
        EXPECT_TRUE(relate);
    }
    EXPECT_EQ(Obj(dim)->AssertValid(), S_OK);
    PID* pid = CPIDManager::GetSelfPID(axis);
    IKvDbObject* object = pid->m_pObject;
    // Clearing the object behind the axis's identifier imitates a base line that no longer exists,
    // while the start point's edge stays sound. The pointer must be put back before the test ends,
    // and the check in between is an EXPECT, which does not return early, so that line is reached
    // even on failure.
    pid->m_pObject = nullptr;
    EXPECT_EQ(Obj(dim)->AssertValid(), S_FALSE) << "the base line is gone, the edge is not";
    pid->m_pObject = object;
}

TEST_F(TaperSymbolTest, GripsMoveTheEndPointAndSlideTheText) {
    CComPtr<IKvDbDimTaper> dim = NewFree(false);
    EXPECT_EQ(GripIds(dim), (std::vector<LONG>{0, 1}));
    // Grip 0 is the end point and grip 1 the text, and only the text grip reports mode 1. The 7
    // shows that the mode was written. A null grip gives E_FAIL here, unlike the two update calls
    // below, which give E_INVALIDARG.
    ULONG mode = 7;
    EXPECT_EQ(dim->GetGripEditAdditionMode(Grip(1, 0, 0), &mode), S_OK);
    EXPECT_EQ(mode, 1u);
    EXPECT_EQ(dim->GetGripEditAdditionMode(Grip(0, 0, 0), &mode), S_OK);
    EXPECT_EQ(mode, 0u);
    EXPECT_EQ(dim->GetGripEditAdditionMode(nullptr, &mode), E_FAIL);
    BOOL valid = FALSE;
    EXPECT_EQ(Ent(dim)->UpdateByGrip(nullptr, nullptr, &valid), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->UpdateGripPosition(nullptr, nullptr, &valid), E_INVALIDARG);

    // Before the first generation the setters store the points as given.
    const XYZ loc0 = Get(dim, &IKvDbDimension::get_LocPt);
    dim->put_LocPt(Pt(40, 30));
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 40, 30));
    dim->put_LocPt(Pt(loc0.x, loc0.y));
    dim->put_EPt(Pt(12, 20));
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), loc0.x, loc0.y));
    dim->put_EPt(Pt(10, 20));

    // Afterwards the end point carries the text along and the text slides along the reference line.
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    // The end point goes from (10, 20) to (0, 50), a shift of (-10, 30), and the text takes the
    // same shift, from (loc0.x, 20) to (loc0.x - 10, 50).
    ASSERT_EQ(Ent(dim)->UpdateByGrip(nullptr, Grip(0, 0, 50), &valid), S_OK);
    EXPECT_TRUE(XYNear(EOf(dim), 0, 50));
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), loc0.x - 10, 50, 1e-9));
    // The reference line is horizontal through (0, 50), so of the pick (40, 60) only the part
    // along the line counts and the text lands on (40, 50).
    ASSERT_EQ(Ent(dim)->UpdateByGrip(nullptr, Grip(1, 40, 60), &valid), S_OK);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), 40, 50, 1e-9));
    // This goes the other way: the grip is made at (0, 0) and must be given the text's current
    // position.
    CComPtr<IKvGrip> grip = Grip(1, 0, 0);
    ASSERT_EQ(Ent(dim)->UpdateGripPosition(nullptr, grip, &valid), S_OK);
    CComPtr<IXYZ> at;
    grip->get_Position(&at);
    EXPECT_TRUE(XYNear(At(at), 40, 50, 1e-9));
}

// The own values were read as the 16-bit integer of whatever the VARIANT held; a value that does not
// convert, and a symbol direction other than 0 and 1, are now refused with the symbol unchanged.
TEST_F(TaperSymbolTest, ThePropertyGroupEditsPrecisionFrameDirectionAndLeader) {
    for (bool pitch : {false, true}) {
        SCOPED_TRACE(pitch ? "pitch" : "taper");
        CComPtr<IKvDbDimTaper> dim = NewFree(pitch);
        const OwnPropGroup group = LastPropGroup(dim);
        EXPECT_EQ(group.name, pitch ? u"Pitch" : u"Taper");
        EXPECT_EQ(group.Keys(), (std::vector<LONG>{85, 67, 74, 75}));
        // Nothing calls Generate in this test. SetPropVal does it itself, which is why the pieces
        // can be examined right after each edit.
        ASSERT_EQ(Ent(dim)->SetPropVal(Prop(74, CComVariant(SHORT(1))), nullptr), S_OK);
        LONG dir = 0;
        dim->get_SymbolDir(&dir);
        EXPECT_EQ(dir, 1);
        EXPECT_FALSE(Pieces(dim).empty()) << "set and generated";
        ASSERT_EQ(Ent(dim)->SetPropVal(Prop(75, CComVariant(LONG(0))), nullptr), S_OK);
        EXPECT_TRUE(LineCodes(dim).empty()) << "no leader";
        ASSERT_EQ(Ent(dim)->SetPropVal(Prop(67, CComVariant(SHORT(1))), nullptr), S_OK);
        // The symbol's own strokes are 2 lines for the pitch and 3 for the taper, so with the
        // frame 6 and 7 are expected.
        EXPECT_EQ(UntaggedLinesOf(dim).size(), (pitch ? 2u : 3u) + 4u) << "the frame's four sides";
        ASSERT_EQ(Ent(dim)->SetPropVal(Prop(85, CComVariant(CComBSTR(u"2"))), nullptr), S_OK);
        // The values went in as SHORT, LONG and text, but all four must read back as 16-bit
        // integers, so the text "2" returns as the number 2.
        for (auto [key, value] : {std::pair{85L, SHORT(2)}, std::pair{67L, SHORT(1)},
                                  std::pair{74L, SHORT(1)}, std::pair{75L, SHORT(0)}}) {
            CComPtr<IKvDbProperty> read = Prop(key, CComVariant());
            ASSERT_EQ(Ent(dim)->GetPropVal(read), S_OK);
            CComVariant v;
            read->get_PropValue(&v);
            EXPECT_EQ(v.vt, VT_I2) << key;
            EXPECT_EQ(v.iVal, value) << key;
        }
        // Matching properties from another object may carry the frame and the leader over, but not
        // the symbol's direction, which answers S_FALSE.
        for (LONG key : {67L, 75L})
            EXPECT_EQ(Ent(dim)->FilterMatchProp(Prop(key, CComVariant())), S_OK) << key;
        EXPECT_EQ(Ent(dim)->FilterMatchProp(Prop(74, CComVariant())), S_FALSE);
        const std::vector<BYTE> before = Saved(dim);
        // Two texts that are no numbers, two directions just outside 0 and 1, and 70000, which
        // exceeds the 16-bit maximum of 32767 and would wrap to 4464 if cut down. The saved bytes
        // are compared once after all five, so a change made by one of them would still show.
        struct Bad {
            LONG key;
            CComVariant value;
        } bad[] = {{85, CComVariant(CComBSTR(u"many"))},
                   {67, CComVariant(CComBSTR(u"yes"))},
                   {74, CComVariant(SHORT(2))},
                   {74, CComVariant(SHORT(-1))},
                   {75, CComVariant(LONG(70000))}};
        for (const Bad& b : bad)
            EXPECT_EQ(Ent(dim)->SetPropVal(Prop(b.key, b.value), nullptr), E_INVALIDARG) << b.key;
        EXPECT_EQ(Saved(dim), before);
    }
}

} // namespace
