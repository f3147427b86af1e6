// Generating an unchanged dimension again changed its record: the half dimension's cycled with period three
// (doubles moving by one ulp, a flag byte going 0, 1, 2), the linear and ray records moved by one ulp after a
// load and a generation. Generation is a function of the record: every kind regenerated, saved, regenerated
// and saved gives the same bytes, and so does its record loaded into a new dimension and generated.
#include "tests/dim/geom/DimGeomFixture.h"
#include "tests/support/ObjectRecord.h"
#include "tests/support/lib/KvDimKinds.h"

#include "host/idl/IKvDbEntity.h"
#include "src/entity/KvHostObjects.h"

namespace {

class DimRegenerateTest : public KvDimGeomTest {};

std::vector<BYTE> GeneratedRecord(IKvDbDimension* i_ipDim) {
    CComQIPtr<IKvDbEntity> ent(i_ipDim);
    EXPECT_TRUE(ent != nullptr && SUCCEEDED(ent->Generate()));
    return KvSavedRecord(CComQIPtr<IKvDbObject>(i_ipDim));
}

// The records are equal; else the sizes and the first byte that differs.
::testing::AssertionResult SameBytes(const std::vector<BYTE>& i_A, const std::vector<BYTE>& i_B) {
    if (i_A == i_B)
        return ::testing::AssertionSuccess();
    std::size_t at = 0;
    while (at < i_A.size() && at < i_B.size() && i_A[at] == i_B[at])
        ++at;
    return ::testing::AssertionFailure()
           << "sizes " << i_A.size() << " and " << i_B.size() << ", first difference at byte " << at;
}

TEST_F(DimRegenerateTest, EveryKindGeneratesTheRecordItWasGeneratedFrom) {
    for (const KvDimKind& kind : KvDimKinds()) {
        SCOPED_TRACE(kind.sName);
        CComPtr<IKvDbDimension> dim = kind.pfnMake(m_ipDim);
        ASSERT_NE(dim, nullptr);
        const std::vector<BYTE> first = GeneratedRecord(dim);
        for (int again = 1; again <= 3; ++again)
            EXPECT_TRUE(SameBytes(GeneratedRecord(dim), first)) << "generation " << again + 1;

        CLSID clsid{};
        CComQIPtr<IKvDbObject>(dim)->GetClassID(&clsid);
        CComPtr<IKvDbDimension> loaded;
        ASSERT_EQ(KvCreateByClsid(clsid, &loaded), S_OK);
        CComQIPtr<IKvDbObject>(loaded)->Validate(TRUE, nullptr);
        ASSERT_EQ(KvLoadRecord(CComQIPtr<IKvDbObject>(loaded), first), S_OK);
        // Outside a database the style is found again by the object, not by its id.
        loaded->put_RefDimStyle(m_ipDim);
        EXPECT_TRUE(SameBytes(GeneratedRecord(loaded), first)) << "loaded and generated";
    }
}

// A new dimension is generated again until its points stay, and a pass that runs again leaves its pieces
// out: every kind draws, generated the first time, what it draws generated again, within the same box.
TEST_F(DimRegenerateTest, EveryKindDrawsAtItsFirstGenerationWhatItDrawsAgain) {
    for (const KvDimKind& kind : KvDimKinds()) {
        SCOPED_TRACE(kind.sName);
        CComPtr<IKvDbDimension> dim = kind.pfnMake(m_ipDim);
        ASSERT_NE(dim, nullptr);
        CComQIPtr<IKvDbEntity> ent(dim);
        ASSERT_TRUE(ent != nullptr && SUCCEEDED(ent->Generate()));
        const auto firstTrace = DrawnTrace(dim);
        const auto firstBox = BoxOf(dim);
        EXPECT_FALSE(firstTrace.empty());
        ASSERT_TRUE(SUCCEEDED(ent->Generate()));
        EXPECT_EQ(DrawnTrace(dim), firstTrace);
        EXPECT_EQ(BoxOf(dim), firstBox);
    }
}

} // namespace
