// The generic dimension: made through its class factory, answering only its own interfaces, generating
// nothing, and persisting the entity's common data and the dimension's common record.
#include "tests/dim/base/DimFixture.h"

#include "platform/com/ComRuntime.h"
#include "src/dim/base/CKvDbDimension.h"

namespace {

using GenericDimTest = KvDimTest;

// Creation goes through the registered class ID, as a client would do it. A failure is recorded
// without stopping the test and may leave the pointer null, so callers assert on it before use.
CComPtr<IKvDbDimension> NewGeneric() {
    CComPtr<IKvDbDimension> dim;
    EXPECT_EQ(CoCreateInstance(CLSID_KvDbDimension, nullptr, CLSCTX_INPROC_SERVER, uuidof<IKvDbDimension>(),
                               reinterpret_cast<void**>(&dim)),
              S_OK);
    return dim;
}

// The generic dimension refuses a query for IKvDbObject, so the object is reached through
// IDispatch and a static downcast. That holds only as long as the IDispatch it answers with is the
// base of its object part. The returned pointer takes its own reference before the local one is
// released.
CComPtr<IKvDbObject> ObjectPart(IKvDbDimension* i_ipDim) {
    CComPtr<IDispatch> disp;
    i_ipDim->QueryInterface(uuidof<IDispatch>(), reinterpret_cast<void**>(&disp));
    return CComPtr<IKvDbObject>(static_cast<IKvDbObject*>(disp.p));
}

TEST_F(GenericDimTest, IsMadeByItsClassFactoryAndAnswersItsOwnInterfaces) {
    CComPtr<IKvDbDimension> dim = NewGeneric();
    ASSERT_NE(dim, nullptr);
    LONG type = 0;
    EXPECT_EQ(dim->GetType(&type), S_OK);
    EXPECT_EQ(type, kDimTypeGeneric);
    // This kind has nothing to measure, so the measurement below just returns the value that was
    // put in.
    EXPECT_EQ(dim->ReCalVal(), E_NOTIMPL);
    dim->put_Value(4.5);
    double v = 0;
    EXPECT_EQ(dim->GetMesurementValue(&v), S_OK);
    EXPECT_EQ(v, 4.5);
    CComPtr<IUnknown> other;
    EXPECT_EQ(dim->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&other)), E_NOINTERFACE);
    EXPECT_EQ(dim->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&other)), E_NOINTERFACE);
    CComPtr<IKvDbObject> obj = ObjectPart(dim);
    CLSID clsid{};
    EXPECT_EQ(obj->GetClassID(&clsid), S_OK);
    EXPECT_EQ(clsid, CLSID_KvDbDimension);
    // The entity interface is refused by query as well, so it too is reached by a downcast, here
    // from the object part.
    CComPtr<IKvDbEntity> entity(static_cast<IKvDbEntity*>(obj.p));
    EXPECT_EQ(entity->Generate(), S_OK);
    ULONG mode = 9;
    // The mode pointer is valid, so it is the null grip that is refused.
    EXPECT_EQ(dim->GetGripEditAdditionMode(nullptr, &mode), E_INVALIDARG);
}

TEST_F(GenericDimTest, PersistsTheCommonRecordAndCopies) {
    CComPtr<IKvDbDimension> dim = NewGeneric();
    ASSERT_NE(dim, nullptr);
    // NewGeneric attaches no style, so it is set here before the object is validated and saved.
    dim->put_RefDimStyle(m_ipStyle);
    dim->put_Value(7);
    dim->put_NoteText(CComBSTR(u"note"));
    dim->SetOverrideProperty(kDimOvrArrowSize, CComVariant(2.0));
    CComPtr<IKvDbObject> obj = ObjectPart(dim);
    obj->Validate(TRUE, nullptr);
    const std::vector<BYTE> record = Saved(dim);
    // The same data block as the test kind on the same entity base.
    CComPtr<IKvDbDimension> kind = NewDim(false);
    kind->put_Value(7);
    kind->put_NoteText(CComBSTR(u"note"));
    kind->SetOverrideProperty(kDimOvrArrowSize, CComVariant(2.0));
    // Across the two classes just the data blocks are compared; the whole record is compared
    // further down, between two generic dimensions.
    EXPECT_EQ(DataBlock(record), DataBlock(Saved(kind)));
    CComPtr<IKvDbDimension> loaded = NewGeneric();
    ASSERT_EQ(LoadInto(loaded, record), S_OK);
    // The loaded object is validated like the first one, so both records are taken in the same
    // state.
    ObjectPart(loaded)->Validate(TRUE, nullptr);
    EXPECT_EQ(Saved(loaded), record);
    // A copy through the object part of another generic dimension.
    CComPtr<IKvDbDimension> copy = NewGeneric();
    // The source is passed as its object part, the same way the target is reached, and the value 7
    // must come across.
    EXPECT_EQ(ObjectPart(copy)->CopyFrom(obj), S_OK);
    double v = 0;
    copy->get_Value(&v);
    EXPECT_EQ(v, 7.0);
}

} // namespace
