/*
 * Puts the surroundings of one test in place and takes them down again, and gives tests short ways
 * to make a dimension and pass its record in and out. SetUp registers the library's class objects,
 * then makes the style that new dimensions refer to, so a derived fixture calls it before making
 * any. Saving and loading both go through ObjectFace to find the interface the record helpers
 * take.
 */
#include "tests/dim/base/DimFixture.h"

#include "host/idl/IKvClassFactoryList.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DllExports.h"
#include "tests/dim/base/DimRecordBytes.h"
#include "tests/support/ObjectRecord.h"

void KvDimTest::SetUp() {
    ASSERT_EQ(CoRegisterInprocServer(&DllGetClassObject, &m_dwServer), S_OK);
    m_ipStyle = NewStyle();
    ASSERT_NE(m_ipStyle, nullptr);
}

void KvDimTest::TearDown() {
    m_ipStyle.Release();
    CoRevokeInprocServer(m_dwServer);
}

CComPtr<IKvDimStyle> KvDimTest::NewStyle() {
    CComPtr<IKvDimStyle> style = m_host.Db<IKvDimStyle>(DoDimStyle);
    // A failed creation is handed on as null, so that the assertion in SetUp reports it.
    if (style != nullptr) {
        style->SetPrec(2);
        style->SetZeroSuppress(0);
    }
    return style;
}

CComPtr<IKvDbDimension> KvDimTest::NewDim(bool i_bProxy) {
    return i_bProxy ? NewOf<CTestDimProxy>() : NewOf<CTestDimNative>();
}

CComPtr<IKvDbObject> KvDimTest::Obj(IKvDbDimension* i_ipDim) {
    CComPtr<IKvDbObject> obj;
    i_ipDim->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&obj));
    return obj;
}

ITestDim* KvDimTest::Test(IKvDbDimension* i_ipDim) {
    CComPtr<ITestDim> test;
    i_ipDim->QueryInterface(uuidof<ITestDim>(), reinterpret_cast<void**>(&test));
    // The local reference ends with the return: the pointer is borrowed, and the caller must keep
    // the dimension alive while using it.
    return test.p;
}

namespace {
// The object face of a dimension, through IKvDbObject or, for the generic class, its IDispatch.
CComPtr<IKvDbObject> ObjectFace(IUnknown* i_ipObj) {
    CComPtr<IKvDbObject> obj;
    if (SUCCEEDED(i_ipObj->QueryInterface(uuidof<IKvDbObject>(), reinterpret_cast<void**>(&obj))))
        return obj;
    CComPtr<IDispatch> disp;
    i_ipObj->QueryInterface(uuidof<IDispatch>(), reinterpret_cast<void**>(&disp));
    // The cast checks nothing at run time and holds only where the IDispatch face belongs to
    // IKvDbObject.
    return CComPtr<IKvDbObject>(static_cast<IKvDbObject*>(disp.p));
}
} // namespace

std::vector<BYTE> KvDimTest::Saved(IUnknown* i_ipObj) {
    return KvSavedRecord(ObjectFace(i_ipObj));
}

std::vector<BYTE> KvDimTest::DataBlock(const std::vector<BYTE>& i_Record) {
    return KvRecordDataBlock(i_Record);
}

HRESULT KvDimTest::LoadInto(IUnknown* i_ipObj, const std::vector<BYTE>& i_Bytes) {
    return KvLoadRecord(ObjectFace(i_ipObj), i_Bytes);
}

std::u16string KvDimTest::Str(const CComBSTR& i_bs) {
    return std::u16string(pravel::com::BstrView(i_bs));
}

std::u16string KvDimTest::RegenText(IKvDbDimension* i_ipDim) {
    CComBSTR text;
    EXPECT_EQ(i_ipDim->RegenText(&text), S_OK);
    return Str(text);
}
