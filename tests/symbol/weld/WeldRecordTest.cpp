// The weld records: defaults, values and texts, the record byte for byte, copies and clones (also through
// another implementation of the interface), records made by class id and by the host's list number, and
// damaged records refused with the record unchanged.
#include "tests/symbol/weld/WeldFixture.h"

#include "host/kv/CKvGlobalData.h"
#include "src/symbol/weld/KvWeldLayout.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using WeldRecordTest = WeldTest;

using GetCode = HRESULT (IKvWeld::*)(INT*);
using PutCode = HRESULT (IKvWeld::*)(INT);
struct CodeField {
    const char* szName;
    GetCode get;
    PutCode put;
    INT iDefault;
};
// The six symbol codes in the order of the record.
const CodeField kCodes[] = {
    {"UpBasicSymbol", &IKvWeld::get_UpBasicSymbol, &IKvWeld::put_UpBasicSymbol, 15},
    {"DownBasicSymbol", &IKvWeld::get_DownBasicSymbol, &IKvWeld::put_DownBasicSymbol, 15},
    {"UpAuxiliarySymbol", &IKvWeld::get_UpAuxiliarySymbol, &IKvWeld::put_UpAuxiliarySymbol, 7},
    {"DownAuxiliarySymbol", &IKvWeld::get_DownAuxiliarySymbol, &IKvWeld::put_DownAuxiliarySymbol, 7},
    {"SupplementSymbol", &IKvWeld::get_SupplementSymbol, &IKvWeld::put_SupplementSymbol, 0},
    {"SpecialSymbol", &IKvWeld::get_SpecialSymbol, &IKvWeld::put_SpecialSymbol, -1},
};

// The record of a weld whose codes, line, texts, frame and side are the given ones.
Bytes RecordOf(const INT (&i_Codes)[6], SHORT i_sDotLine, const std::u16string (&i_Texts)[13], INT i_iFrame,
               INT i_iLocation) {
    Bytes bytes;
    for (INT code : i_Codes)
        bytes = Concat({bytes, Le32(code)});
    bytes = Concat({bytes, Le16(i_sDotLine)});
    for (const std::u16string& text : i_Texts)
        bytes = Concat({bytes, StreamString(text)});
    return Concat({bytes, Le32(i_iFrame), Le32(i_iLocation)});
}

std::u16string TextOf(IKvWeld* i_ipWeld, HRESULT (IKvWeld::*i_get)(BSTR*)) {
    CComBSTR text;
    EXPECT_EQ((i_ipWeld->*i_get)(&text), S_OK);
    return BstrText(text);
}

TEST_F(WeldRecordTest, ANewRecordSavesItsDefaultsIn112Bytes) {
    const std::u16string empty[13];
    const Bytes expected = RecordOf({15, 15, 7, 7, 0, -1}, 2, empty, 0, 0);
    ASSERT_EQ(expected.size(), 112u);
    // Made through the host's list (number 31), through its class id and by COM.
    CComPtr<IKvWeld> byList = NewWeld();
    CComPtr<IUnknown> unk;
    ASSERT_EQ(m_host.Factory()->CreateByClsid(CLSID_KvWeld, nullptr, &unk), S_OK);
    CComQIPtr<IKvWeld> byClsid(unk);
    CComPtr<IKvWeld> byCom;
    ASSERT_EQ(CoCreateInstance(CLSID_KvWeld, nullptr, CLSCTX_INPROC_SERVER, uuidof<IKvWeld>(),
                               reinterpret_cast<void**>(&byCom)),
              S_OK);
    for (IKvWeld* weld : {byList.p, byClsid.p, byCom.p}) {
        ASSERT_NE(weld, nullptr);
        EXPECT_TRUE(SameBytes(expected, OwnRecord(weld)));
        for (const CodeField& f : kCodes) {
            INT value = 99;
            EXPECT_EQ((weld->*f.get)(&value), S_OK);
            EXPECT_EQ(value, f.iDefault) << f.szName;
        }
    }
}

// Each value lands in its own place of the record and comes back from there alone; no value is checked.
TEST_F(WeldRecordTest, EachValueIsWrittenInItsRecordPlaceAndReadBackThere) {
    const std::u16string empty[13];
    for (std::size_t field = 0; field < std::size(kCodes); ++field) {
        SCOPED_TRACE(kCodes[field].szName);
        for (const INT value : {-5, 0x7FFFFFFF, 3}) {
            CComPtr<IKvWeld> weld = NewWeld();
            (weld.p->*kCodes[field].put)(value);
            INT codes[6] = {15, 15, 7, 7, 0, -1};
            codes[field] = value;
            const Bytes record = OwnRecord(weld.p);
            EXPECT_TRUE(SameBytes(RecordOf(codes, 2, empty, 0, 0), record));
            CComPtr<IKvWeld> back = NewWeld();
            ASSERT_EQ(back->Load(nullptr, HostStreamOf(record), nullptr), S_OK);
            EXPECT_EQ(OwnRecord(back.p), record);
        }
    }
    for (std::size_t field = 0; field < std::size(kWeldTexts); ++field) {
        SCOPED_TRACE(kWeldTexts[field].szName);
        CComPtr<IKvWeld> weld = NewWeld();
        (weld.p->*kWeldTexts[field].put)(CComBSTR(u"a5"));
        std::u16string texts[13];
        texts[field] = u"a5";
        const Bytes record = OwnRecord(weld.p);
        EXPECT_TRUE(SameBytes(RecordOf({15, 15, 7, 7, 0, -1}, 2, texts, 0, 0), record));
        CComPtr<IKvWeld> back = NewWeld();
        ASSERT_EQ(back->Load(nullptr, HostStreamOf(record), nullptr), S_OK);
        for (std::size_t i = 0; i < std::size(kWeldTexts); ++i)
            EXPECT_EQ(TextOf(back, kWeldTexts[i].get), i == field ? u"a5" : u"") << kWeldTexts[i].szName;
    }
    // The dashed line keeps any 16-bit value, the side any value.
    for (const SHORT dotLine : {SHORT(-1), SHORT(-32768), SHORT(32767), SHORT(0)}) {
        CComPtr<IKvWeld> weld = NewWeld();
        weld->put_DotLine(dotLine);
        weld->put_Location(-9);
        const Bytes record = OwnRecord(weld.p);
        EXPECT_TRUE(SameBytes(RecordOf({15, 15, 7, 7, 0, -1}, dotLine, empty, 0, -9), record));
        CComPtr<IKvWeld> back = NewWeld();
        ASSERT_EQ(back->Load(nullptr, HostStreamOf(record), nullptr), S_OK);
        SHORT got = 0;
        back->get_DotLine(&got);
        EXPECT_EQ(got, dotLine);
        INT location = 0;
        back->get_Location(&location);
        EXPECT_EQ(location, -9);
    }
}

TEST_F(WeldRecordTest, TheNoteFrameIsSetOnlyByMinusOne) {
    struct Case {
        VARIANT_BOOL vbPut;
        VARIANT_BOOL vbGet;
        LONG lStored;
    };
    const std::u16string empty[13];
    for (const Case& c : {Case{1, VARIANT_FALSE, 0}, Case{VARIANT_TRUE, VARIANT_TRUE, 1},
                          Case{0, VARIANT_FALSE, 0}, Case{2, VARIANT_FALSE, 0}}) {
        SCOPED_TRACE(c.vbPut);
        CComPtr<IKvWeld> weld = NewWeld();
        weld->put_CaptionFrm(VARIANT_TRUE);
        weld->put_CaptionFrm(c.vbPut);
        VARIANT_BOOL got = 7;
        ASSERT_EQ(weld->get_CaptionFrm(&got), S_OK);
        EXPECT_EQ(got, c.vbGet);
        EXPECT_TRUE(SameBytes(RecordOf({15, 15, 7, 7, 0, -1}, 2, empty, c.lStored, 0), OwnRecord(weld.p)));
    }
}

TEST_F(WeldRecordTest, PutsKeepTextUpToTheFirstNullAndNullsAreRefusedOutputs) {
    CComPtr<IKvWeld> weld = NewWeld();
    weld->put_Caption(nullptr);
    CComBSTR got;
    ASSERT_EQ(weld->get_Caption(&got), S_OK);
    ASSERT_NE(got.m_str, nullptr); // an empty string, not a null one
    EXPECT_EQ(SysStringLen(got), 0u);
    BSTR cut = SysAllocStringLen(u"A\0B", 3);
    weld->put_UpSpace(cut);
    SysFreeString(cut);
    EXPECT_EQ(TextOf(weld, &IKvWeld::get_UpSpace), u"A");
    for (const CodeField& f : kCodes)
        EXPECT_EQ((weld.p->*f.get)(nullptr), E_INVALIDARG) << f.szName;
    for (const KvWeldText& t : kWeldTexts)
        EXPECT_EQ((weld.p->*t.get)(nullptr), E_INVALIDARG) << t.szName;
    EXPECT_EQ(weld->get_DotLine(nullptr), E_INVALIDARG);
    EXPECT_EQ(weld->get_CaptionFrm(nullptr), E_INVALIDARG);
    EXPECT_EQ(weld->get_Location(nullptr), E_INVALIDARG);
}

// A record written by another writer with a null code unit inside a string: the string is read by its
// stored length (the fields behind it stay in place) and kept up to the null.
TEST_F(WeldRecordTest, AStoredInnerNullCutsTheStringButNotTheRecord) {
    std::u16string texts[13];
    texts[0] = std::u16string(u"A\0B", 3);
    texts[1] = u"left";
    CComPtr<IKvWeld> weld = NewWeld();
    const Bytes stored = RecordOf({1, 2, 3, 4, 5, 16}, 0, texts, 1, 1);
    ASSERT_EQ(weld->Load(nullptr, HostStreamOf(stored), nullptr), S_OK);
    EXPECT_EQ(TextOf(weld, &IKvWeld::get_UpRightText1), u"A");
    EXPECT_EQ(TextOf(weld, &IKvWeld::get_UpLeftText), u"left");
    texts[0] = u"A";
    EXPECT_TRUE(SameBytes(RecordOf({1, 2, 3, 4, 5, 16}, 0, texts, 1, 1), OwnRecord(weld.p)));
}

// The layout reads a record of its own class in place; what it reads must be what the getters hand out,
// field by field, for records of every code, frame flag and text (inner nulls stored by another writer,
// long texts, none), and after the record is changed again.
TEST_F(WeldRecordTest, TheLayoutReadsWhatTheGettersHandOut) {
    using pravel::symbol::KvWeldValues;
    auto same = [](const KvWeldValues& a, const KvWeldValues& b) {
        EXPECT_EQ(a.iUpBasic, b.iUpBasic);
        EXPECT_EQ(a.iDownBasic, b.iDownBasic);
        EXPECT_EQ(a.iUpAux, b.iUpAux);
        EXPECT_EQ(a.iDownAux, b.iDownAux);
        EXPECT_EQ(a.iSupplement, b.iSupplement);
        EXPECT_EQ(a.iSpecial, b.iSpecial);
        EXPECT_EQ(a.sDotLine, b.sDotLine);
        EXPECT_EQ(a.bCaptionFrm, b.bCaptionFrm);
        EXPECT_EQ(a.iLocation, b.iLocation);
        for (std::size_t i = 0; i < a.texts.size(); ++i)
            EXPECT_TRUE(a.texts[i] == b.texts[i]) << "text " << i;
    };
    struct Case {
        INT codes[6];
        SHORT sDotLine;
        INT iFrame;
        INT iLocation;
    } const cases[] = {
        {{15, 15, 7, 7, 0, -1}, 2, 0, 0},    {{1, 2, 3, 4, 5, 16}, 0, 1, 1},
        {{9, 9, 0, 6, 0x1FF, 20}, 1, -1, 2}, {{-3, 99, -1, 8, -7, 21}, -5, 7, -4},
        {{0, 14, 6, 0, 0x10, 19}, 3, 1, 0},
    };
    std::u16string texts[13];
    for (std::size_t i = 0; i < 13; ++i)
        texts[i] = std::u16string(i, static_cast<char16_t>(u'a' + i));
    texts[2] = std::u16string(u"x\0y", 3);
    texts[8] = u"N1\r\nN2 with a note long enough to leave the short string";
    texts[12] = std::u16string(1, u'\0');
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "codes " << c.codes[0] << " frame " << c.iFrame);
        CComPtr<IKvWeld> weld = NewWeld();
        ASSERT_EQ(weld->Load(nullptr,
                             HostStreamOf(RecordOf(c.codes, c.sDotLine, texts, c.iFrame, c.iLocation)),
                             nullptr),
                  S_OK);
        same(pravel::symbol::KvReadWeldValues(weld), pravel::symbol::KvReadWeldValuesByGetters(weld));
        weld->put_UpLeftText(CComBSTR(u"changed"));
        weld->put_Caption(CComBSTR(u""));
        weld->put_CaptionFrm(VARIANT_TRUE);
        weld->put_SpecialSymbol(c.codes[0]);
        same(pravel::symbol::KvReadWeldValues(weld), pravel::symbol::KvReadWeldValuesByGetters(weld));
    }
    same(pravel::symbol::KvReadWeldValues(nullptr), KvWeldValues());
}

TEST_F(WeldRecordTest, CopyAndCloneGiveIndependentRecordsThatSaveAlike) {
    CComPtr<IKvWeld> weld = NewWeld();
    for (std::size_t i = 0; i < std::size(kCodes); ++i)
        (weld.p->*kCodes[i].put)(static_cast<INT>(i) - 2);
    for (const KvWeldText& t : kWeldTexts)
        (weld.p->*t.put)(CComBSTR(static_cast<int>(std::strlen(t.szName)),
                                  std::u16string(t.szName, t.szName + std::strlen(t.szName)).c_str()));
    weld->put_DotLine(-3);
    weld->put_CaptionFrm(VARIANT_TRUE);
    weld->put_Location(1);
    CComPtr<IKvWeld> clone;
    ASSERT_EQ(weld->Clone(&clone), S_OK);
    ASSERT_NE(clone, nullptr);
    EXPECT_NE(clone.p, weld.p);
    EXPECT_TRUE(SameBytes(OwnRecord(weld.p), OwnRecord(clone.p)));
    clone->put_Caption(CComBSTR(u"Z"));
    clone->put_UpBasicSymbol(9);
    EXPECT_EQ(TextOf(weld, &IKvWeld::get_Caption), u"Caption");
    CComPtr<IKvWeld> copy = NewWeld();
    ASSERT_EQ(copy->CopyFrom(weld), S_OK);
    EXPECT_TRUE(SameBytes(OwnRecord(weld.p), OwnRecord(copy.p)));
    // Empty strings copy as empty strings, and the clone of a new record saves as it does.
    CComPtr<IKvWeld> fresh = NewWeld();
    ASSERT_EQ(copy->CopyFrom(fresh), S_OK);
    EXPECT_EQ(OwnRecord(copy.p), OwnRecord(fresh.p));
    CComBSTR text;
    copy->get_DownTextInSymbol(&text);
    EXPECT_NE(text.m_str, nullptr);
    CComPtr<IKvWeld> freshClone;
    ASSERT_EQ(fresh->Clone(&freshClone), S_OK);
    EXPECT_TRUE(SameBytes(OwnRecord(fresh.p), OwnRecord(freshClone.p)));
    EXPECT_EQ(copy->CopyFrom(nullptr), E_INVALIDARG);
    EXPECT_EQ(weld->Clone(nullptr), E_INVALIDARG);
    EXPECT_EQ(weld->CopyFrom(weld), S_OK);
    EXPECT_TRUE(SameBytes(OwnRecord(copy.p), OwnRecord(fresh.p)));
}

// Clone cannot make a record without the host's factory: it says so and hands out nothing.
TEST_F(WeldRecordTest, CloneWithoutAFactoryFailsWithNoRecord) {
    CComPtr<IKvWeld> weld = NewWeld();
    CKvGlobalData::SetCCFL(nullptr);
    IKvWeld* clone = weld.p;
    EXPECT_EQ(weld->Clone(&clone), E_FAIL);
    EXPECT_EQ(clone, nullptr);
    CKvGlobalData::SetCCFL(m_host.Factory());
}

// Every truncation, every odd, negative or oversized string length, is refused; the record keeps its values
// and the stream goes back to where the record began.
TEST_F(WeldRecordTest, DamagedRecordsAreRefusedWithTheRecordUnchanged) {
    CComPtr<IKvWeld> src = NewWeld();
    src->put_UpBasicSymbol(2);
    src->put_UpLeftText(CComBSTR(u"a4"));
    src->put_DownTextInSymbol(CComBSTR(u"C"));
    src->put_Location(1);
    const Bytes record = OwnRecord(src.p);
    CComPtr<IKvWeld> target = NewWeld();
    target->put_Caption(CComBSTR(u"keep"));
    target->put_DotLine(1);
    const Bytes before = OwnRecord(target.p);
    for (std::size_t n = 0; n < record.size(); ++n) {
        CComPtr<IStream> stream = HostStreamOf(Bytes(record.begin(), record.begin() + static_cast<long>(n)));
        ASSERT_TRUE(FAILED(target->Load(nullptr, stream, nullptr))) << n;
        ULARGE_INTEGER pos{};
        stream->Seek(LARGE_INTEGER{}, STREAM_SEEK_CUR, &pos);
        EXPECT_EQ(pos.QuadPart, 0u) << n;
        ASSERT_EQ(OwnRecord(target.p), before) << n;
    }
    // The first and the last string's length: odd, negative, beyond the record.
    const std::size_t lastString = record.size() - 8 - 8;
    for (const std::size_t at : {std::size_t(26), lastString}) {
        for (LONG length : {3, -2, 0x7FFFFFFE, 2000}) {
            Bytes bad = record;
            const Bytes len = Le32(length);
            std::copy(len.begin(), len.end(), bad.begin() + static_cast<long>(at));
            EXPECT_EQ(target->Load(nullptr, HostStreamOf(bad), nullptr), E_FAIL) << at << " " << length;
            EXPECT_EQ(OwnRecord(target.p), before) << at << " " << length;
        }
    }
    EXPECT_EQ(target->Load(nullptr, nullptr, nullptr), E_POINTER);
    EXPECT_EQ(target->Save(nullptr, nullptr, nullptr), E_POINTER);
    EXPECT_EQ(OwnRecord(target.p), before);
}

} // namespace
