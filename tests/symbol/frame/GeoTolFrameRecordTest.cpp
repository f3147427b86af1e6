// The frame's record byte for byte (DbGeoTolData after the common entity data, the override map record),
// save, load and save again, and damaged records refused with the frame unchanged.
#include "tests/symbol/SymbolFixture.h"

#include "host/idl/IKvIXYZColl.h"
#include "host/idl/StyleRef.h"
#include "src/symbol/frame/CKvDbDimGeoTol.h"

#include <gtest/gtest.h>

namespace {

// Builds frames through the host factory and checks the bytes they save against records put
// together by hand from the fixture's little-endian helpers. FilledFrame supplies a frame with
// nearly every field set. NewStyleRefRecord and PointRecord supply the parts whose layout belongs
// to other objects, so these tests fix the order of the frame's fields and not the inside of those
// parts. The damage tests work from the same filled record: they cut or alter it, load it into a
// frame with known contents and compare that frame's saved bytes before and after.
class FrameRecordTest : public SymbolTest {
protected:
    // A frame with two leader points, two rows (the second with only Datum1), the all-round flag, the
    // gravity mark and the overrides key 2 (a colour) and key 5 (2.0).
    CComPtr<IKvDbDimGeoTol> FilledFrame() {
        CComPtr<IKvDbDimGeoTol> frame = NewFrame();
        CComPtr<IKvIXYZColl> pts = m_host.Math<IKvIXYZColl>(MoIXYZColl);
        pts->AddTail(Point(1, 2), nullptr);
        pts->AddTail(Point(30, 40), nullptr);
        frame->put_LeaderPts(pts);
        CComPtr<IKvGeoTolColl> rows = NewColl();
        CComPtr<IKvGeoTol> first = NewRow(), second = NewRow();
        first->put_Symbol(1);
        first->put_ToleVal1(CComBSTR(u"0.02"));
        second->put_Datum1(CComBSTR(u"A"));
        rows->AddTail(first, nullptr);
        rows->AddTail(second, nullptr);
        frame->put_GeoTols(rows);
        frame->put_Direction(1);
        frame->put_TopNote(CComBSTR(u"2x"));
        frame->put_AllRoundSymbol(VARIANT_TRUE);
        frame->put_IsDrawGDir(VARIANT_TRUE);
        frame->put_PaperScale(2.5);
        // The temporary colour dies at the end of this statement, so the override map has to hold
        // its own reference for the record tests to find the colour later.
        frame->SetOverrideProperty(kGeoTolOvrTxtColor, CComVariant(static_cast<IUnknown*>(NewColor(0xFF).p)));
        frame->SetOverrideProperty(kGeoTolOvrScale, CComVariant(2.0));
        return frame;
    }
    // No style is set on the frames built here, so their style part must equal the record of a
    // freshly made reference that refers to nothing.
    Bytes NewStyleRefRecord() const {
        CComPtr<StyleRef> ref = m_host.Db<StyleRef>(DoStyleRef);
        return OwnRecord(ref.p);
    }
    // The getter is passed as a member pointer, so one helper serves the start point and the
    // gravity point. The point is taken from the frame under test because its record depends on
    // that point's own state.
    template <class Get>
    Bytes PointRecord(IKvDbDimGeoTol* i_ipFrame, Get i_get) const {
        CComPtr<IKvDbRefPt> pt;
        (i_ipFrame->*i_get)(&pt);
        return OwnRecord(pt.p);
    }
};

// Lays out a number as a 16-byte entry: the type in two little-endian bytes, six reserved zeros,
// then the data padded with zeros. VT_I4 with 7 gives 03 00, six zeros, 07 00 00 00 and four more
// zeros. Data longer than eight bytes would be cut off by the resize.
Bytes NumberEntry(VARTYPE i_vt, const Bytes& i_Data) {
    Bytes entry = {static_cast<BYTE>(i_vt & 0xFF), static_cast<BYTE>(i_vt >> 8), 0, 0, 0, 0, 0, 0};
    entry.insert(entry.end(), i_Data.begin(), i_Data.end());
    entry.resize(16, 0);
    return entry;
}

// A point takes 24 bytes, three doubles with z fixed at 0. The offset of the top note further down
// counts on this size.
Bytes Xyz(double i_dX, double i_dY) {
    return Concat({LeF64(i_dX), LeF64(i_dY), LeF64(0.0)});
}

TEST_F(FrameRecordTest, ANewFramesOwnRecord) {
    CComPtr<IKvDbDimGeoTol> frame = NewFrame();
    // The fields in order are leader point count, direction, top note, bottom note, all-round
    // byte, style reference, start point, gravity flag, gravity point, row count, paper scale and
    // override count. The gravity point is written even while its flag is 0, so its place in the
    // record doesn't depend on the flag.
    const Bytes expected = Concat({Le32(0),
                                   Le16(0),
                                   StreamString(u""),
                                   StreamString(u""),
                                   {0},
                                   NewStyleRefRecord(),
                                   PointRecord(frame, &IKvDbDimGeoTol::get_StaRefPt),
                                   Le32(0),
                                   PointRecord(frame, &IKvDbDimGeoTol::get_GDirLocPt),
                                   Le32(0),
                                   LeF64(1.0),
                                   Le32(0)});
    EXPECT_TRUE(SameBytes(expected, OwnData(frame)));
}

TEST_F(FrameRecordTest, AFilledFramesOwnRecordAndItsRoundTrip) {
    CComPtr<IKvDbDimGeoTol> frame = FilledFrame();
    CComPtr<IKvGeoTolColl> rows;
    frame->get_GeoTols(&rows);
    CComPtr<IKvGeoTol> first, second;
    rows->GetHead(&first);
    rows->GetTail(&second);
    VARIANT colour;
    VariantInit(&colour);
    frame->GetOverrideProperty(kGeoTolOvrTxtColor, &colour);
    // The colour's record has to be taken before VariantClear, which gives up the variant's
    // reference and empties it.
    const Bytes colourRecord = OwnRecord(CComQIPtr<IKvColor>(colour.punkVal).p);
    VariantClear(&colour);
    // Points and rows follow their counts directly. Each override is a four-byte key and its
    // value: an object writes its own record there, as under key 2, while a number takes the
    // 16-byte entry, as under key 5.
    const Bytes expected = Concat({Le32(2),
                                   Xyz(1, 2),
                                   Xyz(30, 40),
                                   Le16(1),
                                   StreamString(u"2x"),
                                   StreamString(u""),
                                   {1},
                                   NewStyleRefRecord(),
                                   PointRecord(frame, &IKvDbDimGeoTol::get_StaRefPt),
                                   Le32(1),
                                   PointRecord(frame, &IKvDbDimGeoTol::get_GDirLocPt),
                                   Le32(2),
                                   OwnRecord(first.p),
                                   OwnRecord(second.p),
                                   LeF64(2.5),
                                   Le32(2),
                                   Le32(2),
                                   colourRecord,
                                   Le32(5),
                                   NumberEntry(VT_R8, LeF64(2.0))});
    EXPECT_TRUE(SameBytes(expected, OwnData(frame)));

    // Loaded into a frame that held other things, the record replaces them.
    const Bytes record = Saved(frame);
    CComPtr<IKvDbDimGeoTol> back = FilledFrame();
    back->put_TopNote(CComBSTR(u"other"));
    // Key 9 isn't in the record, so a load that merged the overrides instead of replacing them
    // would leave it behind. The lookup further down expects E_FAIL for it.
    back->SetOverrideProperty(9, CComVariant(LONG(7)));
    ASSERT_EQ(LoadInto(back, record), S_OK);
    EXPECT_TRUE(SameBytes(record, Saved(back)));
    ULONG count = 0;
    back->get_Row(&count);
    EXPECT_EQ(count, 2u);
    CComPtr<IKvIXYZColl> pts;
    back->get_LeaderPts(&pts);
    pts->GetCount(&count);
    EXPECT_EQ(count, 2u);
    VARIANT_BOOL allRound = 0;
    back->get_AllRoundSymbol(&allRound);
    EXPECT_EQ(allRound, VARIANT_TRUE);
    CComVariant scale;
    ASSERT_EQ(back->GetOverrideProperty(kGeoTolOvrScale, &scale), S_OK);
    EXPECT_EQ(scale.vt, VT_R8);
    EXPECT_EQ(scale.dblVal, 2.0);
    EXPECT_EQ(back->GetOverrideProperty(9, &scale), E_FAIL);
    // The hide byte is not saved.
    back->SetHideFlag(1);
    EXPECT_TRUE(SameBytes(record, Saved(back)));
    CComPtr<IKvDbDimGeoTol> fresh = NewFrame();
    ASSERT_EQ(LoadInto(fresh, Saved(back)), S_OK);
    // The start value 9 is neither state of the flag, so a getter that wrote nothing would fail
    // the check too.
    BYTE hide = 9;
    fresh->GetHideFlag(&hide);
    EXPECT_EQ(hide, 0);
}

TEST_F(FrameRecordTest, TheOverrideMapRecordWritesNumbersFieldByField) {
    CKvSymbolOverrideMap map(KvGeoTolOverrideKeys());
    CComPtr<IKvColor> colour = NewColor(0x00FF00);
    ASSERT_EQ(map.Set(kGeoTolOvrTxtColor, CComVariant(static_cast<IUnknown*>(colour.p))), S_OK);
    ASSERT_EQ(map.Set(kGeoTolOvrScale, CComVariant(3.0)), S_OK);
    ASSERT_EQ(map.Set(9, CComVariant(LONG(7))), S_OK);
    ASSERT_EQ(map.Set(11, CComVariant(SHORT(-2))), S_OK);
    CComVariant flag;
    // The flag is filled by hand to get the raw value 1 past the VARIANT constructors. The map
    // must store it as VARIANT_TRUE, which is why the expected entry holds FF FF and not 01 00.
    flag.vt = VT_BOOL;
    flag.boolVal = 1;
    ASSERT_EQ(map.Set(kGeoTolOvrHasTol2, flag), S_OK);
    CComPtr<IStream> stream = NewHostStream();
    ASSERT_EQ(map.Save(stream, nullptr), S_OK);
    const Bytes bytes = StreamBytes(stream);
    // Entries are written in ascending key order and not in the order they were set: the calls
    // above use 2, 5, 9, 11, 6 and the record holds 2, 5, 6, 9, 11. Without a fixed order, equal
    // maps could save different bytes.
    const Bytes expected =
        Concat({Le32(5), Le32(2), OwnRecord(colour.p), Le32(5), NumberEntry(VT_R8, LeF64(3.0)), Le32(6),
                NumberEntry(VT_BOOL, {0xFF, 0xFF}), Le32(9), NumberEntry(VT_I4, Le32(7)), Le32(11),
                NumberEntry(VT_I2, Le16(-2))});
    EXPECT_TRUE(SameBytes(expected, bytes));
    CKvSymbolOverrideMap::Entries read;
    ASSERT_EQ(map.Read(HostStreamOf(bytes), nullptr, read), S_OK);
    ASSERT_EQ(read.size(), 5u);
    EXPECT_EQ(read[9].vt, VT_I4);
    EXPECT_EQ(read[9].lVal, 7);
    EXPECT_EQ(read[5].dblVal, 3.0);
    EXPECT_EQ(read[11].iVal, -2);
    EXPECT_EQ(read[2].vt, VT_UNKNOWN);

    // Reserved words and unused data bytes are not read; a key read twice keeps its first entry.
    Bytes loose = Concat({Le32(2),
                          Le32(9),
                          {3, 0, 0xAA, 0xBB, 0, 0, 0xCC, 0, 7, 0, 0, 0, 0xEE, 0xEE, 0, 0},
                          Le32(9),
                          NumberEntry(VT_I4, Le32(8))});
    ASSERT_EQ(map.Read(HostStreamOf(loose), nullptr, read), S_OK);
    ASSERT_EQ(read.size(), 1u);
    EXPECT_EQ(read[9].lVal, 7);
    // A type whose value would be an address, or no number at all, fails the record.
    for (const int vt :
         {int(VT_BSTR), int(VT_UNKNOWN), int(VT_DISPATCH), int(VT_EMPTY), int(VT_R4), VT_ARRAY | VT_I4}) {
        // The payload 7 would be read as a pointer for the string and object types, so the type
        // has to be rejected before the value is used.
        const Bytes bad = Concat({Le32(1), Le32(9), NumberEntry(static_cast<VARTYPE>(vt), Le32(7))});
        EXPECT_EQ(map.Read(HostStreamOf(bad), nullptr, read), E_FAIL) << vt;
        // On the first pass the result still holds key 9 from the loose record, so this also shows
        // that a failed read empties what the caller passed in.
        EXPECT_TRUE(read.empty());
    }
}

// Each count field of a filled frame's record set to -1 and to 2^31 - 1, each string length made odd or
// oversized: the load fails and the frame keeps what it held.
TEST_F(FrameRecordTest, DamagedCountsAndLengthsAreRefused) {
    CComPtr<IKvDbDimGeoTol> frame = FilledFrame();
    const Bytes record = Saved(frame);
    const Bytes own = OwnData(frame);
    ASSERT_FALSE(own.empty());
    // The frame's own data is the tail of the saved record, so the difference in size is where it
    // begins, after the common entity data.
    const std::size_t start = record.size() - own.size();
    CComPtr<IKvGeoTolColl> rows;
    frame->get_GeoTols(&rows);
    CComPtr<IKvGeoTol> first, second;
    rows->GetHead(&first);
    rows->GetTail(&second);
    // The offset skips the leader count (4), two points of 24 bytes (48) and the direction (2).
    // The later offsets build on it: 6 is an empty string, 1 the all-round byte, 4 a count or flag
    // and 8 the paper scale.
    const std::size_t topNote = start + 4 + 48 + 2;
    const std::size_t bottomNote = topNote + StreamString(u"2x").size();
    const std::size_t rowCount = bottomNote + 6 + 1 + NewStyleRefRecord().size() +
                                 PointRecord(frame, &IKvDbDimGeoTol::get_StaRefPt).size() + 4 +
                                 PointRecord(frame, &IKvDbDimGeoTol::get_GDirLocPt).size();
    const std::size_t firstRowText = rowCount + 4 + 4;
    const std::size_t mapCount = rowCount + 4 + OwnRecord(first.p).size() + OwnRecord(second.p).size() + 8;
    // Checks the hand-made offsets from the other end: after the override count (4) come key 2
    // with its colour and key 5 with 16 bytes. If a field changes size the test stops here instead
    // of damaging the wrong bytes.
    ASSERT_EQ(record.size() - mapCount, 4u + 4 + OwnRecord(NewColor(0xFF).p).size() + 4 + 16);
    struct Field {
        const char* szName;
        std::size_t at;
        std::vector<LONG> values;
    };
    // For the counts, 3 is one more than the two elements written, so the reader takes the bytes
    // after the list for another element or runs out of data.
    const Field fields[] = {
        {"leader point count", start, {-1, 0x7FFFFFFF, 3}},
        {"top note length", topNote, {-1, 0x7FFFFFFF, 5, 4000}},
        {"bottom note length", bottomNote, {-1, 0x7FFFFFFF, 3}},
        {"row count", rowCount, {-1, 0x7FFFFFFF, 3}},
        {"first row's first text", firstRowText, {-1, 0x7FFFFFFF, 11}},
        {"override count", mapCount, {-1, 0x7FFFFFFF, 3}},
    };
    // The target's note and override differ from those in the record, so a load that failed
    // halfway and had already stored something would show in the comparison. One target serves all
    // cases, since none may change it.
    CComPtr<IKvDbDimGeoTol> target = NewFrame();
    target->put_TopNote(CComBSTR(u"keep"));
    target->SetOverrideProperty(kGeoTolOvrTxtHeight, CComVariant(5.0));
    const Bytes before = Saved(target);
    for (const Field& field : fields) {
        for (LONG value : field.values) {
            SCOPED_TRACE(std::string(field.szName) + " " + std::to_string(value));
            Bytes bad = record;
            const Bytes le = Le32(value);
            std::copy(le.begin(), le.end(), bad.begin() + static_cast<long>(field.at));
            EXPECT_TRUE(FAILED(LoadInto(target, bad)));
            EXPECT_TRUE(SameBytes(before, Saved(target)));
        }
    }
}

TEST_F(FrameRecordTest, EveryTruncationAndFlippedByteLeavesTheFrameAsItWas) {
    CComPtr<IKvDbDimGeoTol> frame = FilledFrame();
    const Bytes record = Saved(frame);
    CComPtr<IKvDbDimGeoTol> target = NewFrame();
    target->put_BottomNote(CComBSTR(u"keep"));
    const Bytes before = Saved(target);
    for (std::size_t n = 0; n < record.size(); ++n) {
        // The loop stops one byte short of the full record, so every prefix, the empty one
        // included, must fail.
        ASSERT_TRUE(FAILED(LoadInto(target, Bytes(record.begin(), record.begin() + static_cast<long>(n)))))
            << n;
        ASSERT_TRUE(SameBytes(before, Saved(target))) << n;
    }
    // A flipped byte is either taken whole (and saves again as it loads) or refused with nothing changed.
    for (std::size_t i = 0; i < record.size(); ++i) {
        Bytes flipped = record;
        flipped[i] ^= 0xFF;
        // A flipped record may load successfully, so each pass needs a new probe. It is filled
        // just as the target was, which lets its bytes be compared with the same saved copy.
        CComPtr<IKvDbDimGeoTol> probe = NewFrame();
        probe->put_BottomNote(CComBSTR(u"keep"));
        if (FAILED(LoadInto(probe, flipped))) {
            ASSERT_TRUE(SameBytes(before, Saved(probe))) << i;
        } else {
            // The comparison is with a second save and not with the flipped bytes, since bytes the
            // reader ignores are not kept: a flipped reserved byte of a number entry comes back as
            // 0.
            const Bytes again = Saved(probe);
            CComPtr<IKvDbDimGeoTol> copy = NewFrame();
            ASSERT_EQ(LoadInto(copy, again), S_OK) << i;
            ASSERT_TRUE(SameBytes(again, Saved(copy))) << i;
        }
    }
}

} // namespace
