// The roughness symbol's record byte for byte (after the common entity data, then the proxy record), save,
// load and save again, the string overrides in their stated form, and damaged records refused with the
// symbol unchanged.
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDispData.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/StyleRef.h"
#include "src/entity/KvEntityRecord.h"
#include "tests/support/RecordBytes.h"
#include "tests/symbol/rough/RoughFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class RoughRecordTest : public KvRoughTest {
protected:
    static Bytes Saved(IUnknown* i_ipObj) { return SavedRecord(CComQIPtr<IKvDbObject>(i_ipObj)); }
    static HRESULT LoadInto(IUnknown* i_ipObj, const Bytes& i_Bytes) {
        return CComQIPtr<IKvDbObject>(i_ipObj)->Load(nullptr, HostStreamOf(i_Bytes), nullptr);
    }
    // The symbol's own data in its whole record: after the header, the extension flag, the block length
    // and the common data, up to the block's end.
    static std::pair<std::size_t, std::size_t> OwnSpan(IKvDbDimRough* i_ipRough, const Bytes& i_Record) {
        CComPtr<IKvAttribData> att;
        CComPtr<IKvDispData> disp;
        Ent(i_ipRough)->GetAttData(&att);
        Ent(i_ipRough)->GetDispData(&disp);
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
    static Bytes OwnData(IKvDbDimRough* i_ipRough) {
        const Bytes record = Saved(i_ipRough);
        const auto [begin, end] = OwnSpan(i_ipRough, record);
        return Bytes(record.begin() + static_cast<long>(begin), record.begin() + static_cast<long>(end));
    }
    Bytes NewStyleRefRecord() const {
        CComPtr<StyleRef> ref = m_host.Db<StyleRef>(DoStyleRef);
        return OwnRecord(ref.p);
    }
    static Bytes PointRecord(IKvDbDimRough* i_ipRough, HRESULT (IKvDbDimRough::*i_get)(IKvDbRefPt**)) {
        CComPtr<IKvDbRefPt> pt;
        (i_ipRough->*i_get)(&pt);
        return OwnRecord(pt.p);
    }
    // Every field set, three leader points, and overrides of every kind.
    CComPtr<IKvDbDimRough> Filled() {
        CComPtr<IKvDbDimRough> rough = NewRough(nullptr, 7, 8);
        rough->put_Symbol(1);
        rough->put_SameReqirement(VARIANT_TRUE);
        rough->put_Vein(3);
        rough->put_UpVal(CComBSTR(u"Ra 3.2"));
        rough->put_DownVal(CComBSTR(u"Ra 1.6"));
        rough->put_UpCaption(CComBSTR(u"ground"));
        rough->put_DownCaption(CComBSTR(u"lapped"));
        rough->put_Excess(CComBSTR(u"0.2"));
        rough->put_MinRough(CComBSTR(u"Rz 25"));
        rough->put_LeaderPts(Points({{1, 2}, {30, 40}, {50, 40}}));
        rough->put_HasLeaderLn(VARIANT_TRUE);
        rough->put_Angle(0.5);
        rough->put_PaperScale(2.5);
        rough->SetMirrState(1);
        m_ipTxt = m_host.Db<IKvTxtStyle>(DoTxtStyle);
        rough->SetOverrideProperty(kRoughOvrTxtStyle, CComVariant(static_cast<IUnknown*>(m_ipTxt.p)));
        rough->SetOverrideProperty(kRoughOvrTxtColor,
                                   CComVariant(static_cast<IUnknown*>(NewColorOf(0xFF).p)));
        rough->SetOverrideProperty(kRoughOvrScale, CComVariant(2.5));
        rough->SetOverrideProperty(kRoughOvrFontCName, CComVariant(u"hztxt.shx"));
        rough->SetOverrideProperty(kRoughOvrFontEName, CComVariant(u""));
        rough->SetOverrideProperty(kRoughOvrEWidFac, CComVariant(0.8));
        return rough;
    }

    CComPtr<IKvTxtStyle> m_ipTxt;
};

TEST_F(RoughRecordTest, ANewSymbolsOwnRecord) {
    CComPtr<IKvDbDimRough> rough = NewRough(nullptr, 0, 0);
    const Bytes empty = StreamString(u"");
    EXPECT_TRUE(SameBytes(Bytes({2, 0, 0, 0, 0, 0}), empty));
    const Bytes expected = Concat({Bytes{0, 0, 0, 7, 0}, empty, empty, empty, empty, empty, empty, Le32(0),
                                   NewStyleRefRecord(), PointRecord(rough, &IKvDbDimRough::get_StaRefPt),
                                   LeF64(0.0), PointRecord(rough, &IKvDbDimRough::get_LocPt), Le32(0),
                                   Bytes{0, 0, 0, 0, 0, 0, 0xF0, 0x3F}, Bytes{0}, Le32(0)});
    EXPECT_TRUE(SameBytes(expected, OwnData(rough)));
    // Key 4 = 2.5 as a plain VARIANT; a field of six characters as the length 14 and seven code units.
    rough->SetOverrideProperty(kRoughOvrScale, CComVariant(2.5));
    rough->put_UpVal(CComBSTR(u"Ra 3.2"));
    const Bytes own = OwnData(rough);
    const Bytes entry = Concat({Le32(1), Le32(4), Bytes{5, 0, 0, 0, 0, 0, 0, 0}, LeF64(2.5)});
    ASSERT_GE(own.size(), entry.size());
    EXPECT_TRUE(SameBytes(entry, Bytes(own.end() - static_cast<long>(entry.size()), own.end())));
    const Bytes field = Concat({Le32(14), Bytes{'R', 0, 'a', 0, ' ', 0, '3', 0, '.', 0, '2', 0, 0, 0}});
    EXPECT_TRUE(SameBytes(field, Bytes(own.begin() + 5, own.begin() + 5 + static_cast<long>(field.size()))));
}

TEST_F(RoughRecordTest, AFilledSymbolComesBackByteForByte) {
    CComPtr<IKvDbDimRough> rough = Filled();
    ASSERT_EQ(Ent(rough)->Generate(), S_OK);
    const Bytes record = Saved(rough);
    // The string overrides: the VARIANT header of type VT_BSTR with no data, then the string.
    const Bytes cname =
        Concat({Le32(5), Bytes{8, 0, 0, 0, 0, 0, 0, 0}, Bytes(8, 0), StreamString(u"hztxt.shx")});
    EXPECT_NE(std::search(record.begin(), record.end(), cname.begin(), cname.end()), record.end());
    CComPtr<IKvDbDimRough> back = NewRough(nullptr);
    ASSERT_EQ(LoadInto(back, record), S_OK);
    EXPECT_TRUE(SameBytes(record, Saved(back)));
    CComVariant name;
    ASSERT_EQ(back->GetOverrideProperty(kRoughOvrFontCName, &name), S_OK);
    ASSERT_EQ(name.vt, VT_BSTR);
    EXPECT_EQ(pravel::com::BstrView(name.bstrVal), u"hztxt.shx");
    CComPtr<IKvIXYZColl> pts;
    back->get_LeaderPts(&pts);
    ULONG count = 0;
    pts->GetCount(&count);
    EXPECT_EQ(count, 3u);
    INT mirror = 0;
    back->GetMirrState(&mirror);
    EXPECT_EQ(mirror, 1);
    // A load replaces what the symbol held.
    ASSERT_EQ(LoadInto(back, record), S_OK);
    EXPECT_TRUE(SameBytes(record, Saved(back)));
}

TEST_F(RoughRecordTest, DamagedRecordsChangeNothing) {
    const Bytes record = Saved(Filled());
    CComPtr<IKvDbDimRough> target = NewRough(nullptr, 1, 1);
    target->put_UpVal(CComBSTR(u"kept"));
    const Bytes before = Saved(target);
    const auto [begin, end] = OwnSpan(Filled(), record);
    ASSERT_LT(begin, end);
    // Cut anywhere in the own data, or with a string length that runs past the block.
    for (std::size_t cut = begin; cut < end; cut += 7) {
        Bytes damaged(record.begin(), record.begin() + static_cast<long>(cut));
        EXPECT_NE(LoadInto(target, damaged), S_OK) << cut;
        EXPECT_TRUE(SameBytes(before, Saved(target))) << cut;
    }
    Bytes longString = record;
    longString[begin + 5] = 0xFF;
    longString[begin + 6] = 0xFF;
    EXPECT_NE(LoadInto(target, longString), S_OK);
    EXPECT_TRUE(SameBytes(before, Saved(target)));
}

} // namespace
