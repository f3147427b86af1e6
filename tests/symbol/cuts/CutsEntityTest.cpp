// The section cut entity: what it answers, its members and defaults, null and out-of-range arguments, the
// points it keeps as its own, the style copy with its overrides, the view it follows, its transforms and its
// relations and status.
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IPlane.h"
#include "host/idl/IVector.h"
#include "host/kv/CKvGlobalData.h"
#include "host/qel/QelObject.h"
#include "platform/com/DllExports.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvDbText.h"
#include "tests/symbol/cuts/CutsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using KvDimGeom::kPi;

using CutsEntityTest = KvCutsTest;

// Checks the section cut entity member by member: each test makes a cut through the fixture,
// changes it through its interfaces and reads it back through getters, live point objects or
// record bytes. Impl reaches the few members that are called on the class itself, such as the
// style copy and the last seen view position. A style is only referenced by the cut, and overrides
// act on a copy of it. Status bits set on the view, or on a relation, are what Update and
// DeduceStatus react to, so those tests set them before the call.
LONG StatusOf(IKvDbObject* i_ipObj) {
    LONG status = 0;
    i_ipObj->GetStatus(&status);
    return status;
}

TEST_F(CutsEntityTest, TheFactoryMakesACutThatAnswersItsInterfaces) {
    CComPtr<IKvDbDimCuts> cut = Cut(nullptr, {});
    ASSERT_NE(cut, nullptr);
    // The list includes IDispatch and IUnknown, so late-bound callers and identity checks are
    // covered along with the cut's own interfaces.
    for (const IID* iid :
         {&uuidof<IKvDbDimCuts>(), &uuidof<IKvDbEntity>(), &uuidof<IKvDbObject>(), &uuidof<IKvDisplay>(),
          &uuidof<IKvQelObject>(), &uuidof<IDispatch>(), &IID_IUnknown}) {
        CComPtr<IUnknown> face;
        EXPECT_EQ(cut->QueryInterface(*iid, reinterpret_cast<void**>(&face)), S_OK);
    }
    CComPtr<IUnknown> none;
    // The refusal shows that the cut does not answer to just any interface of the drawing
    // entities.
    EXPECT_EQ(cut->QueryInterface(uuidof<IKvDbText>(), reinterpret_cast<void**>(&none)), E_NOINTERFACE);
    // Zeroed first, so that a match can only come from a value GetClassID wrote.
    CLSID clsid{};
    Obj(cut)->GetClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_KvDbDimCuts);
    BYTE type = 0;
    Obj(cut)->GetObjectType(&type);
    EXPECT_EQ(type, 3); // it may stand as a proxy
    EXPECT_EQ(StatusOf(Obj(cut)) & 0x200000, 0x200000);
    CComBSTR name;
    EXPECT_EQ(Ent(cut)->GetCategoryName(&name), S_OK);
    EXPECT_EQ(std::u16string(pravel::com::BstrView(name)), u"Section symbol");
    QelObject* wrapper = nullptr;
    ASSERT_EQ(CComQIPtr<IKvQelObject>(cut)->GetQelWrapper(&wrapper), S_OK);
    EXPECT_NE(wrapper, nullptr);
}

TEST_F(CutsEntityTest, ANewCutsDefaults) {
    CComPtr<IKvDbDimCuts> cut = Cut(nullptr, {});
    // The variables start at values other than the expected defaults, so a getter that returned
    // without writing would be noticed.
    ULONG_PTR count = 9;
    EXPECT_EQ(cut->GetCutsPtsCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    EXPECT_EQ(cut->GetTextCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    SHORT dir = 9;
    LONG type = 9;
    // The scale starts at 0 and not at 9 like the others; its default is 1, since it is a factor,
    // while the angle's is 0.
    double angle = 9, scale = 0;
    cut->get_ArrowDir(&dir);
    cut->get_type(&type);
    cut->get_RotateAngle(&angle);
    cut->get_PaperScale(&scale);
    EXPECT_EQ(dir, 0);
    EXPECT_EQ(type, 0);
    EXPECT_EQ(angle, 0.0);
    EXPECT_EQ(scale, 1.0);
    CComPtr<IKvCutsStyle> style;
    EXPECT_EQ(cut->get_CutsStyle(&style), S_OK);
    EXPECT_EQ(style, nullptr);
    CComPtr<IKvDbObject> view;
    EXPECT_EQ(cut->GetCutView(&view), S_OK);
    EXPECT_EQ(view, nullptr);
    // No style: no style copy, and the out-pointer is left as it was.
    IKvCutsStyle* self = reinterpret_cast<IKvCutsStyle*>(&count);
    // The address of count serves purely as a recognisable marker and is not dereferenced. S_FALSE
    // therefore tells a caller that the pointer was not written and must not be used.
    EXPECT_EQ(Impl(cut).BuildSelfCutsStyle(&self), S_FALSE);
    EXPECT_EQ(self, reinterpret_cast<IKvCutsStyle*>(&count));
}

TEST_F(CutsEntityTest, NullArgumentsAndIndicesOutOfRangeAreRefused) {
    // Two points and one letter put the counts at 2 and 1, which are the limits the index cases
    // below try.
    CComPtr<IKvDbDimCuts> cut = Cut(nullptr, {{0, 0}, {10, 0}});
    cut->AddCutsText(Pt(1, 1), CComBSTR(u"A"));
    const Bytes before = OwnData(cut);
    CComPtr<IXYZ> pt;
    CComBSTR text;
    // The calls run while the array is being initialised, in the order written, and the loop
    // afterwards only compares their results. Two cases stand out: a letter index equal to the
    // count gives E_FAIL where a larger one gives E_INVALIDARG, and putting a null style succeeds
    // because a cut may have none.
    struct Case {
        const char* szWhat;
        HRESULT hr, expected;
    } const cases[] = {
        {"CutsPts get", cut->get_CutsPts(nullptr), E_INVALIDARG},
        {"CutsPts put", cut->put_CutsPts(nullptr), E_INVALIDARG},
        {"AddCutsPt", cut->AddCutsPt(nullptr), E_INVALIDARG},
        {"GetCutsPtsCount", cut->GetCutsPtsCount(nullptr), E_INVALIDARG},
        {"GetCutsPt without out", cut->GetCutsPt(0, nullptr), E_INVALIDARG},
        {"GetCutsPt at the count", cut->GetCutsPt(2, &pt), E_INVALIDARG},
        {"AddCutsText without point", cut->AddCutsText(nullptr, CComBSTR(u"B")), E_INVALIDARG},
        {"AddCutsText without text", cut->AddCutsText(Pt(0, 0), nullptr), E_INVALIDARG},
        {"GetTextCount", cut->GetTextCount(nullptr), E_INVALIDARG},
        {"GetCutsText at the count", cut->GetCutsText(1, &pt, &text), E_FAIL},
        {"GetCutsText beyond the count", cut->GetCutsText(2, &pt, &text), E_INVALIDARG},
        {"GetCutsText without point", cut->GetCutsText(0, nullptr, &text), E_INVALIDARG},
        {"GetCutsText without text", cut->GetCutsText(0, &pt, nullptr), E_INVALIDARG},
        {"ArrowDir", cut->get_ArrowDir(nullptr), E_INVALIDARG},
        {"StaArrowPt get", cut->get_StaArrowPt(nullptr), E_INVALIDARG},
        {"StaArrowPt put", cut->put_StaArrowPt(nullptr), E_INVALIDARG},
        {"EndArrowPt get", cut->get_EndArrowPt(nullptr), E_INVALIDARG},
        {"EndArrowPt put", cut->put_EndArrowPt(nullptr), E_INVALIDARG},
        {"CutsStyle get", cut->get_CutsStyle(nullptr), E_INVALIDARG},
        {"CutsStyle put with null", cut->put_CutsStyle(nullptr), S_OK},
        {"type", cut->get_type(nullptr), E_INVALIDARG},
        {"RotateAngle", cut->get_RotateAngle(nullptr), E_INVALIDARG},
        {"GetCutView", cut->GetCutView(nullptr), E_INVALIDARG},
        {"GetOverrideMap", cut->GetOverrideMap(nullptr), E_INVALIDARG},
        {"PaperScale", cut->get_PaperScale(nullptr), E_INVALIDARG},
        {"Trans", Ent(cut)->Trans(nullptr), E_INVALIDARG},
        {"BuildSelfCutsStyle", Impl(cut).BuildSelfCutsStyle(nullptr), E_INVALIDARG},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hr, c.expected) << c.szWhat;
    // One comparison after all the calls is enough, because a change made by any of them would
    // still be in the record.
    EXPECT_TRUE(SameBytes(before, OwnData(cut)));
    // None of the failed getters handed out a point.
    EXPECT_EQ(pt, nullptr);
}

TEST_F(CutsEntityTest, TheCutKeepsItsOwnPointsAndHandsThemOutLive) {
    CComPtr<IKvDbDimCuts> cut = Cut(nullptr, {});
    CComPtr<IXYZ> given = Pt(1, 2), letter = Pt(5, 5);
    // The point goes in as an object here and as bare coordinates in the next call; both have to
    // end as points owned by the cut.
    ASSERT_EQ(cut->AddCutsPt(given), S_OK);
    ASSERT_EQ(cut->AddCutsPtCoord(10, 2, 0), S_OK);
    // A letter added twice at the caller's point, which the caller then moves.
    ASSERT_EQ(cut->AddCutsText(letter, CComBSTR(u"A")), S_OK);
    ASSERT_EQ(cut->AddCutsText(letter, CComBSTR(u"A")), S_OK);
    // The caller's objects are moved away after they were handed over. Had the cut kept
    // references, its first point and both letters would now lie at (100, 100).
    given->PutXYZ(100, 100, 0);
    letter->PutXYZ(100, 100, 0);
    std::vector<XYZ> pts = CutPoints(cut);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_TRUE(Near3(pts[0], 1, 2));
    CComPtr<IXYZ> at;
    CComBSTR text;
    ASSERT_EQ(cut->GetCutsText(0, &at, &text), S_OK);
    EXPECT_TRUE(Near3(At(at), 5, 5));
    EXPECT_EQ(std::u16string(pravel::com::BstrView(text)), u"A");
    // What it hands out is its own: moving it moves the letter, a move of the cut moves each letter once.
    at->PutXYZ(6, 5, 0);
    // The move adds 1 in x. The first letter, set to x = 6 through the handed-out point, comes to
    // 7, and the second goes from 5 to 6. If both letters shared one point, it would be moved
    // twice and the two would read the same.
    CComPtr<IMatrix> move = m_host.Math<IMatrix>(MoMatrix);
    move->Move(Pt(1, 0));
    ASSERT_EQ(Ent(cut)->Trans(move), S_OK);
    CComPtr<IXYZ> first, second;
    CComBSTR t1, t2;
    cut->GetCutsText(0, &first, &t1);
    cut->GetCutsText(1, &second, &t2);
    EXPECT_TRUE(Near3(At(first), 7, 5));
    EXPECT_TRUE(Near3(At(second), 6, 5));
    EXPECT_TRUE(Near3(At(letter), 100, 100));
    // The collection handed out is the cut's own; a put takes a copy of the given one.
    CComPtr<IKvIXYZColl> own, other = m_host.Math<IKvIXYZColl>(MoIXYZColl);
    // The given point still lies at (100, 100) when the collection is put and is moved to (0, 0)
    // afterwards. Reading (100, 100) back proves that the points are copied too, not just the list
    // of them.
    other->AddTail(given, nullptr);
    ASSERT_EQ(cut->put_CutsPts(other), S_OK);
    given->PutXYZ(0, 0, 0);
    ASSERT_EQ(cut->get_CutsPts(&own), S_OK);
    EXPECT_NE(own.p, other.p);
    pts = CutPoints(cut);
    // The put replaces the two earlier points, so one is left.
    ASSERT_EQ(pts.size(), 1u);
    EXPECT_TRUE(Near3(pts[0], 100, 100));
}

TEST_F(CutsEntityTest, ArrowPointPutsMoveTheEndsOfTheCutLine) {
    CComPtr<IKvDbDimCuts> cut = Cut(nullptr, {{0, 0}, {10, 0}, {20, 5}});
    // The start point is written over the first cut point and the end point over the last, and the
    // middle one stays at (10, 0).
    ASSERT_EQ(cut->put_StaArrowPt(Pt(-1, -2)), S_OK);
    ASSERT_EQ(cut->put_EndArrowPt(Pt(30, 6)), S_OK);
    std::vector<XYZ> pts = CutPoints(cut);
    EXPECT_TRUE(Near3(pts[0], -1, -2));
    EXPECT_TRUE(Near3(pts[1], 10, 0));
    EXPECT_TRUE(Near3(pts[2], 30, 6));
    CComPtr<IXYZ> sta;
    cut->get_StaArrowPt(&sta);
    EXPECT_TRUE(Near3(At(sta), -1, -2));
    // Without cut points only the arrow point takes the coordinates.
    CComPtr<IKvDbDimCuts> bare = Cut(nullptr, {});
    ASSERT_EQ(bare->put_StaArrowPt(Pt(4, 4)), S_OK);
    ASSERT_EQ(bare->put_EndArrowPt(Pt(8, 8)), S_OK);
    // The puts must not create cut points where there are none.
    EXPECT_TRUE(CutPoints(bare).empty());
    CComPtr<IXYZ> end;
    bare->get_EndArrowPt(&end);
    EXPECT_TRUE(Near3(At(end), 8, 8));
}

TEST_F(CutsEntityTest, ScaleChangesAndThePaperScale) {
    // The factor multiplies the paper scale, so 1.5 x 2 gives 3. Negative, zero and NaN factors
    // leave 1.5 in place and still return S_OK.
    struct Case {
        double dFactor, dExpected;
    } const cases[] = {{2.0, 3.0}, {-1.0, 1.5}, {0.0, 1.5}, {std::nan(""), 1.5}};
    for (const Case& c : cases) {
        // A new cut for each case keeps one factor from building on the one before.
        CComPtr<IKvDbDimCuts> cut = Cut(nullptr, {});
        cut->put_PaperScale(1.5);
        EXPECT_EQ(cut->SetScaleChange(c.dFactor), S_OK);
        double scale = 0;
        cut->get_PaperScale(&scale);
        EXPECT_EQ(scale, c.dExpected) << c.dFactor;
    }
}

TEST_F(CutsEntityTest, EveryOverrideKeyReachesTheStyleCopyAndWrongKindsAreRefused) {
    CComPtr<IKvCutsStyle> style = CutsStyle();
    CComPtr<IKvDbDimCuts> cut = Cut(style, {});
    CComPtr<IKvTxtStyle> txt = m_host.Db<IKvTxtStyle>(DoTxtStyle);
    CComPtr<IKvColor> red = Colour(0xFF);
    // The height is given as a long and has to come out of the style copy as the double 7.0.
    EXPECT_EQ(cut->SetOverrideProperty(kCutsOvrTxtHeight, CComVariant(7L)), S_OK);
    EXPECT_EQ(cut->SetOverrideProperty(kCutsOvrTxtStyle, CComVariant(static_cast<IUnknown*>(txt.p))), S_OK);
    EXPECT_EQ(cut->SetOverrideProperty(kCutsOvrTxtColor, CComVariant(static_cast<IUnknown*>(red.p))), S_OK);
    EXPECT_EQ(cut->SetOverrideProperty(kCutsOvrArrowVisible, CComVariant(false)), S_OK);
    EXPECT_EQ(cut->SetOverrideProperty(kCutsOvrScale, CComVariant(2.5)), S_OK);
    CComPtr<IKvCutsStyle> self;
    // The copy is where overrides and style come together: it starts from the referenced style and
    // takes each value set above in place of the style's own.
    ASSERT_EQ(Impl(cut).BuildSelfCutsStyle(&self), S_OK);
    ASSERT_NE(self.p, style.p);
    double height = 0, scale = 0;
    self->get_TxtHeight(0, &height);
    self->get_Scale(&scale);
    EXPECT_EQ(height, 7.0);
    EXPECT_EQ(scale, 2.5);
    VARIANT_BOOL visible = VARIANT_TRUE;
    self->get_IsArrowVisible(&visible);
    EXPECT_EQ(visible, VARIANT_FALSE);
    CComPtr<IKvTxtStyle> gotTxt;
    self->get_TxtStyle(&gotTxt);
    EXPECT_EQ(gotTxt.p, txt.p);
    DWORD rgb = 0;
    CComPtr<IKvColor> gotColour;
    self->get_TxtColor(&gotColour);
    // The getter writes a LONG, and the cast lets the value be compared as an unsigned one of the
    // same width.
    gotColour->get_Color(reinterpret_cast<LONG*>(&rgb));
    EXPECT_EQ(rgb, 0xFFu);
    // The referenced style keeps its own values.
    style->get_Scale(&scale);
    EXPECT_EQ(scale, 1.0);
    // Key 1 holds a style reference to the text style.
    CComVariant held;
    ASSERT_EQ(cut->GetOverrideProperty(kCutsOvrTxtStyle, &held), S_OK);
    EXPECT_NE(CComQIPtr<StyleRef>(held.punkVal), nullptr);
    // Key 9 was never set, and an absent key answers E_FAIL.
    EXPECT_EQ(cut->GetOverrideProperty(9, &held), E_FAIL);
    // Values of the wrong kind are refused with the map unchanged.
    const Bytes before = OwnData(cut);
    // A text style and a colour both arrive as a plain IUnknown, so the setter has to ask the
    // object what it is and cannot go by the variant's type.
    EXPECT_EQ(cut->SetOverrideProperty(kCutsOvrTxtColor, CComVariant(static_cast<IUnknown*>(txt.p))),
              E_INVALIDARG);
    EXPECT_EQ(cut->SetOverrideProperty(kCutsOvrTxtStyle, CComVariant(3.0)), E_INVALIDARG);
    EXPECT_EQ(cut->SetOverrideProperty(kCutsOvrTxtHeight, CComVariant(u"high")), E_INVALIDARG);
    EXPECT_EQ(cut->SetOverrideProperty(kCutsOvrArrowVisible, CComVariant(static_cast<IUnknown*>(red.p))),
              E_INVALIDARG);
    EXPECT_EQ(cut->SetOverrideProperty(12, CComVariant(u"other")), E_INVALIDARG);
    EXPECT_TRUE(SameBytes(before, OwnData(cut)));
    // Maps are copied from another cut's live map only.
    CComPtr<IKvDbDimCuts> other = Cut(style, {});
    // The map travels as an integer address, valid only while the cut that owns it lives.
    LONG_PTR address = 0;
    cut->GetOverrideMap(&address);
    EXPECT_EQ(other->SetOverrideMap(address), S_OK);
    CComVariant shared;
    ASSERT_EQ(other->GetOverrideProperty(kCutsOvrTxtColor, &shared), S_OK);
    // The colour object itself is shared between the two maps, not cloned.
    EXPECT_EQ(shared.punkVal, static_cast<IUnknown*>(red.p));
    // An address that is not that of a live map is refused, while 0 is accepted and empties the
    // map, so the colour key is gone afterwards.
    EXPECT_EQ(other->SetOverrideMap(address + 8), E_INVALIDARG);
    EXPECT_EQ(other->SetOverrideMap(0), S_OK);
    EXPECT_EQ(other->GetOverrideProperty(kCutsOvrTxtColor, &shared), E_FAIL);
}

TEST_F(CutsEntityTest, TheCutFollowsItsViewWhenTheViewReportsThatItMoved) {
    CComPtr<IKvDbObject> view = View(10, 20);
    CComPtr<IKvDbDimCuts> cut = Cut(CutsStyle(), {{0, 0}, {40, 0}});
    ASSERT_EQ(cut->AddCutsText(Pt(-2, 3), CComBSTR(u"A")), S_OK);
    cut->put_StaArrowPt(Pt(0, 0));
    ASSERT_EQ(cut->SetCutView(view), S_OK);
    // Tying the cut to a view records where the view stands and moves nothing. Later moves are
    // measured from this position.
    EXPECT_TRUE(Near3(Impl(cut).LastViewPos(), 10, 20));
    CComPtr<IKvDbObject> got;
    cut->GetCutView(&got);
    EXPECT_EQ(got.p, view.p);
    // Moved without reporting it: nothing moves.
    MoveView(view, 15, 23);
    // The position has changed but the status bit is cleared, so Update still reports 1 and leaves
    // the cut where it is.
    view->ClearStatus(0x40000000);
    LONG done = 0;
    ASSERT_EQ(Obj(cut)->Update(&done), S_OK);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(Near3(CutPoints(cut)[0], 0, 0));
    // Reported: every point, both arrow points and every letter move by (5, 3, 0).
    view->SetStatus(0x40000000);
    // The offset is the view's position less the one recorded, (15, 23) - (10, 20) = (5, 3). The
    // letter, for instance, goes from (-2, 3) to (3, 6).
    ASSERT_EQ(Obj(cut)->Update(&done), S_OK);
    const std::vector<XYZ> pts = CutPoints(cut);
    EXPECT_TRUE(Near3(pts[0], 5, 3));
    EXPECT_TRUE(Near3(pts[1], 45, 3));
    CComPtr<IXYZ> sta, end, at;
    CComBSTR text;
    cut->get_StaArrowPt(&sta);
    cut->get_EndArrowPt(&end);
    cut->GetCutsText(0, &at, &text);
    EXPECT_TRUE(Near3(At(sta), 5, 3));
    EXPECT_TRUE(Near3(At(end), 45, 3));
    EXPECT_TRUE(Near3(At(at), 3, 6));
    // Once followed, a second update moves nothing more.
    ASSERT_EQ(Obj(cut)->Update(&done), S_OK);
    // The test leaves the bit set on the view. Nothing moves because the first update recorded
    // (15, 23), which makes the offset zero.
    EXPECT_TRUE(Near3(CutPoints(cut)[0], 5, 3));
    // Untied, the cut keeps the last position it saw.
    ASSERT_EQ(cut->SetCutView(nullptr), S_OK);
    EXPECT_TRUE(Near3(Impl(cut).LastViewPos(), 15, 23));
    got.Release();
    cut->GetCutView(&got);
    EXPECT_EQ(got, nullptr);
}

TEST_F(CutsEntityTest, TransformsMoveThePointsTurnTheViewingArrowAndScaleTheStyle) {
    CComPtr<IKvCutsStyle> style = CutsStyle();
    style->put_Scale(1.5);
    CComPtr<IKvDbDimCuts> cut = Cut(style, {{10, 0}}, 1);
    // The starting angle of pi/4 lies on no axis, so a turn and a mirroring both change it
    // visibly.
    cut->put_RotateAngle(kPi / 4.0);
    // Turned a quarter turn about the origin.
    ASSERT_EQ(Ent(cut)->Rotate(Pt(0, 0), kPi / 2.0), S_OK);
    double angle = 0;
    cut->get_RotateAngle(&angle);
    // The turn is added to the angle: pi/4 + pi/2 = 3 pi/4.
    EXPECT_NEAR(angle, 3.0 * kPi / 4.0, 1e-12);
    EXPECT_TRUE(Near3(CutPoints(cut)[0], 0, 10, 0, 1e-9));
    // Mirrored about the x axis, the arrow points the mirrored way, in [0, 2 pi).
    CComPtr<IMatrix> mirror = m_host.Math<IMatrix>(MoMatrix);
    CComPtr<IPlane> plane = m_host.Math<IPlane>(MoPlane);
    CComPtr<IVector> normal = m_host.Math<IVector>(MoVector);
    // A normal along y through the origin gives the plane that holds the x axis, so the mirroring
    // flips the sign of y.
    normal->PutXYZ(0, 1, 0);
    plane->Set(Pt(0, 0), normal);
    mirror->InitToPlnMirrorMat(plane);
    ASSERT_EQ(Ent(cut)->Trans(mirror), S_OK);
    cut->get_RotateAngle(&angle);
    // Mirroring turns 3 pi/4 into -3 pi/4, and adding 2 pi brings it back into range as 5 pi/4.
    EXPECT_NEAR(angle, 5.0 * kPi / 4.0, 1e-12);
    EXPECT_TRUE(Near3(CutPoints(cut)[0], 0, -10, 0, 1e-9));
    // A move keeps the angle and sets no scale.
    CComPtr<IMatrix> move = m_host.Math<IMatrix>(MoMatrix);
    move->Move(Pt(3, 4));
    ASSERT_EQ(Ent(cut)->Trans(move), S_OK);
    cut->get_RotateAngle(&angle);
    EXPECT_NEAR(angle, 5.0 * kPi / 4.0, 1e-12);
    CComVariant scale;
    // The key is still absent after the turn, the mirroring and the move, so only a transform that
    // changes size writes it.
    EXPECT_EQ(cut->GetOverrideProperty(kCutsOvrScale, &scale), E_FAIL);
    // Scaled by 2: key 4 holds 2 x the style's 1.5, and the arrow grows with it.
    ASSERT_EQ(Ent(cut)->Scale(Pt(0, 0), 2.0), S_OK);
    ASSERT_EQ(cut->GetOverrideProperty(kCutsOvrScale, &scale), S_OK);
    EXPECT_EQ(scale.vt, VT_R8);
    EXPECT_DOUBLE_EQ(scale.dblVal, 3.0);
    const std::vector<Piece> lines = OfKind(DispPieces(cut), Piece::Line);
    ASSERT_EQ(lines.size(), 1u);
    // The length follows the overridden scale: 2 x 4 x 3 = 24, where the style's own 1.5 would
    // give 12.
    EXPECT_NEAR(lines[0].a.GetDistToPt(lines[0].b), 2 * 4 * 3.0, 1e-9);
}

TEST_F(CutsEntityTest, RelationsByKind) {
    CComPtr<IKvCutsStyle> style = CutsStyle();
    CPIDManager::SetSelfPID(CComQIPtr<IKvDbObject>(style));
    CComPtr<IKvDbObject> view = View(0, 0);
    CComPtr<IKvDbDimCuts> cut = Cut(style, {});
    cut->SetCutView(view);
    // The first kind concerns the style alone, the second the view alone and the third both, which
    // is why the third expects two relations.
    struct Case {
        LONG lKind;
        std::size_t nOwn; // the cut's own relations at the head of the collection
        bool bStyle, bView;
    } const cases[] = {
        {0x40000000, 1, true, false},
        {static_cast<LONG>(0x80000000u), 1, false, true},
        {0x40000, 2, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lKind);
        CComPtr<IKvDbReltnColl> coll = m_host.Db<IKvDbReltnColl>(DoReltnColl);
        ASSERT_EQ(Obj(cut)->GetRelations(c.lKind, coll), S_OK);
        ULONG n = 0;
        coll->GetCount(&n);
        // At least this many are expected and not exactly, since the collection may hold others
        // after the cut's own.
        EXPECT_GE(n, c.nOwn);
        BOOL relate = TRUE;
        ASSERT_EQ(Obj(cut)->IsDirectRelateTo(c.lKind, CComQIPtr<IKvDbObject>(style), &relate), S_OK);
        // The BOOL is reduced to true or false before comparing, as any nonzero value counts as
        // true.
        EXPECT_EQ(relate != FALSE, c.bStyle);
        ASSERT_EQ(Obj(cut)->IsDirectRelateTo(c.lKind, view, &relate), S_OK);
        EXPECT_EQ(relate != FALSE, c.bView);
    }
    EXPECT_EQ(Obj(cut)->GetRelations(0x40000, nullptr), E_INVALIDARG);
}

TEST_F(CutsEntityTest, StatusIsDeducedFromTheStyleTheViewAndTheOverridingTextStyle) {
    // Round 0 marks nothing. Rounds 1 and 2 mark the first and second relation of the collection,
    // and round 3 marks the reference that holds the overriding text style.
    for (int carrierKind = 0; carrierKind < 4; ++carrierKind) {
        SCOPED_TRACE(carrierKind);
        CComPtr<IKvDbDimCuts> cut = Cut(CutsStyle(), {});
        CComPtr<IKvTxtStyle> txt = m_host.Db<IKvTxtStyle>(DoTxtStyle);
        cut->SetOverrideProperty(kCutsOvrTxtStyle, CComVariant(static_cast<IUnknown*>(txt.p)));
        CComPtr<IKvDbReltnColl> coll = m_host.Db<IKvDbReltnColl>(DoReltnColl);
        Obj(cut)->GetRelations(0x40000, coll);
        CComPtr<IKvDbRelation> carrier;
        if (carrierKind == 1)
            coll->GetHead(&carrier);
        else if (carrierKind == 2) {
            LONG_PTR pos = 0;
            coll->FindIndex(1, &pos);
            coll->GetAt(pos, &carrier);
        } else if (carrierKind == 3) {
            CComVariant ref;
            // This reference is fetched from the override map and not from the collection, so the
            // cut has to look there too when it deduces its status.
            cut->GetOverrideProperty(kCutsOvrTxtStyle, &ref);
            carrier = CComQIPtr<IKvDbRelation>(ref.punkVal);
        }
        if (carrier != nullptr)
            carrier->SetStatus(0x10000000);
        ASSERT_EQ(Obj(cut)->DeduceStatus(0x10000000), S_OK);
        // The mask covers two bits, and exactly one may be set: 0x10000000 if any carrier had it,
        // otherwise 0x08000000.
        EXPECT_EQ(StatusOf(Obj(cut)) & 0x18000000, carrierKind == 0 ? 0x08000000 : 0x10000000);
        if (carrier != nullptr) {
            BOOL has = TRUE;
            // Deducing also takes the bit off the carrier, so one change is not reported again by
            // a later call. The variable starts as TRUE so that the answer has to be written.
            carrier->JudgeStatus(0x10000000, &has);
            EXPECT_FALSE(has);
        }
    }
}

// A cut whose members cannot be made is not made at all.
TEST_F(CutsEntityTest, WithoutTheHostsFactoryNoCutIsMade) {
    // The class factory is fetched while the host's factory is still in place, so that only the
    // making of the cut can fail.
    CComPtr<IClassFactory> factory;
    ASSERT_EQ(DllGetClassObject(CLSID_KvDbDimCuts, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    CKvGlobalData::SetCCFL(nullptr);
    // The pointer starts as a non-null marker, because a failed CreateInstance has to set it to
    // null and not leave it untouched.
    IKvDbDimCuts* cut = reinterpret_cast<IKvDbDimCuts*>(&factory);
    EXPECT_TRUE(
        FAILED(factory->CreateInstance(nullptr, uuidof<IKvDbDimCuts>(), reinterpret_cast<void**>(&cut))));
    EXPECT_EQ(cut, nullptr);
    // The host's factory is global and has to be put back. The checks above use EXPECT, which
    // carries on after a failure, so this line is still reached.
    CKvGlobalData::SetCCFL(m_host.Factory());
}

} // namespace
