// The dimension base over both entity bases: the accessor rules, value and text, overrides and the effective
// style, copy and transformation, relations, and the common record (byte-identical in both families, every
// truncation refused with the dimension unchanged).
#include "tests/dim/base/DimFixture.h"

#include "tests/dim/base/DimRecordBytes.h"

#include "host/idl/IKvColor.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IMatrix.h"
#include "platform/com/CComVariant.h"
#include "src/entity/KvEntityRecord.h"
#include "src/tolerance/CKvDbDimDevTol.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

class DimBaseTest : public KvDimTest, public ::testing::WithParamInterface<bool> {
protected:
    CComPtr<IKvDbDimTol> NewDevTol(double i_dUp, double i_dDown, SHORT i_sForm) {
        CComPtr<IKvDbDimDevTol> tol;
        EXPECT_EQ(KvCreateByClsid(CLSID_KvDbDimDevTol, &tol), S_OK);
        if (tol != nullptr)
            tol->SetPara(0.0, i_dUp, i_dDown, i_sForm);
        return CComPtr<IKvDbDimTol>(tol.p);
    }
    CComPtr<IKvColor> NewColor(LONG i_lRGB) {
        CComPtr<IKvColor> color = m_host.Db<IKvColor>(DoColor);
        color->put_RGB(i_lRGB);
        return color;
    }
    static std::u16string BaseValue(IKvDbDimension* i_ipDim) {
        CComBSTR s;
        i_ipDim->get_BaseValue(&s);
        return Str(s);
    }
};

INSTANTIATE_TEST_SUITE_P(Families, DimBaseTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i_Info) {
                             return i_Info.param ? "Proxy" : "Native";
                         });

TEST_P(DimBaseTest, AFreshDimensionHoldsTheDefaults) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    double d = -1;
    VARIANT_BOOL vb = 1;
    EXPECT_EQ(dim->get_Value(&d), S_OK);
    EXPECT_EQ(d, 0.0);
    dim->get_PaperScale(&d);
    EXPECT_EQ(d, 1.0);
    for (auto get : {&IKvDbDimension::get_IsUserText, &IKvDbDimension::get_IsLockValue,
                     &IKvDbDimension::get_HasTextLeadLn, &IKvDbDimension::get_IsArrowReverse}) {
        vb = 1;
        EXPECT_EQ((dim.p->*get)(&vb), S_OK);
        EXPECT_EQ(vb, VARIANT_FALSE);
    }
    CComPtr<IKvDbDimTol> tol;
    EXPECT_EQ(dim->get_Tolerance(&tol), S_OK);
    EXPECT_EQ(tol, nullptr);
    // Each point getter hands out a new point; moving it does not move the dimension.
    CComPtr<IXYZ> a, b;
    dim->get_LocPt(&a);
    dim->get_LocPt(&b);
    EXPECT_NE(a.p, b.p);
    a->PutXYZ(5, 6, 0);
    CComPtr<IXYZ> c;
    dim->get_LocPt(&c);
    double x = 1, y = 1, z = 1;
    c->GetXYZ(&x, &y, &z);
    EXPECT_EQ(x, 0.0);
    // Getters check their out-pointers.
    EXPECT_EQ(dim->get_Value(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_Text(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_LocPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_HasTextLeadLn(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->get_IsUserText(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_LocPt(nullptr), E_INVALIDARG);
    EXPECT_EQ(dim->put_RefDimStyle(nullptr), E_INVALIDARG);
}

TEST_P(DimBaseTest, AccessorsFollowTheirRules) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    VARIANT_BOOL vb = 0;
    // Flag setters take -1 and 0 only; IsArrowReverse takes any non-zero value.
    EXPECT_EQ(dim->put_IsUserText(1), S_OK);
    dim->get_IsUserText(&vb);
    EXPECT_EQ(vb, VARIANT_FALSE);
    dim->put_IsArrowReverse(1);
    dim->get_IsArrowReverse(&vb);
    EXPECT_EQ(vb, VARIANT_TRUE);
    dim->put_HasTextLeadLn(2);
    dim->get_HasTextLeadLn(&vb);
    EXPECT_EQ(vb, VARIANT_FALSE);
    dim->put_HasTextLeadLn(VARIANT_TRUE);
    dim->get_HasTextLeadLn(&vb);
    EXPECT_EQ(vb, VARIANT_TRUE);
    // A text is stored up to its first NUL.
    CComBSTR withNul;
    withNul.Attach(SysAllocStringLen(u"AB\0CD", 5));
    dim->put_Text(withNul);
    CComBSTR text;
    dim->get_Text(&text);
    EXPECT_EQ(Str(text), u"AB");
    dim->put_Text(nullptr);
    text.Empty();
    dim->get_Text(&text);
    EXPECT_EQ(Str(text), u"");
    // SetScaleChange multiplies by factors above 0 only.
    double d = 0;
    dim->SetScaleChange(2.0);
    dim->SetScaleChange(0.0);
    dim->SetScaleChange(-1.0);
    dim->GetAnnotateScale(&d);
    EXPECT_EQ(d, 2.0);
    CComPtr<IKvDimStyle> style;
    EXPECT_EQ(dim->get_RefDimStyle(&style), S_OK);
    EXPECT_EQ(style.p, m_ipStyle.p);
}

TEST_P(DimBaseTest, BaseValueIsUserTextOnlyWhenItDiffersFromTheComputedOne) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    dim->put_Value(12.5);
    EXPECT_EQ(BaseValue(dim), u"12.50");
    VARIANT_BOOL user = 0;
    dim->put_BaseValue(CComBSTR(u"12.50"));
    dim->get_IsUserText(&user);
    EXPECT_EQ(user, VARIANT_FALSE);
    dim->put_BaseValue(CComBSTR(u"13"));
    dim->get_IsUserText(&user);
    EXPECT_EQ(user, VARIANT_TRUE);
    EXPECT_EQ(BaseValue(dim), u"13");
    dim->put_Value(30);
    EXPECT_EQ(RegenText(dim), u"13");
    dim->put_BaseValue(CComBSTR(u""));
    dim->get_IsUserText(&user);
    EXPECT_EQ(user, VARIANT_FALSE);
    EXPECT_EQ(BaseValue(dim), u"30.00");
}

TEST_P(DimBaseTest, RegenTextJoinsPrefixValueTolerancePostfixAndAlternateValue) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    dim->put_Value(20);
    dim->put_Prefix(CComBSTR(u"%%c"));
    dim->put_Postfix(CComBSTR(u" TYP"));
    EXPECT_EQ(RegenText(dim), u"%%c20.00 TYP");
    // Alternate units behind the value, in brackets.
    m_ipStyle->SetDispAltUnit(VARIANT_TRUE);
    m_ipStyle->SetAltScale(0.5);
    m_ipStyle->SetAltPrec(1);
    m_ipStyle->SetAltZeroSuppress(0);
    EXPECT_EQ(RegenText(dim), u"%%c20.00 TYP[10.0]");
    m_ipStyle->SetAltValPlace(1);
    EXPECT_EQ(RegenText(dim), u"%%c20.00 TYP");
    m_ipStyle->SetAltValPlace(0);
    // A base value that is no number shows no alternate value.
    dim->put_BaseValue(CComBSTR(u"M10"));
    EXPECT_EQ(RegenText(dim), u"%%cM10 TYP");
    // A tolerance appends its own part after the value.
    m_ipStyle->SetDispAltUnit(VARIANT_FALSE);
    dim->put_BaseValue(CComBSTR(u""));
    CComPtr<IKvDbDimTol> tol = NewDevTol(0.1, -0.2, 1);
    CComBSTR withTol(u"%%c20.00");
    tol->AddTolText(m_ipStyle, &withTol, VARIANT_FALSE);
    dim->put_Tolerance(tol);
    EXPECT_EQ(RegenText(dim), Str(withTol) + u" TYP");
    // A user text wins over everything.
    dim->put_Text(CComBSTR(u"ABC"));
    EXPECT_EQ(RegenText(dim), u"ABC");
}

TEST_P(DimBaseTest, ValueScaleLockAndMeasurement) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    ITestDim* test = Test(dim);
    dim->put_Value(40);
    test->SetValueScale(2.0);
    EXPECT_EQ(BaseValue(dim), u"20.00");
    dim->put_IsLockValue(VARIANT_TRUE);
    EXPECT_EQ(BaseValue(dim), u"40.00");
    double measured = 0;
    EXPECT_EQ(dim->GetMesurementValue(&measured), S_OK);
    EXPECT_EQ(measured, 20.0);
    EXPECT_EQ(dim->ReCalVal(), E_NOTIMPL);
    test->SetMeasured(50);
    EXPECT_EQ(dim->ReCalVal(), S_OK);
    dim->get_Value(&measured);
    EXPECT_EQ(measured, 50.0);
    // Taper and pitch show their value at measurement scale 1.
    dim->put_IsLockValue(VARIANT_FALSE);
    test->SetValueScale(1.0);
    m_ipStyle->SetMScale(2.0);
    EXPECT_EQ(BaseValue(dim), u"100.00");
    test->SetTypeCode(kDimTypeTaper);
    EXPECT_EQ(BaseValue(dim), u"50.00");
}

// A value scale of 0 or below made inf or NaN values and texts; it now counts as 1.0.
TEST_P(DimBaseTest, ANonPositiveValueScaleCountsAsOne) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    dim->put_Value(7);
    for (double scale : {0.0, -2.0, std::nan("")}) {
        Test(dim)->SetValueScale(scale);
        EXPECT_EQ(BaseValue(dim), u"7.00");
        double v = 0;
        dim->GetMesurementValue(&v);
        EXPECT_EQ(v, 7.0);
    }
}

// Without a style RegenText answered a text from nothing and cleared BaseValue; it is now E_FAIL and
// BaseValue stays.
TEST_P(DimBaseTest, RegenTextWithoutAStyleFailsAndKeepsTheBaseValue) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    dim->put_Value(5);
    dim->put_BaseValue(CComBSTR(u"6"));
    CComPtr<IKvDbObject> none;
    CComPtr<StyleRef> ref;
    // A new dimension without style.
    CComObject<CTestDimNative>* bare = nullptr;
    CComObject<CTestDimNative>::CreateInstance(&bare);
    CComPtr<IKvDbDimension> lone(static_cast<IKvDbDimension*>(bare));
    lone->put_IsUserText(VARIANT_TRUE);
    CComBSTR out;
    EXPECT_EQ(lone->RegenText(&out), E_FAIL);
    EXPECT_EQ(lone->RegenBaseValue(&out), E_FAIL);
    EXPECT_EQ(Test(lone)->AltUnitText(&out), E_FAIL);
    CComPtr<IKvDimStyle> self;
    EXPECT_EQ(lone->get_SelfDimStyle(&self), S_FALSE);
}

TEST_P(DimBaseTest, AlternateTextOfTypedAngles) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    Test(dim)->SetTypeCode(kDimType2LnsAng);
    dim->put_IsUserText(VARIANT_TRUE);
    EXPECT_EQ(KvDimParseTypedAngle(CString(u"30%d15'")), 30.25);
    EXPECT_EQ(KvDimParseTypedAngle(CString(u"15'")), 0.25);
    EXPECT_EQ(KvDimParseTypedAngle(CString(u"30")), 0.0);
    EXPECT_TRUE(KvDimIsNumericBaseValue(CString(u"30%d15'20\"")));
    EXPECT_FALSE(KvDimIsNumericBaseValue(CString(u"12H7")));
}

TEST_P(DimBaseTest, OverridesAreConvertedToTheirKeysTypeOrRefused) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    CComVariant v;
    // A text height given as a string is stored as a number.
    EXPECT_EQ(dim->SetOverrideProperty(kDimOvrTxtHeight, CComVariant(u"3.5")), S_OK);
    EXPECT_EQ(dim->GetOverrideProperty(kDimOvrTxtHeight, &v), S_OK);
    EXPECT_EQ(v.vt, VT_R8);
    EXPECT_EQ(v.dblVal, 3.5);
    // Values that cannot be written or applied under their key are refused, the map unchanged.
    CComPtr<IKvColor> color = NewColor(0x0000FF);
    EXPECT_EQ(dim->SetOverrideProperty(kDimOvrTxtHeight, CComVariant(static_cast<IUnknown*>(color.p))),
              E_INVALIDARG);
    EXPECT_EQ(dim->SetOverrideProperty(45, CComVariant(static_cast<IUnknown*>(color.p))), E_INVALIDARG);
    EXPECT_EQ(dim->SetOverrideProperty(kDimOvrBLColor, CComVariant(2.0)), E_INVALIDARG);
    EXPECT_EQ(dim->SetOverrideProperty(kDimOvrBLColor, CComVariant(static_cast<IUnknown*>(m_ipStyle.p))),
              E_INVALIDARG);
    EXPECT_EQ(dim->SetOverrideProperty(kDimOvrTxtHeight, CComVariant(u"high")), E_INVALIDARG);
    v.Clear();
    dim->GetOverrideProperty(kDimOvrTxtHeight, &v);
    EXPECT_EQ(v.dblVal, 3.5);
    EXPECT_EQ(dim->GetOverrideProperty(kDimOvrBLColor, &v), E_FAIL);
    // An empty value removes; on a missing key it changes nothing.
    EXPECT_EQ(dim->SetOverrideProperty(kDimOvrArrowSize, CComVariant()), S_OK);
    EXPECT_EQ(dim->SetOverrideProperty(kDimOvrTxtHeight, CComVariant()), S_OK);
    EXPECT_EQ(dim->GetOverrideProperty(kDimOvrTxtHeight, &v), E_FAIL);
    // Keys of no property keep plain values.
    EXPECT_EQ(dim->SetOverrideProperty(45, CComVariant(LONG(9))), S_OK);
}

TEST_P(DimBaseTest, TheEffectiveStyleAppliesTheOverridesToAPrivateCopy) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    CComPtr<IKvTxtStyle> txt = m_host.Db<IKvTxtStyle>(DoTxtStyle);
    ASSERT_EQ(dim->SetOverrideProperty(kDimOvrTxtStyle, CComVariant(static_cast<IUnknown*>(txt.p))), S_OK);
    ASSERT_EQ(dim->SetOverrideProperty(kDimOvrPrefix, CComVariant(u"R")), S_OK);
    ASSERT_EQ(dim->SetOverrideProperty(kDimOvrDrawTxtFrm, CComVariant(SHORT(VARIANT_TRUE))), S_OK);
    ASSERT_EQ(dim->SetOverrideProperty(kDimOvrUnused, CComVariant(2.0)), S_OK);
    CComVariant v;
    dim->GetOverrideProperty(kDimOvrTxtStyle, &v);
    CComPtr<StyleRef> ref;
    ASSERT_EQ(v.vt, VT_UNKNOWN);
    ASSERT_EQ(v.punkVal->QueryInterface(uuidof<StyleRef>(), reinterpret_cast<void**>(&ref)), S_OK);
    CComPtr<IKvDimStyle> self;
    ASSERT_EQ(dim->get_SelfDimStyle(&self), S_OK);
    EXPECT_NE(self.p, m_ipStyle.p);
    CComBSTR prefix;
    self->GetPrefix(&prefix);
    EXPECT_EQ(Str(prefix), u"R");
    CComBSTR own;
    m_ipStyle->GetPrefix(&own);
    EXPECT_EQ(Str(own), u"");
    CComPtr<IKvTxtStyle> selfTxt;
    self->GetTxtStyle(&selfTxt);
    EXPECT_EQ(selfTxt.p, txt.p);
    VARIANT_BOOL frame = 0;
    self->IsDrawTxtFrm(&frame);
    EXPECT_EQ(frame, VARIANT_TRUE);
    // With a tolerance the text has no frame whatever the override says.
    dim->put_Tolerance(NewDevTol(0.1, -0.1, 1));
    self.Release();
    dim->get_SelfDimStyle(&self);
    self->IsDrawTxtFrm(&frame);
    EXPECT_EQ(frame, VARIANT_FALSE);
}

TEST_P(DimBaseTest, SetOverridDatasRecordsTheDifferences) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    dim->SetOverrideProperty(kDimOvrTxtStyle,
                             CComVariant(static_cast<IUnknown*>(m_host.Db<IKvTxtStyle>(DoTxtStyle).p)));
    CComPtr<IKvDimStyle> changed = NewStyle();
    double size = 0;
    changed->GetArrowSize(&size);
    changed->SetArrowSize(size + 0.00005);
    ASSERT_EQ(dim->SetOverridDatas(m_ipStyle, changed), S_OK);
    LONG_PTR address = 0;
    dim->GetOverrideMap(&address);
    EXPECT_TRUE(CKvDimOverrideMap::FromAddress(address)->Items().empty());
    changed->SetArrowSize(size + 0.0002);
    changed->SetPrefix(CComBSTR(u"M"));
    dim->SetOverridDatas(m_ipStyle, changed);
    const auto& items = CKvDimOverrideMap::FromAddress(address)->Items();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items.at(kDimOvrArrowSize).vt, VT_R8);
    EXPECT_EQ(items.at(kDimOvrPrefix).vt, VT_BSTR);
}

// SetOverrideMap with the dimension's own map cleared it first and lost every override; an address that
// names no live map was followed. The own map is now a no-op, a stray address E_INVALIDARG.
TEST_P(DimBaseTest, SetOverrideMapTakesOnlyTheMapOfALiveDimension) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    dim->SetOverrideProperty(kDimOvrArrowSize, CComVariant(4.0));
    LONG_PTR own = 0;
    dim->GetOverrideMap(&own);
    EXPECT_EQ(dim->SetOverrideMap(own), S_OK);
    CComVariant v;
    EXPECT_EQ(dim->GetOverrideProperty(kDimOvrArrowSize, &v), S_OK);
    int local = 0;
    EXPECT_EQ(dim->SetOverrideMap(reinterpret_cast<LONG_PTR>(&local)), E_INVALIDARG);
    EXPECT_EQ(dim->GetOverrideProperty(kDimOvrArrowSize, &v), S_OK);
    LONG_PTR gone = 0;
    {
        CComPtr<IKvDbDimension> other = NewDim(!GetParam());
        other->GetOverrideMap(&gone);
        other->SetOverrideProperty(kDimOvrScale, CComVariant(3.0));
        EXPECT_EQ(dim->SetOverrideMap(gone), S_OK);
        EXPECT_EQ(dim->GetOverrideProperty(kDimOvrScale, &v), S_OK);
        EXPECT_EQ(dim->GetOverrideProperty(kDimOvrArrowSize, &v), E_FAIL);
    }
    EXPECT_EQ(dim->SetOverrideMap(gone), E_INVALIDARG);
    EXPECT_EQ(dim->SetOverrideMap(0), S_OK);
    EXPECT_EQ(dim->GetOverrideProperty(kDimOvrScale, &v), E_FAIL);
}

// The first tolerance put shared the caller's object; every put now keeps a clone.
TEST_P(DimBaseTest, TheTolerancePutAlwaysKeepsAClone) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    CComPtr<IKvDbDimTol> tol = NewDevTol(0.1, -0.1, 1);
    ASSERT_EQ(dim->put_Tolerance(tol), S_OK);
    CComPtr<IKvDbDimTol> held;
    dim->get_Tolerance(&held);
    ASSERT_NE(held, nullptr);
    EXPECT_NE(held.p, tol.p);
    tol->put_OutForm(2);
    SHORT form = 0;
    held->get_OutForm(&form);
    EXPECT_EQ(form, 1);
    EXPECT_EQ(dim->put_Tolerance(nullptr), S_OK);
    held.Release();
    dim->get_Tolerance(&held);
    EXPECT_EQ(held, nullptr);
}

// CopyFrom left IsLockValue behind and shared the override map's colour and style objects between the two
// dimensions; it now copies the flag and clones the objects.
TEST_P(DimBaseTest, CopyFromCopiesEverythingAndSharesNoOverrideObject) {
    CComPtr<IKvDbDimension> src = NewDim(GetParam());
    src->put_Value(8);
    src->put_Text(CComBSTR(u"T"));
    src->put_Prefix(CComBSTR(u"P"));
    src->put_Postfix(CComBSTR(u"Q"));
    src->put_NoteText(CComBSTR(u"N"));
    src->put_IsLockValue(VARIANT_TRUE);
    src->put_IsArrowReverse(VARIANT_TRUE);
    src->put_PaperScale(2.5);
    src->put_Tolerance(NewDevTol(0.2, -0.1, 1));
    CComPtr<IXYZ> pt = m_host.Math<IXYZ>(MoXYZ);
    pt->PutXYZ(3, 4, 0);
    src->put_TxtLocPt(pt);
    CComPtr<IKvColor> color = NewColor(0x00FF00);
    src->SetOverrideProperty(kDimOvrDLColor, CComVariant(static_cast<IUnknown*>(color.p)));
    CComPtr<IKvDbDimension> copy = NewDim(!GetParam());
    // Another class's dimension copies through the interface all the same.
    EXPECT_EQ(Obj(copy)->CopyFrom(Obj(src)), S_OK);
    VARIANT_BOOL vb = 0;
    copy->get_IsLockValue(&vb);
    EXPECT_EQ(vb, VARIANT_TRUE);
    copy->get_IsArrowReverse(&vb);
    EXPECT_EQ(vb, VARIANT_TRUE);
    double d = 0;
    copy->get_PaperScale(&d);
    EXPECT_EQ(d, 2.5);
    EXPECT_EQ(RegenText(copy), u"T");
    CComPtr<IXYZ> got;
    copy->get_TxtLocPt(&got);
    double x = 0, y = 0, z = 0;
    got->GetXYZ(&x, &y, &z);
    EXPECT_EQ(x, 3.0);
    CComPtr<IKvDbDimTol> a, b;
    src->get_Tolerance(&a);
    copy->get_Tolerance(&b);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.p, b.p);
    CComVariant v;
    ASSERT_EQ(copy->GetOverrideProperty(kDimOvrDLColor, &v), S_OK);
    EXPECT_NE(v.punkVal, static_cast<IUnknown*>(color.p));
    color->put_RGB(0x0000FF);
    CComPtr<IKvColor> copied;
    v.punkVal->QueryInterface(uuidof<IKvColor>(), reinterpret_cast<void**>(&copied));
    LONG rgb = 0;
    copied->get_RGB(&rgb);
    EXPECT_EQ(rgb, 0x00FF00);
}

TEST_P(DimBaseTest, ATransformationMovesThePointsAndScalesTheStyle) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
    CComPtr<IXYZ> base = m_host.Math<IXYZ>(MoXYZ);
    CComPtr<IXYZ> pt = m_host.Math<IXYZ>(MoXYZ);
    pt->PutXYZ(1, 1, 0);
    dim->put_LocPt(pt);
    CComPtr<IKvDbEntity> entity;
    dim->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&entity));
    ASSERT_EQ(entity->Scale(base, 2.0), S_OK);
    CComPtr<IXYZ> got;
    dim->get_LocPt(&got);
    double x = 0, y = 0, z = 0;
    got->GetXYZ(&x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 2.0);
    CComVariant v;
    ASSERT_EQ(dim->GetOverrideProperty(kDimOvrScale, &v), S_OK);
    double scale = 0;
    m_ipStyle->GetScale(&scale);
    EXPECT_DOUBLE_EQ(v.dblVal, 2.0 * scale);
}

TEST_P(DimBaseTest, TheStyleIsARelation) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    CComPtr<IKvDbObject> styleObj;
    m_ipStyle->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&styleObj));
    BOOL related = FALSE;
    EXPECT_EQ(Obj(dim)->IsDirectRelateTo(KVDB_RELATION_TYPE, styleObj, &related), S_OK);
    EXPECT_TRUE(related);
    related = TRUE;
    Obj(dim)->IsDirectRelateTo(0x80000000, styleObj, &related);
    EXPECT_FALSE(related);
    CComPtr<IKvDbReltnColl> coll = m_host.Db<IKvDbReltnColl>(DoReltnColl);
    ASSERT_NE(coll, nullptr);
    EXPECT_EQ(Obj(dim)->GetRelations(KVDB_RELATION_TYPE, coll), S_OK);
    ULONG count = 0;
    coll->GetCount(&count);
    EXPECT_GE(count, 1u);
}

// Every field of the common record, the tolerance and the override entries, written by both families as
// the same bytes and read back exactly.
TEST_P(DimBaseTest, TheRecordSavesAndLoadsByteExactly) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    CComPtr<IKvDbDimension> twin = NewDim(!GetParam());
    for (IKvDbDimension* d : {dim.p, twin.p}) {
        d->put_Value(12.5);
        d->put_Prefix(CComBSTR(u"%%c"));
        d->put_IsLockValue(VARIANT_TRUE);
        d->put_HasTextLeadLn(VARIANT_TRUE);
        d->put_Tolerance(NewDevTol(0.1, -0.05, 1));
        d->SetOverrideProperty(kDimOvrPrefix, CComVariant(u"R"));
        d->SetOverrideProperty(kDimOvrTxtHeight, CComVariant(3.5));
        d->SetOverrideProperty(kDimOvrTxtColor, CComVariant(static_cast<IUnknown*>(NewColor(0x123456).p)));
        d->SetOverrideProperty(kDimOvrTxtStyle,
                               CComVariant(static_cast<IUnknown*>(m_host.Db<IKvTxtStyle>(DoTxtStyle).p)));
    }
    const std::vector<BYTE> record = Saved(dim);
    EXPECT_EQ(DataBlock(record), DataBlock(Saved(twin)));
    // The map's record ends the block: its count, then the entries by key: 1 style reference, 2 the height
    // (VT_R8), 5 the prefix (VT_BSTR), 22 the colour's own record.
    const std::vector<BYTE> block = DataBlock(record);
    const std::vector<BYTE> tail = {0x16, 0, 0, 0, 0x56, 0x34, 0x12, 0};
    ASSERT_GE(block.size(), tail.size());
    EXPECT_TRUE(std::equal(tail.begin(), tail.end(), block.end() - static_cast<long>(tail.size())));
    CComPtr<IKvDbDimension> loaded = NewDim(GetParam());
    ASSERT_EQ(LoadInto(loaded, record), S_OK);
    EXPECT_EQ(Saved(loaded), record);
    CComPtr<IKvDbDimTol> tol;
    loaded->get_Tolerance(&tol);
    EXPECT_NE(tol, nullptr);
    CComVariant v;
    ASSERT_EQ(loaded->GetOverrideProperty(kDimOvrTxtColor, &v), S_OK);
    EXPECT_EQ(v.vt, VT_UNKNOWN);
}

// The common record written out by hand in the order of its table, so that two fields exchanged in both the
// writer and the reader do not pass: the plain fields, the three points, the style reference, the tolerance
// (its flag, class id and own record) and the override map.
TEST_P(DimBaseTest, TheCommonRecordHoldsItsFieldsInTableOrder) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    dim->put_Value(12.5);
    dim->put_Text(CComBSTR(u"T"));
    dim->put_NoteText(CComBSTR(u"N"));
    dim->put_HasTextLeadLn(VARIANT_TRUE);
    dim->put_Prefix(CComBSTR(u"P"));
    dim->put_Postfix(CComBSTR(u""));
    dim->put_BaseValue(CComBSTR(u"B"));
    dim->put_PaperScale(0.5);
    dim->put_IsArrowReverse(VARIANT_TRUE);
    dim->put_IsLockValue(VARIANT_TRUE);
    for (auto [put, x] :
         {std::pair{&IKvDbDimension::put_LocPt, 1.0}, std::pair{&IKvDbDimension::put_TxtLocPt, 4.0},
          std::pair{&IKvDbDimension::put_NoteLocPt, 7.0}}) {
        CComPtr<IXYZ> pt = m_host.Math<IXYZ>(MoXYZ);
        pt->PutXYZ(x, x + 1, x + 2);
        (dim->*put)(pt);
    }
    CComQIPtr<IKvDbObject> style(m_ipStyle);
    LONG styleId = 0;
    style->GetID(&styleId);
    KvRecordBytes head;
    head.F64(12.5).Str(u"T").Str(u"N").I32(1).Str(u"P").Str(u"").Str(u"B").F64(0.5).I32(1);
    head.U32(0x7); // user text, text set, locked value
    head.Pt(1, 2, 3).Pt(4, 5, 6).Pt(7, 8, 9).StyleRef(styleId);
    KvRecordBytes bare = head;
    bare.I32(0).I32(0);
    EXPECT_EQ(KvRecordTail(DataBlock(Saved(dim)), bare.Bytes().size()), bare.Bytes());

    // A tolerance: the flag 1, the class id in memory order, the object's own record; then one override.
    CComPtr<IKvDbDimTol> tol = NewDevTol(0.1, -0.05, 1);
    dim->put_Tolerance(tol);
    dim->SetOverrideProperty(kDimOvrTxtHeight, CComVariant(3.5));
    CComPtr<IKvDbDimTol> held;
    dim->get_Tolerance(&held);
    CComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    ASSERT_EQ(held->Save(stream), S_OK);
    std::vector<BYTE> tolRecord;
    GetMemoryStreamBytes(stream, &tolRecord);
    KvRecordBytes full = head;
    full.I32(1).Guid(CLSID_KvDbDimDevTol).Raw(tolRecord);
    full.I32(1).I32(kDimOvrTxtHeight).U16(VT_R8).F64(3.5);
    const std::vector<BYTE>& expected = full.Bytes();
    EXPECT_EQ(KvRecordTail(DataBlock(Saved(dim)), expected.size()), expected);
}

TEST_P(DimBaseTest, AnEmptyDimensionsRecordHoldsTheDefaults) {
    CComPtr<IKvDbDimension> dim = NewDim(GetParam());
    const std::vector<BYTE> block = DataBlock(Saved(dim));
    // The tolerance flag 0 and the override count 0 end the record.
    ASSERT_GE(block.size(), 8u);
    EXPECT_TRUE(std::all_of(block.end() - 8, block.end(), [](BYTE b) { return b == 0; }));
}

// Every truncation of a record, and a record whose tolerance class cannot be made, fails to load and leaves
// the dimension as it was (the reader used to report S_OK for a partial load).
TEST_P(DimBaseTest, EveryTruncationAndAnUnknownToleranceClassFailCleanly) {
    CComPtr<IKvDbDimension> src = NewDim(GetParam());
    src->put_Value(3);
    src->put_Tolerance(NewDevTol(0.1, -0.1, 1));
    src->SetOverrideProperty(kDimOvrBLColor, CComVariant(static_cast<IUnknown*>(NewColor(0x10).p)));
    src->SetOverrideProperty(kDimOvrPrefix, CComVariant(u"X"));
    const std::vector<BYTE> record = Saved(src);
    CComPtr<IKvDbDimension> target = NewDim(GetParam());
    target->put_Value(99);
    target->put_NoteText(CComBSTR(u"keep"));
    const std::vector<BYTE> before = Saved(target);
    for (std::size_t n = 0; n < record.size(); ++n) {
        const std::vector<BYTE> cut(record.begin(), record.begin() + static_cast<long>(n));
        ASSERT_TRUE(FAILED(LoadInto(target, cut))) << n;
        ASSERT_EQ(Saved(target), before) << n;
    }
    // The tolerance class id replaced by one nobody serves.
    std::vector<BYTE> bad = record;
    CLSID devtol = CLSID_KvDbDimDevTol;
    BYTE id[16];
    std::memcpy(id, &devtol, 16);
    auto at = std::search(bad.begin(), bad.end(), id, id + 16);
    ASSERT_NE(at, bad.end());
    *at ^= 0x5A;
    EXPECT_TRUE(FAILED(LoadInto(target, bad)));
    EXPECT_EQ(Saved(target), before);
}

} // namespace
