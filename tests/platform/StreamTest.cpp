// The memory stream: reading and writing, seeking, size, clones sharing their memory, and its interfaces.
#include "platform/com/Stream.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>

namespace {

// A stream released at the end of the test.
class StreamTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (m_stream != nullptr) {
            EXPECT_EQ(m_stream->Release(), 0u);
        }
    }

    void Open(std::string_view bytes) {
        ASSERT_EQ(CMemoryStream::Create(bytes.data(), bytes.size(), &m_stream), S_OK);
    }

    std::string Content() {
        std::vector<BYTE> bytes;
        EXPECT_EQ(GetMemoryStreamBytes(m_stream, &bytes), S_OK);
        return std::string(bytes.begin(), bytes.end());
    }

    ULONGLONG Position() {
        ULARGE_INTEGER at{};
        EXPECT_EQ(m_stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &at), S_OK);
        return at.QuadPart;
    }

    IStream* m_stream = nullptr;
};

TEST_F(StreamTest, ReadsReportShortReadsHonestly) {
    Open("abcdef");
    char buf[8] = {};
    ULONG read = 99;
    EXPECT_EQ(m_stream->Read(buf, 4, &read), S_OK);
    EXPECT_EQ(read, 4u);
    EXPECT_EQ(std::string_view(buf, 4), "abcd");
    EXPECT_EQ(m_stream->Read(buf, 4, &read), S_FALSE);
    EXPECT_EQ(read, 2u);
    EXPECT_EQ(std::string_view(buf, 2), "ef");
    EXPECT_EQ(m_stream->Read(buf, 4, &read), S_FALSE);
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(m_stream->Read(buf, 0, &read), S_OK);
    EXPECT_EQ(m_stream->Read(buf, 1, nullptr), S_FALSE);
    EXPECT_EQ(m_stream->Read(nullptr, 1, &read), STG_E_INVALIDPOINTER);

    m_stream->Seek(LARGE_INTEGER{100}, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(m_stream->Read(buf, 1, &read), S_FALSE);
    EXPECT_EQ(read, 0u);
}

TEST_F(StreamTest, WritesOverwriteAndGrowWithZeroFill) {
    Open("abc");
    ULONG written = 0;
    m_stream->Seek(LARGE_INTEGER{1}, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(m_stream->Write("XY", 2, &written), S_OK);
    EXPECT_EQ(written, 2u);
    EXPECT_EQ(Content(), "aXY");
    m_stream->Seek(LARGE_INTEGER{6}, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(m_stream->Write("z", 1, nullptr), S_OK);
    EXPECT_EQ(Content(), std::string("aXY\0\0\0z", 7));
    EXPECT_EQ(Position(), 7u);
    // Nothing written, nothing grown.
    m_stream->Seek(LARGE_INTEGER{20}, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(m_stream->Write(nullptr, 0, &written), S_OK);
    EXPECT_EQ(Content().size(), 7u);
    EXPECT_EQ(m_stream->Write(nullptr, 1, &written), STG_E_INVALIDPOINTER);

    m_stream->Seek(LARGE_INTEGER{LONGLONG(CMemoryStream::kMaxSize)}, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(m_stream->Write("x", 1, &written), STG_E_MEDIUMFULL);
    EXPECT_EQ(written, 0u);
    EXPECT_EQ(Content().size(), 7u);
}

TEST_F(StreamTest, SeekFromEachOriginAndRefusals) {
    Open("0123456789");
    struct Case {
        DWORD origin;
        LONGLONG move;
        HRESULT hr;
        ULONGLONG position; // after the seek, from a start at 4
    };
    const Case cases[] = {
        {STREAM_SEEK_SET, 3, S_OK, 3},
        {STREAM_SEEK_CUR, -2, S_OK, 2},
        {STREAM_SEEK_CUR, 0, S_OK, 4},
        {STREAM_SEEK_CUR, -5, STG_E_INVALIDFUNCTION, 4},
        {STREAM_SEEK_SET, -1, STG_E_INVALIDFUNCTION, 4},
        {STREAM_SEEK_END, -10, S_OK, 0},
        {STREAM_SEEK_END, -11, STG_E_INVALIDFUNCTION, 4},
        {STREAM_SEEK_END, 5, S_OK, 15},
        {3, 0, STG_E_INVALIDFUNCTION, 4},
        {STREAM_SEEK_CUR, std::numeric_limits<LONGLONG>::max(), STG_E_INVALIDFUNCTION, 4},
    };
    for (const Case& c : cases) {
        m_stream->Seek(LARGE_INTEGER{4}, STREAM_SEEK_SET, nullptr);
        ULARGE_INTEGER at{12345};
        EXPECT_EQ(m_stream->Seek(LARGE_INTEGER{c.move}, c.origin, &at), c.hr) << c.origin << " " << c.move;
        if (SUCCEEDED(c.hr)) {
            EXPECT_EQ(at.QuadPart, c.position);
        }
        EXPECT_EQ(Position(), c.position) << c.origin << " " << c.move;
    }
}

TEST_F(StreamTest, StatAndSetSize) {
    Open("abcdef");
    STATSTG stat;
    stat.pwcsName = reinterpret_cast<LPOLESTR>(this);
    for (DWORD flag : {STATFLAG_DEFAULT, STATFLAG_NONAME}) {
        ASSERT_EQ(m_stream->Stat(&stat, flag), S_OK);
        EXPECT_EQ(stat.type, STGTY_STREAM);
        EXPECT_EQ(stat.cbSize.QuadPart, 6u);
        EXPECT_EQ(stat.pwcsName, nullptr);
    }
    EXPECT_EQ(m_stream->Stat(&stat, 8), STG_E_INVALIDFLAG);
    EXPECT_EQ(m_stream->Stat(nullptr, STATFLAG_NONAME), STG_E_INVALIDPOINTER);

    m_stream->Seek(LARGE_INTEGER{5}, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(m_stream->SetSize(ULARGE_INTEGER{2}), S_OK);
    EXPECT_EQ(Content(), "ab");
    EXPECT_EQ(Position(), 5u);
    EXPECT_EQ(m_stream->SetSize(ULARGE_INTEGER{4}), S_OK);
    EXPECT_EQ(Content(), std::string("ab\0\0", 4));
    EXPECT_EQ(m_stream->SetSize(ULARGE_INTEGER{CMemoryStream::kMaxSize + 1}), STG_E_MEDIUMFULL);
    EXPECT_EQ(Content().size(), 4u);

    EXPECT_EQ(m_stream->Commit(STGC_DEFAULT), S_OK);
    EXPECT_EQ(m_stream->Revert(), S_OK);
    EXPECT_EQ(m_stream->LockRegion(ULARGE_INTEGER{0}, ULARGE_INTEGER{1}, LOCK_WRITE), STG_E_INVALIDFUNCTION);
    EXPECT_EQ(m_stream->UnlockRegion(ULARGE_INTEGER{0}, ULARGE_INTEGER{1}, LOCK_WRITE),
              STG_E_INVALIDFUNCTION);
}

TEST_F(StreamTest, ClonesShareDataButNotPosition) {
    Open("abcd");
    m_stream->Seek(LARGE_INTEGER{2}, STREAM_SEEK_SET, nullptr);
    IStream* clone = nullptr;
    ASSERT_EQ(m_stream->Clone(&clone), S_OK);
    ULARGE_INTEGER at{};
    clone->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &at);
    EXPECT_EQ(at.QuadPart, 2u);
    EXPECT_EQ(clone->Write("XYZ", 3, nullptr), S_OK);
    EXPECT_EQ(Content(), "abXYZ");
    EXPECT_EQ(Position(), 2u);

    // The clone outlives the stream it came from.
    m_stream->Release();
    m_stream = clone;
    EXPECT_EQ(Content(), "abXYZ");
    EXPECT_EQ(m_stream->Clone(nullptr), STG_E_INVALIDPOINTER);
}

TEST_F(StreamTest, CopyToAnotherStreamAndToItsOwnClone) {
    Open("abcdef");
    IStream* target = nullptr;
    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &target), S_OK);
    m_stream->Seek(LARGE_INTEGER{2}, STREAM_SEEK_SET, nullptr);
    ULARGE_INTEGER read{}, written{};
    EXPECT_EQ(m_stream->CopyTo(target, ULARGE_INTEGER{3}, &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 3u);
    EXPECT_EQ(written.QuadPart, 3u);
    EXPECT_EQ(m_stream->CopyTo(target, ULARGE_INTEGER{100}, &read, &written), S_OK);
    EXPECT_EQ(read.QuadPart, 1u);
    std::vector<BYTE> bytes;
    ASSERT_EQ(GetMemoryStreamBytes(target, &bytes), S_OK);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "cdef");
    target->Release();
    EXPECT_EQ(m_stream->CopyTo(nullptr, ULARGE_INTEGER{1}, nullptr, nullptr), STG_E_INVALIDPOINTER);

    // Writing into memory that the copy reads from: the clone grows the shared block while it is copied.
    IStream* clone = nullptr;
    ASSERT_EQ(m_stream->Clone(&clone), S_OK);
    m_stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
    EXPECT_EQ(m_stream->CopyTo(clone, ULARGE_INTEGER{6}, nullptr, nullptr), S_OK);
    clone->Release();
    EXPECT_EQ(Content(), "abcdefabcdef");
}

TEST_F(StreamTest, InterfacesAndReferences) {
    Open("");
    struct Case {
        IID iid;
        HRESULT hr;
    };
    const Case cases[] = {
        {IID_IUnknown, S_OK},      {IID_ISequentialStream, S_OK},
        {IID_IStream, S_OK},       {IID_IClassFactory, E_NOINTERFACE},
        {IID_NULL, E_NOINTERFACE},
    };
    for (const Case& c : cases) {
        void* p = reinterpret_cast<void*>(1);
        EXPECT_EQ(m_stream->QueryInterface(c.iid, &p), c.hr) << pravel::com::GuidToAsciiString(c.iid);
        if (c.hr == S_OK) {
            EXPECT_EQ(p, m_stream);
            EXPECT_EQ(static_cast<IUnknown*>(p)->Release(), 1u);
        } else {
            EXPECT_EQ(p, nullptr);
        }
    }
    EXPECT_EQ(m_stream->QueryInterface(IID_IStream, nullptr), E_POINTER);
    EXPECT_EQ(m_stream->AddRef(), 2u);
    EXPECT_EQ(m_stream->Release(), 1u);
    ISequentialStream* sequential = nullptr;
    ASSERT_EQ(m_stream->QueryInterface(&sequential), S_OK);
    EXPECT_EQ(sequential->Release(), 1u);
}

TEST(MemoryStream, CreationFunctions) {
    IStream* stream = reinterpret_cast<IStream*>(1);
    EXPECT_EQ(CreateStreamOnHGlobal(reinterpret_cast<HGLOBAL>(8), TRUE, &stream), E_INVALIDARG);
    EXPECT_EQ(stream, nullptr);
    EXPECT_EQ(CreateStreamOnHGlobal(nullptr, FALSE, nullptr), E_INVALIDARG);
    EXPECT_EQ(CMemoryStream::Create(nullptr, 3, &stream), E_INVALIDARG);
    EXPECT_EQ(CMemoryStream::Create(nullptr, 0, nullptr), E_POINTER);
    EXPECT_EQ(CMemoryStream::Create(nullptr, CMemoryStream::kMaxSize + 1, &stream), E_OUTOFMEMORY);
    EXPECT_EQ(GetMemoryStreamBytes(nullptr, nullptr), E_POINTER);

    ASSERT_EQ(CreateStreamOnHGlobal(nullptr, TRUE, &stream), S_OK);
    STATSTG stat{};
    ASSERT_EQ(stream->Stat(&stat, STATFLAG_NONAME), S_OK);
    EXPECT_EQ(stat.cbSize.QuadPart, 0u);
    EXPECT_EQ(stream->Release(), 0u);
}

} // namespace
