// The linear dimension in the database: its record (byte-exact round trip, the linear part's layout, every
// truncation refused with the dimension unchanged), copying, transformation and Update.
#include "host/idl/IMatrix.h"
#include "platform/com/CComVariant.h"
#include "src/dim/base/CKvDbDimension.h"
#include "tests/dim/linear/LinearDimFixture.h"

#include <cmath>
#include <cstring>

namespace {

using LinearDimRecordTest = KvLinearDimTest;

// The saved record of a fresh reference point: the size of one derive point's part of the record.
std::size_t RefPtRecordSize(IKvDbRefPt* i_ipPt) {
    CComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    i_ipPt->Save(nullptr, stream, nullptr);
    std::vector<BYTE> bytes;
    GetMemoryStreamBytes(stream, &bytes);
    return bytes.size();
}

TEST_F(LinearDimRecordTest, SaveLoadSaveIsByteExact) {
    CComPtr<IKvDbDimLinear> dim = NewLinear(1, 2, 31, 12, 10, 40, 0.3, 0.3 + kHalfPi);
    dim->put_DimLnDirMode(3);
    dim->put_NoteText(CComBSTR(u"note"));
    ASSERT_EQ(Ent(dim)->Generate(), S_OK);
    const std::vector<BYTE> first = Saved(dim);
    CComPtr<IKvDbDimLinear> copy = m_host.Db<IKvDbDimLinear>(DoDbDimLinear);
    Obj(copy)->Validate(TRUE, nullptr);
    ASSERT_EQ(LoadInto(copy, first), S_OK);
    EXPECT_EQ(Saved(copy), first);
    double d = 0, b = 0;
    ULONG mode = 0;
    LONG drag = -1;
    copy->get_DimLnAngle(&d);
    copy->get_BorderLnAngle(&b);
    copy->get_DimLnDirMode(&mode);
    copy->get_DragTxtLoc(&drag);
    EXPECT_DOUBLE_EQ(d, 0.3);
    EXPECT_DOUBLE_EQ(b, 0.3 + kHalfPi);
    EXPECT_EQ(mode, 3u);
    EXPECT_EQ(drag, 0);
    CComPtr<IKvDbRefPt> right;
    copy->get_DeriveRPt(&right);
    CComPtr<IXYZ> at;
    right->GetCalcPt(VARIANT_FALSE, &at);
    EXPECT_TRUE(PtNear(at, 31, 12));
    // The record ends with the two reference points, 8 + 8 + 4 bytes.
    const std::size_t tail = 2 * RefPtRecordSize(right) + 20;
    ASSERT_GT(first.size(), tail);
    double stored = 0;
    std::memcpy(&stored, &first[first.size() - 20], 8);
    EXPECT_DOUBLE_EQ(stored, 0.3);
    LONG storedMode = 0;
    std::memcpy(&storedMode, &first[first.size() - 4], 4);
    EXPECT_EQ(storedMode, 3);
}

// The reader once ignored its reads, so a short record left half-read fields behind.
TEST_F(LinearDimRecordTest, EveryTruncationFailsAndLeavesTheDefaults) {
    CComPtr<IKvDbDimLinear> dim = NewLinear(1, 2, 31, 12, 10, 40, 0.3, 0.3 + kHalfPi);
    dim->put_DimLnDirMode(4);
    const std::vector<BYTE> record = Saved(dim);
    CComPtr<IKvDbDimLinear> fresh = m_host.Db<IKvDbDimLinear>(DoDbDimLinear);
    Obj(fresh)->Validate(TRUE, nullptr);
    const std::vector<BYTE> pristine = Saved(fresh);
    ExpectEveryCutRefused(fresh, record, pristine, 7, 64);
}

TEST_F(LinearDimRecordTest, CopyFromTakesTheLinearValuesOnlyFromTheFamily) {
    CComPtr<IKvDbDimLinear> src = NewLinear(0, 0, 10, 5, 3, 20, 0.5, 2.0);
    src->put_DragTxtLoc(2);
    src->put_DimLnDirMode(0);
    CComPtr<IKvDbDimLinear> dst = m_host.Db<IKvDbDimLinear>(DoDbDimLinear);
    EXPECT_EQ(Obj(dst)->CopyFrom(Obj(src)), S_OK);
    double d = 0, b = 0;
    ULONG mode = 9;
    LONG drag = 0;
    dst->get_DimLnAngle(&d);
    dst->get_BorderLnAngle(&b);
    dst->get_DimLnDirMode(&mode);
    dst->get_DragTxtLoc(&drag);
    EXPECT_DOUBLE_EQ(d, 0.5);
    EXPECT_DOUBLE_EQ(b, 2.0);
    EXPECT_EQ(mode, 0u);
    EXPECT_EQ(drag, 2);
    CComPtr<IKvDbRefPt> r, mine;
    dst->get_DeriveRPt(&r);
    src->get_DeriveRPt(&mine);
    EXPECT_NE(r.p, mine.p);
    CComPtr<IXYZ> at;
    r->GetCalcPt(VARIANT_FALSE, &at);
    EXPECT_TRUE(PtNear(at, 10, 5));
    // From a dimension of another family: the base part only.
    CComPtr<IKvDbDimension> generic;
    ASSERT_EQ(KvCreateByClsid(CLSID_KvDbDimension, &generic), S_OK);
    generic->put_Value(42.0);
    // The generic class answers its object face through IDispatch.
    CComQIPtr<IDispatch> face(generic);
    EXPECT_EQ(Obj(dst)->CopyFrom(static_cast<IKvDbObject*>(face.p)), S_FALSE);
    double v = 0;
    dst->get_Value(&v);
    EXPECT_DOUBLE_EQ(v, 42.0);
    dst->get_DimLnAngle(&d);
    EXPECT_DOUBLE_EQ(d, 0.5);
}

TEST_F(LinearDimRecordTest, TransformsCarryAnglesAndScaleTheValue) {
    struct Case {
        const char* name;
        double dimAng, borderAng; // expected after the transformation
        double value;
    };
    auto matrix = [&](int which) {
        CComPtr<IMatrix> m = m_host.Math<IMatrix>(MoMatrix);
        m->InitToXYPlnMat();
        if (which == 0)
            m->Move(Pt(7, -3));
        else if (which == 1)
            m->RotRndZ(kHalfPi);
        else if (which == 2)
            m->InitToScaleMat(Pt(0, 0), 2.0);
        else
            m->InitToScaleMat(Pt(0, 0), 1.0 + 1e-12);
        return m;
    };
    const Case cases[] = {{"move", 0.0, kHalfPi, 10.0},
                          {"rotate", kHalfPi, kPi, 10.0},
                          {"scale", 0.0, kHalfPi, 20.0},
                          {"almost one", 0.0, kHalfPi, 10.0}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i].name);
        CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7);
        dim->ReCalVal();
        ASSERT_EQ(Ent(dim)->Generate(), S_OK);
        EXPECT_EQ(Ent(dim)->Trans(matrix(i)), S_OK);
        double d = 0, b = 0, v = 0;
        dim->get_DimLnAngle(&d);
        dim->get_BorderLnAngle(&b);
        dim->get_Value(&v);
        EXPECT_NEAR(d, cases[i].dimAng, 1e-9);
        EXPECT_NEAR(b, cases[i].borderAng, 1e-9);
        EXPECT_NEAR(v, cases[i].value, 1e-9);
        CComVariant scale;
        const HRESULT hr = dim->GetOverrideProperty(kDimOvrScale, &scale);
        if (i == 2) {
            ASSERT_EQ(hr, S_OK);
            EXPECT_DOUBLE_EQ(scale.dblVal, 2.0);
        } else {
            EXPECT_NE(hr, S_OK);
        }
        // Ungenerated afterwards.
        CComPtr<IKvDispData> disp;
        Ent(dim)->GetDispData(&disp);
        VARIANT_BOOL empty = 0;
        disp->IsEmpty(&empty);
        EXPECT_EQ(empty, VARIANT_TRUE);
    }
}

TEST_F(LinearDimRecordTest, MirrorAndObliqueExtensionLines) {
    // Oblique extension lines keep their slant through a move.
    CComPtr<IKvDbDimLinear> dim = NewLinear(0, 0, 10, 0, 5, 7, 0.0, 1.2);
    CComPtr<IMatrix> m = m_host.Math<IMatrix>(MoMatrix);
    m->InitToXYPlnMat();
    m->Move(Pt(3, 3));
    Ent(dim)->Trans(m);
    double b = 0;
    dim->get_BorderLnAngle(&b);
    EXPECT_NEAR(std::fmod(b + 2 * kPi, kPi), 1.2, 1e-9);
    // A mirror in the y axis keeps the dimension horizontal and its length.
    CComPtr<IKvDbDimLinear> h = NewLinear(0, 0, 10, 0, 5, 7);
    EXPECT_EQ(Ent(h)->Mirror(Pt(0, 0), Pt(0, 1), nullptr), S_OK);
    double v = 0;
    h->ReCalVal();
    h->get_Value(&v);
    EXPECT_NEAR(v, 10.0, 1e-9);
    CComPtr<IXYZ> l, r;
    h->get_IntLPt(&l);
    h->get_IntRPt(&r);
    EXPECT_TRUE(PtNear(l, 0, 7));
    EXPECT_TRUE(PtNear(r, -10, 7));
    EXPECT_EQ(Ent(h)->Generate(), S_OK);
}

} // namespace
