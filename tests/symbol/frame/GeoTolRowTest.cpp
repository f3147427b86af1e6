// The rows of a geometric tolerance frame: values, strings, the row record byte for byte, copies and clones,
// and damaged records refused with the row unchanged.
#include "tests/symbol/SymbolFixture.h"

#include "host/kv/CKvGlobalData.h"

#include <gtest/gtest.h>

namespace {

using RowTest = SymbolTest;

using Put = HRESULT (IKvGeoTol::*)(BSTR);
using Get = HRESULT (IKvGeoTol::*)(BSTR*);
struct RowText {
    const char* szName;
    const char16_t* szWide;
    Get get;
    Put put;
};
// The nine texts in the order of the record.
const RowText kTexts[] = {
    {"ToleVal1", u"ToleVal1", &IKvGeoTol::get_ToleVal1, &IKvGeoTol::put_ToleVal1},
    {"TolePrefix1", u"TolePrefix1", &IKvGeoTol::get_TolePrefix1, &IKvGeoTol::put_TolePrefix1},
    {"TolePostfix1", u"TolePostfix1", &IKvGeoTol::get_TolePostfix1, &IKvGeoTol::put_TolePostfix1},
    {"ToleVal2", u"ToleVal2", &IKvGeoTol::get_ToleVal2, &IKvGeoTol::put_ToleVal2},
    {"TolePrefix2", u"TolePrefix2", &IKvGeoTol::get_TolePrefix2, &IKvGeoTol::put_TolePrefix2},
    {"TolePostfix2", u"TolePostfix2", &IKvGeoTol::get_TolePostfix2, &IKvGeoTol::put_TolePostfix2},
    {"Datum1", u"Datum1", &IKvGeoTol::get_Datum1, &IKvGeoTol::put_Datum1},
    {"Datum2", u"Datum2", &IKvGeoTol::get_Datum2, &IKvGeoTol::put_Datum2},
    {"Datum3", u"Datum3", &IKvGeoTol::get_Datum3, &IKvGeoTol::put_Datum3},
};

std::u16string TextOf(IKvGeoTol* i_ipRow, Get i_get) {
    CComBSTR text;
    EXPECT_EQ((i_ipRow->*i_get)(&text), S_OK);
    return BstrText(text);
}

TEST_F(RowTest, ANewRowSavesAsNoSymbolAndNineEmptyStrings) {
    CComPtr<IKvGeoTol> row = NewRow();
    ASSERT_NE(row, nullptr);
    Bytes expected = {0x0E, 0, 0, 0};
    for (int i = 0; i < 9; ++i)
        expected.insert(expected.end(), {0x02, 0, 0, 0, 0, 0});
    EXPECT_EQ(expected.size(), 58u);
    EXPECT_TRUE(SameBytes(expected, OwnRecord(row.p)));
}

// Each text lands in its own field of the record and comes back from there alone (a row with only ToleVal2
// must not load it into Datum1, whose place the interface order would give it).
TEST_F(RowTest, EachTextIsWrittenInItsRecordPlaceAndReadBackThere) {
    for (std::size_t field = 0; field < std::size(kTexts); ++field) {
        const RowText& text = kTexts[field];
        SCOPED_TRACE(text.szName);
        CComPtr<IKvGeoTol> row = NewRow();
        ASSERT_NE(row, nullptr);
        row->put_Symbol(3);
        (row.p->*(text.put))(CComBSTR(u"0.05"));
        Bytes expected = Le32(3);
        for (std::size_t i = 0; i < std::size(kTexts); ++i)
            expected = Concat({expected, StreamString(i == field ? u"0.05" : u"")});
        const Bytes record = OwnRecord(row.p);
        EXPECT_TRUE(SameBytes(expected, record));
        CComPtr<IKvGeoTol> back = NewRow();
        ASSERT_EQ(back->Load(nullptr, HostStreamOf(record), nullptr), S_OK);
        LONG symbol = 0;
        back->get_Symbol(&symbol);
        EXPECT_EQ(symbol, 3);
        for (std::size_t i = 0; i < std::size(kTexts); ++i)
            EXPECT_EQ(TextOf(back, kTexts[i].get), i == field ? u"0.05" : u"") << kTexts[i].szName;
    }
}

TEST_F(RowTest, PutsKeepTextUpToTheFirstNullAndNullAsEmpty) {
    CComPtr<IKvGeoTol> row = NewRow();
    row->put_Datum1(nullptr);
    CComBSTR got;
    ASSERT_EQ(row->get_Datum1(&got), S_OK);
    ASSERT_NE(got.m_str, nullptr); // an empty string, not a null one
    EXPECT_EQ(SysStringLen(got), 0u);
    BSTR cut = SysAllocStringLen(u"A\0B", 3);
    row->put_Datum2(cut);
    SysFreeString(cut);
    EXPECT_EQ(TextOf(row, &IKvGeoTol::get_Datum2), u"A");
    row->put_Symbol(-7); // unchecked
    LONG symbol = 0;
    row->get_Symbol(&symbol);
    EXPECT_EQ(symbol, -7);
    EXPECT_EQ(row->get_Symbol(nullptr), E_INVALIDARG);
    EXPECT_EQ(row->get_ToleVal1(nullptr), E_INVALIDARG);
}

TEST_F(RowTest, CopyAndCloneGiveIndependentRows) {
    CComPtr<IKvGeoTol> row = NewRow();
    row->put_Symbol(5);
    for (const RowText& t : kTexts)
        (row.p->*t.put)(CComBSTR(t.szWide));
    CComPtr<IKvGeoTol> clone;
    ASSERT_EQ(row->Clone(&clone), S_OK);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone.p, row.p);
    EXPECT_EQ(OwnRecord(clone.p), OwnRecord(row.p));
    clone->put_Datum1(CComBSTR(u"Z"));
    clone->put_Symbol(1);
    EXPECT_EQ(TextOf(row, &IKvGeoTol::get_Datum1), u"Datum1");
    CComPtr<IKvGeoTol> copy = NewRow();
    ASSERT_EQ(copy->CopyFrom(row), S_OK);
    EXPECT_EQ(OwnRecord(copy.p), OwnRecord(row.p));
    EXPECT_EQ(copy->CopyFrom(nullptr), E_INVALIDARG);
    EXPECT_EQ(row->Clone(nullptr), E_INVALIDARG);
}

// Clone cannot make a row without the host's factory: it says so and hands out nothing.
TEST_F(RowTest, CloneWithoutAFactoryFailsWithNoRow) {
    CComPtr<IKvGeoTol> row = NewRow();
    CKvGlobalData::SetCCFL(nullptr);
    IKvGeoTol* clone = row.p;
    EXPECT_EQ(row->Clone(&clone), E_FAIL);
    EXPECT_EQ(clone, nullptr);
    CKvGlobalData::SetCCFL(m_host.Factory());
}

// Every truncation, every odd or oversized string length, is refused; the row keeps its values and the
// stream goes back to where the record began.
TEST_F(RowTest, DamagedRecordsAreRefusedWithTheRowUnchanged) {
    CComPtr<IKvGeoTol> src = NewRow();
    src->put_Symbol(2);
    src->put_ToleVal1(CComBSTR(u"0.1"));
    src->put_Datum3(CComBSTR(u"C"));
    const Bytes record = OwnRecord(src.p);
    CComPtr<IKvGeoTol> target = NewRow();
    target->put_Datum1(CComBSTR(u"keep"));
    const Bytes before = OwnRecord(target.p);
    for (std::size_t n = 0; n < record.size(); ++n) {
        CComPtr<IStream> stream = HostStreamOf(Bytes(record.begin(), record.begin() + static_cast<long>(n)));
        ASSERT_TRUE(FAILED(target->Load(nullptr, stream, nullptr))) << n;
        ULARGE_INTEGER pos{};
        stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &pos);
        EXPECT_EQ(pos.QuadPart, 0u) << n;
        ASSERT_EQ(OwnRecord(target.p), before) << n;
    }
    // The first string's length: odd, negative, beyond the record.
    for (LONG length : {3, -1, 0x7FFFFFFF, 2000}) {
        Bytes bad = record;
        const Bytes len = Le32(length);
        std::copy(len.begin(), len.end(), bad.begin() + 4);
        EXPECT_EQ(target->Load(nullptr, HostStreamOf(bad), nullptr), E_FAIL) << length;
        EXPECT_EQ(OwnRecord(target.p), before) << length;
    }
    // Every flipped byte loads or is refused, never half.
    for (std::size_t i = 0; i < record.size(); ++i) {
        Bytes flipped = record;
        flipped[i] ^= 0xFF;
        CComPtr<IKvGeoTol> row = NewRow();
        const Bytes fresh = OwnRecord(row.p);
        if (FAILED(row->Load(nullptr, HostStreamOf(flipped), nullptr))) {
            EXPECT_EQ(OwnRecord(row.p), fresh) << i;
        }
    }
}

} // namespace
