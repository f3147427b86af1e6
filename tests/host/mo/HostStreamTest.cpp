// The host stream and its filer: point and matrix records with their exact bytes, interleaved with fields the
// library writes to the stream itself, read back through either filer, and refused when truncated.
#include "host/idl/IKvFiler.h"
#include "host/stream/CKvHostStream.h"
#include "host/stream/CKvStreamFiler.h"
#include "tests/host/GeomAssert.h"
#include "tests/host/mo/MoTestUtil.h"

#include <bit>
#include <cstdint>
#include <vector>

namespace {

using namespace motest;
using Bytes = std::vector<BYTE>;

Bytes Content(IStream* i_ipStream) {
    Bytes bytes;
    EXPECT_EQ(GetMemoryStreamBytes(i_ipStream, &bytes), S_OK);
    return bytes;
}

ULONGLONG Position(IStream* i_ipStream) {
    ULARGE_INTEGER at{};
    EXPECT_EQ(i_ipStream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &at), S_OK);
    return at.QuadPart;
}

void Rewind(IStream* i_ipStream) {
    ASSERT_EQ(i_ipStream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr), S_OK);
}

// The 8 little-endian bytes of a double.
Bytes Le(double i_dValue) {
    const auto bits = std::bit_cast<std::uint64_t>(i_dValue);
    Bytes bytes;
    for (int i = 0; i < 8; ++i)
        bytes.push_back(BYTE(bits >> (8 * i)));
    return bytes;
}

class HostStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(KvCreateHostStream(&m_Stream), S_OK);
        ASSERT_EQ(m_Stream.QueryInterface(&m_Filer), S_OK);
    }

    // A stream of the given bytes, positioned at its start, with its filer.
    void Open(const Bytes& i_Bytes) {
        Rewind(m_Stream);
        ASSERT_EQ(m_Stream->SetSize(ULARGE_INTEGER{0}), S_OK);
        ASSERT_EQ(m_Stream->Write(i_Bytes.data(), ULONG(i_Bytes.size()), nullptr), S_OK);
        Rewind(m_Stream);
    }

    CComPtr<IStream> m_Stream;
    CComPtr<IKvFiler> m_Filer;
};

TEST_F(HostStreamTest, PointRecordIsThreeLittleEndianDoublesBetweenTheStreamsOwnFields) {
    ASSERT_EQ(m_Stream->Write("AB", 2, nullptr), S_OK);
    ASSERT_EQ(Pt(1.5, -2, 0.25)->Save(m_Filer), S_OK);
    ASSERT_EQ(m_Stream->Write("C", 1, nullptr), S_OK);
    const Bytes expected = {'A', 'B',                         // the library's own field
                            0,   0,   0, 0, 0, 0, 0xF8, 0x3F, // x = 1.5
                            0,   0,   0, 0, 0, 0, 0x00, 0xC0, // y = -2
                            0,   0,   0, 0, 0, 0, 0xD0, 0x3F, // z = 0.25
                            'C'};
    EXPECT_EQ(Content(m_Stream), expected);

    // Read back in the same order.
    Rewind(m_Stream);
    char field[2] = {};
    ASSERT_EQ(m_Stream->Read(field, 2, nullptr), S_OK);
    CComPtr<IXYZ> pt = Make<IXYZ>(&KvCreateXYZ);
    ASSERT_EQ(pt->Load(m_Filer), S_OK);
    EXPECT_TRUE(PtNear(XYZ(1.5, -2, 0.25), ValueOf(pt), 0.0));
    EXPECT_EQ(Position(m_Stream), 26u);
}

TEST_F(HostStreamTest, MatrixRecordIsSixteenDoublesRowByRowAndSavesAgainTheSame) {
    CComPtr<IMatrix> mat = Make<IMatrix>(&KvCreateMatrix);
    ASSERT_EQ(mat->SetScaleByPt(Pt(0, 0), 2, 3, 4), S_OK);
    ASSERT_EQ(mat->Move(Pt(5, 6, 7)), S_OK);
    ASSERT_EQ(mat->Save(m_Filer), S_OK);
    Bytes expected;
    for (double e : {2.0, 0.0, 0.0, 5.0, 0.0, 3.0, 0.0, 6.0, 0.0, 0.0, 4.0, 7.0, 0.0, 0.0, 0.0, 1.0}) {
        const Bytes le = Le(e);
        expected.insert(expected.end(), le.begin(), le.end());
    }
    const Bytes saved = Content(m_Stream);
    EXPECT_EQ(saved, expected);

    Rewind(m_Stream);
    CComPtr<IMatrix> loaded = Make<IMatrix>(&KvCreateMatrix);
    ASSERT_EQ(loaded->Load(m_Filer), S_OK);
    EXPECT_TRUE(MatEqual(ValueOf(mat), ValueOf(loaded)));
    CComPtr<IStream> again;
    CComPtr<IKvFiler> againFiler;
    ASSERT_EQ(KvCreateHostStream(&again), S_OK);
    ASSERT_EQ(again.QueryInterface(&againFiler), S_OK);
    ASSERT_EQ(loaded->Save(againFiler), S_OK);
    EXPECT_EQ(Content(again), saved);
}

TEST_F(HostStreamTest, TruncatedRecordsAreRefusedAndLeaveObjectAndPositionAlone) {
    // A point record one byte short, then a matrix record one byte short.
    Open(Bytes(23, 0x11));
    CComPtr<IXYZ> pt = Pt(7, 8, 9);
    EXPECT_TRUE(FAILED(pt->Load(m_Filer)));
    EXPECT_TRUE(PtNear(XYZ(7, 8, 9), ValueOf(pt), 0.0));

    Open(Bytes(127, 0x22));
    CComPtr<IMatrix> mat = Make<IMatrix>(&KvCreateMatrix);
    ASSERT_EQ(mat->RotRndZ(Deg(30)), S_OK);
    const CMatrix before = ValueOf(mat);
    EXPECT_TRUE(FAILED(mat->Load(m_Filer)));
    EXPECT_TRUE(MatEqual(before, ValueOf(mat)));

    // A value that does not fit in what is left consumes nothing.
    Open(Bytes{1, 2, 3});
    LONG value = 0;
    EXPECT_EQ(m_Filer->ReadLong(&value), E_FAIL);
    EXPECT_EQ(Position(m_Stream), 0u);
    BYTE bytes[3] = {};
    ASSERT_EQ(m_Filer->ReadBytes(bytes, 3), S_OK);
    EXPECT_EQ(bytes[2], 3);
}

TEST_F(HostStreamTest, FilerOnAnyStreamWritesTheSameBytesAsTheHostStreamsOwn) {
    CComPtr<IStream> plain;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &plain), S_OK);
    CComPtr<IKvFiler> bound;
    ASSERT_EQ(KvGenStreamFiler(plain, &bound), S_OK);
    for (IKvFiler* filer : {m_Filer.p, bound.p}) {
        ASSERT_EQ(filer->WriteLong(-2), S_OK);
        ASSERT_EQ(filer->WriteDouble(1.5), S_OK);
        const BYTE raw[2] = {0xAA, 0x55};
        ASSERT_EQ(filer->WriteBytes(raw, 2), S_OK);
        ASSERT_EQ(Pt(1, 2, 3)->Save(filer), S_OK);
    }
    const Bytes bytes = Content(m_Stream);
    EXPECT_EQ(Content(plain), bytes);
    ASSERT_EQ(bytes.size(), 4u + 8 + 2 + 24);
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 4), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));

    // What one route wrote, the other reads.
    Rewind(plain);
    LONG l = 0;
    double d = 0.0;
    BYTE raw[2] = {};
    ASSERT_EQ(bound->ReadLong(&l), S_OK);
    ASSERT_EQ(bound->ReadDouble(&d), S_OK);
    ASSERT_EQ(bound->ReadBytes(raw, 2), S_OK);
    CComPtr<IXYZ> pt = Make<IXYZ>(&KvCreateXYZ);
    ASSERT_EQ(pt->Load(bound), S_OK);
    EXPECT_EQ(l, -2);
    EXPECT_EQ(d, 1.5);
    EXPECT_EQ(raw[1], 0x55);
    EXPECT_TRUE(PtNear(XYZ(1, 2, 3), ValueOf(pt), 0.0));

    EXPECT_EQ(bound->ReadDouble(nullptr), E_POINTER);
    EXPECT_EQ(bound->WriteBytes(nullptr, 1), E_POINTER);
    EXPECT_EQ(bound->WriteBytes(nullptr, 0), S_OK);
    EXPECT_EQ(Pt(0, 0)->Save(nullptr), E_INVALIDARG);
}

} // namespace
