// The geometric tolerance frame entity: creation through the factory, its defaults and properties, the
// style overrides and the style copy, transforms, relations and status.
#include "tests/symbol/SymbolFixture.h"

#include "host/dorrin/CPIDManager.h"
#include "host/dorrin/PID.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbReltnColl.h"
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IMatrix.h"
#include "host/idl/StyleRef.h"
#include "host/kv/CKvGlobalData.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "host/math/XYZ.h"
#include "host/qel/QelObject.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DllExports.h"
#include "src/dim/base/CKvDimOverrideMap.h"
#include "src/symbol/frame/CKvDbDimGeoTol.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Drives a frame through its COM interfaces, as a caller would, and reads the results back through
// the same interfaces or as saved bytes. The helpers make the surrounding objects (points, lines,
// text styles, properties) and unwrap results into plain values. A recurring pattern is to fetch
// the frame's own point or collection first, change the frame, and then look at the object fetched
// earlier, which shows what is copied, what is shared and what is updated in place. Output
// variables often start with a value the call must overwrite.
class FrameTest : public SymbolTest {
protected:
    // Gets from the interface to the implementing class for the few values the interface doesn't
    // offer. The cast goes through the IDispatchImpl base so that the compiler can adjust the
    // address, and it is valid just for pointers to frames of this class.
    static CKvDbDimGeoTol& Impl(IKvDbDimGeoTol* i_ipFrame) {
        return static_cast<CKvDbDimGeoTol&>(*static_cast<IDispatchImpl<IKvDbDimGeoTol>*>(i_ipFrame));
    }
    static CComPtr<IKvDbEntity> Entity(IKvDbDimGeoTol* i_ipFrame) {
        return CComQIPtr<IKvDbEntity>(i_ipFrame);
    }
    static XYZ Xy(IXYZ* i_ipPt) {
        XYZ p;
        i_ipPt->GetXYZ(&p.x, &p.y, &p.z);
        return p;
    }
    // Without the update flag the stored position is read. With it, a point bound to an entity is
    // worked out again first, which a test needs after it has changed that entity.
    static XYZ CalcOf(IKvDbRefPt* i_ipPt, bool i_bUpdate = false) {
        CComPtr<IXYZ> pt;
        i_ipPt->GetCalcPt(i_bUpdate ? VARIANT_TRUE : VARIANT_FALSE, &pt);
        return Xy(pt);
    }
    CComPtr<IKvDbRefPt> RefPt(double i_dX, double i_dY) const {
        CComPtr<IKvDbRefPt> pt = m_host.Db<IKvDbRefPt>(DoDbRefPt);
        pt->SetCalcPt(Point(i_dX, i_dY));
        return pt;
    }
    CComPtr<IKvIXYZColl> Points(std::initializer_list<std::pair<double, double>> i_Pts) const {
        CComPtr<IKvIXYZColl> pts = m_host.Math<IKvIXYZColl>(MoIXYZColl);
        for (const auto& [x, y] : i_Pts)
            pts->AddTail(Point(x, y), nullptr);
        return pts;
    }
    static std::vector<XYZ> LeaderOf(IKvDbDimGeoTol* i_ipFrame) { return KvLeaderPointsOf(i_ipFrame); }
    CComPtr<IKvTxtStyle> NewTxtStyle() const { return m_host.Db<IKvTxtStyle>(DoTxtStyle); }
    CComPtr<IKvDbProperty> Prop(LONG i_lKey) const {
        CComPtr<IKvDbProperty> p = m_host.Db<IKvDbProperty>(DoProperty);
        p->put_PropKey(i_lKey);
        return p;
    }
    CComPtr<IKvDbObject> Line(double i_dX1, double i_dY1, double i_dX2, double i_dY2) const {
        CComPtr<IKvDbObject> line = m_host.Db<IKvDbObject>(DoDbLine);
        // The line gets its identity before anything binds to it. The relation tests find bound
        // entities by that number and by the PID record, so a line without one would be of no use
        // to them.
        CPIDManager::SetSelfPID(line);
        CComQIPtr<IGeLineSeg>(line)->SetCoords(i_dX1, i_dY1, 0, i_dX2, i_dY2, 0);
        return line;
    }
    // Returns the whole status word, so callers mask the bits they mean.
    static LONG StatusOf(IUnknown* i_ipObj) {
        LONG status = 0;
        CComQIPtr<IKvDbObject>(i_ipObj)->GetStatus(&status);
        return status;
    }
};

::testing::AssertionResult Near(const XYZ& i_Pt, double i_dX, double i_dY) {
    // Compares x and y to within 1e-9 and leaves z out. A NaN coordinate makes the comparison
    // false and is reported as a failure.
    if (std::fabs(i_Pt.x - i_dX) < 1e-9 && std::fabs(i_Pt.y - i_dY) < 1e-9)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << i_Pt.x << ", " << i_Pt.y << ") instead of (" << i_dX << ", " << i_dY << ")";
}

TEST_F(FrameTest, TheFactoryMakesFramesRowsAndCollectionsByNumberAndByClassId) {
    EXPECT_NE(NewRow(), nullptr);
    EXPECT_NE(NewColl(), nullptr);
    EXPECT_NE(NewFrame(), nullptr);
    for (const CLSID* clsid : {&CLSID_KvGeoTol, &CLSID_KvGeoTolColl, &CLSID_KvDbDimGeoTol}) {
        CComPtr<IUnknown> made;
        EXPECT_EQ(m_host.Factory()->CreateByClsid(*clsid, nullptr, &made), S_OK);
        EXPECT_NE(made, nullptr);
    }
    // The frame answers the entity's interfaces and its own, not a dimension's.
    CComPtr<IKvDbDimGeoTol> frame = NewFrame();
    for (const IID* iid :
         {&uuidof<IKvDbDimGeoTol>(), &uuidof<IKvDbEntity>(), &uuidof<IKvDbObject>(), &uuidof<IKvDisplay>(),
          &uuidof<IKvQelObject>(), &uuidof<IKvDataHost>(), &uuidof<IDispatch>(), &IID_IUnknown}) {
        // Declared inside the loop so that each query starts from an empty pointer. Whatever
        // interface comes back can be held and released as IUnknown, because every COM interface
        // begins with its methods.
        CComPtr<IUnknown> face;
        EXPECT_EQ(frame->QueryInterface(*iid, reinterpret_cast<void**>(&face)), S_OK);
    }
    CComPtr<IUnknown> none;
    // A row is an object of its own, so the frame must not answer for it.
    EXPECT_EQ(frame->QueryInterface(uuidof<IKvGeoTol>(), reinterpret_cast<void**>(&none)), E_NOINTERFACE);
    CLSID clsid{};
    CComQIPtr<IKvDbObject>(frame)->GetClassID(&clsid);
    EXPECT_EQ(clsid, CLSID_KvDbDimGeoTol);
}

TEST_F(FrameTest, ANewFramesDefaults) {
    CComPtr<IKvDbDimGeoTol> frame = NewFrame();
    const CKvDbDimGeoTol& impl = Impl(frame);
    EXPECT_EQ(impl.SymbolFontName(), u"RIROR");
    EXPECT_EQ(impl.BlankingEnabled(), 1);
    double paper = 0;
    frame->get_PaperScale(&paper);
    EXPECT_EQ(paper, 1.0);
    ULONG rows = 9;
    frame->get_Row(&rows);
    EXPECT_EQ(rows, 0u);
    SHORT direction = 9;
    frame->get_Direction(&direction);
    EXPECT_EQ(direction, 0);
    CComBSTR note;
    frame->get_TopNote(&note);
    // SysStringLen gives 0 for a null string as well, so the pointer is checked separately: an
    // empty note has to come back as an allocated empty string.
    ASSERT_NE(note.m_str, nullptr);
    EXPECT_EQ(SysStringLen(note), 0u);
    VARIANT_BOOL flag = 9;
    frame->get_AllRoundSymbol(&flag);
    EXPECT_EQ(flag, VARIANT_FALSE);
    frame->get_IsDrawGDir(&flag);
    EXPECT_EQ(flag, VARIANT_FALSE);
    BYTE hide = 9;
    frame->GetHideFlag(&hide);
    EXPECT_EQ(hide, 0);
    CComPtr<IKvDbSolid> border;
    // The two missing objects are reported differently. No border is an error, E_FAIL, while no
    // style is S_OK with a null pointer, so callers of get_GeoTolStyle must test the pointer and
    // not the result.
    EXPECT_EQ(frame->get_HideBorder(&border), E_FAIL);
    CComPtr<IKvGeoTolStyle> style;
    EXPECT_EQ(frame->get_GeoTolStyle(&style), S_OK);
    EXPECT_EQ(style, nullptr);
    // A frame without rows generates nothing.
    EXPECT_EQ(Entity(frame)->Generate(), S_OK);
    CComPtr<IKvDispData> disp;
    // The display data object exists even when nothing was generated, and its emptiness has to be
    // asked for.
    Entity(frame)->GetDispData(&disp);
    VARIANT_BOOL empty = VARIANT_FALSE;
    disp->IsEmpty(&empty);
    EXPECT_EQ(empty, VARIANT_TRUE);
}

TEST_F(FrameTest, FlagsScalesAndNullArguments) {
    CComPtr<IKvDbDimGeoTol> frame = NewFrame();
    VARIANT_BOOL flag = 9;
    frame->put_AllRoundSymbol(1); // only -1 sets it
    frame->get_AllRoundSymbol(&flag);
    EXPECT_EQ(flag, VARIANT_FALSE);
    frame->put_AllRoundSymbol(VARIANT_TRUE);
    frame->get_AllRoundSymbol(&flag);
    EXPECT_EQ(flag, VARIANT_TRUE);
    frame->put_IsDrawGDir(1);
    frame->get_IsDrawGDir(&flag);
    EXPECT_EQ(flag, VARIANT_FALSE);
    // Unlike the two VARIANT_BOOL properties above, which take 1 as false, the hide flag turns 7
    // into 1.
    frame->SetHideFlag(7);
    BYTE hide = 0;
    frame->GetHideFlag(&hide);
    EXPECT_EQ(hide, 1);
    // A factor of 0 or -2 is passed over with S_OK and leaves the paper scale at 1.5, while a
    // factor of 2 multiplies it to 3.0. These values are exact in binary, so plain equality will
    // do.
    struct {
        double dFactor;
        double dPaper;
    } const scales[] = {{0.0, 1.5}, {-2.0, 1.5}, {2.0, 3.0}};
    for (const auto& s : scales) {
        // Set again on each pass, so one case's result isn't the next one's starting value.
        frame->put_PaperScale(1.5);
        EXPECT_EQ(frame->SetScaleChange(s.dFactor), S_OK);
        double paper = 0;
        frame->get_PaperScale(&paper);
        EXPECT_EQ(paper, s.dPaper) << s.dFactor;
    }
    EXPECT_EQ(frame->get_PaperScale(nullptr), E_INVALIDARG);
    EXPECT_EQ(frame->GetOverrideMap(nullptr), E_INVALIDARG);
    EXPECT_EQ(frame->get_LeaderPts(nullptr), E_INVALIDARG);
    EXPECT_EQ(frame->get_Row(nullptr), E_INVALIDARG);
    EXPECT_EQ(frame->get_TopNote(nullptr), E_INVALIDARG);
    EXPECT_EQ(frame->get_GeoTolStyle(nullptr), E_INVALIDARG);
    EXPECT_EQ(frame->get_StaRefPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(frame->get_GeoTols(nullptr), E_INVALIDARG);
    EXPECT_EQ(frame->get_AllRoundSymbol(nullptr), E_INVALIDARG);
    EXPECT_EQ(frame->get_SelfGeoTolStyle(nullptr), E_INVALIDARG);
    EXPECT_EQ(frame->get_HideBorder(nullptr), E_INVALIDARG);
    EXPECT_EQ(frame->GetHideFlag(nullptr), E_INVALIDARG);
    // Null is a legal style here and means the frame refers to none, whereas a null output pointer
    // in the getters above is an error.
    EXPECT_EQ(frame->put_GeoTolStyle(nullptr), S_OK);
    // A null border also stops the border from being built.
    EXPECT_EQ(frame->put_HideBorder(nullptr), S_OK);
    // The flag is 1 on a new frame, so putting a null border is a choice that is remembered and
    // not the same as leaving the border unset.
    EXPECT_EQ(Impl(frame).BlankingEnabled(), 0);
}

TEST_F(FrameTest, LeaderPointsAreCopiedRowsAreShared) {
    CComPtr<IKvDbDimGeoTol> frame = NewFrame();
    CComPtr<IKvIXYZColl> pts = Points({{0, 0}, {10, 5}, {20, 5}});
    // A null leader is passed over with S_FALSE, which FAILED() does not catch, while null rows
    // further down are refused with E_INVALIDARG.
    EXPECT_EQ(frame->put_LeaderPts(nullptr), S_FALSE);
    ASSERT_EQ(frame->put_LeaderPts(pts), S_OK);
    CComPtr<IXYZ> first;
    pts->GetHead(&first);
    first->PutXYZ(99, 99, 0); // the frame holds its own copies
    std::vector<XYZ> leader = LeaderOf(frame);
    ASSERT_EQ(leader.size(), 3u);
    EXPECT_TRUE(Near(leader[0], 0, 0));
    EXPECT_TRUE(Near(leader[2], 20, 5));
    // The frame's own collection put back changes nothing.
    CComPtr<IKvIXYZColl> own;
    frame->get_LeaderPts(&own);
    // This would lose the points if the frame emptied its list before copying from the argument,
    // because both are the same collection.
    EXPECT_EQ(frame->put_LeaderPts(own), S_OK);
    EXPECT_EQ(LeaderOf(frame).size(), 3u);
    // An empty collection is the way to remove the leader, since null leaves it as it is.
    EXPECT_EQ(frame->put_LeaderPts(Points({})), S_OK);
    EXPECT_TRUE(LeaderOf(frame).empty());

    CComPtr<IKvGeoTolColl> rows = NewColl();
    CComPtr<IKvGeoTol> row = NewRow();
    rows->AddTail(row, nullptr);
    rows->AddTail(NewRow(), nullptr);
    EXPECT_EQ(frame->put_GeoTols(nullptr), E_INVALIDARG);
    ASSERT_EQ(frame->put_GeoTols(rows), S_OK);
    CComPtr<IKvGeoTolColl> mine;
    frame->get_GeoTols(&mine);
    // The collection is the frame's own but the row objects in it are the caller's. Adding to the
    // caller's collection later doesn't reach the frame, while changing a row does.
    EXPECT_NE(mine.p, rows.p);
    CComPtr<IKvGeoTol> head;
    mine->GetHead(&head);
    EXPECT_EQ(head.p, row.p); // shared with the caller
    // Putting the frame's own collection back has the same hazard as with the leader points. The
    // count of 2 below shows that both rows survive it.
    EXPECT_EQ(frame->put_GeoTols(mine), S_OK);
    ULONG count = 0;
    frame->get_Row(&count);
    EXPECT_EQ(count, 2u);
}

TEST_F(FrameTest, ReferencePointPuts) {
    CComPtr<IKvDbDimGeoTol> frame = NewFrame();
    CComPtr<IKvDbRefPt> own;
    // Fetched before the put on purpose. The new position shows up in this same object, so the
    // frame copies values into the point it owns and pointers handed out earlier stay current.
    frame->get_StaRefPt(&own);
    EXPECT_EQ(frame->put_StaRefPt(nullptr), E_INVALIDARG);
    ASSERT_EQ(frame->put_StaRefPt(RefPt(3, 4)), S_OK);
    EXPECT_TRUE(Near(CalcOf(own), 3, 4));
    EXPECT_EQ(frame->put_StaRefPt(own), S_OK);
    EXPECT_TRUE(Near(CalcOf(own), 3, 4));
    // Null is accepted while the gravity mark is not drawn, refused while it is.
    EXPECT_EQ(frame->put_GDirLocPt(nullptr), S_OK);
    // Order matters here: whether null is accepted depends on this flag at the time of the call.
    frame->put_IsDrawGDir(VARIANT_TRUE);
    EXPECT_EQ(frame->put_GDirLocPt(nullptr), E_INVALIDARG);
    ASSERT_EQ(frame->put_GDirLocPt(RefPt(7, 8)), S_OK);
    CComPtr<IKvDbRefPt> gravity;
    frame->get_GDirLocPt(&gravity);
    EXPECT_TRUE(Near(CalcOf(gravity), 7, 8));
}

// Every key of the table applied to the style copy; the referenced style itself keeps its values.
TEST_F(FrameTest, EveryOverrideKeyReachesTheStyleCopy) {
    CComPtr<IKvDbDimGeoTol> frame = NewFrame();
    // The style's scale of 1.5 differs from the 2.0 set as an override, so the checks can tell
    // whether the copy or the referenced style was changed.
    CComPtr<IKvGeoTolStyle> style = NewStyle(1.5);
    ASSERT_EQ(frame->put_GeoTolStyle(style), S_OK);
    CComPtr<IKvTxtStyle> txt = NewTxtStyle();
    // Three different colours, so that two colour keys applied to each other's property would be
    // noticed.
    CComPtr<IKvColor> c2 = NewColor(0x0000FF), c3 = NewColor(0x00FF00), c4 = NewColor(0xFF0000);
    // A whole number is accepted for a size and read back from the style copy as 5.0. In the same
    // way, the LONG 3 given to the tail flag below becomes VARIANT_TRUE.
    ASSERT_EQ(frame->SetOverrideProperty(kGeoTolOvrTxtHeight, CComVariant(LONG(5))), S_OK);
    ASSERT_EQ(frame->SetOverrideProperty(kGeoTolOvrTxtStyle, CComVariant(static_cast<IUnknown*>(txt.p))),
              S_OK);
    ASSERT_EQ(frame->SetOverrideProperty(kGeoTolOvrTxtColor, CComVariant(static_cast<IUnknown*>(c2.p))),
              S_OK);
    ASSERT_EQ(frame->SetOverrideProperty(kGeoTolOvrFrmColor, CComVariant(static_cast<IUnknown*>(c3.p))),
              S_OK);
    ASSERT_EQ(frame->SetOverrideProperty(kGeoTolOvrSymbolColor, CComVariant(static_cast<IUnknown*>(c4.p))),
              S_OK);
    ASSERT_EQ(frame->SetOverrideProperty(kGeoTolOvrScale, CComVariant(2.0)), S_OK);
    CComVariant one;
    one.vt = VT_BOOL;
    one.boolVal = 1; // as the geometric tolerance glyph passes it
    ASSERT_EQ(frame->SetOverrideProperty(kGeoTolOvrHasTol2, one), S_OK);
    ASSERT_EQ(frame->SetOverrideProperty(kGeoTolOvrIsTailZS, CComVariant(LONG(3))), S_OK);
    CComPtr<IKvGeoTolStyle> self;
    ASSERT_EQ(frame->get_SelfGeoTolStyle(&self), S_OK);
    ASSERT_NE(self, nullptr);
    EXPECT_NE(self.p, style.p);
    double value = 0;
    self->get_TxtHeight(0, &value);
    EXPECT_EQ(value, 5.0);
    self->get_Scale(&value);
    EXPECT_EQ(value, 2.0);
    // The overrides went into the copy alone, so other users of the referenced style don't see
    // them.
    style->get_Scale(&value);
    EXPECT_EQ(value, 1.5);
    CComPtr<IKvTxtStyle> gotTxt;
    self->get_TxtStyle(&gotTxt);
    EXPECT_TRUE(KvIsSameUnknown(gotTxt, txt));
    LONG rgb = 0;
    // Each pair ties a getter to the colour set for it above, and the loop calls the getter
    // through the member pointer.
    for (auto [get, want] : {std::pair{&IKvGeoTolStyle::get_TxtColor, 0x0000FF},
                             std::pair{&IKvGeoTolStyle::get_FrmColor, 0x00FF00},
                             std::pair{&IKvGeoTolStyle::get_SymbolColor, 0xFF0000}}) {
        CComPtr<IKvColor> colour;
        (self.p->*get)(&colour);
        ASSERT_NE(colour, nullptr);
        colour->get_Color(&rgb);
        EXPECT_EQ(rgb, want);
    }
    VARIANT_BOOL flag = 0;
    self->get_HasTol2(&flag);
    EXPECT_EQ(flag, VARIANT_TRUE);
    self->get_IsTailZS(&flag);
    EXPECT_EQ(flag, VARIANT_TRUE);
    // Key 1 reads back as the style reference that refers to the text style; an absent key is E_FAIL.
    CComVariant ref;
    ASSERT_EQ(frame->GetOverrideProperty(kGeoTolOvrTxtStyle, &ref), S_OK);
    ASSERT_EQ(ref.vt, VT_UNKNOWN);
    CComQIPtr<StyleRef> styleRef(ref.punkVal);
    ASSERT_NE(styleRef, nullptr);
    CComPtr<IKvDbObject> target;
    styleRef->GetRefObj(&target);
    EXPECT_TRUE(KvIsSameUnknown(target, txt));
    // A failed lookup must leave the caller's variant alone, which the value 42 shows.
    CComVariant untouched(LONG(42));
    EXPECT_EQ(frame->GetOverrideProperty(12, &untouched), E_FAIL);
    EXPECT_EQ(untouched.lVal, 42);
    // Without a referenced style the copy is a default style with the overrides.
    CComPtr<IKvDbDimGeoTol> bare = NewFrame();
    bare->SetOverrideProperty(kGeoTolOvrScale, CComVariant(4.0));
    CComPtr<IKvGeoTolStyle> fallback;
    ASSERT_EQ(bare->get_SelfGeoTolStyle(&fallback), S_OK);
    fallback->get_Scale(&value);
    EXPECT_EQ(value, 4.0);
}

// Values of the wrong kind under each key are refused and the map keeps what it held; VT_EMPTY erases.
TEST_F(FrameTest, OverrideValuesAreCheckedByTheirKeysKind) {
    CComPtr<IKvDbDimGeoTol> frame = NewFrame();
    CComPtr<IKvDbSolid> solid = m_host.Db<IKvDbSolid>(DoDbSolid);
    CComVariant text(u"abc");
    // Typed as an object but holding a null pointer. Checking the type alone would let it through,
    // so the key's kind must check the pointer as well.
    CComVariant nothing;
    nothing.vt = VT_UNKNOWN;
    nothing.punkVal = nullptr;
    // A solid is a database object but no colour, and the point on the next line is a COM object
    // but no database object. They test the colour keys and the text style key each at its own
    // limit.
    CComVariant notAColour(static_cast<IUnknown*>(solid.p));
    CComVariant notAnObject(static_cast<IUnknown*>(Point(0, 0).p));
    CComVariant nan(std::nan(""));
    CComVariant r4(1.5f);
    CComVariant null;
    null.vt = VT_NULL;
    struct Case {
        LONG lKey;
        const VARIANT* pValue;
    } const refused[] = {
        {kGeoTolOvrTxtHeight, &text},
        {kGeoTolOvrTxtHeight, &notAColour},
        {kGeoTolOvrTxtHeight, &nan},
        {kGeoTolOvrTxtHeight, &null},
        {kGeoTolOvrTxtStyle, &text},
        {kGeoTolOvrTxtStyle, &nothing},
        {kGeoTolOvrTxtStyle, &notAnObject},
        {kGeoTolOvrTxtColor, &notAColour},
        {kGeoTolOvrFrmColor, &nothing},
        {kGeoTolOvrSymbolColor, &text},
        {kGeoTolOvrScale, &notAColour},
        {kGeoTolOvrHasTol2, &text},
        {kGeoTolOvrIsTailZS, &notAColour},
        {9, &text},
        {9, &notAColour},
        {9, &r4},
        {-3, &null},
    };
    // The map holds a size, a colour and a plain number before the refused calls, and some of
    // those calls aim at these same keys. A refusal that erased or replaced the old value would
    // change the saved bytes.
    frame->SetOverrideProperty(kGeoTolOvrTxtHeight, CComVariant(2.5));
    frame->SetOverrideProperty(kGeoTolOvrTxtColor, CComVariant(static_cast<IUnknown*>(NewColor(1).p)));
    frame->SetOverrideProperty(9, CComVariant(LONG(7)));
    const Bytes before = OwnData(frame);
    for (const Case& c : refused) {
        EXPECT_EQ(frame->SetOverrideProperty(c.lKey, *c.pValue), E_INVALIDARG)
            << c.lKey << " " << c.pValue->vt;
        EXPECT_TRUE(SameBytes(before, OwnData(frame))) << c.lKey;
    }
    // Sizes and flags are converted and stored in their kind's type.
    ASSERT_EQ(frame->SetOverrideProperty(kGeoTolOvrScale, CComVariant(SHORT(3))), S_OK);
    CComVariant got;
    frame->GetOverrideProperty(kGeoTolOvrScale, &got);
    EXPECT_EQ(got.vt, VT_R8);
    EXPECT_EQ(got.dblVal, 3.0);
    ASSERT_EQ(frame->SetOverrideProperty(kGeoTolOvrIsTailZS, CComVariant(0.0)), S_OK);
    frame->GetOverrideProperty(kGeoTolOvrIsTailZS, &got);
    EXPECT_EQ(got.vt, VT_BOOL);
    EXPECT_EQ(got.boolVal, VARIANT_FALSE);
    // A default CComVariant is VT_EMPTY, so this removes the entry, and the lookup that follows
    // fails as for a key that was never set.
    ASSERT_EQ(frame->SetOverrideProperty(kGeoTolOvrTxtHeight, CComVariant()), S_OK);
    EXPECT_EQ(frame->GetOverrideProperty(kGeoTolOvrTxtHeight, &got), E_FAIL);
}

TEST_F(FrameTest, OverrideMapsAreCopiedOnlyFromLiveFrameMaps) {
    CComPtr<IKvDbDimGeoTol> source = NewFrame(), target = NewFrame();
    CComPtr<IKvColor> colour = NewColor(0x123456);
    source->SetOverrideProperty(kGeoTolOvrFrmColor, CComVariant(static_cast<IUnknown*>(colour.p)));
    source->SetOverrideProperty(kGeoTolOvrScale, CComVariant(2.0));
    LONG_PTR address = 0;
    // The map is handed over as a plain number. SetOverrideMap copies the entries from it, so the
    // address matters just for the length of that call.
    ASSERT_EQ(source->GetOverrideMap(&address), S_OK);
    ASSERT_EQ(target->SetOverrideMap(address), S_OK);
    EXPECT_TRUE(SameBytes(OwnData(source), OwnData(target)));
    CComVariant shared;
    target->GetOverrideProperty(kGeoTolOvrFrmColor, &shared);
    EXPECT_EQ(shared.punkVal, static_cast<IUnknown*>(colour.p)); // the same colour object
    // The frame's own map changes nothing; 0 empties; addresses of no live frame map are refused.
    LONG_PTR own = 0;
    target->GetOverrideMap(&own);
    EXPECT_EQ(target->SetOverrideMap(own), S_OK);
    // A null output pointer is allowed here and turns the lookup into a test of whether the key is
    // present.
    EXPECT_EQ(target->GetOverrideProperty(kGeoTolOvrScale, nullptr), S_OK);
    // This map is alive but belongs to dimensions, so being a live map isn't enough to be
    // accepted.
    CKvDimOverrideMap dimensionMap;
    LONG_PTR dead = 0;
    {
        // The frame ends with this block and its map with it, leaving just the number behind. The
        // address therefore has to be recognised before it is read through, or the check itself
        // would touch freed memory.
        CComPtr<IKvDbDimGeoTol> gone = NewFrame();
        gone->GetOverrideMap(&dead);
    }
    // The address plus 8 lies close to a live map without being its start, so the match has to be
    // exact.
    for (LONG_PTR bad : {dead, dimensionMap.Address(), address + 8, LONG_PTR(1), LONG_PTR(-1)}) {
        EXPECT_EQ(target->SetOverrideMap(bad), E_INVALIDARG) << bad;
        EXPECT_EQ(target->GetOverrideProperty(kGeoTolOvrScale, nullptr), S_OK);
    }
    EXPECT_EQ(target->SetOverrideMap(0), S_OK);
    EXPECT_EQ(target->GetOverrideProperty(kGeoTolOvrScale, nullptr), E_FAIL);
}

TEST_F(FrameTest, TransformsMoveEveryPointAndScaleTheStyle) {
    CComPtr<IKvDbDimGeoTol> frame = NewFrame();
    frame->put_GeoTolStyle(NewStyle(1.5));
    frame->put_LeaderPts(Points({{10, 0}, {20, 10}}));
    frame->put_StaRefPt(RefPt(1, 2));
    frame->put_GDirLocPt(RefPt(5, 5));
    // Fetched once and read after each transform, which shows that the frame's points are moved in
    // place and not replaced.
    CComPtr<IKvDbRefPt> start, gravity;
    frame->get_StaRefPt(&start);
    frame->get_GDirLocPt(&gravity);
    CComPtr<IKvDbEntity> entity = Entity(frame);
    // The displacement is (3, -1), so the leader point (10, 0) goes to (13, -1) and the start
    // point (1, 2) to (4, 1).
    ASSERT_EQ(entity->Move(Point(0, 0), Point(3, -1)), S_OK);
    std::vector<XYZ> leader = LeaderOf(frame);
    EXPECT_TRUE(Near(leader[0], 13, -1));
    EXPECT_TRUE(Near(leader[1], 23, 9));
    EXPECT_TRUE(Near(CalcOf(start), 4, 1));
    EXPECT_TRUE(Near(CalcOf(gravity), 8, 4));
    EXPECT_EQ(frame->GetOverrideProperty(kGeoTolOvrScale, nullptr), E_FAIL); // a pure move
    // acos(-1) / 2 is a quarter turn, which takes (x, y) to (-y, x): the leader point (13, -1)
    // becomes (1, 13) and the start point (4, 1) becomes (-1, 4).
    ASSERT_EQ(entity->Rotate(Point(0, 0), std::acos(-1.0) / 2), S_OK);
    EXPECT_TRUE(Near(LeaderOf(frame)[0], 1, 13));
    EXPECT_TRUE(Near(CalcOf(start), -1, 4));
    EXPECT_EQ(frame->GetOverrideProperty(kGeoTolOvrScale, nullptr), E_FAIL);
    // Mirroring in the x axis changes the sign of y. The gravity point went from (8, 4) to (-4, 8)
    // by the turn and now lies at (-4, -8). Lengths are unchanged, so no scale override may
    // appear.
    ASSERT_EQ(entity->Mirror(Point(0, 0), Point(1, 0), nullptr), S_OK);
    EXPECT_TRUE(Near(LeaderOf(frame)[0], 1, -13));
    EXPECT_TRUE(Near(CalcOf(gravity), -4, -8));
    EXPECT_EQ(frame->GetOverrideProperty(kGeoTolOvrScale, nullptr), E_FAIL);
    // Scaling doubles the coordinates and also has to enlarge the symbol itself, which is done by
    // writing the scale override. The referenced style is not the frame's to change.
    ASSERT_EQ(entity->Scale(Point(0, 0), 2.0), S_OK);
    EXPECT_TRUE(Near(LeaderOf(frame)[0], 2, -26));
    EXPECT_TRUE(Near(CalcOf(start), -2, -8));
    CComVariant scale;
    ASSERT_EQ(frame->GetOverrideProperty(kGeoTolOvrScale, &scale), S_OK);
    EXPECT_EQ(scale.vt, VT_R8);
    EXPECT_DOUBLE_EQ(scale.dblVal, 3.0); // 2 x the style's 1.5
    // Scaling again compounds with the override already in the style copy.
    entity->Scale(Point(0, 0), 2.0);
    frame->GetOverrideProperty(kGeoTolOvrScale, &scale);
    EXPECT_DOUBLE_EQ(scale.dblVal, 6.0);
    EXPECT_EQ(entity->Trans(nullptr), E_INVALIDARG);
}

TEST_F(FrameTest, FilterMatchPropTakesTheFramesKeys) {
    CComPtr<IKvDbDimGeoTol> frame = NewFrame();
    CComQIPtr<IKvDbEntity> obj(frame);
    for (LONG key : {83, 84, 104, 108, 15, 16, 17, 18, 19})
        EXPECT_EQ(obj->FilterMatchProp(Prop(key)), S_OK) << key;
    // The refused keys include both neighbours of the range 15 to 19 and the one after 84, so a
    // range drawn too wide would be caught.
    for (LONG key : {20, 14, 85, 0, -1})
        EXPECT_EQ(obj->FilterMatchProp(Prop(key)), S_FALSE) << key;
    EXPECT_EQ(obj->FilterMatchProp(nullptr), E_INVALIDARG);
}

TEST_F(FrameTest, RelationsByTypeAndTheirUpdate) {
    CComPtr<IKvDbDimGeoTol> frame = NewFrame();
    CComQIPtr<IKvDbObject> obj(frame);
    CComPtr<IKvDbRefPt> start, gravity;
    frame->get_StaRefPt(&start);
    frame->get_GDirLocPt(&gravity);
    // Collects the relations of one type as raw pointers without references. They stay usable
    // while the frame holds those objects, so the result must not outlive the frame. A position of
    // 0 ends the walk and also stands for an empty collection.
    auto relations = [&](LONG type) {
        CComPtr<IKvDbReltnColl> coll = m_host.Db<IKvDbReltnColl>(DoReltnColl);
        EXPECT_EQ(obj->GetRelations(type, coll), S_OK);
        std::vector<IKvDbRelation*> out;
        LONG_PTR pos = 0;
        coll->GetHeadPosition(&pos);
        while (pos != 0) {
            CComPtr<IKvDbRelation> r;
            coll->GetNext(&pos, &r);
            out.push_back(r);
        }
        return out;
    };
    const std::vector<IKvDbRelation*> styles = relations(0x40000000);
    ASSERT_FALSE(styles.empty());
    EXPECT_NE(CComQIPtr<StyleRef>(styles[0]), nullptr);
    // The value has the top bit set and doesn't fit a positive LONG, so it is written unsigned and
    // cast.
    const std::vector<IKvDbRelation*> points = relations(static_cast<LONG>(0x80000000u));
    ASSERT_GE(points.size(), 2u);
    EXPECT_TRUE(KvIsSameUnknown(points[0], start));
    EXPECT_TRUE(KvIsSameUnknown(points[1], gravity));
    // This type gathers both groups, with the style reference before the points. The sizes are
    // checked as minimums because the checks concern just the leading entries.
    const std::vector<IKvDbRelation*> both = relations(0x40000);
    ASSERT_GE(both.size(), 3u);
    EXPECT_EQ(both[0], styles[0]);
    EXPECT_TRUE(KvIsSameUnknown(both[1], start));
    EXPECT_EQ(obj->GetRelations(0x40000, nullptr), E_INVALIDARG);

    // UpdateRelation renumbers the reference points' bound entity and the referenced style.
    CComPtr<IKvDbObject> line = Line(0, 0, 10, 0), other = Line(0, 5, 20, 5);
    CComPtr<IKvGeoTolStyle> style = NewStyle(1.0), style2 = NewStyle(2.0);
    // The styles need numbers of their own, since UpdateRelation finds its replacements by number.
    for (IUnknown* o : {static_cast<IUnknown*>(style.p), static_cast<IUnknown*>(style2.p)})
        CPIDManager::SetSelfPID(CComQIPtr<IKvDbObject>(o));
    frame->put_GeoTolStyle(style);
    VARIANT none;
    VariantInit(&none);
    // The point is placed on the line's end before it is bound, so that position and binding
    // agree.
    start->SetCalcPt(Point(10, 0));
    ASSERT_EQ(start->SetReltnObj(none, line), S_OK);
    LONG lineId = 0, otherId = 0, styleId = 0, style2Id = 0;
    line->GetID(&lineId);
    other->GetID(&otherId);
    CComQIPtr<IKvDbObject>(style)->GetID(&styleId);
    CComQIPtr<IKvDbObject>(style2)->GetID(&style2Id);
    // Direct relations by type: the start point's entity for point bindings, the style for styles.
    BOOL related = FALSE;
    EXPECT_EQ(obj->IsDirectRelateTo(static_cast<LONG>(0x80000000u), line, &related), S_OK);
    EXPECT_TRUE(related);
    related = TRUE;
    obj->IsDirectRelateTo(0x40000000, line, &related);
    EXPECT_FALSE(related);
    related = FALSE;
    obj->IsDirectRelateTo(0x40000000, CComQIPtr<IKvDbObject>(style), &related);
    EXPECT_TRUE(related);
    related = TRUE;
    obj->IsDirectRelateTo(static_cast<LONG>(0x80000000u), other, &related);
    EXPECT_FALSE(related);
    // A status spread over the frame reaches its style reference.
    ASSERT_EQ(obj->DiffuseStatus(0x02000000), S_OK);
    BOOL has = FALSE;
    styles[0]->JudgeStatus(0x02000000, &has);
    EXPECT_TRUE(has);
    // The map leads from old numbers to new ones. Its address is passed as an integer, so the map
    // has to stay alive until UpdateRelation returns.
    KvIdMap map{{lineId, otherId}, {styleId, style2Id}};
    ASSERT_EQ(obj->UpdateRelation(reinterpret_cast<LONG_PTR>(&map), nullptr), S_OK);
    CComPtr<IKvDbObject> bound;
    VARIANT path;
    VariantInit(&path);
    // The start point was fetched before the update, so the frame's own point was bound anew and
    // not exchanged. The path comes back in a variant that the caller has to clear.
    start->GetReltnObj(&path, &bound);
    VariantClear(&path);
    EXPECT_EQ(bound.p, other.p);
    CComPtr<IKvGeoTolStyle> referenced;
    frame->get_GeoTolStyle(&referenced);
    EXPECT_TRUE(KvIsSameUnknown(referenced, style2));
}

// A start point bound to a line's end follows the line; once the line is gone, AssertValid fails.
TEST_F(FrameTest, BoundStartPointsFollowTheirEntityAndAreCheckedForIt) {
    CComPtr<IKvDbDimGeoTol> frame = NewFrame();
    CComQIPtr<IKvDbObject> obj(frame);
    EXPECT_EQ(obj->AssertValid(), S_OK);
    CComPtr<IKvDbObject> line = Line(0, 0, 10, 0);
    CComPtr<IKvDbRefPt> given = RefPt(10, 0);
    VARIANT none;
    VariantInit(&none);
    // Bound before it is given to the frame, so put_StaRefPt has to carry over the binding as well
    // as the position.
    ASSERT_EQ(given->SetReltnObj(none, line), S_OK);
    ASSERT_EQ(frame->put_StaRefPt(given), S_OK);
    CComPtr<IKvDbRefPt> start;
    frame->get_StaRefPt(&start);
    // Moves the line's end from (10, 0) to (10, 7). The frame isn't told about it, so its point
    // catches up when it is read with the update flag.
    CComQIPtr<IGeLineSeg>(line)->SetCoords(0, 0, 0, 10, 7, 0);
    EXPECT_TRUE(Near(CalcOf(start, true), 10, 7));
    EXPECT_EQ(obj->AssertValid(), S_OK);
    // The bound status survives a transform.
    BOOL boundBefore = FALSE, boundAfter = TRUE;
    start->JudgeStatus(kKvRefPtStatusBound, &boundBefore);
    EXPECT_TRUE(boundBefore);
    // Only the frame moves while the line stays where it is. The point must keep its binding all
    // the same, or it would stop following the line.
    Entity(frame)->Move(Point(0, 0), Point(1, 1));
    start->JudgeStatus(kKvRefPtStatusBound, &boundAfter);
    EXPECT_EQ(boundAfter, boundBefore);
    // Erased: the drawing keeps the line's identity record, without the line.
    PID* pid = nullptr;
    line->GetPID(&pid);
    ASSERT_NE(pid, nullptr);
    IKvDbObject* const alive = pid->m_pObject;
    // Stands in for erasing the line: the identity record stays but no longer leads to an object.
    // The line itself is still alive, held by the local pointer.
    pid->m_pObject = nullptr;
    // S_FALSE is a success code, so callers have to compare with S_OK and not use FAILED().
    // Afterwards the start point no longer reports itself as bound.
    EXPECT_EQ(obj->AssertValid(), S_FALSE);
    start->JudgeStatus(kKvRefPtStatusBound, &boundAfter);
    EXPECT_FALSE(boundAfter);
    // Puts the link back so that the line and its identity record agree again when the locals are
    // released.
    pid->m_pObject = alive;
}

TEST_F(FrameTest, StatusIsDeducedFromTheRelations) {
    struct Case {
        const char* szWhat;
        int iModified; // which relation carries the modified status: 0 none, 1 style, 2 start, 3 text style
        LONG lExpected;
    } const cases[] = {{"nothing modified", 0, 0x08000000},
                       {"the style", 1, 0x10000000},
                       {"the start point", 2, 0x10000000},
                       {"the overriding text style", 3, 0x10000000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        CComPtr<IKvDbDimGeoTol> frame = NewFrame();
        CComQIPtr<IKvDbObject> obj(frame);
        CComPtr<IKvTxtStyle> txt = NewTxtStyle();
        // Every case gets a text style override, so the cases differ just in which relation is
        // marked as modified.
        frame->SetOverrideProperty(kGeoTolOvrTxtStyle, CComVariant(static_cast<IUnknown*>(txt.p)));
        CComPtr<IKvDbRelation> carrier;
        if (c.iModified == 1) {
            CComPtr<IKvDbReltnColl> coll = m_host.Db<IKvDbReltnColl>(DoReltnColl);
            obj->GetRelations(0x40000000, coll);
            coll->GetHead(&carrier);
        } else if (c.iModified == 2) {
            CComPtr<IKvDbRefPt> start;
            frame->get_StaRefPt(&start);
            carrier = start;
        } else if (c.iModified == 3) {
            CComVariant ref;
            frame->GetOverrideProperty(kGeoTolOvrTxtStyle, &ref);
            // The mark goes on the style reference stored in the override map and not on the text
            // style, so the frame has to look through its overrides as well as its direct members.
            carrier = CComQIPtr<IKvDbRelation>(ref.punkVal);
        }
        if (carrier != nullptr)
            carrier->SetStatus(0x10000000);
        ASSERT_EQ(obj->DeduceStatus(0x10000000), S_OK);
        // The mask covers both possible outcomes, 0x10000000 and 0x08000000. Comparing the masked
        // word therefore also shows that the other bit is clear.
        EXPECT_EQ(StatusOf(obj) & 0x18000000, c.lExpected);
        if (carrier != nullptr) {
            BOOL has = TRUE;
            // The mark moves from the relation to the frame. If it stayed behind, the next
            // deduction would report the same change again.
            carrier->JudgeStatus(0x10000000, &has);
            EXPECT_FALSE(has); // handed to the frame
        }
    }
}

TEST_F(FrameTest, CloneAndTheWrapperKeepTheFrame) {
    CComPtr<IKvDbDimGeoTol> frame = NewFrame();
    frame->put_TopNote(CComBSTR(u"top"));
    frame->SetOverrideProperty(kGeoTolOvrScale, CComVariant(2.0));
    frame->put_LeaderPts(Points({{1, 1}, {2, 3}}));
    CComPtr<IKvGeoTolColl> rows0 = NewColl();
    rows0->AddTail(NewRow(), nullptr);
    frame->put_GeoTols(rows0);
    CComQIPtr<IKvDbObject> obj(frame);
    CComPtr<IKvDbObject> clone;
    ASSERT_EQ(obj->Clone(&clone), S_OK);
    ASSERT_NE(clone, nullptr);
    CComQIPtr<IKvDbDimGeoTol> copy(clone);
    ASSERT_NE(copy, nullptr);
    CComQIPtr<IKvDbObject>(copy)->Validate(TRUE, nullptr);
    EXPECT_TRUE(SameBytes(OwnData(frame), OwnData(copy)));
    // The clone owns its rows.
    CComPtr<IKvGeoTolColl> rows, copied;
    frame->get_GeoTols(&rows);
    copy->get_GeoTols(&copied);
    CComPtr<IKvGeoTol> row, copiedRow;
    rows->GetHead(&row);
    copied->GetHead(&copiedRow);
    // Cloning goes deeper than put_GeoTols, which shares the rows: here an edit to the original's
    // row must not reach the clone.
    EXPECT_NE(row.p, copiedRow.p);
    QelObject* wrapper = nullptr;
    ASSERT_EQ(CComQIPtr<IKvQelObject>(frame)->GetQelWrapper(&wrapper), S_OK);
    EXPECT_NE(wrapper, nullptr);
    CComPtr<IKvDbDimGeoTol> back = NewFrame();
    ASSERT_EQ(LoadInto(back, Saved(frame)), S_OK);
    EXPECT_TRUE(SameBytes(Saved(frame), Saved(back)));
}

// A frame whose members cannot be made is not made at all.
TEST_F(FrameTest, WithoutTheHostsFactoryNoFrameIsMade) {
    CComPtr<IClassFactory> factory;
    // The class factory is fetched while the host's factory is still in place, and straight from
    // the module's export. What fails later is then the making of the frame's members and not the
    // lookup of the class.
    ASSERT_EQ(DllGetClassObject(CLSID_KvDbDimGeoTol, IID_IClassFactory, reinterpret_cast<void**>(&factory)),
              S_OK);
    CKvGlobalData::SetCCFL(nullptr);
    // Starts as a pointer that isn't null, so the null check shows that a failed CreateInstance
    // clears the output.
    IKvDbDimGeoTol* frame = reinterpret_cast<IKvDbDimGeoTol*>(&factory);
    // EXPECT and not ASSERT, because the test must go on to the last line even if this fails. The
    // host's factory is global, and later tests would otherwise run without it.
    EXPECT_TRUE(
        FAILED(factory->CreateInstance(nullptr, uuidof<IKvDbDimGeoTol>(), reinterpret_cast<void**>(&frame))));
    EXPECT_EQ(frame, nullptr);
    CKvGlobalData::SetCCFL(m_host.Factory());
}

// The geometric tolerance glyph of the rich text fills its row, collection and frame exactly so.
TEST_F(FrameTest, TheGlyphsWayOfFillingAFrame) {
    CComPtr<IKvGeoTol> row = NewRow();
    CComPtr<IKvGeoTolColl> coll = NewColl();
    CComPtr<IKvDbDimGeoTol> frame = NewFrame();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->put_Symbol(4), S_OK);
    EXPECT_EQ(row->put_ToleVal1(CComBSTR(u"0.05")), S_OK);
    // Null is accepted for the texts a row doesn't use, so the caller need not make empty strings
    // for them.
    EXPECT_EQ(row->put_ToleVal2(nullptr), S_OK);
    EXPECT_EQ(row->put_TolePrefix1(CComBSTR(u"%%c")), S_OK);
    EXPECT_EQ(row->put_TolePrefix2(nullptr), S_OK);
    EXPECT_EQ(row->put_TolePostfix1(CComBSTR(u"M")), S_OK);
    EXPECT_EQ(row->put_TolePostfix2(nullptr), S_OK);
    EXPECT_EQ(row->put_Datum1(CComBSTR(u"A")), S_OK);
    EXPECT_EQ(row->put_Datum2(CComBSTR(u"B")), S_OK);
    EXPECT_EQ(row->put_Datum3(nullptr), S_OK);
    EXPECT_EQ(coll->RemoveAll(), S_OK);
    EXPECT_EQ(coll->AddHead(row, nullptr), S_OK);
    // The refused null leaves the collection as it was, and the row count of 1 below confirms it.
    EXPECT_EQ(coll->AddHead(nullptr, nullptr), E_INVALIDARG);
    EXPECT_EQ(frame->put_GeoTols(coll), S_OK);
    EXPECT_EQ(frame->put_AllRoundSymbol(VARIANT_TRUE), S_OK);
    EXPECT_EQ(frame->put_TopNote(CComBSTR(u"2x")), S_OK);
    EXPECT_EQ(frame->put_BottomNote(nullptr), S_OK);
    CComPtr<IKvDbSolid> solid = m_host.Db<IKvDbSolid>(DoDbSolid);
    EXPECT_EQ(frame->put_HideBorder(solid), S_OK);
    // Both leader points coincide, so the leader has no length. The frame has to take it without
    // an error.
    CComPtr<IKvIXYZColl> leader = Points({{0, 0}, {0, 0}});
    CComPtr<IKvDbRefPt> start = RefPt(0, 0);
    start->put_type(0);
    EXPECT_EQ(frame->put_StaRefPt(start), S_OK);
    EXPECT_EQ(frame->put_LeaderPts(leader), S_OK);
    CComPtr<IKvColor> colour = NewColor(0x00FF00);
    CComPtr<IKvTxtStyle> txt = NewTxtStyle();
    CComVariant byColour(static_cast<IUnknown*>(colour.p));
    // The height is 0.55 times 3.5, which is 1.925, and the style copy must give it back below.
    EXPECT_EQ(frame->SetOverrideProperty(0, CComVariant(0.55 * 3.5)), S_OK);
    EXPECT_EQ(frame->SetOverrideProperty(2, byColour), S_OK);
    EXPECT_EQ(frame->SetOverrideProperty(4, byColour), S_OK);
    EXPECT_EQ(frame->SetOverrideProperty(1, CComVariant(static_cast<IUnknown*>(txt.p))), S_OK);
    EXPECT_EQ(frame->SetOverrideProperty(5, CComVariant(1.0)), S_OK);
    EXPECT_EQ(frame->SetOverrideProperty(3, byColour), S_OK);
    CComVariant hasTol2;
    hasTol2.vt = VT_BOOL;
    hasTol2.boolVal = 0;
    EXPECT_EQ(frame->SetOverrideProperty(6, hasTol2), S_OK);
    // Key 3 was set a few lines above. Setting it again replaces the entry and gives S_OK, so the
    // order and repetition of these calls do no harm.
    EXPECT_EQ(frame->SetOverrideProperty(3, byColour), S_OK);
    CComPtr<IKvAttribData> att;
    CComPtr<IKvDbEntity> entity = Entity(frame);
    // The attributes are read and put back unchanged, so the object passed in is the one the frame
    // just gave out.
    ASSERT_EQ(entity->GetAttData(&att), S_OK);
    EXPECT_EQ(entity->SetAttData(att), S_OK);

    ULONG rows = 0;
    frame->get_Row(&rows);
    EXPECT_EQ(rows, 1u);
    CComPtr<IKvDbSolid> border;
    EXPECT_EQ(frame->get_HideBorder(&border), S_OK);
    // The border comes back as the very same object, so the caller can keep using its own pointer
    // to it.
    EXPECT_EQ(border.p, solid.p);
    CComPtr<IKvGeoTolStyle> self;
    ASSERT_EQ(frame->get_SelfGeoTolStyle(&self), S_OK);
    double height = 0;
    self->get_TxtHeight(0, &height);
    EXPECT_DOUBLE_EQ(height, 0.55 * 3.5);
    VARIANT_BOOL flag = VARIANT_TRUE;
    self->get_HasTol2(&flag);
    EXPECT_EQ(flag, VARIANT_FALSE);
    // The frame is saved with the text and comes back the same.
    CComPtr<IKvDbDimGeoTol> back = NewFrame();
    // One colour object serves keys 2, 3 and 4 in this frame, so the round trip also covers a
    // value shared between several overrides.
    ASSERT_EQ(LoadInto(back, Saved(frame)), S_OK);
    EXPECT_TRUE(SameBytes(Saved(frame), Saved(back)));
}

} // namespace
