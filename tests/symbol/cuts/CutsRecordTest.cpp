// The section cut's record byte for byte (its own data after the common entity data, the proxy record
// after the data block), save, load and save again, damaged records refused with the cut unchanged, and a
// loaded cut that does not jump at its view's first update.
#include "host/dorrin/CPIDManager.h"
#include "host/idl/StyleRef.h"
#include "tests/symbol/cuts/CutsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

class CutsRecordTest : public KvCutsTest {
protected:
    // Made and serialised by the host, so that the expected bytes follow its own format for an
    // unset reference.
    Bytes NewStyleRefRecord() const {
        CComPtr<StyleRef> ref = m_host.Db<StyleRef>(DoStyleRef);
        return OwnRecord(ref.p);
    }
    // Three points, two letters at two places, type 0, ArrowDir 1, key 3 a VT_BOOL false.
    CComPtr<IKvDbDimCuts> Filled() const {
        // No style, so that both style references are written as new ones.
        CComPtr<IKvDbDimCuts> cut = Cut(nullptr, {{0, 0}, {20, 0}, {20, 30}});
        cut->AddCutsText(Pt(-2, 4), CComBSTR(u"A"));
        cut->AddCutsText(Pt(24, 34), CComBSTR(u"A"));
        cut->put_ArrowDir(1);
        cut->put_StaArrowPt(Pt(0, 0));
        cut->put_EndArrowPt(Pt(20, 30));
        cut->put_RotateAngle(0.5);
        cut->put_PaperScale(2.0);
        CComVariant off;
        off.vt = VT_BOOL;
        off.boolVal = VARIANT_FALSE;
        cut->SetOverrideProperty(kCutsOvrArrowVisible, off);
        return cut;
    }
};

// A VARIANT in 16 bytes: the type in the first two, the value from byte 8, zeros elsewhere.
// VARIANT_TRUE, which is -1, would put FF FF at bytes 8 and 9.
Bytes BoolEntry(VARIANT_BOOL i_vb) {
    Bytes entry = {static_cast<BYTE>(VT_BOOL), 0, 0, 0, 0, 0, 0, 0};
    const Bytes data = Le16(i_vb);
    entry.insert(entry.end(), data.begin(), data.end());
    entry.resize(16, 0);
    return entry;
}

TEST_F(CutsRecordTest, ANewCutsOwnRecord) {
    CComPtr<IKvDbDimCuts> cut = Cut(nullptr, {});
    // Point count, text count, arrow feet, side, two style references; further on, the paper scale
    // starts at 1.0 and the last count is that of the overrides.
    const Bytes expected =
        Concat({Le32(0), Le32(0), XyzRecord(0, 0), XyzRecord(0, 0), Le16(0), NewStyleRefRecord(),
                NewStyleRefRecord(), Le32(0), LeF64(0.0), LeF64(1.0), Le32(0)});
    EXPECT_TRUE(SameBytes(expected, OwnData(cut)));
}

TEST_F(CutsRecordTest, AFilledCutsRecordAndItsRoundTrip) {
    CComPtr<IKvDbDimCuts> cut = Filled();
    // The start foot differs from the end foot and the angle from the scale, so two such fields
    // written in the wrong order show. Each letter's place stands directly before its string.
    const Bytes expected = Concat({Le32(3),
                                   XyzRecord(0, 0),
                                   XyzRecord(20, 0),
                                   XyzRecord(20, 30),
                                   Le32(2),
                                   XyzRecord(-2, 4),
                                   StreamString(u"A"),
                                   XyzRecord(24, 34),
                                   StreamString(u"A"),
                                   XyzRecord(0, 0),
                                   XyzRecord(20, 30),
                                   Le16(1),
                                   NewStyleRefRecord(),
                                   NewStyleRefRecord(),
                                   Le32(0),
                                   LeF64(0.5),
                                   LeF64(2.0),
                                   Le32(1),
                                   Le32(kCutsOvrArrowVisible),
                                   BoolEntry(VARIANT_FALSE)});
    EXPECT_TRUE(SameBytes(expected, OwnData(cut)));

    // The whole record, proxy record included, loaded into a cut that held other things, replaces them.
    const Bytes record = SavedRecord(Obj(cut));
    // Four points against the record's three, another letter and another override key, so anything
    // left over from before would show in the second save.
    CComPtr<IKvDbDimCuts> back = Cut(nullptr, {{5, 5}, {6, 6}, {7, 7}, {8, 8}});
    back->AddCutsText(Pt(1, 1), CComBSTR(u"Z"));
    back->SetOverrideProperty(kCutsOvrScale, CComVariant(3.0));
    ASSERT_EQ(Obj(back)->Load(nullptr, HostStreamOf(record), nullptr), S_OK);
    EXPECT_TRUE(SameBytes(record, SavedRecord(Obj(back))));
    CComVariant flag;
    ASSERT_EQ(back->GetOverrideProperty(kCutsOvrArrowVisible, &flag), S_OK);
    EXPECT_EQ(flag.vt, VT_BOOL);
    EXPECT_EQ(flag.boolVal, VARIANT_FALSE);
    // Load replaces the whole set of overrides and does not merge: the key set before loading is
    // gone.
    EXPECT_EQ(back->GetOverrideProperty(kCutsOvrScale, &flag), E_FAIL);
    SHORT dir = 0;
    back->get_ArrowDir(&dir);
    EXPECT_EQ(dir, 1);
    CComPtr<IXYZ> at;
    CComBSTR text;
    ASSERT_EQ(back->GetCutsText(1, &at, &text), S_OK);
    EXPECT_TRUE(Near3(At(at), 24, 34));
    EXPECT_EQ(std::u16string(pravel::com::BstrView(text)), u"A");
}

TEST_F(CutsRecordTest, DamagedRecordsAreRefusedWithTheCutUnchanged) {
    const Bytes record = SavedRecord(Obj(Filled()));
    // One target serves all the cases, so a Load that fails must leave it as it was, points and
    // letter included, or the later comparisons are spoilt.
    CComPtr<IKvDbDimCuts> target = Cut(nullptr, {{1, 1}, {2, 2}});
    target->AddCutsText(Pt(3, 3), CComBSTR(u"B"));
    const Bytes before = SavedRecord(Obj(target));
    // Every shortened record.
    for (std::size_t n = 0; n < record.size(); n += 3) {
        // The lengths are 0, 3, 6 and so on, so the ends fall inside fields as well as between
        // them.
        const Bytes cut(record.begin(), record.begin() + static_cast<long>(n));
        EXPECT_TRUE(FAILED(Obj(target)->Load(nullptr, HostStreamOf(cut), nullptr))) << n;
        // ASSERT, because after one change the later comparisons would fail too.
        ASSERT_TRUE(SameBytes(before, SavedRecord(Obj(target)))) << n;
    }
    // Counts that the block cannot hold, at the head of the own data.
    CComPtr<IKvDbDimCuts> cut = Cut(nullptr, {});
    // An empty cut puts the text count right behind the point count, at offset 4; with the three
    // points of Filled it would stand at 4 + 3 x 24 = 76.
    const Bytes own = OwnData(cut);
    const Bytes whole = SavedRecord(Obj(cut));
    struct Case {
        const char* szWhat;
        std::size_t offset;
        Bytes bytes;
    } const cases[] = {
        {"a negative point count", 0, Le32(-1)},
        {"a point count beyond the block", 0, Le32(0x7FFFFFFF)},
        {"a text count beyond the block", 4, Le32(0x01000000)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.szWhat);
        Bytes bad = whole;
        // Searching for the own bytes finds them without knowing what stands before. Overwriting
        // keeps the size, so the block's length stays right and the count alone is wrong.
        const auto it = std::search(bad.begin(), bad.end(), own.begin(), own.end());
        ASSERT_NE(it, bad.end());
        std::copy(c.bytes.begin(), c.bytes.end(), it + static_cast<long>(c.offset));
        EXPECT_TRUE(FAILED(Obj(target)->Load(nullptr, HostStreamOf(bad), nullptr)));
        EXPECT_TRUE(SameBytes(before, SavedRecord(Obj(target))));
    }
    // A text whose string length runs past the block.
    CComPtr<IKvDbDimCuts> lettered = Cut(nullptr, {});
    lettered->AddCutsText(Pt(0, 0), CComBSTR(u"A"));
    Bytes bad = SavedRecord(Obj(lettered));
    const Bytes letter = Concat({XyzRecord(0, 0), StreamString(u"A")});
    auto it = std::search(bad.begin(), bad.end(), letter.begin(), letter.end());
    ASSERT_NE(it, bad.end());
    const Bytes huge = Le32(0x10000000);
    // The three doubles of the place make 24 bytes; the string's length follows them.
    std::copy(huge.begin(), huge.end(), it + 24);
    EXPECT_TRUE(FAILED(Obj(target)->Load(nullptr, HostStreamOf(bad), nullptr)));
    EXPECT_TRUE(SameBytes(before, SavedRecord(Obj(target))));
}

TEST_F(CutsRecordTest, ALoadedCutDoesNotJumpAtItsViewsFirstUpdate) {
    CComPtr<IKvDbObject> view = View(100, 50);
    // The style and the view are found again by their ids.
    CComPtr<IKvCutsStyle> style = CutsStyle();
    // The id has to be set before the cut is saved, since the record leads back to the style
    // through it.
    CPIDManager::SetSelfPID(CComQIPtr<IKvDbObject>(style));
    CComPtr<IKvDbDimCuts> cut = Cut(style, {{0, 0}, {40, 0}});
    cut->SetCutView(view);
    const Bytes record = SavedRecord(Obj(cut));
    CComPtr<IKvDbDimCuts> back = Cut(nullptr, {});
    ASSERT_EQ(Obj(back)->Load(nullptr, HostStreamOf(record), nullptr), S_OK);
    EXPECT_TRUE(SameBytes(record, SavedRecord(Obj(back))));
    view->SetStatus(0x40000000);
    LONG done = 0;
    ASSERT_EQ(Obj(back)->Update(&done), S_OK);
    // The view stands at (100, 50). Had the loaded cut taken that whole offset for a move, its
    // first point would be at (100, 50) and not at (0, 0).
    EXPECT_TRUE(Near3(CutPoints(back)[0], 0, 0));
    // It moves when its view moves.
    MoveView(view, 105, 53);
    ASSERT_EQ(Obj(back)->Update(&done), S_OK);
    // The cut follows by the difference of the two places: 105 - 100 = 5 and 53 - 50 = 3.
    EXPECT_TRUE(Near3(CutPoints(back)[0], 5, 3));
    EXPECT_TRUE(Near3(CutPoints(back)[1], 45, 3));
}

} // namespace
