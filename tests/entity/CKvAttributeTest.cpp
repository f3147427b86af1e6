// Block attributes and attribute definitions: made through the factory, filled from a definition, shown
// through their inner text (delegation), drawn, gripped, copied, transformed, saved and loaded.
#include "tests/entity/TextFixture.h"

#include "host/db/DbEntityObjects.h"
#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/IBox.h"
#include "host/idl/ICoord.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbProperty.h"
#include "host/idl/IKvDbPropertyGroup.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IMatrix.h"
#include "host/nls/KvMirrolResource.h"
#include "platform/com/CComVariant.h"
#include "platform/com/DllExports.h"
#include "platform/com/Stream.h"
#include "src/entity/CKvAttribute.h"
#include "src/entity/CKvAttributeDefine.h"
#include "tests/entity/TextOpsSupport.h"
#include "tests/support/DeviceTrace.h"
#include "tests/support/ObjectRecord.h"

#include <algorithm>
#include <functional>
#include <numbers>

namespace {

// Checks that attributes and their definitions keep their strings and style settings in step with
// an inner text object that shows them. A test usually makes a definition with NewDefine, fills an
// attribute from it with NewAttribute, then changes one of them through its interfaces or property
// keys. The result is read back from the outer object, from the inner text, from a saved record or
// from the trace of the recording device. The definition and the attribute share the fixture's
// text style, but each has its own insertion point. Generate comes before drawing or measuring
// wherever a test does not rely on a setter to regenerate by itself.
class AttributeTest : public KvTextTest {
protected:
    // The base fixture goes first because the helpers here rely on its host and text style. The
    // window spans 200 units each way, so the small texts placed near the origin fall inside it.
    void SetUp() override {
        KvTextTest::SetUp();
        m_device.Obj().SetWorldWindow(-100, -100, 100, 100);
    }
    // Gives a definition that is ready to use: style, height 2.5, insertion point and strings are
    // all set before Validate. A failed creation is reported with EXPECT and handed back as null,
    // since the fatal ASSERT form cannot be used in a function that returns a value.
    CComPtr<IKvAttributeDefine> NewDefine(const char16_t* i_sTag, const char16_t* i_sDefVal,
                                          double i_dX = 0.0, double i_dY = 0.0) {
        CComPtr<IKvAttributeDefine> def;
        EXPECT_EQ(KvCreateByClsid(CLSID_KvAttributeDefine, &def), S_OK);
        if (def == nullptr)
            return def;
        CComQIPtr<IKvDbText> text(def);
        text->SetTxtStyle(m_ipStyle);
        text->SetTextHeight(2.5);
        CComPtr<IXYZ> pt = m_host.Math<IXYZ>(MoXYZ);
        pt->PutXYZ(i_dX, i_dY, 0.0);
        text->SetInsertPt(pt);
        def->SetTag(CComBSTR(i_sTag));
        def->SetDefVal(CComBSTR(i_sDefVal));
        def->SetPrompt(CComBSTR(u"Enter the value"));
        // Validate comes last, so that it sees the finished settings.
        CComQIPtr<IKvDbObject>(def)->Validate(TRUE, nullptr);
        return def;
    }
    // The strings and text settings come from SetByAttribDefine, so a test that wants a special
    // definition must change it before calling this.
    CComPtr<IKvAttribute> NewAttribute(IKvAttributeDefine* i_ipDef) {
        CComPtr<IKvAttribute> att;
        EXPECT_EQ(KvCreateByClsid(CLSID_KvAttribute, &att), S_OK);
        if (att == nullptr)
            return att;
        EXPECT_EQ(att->SetByAttribDefine(i_ipDef), S_OK);
        CComQIPtr<IKvDbObject>(att)->Validate(TRUE, nullptr);
        return att;
    }
    // The downcast is valid only for an attribute whose class is CKvAttribute, which holds for
    // those made from CLSID_KvAttribute here. The pointer comes back raw, so use it only while the
    // attribute is alive.
    static IKvDbText* Inner(IKvAttribute* i_ipAtt) {
        return static_cast<CKvAttribute*>(i_ipAtt)->InnerText();
    }
    // i_lNumber chooses the kind of property object: the default suits plain values, while the
    // insertion point (key 121) needs DoPointProperty to carry a point.
    CComPtr<IKvDbProperty> Prop(LONG i_lKey, LONG i_lNumber = DoProperty) {
        CComPtr<IKvDbProperty> prop = m_host.Db<IKvDbProperty>(i_lNumber);
        prop->put_PropKey(i_lKey);
        return prop;
    }
    // Returns the raw result, because callers tell S_OK (key handled) from S_FALSE (key not
    // handled).
    HRESULT SetProp(IUnknown* i_ipObj, LONG i_lKey, const CComVariant& i_Value) {
        CComPtr<IKvDbProperty> prop = Prop(i_lKey);
        prop->put_PropValue(i_Value);
        return CComQIPtr<IKvDbEntity>(i_ipObj)->SetPropVal(prop, nullptr);
    }
    // Expects the key to be readable and prints it on failure. For a key that should be refused,
    // call GetPropVal directly, as the filter test does with key 20.
    CComVariant GetProp(IUnknown* i_ipObj, LONG i_lKey) {
        CComPtr<IKvDbProperty> prop = Prop(i_lKey);
        EXPECT_EQ(CComQIPtr<IKvDbEntity>(i_ipObj)->GetPropVal(prop), S_OK) << i_lKey;
        CComVariant v;
        prop->get_PropValue(&v);
        return v;
    }
    // Asks the entity afresh on each call, so a check made after a property change does not lean
    // on a pointer fetched earlier.
    static CComPtr<IKvAttribData> AttData(IUnknown* i_ipObj) {
        CComPtr<IKvAttribData> att;
        CComQIPtr<IKvDbEntity>(i_ipObj)->GetAttData(&att);
        return att;
    }
    static std::u16string Str(BSTR i_bs) { return std::u16string(pravel::com::BstrView(i_bs)); }
    static std::vector<BYTE> Saved(IUnknown* i_ipObj) {
        return KvSavedRecord(CComQIPtr<IKvDbObject>(i_ipObj));
    }
    // Makes an empty object of the class and fills it from the record alone. It is neither
    // validated nor generated here, so a test can look at it just as loading left it.
    template <class I>
    static CComPtr<I> LoadedFrom(const CLSID& i_clsid, const std::vector<BYTE>& i_Bytes) {
        CComPtr<I> obj;
        KvCreateByClsid(i_clsid, &obj);
        EXPECT_EQ(KvLoadRecord(CComQIPtr<IKvDbObject>(obj), i_Bytes), S_OK);
        return obj;
    }
    // o_d receives minimum x, minimum y, maximum x and maximum y, in that order.
    static void BoxOf(IUnknown* i_ipObj, double o_d[4]) {
        CComQIPtr<IKvDisplay>(i_ipObj)->GetBoxCoord(&o_d[0], &o_d[1], &o_d[2], &o_d[3]);
    }
    // Counts the text calls in the trace of a single draw. A DrawString line counts as one however
    // long its string is, so the result tells whether text was drawn rather than how many
    // characters it has.
    int DrawnChars(IUnknown* i_ipObj, HRESULT* o_phr = nullptr) {
        // Without clearing, the calls of an earlier draw would be counted again.
        m_device.Obj().Clear();
        const HRESULT hr = CComQIPtr<IKvDisplay>(i_ipObj)->Draw(m_device.Itf());
        if (o_phr != nullptr)
            *o_phr = hr;
        int n = 0;
        // Finding the name at position 0 with rfind is a prefix test. The conditional binds more
        // loosely than the comparisons and the "or", so a line adds 1 when either name matches and
        // 0 otherwise.
        for (const std::string& line : m_device.Obj().GetTrace())
            n += line.rfind("DrawChar", 0) == 0 || line.rfind("DrawString", 0) == 0 ? 1 : 0;
        return n;
    }
    KvTestDevice<CKvRecordingDevice> m_device;
};

// Hiding a definition must not hide the attributes made from it, while its strings, alignment and
// position must carry over.
TEST_F(AttributeTest, AnAttributeFromAHiddenDefinitionShowsItsDefaultValue) {
    CComPtr<IKvAttributeDefine> def = NewDefine(u"PART", u"Shaft", 10.0, 20.0);
    CComPtr<IKvAttribData> defAtt;
    CComQIPtr<IKvDbEntity>(def)->GetAttData(&defAtt);
    // The hide flag and the alignment are set before the attribute is made, so both are there for
    // SetByAttribDefine to take or leave.
    defAtt->SetHideFlag(TRUE);
    CComQIPtr<IKvDbText>(def)->SetTextAlign(4);
    CComPtr<IKvAttribute> att = NewAttribute(def);

    CComBSTR tag, value;
    att->GetTag(&tag);
    att->GetValue(&value);
    EXPECT_EQ(Str(tag), u"PART");
    EXPECT_EQ(Str(value), u"Shaft");
    EXPECT_EQ(Contents(CComQIPtr<IKvDbText>(att)), u"Shaft");
    INT align = 0;
    CComQIPtr<IKvDbText>(att)->GetTextAlign(&align);
    EXPECT_EQ(align, 4);
    CComPtr<IKvAttribData> att2;
    CComQIPtr<IKvDbEntity>(att)->GetAttData(&att2);
    // Starts as TRUE, so a getter that writes nothing fails the check below.
    BOOL hidden = TRUE;
    att2->GetHideFlag(&hidden);
    EXPECT_FALSE(hidden);
    EXPECT_GT(DrawnChars(att), 0);

    // Its own point: moving the definition's does not move the attribute.
    CComPtr<IXYZ> defPt, attPt;
    CComQIPtr<IKvDbText>(def)->GetInsertPt(&defPt);
    CComQIPtr<IKvDbText>(att)->GetInsertPt(&attPt);
    // Different pointers show that the point object is not shared; the coordinates read after the
    // move show the same by value.
    EXPECT_NE(defPt.p, attPt.p);
    defPt->PutXYZ(50.0, 50.0, 0.0);
    double x = 0, y = 0, z = 0;
    attPt->GetXYZ(&x, &y, &z);
    EXPECT_DOUBLE_EQ(x, 10.0);
    EXPECT_DOUBLE_EQ(y, 20.0);

    // The entity box is the inner text's.
    double mine[4], theirs[4];
    BoxOf(att, mine);
    BoxOf(Inner(att), theirs);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(mine[i], theirs[i]);
}

// SetValue regenerates the shown text only when the value differs from the stored one, and SetTag
// leaves the shown text alone.
TEST_F(AttributeTest, ValuesAndTagsChangeWhatIsShownOnlyWhereTheyShould) {
    CComPtr<IKvAttribute> att = NewAttribute(NewDefine(u"NO", u"1"));
    att->SetValue(CComBSTR(u"42"));
    EXPECT_EQ(Contents(CComQIPtr<IKvDbText>(att)), u"42") << "a new value regenerates at once";
    // Writes a marker straight into the shown text. Any regeneration would replace it with 42, so
    // finding it afterwards proves that none took place.
    CComQIPtr<IKvDbText>(att)->SetContents(CComBSTR(u"scratch"));
    att->SetValue(CComBSTR(u"42"));
    EXPECT_EQ(Contents(CComQIPtr<IKvDbText>(att)), u"scratch") << "the same value does not regenerate";
    att->SetTag(CComBSTR(u"OTHER"));
    EXPECT_EQ(Contents(CComQIPtr<IKvDbText>(att)), u"scratch");

    // Null strings are taken as empty ones; an empty value draws nothing.
    EXPECT_EQ(att->SetTag(nullptr), S_OK);
    EXPECT_EQ(att->SetValue(nullptr), S_OK);
    CComBSTR tag, value;
    att->GetTag(&tag);
    att->GetValue(&value);
    EXPECT_EQ(tag.Length(), 0u);
    EXPECT_EQ(value.Length(), 0u);
    // Draw reports S_FALSE for an empty value, which sets this case apart from a hidden
    // definition, where it reports S_OK.
    HRESULT hr = S_OK;
    EXPECT_EQ(DrawnChars(att, &hr), 0);
    EXPECT_EQ(hr, S_FALSE);
}

// Each row sets a value through the attribute's own text interface and reads it from the inner
// text, so a setter that stored the value only in the outer object would be caught.
TEST_F(AttributeTest, TheTextInterfaceReachesTheInnerText) {
    CComPtr<IKvAttribute> att = NewAttribute(NewDefine(u"T", u"v"));
    CComQIPtr<IKvDbText> outer(att);
    IKvDbText* inner = Inner(att);
    struct Case {
        const char* name;
        std::function<void(IKvDbText*)> set;
        std::function<double(IKvDbText*)> get;
    };
    // Each row must set a value that differs from the starting one, or the comparison with the
    // earlier value fails. The height, for example, starts at 2.5 from NewDefine and becomes 7.5.
    const Case cases[] = {
        {"TextHeight", [](IKvDbText* t) { t->SetTextHeight(7.5); },
         [](IKvDbText* t) {
             double d = 0;
             t->GetTextHeight(&d);
             return d;
         }},
        {"Rotation", [](IKvDbText* t) { t->SetRotation(0.5); },
         [](IKvDbText* t) {
             double d = 0;
             t->GetRotation(&d);
             return d;
         }},
        {"AreaWidth", [](IKvDbText* t) { t->SetAreaWidth(30.0); },
         [](IKvDbText* t) {
             double d = 0;
             t->GetAreaWidth(&d);
             return d;
         }},
        {"AreaHeight", [](IKvDbText* t) { t->SetAreaHeight(9.0); },
         [](IKvDbText* t) {
             double d = 0;
             t->GetAreaHeight(&d);
             return d;
         }},
        {"TextAlign", [](IKvDbText* t) { t->SetTextAlign(8); },
         [](IKvDbText* t) {
             INT i = 0;
             t->GetTextAlign(&i);
             return double(i);
         }},
        {"FitMode", [](IKvDbText* t) { t->SetFitMode(2); },
         [](IKvDbText* t) {
             INT i = 0;
             t->GetFitMode(&i);
             return double(i);
         }},
        {"MirrState", [](IKvDbText* t) { t->SetMirrState(1); },
         [](IKvDbText* t) {
             INT i = 0;
             t->GetMirrState(&i);
             return double(i);
         }},
        {"TextHideFlag", [](IKvDbText* t) { t->SetHideFlag(0); },
         [](IKvDbText* t) {
             // Starts at 5, a value the row does not set, so that an untouched output is not
             // mistaken for a flag of 0.
             INT i = 5;
             t->GetHideFlag(&i);
             return double(i);
         }},
        {"TextDirection", [](IKvDbText* t) { t->SetTextDirection(1); },
         [](IKvDbText* t) {
             INT i = 0;
             t->GetTextDirection(&i);
             return double(i);
         }},
        {"ScaleChange", [](IKvDbText* t) { t->SetScaleChange(2.0); },
         [](IKvDbText* t) {
             double d = 0;
             t->GetScaleChange(&d);
             return d;
         }},
        {"Indent", [](IKvDbText* t) { t->SetIndent(1.5); },
         [](IKvDbText* t) {
             double d = 0;
             t->GetIndent(&d);
             return d;
         }},
        {"Visiable", [](IKvDbText* t) { t->SetVisiable(0); },
         [](IKvDbText* t) {
             INT i = 5;
             t->GetVisiable(&i);
             return double(i);
         }},
        {"Contents", [](IKvDbText* t) { t->SetContents(CComBSTR(u"abc")); },
         [](IKvDbText* t) {
             // The text is compared by its length: "v" gives 1 and "abc" gives 3.
             CComBSTR s;
             t->GetContents(&s);
             return double(s.Length());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read from the inner text before the outer setter runs; taken afterwards, it could not
        // show a change.
        const double before = c.get(inner);
        c.set(outer);
        EXPECT_NE(c.get(inner), before) << "the setter reached the inner text";
        EXPECT_EQ(c.get(outer), c.get(inner));
    }
    // The attribute's own box follows a transform of its inner text.
    CComQIPtr<IKvDbEntity>(att)->Generate();
    CComPtr<IMatrix> move = m_host.Math<IMatrix>(MoMatrix);
    CComPtr<IXYZ> offset = m_host.Math<IXYZ>(MoXYZ);
    offset->PutXYZ(5.0, 0.0, 0.0);
    move->Move(offset);
    double before[4], after[4], theirs[4];
    // The box is taken before the move and compared with the one after it: the left edge must
    // shift by the 5 units of the offset. No Generate is called in between, so Trans itself has to
    // update the box.
    BoxOf(att, before);
    CComQIPtr<IKvDbEntity>(att)->Trans(move);
    BoxOf(att, after);
    BoxOf(inner, theirs);
    EXPECT_NEAR(after[0], before[0] + 5.0, 1e-9);
    for (int i = 0; i < 4; ++i)
        EXPECT_DOUBLE_EQ(after[i], theirs[i]);
    EXPECT_EQ(CComQIPtr<IKvDisplay>(att)->CalBox(), S_OK);
    CComPtr<IKvDbObject> found;
    CComQIPtr<IKvDbEntity>(att)->GetFindText(0, 0, &found);
    // Both sides are asked for the same interface, because pointers to different interfaces of one
    // object need not be equal.
    EXPECT_EQ(found.p, CComQIPtr<IKvDbObject>(inner).p);
}

// Loading must restore the strings and the visible state, and saving the loaded object must give
// the same bytes again. That catches a field that is written but not read back, as well as one
// read in the wrong order.
TEST_F(AttributeTest, ASavedAttributeComesBackAndStillDraws) {
    CComPtr<IKvAttribute> att = NewAttribute(NewDefine(u"DRAWN", u"A. Smith"));
    const std::vector<BYTE> bytes = Saved(att);
    CComPtr<IKvAttribute> loaded = LoadedFrom<IKvAttribute>(CLSID_KvAttribute, bytes);
    ASSERT_NE(loaded, nullptr);
    CComBSTR tag, value;
    loaded->GetTag(&tag);
    loaded->GetValue(&value);
    EXPECT_EQ(Str(tag), u"DRAWN");
    EXPECT_EQ(Str(value), u"A. Smith");
    // Starts at 0, so the expected 1 must come from the loaded object.
    INT visible = 0;
    CComQIPtr<IKvDbText>(loaded)->GetVisiable(&visible);
    EXPECT_EQ(visible, 1) << "a reloaded attribute shows its value";
    CComQIPtr<IKvDbObject>(loaded)->Validate(TRUE, nullptr);
    // Compared before the style is set again below, so the second record reflects only what
    // loading and Validate left.
    EXPECT_EQ(Saved(loaded), bytes) << "the same record, byte for byte";
    // Without a database the style reference is not resolved; the host would give it back.
    CComQIPtr<IKvDbText>(loaded)->SetTxtStyle(m_ipStyle);
    // The text is generated with the new style before the draw is counted.
    CComQIPtr<IKvDbEntity>(loaded)->Generate();
    EXPECT_GT(DrawnChars(loaded), 0) << "a reloaded attribute is visible";
}

// Tag, prompt and default value are three different strings here, so a record that swapped two of
// them would fail.
TEST_F(AttributeTest, ASavedDefinitionComesBackWithItsStrings) {
    CComPtr<IKvAttributeDefine> def = NewDefine(u"SCALE", u"1:1");
    CComQIPtr<IKvDbEntity>(def)->Generate();
    const std::vector<BYTE> bytes = Saved(def);
    CComPtr<IKvAttributeDefine> loaded = LoadedFrom<IKvAttributeDefine>(CLSID_KvAttributeDefine, bytes);
    ASSERT_NE(loaded, nullptr);
    CComBSTR tag, prompt, defVal;
    loaded->GetTag(&tag);
    loaded->GetPrompt(&prompt);
    loaded->GetDefVal(&defVal);
    EXPECT_EQ(Str(tag), u"SCALE");
    EXPECT_EQ(Str(prompt), u"Enter the value");
    EXPECT_EQ(Str(defVal), u"1:1");
    CComQIPtr<IKvDbObject>(loaded)->Validate(TRUE, nullptr);
    EXPECT_EQ(Saved(loaded), bytes);
}

// A definition shows its tag, unlike an attribute, which shows its value. The default value is
// left empty, so the characters drawn can only come from the tag.
TEST_F(AttributeTest, ADefinitionShowsItsTagUnlessHidden) {
    CComPtr<IKvAttributeDefine> def = NewDefine(u"TITLE", u"");
    HRESULT hr = S_OK;
    CComQIPtr<IKvDbText>(def)->SetVisiable(1);
    CComQIPtr<IKvDbEntity>(def)->Generate();
    EXPECT_GT(DrawnChars(def), 0);
    // The new tag has to show without a call to Generate.
    def->SetTag(CComBSTR(u"NAME"));
    EXPECT_EQ(Contents(CComQIPtr<IKvDbText>(def)), u"NAME");
    CComPtr<IKvAttribData> att;
    CComQIPtr<IKvDbEntity>(def)->GetAttData(&att);
    att->SetHideFlag(TRUE);
    // Hiding acts on the next draw without regenerating, and Draw still reports S_OK.
    EXPECT_EQ(DrawnChars(def, &hr), 0);
    EXPECT_EQ(hr, S_OK);
}

// GetGrips adds to a collection that may already hold other objects' grips. The new ones must name
// the definition as owner rather than its inner text, and the earlier ones must be left alone.
TEST_F(AttributeTest, ADefinitionTakesOverOnlyTheGripsOfItsText) {
    CComPtr<IKvAttributeDefine> def = NewDefine(u"G", u"");
    CComQIPtr<IKvDbText>(def)->SetVisiable(1);
    CComQIPtr<IKvDbEntity>(def)->Generate();
    CComPtr<IKvGripColl> grips = m_host.Db<IKvGripColl>(DoGripColl);
    CComPtr<IKvGrip> foreign = m_host.Db<IKvGrip>(DoGrip);
    // Put in before the call, this grip has no owner and sits at the head, which is why the loop
    // below treats index 0 differently.
    grips->AddTail(foreign, nullptr);
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    ASSERT_EQ(CComQIPtr<IKvDbEntity>(def)->GetGrips(coord, grips), S_OK);
    ULONG count = 0;
    grips->GetCount(&count);
    // More than one grip means that at least one was added; otherwise the loop would check only
    // the foreign grip and prove nothing about ownership.
    ASSERT_GT(count, 1u);
    LONG_PTR pos = 0;
    grips->GetHeadPosition(&pos);
    // GetNext moves the position on and sets it to 0 after the last grip, which ends the loop.
    for (ULONG i = 0; pos != 0; ++i) {
        CComPtr<IKvGrip> grip;
        grips->GetNext(&pos, &grip);
        CComPtr<IKvDbObject> owner;
        grip->get_Object(&owner);
        if (i == 0)
            EXPECT_EQ(owner, nullptr) << "the grip that was there before stays as it was";
        else
            EXPECT_EQ(owner.p, CComQIPtr<IKvDbObject>(def).p);
    }
}

// The filters and the sheets agree on the line-type scale: both classes match key 19 and read and write it.
TEST_F(AttributeTest, PropertyFiltersMatchTheirSheets) {
    CComPtr<IKvAttributeDefine> def = NewDefine(u"K", u"v");
    CComPtr<IKvAttribute> att = NewAttribute(def);
    // Only S_OK counts as a match; any other result, S_FALSE included, is taken as no match.
    const auto matches = [&](IUnknown* obj, LONG key) {
        return CComQIPtr<IKvDbEntity>(obj)->FilterMatchProp(Prop(key)) == S_OK;
    };
    for (IUnknown* obj : {static_cast<IUnknown*>(def.p), static_cast<IUnknown*>(att.p)}) {
        EXPECT_TRUE(matches(obj, 19));
        EXPECT_TRUE(matches(obj, 18));
        // The insertion point has a place in the sheet and can be set, yet the filter does not
        // match it.
        EXPECT_FALSE(matches(obj, 121));
        EXPECT_EQ(SetProp(obj, 19, CComVariant(2.5)), S_OK);
        float scale = 0.0f;
        AttData(obj)->get_LineTypeScale(&scale);
        // 2.5 has an exact single-precision form, so the float field loses nothing and key 19
        // reads back as exactly 2.5.
        EXPECT_FLOAT_EQ(scale, 2.5f);
        EXPECT_DOUBLE_EQ(GetProp(obj, 19).dblVal, 2.5);
        // Key 20 belongs to neither class, and both directions must say so with S_FALSE rather
        // than a failure code.
        EXPECT_EQ(SetProp(obj, 20, CComVariant(1.0)), S_FALSE);
        EXPECT_EQ(CComQIPtr<IKvDbEntity>(obj)->GetPropVal(Prop(20)), S_FALSE);
    }
    // Key 125 separates the two filters: the definition matches it and the attribute does not,
    // although both sheets list it.
    EXPECT_TRUE(matches(def, 125));
    EXPECT_FALSE(matches(att, 125));
}

// The order of groups and keys is part of what is checked, as the nested lists are compared
// element by element.
TEST_F(AttributeTest, EachSheetListsItsGroupsAndKeys) {
    CComPtr<IKvAttributeDefine> def = NewDefine(u"K", u"v");
    CComPtr<IKvAttribute> att = NewAttribute(def);
    const std::vector<std::vector<LONG>> defKeys = {
        {16, 17, 19, 18, 15}, {121}, {152, 153, 154, 120, 125, 126}};
    // Compared with the definition's lists, this one lacks keys 19 and 153. Key 19 can still be
    // read and written on an attribute, as the filter test shows; it is just not listed.
    const std::vector<std::vector<LONG>> attKeys = {{16, 17, 18, 15}, {121}, {152, 154, 120, 125, 126}};
    const UINT names[] = {42338, 42310, 42294};
    for (IUnknown* obj : {static_cast<IUnknown*>(def.p), static_cast<IUnknown*>(att.p)}) {
        CComPtr<IKvDbPropertyGroupColl> groups = Made<IKvDbPropertyGroupColl>(&KvCreatePropertyGroupColl);
        ASSERT_EQ(CComQIPtr<IKvDbEntity>(obj)->GetPropGroupColl(groups), S_OK);
        std::vector<std::vector<LONG>> keys;
        LONG_PTR pos = 0;
        groups->GetHeadPosition(&pos);
        for (int g = 0; pos != 0; ++g) {
            CComPtr<IKvDbPropertyGroup> group;
            groups->GetNext(&pos, &group);
            CComBSTR name, expected;
            group->get_GroupName(&name);
            // The loaded string goes straight into m_str, so the CComBSTR owns it and frees it at
            // the end of the pass. The index stops at 2, so an unexpected fourth group makes the
            // key lists differ instead of reading past the array.
            expected.m_str = KvLoadMirrolString(names[std::min(g, 2)]);
            EXPECT_EQ(Str(name), Str(expected));
            keys.push_back(KeysOf(group));
        }
        // Both pointers are compared as IUnknown, reached by the same conversion as in the loop's
        // list, so equality picks out the definition reliably.
        EXPECT_EQ(keys, obj == def.p ? defKeys : attKeys);
        CComPtr<IKvDbProperty> tag, rotation, insert;
        groups->FindByKey(152, &tag);
        groups->FindByKey(126, &rotation);
        groups->FindByKey(121, &insert);
        BOOL readOnly = FALSE;
        tag->GetReadOnly(&readOnly);
        // For the definition both sides are false, for the attribute both are true.
        EXPECT_EQ(readOnly != 0, obj == att.p) << "the attribute's tag is shown, not edited";
        LONG unit = 0;
        rotation->GetFormatUnit(&unit);
        EXPECT_EQ(unit, 1);
        EXPECT_NE(CComQIPtr<IKvDbPointProperty>(insert), nullptr);
    }
}

// A line width is decoded within the distance tolerance: -0.02 as a sheet that keeps single precision sends
// it (-0.0199999996) must stand for the by-block flag, not truncate to the by-layer flag.
TEST_F(AttributeTest, LineWidthCodesAreReadWithTheTolerance) {
    CComPtr<IKvAttributeDefine> def = NewDefine(u"K", u"v");
    CComPtr<IKvAttribute> att = NewAttribute(def);
    const struct {
        double value;
        LONG flag;
    } cases[] = {{-0.01, 0}, {-0.02, 1}, {-0.03, 3}, {-0.06, 6}, {0.35, 2}};
    for (IUnknown* obj : {static_cast<IUnknown*>(def.p), static_cast<IUnknown*>(att.p)})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.value);
            EXPECT_EQ(SetProp(obj, 18, CComVariant(c.value)), S_OK);
            LONG flag = -1;
            AttData(obj)->get_LineWidthFlag(&flag);
            EXPECT_EQ(flag, c.flag);
            // The margin leaves room for a value rounded to single precision: 0.35 then becomes
            // about 0.349999994, which is off by roughly 6e-9.
            EXPECT_NEAR(GetProp(obj, 18).dblVal, c.value, 1e-7);
            // 0.35 is a width and not a code, so the single-precision pass has nothing to decode
            // for it.
            if (c.flag == 2)
                continue;
            // The double pass has already left the expected flag in place. Setting another one
            // first makes sure that the float write is what brings it back.
            AttData(obj)->put_LineWidthFlag(kKvLineWidthFlagOwn);
            EXPECT_EQ(SetProp(obj, 18, CComVariant(static_cast<float>(c.value))), S_OK);
            AttData(obj)->get_LineWidthFlag(&flag);
            EXPECT_EQ(flag, c.flag) << "single precision";
        }
}

// The two classes use different encodings for key 15, so a code read from one must not be written
// to the other.
TEST_F(AttributeTest, EachClassReadsBackTheColourCodeItWrites) {
    CComPtr<IKvAttributeDefine> def = NewDefine(u"K", u"v");
    CComPtr<IKvAttribute> att = NewAttribute(def);
    // The attribute: a 16-bit code, the RGB value as extended data.
    AttData(att)->put_ColorFlag(kKvColorFlagByLayer);
    CComPtr<IKvDbProperty> prop = Prop(15);
    ASSERT_EQ(CComQIPtr<IKvDbEntity>(att)->GetPropVal(prop), S_OK);
    CComVariant v;
    prop->get_PropValue(&v);
    // Starts at -1, so the 0 expected below has to be written by the getter.
    LONG extended = -1;
    prop->get_ExtendedData(&extended);
    EXPECT_EQ(v.vt, VT_I2);
    EXPECT_EQ(v.iVal, 251);
    EXPECT_EQ(extended, 0);
    // In the 16-bit form 251 stands for by-layer and 252 for by-block.
    EXPECT_EQ(SetProp(att, 15, CComVariant(SHORT(252))), S_OK);
    LONG flag = -1;
    AttData(att)->get_ColorFlag(&flag);
    EXPECT_EQ(flag, kKvColorFlagByBlock);
    // A fresh property is used so that the code and extended data read earlier do not carry over.
    // Code 0 with extended data 0x0000FF must give the RGB flag and that very colour.
    prop = Prop(15);
    prop->put_PropValue(CComVariant(SHORT(0)));
    prop->put_ExtendedData(0x0000FF);
    EXPECT_EQ(CComQIPtr<IKvDbEntity>(att)->SetPropVal(prop, nullptr), S_OK);
    DWORD rgb = 0;
    AttData(att)->get_RGBColor(&rgb);
    AttData(att)->get_ColorFlag(&flag);
    EXPECT_EQ(rgb, 0x0000FFu);
    EXPECT_EQ(flag, kKvColorFlagRGB);
    // The definition: the common 32-bit codes.
    AttData(def)->put_ColorFlag(kKvColorFlagForeground);
    // The code is held unsigned, so -4 is stored as 4294967292; the cast to LONG brings the
    // negative number back.
    EXPECT_EQ(static_cast<LONG>(GetProp(def, 15).ulVal), -4);
    // Moves the flag away from foreground, so that finding it again below proves the write worked.
    AttData(def)->put_ColorFlag(kKvColorFlagByLayer);
    EXPECT_EQ(SetProp(def, 15, CComVariant(ULONG(-4), VT_UI4)), S_OK);
    AttData(def)->get_ColorFlag(&flag);
    EXPECT_EQ(flag, kKvColorFlagForeground);
}

// Covers the keys that change the text itself: strings, height, rotation and insertion point.
// After each write the result is read without an explicit Generate, so SetPropVal has to do the
// updating.
TEST_F(AttributeTest, TextKeysEditAndRegenerate) {
    CComPtr<IKvAttributeDefine> def = NewDefine(u"K", u"v");
    CComPtr<IKvAttribute> att = NewAttribute(def);
    // The attribute's value is shown at once; its tag is not edited.
    EXPECT_EQ(SetProp(att, 154, CComVariant(u"Steel")), S_OK);
    EXPECT_EQ(Str(GetProp(att, 154).bstrVal), u"Steel");
    EXPECT_EQ(Contents(Inner(att)), u"Steel");
    // Writing the attribute's tag reports S_OK but changes nothing: it still reads K, the tag
    // taken from the definition.
    EXPECT_EQ(SetProp(att, 152, CComVariant(u"X")), S_OK);
    EXPECT_EQ(Str(GetProp(att, 152).bstrVal), u"K");
    // The definition's tag, prompt and default value.
    EXPECT_EQ(SetProp(def, 152, CComVariant(u"NEW")), S_OK);
    EXPECT_EQ(Contents(static_cast<CKvAttributeDefine*>(def.p)->InnerText()), u"NEW");
    EXPECT_EQ(SetProp(def, 153, CComVariant(u"Ask")), S_OK);
    EXPECT_EQ(SetProp(def, 154, CComVariant(u"Dflt")), S_OK);
    EXPECT_EQ(Str(GetProp(def, 153).bstrVal), u"Ask");
    EXPECT_EQ(Str(GetProp(def, 154).bstrVal), u"Dflt");
    for (IUnknown* obj : {static_cast<IUnknown*>(def.p), static_cast<IUnknown*>(att.p)}) {
        CComQIPtr<IKvDbText> text(obj);
        EXPECT_EQ(SetProp(obj, 125, CComVariant(5.0)), S_OK);
        EXPECT_DOUBLE_EQ(GetProp(obj, 125).dblVal, 5.0);
        // The property is in degrees and the text stores radians, so 90 must arrive as pi/2 and
        // come back as 90 within rounding.
        EXPECT_EQ(SetProp(obj, 126, CComVariant(90.0)), S_OK);
        EXPECT_NEAR(GetProp(obj, 126).dblVal, 90.0, 1e-9);
        double rotation = 0.0;
        text->GetRotation(&rotation);
        EXPECT_NEAR(rotation, std::numbers::pi / 2.0, 1e-12);
        // The style is its place in the style table less 1.
        EXPECT_EQ(GetProp(obj, 120).vt, VT_I2);
        // The insertion point through a point property; the box follows at once.
        CComPtr<IKvDbProperty> point = Prop(121, DoPointProperty);
        CComPtr<IXYZ> pt = m_host.Math<IXYZ>(MoXYZ);
        pt->PutXYZ(40.0, 30.0, 0.0);
        CComQIPtr<IKvDbPointProperty>(point)->SetPoint(pt);
        EXPECT_EQ(CComQIPtr<IKvDbEntity>(obj)->SetPropVal(point, nullptr), S_OK);
        CComPtr<IBox> box;
        CComQIPtr<IKvDbEntity>(obj)->GetBox(&box);
        double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0, z = 0.0;
        box->GetMinPosCoord(&minX, &minY, &z);
        box->GetMaxPosCoord(&maxX, &maxY, &z);
        // The box must contain the new point (40, 30); the 1e-9 on each side allows for an edge
        // that lies exactly on it. Containment is enough, since the box's size depends on the text
        // and its font.
        EXPECT_TRUE(minX <= 40.0 + 1e-9 && 40.0 - 1e-9 <= maxX && minY <= 30.0 + 1e-9 && 30.0 - 1e-9 <= maxY)
            << minX << " " << minY << " " << maxX << " " << maxY;
    }
}

// The target comes straight from the factory with no style or strings, so what it shows afterwards
// came through CopyFrom.
TEST_F(AttributeTest, CopyingTakesStringsAndTextSettings) {
    CComPtr<IKvAttribute> source = NewAttribute(NewDefine(u"MAT", u"Steel"));
    // Differs from the 2.5 set by NewDefine, so the copy must take the attribute's current height
    // and not the definition's.
    CComQIPtr<IKvDbText>(source)->SetTextHeight(5.0);
    CComPtr<IKvAttribute> target;
    KvCreateByClsid(CLSID_KvAttribute, &target);
    EXPECT_EQ(CComQIPtr<IKvDbObject>(target)->CopyFrom(CComQIPtr<IKvDbObject>(source)), S_OK);
    CComBSTR value;
    target->GetValue(&value);
    EXPECT_EQ(Str(value), u"Steel");
    double h = 0;
    CComQIPtr<IKvDbText>(target)->GetTextHeight(&h);
    EXPECT_DOUBLE_EQ(h, 5.0);
}

} // namespace

namespace {

// Runs without the fixture, because the fixture would set up what this test has to do without. The
// class factory is fetched directly from the library's entry point, so only the making of the
// inner text can fail.
TEST(AttributeCreation, FailsWhenTheHostCannotDeliverTheInnerText) {
    KvTestHost host; // the library is not served to the host's factory: no text can be made
    for (const CLSID* clsid : {&CLSID_KvAttribute, &CLSID_KvAttributeDefine}) {
        CComPtr<IClassFactory> cf;
        ASSERT_EQ(DllGetClassObject(*clsid, IID_IClassFactory, reinterpret_cast<void**>(&cf)), S_OK);
        CComPtr<IUnknown> obj;
        // A failed creation must also leave the output null, so the caller is not handed a
        // half-built object.
        EXPECT_EQ(cf->CreateInstance(nullptr, IID_IUnknown, reinterpret_cast<void**>(&obj)), E_FAIL);
        EXPECT_EQ(obj, nullptr);
    }
}

} // namespace
