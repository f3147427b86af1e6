// The run-time extension wrapper glue: the wrapper's life, and how the record carries the wrapper and its
// data.
#include "tests/entity/EntityTestSupport.h"

#include "host/qel/QelObject.h"

namespace {

CComPtr<IKvQelObject> Glue(IUnknown* i_ipObj) {
    CComPtr<IKvQelObject> glue;
    i_ipObj->QueryInterface(uuidof<IKvQelObject>(), reinterpret_cast<void**>(&glue));
    return glue;
}

QelObject* WrapperOf(IUnknown* i_ipObj) {
    QelObject* wrapper = nullptr;
    EXPECT_EQ(Glue(i_ipObj)->GetQelWrapper(&wrapper), S_OK);
    return wrapper;
}

HRESULT Load(IKvDbObject* i_ipObj, const Bytes& i_Record) {
    return i_ipObj->Load(nullptr, HostStreamOf(i_Record), nullptr);
}

class QelGlueTest : public EntityTest {
protected:
    QelGlueTest() { CTestWrapper::s_nDestroyed = 0; }
};

TEST_F(QelGlueTest, GetQelWrapperMakesOneWrapperBoundToTheEntity) {
    CComPtr<IKvDbEntity> ent = New(CLSID_TestEntity);
    CComPtr<IKvQelObject> glue = Glue(ent);
    EXPECT_EQ(glue->GetQelWrapper(nullptr), E_POINTER);
    QelObject* first = WrapperOf(ent);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(WrapperOf(ent), first);
    EXPECT_EQ(first->GetQelObject(), glue.p);
}

TEST_F(QelGlueTest, AReplacedWrapperAndTheLastOneAreReleased) {
    CComPtr<IKvDbEntity> ent = New(CLSID_TestEntity);
    CComPtr<IKvQelObject> glue = Glue(ent);
    QelObject* first = WrapperOf(ent);
    EXPECT_EQ(glue->PutQelWrapper(first), S_OK); // the same one stays
    EXPECT_EQ(CTestWrapper::s_nDestroyed, 0);
    auto* second = new CTestWrapper(glue);
    EXPECT_EQ(glue->PutQelWrapper(second), S_OK);
    EXPECT_EQ(CTestWrapper::s_nDestroyed, 1);
    EXPECT_EQ(WrapperOf(ent), second);
    glue.Release();
    ent.Release();
    EXPECT_EQ(CTestWrapper::s_nDestroyed, 2);
}

TEST_F(QelGlueTest, ARecordWithAWrapperCarriesItsClassIdFlagAndData) {
    CComPtr<IKvDbEntity> ent = NewValid(CLSID_TestEntity);
    ent->Generate();
    QelObject* wrapper = WrapperOf(ent);
    ASSERT_EQ(wrapper->SetUserTag(u"tag"), S_OK);
    wrapper->SetUserValue(-3);
    CLSID wrapperClsid{};
    wrapper->getClassID(&wrapperClsid);
    CComPtr<IStream> own = NewHostStream();
    wrapper->saveData(own);

    const Bytes record = SavedRecord(ent);
    EXPECT_TRUE(SameBytes(GuidBytes(wrapperClsid), Bytes(record.begin(), record.begin() + 16)));
    EXPECT_EQ(record[24], 100);
    const Bytes wrapperData = StreamBytes(own);
    EXPECT_TRUE(SameBytes(wrapperData, Bytes(record.begin() + 30,
                                             record.begin() + 30 + static_cast<long>(wrapperData.size()))));

    // The reader makes a fresh wrapper, which reads its data; a wrapper it held is released first.
    CComPtr<IKvDbEntity> copy = New(CLSID_TestEntity);
    WrapperOf(copy);
    ASSERT_EQ(Load(copy, record), S_OK);
    EXPECT_EQ(CTestWrapper::s_nDestroyed, 1);
    CComPtr<ITestEntity> test;
    copy.QueryInterface(&test);
    ASSERT_NE(test->Wrapper(), nullptr);
    EXPECT_EQ(test->Wrapper()->GetUserTag(), u"tag");
    EXPECT_EQ(test->Wrapper()->GetUserValue(), -3);
    copy->SetStatus(0x40000000);
    EXPECT_TRUE(SameBytes(record, SavedRecord(copy)));
}

TEST_F(QelGlueTest, ARecordWithoutWrapperLoadsIntoAnEntityHoldingOne) {
    CComPtr<IKvDbEntity> ent = NewValid(CLSID_TestEntity, 42);
    ent->Generate();
    const Bytes record = SavedRecord(ent);
    ASSERT_EQ(record[24], 1);

    CComPtr<IKvDbEntity> copy = New(CLSID_TestEntity);
    QelObject* wrapper = WrapperOf(copy);
    ASSERT_EQ(Load(copy, record), S_OK);
    CComPtr<ITestEntity> test;
    copy.QueryInterface(&test);
    EXPECT_EQ(test->Wrapper(), wrapper);
    EXPECT_EQ(test->GetValue(), 42);
    EXPECT_EQ(CTestWrapper::s_nDestroyed, 0);
}

TEST_F(QelGlueTest, AProxyRecordKeepsItsOwnClassIdAndFlagWithAWrapper) {
    CComPtr<IKvDbEntity> ent = NewValid(CLSID_TestProxyEntity);
    WrapperOf(ent)->SetUserValue(11);
    const Bytes record = SavedRecord(ent);
    EXPECT_TRUE(SameBytes(GuidBytes(CLSID_TestProxyEntity), Bytes(record.begin(), record.begin() + 16)));
    EXPECT_EQ(record[24], 3);
    // A flag of 3 makes no new wrapper; the one the reader holds reads the data.
    CComPtr<IKvDbEntity> copy = New(CLSID_TestProxyEntity);
    QelObject* wrapper = WrapperOf(copy);
    ASSERT_EQ(Load(copy, record), S_OK);
    EXPECT_EQ(wrapper->GetUserValue(), 11);
    EXPECT_EQ(CTestWrapper::s_nDestroyed, 0);
}

TEST_F(QelGlueTest, CloneAndCopyGoThroughTheObjectInterface) {
    CComPtr<IKvDbEntity> ent = NewValid(CLSID_TestEntity, 8);
    CComPtr<IKvQelObject> clone;
    EXPECT_EQ(Glue(ent)->CloneForQel(nullptr), E_POINTER);
    ASSERT_EQ(Glue(ent)->CloneForQel(&clone), S_OK);
    CComPtr<ITestEntity> test;
    clone.QueryInterface(&test);
    ASSERT_NE(test.p, nullptr);
    EXPECT_EQ(test->GetValue(), 8);

    CComPtr<IKvDbEntity> other = New(CLSID_TestEntity);
    EXPECT_EQ(Glue(other)->CopyFromQel(nullptr), E_INVALIDARG);
    EXPECT_EQ(Glue(other)->CopyFromQel(Glue(ent)), S_OK);
    test.Release();
    other.QueryInterface(&test);
    EXPECT_EQ(test->GetValue(), 8);
}

} // namespace
