// The datum symbol's record byte for byte (DbDatumData after the common entity data, then the proxy record),
// save, load and save again, and damaged records refused with the symbol unchanged.
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/StyleRef.h"
#include "src/entity/KvEntityRecord.h"
#include "tests/support/RecordBytes.h"
#include "tests/symbol/datum/DatumFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

Bytes NumberEntry(VARTYPE i_vt, const Bytes& i_Data) {
    Bytes entry = {static_cast<BYTE>(i_vt & 0xFF), static_cast<BYTE>(i_vt >> 8), 0, 0, 0, 0, 0, 0};
    entry.insert(entry.end(), i_Data.begin(), i_Data.end());
    entry.resize(16, 0);
    return entry;
}

Bytes Xyz(double i_dX, double i_dY) {
    return Concat({LeF64(i_dX), LeF64(i_dY), LeF64(0.0)});
}

class DatumRecordTest : public KvDatumTest {
protected:
    static Bytes Saved(IUnknown* i_ipObj) { return SavedRecord(CComQIPtr<IKvDbObject>(i_ipObj)); }
    static HRESULT LoadInto(IUnknown* i_ipObj, const Bytes& i_Bytes) {
        return CComQIPtr<IKvDbObject>(i_ipObj)->Load(nullptr, HostStreamOf(i_Bytes), nullptr);
    }
    // Where the symbol's own data lie in its whole record: after the header, the extension flag, the block
    // length and the common data, up to the block's end.
    static std::pair<std::size_t, std::size_t> OwnSpan(IKvDbDimDatum* i_ipDatum, const Bytes& i_Record) {
        CComPtr<IKvAttribData> att;
        CComPtr<IKvDispData> disp;
        Ent(i_ipDatum)->GetAttData(&att);
        Ent(i_ipDatum)->GetDispData(&disp);
        const Bytes common = Concat({OwnRecord(att.p), OwnRecord(disp.p)});
        const std::size_t at = kKvDbObjectHeaderSize + 1;
        if (i_Record.size() < at + 4 + common.size())
            return {0, 0};
        ULONG length = 0;
        for (int i = 0; i < 4; ++i)
            length |= ULONG(i_Record[at + i]) << (8 * i);
        const std::size_t begin = at + 4 + common.size(), end = at + 4 + length;
        return end <= i_Record.size() && begin <= end ? std::pair{begin, end} : std::pair{begin, begin};
    }
    static Bytes OwnData(IKvDbDimDatum* i_ipDatum) {
        const Bytes record = Saved(i_ipDatum);
        const auto [begin, end] = OwnSpan(i_ipDatum, record);
        return Bytes(record.begin() + static_cast<long>(begin), record.begin() + static_cast<long>(end));
    }
    Bytes NewStyleRefRecord() const {
        CComPtr<StyleRef> ref = m_host.Db<StyleRef>(DoStyleRef);
        return OwnRecord(ref.p);
    }
    static Bytes PointRecord(IKvDbDimDatum* i_ipDatum, HRESULT (IKvDbDimDatum::*i_get)(IKvDbRefPt**)) {
        CComPtr<IKvDbRefPt> pt;
        (i_ipDatum->*i_get)(&pt);
        return OwnRecord(pt.p);
    }
    // A target with two leader points, its captions and name, an angle, a paper scale and the overrides 0
    // (5.0), 1 (a text style), 2 (a colour) and 4 (frame 3).
    CComPtr<IKvDbDimDatum> FilledDatum() {
        CComPtr<IKvDbDimDatum> datum = NewDatum(nullptr, 7, 8);
        datum->put_DatumAim(kDatumAimTarget);
        datum->put_DatumMode(1);
        datum->put_LeadLn(VARIANT_TRUE);
        datum->put_LeadPts(Points({{1, 2}, {30, 40}}));
        datum->put_LocPt(Pt(3, 4));
        datum->put_UpCaption(CComBSTR(u"8"));
        datum->put_DownCaption(CComBSTR(u"A1"));
        datum->put_DatumName(CComBSTR(u"A"));
        datum->put_SymbolAng(0.5);
        datum->put_PaperScale(2.5);
        datum->SetOverrideProperty(kDatumOvrTxtHeight, CComVariant(5.0));
        m_ipTxt = m_host.Db<IKvTxtStyle>(DoTxtStyle);
        datum->SetOverrideProperty(kDatumOvrTxtStyle, CComVariant(static_cast<IUnknown*>(m_ipTxt.p)));
        datum->SetOverrideProperty(kDatumOvrSymbolColor,
                                   CComVariant(static_cast<IUnknown*>(NewColorOf(0xFF).p)));
        datum->SetOverrideProperty(kDatumOvrSymbolFrmStyle, CComVariant(SHORT(3)));
        return datum;
    }
    static Bytes EntryRecord(IKvDbDimDatum* i_ipDatum, LONG i_lKey) {
        CComVariant v;
        i_ipDatum->GetOverrideProperty(i_lKey, &v);
        if (CComQIPtr<StyleRef> ref{v.punkVal})
            return OwnRecord(ref.p);
        return OwnRecord(CComQIPtr<IKvColor>(v.punkVal).p);
    }

    CComPtr<IKvTxtStyle> m_ipTxt;
};

TEST_F(DatumRecordTest, ANewSymbolsOwnRecordAndItsRoundTrip) {
    CComPtr<IKvDbDimDatum> datum = NewDatum(nullptr, 0, 0);
    const Bytes expected = Concat({NewStyleRefRecord(), Xyz(0, 0), Le32(0), Le32(0), StreamString(u""),
                                   StreamString(u""), Le32(0), Le32(0), StreamString(u""), LeF64(0.0),
                                   PointRecord(datum, &IKvDbDimDatum::get_BasePt),
                                   PointRecord(datum, &IKvDbDimDatum::get_StaRefPt), LeF64(1.0), Le32(0)});
    EXPECT_TRUE(SameBytes(expected, OwnData(datum)));
    const Bytes record = Saved(datum);
    CComPtr<IKvDbDimDatum> back = NewDatum(nullptr);
    ASSERT_EQ(LoadInto(back, record), S_OK);
    EXPECT_TRUE(SameBytes(record, Saved(back)));
    CComPtr<IKvDbSolid> border;
    EXPECT_EQ(back->get_HideBorder(&border), E_FAIL);
}

TEST_F(DatumRecordTest, AFilledSymbolsOwnRecordAndItsRoundTrip) {
    CComPtr<IKvDbDimDatum> datum = FilledDatum();
    const Bytes expected = Concat({NewStyleRefRecord(),
                                   Xyz(3, 4),
                                   Le32(1),
                                   Le32(2),
                                   Xyz(1, 2),
                                   Xyz(30, 40),
                                   StreamString(u"8"),
                                   StreamString(u"A1"),
                                   Le32(1),
                                   Le32(1),
                                   {4, 0, 0, 0, 0x41, 0, 0, 0},
                                   LeF64(0.5),
                                   PointRecord(datum, &IKvDbDimDatum::get_BasePt),
                                   PointRecord(datum, &IKvDbDimDatum::get_StaRefPt),
                                   LeF64(2.5),
                                   Le32(4),
                                   Le32(0),
                                   NumberEntry(VT_R8, LeF64(5.0)),
                                   Le32(1),
                                   EntryRecord(datum, 1),
                                   Le32(2),
                                   EntryRecord(datum, 2),
                                   Le32(4),
                                   NumberEntry(VT_I2, Le16(3))});
    EXPECT_TRUE(SameBytes(expected, OwnData(datum)));

    // Loaded into a symbol that held other things, the record replaces them; the hide byte is not saved.
    ASSERT_EQ(Ent(datum)->Generate(), S_OK);
    datum->SetHideFlag(1);
    const Bytes record = Saved(datum);
    CComPtr<IKvDbDimDatum> back = FilledDatum();
    back->put_LeadPts(Points({{5, 5}, {6, 6}, {7, 7}}));
    back->SetOverrideProperty(9, CComVariant(LONG(7)));
    back->SetHideFlag(1);
    ASSERT_EQ(LoadInto(back, record), S_OK);
    EXPECT_TRUE(SameBytes(record, Saved(back)));
    const std::vector<XYZ> pts = LeadPtsOf(back);
    ASSERT_EQ(pts.size(), 2u);
    EXPECT_TRUE(Near(pts[1], 30, 40));
    CComVariant v;
    EXPECT_EQ(back->GetOverrideProperty(9, &v), E_FAIL);
    ASSERT_EQ(back->GetOverrideProperty(kDatumOvrSymbolFrmStyle, &v), S_OK);
    EXPECT_EQ(v.vt, VT_I2);
    EXPECT_EQ(v.iVal, 3);
    CComPtr<IKvDbDimDatum> fresh = NewDatum(nullptr);
    ASSERT_EQ(LoadInto(fresh, record), S_OK);
    BYTE hide = 9;
    fresh->GetHideFlag(&hide);
    EXPECT_EQ(hide, 0);
    EXPECT_EQ(Impl(fresh).BlankingEnabled(), 1);
}

// Each count field set to -1 and to 2^31 - 1, each string length odd or oversized, every truncation: the load
// fails and the symbol keeps what it held.
TEST_F(DatumRecordTest, DamagedRecordsAreRefusedWithTheSymbolUnchanged) {
    CComPtr<IKvDbDimDatum> datum = FilledDatum();
    const Bytes record = Saved(datum);
    const std::size_t start = OwnSpan(datum, record).first;
    const std::size_t count = start + NewStyleRefRecord().size() + 24 + 4;
    const std::size_t up = count + 4 + 48;
    const std::size_t down = up + StreamString(u"8").size();
    const std::size_t name = down + StreamString(u"A1").size() + 8;
    const std::size_t map = name + 8 + 8 + PointRecord(datum, &IKvDbDimDatum::get_BasePt).size() +
                            PointRecord(datum, &IKvDbDimDatum::get_StaRefPt).size() + 8;
    ASSERT_EQ(Bytes(record.begin() + static_cast<long>(name), record.begin() + static_cast<long>(name) + 8),
              (Bytes{4, 0, 0, 0, 0x41, 0, 0, 0}));
    ASSERT_EQ(Bytes(record.begin() + static_cast<long>(map), record.begin() + static_cast<long>(map) + 4),
              Le32(4));
    struct Field {
        const char* szName;
        std::size_t at;
        std::vector<LONG> values;
    };
    const Field fields[] = {
        {"leader point count", count, {-1, 0x7FFFFFFF, 3, 200}},
        {"upper caption", up, {-1, 0x7FFFFFFF, 3, 4000}},
        {"lower caption", down, {-1, 0x7FFFFFFF, 5}},
        {"name", name, {-1, 0x7FFFFFFF, 3}},
        {"override count", map, {-1, 0x7FFFFFFF, 5}},
    };
    CComPtr<IKvDbDimDatum> target = NewDatum(nullptr, 1, 1);
    target->put_DatumName(CComBSTR(u"keep"));
    target->put_LeadPts(Points({{9, 9}}));
    target->SetOverrideProperty(kDatumOvrScale, CComVariant(5.0));
    const Bytes before = Saved(target);
    for (const Field& field : fields)
        for (LONG value : field.values) {
            SCOPED_TRACE(std::string(field.szName) + " " + std::to_string(value));
            Bytes bad = record;
            const Bytes le = Le32(value);
            std::copy(le.begin(), le.end(), bad.begin() + static_cast<long>(field.at));
            EXPECT_TRUE(FAILED(LoadInto(target, bad)));
            EXPECT_TRUE(SameBytes(before, Saved(target)));
        }
    for (std::size_t n = 0; n < record.size(); ++n) {
        ASSERT_TRUE(FAILED(LoadInto(target, Bytes(record.begin(), record.begin() + static_cast<long>(n)))))
            << n;
        ASSERT_TRUE(SameBytes(before, Saved(target))) << n;
    }
}

} // namespace
