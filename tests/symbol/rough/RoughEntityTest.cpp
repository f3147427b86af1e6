// The roughness symbol entity: creation through the class factory and the host's list, its defaults and
// setters, bad arguments refused with the symbol unchanged, the style overrides and the style copy.
#include "host/idl/IKvDbSolid.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/StyleRef.h"
#include "host/kv/CKvHostCollectionImpl.h"
#include "src/idl/IKvDbDimDatum.h"
#include "tests/symbol/rough/RoughFixture.h"
#include "tests/symbol/weld/WeldFixture.h"

#include <gtest/gtest.h>

namespace {

// Adds nothing to the base fixture; gtest names a suite after its fixture class, so the derived
// name keeps these tests in a suite of their own.
class RoughEntityTest : public KvRoughTest {};

TEST_F(RoughEntityTest, ANewSymbolsDefaultsAndItsFactories) {
    CComPtr<IKvDbDimRough> rough = NewRough(nullptr);
    ASSERT_NE(rough, nullptr);
    // The number, flag and state variables start with values that differ from the first default
    // read into them, so a getter that returns S_OK without writing is noticed.
    SHORT s = -1;
    EXPECT_EQ(rough->get_Vein(&s), S_OK);
    EXPECT_EQ(s, 7);
    EXPECT_EQ(rough->get_Symbol(&s), S_OK);
    EXPECT_EQ(s, 0);
    double d = -1;
    EXPECT_EQ(rough->get_PaperScale(&d), S_OK);
    EXPECT_EQ(d, 1.0);
    EXPECT_EQ(rough->get_Angle(&d), S_OK);
    EXPECT_EQ(d, 0.0);
    INT mirror = -1;
    EXPECT_EQ(rough->GetMirrState(&mirror), S_OK);
    EXPECT_EQ(mirror, 0);
    CComPtr<IKvDbSolid> border;
    // A missing border is reported as E_FAIL, unlike a null output pointer, which gives
    // E_INVALIDARG.
    EXPECT_EQ(rough->get_HideBorder(&border), E_FAIL);
    BYTE hide = 9;
    EXPECT_EQ(rough->GetHideFlag(&hide), S_OK);
    EXPECT_EQ(hide, 0);
    VARIANT_BOOL flag = 1;
    EXPECT_EQ(rough->get_SameReqirement(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);
    EXPECT_EQ(rough->get_HasLeaderLn(&flag), S_OK);
    EXPECT_EQ(flag, VARIANT_FALSE);
    CComBSTR text;
    EXPECT_EQ(rough->get_MinRough(&text), S_OK);
    EXPECT_EQ(pravel::com::BstrView(text), u"");
    // The host's list makes the same class.
    CComPtr<IKvDbDimRough> listed = KvListObject<IKvDbDimRough>(m_host, McfDbDimRough);
    ASSERT_NE(listed, nullptr);
    // Comparing class IDs shows that the list entry leads to the roughness class itself and not
    // just to some object with the same interface.
    CLSID clsid{};
    EXPECT_EQ(CComQIPtr<IKvDbObject>(listed)->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_KvDbDimRough);
}

TEST_F(RoughEntityTest, FlagsMirrorStatesAndScales) {
    CComPtr<IKvDbDimRough> rough = NewRough(nullptr);
    // VARIANT_TRUE is -1, and only that value counts as true. The 1 in the second row is therefore
    // stored as false, neither kept nor turned into VARIANT_TRUE.
    struct Flag {
        VARIANT_BOOL put, got;
    } const flags[] = {{VARIANT_TRUE, VARIANT_TRUE}, {1, VARIANT_FALSE}, {VARIANT_FALSE, VARIANT_FALSE}};
    for (const Flag& f : flags) {
        VARIANT_BOOL got = 7;
        rough->put_SameReqirement(f.put);
        rough->get_SameReqirement(&got);
        EXPECT_EQ(got, f.got) << f.put;
        rough->put_HasLeaderLn(f.put);
        rough->get_HasLeaderLn(&got);
        EXPECT_EQ(got, f.got) << f.put;
    }
    // The rows run in order on one symbol, so each refusal is checked against the state before it:
    // 3 and -1 are answered with S_FALSE and leave the 2 in place. Only 0, 1 and 2 are accepted.
    struct Mirror {
        INT put;
        HRESULT hr;
        INT got;
    } const mirrors[] = {{1, S_OK, 1}, {2, S_OK, 2}, {3, S_FALSE, 2}, {-1, S_FALSE, 2}, {0, S_OK, 0}};
    for (const Mirror& m : mirrors) {
        EXPECT_EQ(rough->SetMirrState(m.put), m.hr) << m.put;
        INT got = -1;
        rough->GetMirrState(&got);
        EXPECT_EQ(got, m.got) << m.put;
    }
    // The final 2.0 shows that 0.0 and -2.0 leave no trace. Had they multiplied the starting scale
    // of 1.0, the result would be 0.
    for (double factor : {0.0, -2.0, 2.0}) {
        rough->SetScaleChange(factor);
    }
    double scale = 0;
    rough->get_PaperScale(&scale);
    EXPECT_EQ(scale, 2.0);
    // A text is kept up to its first null character.
    const OLECHAR withNull[] = {u'R', u'a', 0, u'x'};
    // The length is passed explicitly so that the null and the x after it really are inside the
    // BSTR; a constructor that looks for the terminator would stop at "Ra" by itself.
    rough->put_UpVal(CComBSTR(4, withNull));
    CComBSTR text;
    rough->get_UpVal(&text);
    EXPECT_EQ(pravel::com::BstrView(text), u"Ra");
}

TEST_F(RoughEntityTest, BadArgumentsChangeNothing) {
    CComPtr<IKvDbDimRough> rough = NewRough(RoughStyle(), 3, 4);
    EXPECT_EQ(rough->get_Symbol(nullptr), E_INVALIDARG);
    EXPECT_EQ(rough->get_Vein(nullptr), E_INVALIDARG);
    EXPECT_EQ(rough->get_SameReqirement(nullptr), E_INVALIDARG);
    EXPECT_EQ(rough->get_Angle(nullptr), E_INVALIDARG);
    EXPECT_EQ(rough->get_PaperScale(nullptr), E_INVALIDARG);
    EXPECT_EQ(rough->GetMirrState(nullptr), E_INVALIDARG);
    EXPECT_EQ(rough->GetOverrideMap(nullptr), E_INVALIDARG);
    EXPECT_EQ(rough->get_UpVal(nullptr), E_INVALIDARG);
    EXPECT_EQ(rough->get_LeaderPts(nullptr), E_INVALIDARG);
    EXPECT_EQ(rough->get_RoughStyle(nullptr), E_INVALIDARG);
    EXPECT_EQ(rough->get_HideBorder(nullptr), E_INVALIDARG);
    EXPECT_EQ(rough->GetHideFlag(nullptr), E_INVALIDARG);
    // Null reference points are refused; the own points stay where they are.
    EXPECT_EQ(rough->put_LocPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(rough->put_StaRefPt(nullptr), E_INVALIDARG);
    EXPECT_TRUE(Near(TipOf(rough), 3, 4));
    // The own collection, map and point given back change nothing.
    rough->put_LeaderPts(Points({{1, 2}, {3, 4}}));
    CComPtr<IKvIXYZColl> own;
    rough->get_LeaderPts(&own);
    // A setter that emptied its own list before reading the argument would lose both points here,
    // since the two are the same collection. The count of 2 below also covers the null argument,
    // which is answered with S_FALSE and ignored.
    EXPECT_EQ(rough->put_LeaderPts(own), S_OK);
    EXPECT_EQ(rough->put_LeaderPts(nullptr), S_FALSE);
    ULONG count = 0;
    own->GetCount(&count);
    EXPECT_EQ(count, 2u);
    CComPtr<IKvDbRefPt> tip;
    rough->get_LocPt(&tip);
    EXPECT_EQ(rough->put_LocPt(tip), S_OK);
    EXPECT_TRUE(Near(TipOf(rough), 3, 4));
    rough->SetOverrideProperty(kRoughOvrScale, CComVariant(2.0));
    // The map travels as a bare number, so SetOverrideMap has to find out for itself whether that
    // number names a live roughness map.
    LONG_PTR address = 0;
    rough->GetOverrideMap(&address);
    // As with the leader points, the map must not be cleared before it is read, because source and
    // target are the same.
    EXPECT_EQ(rough->SetOverrideMap(address), S_OK);
    EXPECT_TRUE(Impl(rough).OverrideMap().Has(kRoughOvrScale));
    // An address that names no live roughness map, and values of the wrong kind.
    CComPtr<IKvDbDimDatum> datum;
    ASSERT_EQ(datum.CoCreateInstance(CLSID_KvDbDimDatum), S_OK);
    LONG_PTR datumMap = 0;
    datum->GetOverrideMap(&datumMap);
    // This address belongs to a live map, but to that of a datum symbol, so being alive is not
    // enough. The next one is off by 8 bytes and names no map's beginning.
    EXPECT_EQ(rough->SetOverrideMap(datumMap), E_INVALIDARG);
    EXPECT_EQ(rough->SetOverrideMap(address + 8), E_INVALIDARG);
    // Each row pairs a key with a value it cannot take. Text that merely starts with a number,
    // such as "3.5x", is refused as a whole, and a colour cannot be given as the number 2.0.
    struct Bad {
        LONG key;
        CComVariant value;
    } const bad[] = {
        {kRoughOvrTxtHeight, CComVariant(u"3.5x")},
        {kRoughOvrFontCName, CComVariant(1.0)},
        {kRoughOvrFontEName, CComVariant(LONG(3))},
        {kRoughOvrTxtColor, CComVariant(2.0)},
        {kRoughOvrScale, CComVariant(u"wide")},
        {kRoughOvrCWidFac, CComVariant(u"x")},
        {20, CComVariant(u"a string under a number key")},
    };
    for (const Bad& b : bad)
        EXPECT_EQ(rough->SetOverrideProperty(b.key, b.value), E_INVALIDARG) << b.key;
    // The one entry is the scale set earlier; none of the refused values has been added to the
    // map.
    EXPECT_EQ(Impl(rough).OverrideMap().Items().size(), 1u);
    // Zero is the one address with a meaning of its own: it empties the map and succeeds.
    EXPECT_EQ(rough->SetOverrideMap(0), S_OK);
    EXPECT_TRUE(Impl(rough).OverrideMap().Items().empty());
    CComVariant absent;
    EXPECT_EQ(rough->GetOverrideProperty(kRoughOvrScale, &absent), E_FAIL);
}

TEST_F(RoughEntityTest, TheStyleCopyTakesTheOverrides) {
    CComPtr<IKvRoughStyle> style = RoughStyle(3.5);
    CComPtr<IKvDbDimRough> rough = NewRough(style);
    CComPtr<IKvTxtStyle> other = m_host.Db<IKvTxtStyle>(DoTxtStyle);
    rough->SetOverrideProperty(kRoughOvrTxtHeight, CComVariant(5.0));
    // The cast makes the variant hold an IUnknown, the form in which it is read back below through
    // punkVal.
    rough->SetOverrideProperty(kRoughOvrTxtStyle, CComVariant(static_cast<IUnknown*>(other.p)));
    rough->SetOverrideProperty(kRoughOvrTxtColor, CComVariant(static_cast<IUnknown*>(NewColorOf(0xFF).p)));
    // The scale goes in as a whole number and is converted on the way, which is why it is read
    // back as VT_R8.
    rough->SetOverrideProperty(kRoughOvrScale, CComVariant(LONG(2)));
    rough->SetOverrideProperty(kRoughOvrFontEName, CComVariant(u"simplex.shx"));
    CComVariant held;
    ASSERT_EQ(rough->GetOverrideProperty(kRoughOvrTxtStyle, &held), S_OK);
    // The held object answers StyleRef, yet the built style must still deliver the very text style
    // that was put in, as the identity check below demands.
    EXPECT_NE(CComQIPtr<StyleRef>(held.punkVal), nullptr);
    // Clearing releases the held object before the variant is used as an output again.
    held.Clear();
    ASSERT_EQ(rough->GetOverrideProperty(kRoughOvrScale, &held), S_OK);
    EXPECT_EQ(held.vt, VT_R8);
    CComPtr<IKvRoughStyle> copy;
    // The build starts from the referenced style and lays the overrides over a new object. Height
    // 3.5 becomes 5.0 there, while the referenced style, which other symbols may share, keeps 3.5.
    ASSERT_EQ(Impl(rough).BuildSelfRoughStyle(&copy), S_OK);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy.p, style.p);
    double d = 0;
    copy->get_TxtHeight(0, &d);
    EXPECT_EQ(d, 5.0);
    copy->get_Scale(&d);
    EXPECT_EQ(d, 2.0);
    CComPtr<IKvTxtStyle> txt;
    copy->get_TxtStyle(&txt);
    // The text style is passed on by reference: the copy points to the same object and not to a
    // duplicate.
    EXPECT_TRUE(KvIsSameUnknown(txt, other));
    CComPtr<IKvColor> color;
    copy->get_TxtColor(&color);
    LONG rgb = 0;
    color->get_Color(&rgb);
    EXPECT_EQ(rgb, 0xFF);
    // The referenced style itself is not changed.
    style->get_TxtHeight(0, &d);
    EXPECT_EQ(d, 3.5);
    // Without a referenced style the host's default roughness style is taken, with the overrides.
    CComPtr<IKvDbDimRough> bare = NewRough(nullptr);
    bare->SetOverrideProperty(kRoughOvrTxtHeight, CComVariant(7.0));
    copy.Release();
    ASSERT_EQ(Impl(bare).BuildSelfRoughStyle(&copy), S_OK);
    copy->get_TxtHeight(0, &d);
    EXPECT_EQ(d, 7.0);
    copy->get_H2(&d);
    // H2 has no override here, so its 11.0 comes from the host's default style, while the 7.0
    // above comes from the override.
    EXPECT_EQ(d, 11.0);
    EXPECT_EQ(Impl(bare).BuildSelfRoughStyle(nullptr), E_INVALIDARG);
}

} // namespace
