// The coordinate dimensions' records (the coordinate record after the dimension's own, the aligned and
// origin fields after it, the proxy record last) saved, loaded and saved again byte for byte, damaged
// records refused with the dimension unchanged, copies between the kinds, and transforms.
#include "host/idl/IKvFiler.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IPlane.h"
#include "host/idl/IVector.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/Stream.h"
#include "src/dim/coord/CKvDbDimCoord.h"
#include "src/dim/coord/CKvDbDimHolePos.h"
#include "src/dim/coord/CKvDbDimOriAlign.h"
#include "src/dim/coord/CKvDbDimOrigin.h"
#include "src/entity/KvHostObjects.h"
#include "tests/dim/base/DimRecordBytes.h"
#include "tests/dim/coord/CoordDimFixture.h"
#include "tests/support/RecordBytes.h"

#include <cmath>
#include <random>

namespace {

using CoordDimRecordTest = KvCoordDimTest;

std::vector<BYTE> Cat(std::initializer_list<std::vector<BYTE>> i_Parts) {
    std::vector<BYTE> out;
    for (const std::vector<BYTE>& p : i_Parts)
        out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The four kinds, each set up away from its defaults.
struct Made {
    const char* name;
    CComPtr<IKvDbDimCoordBase> dim;
    CLSID clsid;
};

TEST_F(CoordDimRecordTest, EachRecordLoadsAndSavesAgainByteForByte) {
    Place at;
    at.fx = 3;
    at.fy = -4;
    at.ox = 1;
    at.oy = 1;
    at.angle = 0.25;
    at.direction = 2;
    CComPtr<IKvDbDimOriAlign> align = NewOriAlign(at, 6, 9, 3, 1);
    CComPtr<IKvDbDimOrigin> origin = NewOrigin(at, 12.5, VARIANT_TRUE);
    Made made[] = {
        {"coordinate", CComQIPtr<IKvDbDimCoordBase>(NewCoord(at)), CLSID_KvDbDimCoord},
        {"hole position", CComQIPtr<IKvDbDimCoordBase>(NewHolePos(at, u"M6")), CLSID_KvDbDimHolePos},
        {"aligned", CComQIPtr<IKvDbDimCoordBase>(align), CLSID_KvDbDimOriAlign},
        {"origin", CComQIPtr<IKvDbDimCoordBase>(origin), CLSID_KvDbDimOrigin},
    };
    // The coordinate fields: UCSAngle, Direction, the flags and DrawOriPt; then the kind's own.
    const std::vector<BYTE> coordTail = KvRecordBytes().F64(0.25).I32(2).U32(3).U16(0xFFFF).Bytes();
    const std::vector<BYTE> tails[] = {
        coordTail,
        coordTail,
        Cat({coordTail, KvRecordBytes().Pt(6, 9).I32(3).I32(1).Bytes()}),
        Cat({coordTail, KvRecordBytes().I32(1).Bytes()}),
    };
    for (std::size_t i = 0; i < std::size(made); ++i) {
        SCOPED_TRACE(made[i].name);
        IKvDbDimCoordBase* dim = made[i].dim;
        ASSERT_NE(dim, nullptr);
        dim->put_SignFlag(1);
        dim->put_OriArrow(1);
        dim->put_DrawOriPt(VARIANT_TRUE);
        ASSERT_TRUE(SUCCEEDED(Ent(dim)->Generate()));
        const std::vector<BYTE> record = Saved(dim);
        const std::vector<BYTE> block = KvRecordDataBlock(record);
        EXPECT_EQ(KvRecordTail(block, tails[i].size()), tails[i]);
        CComPtr<IKvDbDimCoordBase> fresh;
        ASSERT_EQ(KvCreateByClsid(made[i].clsid, &fresh), S_OK);
        Obj(fresh)->Validate(TRUE, nullptr);
        ASSERT_EQ(LoadInto(fresh, record), S_OK);
        EXPECT_EQ(Saved(fresh), record);
        EXPECT_TRUE(XYNear(FeatureOf(fresh), 3, -4));

        // Every cut and most flipped bytes are refused, the target byte-identical; a flip that loads is
        // a record of its own.
        CComPtr<IKvDbDimCoordBase> target;
        ASSERT_EQ(KvCreateByClsid(made[i].clsid, &target), S_OK);
        Obj(target)->Validate(TRUE, nullptr);
        const std::vector<BYTE> pristine = Saved(target);
        ExpectEveryCutRefused(target, record, pristine, 11, 40);
        std::mt19937 random(45);
        int failed = 0;
        for (int variant = 0; variant < 200; ++variant) {
            std::vector<BYTE> bytes = record;
            bytes[random() % bytes.size()] ^= static_cast<BYTE>(1 + random() % 255);
            if (SUCCEEDED(LoadInto(target, bytes))) {
                ASSERT_EQ(LoadInto(target, pristine), S_OK);
                continue;
            }
            ++failed;
            ASSERT_EQ(Saved(target), pristine) << "variant " << variant;
        }
        EXPECT_GT(failed, 0);
    }
}

// The aligned form writes its alignment point through a filer the host makes for the stream, the others
// through the stream's own: the two write the same bytes.
TEST_F(CoordDimRecordTest, TheHostsFilerWritesWhatTheStreamsOwnWrites) {
    CComPtr<IXYZ> pt = Pt(1.5, -2.25, 0.125);
    std::vector<BYTE> written[2];
    for (int way = 0; way < 2; ++way) {
        CComPtr<IStream> stream = NewHostStream();
        CComPtr<IKvFiler> filer;
        if (way == 0) {
            CComPtr<IUnknown> unk;
            ASSERT_TRUE(CKvGlobalData::GenIStreamFiler(stream, &unk));
            filer = CComQIPtr<IKvFiler>(unk);
        } else {
            filer = CComQIPtr<IKvFiler>(stream);
        }
        ASSERT_NE(filer, nullptr);
        ASSERT_EQ(pt->Save(filer), S_OK);
        written[way] = StreamBytes(stream);
    }
    EXPECT_EQ(written[0], written[1]);
    EXPECT_EQ(written[0], KvRecordBytes().Pt(1.5, -2.25, 0.125).Bytes());
}

// A copy from a source of another kind once took over the dimension's common data before it answered
// S_FALSE; it now changes nothing.
TEST_F(CoordDimRecordTest, CopiesTakeTheSourcesMembersAndRefuseOtherKinds) {
    Place at;
    at.fx = 7;
    at.fy = 8;
    at.direction = 2;
    at.angle = 0.5;
    CComPtr<IKvDbDimHolePos> hole = NewHolePos(at, u"M6");
    CComPtr<IKvDbDimCoord> coord = NewCoord(Place());
    ASSERT_EQ(Obj(coord)->CopyFrom(Obj(hole)), S_OK);
    LONG dir = 0;
    double angle = 0;
    coord->get_Direction(&dir);
    coord->get_UCSAngle(&angle);
    EXPECT_EQ(dir, 2);
    EXPECT_EQ(angle, 0.5);
    EXPECT_TRUE(XYNear(FeatureOf(coord), 7, 8));
    // The copy's own setter of the user origin measures it.
    EXPECT_NEAR(Value(coord), 7 * std::cos(0.5) + 8 * std::sin(0.5), 1e-9);

    CComPtr<IKvDbDimOriAlign> align = NewOriAlign(Place(), 4, 4, 1, 1);
    CComPtr<IKvDbDimOrigin> origin = NewOrigin(Place(), 5, VARIANT_TRUE);
    CComPtr<IKvDbDimLinear> linear = NewLinear(0, 0, 10, 0, 5, 5);
    struct Refusal {
        IUnknown* target;
        IUnknown* source;
    } const refusals[] = {{coord, linear}, {align, coord}, {origin, coord}, {origin, align}, {hole, linear}};
    for (const Refusal& r : refusals) {
        const std::vector<BYTE> before = Saved(r.target);
        EXPECT_EQ(Obj(r.target)->CopyFrom(Obj(r.source)), S_FALSE);
        EXPECT_EQ(Saved(r.target), before);
    }
    CComPtr<IKvDbDimOriAlign> align2 = NewOriAlign(at, 0, 0);
    ASSERT_EQ(Obj(align2)->CopyFrom(Obj(align)), S_OK);
    LONG on = 0;
    align2->get_DimLnOn(&on);
    EXPECT_EQ(on, 1);
    CComPtr<IXYZ> ap;
    align2->get_AlignPt(&ap);
    EXPECT_TRUE(PtNear(ap, 4, 4));
    CComPtr<IKvDbDimOrigin> origin2 = NewOrigin(at, 1);
    ASSERT_EQ(Obj(origin2)->CopyFrom(Obj(origin)), S_OK);
    VARIANT_BOOL bi = 0;
    origin2->get_IsBiText(&bi);
    EXPECT_EQ(bi, VARIANT_TRUE);
    EXPECT_DOUBLE_EQ(Value(origin2), 5);
}

// A transform once left the user axes as they were, so a turned drawing measured other values; the axes
// now turn with it, and a mirror takes them to their mirror image.
TEST_F(CoordDimRecordTest, TransformsTurnTheUserAxesWithTheDrawing) {
    struct Case {
        const char* name;
        int kind; // 0 rotation by 90 degrees about (1, 2), 1 mirror about the x axis, 2 move, 3 scale by 2
        LONG direction;
        double value, angle;
    };
    const Case cases[] = {
        {"turned, y", 0, 1, -4, kHalfPi}, {"turned, x", 0, 2, 3, kHalfPi}, {"mirrored, y", 1, 1, 4, 0},
        {"mirrored, x", 1, 2, 3, 0},      {"moved", 2, 1, -4, 0},          {"scaled", 3, 1, -8, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Place at;
        at.fx = 3;
        at.fy = -4;
        at.direction = c.direction;
        CComPtr<IMatrix> mat = m_host.Math<IMatrix>(MoMatrix);
        if (c.kind == 0) {
            mat->GetRotMat(Pt(1, 2), 0, 0, kHalfPi);
        } else if (c.kind == 1) {
            CComPtr<IPlane> plane = m_host.Math<IPlane>(MoPlane);
            CComPtr<IVector> normal = m_host.Math<IVector>(MoVector);
            normal->PutXYZ(0, 1, 0);
            plane->Set(Pt(0, 0), normal);
            mat->InitToPlnMirrorMat(plane);
        } else if (c.kind == 2) {
            mat->Move(Pt(5, 6));
        } else {
            mat->InitToScaleMat(Pt(0, 0), 2.0);
        }
        CComPtr<IKvDbDimCoord> coord = NewCoord(at);
        CComPtr<IKvDbDimOriAlign> align = NewOriAlign(at, 1, 1);
        for (IKvDbDimCoordBase* dim :
             {static_cast<IKvDbDimCoordBase*>(coord), static_cast<IKvDbDimCoordBase*>(align)}) {
            ASSERT_EQ(Ent(dim)->Generate(), S_OK);
            ASSERT_EQ(Ent(dim)->Trans(mat), S_OK);
            ASSERT_EQ(Ent(dim)->Generate(), S_OK);
            EXPECT_NEAR(Value(dim), c.value, 1e-9);
            double angle = -1;
            dim->get_UCSAngle(&angle);
            EXPECT_NEAR(angle, c.angle, 1e-12);
        }
    }
}

} // namespace
