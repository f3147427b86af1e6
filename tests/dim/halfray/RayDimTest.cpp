// The ray dimension: the distance of its two points, points projected onto the ray once it was generated,
// the text and the mirrored note, the line pieces and the one terminator at DimRPt, the fit lookup, grips,
// properties, record, copy, transform and the edit marker.
#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/ICoord.h"
#include "host/idl/IMatrix.h"
#include "src/dim/linear/CKvDbDimRay.h"
#include "src/tolerance/CKvDbDimDevTol.h"
#include "src/tolerance/CKvDbDimSymTol.h"
#include "tests/dim/base/DimEditMarks.h"
#include "tests/dim/base/DimRecordBytes.h"
#include "tests/dim/halfray/HalfRayFixture.h"
#include "tests/support/DeviceTrace.h"

#include <cmath>
#include <sstream>

namespace {

using RayDimTest = KvHalfRayTest;

// Asks the dimension again on each call, so a check after a put does not rest on a pointer taken
// before it.
CComPtr<IKvDbRefPt> LeftOf(IKvDbDimRay* i_ipDim) {
    CComPtr<IKvDbRefPt> pt;
    i_ipDim->get_DimLPt(&pt);
    return pt;
}

// The ray lies on y = 0 with DimRPt at (10, 0), so projecting drops y and keeps x. The last case
// lies beyond the fixed point: (14, 2) becomes (14, 0) and is not clamped to x = 10, and the value
// is |10 - 14| = 4. The case (-2, -1) gives 12.
TEST_F(RayDimTest, PointsAreCopiedUntilGeneratedThenProjectedOntoTheRay) {
    struct Case {
        double x, y, wantX, wantY;
    } cases[] = {
        {3, 4, 3, 0},
        {-2, -1, -2, 0},
        {14, 2, 14, 0},
    };
    for (const Case& c : cases) {
        CComPtr<IKvDbDimRay> dim = NewRay(0, 0, 10, 0, 5, 0);
        ASSERT_EQ(dim->put_DimLPt(RefPt(c.x, c.y)), S_OK);
        EXPECT_TRUE(XYNear(CalcOf(LeftOf(dim)), c.x, c.y)) << "not generated: copied";
        // Puts the point back on the axis, since the put before it stored (c.x, c.y) as it was.
        // Each case then generates the same horizontal dimension before the projected put.
        ASSERT_EQ(dim->put_DimLPt(RefPt(0, 0)), S_OK);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        ASSERT_EQ(dim->put_DimLPt(RefPt(c.x, c.y)), S_OK);
        EXPECT_TRUE(XYNear(CalcOf(LeftOf(dim)), c.wantX, c.wantY)) << c.x;
        EXPECT_NEAR(Value(dim), std::fabs(10 - c.wantX), 1e-9) << c.x;
    }
    // A location on the fixed point: the stored direction (+x on a new dimension) is the ray.
    CComPtr<IKvDbDimRay> dim = NewRay(0, 0, 0, 10, 0, 5);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    dim->put_LocPt(Pt(0, 10));
    // The horizontal ray through (0, 10) takes (3, 4) to (3, 10). The vertical ray the dimension
    // was made with would have given (0, 4), so the result tells the two directions apart.
    ASSERT_EQ(dim->put_DimLPt(RefPt(3, 4)), S_OK);
    EXPECT_TRUE(XYNear(CalcOf(LeftOf(dim)), 3, 10));
    EXPECT_EQ(dim->put_DimLPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_LocPt(nullptr), E_INVALIDARG);
}

// Shows when put_DimLPt may keep a binding: the calculated point must already lie on the ray y =
// 0. The first line has an end at (2, 0), on the ray; the second starts at (2, 3), above it.
TEST_F(RayDimTest, ABoundPointOnTheRayKeepsItsBindingOneOffItIsFreed) {
    CComPtr<IKvDbDimRay> dim = NewRay(0, 0, 10, 0, 5, 0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    CComPtr<IKvDbObject> on = Line(2, 0, 2, -5), off = Line(2, 3, 2, 8);
    // The point's own coordinates are (0, 0), so the (2, 0) expected below can only come from the
    // line it is bound to.
    CComPtr<IKvDbRefPt> given = RefPt(0, 0);
    Bind(given, on);
    ASSERT_EQ(dim->put_DimLPt(given), S_OK);
    LONG type = 0;
    LeftOf(dim)->get_type(&type);
    EXPECT_EQ(type, kKvRefPtBound);
    EXPECT_TRUE(XYNear(CalcOf(LeftOf(dim)), 2, 0));
    // The bound end is off the ray, so the point cannot both follow that line and lie on the ray.
    // The projection wins: the point ends at (2, 0) and its type drops from kKvRefPtBound to 0.
    CComPtr<IKvDbRefPt> other = RefPt(2, 5);
    Bind(other, off);
    ASSERT_EQ(dim->put_DimLPt(other), S_OK);
    LeftOf(dim)->get_type(&type);
    EXPECT_EQ(type, 0);
    EXPECT_TRUE(XYNear(CalcOf(LeftOf(dim)), 2, 0));
}

// The points are 6 and 8 apart along the axes, so the measured value is 10 and the 99.0 handed to
// SetPara does not survive. A text equal to the measured one does not raise the user flag, but it
// does not clear a raised flag either; a different text, 11, raises it.
TEST_F(RayDimTest, SetParaMeasuresAndTellsAUserText) {
    struct Case {
        const char16_t* text;
        VARIANT_BOOL userBefore, userAfter;
    } cases[] = {
        {nullptr, VARIANT_FALSE, VARIANT_FALSE},
        {u"10", VARIANT_FALSE, VARIANT_FALSE},
        {u"10", VARIANT_TRUE, VARIANT_TRUE},
        {u"11", VARIANT_FALSE, VARIANT_TRUE},
    };
    for (const Case& c : cases) {
        CComPtr<IKvDbDimRay> dim = m_host.Db<IKvDbDimRay>(DoDbDimRay);
        // The flag has to be put before SetPara: the third case checks that SetPara leaves a flag
        // that is already set.
        dim->put_IsUserText(c.userBefore);
        ASSERT_EQ(dim->SetPara(RefPt(0, 0), RefPt(6, 8), Pt(3, 4), 0, 99.0, CComBSTR(c.text), m_ipDim,
                               nullptr, nullptr, nullptr, nullptr),
                  S_OK);
        EXPECT_DOUBLE_EQ(Value(dim), 10.0);
        VARIANT_BOOL user = VARIANT_FALSE;
        dim->get_IsUserText(&user);
        EXPECT_EQ(user, c.userAfter) << (c.text == nullptr ? "none" : "text");
        LONG type = -1;
        dim->GetType(&type);
        EXPECT_EQ(type, 11);
    }
}

// The dimension lies on y = 0, so mirroring the note across the line keeps the text's x and
// negates its y. With the text on the line there is no side to mirror from, and SetPara leaves the
// note's location alone.
TEST_F(RayDimTest, TheNoteIsMirroredUnlessTheTextIsOnTheLine) {
    CComPtr<IKvDbDimRay> dim = m_host.Db<IKvDbDimRay>(DoDbDimRay);
    ASSERT_EQ(dim->SetPara(RefPt(0, 0), RefPt(20, 0), Pt(10, 0), 0, 0.0, nullptr, m_ipDim, nullptr, nullptr,
                           nullptr, CComBSTR(u"note")),
              S_OK);
    const XYZ txt = Get(dim, &IKvDbDimension::get_TxtLocPt), note = Get(dim, &IKvDbDimension::get_NoteLocPt);
    EXPECT_GT(txt.y, 0.0);
    EXPECT_TRUE(XYNear(note, txt.x, -txt.y));
    m_ipDim->SetTxtVPos(1);
    // (1, 2) is a mark: the first SetPara already placed the note, so without a fresh location the
    // second check could not tell an untouched note from one placed again.
    dim->put_NoteLocPt(Pt(1, 2));
    ASSERT_EQ(dim->SetPara(RefPt(0, 0), RefPt(20, 0), Pt(10, 0), 0, 0.0, nullptr, m_ipDim, nullptr, nullptr,
                           nullptr, CComBSTR(u"note")),
              S_OK);
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_NoteLocPt), 1, 2));
}

// The fit lookup once stored the deviations swapped.
TEST_F(RayDimTest, FitDeviationsGoUpperIntoUpTol) {
    CComPtr<IKvDbDimRay> dim = NewRay(0, 0, 50, 0, 25, 0);
    CComPtr<IKvDbDimSymTol> sym;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimSymTol, &sym), S_OK);
    sym->SetPara(0.0, CComBSTR(u"H7"), 0.0, 0.0, 1);
    dim->put_Tolerance(CComQIPtr<IKvDbDimTol>(sym));
    CComBSTR base;
    ASSERT_EQ(dim->RegenBaseValue(&base), S_OK);
    CComPtr<IKvDbDimTol> heldTol;
    dim->get_Tolerance(&heldTol);
    // Drops the local reference so that the checks read the tolerance the dimension holds. The
    // pointer must also be empty before QueryInterface writes to it, or the old reference would
    // leak.
    sym.Release();
    heldTol->QueryInterface(uuidof<IKvDbDimSymTol>(), reinterpret_cast<void**>(&sym));
    ASSERT_NE(sym, nullptr);
    double up = 0, down = 0, size = 0;
    sym->get_UpTol(&up);
    sym->get_DownTol(&down);
    sym->get_BaseVal(&size);
    // H7 at a size of 50 gives +0.025 and 0, so a swapped pair would fail both checks.
    EXPECT_NEAR(up, 0.025, 1e-9);
    EXPECT_NEAR(down, 0.0, 1e-9);
    EXPECT_DOUBLE_EQ(size, 50.0);
    // A user text leaves the tolerance alone.
    sym->put_UpTol(1.0);
    dim->put_Text(CComBSTR(u"50"));
    // Frees the string of the previous call before its address is handed out again; the callee
    // would write over the pointer.
    base.Empty();
    dim->RegenBaseValue(&base);
    sym->get_UpTol(&up);
    EXPECT_DOUBLE_EQ(up, 1.0);
}

// The points are 10 apart, so a value that is still 4 shows that nothing was measured. ReCalVal
// reports the skipped work with S_FALSE, which is still a success code.
TEST_F(RayDimTest, ALockedValueIsNotRemeasured) {
    CComPtr<IKvDbDimRay> dim = NewRay(0, 0, 6, 8, 3, 4);
    dim->put_IsLockValue(VARIANT_TRUE);
    dim->put_Value(4.0);
    EXPECT_EQ(dim->ReCalVal(), S_FALSE);
    EXPECT_DOUBLE_EQ(Value(dim), 4.0);
}

// One shown half is enough for the whole dimension line as a single piece. Text on the line splits
// it in two, one piece towards each end, in the order start, then end.
TEST_F(RayDimTest, LinePiecesByTheStyle) {
    struct Case {
        const char* name;
        VARIANT_BOOL ldl, rdl;
        SHORT vpos;
        std::vector<LONG> codes;
    } cases[] = {
        {"text above", VARIANT_TRUE, VARIANT_TRUE, 0, {kRayPieceDimLine}},
        {"only the left half shown", VARIANT_TRUE, VARIANT_FALSE, 0, {kRayPieceDimLine}},
        {"no dimension line", VARIANT_FALSE, VARIANT_FALSE, 0, {}},
        {"text on the line", VARIANT_TRUE, VARIANT_TRUE, 1, {kRayPieceToStart, kRayPieceToEnd}},
    };
    for (const Case& c : cases) {
        // The style is shared by the cases, so each one sets all three switches, and does so
        // before the dimension is made from the style.
        m_ipDim->SetLDLOn(c.ldl);
        m_ipDim->SetRDLOn(c.rdl);
        m_ipDim->SetTxtVPos(c.vpos);
        CComPtr<IKvDbDimRay> dim = NewRay(0, 0, 40, 0, 20, 0);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(LineCodes(dim), c.codes) << c.name;
        // The terminator's pieces carry part number 0 and are no text. They are counted apart from
        // the line codes because they must be there even when both halves of the line are off.
        int untagged = 0;
        for (const Piece& p : Pieces(dim))
            untagged += !p.bText && p.lCode == 0 ? 1 : 0;
        EXPECT_GT(untagged, 0) << c.name << ": the terminator at DimRPt";
    }
}

TEST_F(RayDimTest, AFrameOnlyWithoutATolerance) {
    m_ipDim->SetDrawTxtFrm(VARIANT_TRUE);
    m_ipDim->SetRArrowStyle(0);
    CComPtr<IKvDbDimRay> dim = NewRay(0, 0, 40, 0, 20, 0);
    ExpectFrameOnlyWithoutTolerance(dim);
}

// Grip 1 dragged to (16, 3) lands on the ray at (16, 0), so the value becomes 16 and not the
// distance to the dragged position.
TEST_F(RayDimTest, GripsMoveThePointsAlongTheRay) {
    CComPtr<IKvDbDimRay> dim = NewRay(0, 0, 10, 0, 5, 0);
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(GripIds(dim), (std::vector<LONG>{0, 1, 2}));
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    BOOL valid = FALSE;
    EXPECT_EQ(Ent(dim)->UpdateByGrip(coord, Grip(1, 16, 3), &valid), S_OK);
    EXPECT_TRUE(valid);
    CComPtr<IKvDbRefPt> right;
    dim->get_DimRPt(&right);
    EXPECT_TRUE(XYNear(CalcOf(right), 16, 0));
    EXPECT_NEAR(Value(dim), 16.0, 1e-9);
    // An unknown grip changes nothing but regenerates.
    const XYZ loc = Get(dim, &IKvDbDimension::get_LocPt);
    // Without clearing first, the pieces of the earlier drag would still be there and the check
    // below would not prove a regeneration. Grip 3 is outside the ids 0 to 2.
    Ent(dim)->ClearDispData();
    EXPECT_EQ(Ent(dim)->UpdateByGrip(coord, Grip(3, 50, 50), &valid), S_OK);
    EXPECT_FALSE(Pieces(dim).empty());
    EXPECT_TRUE(XYNear(CalcOf(right), 16, 0));
    EXPECT_TRUE(XYNear(CalcOf(LeftOf(dim)), 0, 0));
    EXPECT_TRUE(XYNear(Get(dim, &IKvDbDimension::get_LocPt), loc.x, loc.y));
    // The grip starts at (9, 9), away from the dimension. UpdateGripPosition works the other way
    // round from a drag: it writes the left point's place, (0, 0), into the grip.
    CComPtr<IKvGrip> grip = Grip(0, 9, 9);
    ASSERT_EQ(Ent(dim)->UpdateGripPosition(coord, grip, &valid), S_OK);
    CComPtr<IXYZ> at;
    grip->get_Position(&at);
    EXPECT_TRUE(PtNear(at, 0, 0));
}

TEST_F(RayDimTest, PropertiesSetOverridesAndRegenerate) {
    CComPtr<IKvDbDimRay> dim = NewRay(0, 0, 12.5, 0, 6, 0);
    ASSERT_EQ(Ent(dim)->SetPropVal(Prop(85, CComVariant(SHORT(1))), nullptr), S_OK);
    // NewRay does not generate, so these pieces come from SetPropVal.
    EXPECT_FALSE(Pieces(dim).empty());
    CComBSTR text;
    dim->RegenText(&text);
    EXPECT_EQ(std::u16string(text.m_str), u"12.5");
    ASSERT_EQ(Ent(dim)->SetPropVal(Prop(67, CComVariant(SHORT(5))), nullptr), S_OK);
    CComPtr<IKvDbProperty> read = Prop(67, CComVariant());
    ASSERT_EQ(Ent(dim)->GetPropVal(read), S_OK);
    CComVariant v;
    read->get_PropValue(&v);
    EXPECT_EQ(v.vt, VT_I2);
    // The 5 written above reads back as 1: the property is a switch, and a nonzero number is not
    // kept as given.
    EXPECT_EQ(v.iVal, 1);
    EXPECT_EQ(Ent(dim)->FilterMatchProp(Prop(67, CComVariant())), S_OK);
}

// The class's fields written out by hand after the end of the common record (no tolerance, no overrides):
// DimLPt, then DimRPt, each in the reference point's own record.
TEST_F(RayDimTest, TheRecordHoldsItsPointsInTableOrder) {
    CComPtr<IKvDbDimRay> dim = NewRay(1, 2, 21, 2, 10, 5);
    KvRecordBytes tail;
    tail.I32(0).I32(0).FreeRefPt(1, 2).FreeRefPt(21, 2);
    // Only as many bytes as were written by hand are compared, counted back from the end of the
    // data block. A change in the common record before them does not fail this test, while a field
    // added after DimRPt does.
    EXPECT_EQ(KvRecordTail(KvRecordDataBlock(Saved(dim)), tail.Bytes().size()), tail.Bytes());
}

TEST_F(RayDimTest, RecordRoundTripsByteExactlyAndRefusesTruncation) {
    CComPtr<IKvDbDimRay> dim = NewRay(1, 2, 31, 12, 16, 7);
    dim->put_NoteText(CComBSTR(u"note"));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<BYTE> first = Saved(dim);
    CComPtr<IKvDbDimRay> copy = m_host.Db<IKvDbDimRay>(DoDbDimRay);
    Obj(copy)->Validate(TRUE, nullptr);
    // The bytes of a ray dimension that was validated but never filled. They are the state that
    // refused loads and a refused copy must leave behind.
    const std::vector<BYTE> pristine = Saved(copy);
    ASSERT_EQ(LoadInto(copy, first), S_OK);
    // Saving the loaded copy must give the same bytes again, so a field that is written but not
    // read back shows up here.
    EXPECT_EQ(Saved(copy), first);
    CComPtr<IKvDbRefPt> right;
    copy->get_DimRPt(&right);
    EXPECT_TRUE(XYNear(CalcOf(right), 31, 12));
    BYTE type = 0;
    Obj(copy)->GetObjectType(&type);
    EXPECT_EQ(type, 3);
    CComPtr<IKvDbDimRay> fresh = m_host.Db<IKvDbDimRay>(DoDbDimRay);
    Obj(fresh)->Validate(TRUE, nullptr);
    ExpectEveryCutRefused(fresh, first, pristine, 7, 64);
    // Copies come only from ray dimensions.
    CComPtr<IKvDbDimHalf> half = NewHalf(0, 0, 5, 0, 2, 5);
    // A half dimension is refused with S_FALSE, not with an error code, so a caller testing with
    // SUCCEEDED would take the copy as done.
    EXPECT_EQ(Obj(fresh)->CopyFrom(Obj(half)), S_FALSE);
    EXPECT_EQ(Saved(fresh), pristine);
    EXPECT_EQ(Obj(fresh)->CopyFrom(Obj(dim)), S_OK);
    // The pointer still holds the point of the loaded copy; it is released before get_DimRPt
    // writes the next one into it.
    right.Release();
    fresh->get_DimRPt(&right);
    EXPECT_TRUE(XYNear(CalcOf(right), 31, 12));
}

// A matrix that differs from no scaling by 1e-11 counts as rounding and must not leave an override
// behind. A factor of 2 stores override 17 and takes the value from 10 to 20.
TEST_F(RayDimTest, OnlyARealScaleAddsAScaleOverride) {
    for (double scale : {1.0 + 1e-11, 2.0}) {
        CComPtr<IKvDbDimRay> dim = NewRay(0, 0, 10, 0, 5, 0);
        CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
        mat->InitToScaleMat(Pt(0, 0), scale);
        ASSERT_EQ(Ent(dim)->Trans(mat), S_OK);
        CComVariant over;
        const HRESULT hr = dim->GetOverrideProperty(17, &over);
        if (scale == 2.0) {
            EXPECT_EQ(hr, S_OK);
            EXPECT_NEAR(Value(dim), 20.0, 1e-9);
        } else {
            EXPECT_NE(hr, S_OK);
        }
    }
}

TEST_F(RayDimTest, TheMarkerIsCentredOnDimRPt) {
    CComPtr<IKvDbDimRay> dim = NewRay(0, 0, 10, 0, 5, 0);
    KvTestDevice<CKvRecordingDevice> device;
    device.Obj().SetWorldWindow(-100, -100, 100, 100);
    // Draws once and picks the marker out of the trace. Pen width 0.5 opens the marker and another
    // width closes it, so the dimension's own lines are skipped. It returns the midpoint of each
    // marker stroke and the last pen colour set within the marker.
    auto marks = [&]() {
        device.Obj().Clear();
        EXPECT_EQ(CComQIPtr<IKvDisplay>(dim)->Draw(device.Itf()), S_OK);
        std::vector<std::pair<double, double>> mids;
        std::string color;
        bool mark = false;
        for (const std::string& l : device.Obj().GetTrace()) {
            if (l.rfind("SetLineWidth", 0) == 0)
                mark = l == "SetLineWidth 0.5";
            if (mark && l.rfind("SetPenColor", 0) == 0)
                color = l.substr(12);
            if (mark && l.rfind("DrawLine", 0) == 0) {
                std::istringstream in(l.substr(8));
                double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
                in >> x1 >> y1 >> x2 >> y2;
                // The strokes of a star cross at its centre, so the midpoint of each one is the
                // centre.
                mids.emplace_back((x1 + x2) / 2.0, (y1 + y2) / 2.0);
            }
        }
        return std::make_pair(mids, color);
    };
    // A dimension with no user tolerance, text or lock draws no marker, so the strokes found later
    // come from the puts below.
    EXPECT_TRUE(marks().first.empty());
    dim->put_Tolerance(KvUserDevTol());
    const auto [mids, color] = marks();
    ASSERT_EQ(mids.size(), 3u);
    EXPECT_EQ(color, "0x00FF00");
    // The colour depends on the combination: the tolerance alone is drawn in 0x00FF00, the
    // tolerance together with an explicit text in 0xFF00FF.
    dim->put_Text(CComBSTR(u"ten"));
    EXPECT_EQ(marks().second, "0xFF00FF");
    // All three strokes are centred on DimRPt (10, 0), not on the text.
    for (const auto& m : mids) {
        EXPECT_NEAR(m.first, 10.0, 1e-4);
        EXPECT_NEAR(m.second, 0.0, 1e-4);
    }
}

} // namespace
