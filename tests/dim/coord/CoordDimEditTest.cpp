// Editing the coordinate dimensions: their grips, the feature point set on a generated dimension, a feature
// point bound to a line that moves, the origin form's mirrored feature point, the relations of the feature
// point and the validity check.
#include "host/dorrin/CPIDManager.h"
#include "host/gi/CKvRecordingDevice.h"
#include "host/idl/ICoord.h"
#include "host/idl/IGeLineSeg.h"
#include "host/idl/IKvDbReltnColl.h"
#include "src/dim/coord/CKvDbDimCoord.h"
#include "src/dim/coord/CKvDbDimHolePos.h"
#include "src/dim/coord/CKvDbDimOriAlign.h"
#include "src/dim/coord/CKvDbDimOrigin.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/coord/CoordDimFixture.h"
#include "tests/support/DeviceTrace.h"

namespace {

using CoordDimEditTest = KvCoordDimTest;

TEST_F(CoordDimEditTest, GripsMoveTheFeaturePointTheOriginAndLocPt) {
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    CComPtr<IKvDbDimCoord> dim = NewCoord(Place());
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    EXPECT_EQ(GripIds(dim), (std::vector<LONG>{kCoordGripFeature, kCoordGripOrigin, kCoordGripLoc}));
    struct Case {
        LONG id;
        double x, y;
        double value;
    } const cases[] = {{kCoordGripFeature, 4, 6, 6}, {kCoordGripOrigin, 1, 1, 5}, {kCoordGripLoc, 20, 0, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        BOOL valid = FALSE;
        ASSERT_EQ(Ent(dim)->UpdateByGrip(coord, Grip(c.id, c.x, c.y), &valid), S_OK);
        EXPECT_TRUE(valid);
        EXPECT_DOUBLE_EQ(Value(dim), c.value);
        CComPtr<IKvGrip> grip = Grip(c.id, -99, -99);
        ASSERT_EQ(Ent(dim)->UpdateGripPosition(coord, grip, &valid), S_OK);
        CComPtr<IXYZ> pos;
        grip->get_Position(&pos);
        // LocPt is put back onto the leader through the feature point by the generation.
        EXPECT_TRUE(PtNear(pos, c.x, c.id == kCoordGripLoc ? 6 : c.y));
    }
    CComPtr<IKvDbRelation> reltn;
    EXPECT_EQ(Ent(dim)->GetReltnByGrip(Grip(kCoordGripFeature, 0, 0), &reltn), S_OK);
    CComPtr<IKvDbRefPt> sta;
    dim->get_StaPt(&sta);
    EXPECT_EQ(CComQIPtr<IKvDbRefPt>(reltn).p, sta.p);
    // A null grip is refused with the dimension unchanged.
    const std::vector<BYTE> before = Saved(dim);
    BOOL valid = FALSE;
    EXPECT_EQ(Ent(dim)->UpdateByGrip(coord, nullptr, &valid), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->UpdateGripPosition(coord, nullptr, &valid), E_INVALIDARG);
    EXPECT_EQ(Ent(dim)->GetGrips(coord, nullptr), E_INVALIDARG);
    EXPECT_EQ(Saved(dim), before);
    // The hole position offers LocPt alone and still understands the other two.
    CComPtr<IKvDbDimHolePos> hole = NewHolePos(Place());
    ASSERT_EQ(Ent(hole)->UpdateByGrip(coord, Grip(kCoordGripFeature, 4, 6), &valid), S_OK);
    EXPECT_DOUBLE_EQ(Value(hole), 6);
}

// A feature point set on a generated dimension slides along its leader; before the first generation it is
// taken over as given.
TEST_F(CoordDimEditTest, AFeaturePointSetOnAGeneratedDimensionSlidesAlongTheLeader) {
    CComPtr<IKvDbDimCoord> dim = NewCoord(Place());
    ASSERT_EQ(dim->put_StaPt(RefPt(6, 9)), S_OK);
    EXPECT_TRUE(XYNear(FeatureOf(dim), 6, 9));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    ASSERT_EQ(dim->put_StaPt(RefPt(4, 12)), S_OK);
    EXPECT_TRUE(XYNear(FeatureOf(dim), 4, 9));
    EXPECT_EQ(dim->put_StaPt(nullptr), E_INVALIDARG);
}

// Each measuring form follows a feature point bound to a line's end when the line moves; the origin form
// keeps the value it was given.
TEST_F(CoordDimEditTest, AFeaturePointBoundToALineFollowsTheLine) {
    CComPtr<IKvDbObject> line = Line(0, 0, 5, 5);
    auto bound = [&] {
        CComPtr<IKvDbRefPt> pt = RefPt(5, 5);
        Bind(pt, line);
        return pt;
    };
    Place at;
    at.lx = 20;
    at.ly = 0;
    CComPtr<IKvDbDimension> dims[] = {CComQIPtr<IKvDbDimension>(NewCoord(at, bound())),
                                      CComQIPtr<IKvDbDimension>(NewHolePos(at, u"", bound())),
                                      CComQIPtr<IKvDbDimension>(NewOriAlign(at, 1, 1, 0, 0, bound())),
                                      CComQIPtr<IKvDbDimension>(NewOrigin(at, 7, VARIANT_FALSE, bound()))};
    const double before[] = {5, 5, 5, 7}, after[] = {8, 8, 8, 7};
    for (std::size_t i = 0; i < std::size(dims); ++i) {
        ASSERT_TRUE(SUCCEEDED(Ent(dims[i])->Generate()));
        EXPECT_DOUBLE_EQ(Value(dims[i]), before[i]) << i;
    }
    CComQIPtr<IGeLineSeg>(line)->SetCoords(0, 0, 0, 5, 8, 0);
    for (std::size_t i = 0; i < std::size(dims); ++i) {
        ASSERT_TRUE(SUCCEEDED(Ent(dims[i])->Generate()));
        EXPECT_DOUBLE_EQ(Value(dims[i]), after[i]) << i;
        BOOL relates = FALSE;
        ASSERT_EQ(Obj(dims[i])->IsDirectRelateTo(static_cast<LONG>(0x80000000), line, &relates), S_OK);
        EXPECT_TRUE(relates) << i;
    }
    // The origin form moves a bound feature point through none of its own steps.
    EXPECT_TRUE(XYNear(FeatureOf(CComQIPtr<IKvDbDimCoordBase>(dims[3])), 5, 8));
    // AssertValid once answered S_OK whatever it found; a point whose line is gone answers S_FALSE.
    for (IKvDbDimension* dim : dims)
        EXPECT_EQ(Obj(dim)->AssertValid(), S_OK);
    CPIDManager::EraseObject(line);
    for (IKvDbDimension* dim : dims)
        EXPECT_EQ(Obj(dim)->AssertValid(), S_FALSE);
}

TEST_F(CoordDimEditTest, TheOriginFormKeepsTheOriginBetweenItsEnds) {
    CComPtr<ICoord> coord = m_host.Math<ICoord>(MoCoord);
    struct Case {
        const char* name;
        LONG id;
        double gx, gy;
        BOOL valid;
        double fx, fy; // the feature point after the drag
    } const cases[] = {
        {"LocPt across the origin", kCoordGripLoc, -8, 2, TRUE, 8, 0},
        {"LocPt on the same side", kCoordGripLoc, 12, -1, TRUE, -12, 0},
        // A text point whose foot is the origin gives no side: the feature point stays.
        {"LocPt onto the origin's normal", kCoordGripLoc, 0, 3, TRUE, 5, 0},
        {"feature grip", kCoordGripFeature, -6, 4, TRUE, 6, 0},
        {"feature grip onto the normal", kCoordGripFeature, 0, 5, FALSE, 5, 0},
        {"origin grip", kCoordGripOrigin, 3, 3, TRUE, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place at;
        at.fx = 5;
        at.fy = 0;
        at.lx = -10;
        at.ly = 0;
        CComPtr<IKvDbDimOrigin> dim = NewOrigin(at, 5);
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        const std::vector<BYTE> before = Saved(dim);
        BOOL valid = 7;
        ASSERT_EQ(Ent(dim)->UpdateByGrip(coord, Grip(c.id, c.gx, c.gy), &valid), S_OK);
        EXPECT_EQ(valid != FALSE, c.valid != FALSE);
        EXPECT_TRUE(XYNear(FeatureOf(dim), c.fx, c.fy));
        if (!c.valid)
            EXPECT_EQ(Saved(dim), before);
        CComPtr<IXYZ> origin;
        dim->get_UCSOrign(&origin);
        EXPECT_TRUE(PtNear(origin, 0, 0));
    }
}

} // namespace

namespace {

// Each kind draws what it generated (a dimension never generated generates on its first Draw) and offers the
// framework's property groups, adding none of its own (the hole position leaves out key 63).
TEST_F(CoordDimEditTest, EachKindDrawsAndShowsTheFrameworksProperties) {
    CComPtr<IKvDbDimension> dims[] = {CComQIPtr<IKvDbDimension>(NewCoord(Place())),
                                      CComQIPtr<IKvDbDimension>(NewHolePos(Place())),
                                      CComQIPtr<IKvDbDimension>(NewOriAlign(Place(), 6, 10)),
                                      CComQIPtr<IKvDbDimension>(NewOrigin(Place(), 3))};
    const std::vector<LONG> keys = LastPropGroup(dims[0]).Keys();
    ASSERT_FALSE(keys.empty());
    std::vector<LONG> holeKeys;
    for (LONG key : keys)
        if (key != 63)
            holeKeys.push_back(key);
    EXPECT_NE(holeKeys.size(), keys.size());
    for (IKvDbDimension* dim : dims) {
        KvTestDevice<CKvRecordingDevice> device;
        device.Obj().SetWorldWindow(-100, -100, 100, 100);
        ASSERT_EQ(CComQIPtr<IKvDisplay>(dim)->Draw(device.Itf()), S_OK);
        int lines = 0;
        for (const std::string& l : device.Obj().GetTrace())
            lines += l.rfind("DrawLine", 0) == 0 ? 1 : 0;
        EXPECT_GT(lines, 0);
        const OwnPropGroup group = LastPropGroup(dim);
        EXPECT_EQ(group.Keys(), dim == dims[1].p ? holeKeys : keys);
        for (IKvDbProperty* prop : group.props)
            EXPECT_EQ(Ent(dim)->GetPropVal(prop), S_OK);
    }
}

} // namespace
