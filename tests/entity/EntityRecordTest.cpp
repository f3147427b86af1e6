// The persisted entity record as the templates write and read it: header, extension-data flag, data block
// with its length, DbEntityCommonData and the proxy record; round trips, truncations, damaged records, and
// records written into the middle of a stream.
#include "tests/entity/EntityTestSupport.h"

#include "host/dorrin/CPIDManager.h"
#include "host/idl/IKvFiler.h"
#include "host/idl/IMatrix.h"
#include "host/idl/IXYZ.h"
#include "host/idl/StyleRef.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/CComBSTR.h"
#include "platform/win/Utf.h"
#include "src/entity/KvHostObjects.h"

namespace {

constexpr LONG kValid = 0x40000000;
constexpr double kLine[4] = {1.5, -2.0, 4.0, 8.25};

Bytes Header(const CLSID& i_clsid, LONG i_lID, LONG i_lOwnerID, BYTE i_byFlag) {
    return Concat({GuidBytes(i_clsid), Le32(i_lID), Le32(i_lOwnerID), Bytes{i_byFlag}});
}

// The data block: its length, then the data.
Bytes Block(const Bytes& i_Data) {
    return Concat({Le32(static_cast<LONG>(i_Data.size())), i_Data});
}

template <class Q>
CComPtr<Q> Part(IKvDbEntity* i_ipEnt, HRESULT (IKvDbEntity::*i_Get)(Q**)) {
    CComPtr<Q> part;
    EXPECT_EQ((i_ipEnt->*i_Get)(&part), S_OK);
    return part;
}

// The common data of an entity without wrapper: its attribute data's and display data's own records.
Bytes CommonData(IKvDbEntity* i_ipEnt) {
    Bytes out = OwnRecord(Part(i_ipEnt, &IKvDbEntity::GetAttData).p);
    CComPtr<IKvDispData> disp;
    i_ipEnt->GetDispData(&disp);
    if (disp != nullptr)
        out = Concat({out, OwnRecord(disp.p)});
    return out;
}

HRESULT LoadInto(IKvDbObject* i_ipObj, const Bytes& i_Record, ULONGLONG* o_pEnd = nullptr) {
    CComPtr<IStream> stream = HostStreamOf(i_Record);
    const HRESULT hr = i_ipObj->Load(nullptr, stream, nullptr);
    if (o_pEnd != nullptr) {
        ULARGE_INTEGER at{};
        stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &at);
        *o_pEnd = at.QuadPart;
    }
    return hr;
}

// Saves a loaded copy: what Load read, written again.
Bytes Resaved(const CLSID& i_clsid, const Bytes& i_Record) {
    CComPtr<IKvDbObject> copy = NewTestObject<IKvDbObject>(i_clsid);
    EXPECT_EQ(LoadInto(copy, i_Record), S_OK);
    copy->SetStatus(kValid);
    return SavedRecord(copy);
}

using RecordTest = EntityTest;

TEST_F(RecordTest, NativeRecordIsHeaderFlagBlockAndCommonData) {
    CComPtr<IKvDbEntity> owner = NewValid(CLSID_TestPiece);
    owner->SetID(5);
    CComPtr<IKvDbEntity> ent = NewValid(CLSID_TestEntity);
    ent->SetID(21);
    ent->SetOwner(owner);
    ASSERT_EQ(ent->Generate(), S_OK);

    const Bytes expected = Concat({Header(CLSID_TestEntity, 21, 5, 1), Bytes{0},
                                   Block(Concat({CommonData(ent), TestOwnData(kLine, 7)}))});
    EXPECT_TRUE(SameBytes(expected, SavedRecord(ent)));
}

TEST_F(RecordTest, ProxyRecordFollowsTheDataBlock) {
    CComPtr<IKvDbEntity> ent = NewValid(CLSID_TestProxyEntity);
    ent->SetID(3);
    ASSERT_EQ(ent->Generate(), S_OK);
    CComPtr<IKvDispData> disp = Part(ent.p, &IKvDbEntity::GetDispData);
    CLSID dispClsid{};
    disp->GetClassID(&dispClsid);

    const Bytes att = OwnRecord(Part(ent.p, &IKvDbEntity::GetAttData).p);
    const Bytes expected =
        Concat({Header(CLSID_TestProxyEntity, 3, 0, 3), Bytes{0},
                Block(Concat({CommonData(ent), TestOwnData(kLine, 7)})), GuidBytes(ProxyClassId), Le32(0),
                Bytes{0x00, 0x00}, Bytes{0x01, 0x00, 0x00, 0x00}, Bytes{0x00, 0xFE, 0x00, 0xF0}, att,
                Bytes{1}, GuidBytes(dispClsid), OwnRecord(disp.p), Bytes{0}});
    EXPECT_TRUE(SameBytes(expected, SavedRecord(ent)));
    BYTE type = 0;
    EXPECT_EQ(ent->GetObjectType(&type), S_OK);
    EXPECT_EQ(type, 3);
}

TEST_F(RecordTest, ProxyWithoutDisplayDataEndsWithTwoZeroBytes) {
    CComPtr<IKvDbEntity> ent = NewValid(CLSID_TestBareProxy);
    const Bytes att = OwnRecord(Part(ent.p, &IKvDbEntity::GetAttData).p);
    const Bytes expected =
        Concat({Header(CLSID_TestBareProxy, 0, 0, 3), Bytes{0}, Block(Concat({att, TestOwnData(kLine, 7)})),
                GuidBytes(ProxyClassId), Le32(0), Bytes{0, 0, 1, 0, 0, 0, 0x00, 0xFE, 0x00, 0xF0}, att,
                Bytes{0, 0}});
    EXPECT_TRUE(SameBytes(expected, SavedRecord(ent)));
}

TEST_F(RecordTest, AnObjectThatIsNotValidWritesNothing) {
    CComPtr<IKvDbEntity> ent = New(CLSID_TestProxyEntity);
    CComPtr<IStream> stream = NewHostStream();
    EXPECT_EQ(ent->Save(nullptr, stream, nullptr), S_OK);
    EXPECT_TRUE(StreamBytes(stream).empty());
    EXPECT_EQ(ent->Save(nullptr, nullptr, nullptr), E_POINTER);
}

TEST_F(RecordTest, SaveLoadSaveGivesTheSameBytes) {
    for (const CLSID* clsid :
         {&CLSID_TestEntity, &CLSID_TestProxyEntity, &CLSID_TestBareProxy, &CLSID_TestPiece}) {
        SCOPED_TRACE(pravel::win::Utf16ToUtf8(pravel::com::GuidToString(*clsid)));
        CComPtr<IKvDbEntity> ent = NewValid(*clsid, 99);
        ent->Generate();
        // With extension data as well.
        CComPtr<IKvExtDataObj> data;
        ASSERT_EQ(KvCreateDbObject(DoExtDataObj, &data), S_OK);
        data->put_Name(CComBSTR(u"KV_TEST"));
        ASSERT_EQ(ent->AddExtDataObj(kKvAppID, data), S_OK);

        const Bytes record = SavedRecord(ent);
        EXPECT_EQ(record[25], 1); // the extension-data flag
        EXPECT_TRUE(SameBytes(record, Resaved(*clsid, record)));
    }
}

TEST_F(RecordTest, LoadRestoresTheClassFieldsAndCommonData) {
    CComPtr<IKvDbEntity> ent = NewValid(CLSID_TestEntity, 1234);
    CComPtr<IKvAttribData> att = Part(ent.p, &IKvDbEntity::GetAttData);
    att->put_ColorFlag(2);
    att->put_RGBColor(0x00336699);
    ent->Generate();
    const Bytes record = SavedRecord(ent);

    CComPtr<IKvDbEntity> copy = New(CLSID_TestEntity);
    ASSERT_EQ(LoadInto(copy, record), S_OK);
    CComPtr<ITestEntity> test;
    copy.QueryInterface(&test);
    EXPECT_EQ(test->GetValue(), 1234);
    double line[4];
    test->GetLine(line);
    EXPECT_EQ(std::vector<double>(line, line + 4), std::vector<double>(kLine, kLine + 4));
    DWORD rgb = 0;
    Part(copy.p, &IKvDbEntity::GetAttData)->get_RGBColor(&rgb);
    EXPECT_EQ(rgb, 0x00336699u);
    VARIANT_BOOL empty = VARIANT_TRUE;
    Part(copy.p, &IKvDbEntity::GetDispData)->IsEmpty(&empty);
    EXPECT_EQ(empty, VARIANT_FALSE);
}

TEST_F(RecordTest, EveryTruncationFailsTheLoadCleanly) {
    for (const CLSID* clsid : {&CLSID_TestEntity, &CLSID_TestProxyEntity, &CLSID_TestBareProxy}) {
        SCOPED_TRACE(pravel::win::Utf16ToUtf8(pravel::com::GuidToString(*clsid)));
        CComPtr<IKvDbEntity> ent = NewValid(*clsid);
        ent->Generate();
        const Bytes record = SavedRecord(ent);
        for (std::size_t n = 0; n < record.size(); ++n) {
            CComPtr<IKvDbEntity> target = NewValid(*clsid, 5);
            ULONGLONG end = 1;
            const HRESULT hr =
                LoadInto(target, Bytes(record.begin(), record.begin() + static_cast<long>(n)), &end);
            ASSERT_TRUE(FAILED(hr)) << "loaded from " << n << " of " << record.size() << " bytes";
            EXPECT_EQ(end, 0u) << n;
            // The object stays usable: it saves and loads whole again.
            ASSERT_EQ(LoadInto(target, SavedRecord(target)), S_OK) << n;
        }
    }
}

TEST_F(RecordTest, ARecordWrittenIntoTheMiddleOfAStreamIsRight) {
    CComPtr<IKvDbEntity> ent = NewValid(CLSID_TestProxyEntity);
    ent->Generate();
    const Bytes record = SavedRecord(ent);

    Bytes filler(record.size() + 64, 0xEE);
    CComPtr<IStream> stream = HostStreamOf(filler);
    stream->Seek(LARGE_INTEGER{16}, STREAM_SEEK_SET, nullptr);
    ASSERT_EQ(ent->Save(nullptr, stream, nullptr), S_OK);
    ULARGE_INTEGER at{};
    stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &at);
    EXPECT_EQ(at.QuadPart, 16 + record.size());

    Bytes expected = filler;
    std::copy(record.begin(), record.end(), expected.begin() + 16);
    EXPECT_TRUE(SameBytes(expected, StreamBytes(stream)));
}

// A stream that takes at most a given number of bytes.
class CLimitedStream : public CComObjectRootEx<CComSingleThreadModel>, public IStream {
public:
    BEGIN_COM_MAP(CLimitedStream)
    COM_INTERFACE_ENTRY(IStream)
    END_COM_MAP()
    CComPtr<IStream> m_ipInner = NewHostStream();
    ULONGLONG m_nLimit = 0;

    HRESULT Read(void* pv, ULONG cb, ULONG* pcbRead) override { return m_ipInner->Read(pv, cb, pcbRead); }
    HRESULT Write(const void* pv, ULONG cb, ULONG* pcbWritten) override {
        ULARGE_INTEGER at{};
        m_ipInner->Seek(LARGE_INTEGER{0}, STREAM_SEEK_CUR, &at);
        if (at.QuadPart + cb > m_nLimit)
            return STG_E_MEDIUMFULL;
        return m_ipInner->Write(pv, cb, pcbWritten);
    }
    HRESULT Seek(LARGE_INTEGER d, DWORD o, ULARGE_INTEGER* p) override { return m_ipInner->Seek(d, o, p); }
    HRESULT SetSize(ULARGE_INTEGER s) override { return m_ipInner->SetSize(s); }
    HRESULT CopyTo(IStream* s, ULARGE_INTEGER cb, ULARGE_INTEGER* r, ULARGE_INTEGER* w) override {
        return m_ipInner->CopyTo(s, cb, r, w);
    }
    HRESULT Commit(DWORD f) override { return m_ipInner->Commit(f); }
    HRESULT Revert() override { return m_ipInner->Revert(); }
    HRESULT LockRegion(ULARGE_INTEGER o, ULARGE_INTEGER cb, DWORD t) override {
        return m_ipInner->LockRegion(o, cb, t);
    }
    HRESULT UnlockRegion(ULARGE_INTEGER o, ULARGE_INTEGER cb, DWORD t) override {
        return m_ipInner->UnlockRegion(o, cb, t);
    }
    HRESULT Stat(STATSTG* s, DWORD f) override { return m_ipInner->Stat(s, f); }
    HRESULT Clone(IStream** pp) override { return m_ipInner->Clone(pp); }
};

TEST_F(RecordTest, SaveReturnsTheStreamsErrorWhenAWriteFails) {
    CComPtr<IKvDbEntity> ent = NewValid(CLSID_TestProxyEntity);
    ent->Generate();
    const std::size_t size = SavedRecord(ent).size();
    for (std::size_t limit = 0; limit < size; ++limit) {
        CComObject<CLimitedStream>* raw = nullptr;
        ASSERT_EQ(CComObject<CLimitedStream>::CreateInstance(&raw), S_OK);
        CComPtr<IStream> stream = raw;
        raw->m_nLimit = limit;
        EXPECT_TRUE(FAILED(ent->Save(nullptr, stream, nullptr))) << "saved into " << limit << " bytes";
    }
}

TEST_F(RecordTest, DataBlockLengthBoundsWhatTheClassReads) {
    CComPtr<IKvDbEntity> ent = NewValid(CLSID_TestEntity);
    ent->Generate();
    const Bytes record = SavedRecord(ent);
    const std::size_t at = 26; // the block's length
    const LONG length = static_cast<LONG>(record.size() - at - 4);
    auto withLength = [&](LONG i_lLength, const Bytes& i_Tail) {
        Bytes r(record.begin(), record.begin() + static_cast<long>(at));
        return Concat(
            {r, Le32(i_lLength), Bytes(record.begin() + static_cast<long>(at) + 4, record.end()), i_Tail});
    };
    CComPtr<IKvDbEntity> target = New(CLSID_TestEntity);
    // Longer than the stream, negative, or shorter than what the class reads: refused.
    EXPECT_TRUE(FAILED(LoadInto(target, withLength(length + 1, {}))));
    EXPECT_TRUE(FAILED(LoadInto(target, withLength(-1, {}))));
    EXPECT_TRUE(FAILED(LoadInto(target, withLength(length - 1, {0}))));
    // Bytes of the block that the class does not read are passed over.
    ULONGLONG end = 0;
    const Bytes longer = withLength(length + 3, {0xAB, 0xCD, 0xEF});
    ASSERT_EQ(LoadInto(target, longer, &end), S_OK);
    EXPECT_EQ(end, longer.size());
    target->SetStatus(kValid);
    EXPECT_TRUE(SameBytes(record, SavedRecord(target)));
}

// The proxy record of a bare proxy entity: where its parts begin.
struct ProxyParts {
    Bytes record;
    std::size_t relations = 0; // the relation count
    std::size_t display = 0;   // the display flag
};

ProxyParts BareProxyRecord(IKvDbEntity* i_ipEnt) {
    ProxyParts parts;
    parts.record = SavedRecord(i_ipEnt);
    const std::size_t att = OwnRecord(Part(i_ipEnt, &IKvDbEntity::GetAttData).p).size();
    parts.display = parts.record.size() - 2;
    parts.relations = parts.display - att - 10 - 4;
    return parts;
}

TEST_F(RecordTest, AStoredClassThatCannotBeMadeFailsTheLoad) {
    CComPtr<IKvDbEntity> ent = NewValid(CLSID_TestBareProxy);
    const ProxyParts parts = BareProxyRecord(ent);
    const CLSID unknown = pravel::com::GuidLiteral("{0BADC1A5-2222-4000-8000-000000000001}");
    const Bytes& r = parts.record;
    auto begin = r.begin();
    // One relation of an unknown class.
    const Bytes relation =
        Concat({Bytes(begin, begin + static_cast<long>(parts.relations)), Le32(1), GuidBytes(unknown),
                Bytes(begin + static_cast<long>(parts.relations) + 4, r.end())});
    // Display data of an unknown class.
    const Bytes display = Concat({Bytes(begin, begin + static_cast<long>(parts.display)), Bytes{1},
                                  GuidBytes(unknown), Bytes(64, 0), Bytes{0}});
    for (const Bytes* record : {&relation, &display}) {
        CComPtr<IKvDbEntity> target = New(CLSID_TestBareProxy);
        ULONGLONG end = 1;
        EXPECT_EQ(LoadInto(target, *record, &end), REGDB_E_CLASSNOTREG);
        EXPECT_EQ(end, 0u);
    }
}

TEST_F(RecordTest, ProxyRelationsAreWrittenWithTheirClassIdsAndReadThrough) {
    CComPtr<IKvDbEntity> target = NewValid(CLSID_TestPiece);
    target->SetID(77);
    CPIDManager::SetSelfPID(target);
    CComPtr<StyleRef> ref;
    ASSERT_EQ(KvCreateDbObject(DoStyleRef, &ref), S_OK);
    ref->SetRefObj(target);
    CComPtr<IKvDbEntity> ent = NewValid(CLSID_TestBareProxy);
    CComPtr<ITestEntity> test;
    ent.QueryInterface(&test);
    test->AddRelation(ref);
    CLSID refClsid{};
    ref->GetClassID(&refClsid);

    const ProxyParts parts = BareProxyRecord(ent);
    const Bytes& r = parts.record;
    // The relation stands between the count and the fixed fields.
    const Bytes relation = Concat({Le32(1), GuidBytes(refClsid), OwnRecord(ref.p)});
    const auto at = r.begin() + static_cast<long>(parts.relations - relation.size() + 4);
    EXPECT_TRUE(SameBytes(relation, Bytes(at, at + static_cast<long>(relation.size()))));

    // The reader goes through the relation's own record; the entity does not keep it.
    CComPtr<IKvDbEntity> copy = New(CLSID_TestBareProxy);
    ULONGLONG end = 0;
    ASSERT_EQ(LoadInto(copy, r, &end), S_OK);
    EXPECT_EQ(end, r.size());
}

TEST_F(RecordTest, ATrailerWithAMatrixTransformsTheEntity) {
    CComPtr<IKvDbEntity> ent = NewValid(CLSID_TestBareProxy);
    const ProxyParts parts = BareProxyRecord(ent);
    CComPtr<IMatrix> move;
    CComPtr<IXYZ> offset;
    ASSERT_EQ(KvCreateMathObject(MoMatrix, &move), S_OK);
    ASSERT_EQ(KvCreateMathObject(MoXYZ, &offset), S_OK);
    offset->PutXYZ(10.0, 5.0, 0.0);
    move->Move(offset);
    CComPtr<IStream> matrix = NewHostStream();
    CComPtr<IKvFiler> filer;
    matrix.QueryInterface(&filer);
    ASSERT_EQ(move->Save(filer), S_OK);
    const Bytes record =
        Concat({Bytes(parts.record.begin(), parts.record.end() - 1), Bytes{1}, StreamBytes(matrix)});

    CComPtr<IKvDbEntity> target = New(CLSID_TestBareProxy);
    ASSERT_EQ(LoadInto(target, record), S_OK);
    CComPtr<ITestEntity> test;
    target.QueryInterface(&test);
    double line[4];
    test->GetLine(line);
    EXPECT_EQ(std::vector<double>(line, line + 4), (std::vector<double>{11.5, 3.0, 14.0, 13.25}));
}

} // namespace
