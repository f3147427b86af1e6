// The entity base: drawing and dragging through the display data, boxes and hit tests, transforms, arrays,
// stretch points, group codes, copying, status and relations passed on, and PassValueToObject.
#include "tests/entity/EntityTestSupport.h"

#include "host/db/DbEntityObjects.h"
#include "host/idl/IBox.h"
#include "host/idl/ICoord.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvGrip.h"
#include "host/idl/IKvGroupCode.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IKvLayer.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IXYZ.h"
#include "host/nls/KvMirrolResource.h"
#include "platform/com/CComBSTR.h"
#include "src/entity/KvHostObjects.h"
#include "src/idl/IKvValueReceiver.h"
#include "tests/support/DeviceTrace.h"

#include <cmath>

namespace {

using Line = std::vector<double>;

CComPtr<ITestEntity> TestOf(IUnknown* i_ipObj) {
    CComPtr<ITestEntity> test;
    i_ipObj->QueryInterface(uuidof<ITestEntity>(), reinterpret_cast<void**>(&test));
    return test;
}

Line LineOf(IUnknown* i_ipObj) {
    double d[4];
    TestOf(i_ipObj)->GetLine(d);
    return Line(d, d + 4);
}

::testing::AssertionResult Near(const Line& i_Expected, const Line& i_Actual) {
    for (std::size_t i = 0; i < i_Expected.size(); ++i)
        if (i >= i_Actual.size() || std::fabs(i_Expected[i] - i_Actual[i]) > 1e-9)
            return ::testing::AssertionFailure()
                   << "at " << i << ": expected " << ::testing::PrintToString(i_Expected) << ", actual "
                   << ::testing::PrintToString(i_Actual);
    return ::testing::AssertionSuccess();
}

// The entity generated, and the first piece of its display data.
CComPtr<IKvDbEntity> FirstPiece(IKvDbEntity* i_ipEnt) {
    i_ipEnt->Generate();
    CComPtr<IKvDispData> disp;
    CComPtr<IKvDispDataPieces> pieces;
    CComPtr<IKvDbEntColl> coll;
    CComPtr<IKvDbEntity> piece;
    i_ipEnt->GetDispData(&disp);
    disp.QueryInterface(&pieces);
    pieces->GetPieceColl(&coll);
    coll->GetHead(&piece);
    return piece;
}

Line BoxOf(IKvDisplay* i_ipObj) {
    Line box(4);
    EXPECT_EQ(i_ipObj->GetBoxCoord(&box[0], &box[1], &box[2], &box[3]), S_OK);
    return box;
}

CComPtr<IXYZ> Point(double i_dX, double i_dY) {
    CComPtr<IXYZ> pt;
    EXPECT_EQ(KvCreateMathObject(MoXYZ, &pt), S_OK);
    pt->PutXYZ(i_dX, i_dY, 0.0);
    return pt;
}

CComPtr<IBox> BoxObject(double i_dMinX, double i_dMinY, double i_dMaxX, double i_dMaxY) {
    CComPtr<IBox> box;
    EXPECT_EQ(KvCreateMathObject(MoBox, &box), S_OK);
    box->SetMinPosCoord(i_dMinX, i_dMinY, 0.0);
    box->SetMaxPosCoord(i_dMaxX, i_dMaxY, 0.0);
    return box;
}

// The trace lines of the calls the entity base itself makes or causes.
std::vector<std::string> DrawCalls(const CKvRecordingDevice& i_Device) {
    std::vector<std::string> kept;
    for (const std::string& line : i_Device.GetTrace())
        for (const char* name :
             {"GetDeviceState", "IsInScreen", "PushPenDrawPara", "PopPenDrawPara", "DrawLine"})
            if (line.rfind(name, 0) == 0)
                kept.push_back(line);
    return kept;
}

class EntityBaseTest : public EntityTest {
protected:
    EntityBaseTest() { m_Device.Obj().SetWorldWindow(-50, -50, 50, 50); }
    // An entity of the class with its line from (1, 2) to (3, 4).
    CComPtr<IKvDbEntity> Entity(const CLSID& i_clsid = CLSID_TestEntity) {
        CComPtr<IKvDbEntity> ent = New(i_clsid);
        TestOf(ent)->SetLine(1, 2, 3, 4);
        return ent;
    }
    KvTestDevice<CKvRecordingDevice> m_Device;
};

TEST_F(EntityBaseTest, DrawGeneratesOnceAndDrawsTheDisplayDataBetweenPenPushAndPop) {
    CComPtr<IKvDbEntity> ent = Entity();
    ASSERT_EQ(ent->Draw(m_Device.Itf()), S_OK);
    ASSERT_EQ(ent->Draw(m_Device.Itf()), S_OK);
    EXPECT_EQ(TestOf(ent)->GenerateCount(), 1);
    const std::vector<std::string> once = {"GetDeviceState => 0", "IsInScreen 1 2 11 2 => 1",
                                           "PushPenDrawPara => 1", "DrawLine 1 2 11 2 => 1 2 11 2",
                                           "PopPenDrawPara => 0"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(DrawCalls(m_Device.Obj()), twice);
}

TEST_F(EntityBaseTest, DrawingTakesTheDeviceStateScreenAndAttributesIntoAccount) {
    struct Case {
        const char* name;
        KVGIDEVICESTATE state;
        bool hidden;
        double worldMin;
        std::vector<std::string> calls;
    };
    const Case cases[] = {
        {"drag: drawn through Drag, without pen push",
         IKVGI_DRAG,
         false,
         -50,
         {"GetDeviceState => 4", "IsInScreen 1 2 11 2 => 1", "DrawLine 1 2 11 2 => 1 2 11 2"}},
        {"off the screen", IKVGI_NORMAL, false, 100, {"GetDeviceState => 0", "IsInScreen 1 2 11 2 => 0"}},
        {"hidden", IKVGI_NORMAL, true, -50, {"GetDeviceState => 0", "IsInScreen 1 2 11 2 => 1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KvTestDevice<CKvRecordingDevice> device;
        device.Obj().SetWorldWindow(c.worldMin, c.worldMin, c.worldMin + 100, c.worldMin + 100);
        device->SetDeviceState(c.state);
        CComPtr<IKvDbEntity> ent = Entity();
        ent->SetHideFlag(c.hidden ? TRUE : FALSE);
        EXPECT_EQ(ent->Draw(device.Itf()), S_OK);
        EXPECT_EQ(DrawCalls(device.Obj()), c.calls);
    }
}

TEST_F(EntityBaseTest, AnEntityWithoutDisplayDataDrawsNothing) {
    // Every entry point of drawing ends at the missing display data with S_OK.
    CComPtr<IKvDbEntity> ent = Entity(CLSID_TestBareProxy);
    for (auto draw : {&IKvDbEntity::Draw, &IKvDbEntity::Drag, &IKvDbEntity::DrawDyn, &IKvDbEntity::Plot,
                      &IKvDbEntity::Rollover, &IKvDbEntity::Highlight})
        EXPECT_EQ((ent.p->*draw)(m_Device.Itf()), S_OK);
    for (const std::string& line : m_Device.Obj().GetTrace())
        EXPECT_EQ(line, "GetDeviceState => 0");
    EXPECT_EQ(TestOf(ent)->GenerateCount(), 0);
    EXPECT_EQ(ent->Draw(nullptr), E_INVALIDARG);
    EXPECT_EQ(ent->CalBox(), S_FALSE);
    BOOL in = TRUE;
    double dist = 1;
    EXPECT_EQ(ent->IsInBox(nullptr, BoxObject(0, 0, 1, 1), &in, &dist), E_FAIL);
    EXPECT_EQ(ent->IsIntWithBox(nullptr, BoxObject(0, 0, 1, 1), &in, &dist), E_FAIL);
}

TEST_F(EntityBaseTest, ANewEntityHasTheEmptyBox) {
    CComPtr<IKvDbEntity> ent = Entity();
    const double inf = 1e20;
    EXPECT_EQ(BoxOf(ent), (Line{inf, inf, -inf, -inf}));
    CComPtr<IBox> box;
    ASSERT_EQ(ent->GetBox(&box), S_OK);
    double x = 0, y = 0, z = 1;
    box->GetMinPosCoord(&x, &y, &z);
    EXPECT_EQ((Line{x, y, z}), (Line{inf, inf, 0}));
    box->GetMaxPosCoord(&x, &y, &z);
    EXPECT_EQ((Line{x, y, z}), (Line{-inf, -inf, 0}));
}

TEST_F(EntityBaseTest, BoxesComeFromTheDisplayDataOrAreSetDirectly) {
    CComPtr<IKvDbEntity> ent = Entity();
    ASSERT_EQ(ent->CalBox(), S_OK); // generates first
    EXPECT_EQ(TestOf(ent)->GenerateCount(), 1);
    EXPECT_EQ(BoxOf(ent), (Line{1, 2, 11, 2}));
    EXPECT_EQ(ent->SetBox(BoxObject(0, 0, 1, 1)), S_OK); // accepted and ignored
    EXPECT_EQ(BoxOf(ent), (Line{1, 2, 11, 2}));
    ASSERT_EQ(ent->SetBoxCoord(-1, -2, 3, 4), S_OK);
    EXPECT_EQ(BoxOf(ent), (Line{-1, -2, 3, 4}));
    CComPtr<IKvDispData> disp;
    ent->GetDispData(&disp);
    CComPtr<IBox> dispBox;
    disp->GetBox(&dispBox);
    double x = 0, y = 0;
    dispBox->GetMinPosCoord(&x, &y, nullptr);
    EXPECT_EQ((Line{x, y}), (Line{-1, -2}));
    // Regenerate asks the pieces again and reads the box back.
    ASSERT_EQ(ent->Regenerate(m_Device.Itf()), S_OK);
    EXPECT_EQ(BoxOf(ent), (Line{1, 2, 11, 2}));

    // Union and the outside test use the entity's box.
    CComPtr<IBox> other = BoxObject(20, 20, 30, 30);
    BOOL out = FALSE;
    ASSERT_EQ(ent->IsOutBox(nullptr, other, &out), S_OK);
    EXPECT_EQ(out, TRUE);
    ASSERT_EQ(ent->Union(other), S_OK);
    other->GetMinPosCoord(&x, &y, nullptr);
    EXPECT_EQ((Line{x, y}), (Line{1, 2}));
    EXPECT_EQ(ent->Union(nullptr), E_INVALIDARG);
}

TEST_F(EntityBaseTest, CalBoxHidesAnEntityWhosePiecesHaveNoBox) {
    CComPtr<IKvDbEntity> ent = Entity();
    CComPtr<IKvDbEntity> piece = FirstPiece(ent);
    piece->SetBoxCoord(1e20, 1e20, -1e20, -1e20);
    BOOL hidden = FALSE;
    ASSERT_EQ(ent->CalBox(), S_OK);
    ent->GetHideFlag(&hidden);
    EXPECT_EQ(hidden, TRUE);
}

TEST_F(EntityBaseTest, HitTestsAskTheDisplayData) {
    CComPtr<IKvDbEntity> ent = Entity();
    ent->Generate();
    struct Case {
        Line box;
        BOOL window, crossing;
    };
    for (const Case& c : {Case{{0, 0, 20, 5}, TRUE, TRUE}, Case{{5, 0, 20, 5}, FALSE, TRUE},
                          Case{{30, 30, 40, 40}, FALSE, FALSE}}) {
        BOOL in = -7;
        double dist = -1;
        CComPtr<IBox> box = BoxObject(c.box[0], c.box[1], c.box[2], c.box[3]);
        ASSERT_EQ(ent->IsInBox(nullptr, box, &in, &dist), S_OK);
        EXPECT_EQ(in, c.window);
        ASSERT_EQ(ent->IsIntWithBox(nullptr, box, &in, &dist), S_OK);
        EXPECT_EQ(in, c.crossing);
    }
}

TEST_F(EntityBaseTest, TransformsBuildOneMatrixAndApplyItThroughTrans) {
    const double pi = 3.14159265358979323846;
    struct Case {
        const char* name;
        std::function<HRESULT(IKvDbEntity*)> apply;
        Line line;
    };
    const Case cases[] = {
        {"move", [](IKvDbEntity* e) { return e->Move(Point(1, 1), Point(4, 5)); }, {4, 6, 6, 8}},
        {"rotate", [&](IKvDbEntity* e) { return e->Rotate(Point(1, 2), pi / 2); }, {1, 2, -1, 4}},
        {"scale", [](IKvDbEntity* e) { return e->Scale(Point(1, 1), 2.0); }, {1, 3, 5, 7}},
        {"mirror",
         [](IKvDbEntity* e) { return e->Mirror(Point(0, 0), Point(1, 0), nullptr); },
         {1, -2, 3, -4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CComPtr<IKvDbEntity> ent = Entity();
        ASSERT_EQ(c.apply(ent), S_OK);
        EXPECT_TRUE(Near(c.line, LineOf(ent)));
    }
    CComPtr<IKvDbEntity> ent = Entity();
    EXPECT_EQ(ent->Move(nullptr, Point(1, 1)), E_INVALIDARG);
    EXPECT_TRUE(FAILED(ent->Mirror(Point(1, 1), Point(1, 1), nullptr))); // no mirror line
    EXPECT_EQ(LineOf(ent), (Line{1, 2, 3, 4}));
}

TEST_F(EntityBaseTest, TheDisplayDataAndBoxFollowATransform) {
    CComPtr<IKvDbEntity> ent = Entity();
    ent->Generate();
    ASSERT_EQ(ent->Move(Point(0, 0), Point(10, -1)), S_OK);
    EXPECT_EQ(BoxOf(ent), (Line{11, 1, 21, 1}));
}

TEST_F(EntityBaseTest, ArrayRectCopiesEveryCellButTheFirstInRowOrder) {
    CComPtr<IKvDbEntity> ent = Entity();
    IKvDbEntityImpl<IKvDbEntity>* impl = TestOf(ent)->EntityImpl();
    struct Case {
        double angle;
        std::vector<Line> starts;
    };
    const Case cases[] = {
        {0, {{21, 2}, {41, 2}, {1, 12}, {21, 12}, {41, 12}}},
        {90, {{1, 22}, {1, 42}, {-9, 2}, {-9, 22}, {-9, 42}}},
    };
    for (const Case& c : cases) {
        CComPtr<IKvDbEntColl> coll;
        ASSERT_EQ(impl->ArrayRect(2, 3, 10.0, 20.0, c.angle, &coll), S_OK);
        ULONG count = 0;
        coll->GetCount(&count);
        ASSERT_EQ(count, c.starts.size());
        LONG_PTR pos = 0;
        coll->GetHeadPosition(&pos);
        for (const Line& start : c.starts) {
            CComPtr<IKvDbEntity> copy;
            coll->GetNext(&pos, &copy);
            const Line line = LineOf(copy);
            EXPECT_TRUE(Near(start, Line(line.begin(), line.begin() + 2)));
            EXPECT_FALSE(copy.IsEqualObject(ent));
        }
    }
    EXPECT_EQ(LineOf(ent), (Line{1, 2, 3, 4})); // the entity itself stays
    CComPtr<IKvDbEntColl> none;
    EXPECT_EQ(impl->ArrayRect(1, 1, 1, 1, 0, &none), S_OK);
    EXPECT_EQ(none.p, nullptr);
    EXPECT_EQ(impl->ArrayRect(2000, 2000, 1, 1, 0, &none), E_INVALIDARG);
}

TEST_F(EntityBaseTest, ArrayPolarTurnsEachCopyOneStepFurther) {
    CComPtr<IKvDbEntity> ent = Entity();
    IKvDbEntityImpl<IKvDbEntity>* impl = TestOf(ent)->EntityImpl();
    CComPtr<IKvDbEntColl> coll;
    ASSERT_EQ(impl->ArrayPolar(4, Point(0, 0), 2 * 3.14159265358979323846, &coll), S_OK);
    const std::vector<Line> lines = {{-2, 1, -4, 3}, {-1, -2, -3, -4}, {2, -1, 4, -3}};
    LONG_PTR pos = 0;
    coll->GetHeadPosition(&pos);
    for (const Line& expected : lines) {
        CComPtr<IKvDbEntity> copy;
        ASSERT_EQ(coll->GetNext(&pos, &copy), S_OK);
        EXPECT_TRUE(Near(expected, LineOf(copy)));
    }
    EXPECT_EQ(pos, 0);
    CComPtr<IKvDbEntColl> none;
    EXPECT_EQ(impl->ArrayPolar(1, Point(0, 0), 1.0, &none), S_OK);
    EXPECT_EQ(none.p, nullptr);
}

TEST_F(EntityBaseTest, StretchPointsAreTheGripPositions) {
    CComPtr<IKvDbEntity> ent = Entity();
    CComPtr<IKvIXYZColl> pts;
    ASSERT_EQ(KvCreateMathObject(MoIXYZColl, &pts), S_OK);
    EXPECT_EQ(ent->GetStretchPoints(nullptr), E_INVALIDARG);
    ASSERT_EQ(ent->GetStretchPoints(pts), S_OK);
    ULONG count = 0;
    pts->GetCount(&count);
    ASSERT_EQ(count, 1u);
    CComPtr<IXYZ> pt;
    pts->GetHead(&pt);
    double x = 0, y = 0, z = 0;
    pt->GetXYZ(&x, &y, &z);
    EXPECT_EQ((Line{x, y}), (Line{1, 2}));

    // The base's own grips: none, and every grip stays valid.
    CComPtr<IKvDbEntity> piece = New(CLSID_TestPiece);
    CComPtr<IKvGripColl> grips;
    CComPtr<ICoord> coord;
    KvCreateDbObject(DoGripColl, &grips);
    KvCreateMathObject(MoCoord, &coord);
    EXPECT_EQ(piece->GetGrips(nullptr, grips), E_INVALIDARG);
    EXPECT_EQ(piece->GetGrips(coord, grips), S_OK);
    CComPtr<IKvGrip> grip;
    KvCreateDbObject(DoGrip, &grip);
    BOOL valid = FALSE;
    EXPECT_EQ(piece->UpdateByGrip(coord, grip, &valid), S_OK);
    EXPECT_EQ(valid, TRUE);
    EXPECT_EQ(piece->UpdateGripPosition(coord, nullptr, &valid), E_INVALIDARG);
}

TEST_F(EntityBaseTest, GroupCodesOfTheCommonAttributes) {
    CComPtr<IKvDbEntity> ent = Entity();
    SAFEARRAY* codes = nullptr;
    ASSERT_EQ(ent->GetObjGroupCodes(&codes), S_OK);
    LONG* data = nullptr;
    SafeArrayAccessData(codes, reinterpret_cast<void**>(&data));
    EXPECT_EQ((std::vector<LONG>(data, data + codes->rgsabound[0].cElements)), (std::vector<LONG>{8, 6, 62}));
    SafeArrayUnaccessData(codes);
    SafeArrayDestroy(codes);

    CComPtr<IKvAttribData> att;
    ent->GetAttData(&att);
    auto text = [&](LONG code) {
        CComPtr<IKvGroupCode> value;
        EXPECT_EQ(ent->GetGroupCode(code, &value), S_OK);
        CComBSTR s;
        value->GetBSTRValue(&s);
        return std::u16string(s.m_str ? s.m_str : u"");
    };
    auto index = [&]() {
        CComPtr<IKvGroupCode> value;
        EXPECT_EQ(ent->GetGroupCode(62, &value), S_OK);
        LONG i = 0;
        value->GetIntValue(&i);
        return i;
    };
    EXPECT_EQ(text(62), u"ByLayer");
    att->put_ColorFlag(1);
    EXPECT_EQ(text(62), u"ByBlock");
    att->put_RGBColor(0x0000FF);
    att->put_ColorFlag(2);
    EXPECT_EQ(index(), 1); // red
    att->put_RGBColor(0x123456);
    EXPECT_EQ(index(), -1); // no index

    CComPtr<IUnknown> unk;
    CComPtr<IKvLayer> layer;
    KvCreateLayer(nullptr, &unk);
    unk.QueryInterface(&layer);
    layer->put_Name(CComBSTR(u"Walls"));
    att->put_Layer(layer);
    EXPECT_EQ(text(8), u"Walls");

    IKvGroupCode* untouched = reinterpret_cast<IKvGroupCode*>(0x10);
    EXPECT_EQ(ent->GetGroupCode(10, &untouched), S_OK);
    EXPECT_EQ(untouched, reinterpret_cast<IKvGroupCode*>(0x10));
    BSTR desc = reinterpret_cast<BSTR>(0x20);
    EXPECT_EQ(ent->GetGroupCodeDesc(10, &desc), S_OK);
    EXPECT_EQ(desc, reinterpret_cast<BSTR>(0x20));
    EXPECT_EQ(ent->GetGroupCodeDesc(8, nullptr), E_INVALIDARG);
    ASSERT_EQ(ent->GetGroupCodeDesc(62, &desc), S_OK);
    CComBSTR expected;
    expected.m_str = KvLoadMirrolString(42474);
    EXPECT_EQ(std::u16string(desc), std::u16string(expected.m_str));
    EXPECT_FALSE(std::u16string(desc).empty());
    SysFreeString(desc);
}

TEST_F(EntityBaseTest, CopyFromBetweenClassesCopiesBoxAndAttributesAndClearsTheDisplayData) {
    CComPtr<IKvDbEntity> source = Entity(CLSID_TestProxyEntity);
    source->SetBoxCoord(1, 2, 3, 4);
    CComPtr<IKvAttribData> srcAtt;
    source->GetAttData(&srcAtt);
    srcAtt->put_RGBColor(0x00FF00);
    srcAtt->put_ColorFlag(2);

    CComPtr<IKvDbEntity> ent = Entity();
    ent->Generate();
    ASSERT_EQ(ent->CopyFrom(source), S_OK);
    EXPECT_EQ(BoxOf(ent), (Line{1, 2, 3, 4}));
    CComPtr<IKvAttribData> att;
    ent->GetAttData(&att);
    DWORD rgb = 0;
    att->get_RGBColor(&rgb);
    EXPECT_EQ(rgb, 0x00FF00u);
    EXPECT_NE(att.p, srcAtt.p);
    CComPtr<IKvDispData> disp;
    ent->GetDispData(&disp);
    VARIANT_BOOL empty = VARIANT_FALSE;
    disp->IsEmpty(&empty);
    EXPECT_EQ(empty, VARIANT_TRUE);
}

TEST_F(EntityBaseTest, DiffuseStatusReachesTheOwnerUnlessAlreadySetOrInvalid) {
    CComPtr<IKvDbEntity> owner = New(CLSID_TestPiece), ent = Entity();
    ent->SetOwner(owner);
    LONG status = 0;
    ASSERT_EQ(ent->DiffuseStatus(0x1), S_OK);
    owner->GetStatus(&status);
    EXPECT_EQ(status & 0x1, 0x1);
    ent->GetStatus(&status);
    EXPECT_EQ(status & 0x1, 0x1);
    // Bits the entity has already are not passed on again.
    owner->ClearStatus(0x1);
    ent->DiffuseStatus(0x1);
    owner->GetStatus(&status);
    EXPECT_EQ(status & 0x1, 0);
    // Nor are bits of an invalid identity.
    ent->SetID(-1);
    ent->DiffuseStatus(0x2);
    ent->GetStatus(&status);
    EXPECT_EQ(status & 0x2, 0);
}

TEST_F(EntityBaseTest, IsDirectRelateToAsksAttributeAndDisplayDataForTheWalkedTypes) {
    CComPtr<IKvDbEntity> ent = Entity();
    CComPtr<IKvDbEntity> piece = FirstPiece(ent);
    CComPtr<IKvDbEntity> stranger = New(CLSID_TestPiece);
    struct Case {
        LONG type;
        IKvDbObject* obj;
        BOOL relate;
    };
    for (const Case& c : {Case{0x40000, piece, -1}, Case{0x40000000, piece, -1},
                          Case{LONG(0x80000000u), piece, FALSE}, Case{0x40000, stranger, FALSE}}) {
        BOOL relate = 5;
        ASSERT_EQ(ent->IsDirectRelateTo(c.type, c.obj, &relate), S_OK);
        EXPECT_EQ(relate, c.relate) << std::hex << c.type;
    }
    EXPECT_EQ(ent->IsDirectRelateTo(0x40000, piece, nullptr), E_POINTER);
}

// An object that takes values passed to it.
class CValueSink : public CComObjectRootEx<CComSingleThreadModel>, public IDispatchImpl<IKvValueReceiver> {
public:
    BEGIN_COM_MAP(CValueSink)
    COM_INTERFACE_ENTRY(IKvValueReceiver)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()
    HRESULT ReceiveValue(LONG_PTR i_lValue) override {
        m_lValue = i_lValue;
        return S_FALSE;
    }
    LONG_PTR m_lValue = 0;
};

TEST_F(EntityBaseTest, PassValueToObjectReachesOnlyAReceiver) {
    CComPtr<IKvDbEntity> ent = Entity();
    IKvDbEntityImpl<IKvDbEntity>* impl = TestOf(ent)->EntityImpl();
    CComObject<CValueSink>* raw = nullptr;
    ASSERT_EQ(CComObject<CValueSink>::CreateInstance(&raw), S_OK);
    CComPtr<IKvValueReceiver> sink = raw;
    LONG out = 0;
    EXPECT_EQ(impl->PassValueToObject(sink, &out, 77), S_FALSE); // the receiver's answer
    EXPECT_EQ(out, 32);
    EXPECT_EQ(raw->m_lValue, 77);
    out = 0;
    EXPECT_EQ(impl->PassValueToObject(ent, &out, 78), E_NOINTERFACE);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(impl->PassValueToObject(sink, &out, 0), S_OK);
    EXPECT_EQ(impl->PassValueToObject(nullptr, &out, 5), S_OK);
    EXPECT_EQ(out, 0);
    EXPECT_EQ(raw->m_lValue, 77);
}

TEST_F(EntityBaseTest, DefaultsOfTheEntityInterface) {
    CComPtr<IKvDbEntity> ent = Entity(CLSID_TestBareProxy);
    IKvDispData* disp = reinterpret_cast<IKvDispData*>(0x30);
    EXPECT_EQ(ent->GetDispData(&disp), S_OK);
    EXPECT_EQ(disp, reinterpret_cast<IKvDispData*>(0x30)); // no display data: untouched
    IGeCurve* curve = reinterpret_cast<IGeCurve*>(0x40);
    EXPECT_EQ(ent->GetInnerObj(nullptr, &curve), S_OK);
    EXPECT_EQ(curve, reinterpret_cast<IGeCurve*>(0x40));
    IKvDbEntColl* parts = reinterpret_cast<IKvDbEntColl*>(0x50);
    EXPECT_EQ(ent->Explode(&parts), S_OK);
    EXPECT_EQ(parts, nullptr);
    VARIANT_BOOL locked = VARIANT_TRUE;
    EXPECT_EQ(ent->IsOnLockedLayer(&locked), S_FALSE); // no layer
    CComPtr<IKvAttribData> att;
    ent->GetAttData(&att);
    CComPtr<IUnknown> unk;
    CComPtr<IKvLayer> layer;
    KvCreateLayer(nullptr, &unk);
    unk.QueryInterface(&layer);
    layer->put_Lock(VARIANT_TRUE);
    att->put_Layer(layer);
    EXPECT_EQ(ent->IsOnLockedLayer(&locked), S_OK);
    EXPECT_EQ(locked, VARIANT_TRUE);
    CComPtr<IKvIXYZColl> pts;
    KvCreateMathObject(MoIXYZColl, &pts);
    EXPECT_EQ(ent->GetOsnapPoints(0, 0, nullptr, nullptr, nullptr, pts), S_OK);
    EXPECT_EQ(ent->GetOsnapPoints(0, 0, nullptr, nullptr, nullptr, nullptr), E_INVALIDARG);

    // SetAttData copies; the entity keeps its own object.
    CComPtr<IKvAttribData> given;
    KvCreateDbObject(DoAttribData, &given);
    given->put_LineWidthFlag(4);
    ASSERT_EQ(ent->SetAttData(given), S_OK);
    CComPtr<IKvAttribData> now;
    ent->GetAttData(&now);
    EXPECT_EQ(now.p, att.p);
    LONG flag = 0;
    now->get_LineWidthFlag(&flag);
    EXPECT_EQ(flag, 4);
}

} // namespace
