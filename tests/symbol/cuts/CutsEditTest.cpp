// The section cut edited: its grips on the cut points and letters, its two property groups, its copy, its
// explode, and the whole road through the factory (made, filled, generated, drawn, saved and loaded, copied,
// moved, turned, scaled and mirrored).
#include "host/db/CKvStyleTable.h"
#include "host/db/DbEntityObjects.h"
#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbObjMgr.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IPlane.h"
#include "host/idl/IVector.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "tests/support/DeviceTrace.h"
#include "tests/symbol/cuts/CutsFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using KvDimGeom::kPi;

// Drives a section cut the way an editor does, through grips, keyed properties, copy, explode,
// drawing and transforms, and reads the outcome back from its points, letters, display pieces and
// record bytes. The helpers build the small carrier objects, a grip or a property, that the cut
// reads from or writes into, and the letters of the shared four-point cut follow its points in the
// grip numbering. Pieces exist only after a generation, so the explode and draw tests generate
// first, while the grip test relies on the drag itself to do so.
class CutsEditTest : public KvCutsTest {
protected:
    // The id alone chooses what a drag moves, and the position is where it goes. Ids count the cut
    // points first and then the letters, so on the lettered cut 0 to 3 are points and 4 and 5 are
    // letters.
    CComPtr<IKvGrip> Grip(LONG i_lId, double i_dX, double i_dY) const {
        CComPtr<IKvGrip> grip = m_host.Db<IKvGrip>(DoGrip);
        grip->put_ID(i_lId);
        grip->put_Position(Pt(i_dX, i_dY));
        return grip;
    }
    // The kind matters for the point keys 100 and 101: they pass DoPointProperty, because their
    // value travels through IKvDbPointProperty and not through the variant.
    CComPtr<IKvDbProperty> Prop(LONG i_lKey, const CComVariant& i_Value, LONG i_lNumber = DoProperty) const {
        CComPtr<IKvDbProperty> p = m_host.Db<IKvDbProperty>(i_lNumber);
        p->put_PropKey(i_lKey);
        p->put_PropValue(i_Value);
        return p;
    }
    // The cut answers by filling in the property it is given, so an empty one with only the key
    // set goes in and the value is read from the same object.
    CComVariant ValueOf(IKvDbDimCuts* i_ipCut, LONG i_lKey) const {
        CComPtr<IKvDbProperty> read = Prop(i_lKey, CComVariant());
        EXPECT_EQ(Ent(i_ipCut)->GetPropVal(read), S_OK);
        CComVariant value;
        read->get_PropValue(&value);
        return value;
    }
    // Four points, two letters.
    CComPtr<IKvDbDimCuts> Lettered(IKvCutsStyle* i_ipStyle) const {
        // The path goes up 30, right 20 and up 30 again, with one letter just outside each end.
        CComPtr<IKvDbDimCuts> cut = Cut(i_ipStyle, {{0, 0}, {0, 30}, {20, 30}, {20, 60}});
        cut->AddCutsText(Pt(-4, -2), CComBSTR(u"B"));
        cut->AddCutsText(Pt(24, 62), CComBSTR(u"B"));
        return cut;
    }
};

TEST_F(CutsEditTest, GripsOnTheCutPointsAndTheLetters) {
    CComPtr<IKvDbDimCuts> cut = Lettered(CutsStyle());
    CComPtr<IKvGripColl> grips = m_host.Db<IKvGripColl>(DoGripColl);
    ASSERT_EQ(Ent(cut)->GetGrips(nullptr, grips), S_OK);
    ULONG n = 0;
    grips->GetCount(&n);
    // Four cut points and two letters.
    ASSERT_EQ(n, 6u);
    LONG_PTR pos = 0;
    grips->GetHeadPosition(&pos);
    // A position of 0 ends the walk. The ids have to follow the order of the collection, since a
    // drag hands back nothing but the id to say what it moves.
    for (LONG id = 0; pos != 0; ++id) {
        CComPtr<IKvGrip> grip;
        grips->GetNext(&pos, &grip);
        LONG got = -1;
        grip->get_ID(&got);
        EXPECT_EQ(got, id);
        CComPtr<IKvDbObject> owner;
        grip->get_Object(&owner);
        // The owner is compared by COM identity, because two interface pointers to one object need
        // not be equal.
        EXPECT_TRUE(KvIsSameUnknown(owner, cut));
    }
    // Dragging grip 5 moves the second letter; grip 1 the second cut point.
    BOOL valid = FALSE;
    // Id 5 less the four cut points is letter index 1, which is read back below.
    ASSERT_EQ(Ent(cut)->UpdateByGrip(nullptr, Grip(5, 30, 70), &valid), S_OK);
    CComPtr<IXYZ> at;
    CComBSTR text;
    cut->GetCutsText(1, &at, &text);
    EXPECT_TRUE(Near3(At(at), 30, 70));
    ASSERT_EQ(Ent(cut)->UpdateByGrip(nullptr, Grip(1, 2, 31), &valid), S_OK);
    EXPECT_TRUE(Near3(CutPoints(cut)[1], 2, 31));
    EXPECT_FALSE(DispPieces(cut).empty()) << "generated again";
    // The grip's position is set onto the cut point.
    CComPtr<IKvGrip> grip = Grip(1, 0, 0);
    // This call runs the other way from a drag: the cut writes into the grip. The equal pointers
    // below show that the grip receives the cut's own point object, replacing the (0, 0) it was
    // made with.
    ASSERT_EQ(Ent(cut)->UpdateGripPosition(nullptr, grip, &valid), S_OK);
    CComPtr<IXYZ> position, point;
    grip->get_Position(&position);
    cut->GetCutsPt(1, &point);
    EXPECT_EQ(position.p, point.p);
    // A grip without a position, or of no point, changes nothing.
    const Bytes before = OwnData(cut);
    // Id 0 is a valid point, so only the absent position can cause the refusal. Id 9 lies past the
    // last grip, 5, and is passed over with S_OK.
    CComPtr<IKvGrip> bare = m_host.Db<IKvGrip>(DoGrip);
    bare->put_ID(0);
    EXPECT_EQ(Ent(cut)->UpdateByGrip(nullptr, bare, &valid), E_INVALIDARG);
    EXPECT_EQ(Ent(cut)->UpdateByGrip(nullptr, Grip(9, 1, 1), &valid), S_OK);
    EXPECT_TRUE(SameBytes(before, OwnData(cut)));
    EXPECT_EQ(Ent(cut)->GetGrips(nullptr, nullptr), E_INVALIDARG);

    // A type-1 cut has no grips, and a drag of grip 2 changes nothing and generates nothing.
    CComPtr<IKvDbDimCuts> arrow = Cut(CutsStyle(), {{0, 0}, {1, 1}, {2, 2}}, 1);
    CComPtr<IKvGripColl> none = m_host.Db<IKvGripColl>(DoGripColl);
    // The call succeeds and leaves the collection empty, so callers have to look at the count and
    // not at the result.
    ASSERT_EQ(Ent(arrow)->GetGrips(nullptr, none), S_OK);
    none->GetCount(&n);
    EXPECT_EQ(n, 0u);
    ASSERT_EQ(Ent(arrow)->UpdateByGrip(nullptr, Grip(2, 9, 9), &valid), S_OK);
    EXPECT_TRUE(Near3(CutPoints(arrow)[2], 2, 2));
    EXPECT_TRUE(DispPieces(arrow).empty());
}

TEST_F(CutsEditTest, ThePropertyGroupsEditTheCut) {
    CComPtr<IKvCutsStyle> style = CutsStyle();
    CComPtr<IKvDbDimCuts> cut = Cut(style, {{0, 0}, {20, 0}, {40, 0}});
    CComPtr<IKvDbEntity> ent = Ent(cut);
    CComPtr<IUnknown> unk;
    KvCreatePropertyGroupColl(nullptr, &unk);
    CComQIPtr<IKvDbPropertyGroupColl> groups(unk);
    ASSERT_EQ(ent->GetPropGroupColl(groups), S_OK);
    ULONG count = 0;
    groups->GetCount(&count);
    ASSERT_EQ(count, 3u) << "the common group and the cut's two";
    CComPtr<IKvDbPropertyGroup> styleGroup, pointGroup;
    // FindIndex counts from 0, so index 1 is the group right after the common one, and the tail is
    // the last of the three.
    groups->GetAt(
        [&] {
            LONG_PTR pos = 0;
            groups->FindIndex(1, &pos);
            return pos;
        }(),
        &styleGroup);
    groups->GetTail(&pointGroup);
    const std::pair<IKvDbPropertyGroup*, std::vector<LONG>> expected[] = {{styleGroup, {99, 83, 84}},
                                                                          {pointGroup, {100, 101}}};
    // The keys are compared as sequences, so their order within a group is part of what is
    // checked.
    for (const auto& [group, keys] : expected) {
        CComPtr<IKvDbPropertyColl> props;
        group->GetSubProperties(&props);
        std::vector<LONG> got;
        LONG_PTR pos = 0;
        props->GetHeadPosition(&pos);
        while (pos != 0) {
            CComPtr<IKvDbProperty> p;
            props->GetNext(&pos, &p);
            LONG key = 0;
            p->get_PropKey(&key);
            got.push_back(key);
        }
        EXPECT_EQ(got, keys);
    }

    // 83 and 84 write the overrides that generation uses, and read back what they wrote.
    ASSERT_EQ(ent->SetPropVal(Prop(83, CComVariant(3.5)), nullptr), S_OK);
    ASSERT_EQ(ent->SetPropVal(Prop(84, CComVariant(2.0)), nullptr), S_OK);
    EXPECT_EQ(ValueOf(cut, 83).dblVal, 3.5);
    EXPECT_EQ(ValueOf(cut, 84).dblVal, 2.0);
    CComVariant stored;
    ASSERT_EQ(cut->GetOverrideProperty(kCutsOvrTxtHeight, &stored), S_OK);
    EXPECT_EQ(stored.dblVal, 3.5);
    ASSERT_EQ(cut->GetOverrideProperty(kCutsOvrScale, &stored), S_OK);
    EXPECT_EQ(stored.dblVal, 2.0);
    // Text that is no number and a negative height both fail, and the height of 3.5 written
    // earlier stays.
    EXPECT_TRUE(FAILED(ent->SetPropVal(Prop(84, CComVariant(u"abc")), nullptr)));
    EXPECT_TRUE(FAILED(ent->SetPropVal(Prop(83, CComVariant(-1.0)), nullptr)));
    EXPECT_EQ(ValueOf(cut, 83).dblVal, 3.5);

    // 100 moves the start arrow point and the first cut point.
    CComPtr<IKvDbProperty> start = Prop(100, CComVariant(), DoPointProperty);
    CComQIPtr<IKvDbPointProperty>(start)->SetPoint(Pt(10, 0));
    // The arrows are switched off before the put. Key 101 then reads (40, 0), which is the last
    // cut point itself.
    style->put_IsArrowVisible(VARIANT_FALSE);
    ASSERT_EQ(ent->SetPropVal(start, nullptr), S_OK);
    EXPECT_TRUE(Near3(CutPoints(cut)[0], 10, 0));
    CComPtr<IXYZ> sta, shown;
    cut->get_StaArrowPt(&sta);
    EXPECT_TRUE(Near3(At(sta), 10, 0));
    CComPtr<IKvDbProperty> end = Prop(101, CComVariant(), DoPointProperty);
    ASSERT_EQ(ent->GetPropVal(end), S_OK);
    CComQIPtr<IKvDbPointProperty>(end)->GetPoint(&shown);
    EXPECT_TRUE(Near3(At(shown), 40, 0)) << "the end foot as the last generation put it";

    // The style's place: -1 in no table, and a put with no table to walk is refused.
    EXPECT_EQ(ValueOf(cut, 99).vt, VT_I2);
    // Places under key 99 count from 0, so -1 can stand for no place, unlike
    // KvFindSymbolStyleIndex, which counts from 1 and answers 0 for none.
    EXPECT_EQ(ValueOf(cut, 99).iVal, -1);
    EXPECT_TRUE(FAILED(ent->SetPropVal(Prop(99, CComVariant(SHORT(0))), nullptr)));
    CComPtr<IKvCutsStyle> current;
    cut->get_CutsStyle(&current);
    EXPECT_EQ(current.p, style.p);
    // In a table of two styles the place chooses the other.
    CComPtr<IUnknown> made;
    ASSERT_EQ(KvCreateStyleTable(nullptr, &made), S_OK);
    CComQIPtr<IKvDbObjMgr> table(made);
    CComPtr<IKvCutsStyle> other = CutsStyle();
    style->put_Name(CComBSTR(u"ISO"));
    other->put_Name(CComBSTR(u"GB"));
    // The order of adding fixes the places: style gets 0 and other gets 1. The status bit is set
    // because a member without it is not counted, as the style index test shows.
    for (IKvCutsStyle* s : {style.p, other.p}) {
        CComQIPtr<IKvDbObject> obj(s);
        table->AddMember(obj);
        obj->SetStatus(0x40000000);
    }
    EXPECT_EQ(ValueOf(cut, 99).iVal, 0);
    ASSERT_EQ(ent->SetPropVal(Prop(99, CComVariant(SHORT(1))), nullptr), S_OK);
    // The old reference is released first, because a COM getter overwrites its out-pointer without
    // releasing what was there.
    current.Release();
    cut->get_CutsStyle(&current);
    EXPECT_EQ(current.p, other.p);

    // What a match of properties takes.
    struct Filter {
        LONG lKey;
        HRESULT hr;
    } const filters[] = {{83, S_OK},     {84, S_OK},     {99, S_OK},    {15, S_OK},   {19, S_OK},
                         {100, S_FALSE}, {101, S_FALSE}, {14, S_FALSE}, {20, S_FALSE}};
    // S_OK means that a match takes the property over and S_FALSE that it does not. The two point
    // keys, 100 and 101, stay with each cut.
    for (const Filter& f : filters)
        EXPECT_EQ(Ent(cut)->FilterMatchProp(Prop(f.lKey, CComVariant())), f.hr) << f.lKey;
}

TEST_F(CutsEditTest, ACopyEqualsItsSourceAndACopyOfItselfChangesNothing) {
    CComPtr<IKvCutsStyle> style = CutsStyle();
    style->put_ArrowOffsetType(1);
    CComPtr<IKvDbDimCuts> source = Lettered(style);
    // Direction, angle and paper scale are all moved off their defaults of 0, 0 and 1, so a member
    // that the copy left out would show up in the byte comparison.
    source->put_ArrowDir(1);
    source->put_RotateAngle(1.25);
    source->put_PaperScale(2.0);
    source->SetOverrideProperty(kCutsOvrTxtColor, CComVariant(static_cast<IUnknown*>(Colour(0xFF).p)));
    CComPtr<IKvDbObject> view = View(3, 4);
    source->SetCutView(view);
    // The arrows stand set in along the segments.
    ASSERT_EQ(Ent(source)->Generate(), S_OK);
    // The target starts with a style and a point of its own, so the copy has to replace what is
    // there and not add to it.
    CComPtr<IKvDbDimCuts> copy = Cut(CutsStyle(), {{9, 9}});
    ASSERT_EQ(Obj(copy)->CopyFrom(Obj(source)), S_OK);
    EXPECT_TRUE(SameBytes(OwnData(source), OwnData(copy)));
    // And a copy of the copy.
    CComPtr<IKvDbDimCuts> again = Cut(nullptr, {});
    ASSERT_EQ(Obj(again)->CopyFrom(Obj(copy)), S_OK);
    EXPECT_TRUE(SameBytes(OwnData(source), OwnData(again)));
    // The copy owns its points and letters.
    CComPtr<IXYZ> mine, theirs;
    copy->GetCutsPt(0, &mine);
    source->GetCutsPt(0, &theirs);
    EXPECT_NE(mine.p, theirs.p);
    // From itself: nothing changes; from another kind: S_FALSE.
    const Bytes before = OwnData(source);
    // A copy that emptied its target before reading the source would lose everything here, as the
    // two are one object.
    EXPECT_EQ(Obj(source)->CopyFrom(Obj(source)), S_OK);
    EXPECT_TRUE(SameBytes(before, OwnData(source)));
    CComPtr<IKvDbObject> line = m_host.Db<IKvDbObject>(DoDbLine);
    EXPECT_EQ(Obj(copy)->CopyFrom(line), S_FALSE);
    EXPECT_EQ(Obj(copy)->CopyFrom(nullptr), E_INVALIDARG);
}

TEST_F(CutsEditTest, TheExplodeGivesThePiecesDrawnByLayer) {
    CComPtr<IKvDbDimCuts> cut = Lettered(CutsStyle());
    CComPtr<IKvAttribData> att;
    Ent(cut)->GetAttData(&att);
    // The cut carries flag 1 for its attributes, and the loop below demands that no part still has
    // 1 for line type or colour. The parts therefore cannot simply take over the cut's flags.
    att->put_LineTypeFlag(1);
    att->put_LineWidthFlag(1);
    att->put_ColorFlag(1);
    ASSERT_EQ(Ent(cut)->Generate(), S_OK);
    // The count is taken before the explode, which has to yield one part for each piece shown.
    const std::size_t shown = DispPieces(cut).size();
    CComPtr<IKvDbEntColl> parts;
    ASSERT_EQ(Ent(cut)->Explode(&parts), S_OK);
    ASSERT_NE(parts, nullptr);
    const std::vector<Piece> pieces = Pieces(parts);
    EXPECT_EQ(pieces.size(), shown);
    EXPECT_EQ(OfKind(pieces, Piece::Text).size(), 2u);
    EXPECT_GE(OfKind(pieces, Piece::Other).size(), 2u) << "the terminators";
    for (const Piece& p : pieces) {
        EXPECT_NE(p.lTypeFlag, 1);
        EXPECT_NE(p.lColorFlag, 1);
    }
    // Nothing generated: nothing made.
    CComPtr<IKvDbDimCuts> bare = Cut(nullptr, {});
    CComPtr<IKvDbEntColl> nothing;
    EXPECT_EQ(Ent(bare)->Explode(&nothing), S_OK);
    // Success with a null collection is the answer for an empty cut, so callers must test the
    // pointer as well as the result.
    EXPECT_EQ(nothing, nullptr);
}

TEST_F(CutsEditTest, ThroughTheFactoryACutIsDrawnSavedLoadedAndTransformed) {
    CComPtr<IKvCutsStyle> style = CutsStyle();
    CComPtr<IKvDbDimCuts> cut = Lettered(style);
    ASSERT_EQ(Ent(cut)->Generate(), S_OK);
    KvTestDevice<CKvRecordingDevice> device;
    // The window has to contain the whole cut, which spans about -4 to 24 in x and -2 to 62 in y,
    // for the trace to receive its pieces.
    device.Obj().SetWorldWindow(-100, -100, 100, 100);
    ASSERT_EQ(CComQIPtr<IKvDisplay>(cut)->Draw(device.Itf()), S_OK);
    EXPECT_FALSE(device.Obj().GetTrace().empty());
    // Saved and loaded byte for byte; the loaded cut draws the same pieces.
    const Bytes saved = SavedRecord(Obj(cut));
    CComPtr<IKvDbDimCuts> back = Cut(nullptr, {});
    ASSERT_EQ(Obj(back)->Load(nullptr, HostStreamOf(saved), nullptr), S_OK);
    EXPECT_TRUE(SameBytes(saved, SavedRecord(Obj(back))));
    // The style is handed over only after the byte comparison, so that comparison sees nothing but
    // what Load read.
    back->put_CutsStyle(style);
    ASSERT_EQ(Ent(back)->Generate(), S_OK);
    EXPECT_EQ(DispPieces(back).size(), DispPieces(cut).size());
    // Moved, turned, scaled and mirrored.
    ASSERT_EQ(Ent(cut)->Move(Pt(0, 0), Pt(5, 5)), S_OK);
    EXPECT_TRUE(Near3(CutPoints(cut)[0], 5, 5));
    // A half turn about (5, 5) takes the second point from (5, 35) to (5, -25). Scaling by 2 about
    // the same centre then doubles its distance of 30, giving (5, -55).
    ASSERT_EQ(Ent(cut)->Rotate(Pt(5, 5), kPi), S_OK);
    EXPECT_TRUE(Near3(CutPoints(cut)[1], 5, -25, 0, 1e-9));
    ASSERT_EQ(Ent(cut)->Scale(Pt(5, 5), 2.0), S_OK);
    EXPECT_TRUE(Near3(CutPoints(cut)[1], 5, -55, 0, 1e-9));
    CComVariant scale;
    ASSERT_EQ(cut->GetOverrideProperty(kCutsOvrScale, &scale), S_OK);
    // The factor 2 is multiplied onto the style's scale of 1 and kept as an override on the cut.
    EXPECT_EQ(scale.dblVal, 2.0);
    ASSERT_EQ(Ent(cut)->Mirror(Pt(0, 0), Pt(0, 1), nullptr), S_OK);
    EXPECT_TRUE(Near3(CutPoints(cut)[1], -5, -55, 0, 1e-9));
    CComPtr<IXYZ> letter;
    CComBSTR text;
    cut->GetCutsText(0, &letter, &text);
    // The first letter goes from (-4, -2) to (1, 3) by the move, (9, 7) by the turn, (13, 9) by
    // the scaling and (-13, 9) by the mirroring about the y axis.
    EXPECT_TRUE(Near3(At(letter), -13, 9, 0, 1e-9));
}

} // namespace
