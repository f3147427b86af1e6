// The symbol styles (geometric tolerance, roughness, weld, datum, section cut, leader): their getters and
// puts with the refusals of each kind of property, the leader style they hold as a value, the geometric
// tolerance style's alternate value, records saved, loaded and saved again to the same bytes, clones that
// keep owner and text style, the factory numbers that make them, and styles found by name in a table.
#include "host/db/CKvStyleTable.h"
#include "host/db/CKvSymbolStyles.h"
#include "host/db/StyleObjects.h"
#include "host/factory/CKvClassFactoryList.h"
#include "host/idl/IKvDimStyle.h"
#include "platform/com/CComBSTR.h"
#include "tests/host/db/HostDbTestSupport.h"

#include <limits>

namespace {

using pravel::test::HostDbTest;
using pravel::test::Make;
using pravel::test::NewStream;
using pravel::test::Rewind;
using pravel::test::StreamBytes;

class SymbolStyleTest : public HostDbTest {
protected:
    void SetUp() override {
        HostDbTest::SetUp();
        CComPtr<IUnknown> factory;
        ASSERT_EQ(KvCreateClassFactoryList(nullptr, &factory), S_OK);
        // The list goes into the global data, from where the factory test fetches it again with
        // GetCCFL.
        CKvGlobalData::SetCCFL(CComQIPtr<IKvClassFactoryList>(factory));
    }
};

// Gives the bytes of the style's record. The style itself is changed on the way, since it gets the
// valid status before it is saved; in the round trip both the first and the second record are
// therefore written with the same status.
std::vector<BYTE> Saved(IUnknown* i_ipStyle) {
    CComQIPtr<IKvDbObject> obj(i_ipStyle);
    obj->SetStatus(kKvStatusValid);
    auto stream = NewStream();
    // A function that returns a value can't use ASSERT, so a failed save is only noted and the
    // bytes written so far are still returned.
    EXPECT_EQ(obj->Save(nullptr, stream, nullptr), S_OK);
    return StreamBytes(stream);
}

template <class I>
CComPtr<I> Reloaded(pravel::test::KvCreator i_pfnCreate, const std::vector<BYTE>& i_Bytes) {
    auto style = Make<I>(i_pfnCreate);
    auto stream = NewStream(i_Bytes);
    CComQIPtr<IKvDbObject> obj(style);
    EXPECT_EQ(obj->Load(nullptr, stream, nullptr), S_OK);
    return style;
}

TEST_F(SymbolStyleTest, EachKindOfPropertyStoresAndRefuses) {
    auto geo = Make<IKvGeoTolStyle>(KvCreateGeoTolStyle);
    double d = 0.0;
    EXPECT_EQ(geo->get_TxtHeight(0, &d), S_OK);
    EXPECT_EQ(d, 3.5);
    EXPECT_EQ(geo->put_Scale(2.0), S_OK);
    EXPECT_EQ(geo->put_Scale(-1.0), E_INVALIDARG);
    // NaN needs a check of its own, because a comparison such as value < 0 is false for it and
    // would let it through.
    EXPECT_EQ(geo->put_Scale(std::numeric_limits<double>::quiet_NaN()), E_INVALIDARG);
    // Both refused puts have left the earlier 2.0 in place.
    EXPECT_EQ(geo->get_Scale(&d), S_OK);
    EXPECT_EQ(d, 2.0);
    EXPECT_EQ(geo->get_Scale(nullptr), E_POINTER);
    SHORT s = 0;
    EXPECT_EQ(geo->put_Prec(16), E_INVALIDARG);
    EXPECT_EQ(geo->put_Prec(2), S_OK);
    EXPECT_EQ(geo->get_Prec(&s), S_OK);
    EXPECT_EQ(s, 2);
    // The units run to 7 ("mi", "micro"), the alternate unit too.
    EXPECT_EQ(geo->put_Unit(7), S_OK);
    EXPECT_EQ(geo->put_AltUnit(7), S_OK);
    EXPECT_EQ(geo->put_Unit(8), E_INVALIDARG);
    EXPECT_EQ(geo->put_AltUnit(8), E_INVALIDARG);
    VARIANT_BOOL vb = VARIANT_TRUE;
    // Any number but VARIANT_TRUE is at risk here: 5 is accepted with S_OK, yet it is stored as
    // VARIANT_FALSE, not as true.
    EXPECT_EQ(geo->put_IsTailZS(5), S_OK);
    geo->get_IsTailZS(&vb);
    EXPECT_EQ(vb, VARIANT_FALSE) << "only -1 and 0 are stored";
    geo->put_IsTailZS(VARIANT_TRUE);
    geo->get_IsTailZS(&vb);
    EXPECT_EQ(vb, VARIANT_TRUE);

    auto datum = Make<IKvDatumStyle>(KvCreateDatumStyle);
    EXPECT_EQ(datum->put_SymbolFrmStyle(0), E_INVALIDARG) << "1 circle, 2 square, 3 underline";
    EXPECT_EQ(datum->put_SymbolFrmStyle(3), S_OK);

    auto cuts = Make<IKvCutsStyle>(KvCreateCutsStyle);
    EXPECT_EQ(cuts->put_PlaneLineVisibleState(3), E_INVALIDARG);
    auto color = Make<IKvColor>(KvCreateColor);
    color->put_RGB(0x00FF00);
    EXPECT_EQ(cuts->put_ArrowColor(color), S_OK);
    EXPECT_EQ(cuts->put_ArrowColor(nullptr), E_INVALIDARG);
    CComPtr<IKvColor> back;
    cuts->get_ArrowColor(&back);
    LONG rgb = 0;
    back->get_RGB(&rgb);
    // The colour is compared by its value, not by its pointer, so this holds whether or not the
    // getter hands out the same object.
    EXPECT_EQ(rgb, 0x00FF00);
    CComPtr<IKvDbObject> lineType;
    // A line type that was never set is answered with S_FALSE, which SUCCEEDED also accepts, so
    // callers have to look at the pointer.
    EXPECT_EQ(cuts->get_PlaneLineType(&lineType), S_FALSE);
    auto lt = Make<IKvDbObject>(KvCreateLineType);
    cuts->put_PlaneLineType(lt);
    // The pointer is emptied so that what it holds afterwards can only come from the getter.
    lineType = nullptr;
    EXPECT_EQ(cuts->get_PlaneLineType(&lineType), S_OK);
    // Unlike the leader style, the line type is held by reference: the very same object comes
    // back.
    EXPECT_EQ(lineType.p, lt.p);

    auto rough = Make<IKvRoughStyle>(KvCreateRoughStyle);
    CComBSTR name(u"Ra");
    EXPECT_EQ(rough->put_Name(name), S_OK);
    CComBSTR got;
    rough->get_Name(&got);
    EXPECT_EQ(std::u16string(got.m_str, got.Length()), u"Ra");
}

TEST_F(SymbolStyleTest, TheLeaderStyleIsHeldAsAValue) {
    auto weld = Make<IKvWeldStyle>(KvCreateWeldStyle);
    CComPtr<IKvLeaderStyle> leader;
    ASSERT_EQ(weld->get_LeaderStyle(&leader), S_OK);
    SHORT kind = -1;
    leader->get_ArrowStyle(&kind);
    EXPECT_EQ(kind, 1) << "a filled arrowhead";
    // This changes only the copy in hand. The weld style still answers 3.0 to the next get, and
    // 6.0 only after the copy has been put back.
    leader->put_ArrowSize(6.0);
    CComPtr<IKvLeaderStyle> again;
    weld->get_LeaderStyle(&again);
    double size = 0;
    again->get_ArrowSize(&size);
    EXPECT_EQ(size, 3.0) << "the handed-out copy changes nothing";
    ASSERT_EQ(weld->put_LeaderStyle(leader), S_OK);
    CComPtr<IKvLeaderStyle> third;
    weld->get_LeaderStyle(&third);
    third->get_ArrowSize(&size);
    EXPECT_EQ(size, 6.0);
    EXPECT_EQ(weld->put_LeaderStyle(nullptr), E_INVALIDARG);
    EXPECT_EQ(leader->put_ArrowStyle(20), E_INVALIDARG);
}

TEST_F(SymbolStyleTest, AlternateValueOfTheGeometricToleranceStyle) {
    auto geo = Make<IKvGeoTolStyle>(KvCreateGeoTolStyle);
    CComBSTR text;
    // The value is turned into inches and rounded: 0.05 / 25.4 is 0.00197, which with four
    // decimals reads 0.0020, the closing zero kept.
    ASSERT_EQ(geo->GetAltVal(0.05, &text), S_OK);
    EXPECT_EQ(std::u16string(text.m_str, text.Length()), u"0.0020") << "inches with four decimals";
    geo->put_AltScale(1.0);
    geo->put_AltPrec(1);
    // The first string is freed before its pointer is handed out again as an out parameter, which
    // would otherwise lose it.
    text.Empty();
    // 0.25 is exact in binary and lies right between 0.2 and 0.3. With scale 1 and one decimal the
    // answer is 0.2, so a tie goes to the even digit here and not upwards.
    geo->GetAltVal(0.25, &text);
    EXPECT_EQ(std::u16string(text.m_str, text.Length()), u"0.2");
}

TEST_F(SymbolStyleTest, RecordsRoundTripAndClonesKeepOwnerAndTextStyle) {
    auto owner = Make<IKvDbObject>(KvCreateStyleTable);
    CPIDManager::SetSelfPID(owner);
    auto txt = Make<IKvTxtStyle>(KvCreateTxtStyle);
    CPIDManager::SetSelfPID(CComQIPtr<IKvDbObject>(txt));

    struct Kind {
        const char* name;
        pravel::test::KvCreator create;
    };
    const Kind kinds[] = {{"geometric tolerance", KvCreateGeoTolStyle},
                          {"roughness", KvCreateRoughStyle},
                          {"weld", KvCreateWeldStyle},
                          {"datum", KvCreateDatumStyle},
                          {"section cut", KvCreateCutsStyle}};
    // Each kind takes the same path: save, load into a new style, save again and compare, then
    // clone the first style and compare owner and class.
    for (const Kind& k : kinds) {
        auto style = Make<IKvDbObject>(k.create);
        style->SetOwner(owner);
        CPIDManager::SetSelfPID(style);
        // Every kind but the leader has a text style and a name.
        CComQIPtr<IKvGeoTolStyle> geo(style);
        // The query gives null for a style of another kind, so the puts below reach only the
        // geometric tolerance style.
        if (geo) {
            geo->put_TxtStyle(txt);
            geo->put_Scale(1.5);
        }
        if (CComQIPtr<IKvCutsStyle> cuts = style)
            cuts->put_TxtStyle(txt);
        const std::vector<BYTE> bytes = Saved(style);
        auto reloaded = Reloaded<IKvDbObject>(k.create, bytes);
        // Load does not take the ids of the header (the host restores identities): the fields compare.
        const std::size_t fieldsAt = 16 + 4 + 4;
        const std::vector<BYTE> again = Saved(reloaded);
        EXPECT_EQ(std::vector<BYTE>(again.begin() + fieldsAt, again.end()),
                  std::vector<BYTE>(bytes.begin() + fieldsAt, bytes.end()))
            << k.name;

        CComPtr<IKvDbObject> clone;
        ASSERT_EQ(style->Clone(&clone), S_OK) << k.name;
        CComPtr<IKvDbObject> cloneOwner;
        clone->GetOwner(&cloneOwner);
        // The clone names the same owner object as the style it was made from, though nobody
        // called SetOwner on it.
        EXPECT_EQ(cloneOwner.p, owner.p) << k.name;
        CLSID a{}, b{};
        style->GetClassID(&a);
        clone->GetClassID(&b);
        EXPECT_EQ(a, b) << k.name;
        if (CComQIPtr<IKvGeoTolStyle> cloneGeo = clone) {
            CComPtr<IKvTxtStyle> t;
            cloneGeo->get_TxtStyle(&t);
            // The text style is shared between style and clone by pointer, while plain values such
            // as the scale are separate: 9.0 put into the clone leaves 1.5 in the style.
            EXPECT_EQ(t.p, txt.p);
            cloneGeo->put_Scale(9.0);
            double scale = 0;
            geo->get_Scale(&scale);
            EXPECT_EQ(scale, 1.5) << "the clone is a copy";
        }
    }

    // Damage: a code out of range.
    auto datum = Make<IKvDatumStyle>(KvCreateDatumStyle);
    std::vector<BYTE> bytes = Saved(datum);
    const std::size_t headerBytes = 16 + 4 + 4 + 1 + 4;
    const std::size_t leaderBytes = 4 + 8 + 4 + 4 + 8 + 8 + 4 + 8;
    // The offset follows the layout of the record: 29 bytes of header, 4, then 48 of leader style,
    // then 4 + 8 + 8, which makes 101. A field added before the frame style moves it.
    const std::size_t frmStyleAt = headerBytes + 4 + leaderBytes + 4 + 8 + 8;
    // The expected 2 confirms that the offset hits the frame style before the byte is damaged. If
    // the layout changes, the test stops here and doesn't damage some other field.
    ASSERT_EQ(bytes[frmStyleAt], 2);
    // The codes run from 1 to 3, so 9 has to make the whole load fail.
    bytes[frmStyleAt] = 9;
    auto damaged = NewStream(bytes);
    auto fresh = Make<IKvDatumStyle>(KvCreateDatumStyle);
    EXPECT_EQ(CComQIPtr<IKvDbObject>(fresh)->Load(nullptr, damaged, nullptr), E_FAIL);
}

TEST_F(SymbolStyleTest, FactoryNumbersAndStylesFoundByName) {
    CComPtr<IKvClassFactoryList> f;
    CKvGlobalData::GetCCFL(reinterpret_cast<IUnknown**>(&f));
    ASSERT_NE(f, nullptr);
    CComPtr<IUnknown> unk;
    // There are two ways to an object: CreateDbObject needs only a number, CreateFromList a number
    // and the name of a list.
    ASSERT_EQ(f->CreateDbObject(DoObj114, nullptr, &unk), S_OK);
    EXPECT_TRUE(CComQIPtr<IKvGeoTolStyle>(unk) != nullptr);
    // Emptied before each further call, so that the next query can't be answered by the object
    // made before.
    unk = nullptr;
    CComBSTR list(kCcflListName);
    ASSERT_EQ(f->CreateFromList(McfRoughStyle, list, nullptr, &unk), S_OK);
    EXPECT_TRUE(CComQIPtr<IKvRoughStyle>(unk) != nullptr);
    unk = nullptr;
    ASSERT_EQ(f->CreateFromList(McfWeldStyle, list, nullptr, &unk), S_OK);
    EXPECT_TRUE(CComQIPtr<IKvWeldStyle>(unk) != nullptr);
    unk = nullptr;
    ASSERT_EQ(f->CreateDbObject(DoDimStyle, nullptr, &unk), S_OK);
    EXPECT_TRUE(CComQIPtr<IKvDimStyle>(unk) != nullptr);

    auto table = Make<IKvDbObjMgr>(KvCreateStyleTable);
    auto a = Make<IKvRoughStyle>(KvCreateRoughStyle);
    auto b = Make<IKvRoughStyle>(KvCreateRoughStyle);
    auto hidden = Make<IKvRoughStyle>(KvCreateRoughStyle);
    auto dim = Make<IKvDimStyle>(KvCreateDimStyle);
    CComBSTR na(u"A"), nb(u"B");
    a->put_Name(na);
    b->put_Name(nb);
    hidden->put_Name(nb);
    dim->put_Name(nb);
    // The two styles that must not be found go in first. Both are named B like the wanted one, so
    // a search that ignored the status or the interface would stop at one of them before it came
    // to b.
    for (IUnknown* s : {static_cast<IUnknown*>(hidden), static_cast<IUnknown*>(dim),
                        static_cast<IUnknown*>(a), static_cast<IUnknown*>(b)}) {
        CComQIPtr<IKvDbObject> obj(s);
        table->AddMember(obj);
        // The valid status is held back from this one style only, which is its sole difference
        // from b.
        if (s != hidden)
            obj->SetStatus(kKvStatusValid);
    }
    CComPtr<IKvRoughStyle> found;
    ASSERT_EQ(KvFindStyleByName(table, nb, uuidof<IKvRoughStyle>(), reinterpret_cast<void**>(&found)), S_OK);
    EXPECT_EQ(found.p, b.p) << "not the style without status 0x40000000, not the dimension style";
    CComPtr<IKvRoughStyle> none;
    CComBSTR nc(u"C");
    // A name that no member has gives S_FALSE and a null pointer, not an error code.
    EXPECT_EQ(KvFindStyleByName(table, nc, uuidof<IKvRoughStyle>(), reinterpret_cast<void**>(&none)),
              S_FALSE);
    EXPECT_EQ(none, nullptr);
}

} // namespace
