// Layers, line types and their tables: members owned by the table, the plain and the status walk, the line
// types a line-type table supplies, the database at the end of every owner chain, the records of layers and
// line types, and the group codes an entity gives for its layer, line type and colour.
#include "host/db/DbEntityObjects.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDataBase.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObjMgr.h"
#include "host/idl/IKvGroupCode.h"
#include "host/idl/IKvLayer.h"
#include "host/idl/IKvLineType.h"
#include "tests/host/db/EntityTestSupport.h"
#include "tests/support/HostFixture.h"

namespace {

using namespace pravel::test;

class Tables : public KvHostTest {
protected:
    // Made when the fixture is constructed, so the table is there before SetUp runs and each test
    // starts with an empty one.
    CComPtr<IKvDbObjMgr> m_layers = Make<IKvDbObjMgr>(KvCreateLayerTable);

    // Makes a named layer and adds it to the table. Without i_bValid it stays without status
    // 0x40000000, so the plain walk meets it and the status walk passes over it.
    CComPtr<IKvDbObject> AddLayer(const char16_t* i_szName, bool i_bValid) {
        CComPtr<IKvLayer> layer = Make<IKvLayer>(KvCreateLayer);
        CComBSTR name(i_szName);
        layer->put_Name(name);
        CComQIPtr<IKvDbObject> obj(layer);
        if (i_bValid)
            obj->SetStatus(0x40000000);
        EXPECT_EQ(m_layers->AddMember(obj), S_OK);
        // The returned pointer has a reference of its own, so the layer can outlive its removal
        // from the table and the table itself.
        return CComPtr<IKvDbObject>(obj.p);
    }
    static std::u16string NameOf(IKvDbObject* i_ipObj) {
        BSTR bs = nullptr;
        CComQIPtr<IKvLayer>(i_ipObj)->get_Name(&bs);
        // A null BSTR is an empty string by convention. std::u16string can't be built from a null
        // pointer, so an empty literal stands in, with the length 0 that SysStringLen gives for
        // null.
        std::u16string name(bs != nullptr ? bs : u"", SysStringLen(bs));
        SysFreeString(bs);
        return name;
    }
    // Collects the layer names in walking order, by the status walk or the plain one. Both begin
    // at a head position and end when the position becomes 0.
    std::vector<std::u16string> Walk(bool i_bStatus) {
        std::vector<std::u16string> names;
        LONG_PTR pos = 0;
        if (i_bStatus)
            m_layers->GetHeadStatusPosition(0x40000000, &pos);
        else
            m_layers->GetHeadPosition(&pos);
        while (pos != 0) {
            CComPtr<IKvDbObject> obj;
            // The call hands out the member at pos and moves pos on. After a failure pos may not
            // have moved, so the loop has to end or it could run forever.
            if (FAILED(i_bStatus ? m_layers->GetStatusNext(0x40000000, &pos, &obj)
                                 : m_layers->GetNext(&pos, &obj)))
                break;
            names.push_back(NameOf(obj));
        }
        return names;
    }
};

TEST_F(Tables, MembersAreWalkedInOrderAndTheStatusWalkSkipsInvalidOnes) {
    CComPtr<IKvDbObject> a = AddLayer(u"A", true);
    AddLayer(u"B", false);
    AddLayer(u"C", true);
    // Adding a member a second time gives S_FALSE and no second entry, as the walk below shows
    // with a single A.
    EXPECT_EQ(m_layers->AddMember(a), S_FALSE);
    EXPECT_EQ(Walk(false), (std::vector<std::u16string>{u"A", u"B", u"C"}));
    EXPECT_EQ(Walk(true), (std::vector<std::u16string>{u"A", u"C"}));
    CComPtr<IKvDbObject> owner;
    a->GetOwner(&owner);
    // Owner and table are compared as COM objects, because two interface pointers to one object
    // need not be equal.
    EXPECT_TRUE(KvIsSameUnknown(owner, m_layers));
    // A position of a member without the bits is refused in the status walk.
    LONG_PTR pos = 0;
    m_layers->GetHeadPosition(&pos);
    CComPtr<IKvDbObject> obj;
    // Hands out A and leaves pos at B, the layer that was added without the status.
    m_layers->GetNext(&pos, &obj);
    CComPtr<IKvDbObject> b;
    EXPECT_EQ(m_layers->GetStatusNext(0x40000000, &pos, &b), E_INVALIDARG);
    EXPECT_EQ(m_layers->RemoveMember(a), S_OK);
    // Emptied first, so that the null found below is the getter's answer and not a leftover.
    owner.Release();
    a->GetOwner(&owner);
    EXPECT_EQ(owner, nullptr);
    LONG count = 0;
    m_layers->GetMemberCount(&count);
    // Three layers went in and one was removed; the repeated A was never counted.
    EXPECT_EQ(count, 2);
}

TEST_F(Tables, AMemberOutlivingItsTableHasNoOwner) {
    CComPtr<IKvDbObject> a = AddLayer(u"A", true);
    // The fixture lets go of the table while a still holds the layer. The layer must not keep a
    // pointer to the table that is gone: GetOwner still succeeds, but with null.
    m_layers.Release();
    CComPtr<IKvDbObject> owner;
    EXPECT_EQ(a->GetOwner(&owner), S_OK);
    EXPECT_EQ(owner, nullptr);
}

TEST_F(Tables, LineTypeTableSuppliesTheLineTypesOfGeneratedPieces) {
    CComPtr<LineTypeTable> table = Make<LineTypeTable>(KvCreateLineTypeTable);
    CComPtr<IKvDbObject> none;
    EXPECT_EQ(table->GetPieceLineType(&none), S_FALSE);
    EXPECT_EQ(none, nullptr);
    CComPtr<IKvDbObject> dashed = Make<IKvDbObject>(KvCreateLineType);
    // Adding the line type makes the table its owner. SetPieceLineType is a separate step, and the
    // way back from the line type at the end of the test rests on this one.
    CComQIPtr<IKvDbObjMgr>(table)->AddMember(dashed);
    table->SetPieceLineType(dashed);
    CComPtr<IKvDbObject> got;
    EXPECT_EQ(table->GetPieceLineType(&got), S_OK);
    EXPECT_TRUE(KvIsSameUnknown(got, dashed));
    // From a line type the way callers take it: its owner answers LineTypeTable.
    CComPtr<IKvDbObject> owner;
    dashed->GetOwner(&owner);
    EXPECT_TRUE(CComQIPtr<LineTypeTable>(owner));
}

TEST_F(Tables, TheDatabaseEndsEveryOwnerChain) {
    CComPtr<IKvDataBase> db = Make<IKvDataBase>(KvCreateDataBase);
    db->SetLayerTable(m_layers);
    CComPtr<IKvDbObject> layer = AddLayer(u"A", true);
    CComPtr<IKvDbEntity> line = m_host.Db<IKvDbEntity>(DoDbLine);
    line->SetOwner(layer);
    CComPtr<IKvDataBase> found;
    // The search climbs from the line to its layer, to the layer table and to the database.
    // Cutting the first link with SetOwner(nullptr) is enough to turn the answer into S_FALSE.
    EXPECT_EQ(line->GetDataBase(&found), S_OK);
    EXPECT_TRUE(KvIsSameUnknown(found, db));
    line->SetOwner(nullptr);
    CComPtr<IKvDataBase> none;
    EXPECT_EQ(line->GetDataBase(&none), S_FALSE);
    EXPECT_EQ(none, nullptr);
}

TEST_F(Tables, LayerAndLineTypeRecordsRoundTripAndRefuseDamage) {
    CComPtr<IKvLayer> layer = Make<IKvLayer>(KvCreateLayer);
    CComBSTR name(u"Dim");
    layer->put_Name(name);
    layer->put_Lock(VARIANT_TRUE);
    layer->put_LayerColor(0x00FF00);
    layer->put_LineWidth(0.35);
    // Colours have 24 bits, so 0x1000000 is the first value refused. The record below still holds
    // the earlier 0x00FF00.
    EXPECT_EQ(layer->put_LayerColor(0x1000000), E_INVALIDARG);
    CComQIPtr<IKvDbObject> obj(layer);
    obj->SetStatus(0x40000000);
    const std::vector<BYTE> bytes = SavedBytes([&](IStream* s) { return obj->Save(nullptr, s, nullptr); });
    // Header 25, length 4, then name (4 + 6), three flags, colour, line type id, width.
    ASSERT_EQ(bytes.size(), 25U + 4 + 10 + 3 + 4 + 4 + 8);
    // The name ends at 25 + 4 + 10 = 39. Bytes 39 to 41 are the three flags and 42 to 45 the
    // colour 0x00FF00, lowest byte first.
    EXPECT_EQ(std::vector<BYTE>(bytes.begin() + 39, bytes.begin() + 46),
              (std::vector<BYTE>{1, 1, 1, 0x00, 0xFF, 0x00, 0x00}));
    CComPtr<IKvDbObject> back = Make<IKvDbObject>(KvCreateLayer);
    ExpectLoads(bytes, [&](IStream* s) { return back->Load(nullptr, s, nullptr); });
    EXPECT_EQ(NameOf(back), u"Dim");
    ExpectTruncationsRefused(bytes, [&](IStream* s) { return back->Load(nullptr, s, nullptr); });
    std::vector<BYTE> flag = bytes;
    // A flag byte is 0 or 1 in a good record. 2 is refused and not taken as true.
    flag[39] = 2;
    EXPECT_EQ(back->Load(nullptr, NewStream(flag), nullptr), E_FAIL);

    CComPtr<IKvLineType> lt = Make<IKvLineType>(KvCreateLineType);
    const double dashes[] = {1.0, -0.5, 0.0};
    ASSERT_EQ(lt->SetDashes(3, dashes), S_OK);
    // Only three values stand behind the pointer, so the count of 13 has to be refused before the
    // array is read.
    EXPECT_EQ(lt->SetDashes(13, dashes), E_INVALIDARG);
    EXPECT_EQ(lt->SetDashes(1, nullptr), E_INVALIDARG);
    CComQIPtr<IKvDbObject> ltObj(lt);
    ltObj->SetStatus(0x40000000);
    const std::vector<BYTE> ltBytes =
        SavedBytes([&](IStream* s) { return ltObj->Save(nullptr, s, nullptr); });
    CComPtr<IKvLineType> ltBack = Make<IKvLineType>(KvCreateLineType);
    ExpectLoads(ltBytes,
                [&](IStream* s) { return CComQIPtr<IKvDbObject>(ltBack)->Load(nullptr, s, nullptr); });
    LONG count = 0;
    double dash = 0;
    ltBack->GetDashCount(&count);
    ltBack->GetDash(1, &dash);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(dash, -0.5);
}

TEST_F(Tables, GroupCodesOfAnEntityNameItsLayerLineTypeAndColour) {
    CComPtr<IKvDbEntity> line = m_host.Db<IKvDbEntity>(DoDbLine);
    CComPtr<IKvAttribData> att;
    line->GetAttData(&att);
    att->put_Layer(CComQIPtr<IKvLayer>(AddLayer(u"Dim", true)));
    CComPtr<IKvLineType> lt = Make<IKvLineType>(KvCreateLineType);
    att->put_LineType(CComQIPtr<IKvDbObject>(lt));
    struct Case {
        LONG code;
        eKvGroupCodeType type;
        std::u16string text;
        LONG value;
    };
    // Asks the entity for one group code and compares its type and then the one field of the case
    // that fits this type: text for a string, value for a number. A failed ASSERT leaves only this
    // lambda, and the checks after it still run.
    auto check = [&](const Case& c) {
        CComPtr<IKvGroupCode> gc;
        ASSERT_EQ(line->GetGroupCode(c.code, &gc), S_OK);
        ASSERT_TRUE(gc) << c.code;
        eKvGroupCodeType type = KVGC_NONE;
        gc->GetValueType(&type);
        EXPECT_EQ(type, c.type) << c.code;
        if (type == KVGC_STRING) {
            BSTR bs = nullptr;
            gc->GetBSTRValue(&bs);
            EXPECT_EQ(std::u16string(bs, SysStringLen(bs)), c.text);
            SysFreeString(bs);
        } else {
            LONG v = 0;
            gc->GetIntValue(&v);
            EXPECT_EQ(v, c.value);
        }
    };
    check({8, KVGC_STRING, u"Dim", 0});
    // The line type was given no name here, and the answer is Continuous.
    check({6, KVGC_STRING, u"Continuous", 0});
    check({62, KVGC_STRING, u"ByLayer", 0});
    att->put_ColorFlag(kKvColorFlagByBlock);
    check({62, KVGC_STRING, u"ByBlock", 0});
    att->put_ColorFlag(kKvColorFlagRGB);
    att->put_RGBColor(0x0000FF);
    // With a colour of its own the same code 62 changes from a string to a number: 0x0000FF is
    // answered as 1, not as the stored value.
    check({62, KVGC_INT, u"", 1});
    // A raw pointer with a marker that is never followed; a CComPtr would try to release it. Code
    // 10 gives S_OK and leaves the pointer as it was, so callers have to set theirs to null before
    // they ask.
    IKvGroupCode* untouched = reinterpret_cast<IKvGroupCode*>(0x1);
    EXPECT_EQ(line->GetGroupCode(10, &untouched), S_OK);
    EXPECT_EQ(untouched, reinterpret_cast<IKvGroupCode*>(0x1));
    BSTR desc = nullptr;
    EXPECT_EQ(line->GetGroupCodeDesc(8, &desc), S_OK);
    EXPECT_NE(desc, nullptr);
    SysFreeString(desc);
}

} // namespace
