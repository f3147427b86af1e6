// Which interface ids each math object and stream object of the host answers and which it refuses, with COM
// identity: every answered interface leads back to one IUnknown, and a refusal nulls the out-pointer.
#include "host/idl/GeomCalcService.h"
#include "host/idl/IBox.h"
#include "host/idl/ICoord.h"
#include "host/idl/IKvFiler.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IPlane.h"
#include "host/idl/IXYZArray.h"
#include "host/idl/MathConstService.h"
#include "host/stream/CKvHostStream.h"
#include "host/stream/CKvStreamFiler.h"
#include "tests/host/mo/MoTestUtil.h"

#include <string>
#include <vector>

namespace {

// One row of the table that both tests run over. The answers leave out IUnknown and IDispatch,
// which the identity test adds for each row. An id listed in one row is also expected to be
// refused by every row that doesn't list it, because AllIds gathers them all.
struct ClassCase {
    const char* name;
    HRESULT (*create)(IUnknown*, IUnknown**);
    std::vector<IID> answers;
    // A creator the host factory lists (the streams are made by their own functions).
    bool factoryCreator = true;
};

// Gives the stream function the signature of a creator. The local pointer drops its reference on
// return, so the caller owns just the one that QueryInterface added. An outer object is refused
// without writing the out-pointer.
HRESULT CreateHostStream(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    if (i_ipOuter != nullptr)
        return CLASS_E_NOAGGREGATION;
    CComPtr<IStream> stream;
    const HRESULT hr = KvCreateHostStream(&stream);
    return SUCCEEDED(hr) ? stream->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(o_ppObj)) : hr;
}

HRESULT CreateStreamFiler(IUnknown* i_ipOuter, IUnknown** o_ppObj) {
    if (i_ipOuter != nullptr)
        return CLASS_E_NOAGGREGATION;
    CComPtr<IStream> stream;
    CComPtr<IKvFiler> filer;
    // With a null handle the system allocates the memory itself, and TRUE makes it free that
    // memory when the stream is finally released, so nothing needs freeing here.
    HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (SUCCEEDED(hr))
        hr = KvGenStreamFiler(stream, &filer);
    return SUCCEEDED(hr) ? filer->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(o_ppObj)) : hr;
}

const std::vector<ClassCase>& Cases() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for both tests and for AllIds.
    static const std::vector<ClassCase> cases = {
        {"MoXYZ", &KvCreateXYZ, {uuidof<IXYZ>()}},
        {"MoCoord", &KvCreateCoord, {uuidof<ICoord>()}},
        {"MoLine", &KvCreateLine, {uuidof<ILine>()}},
        {"MoBox", &KvCreateBox, {uuidof<IBox>()}},
        {"MoPlane", &KvCreatePlane, {uuidof<IPlane>()}},
        {"MoVector", &KvCreateVector, {uuidof<IVector>()}},
        {"MoMatrix", &KvCreateMatrix, {uuidof<IMatrix>()}},
        {"MoMathConst", &KvCreateMathConst, {uuidof<MathConstService>()}},
        {"MoXYZArray", &KvCreateXYZArray, {uuidof<IXYZArray>()}},
        {"MoIXYZColl", &KvCreateIXYZColl, {uuidof<IKvIXYZColl>()}},
        {"MoGeomCalc", &KvCreateGeomCalc, {uuidof<GeomCalcService>()}},
        {"tolerance", &KvCreateTol, {uuidof<ITol>()}},
        {"host stream", &CreateHostStream, {IID_IStream, IID_ISequentialStream, uuidof<IKvFiler>()}, false},
        {"stream filer", &CreateStreamFiler, {uuidof<IKvFiler>()}, false},
    };
    return cases;
}

// Every id any case answers, IUnknown and IDispatch aside, and some no host math object has.
std::vector<IID> AllIds() {
    std::vector<IID> ids = {IID_IClassFactory,
                            pravel::com::GuidLiteral("{6B9B3F1E-0D2C-4E55-9A61-2B7D8C4E1F30}")};
    // An id that two rows answer comes in twice, as IKvFiler does. That only repeats a check.
    for (const ClassCase& c : Cases())
        ids.insert(ids.end(), c.answers.begin(), c.answers.end());
    return ids;
}

bool Contains(const std::vector<IID>& i_Ids, const IID& i_Id) {
    for (const IID& id : i_Ids)
        if (id == i_Id)
            return true;
    return false;
}

TEST(MathObjectIdentity, EachClassAnswersItsInterfacesWithOneIdentityAndRefusesTheRest) {
    for (const ClassCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        CComPtr<IUnknown> unk;
        ASSERT_EQ(c.create(nullptr, &unk), S_OK);
        std::vector<IID> answers = c.answers;
        answers.push_back(IID_IUnknown);
        answers.push_back(IID_IDispatch);
        for (const IID& id : answers) {
            SCOPED_TRACE(pravel::com::GuidToAsciiString(id));
            // Whatever id is asked for, the result may be held as IUnknown*, since each COM
            // interface begins with the three IUnknown methods. QueryInterface and Release are the
            // only calls made through it.
            IUnknown* itf = nullptr;
            ASSERT_EQ(unk->QueryInterface(id, reinterpret_cast<void**>(&itf)), S_OK);
            ASSERT_NE(itf, nullptr);
            IUnknown* back = nullptr;
            EXPECT_EQ(itf->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&back)), S_OK);
            // COM identity is the plain pointer value got by asking for IUnknown, so the two are
            // compared as addresses.
            EXPECT_EQ(back, unk.p);
            // Both successful queries added a reference. Giving them back leaves unk as the sole
            // holder within this test.
            back->Release();
            itf->Release();
        }
        for (const IID& id : AllIds()) {
            if (Contains(answers, id))
                continue;
            SCOPED_TRACE(pravel::com::GuidToAsciiString(id));
            // Starts as a non-null dummy, so the null check below proves that the refusal wrote
            // the pointer. It is never dereferenced.
            void* itf = reinterpret_cast<void*>(0x1);
            EXPECT_EQ(unk->QueryInterface(id, &itf), E_NOINTERFACE);
            EXPECT_EQ(itf, nullptr);
        }
    }
}

TEST(MathObjectIdentity, CreatorsRefuseAnOuterUnknownAndANullOutPointer) {
    CComPtr<IUnknown> outer;
    ASSERT_EQ(KvCreateXYZ(nullptr, &outer), S_OK);
    for (const ClassCase& c : Cases()) {
        // The two stream wrappers return on an outer object without touching the out-pointer, so
        // obj would still be 0x1 and the null check would fail. The functions behind them are
        // called directly after the loop.
        if (!c.factoryCreator)
            continue;
        SCOPED_TRACE(c.name);
        IUnknown* obj = reinterpret_cast<IUnknown*>(0x1);
        EXPECT_EQ(c.create(outer, &obj), CLASS_E_NOAGGREGATION);
        EXPECT_EQ(obj, nullptr);
        EXPECT_EQ(c.create(nullptr, nullptr), E_POINTER);
    }
    EXPECT_EQ(KvCreateHostStream(nullptr), E_POINTER);
    IKvFiler* filer = reinterpret_cast<IKvFiler*>(0x1);
    // A missing stream is a bad argument, not a bad out-pointer, hence E_INVALIDARG, and the filer
    // pointer must still be nulled.
    EXPECT_EQ(KvGenStreamFiler(nullptr, &filer), E_INVALIDARG);
    EXPECT_EQ(filer, nullptr);
}

} // namespace
