// SAFEARRAY creation, bounds, element ownership, copies and locks.
#include "platform/com/SafeArray.h"

#include "platform/com/Variant.h"
#include "tests/support/CountedUnknown.h"

#include <gtest/gtest.h>

#include <limits>
#include <string_view>

namespace {

using pravel::test::CountedUnknown;

// These tests cover one-dimensional SAFEARRAYs from creation to destruction: bounds and index
// checks, supported element types, and who owns the strings, references and memory. Elements are
// copied on the way in and out, so a test frees its own strings and releases its own references
// whatever the array does. Direct access through SafeArrayAccessData takes a lock, which has to be
// given back before the array can be destroyed. Expected reference counts and lock counts are
// followed step by step.
TEST(SafeArray, VectorBoundsAndIndexChecks) {
    // Five elements from lower bound -2 give the upper bound -2 + 5 - 1 = 2.
    SAFEARRAY* psa = SafeArrayCreateVector(VT_I4, -2, 5);
    ASSERT_NE(psa, nullptr);
    LONG lower = 0, upper = 0;
    EXPECT_EQ(SafeArrayGetLBound(psa, 1, &lower), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(psa, 1, &upper), S_OK);
    EXPECT_EQ(lower, -2);
    EXPECT_EQ(upper, 2);
    EXPECT_EQ(SafeArrayGetDim(psa), 1u);
    EXPECT_EQ(SafeArrayGetElemsize(psa), 4u);
    // Dimensions are numbered from 1, so 0 and 2 are both out of range for a vector.
    EXPECT_EQ(SafeArrayGetLBound(psa, 0, &lower), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetUBound(psa, 2, &upper), DISP_E_BADINDEX);
    EXPECT_EQ(SafeArrayGetLBound(psa, 1, nullptr), E_INVALIDARG);
    EXPECT_EQ(SafeArrayGetLBound(nullptr, 1, &lower), E_INVALIDARG);

    for (LONG i = -2; i <= 2; ++i) {
        LONG value = -1;
        ASSERT_EQ(SafeArrayGetElement(psa, &i, &value), S_OK);
        EXPECT_EQ(value, 0) << "elements start zeroed";
        value = i * 100;
        ASSERT_EQ(SafeArrayPutElement(psa, &i, &value), S_OK);
    }
    LONG* data = nullptr;
    ASSERT_EQ(SafeArrayAccessData(psa, reinterpret_cast<void**>(&data)), S_OK);
    // Raw data is indexed from 0 whatever the lower bound: index -2 is data[0] and index 2 is
    // data[4].
    EXPECT_EQ(data[0], -200);
    EXPECT_EQ(data[4], 200);
    ASSERT_EQ(SafeArrayUnaccessData(psa), S_OK);

    LONG value = 0;
    // Besides the near misses, the ends of the LONG range are tried because subtracting the lower
    // bound can overflow there: the maximum minus -2 does not fit in a LONG.
    for (LONG outside : {-3, 3, std::numeric_limits<LONG>::min(), std::numeric_limits<LONG>::max()}) {
        EXPECT_EQ(SafeArrayGetElement(psa, &outside, &value), DISP_E_BADINDEX) << outside;
        EXPECT_EQ(SafeArrayPutElement(psa, &outside, &value), DISP_E_BADINDEX) << outside;
    }
    LONG first = -2;
    EXPECT_EQ(SafeArrayGetElement(psa, &first, nullptr), E_INVALIDARG);
    EXPECT_EQ(SafeArrayPutElement(psa, &first, nullptr), E_INVALIDARG);
    EXPECT_EQ(SafeArrayGetElement(psa, nullptr, &value), E_INVALIDARG);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, ElementTypesAndRefusals) {
    const std::pair<VARTYPE, UINT> sizes[] = {
        {VT_I1, 1},
        {VT_UI1, 1},
        {VT_I2, 2},
        {VT_UI2, 2},
        {VT_BOOL, 2},
        {VT_I4, 4},
        {VT_UI4, 4},
        {VT_INT, 4},
        {VT_UINT, 4},
        {VT_R4, 4},
        {VT_ERROR, 4},
        {VT_I8, 8},
        {VT_UI8, 8},
        {VT_R8, 8},
        {VT_CY, 8},
        {VT_DATE, 8},
        {VT_BSTR, UINT(sizeof(BSTR))},
        {VT_UNKNOWN, UINT(sizeof(IUnknown*))},
        {VT_DISPATCH, UINT(sizeof(IDispatch*))},
        {VT_VARIANT, UINT(sizeof(VARIANT))},
    };
    for (auto [vt, size] : sizes) {
        // Three elements with lower bound 1; the count comes first in the structure.
        SAFEARRAYBOUND bound = {3, 1};
        SAFEARRAY* psa = SafeArrayCreate(vt, 1, &bound);
        ASSERT_NE(psa, nullptr) << vt;
        EXPECT_EQ(SafeArrayGetElemsize(psa), size) << vt;
        VARTYPE stored = VT_EMPTY;
        EXPECT_EQ(SafeArrayGetVartype(psa, &stored), S_OK);
        EXPECT_EQ(stored, vt);
        EXPECT_NE(psa->fFeatures & FADF_HAVEVARTYPE, 0);
        EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
    }

    SAFEARRAYBOUND two[2] = {{2, 0}, {2, 0}};
    // Exactly one dimension is accepted, so two and zero are refused, as is a missing bounds
    // array.
    EXPECT_EQ(SafeArrayCreate(VT_I4, 2, two), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_I4, 0, two), nullptr);
    EXPECT_EQ(SafeArrayCreate(VT_I4, 1, nullptr), nullptr);
    for (VARTYPE unsupported : {VARTYPE(VT_EMPTY), VARTYPE(VT_NULL), VARTYPE(VT_DECIMAL), VARTYPE(VT_VOID),
                                VARTYPE(36), VARTYPE(VT_BYREF | VT_I4), VARTYPE(VT_ARRAY | VT_I4)})
        EXPECT_EQ(SafeArrayCreateVector(unsupported, 0, 1), nullptr) << unsupported;
    // This many VARIANTs need far more bytes than a 32-bit size can express.
    EXPECT_EQ(SafeArrayCreateVector(VT_VARIANT, 0, 0xFFFFFFFF), nullptr);
    // Two elements from the largest LONG would put the upper bound one past the range; the
    // single-element vector below is the limit that still works.
    EXPECT_EQ(SafeArrayCreateVector(VT_UI1, std::numeric_limits<LONG>::max(), 2), nullptr);

    // Bounds at the ends of the LONG range, and an empty vector whose upper bound is below its lower bound.
    SAFEARRAY* top = SafeArrayCreateVector(VT_UI1, std::numeric_limits<LONG>::max(), 1);
    SAFEARRAY* none = SafeArrayCreateVector(VT_UI1, 0, 0);
    ASSERT_NE(top, nullptr);
    ASSERT_NE(none, nullptr);
    LONG upper = 0, index = std::numeric_limits<LONG>::max();
    BYTE b = 7;
    EXPECT_EQ(SafeArrayPutElement(top, &index, &b), S_OK);
    EXPECT_EQ(SafeArrayGetUBound(top, 1, &upper), S_OK);
    EXPECT_EQ(upper, std::numeric_limits<LONG>::max());
    // An empty vector's upper bound is 0 + 0 - 1 = -1, so even index 0 is outside it.
    EXPECT_EQ(SafeArrayGetUBound(none, 1, &upper), S_OK);
    EXPECT_EQ(upper, -1);
    index = 0;
    EXPECT_EQ(SafeArrayGetElement(none, &index, &b), DISP_E_BADINDEX);
    SafeArrayDestroy(top);
    SafeArrayDestroy(none);

    EXPECT_EQ(SafeArrayGetDim(nullptr), 0u);
    EXPECT_EQ(SafeArrayGetElemsize(nullptr), 0u);
    EXPECT_EQ(SafeArrayDestroy(nullptr), S_OK);
}

TEST(SafeArray, StringElementsAreCopiedInAndOut) {
    SAFEARRAY* psa = SafeArrayCreateVector(VT_BSTR, 0, 2);
    ASSERT_NE(psa, nullptr);
    EXPECT_EQ(psa->fFeatures & FADF_BSTR, FADF_BSTR);
    // An odd byte length with a NUL inside shows that copies go by the stored length: stopping at
    // the NUL or rounding to whole characters would change the 3.
    BSTR odd = SysAllocStringByteLen("a\0b", 3);
    LONG i = 0;
    // For strings the BSTR itself is passed, not its address as with a LONG. Reading one back does
    // take an address.
    ASSERT_EQ(SafeArrayPutElement(psa, &i, odd), S_OK);
    SysFreeString(odd);

    BSTR out = nullptr;
    ASSERT_EQ(SafeArrayGetElement(psa, &i, &out), S_OK);
    EXPECT_EQ(SysStringByteLen(out), 3u);
    EXPECT_EQ(std::string_view(reinterpret_cast<const char*>(out), 3), std::string_view("a\0b", 3));
    BSTR* stored = nullptr;
    ASSERT_EQ(SafeArrayAccessData(psa, reinterpret_cast<void**>(&stored)), S_OK);
    // A different pointer proves that the caller got its own copy, which it frees below.
    EXPECT_NE(stored[0], out);
    // Putting back the string the array holds replaces it by a copy of itself.
    ASSERT_EQ(SafeArrayPutElement(psa, &i, stored[0]), S_OK);
    EXPECT_EQ(SysStringByteLen(stored[0]), 3u);
    SafeArrayUnaccessData(psa);
    SysFreeString(out);

    // An element never written reads as a null string and is not an error.
    i = 1;
    ASSERT_EQ(SafeArrayGetElement(psa, &i, &out), S_OK);
    EXPECT_EQ(out, nullptr);
    BSTR replaced = SysAllocString(u"first");
    ASSERT_EQ(SafeArrayPutElement(psa, &i, replaced), S_OK);
    ASSERT_EQ(SafeArrayPutElement(psa, &i, nullptr), S_OK); // the first copy is freed
    SysFreeString(replaced);
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

TEST(SafeArray, InterfaceAndVariantElementsHoldReferences) {
    CountedUnknown object;
    SAFEARRAY* units = SafeArrayCreateVector(VT_UNKNOWN, 0, 2);
    SAFEARRAY* disps = SafeArrayCreateVector(VT_DISPATCH, 0, 1);
    SAFEARRAY* variants = SafeArrayCreateVector(VT_VARIANT, 0, 2);
    LONG i = 0;
    ASSERT_EQ(SafeArrayPutElement(units, &i, static_cast<IUnknown*>(&object)), S_OK);
    ASSERT_EQ(SafeArrayPutElement(disps, &i, object.AsDispatch()), S_OK);
    // One reference is the test's own, and each of the two arrays adds one.
    EXPECT_EQ(object.m_cRef, 3u);
    IUnknown* got = nullptr;
    ASSERT_EQ(SafeArrayGetElement(units, &i, &got), S_OK);
    EXPECT_EQ(got, &object);
    EXPECT_EQ(object.m_cRef, 4u);
    got->Release();
    // Storing the same object again adds a reference and drops the replaced one, so the count
    // stays at 3 after the Release above.
    ASSERT_EQ(SafeArrayPutElement(units, &i, static_cast<IUnknown*>(&object)), S_OK); // same object again
    EXPECT_EQ(object.m_cRef, 3u);

    VARIANT v;
    VariantInit(&v);
    v.vt = VT_UNKNOWN;
    v.punkVal = &object;
    ASSERT_EQ(SafeArrayPutElement(variants, &i, &v), S_OK);
    EXPECT_EQ(object.m_cRef, 4u);
    // v can be overwritten without VariantClear because it only borrowed the object: no reference
    // was added when punkVal was set.
    v.vt = VT_BSTR;
    v.bstrVal = SysAllocString(u"text");
    i = 1;
    ASSERT_EQ(SafeArrayPutElement(variants, &i, &v), S_OK);
    // Frees only the test's string; the array keeps its own copy, which is read next.
    VariantClear(&v);
    VARIANT out;
    out.vt = 0xFFFF; // uninitialised storage: not cleared before the copy
    ASSERT_EQ(SafeArrayGetElement(variants, &i, &out), S_OK);
    ASSERT_EQ(out.vt, VT_BSTR);
    EXPECT_EQ(std::u16string_view(out.bstrVal), u"text");
    VariantClear(&out);

    SAFEARRAY* variantsCopy = nullptr;
    SAFEARRAY* unitsCopy = nullptr;
    ASSERT_EQ(SafeArrayCopy(variants, &variantsCopy), S_OK);
    ASSERT_EQ(SafeArrayCopy(units, &unitsCopy), S_OK);
    // From 4, each copied array adds a reference for the element that holds the object: 4 + 1 + 1
    // = 6.
    EXPECT_EQ(object.m_cRef, 6u);
    ASSERT_EQ(SafeArrayGetElement(variantsCopy, &i, &out), S_OK);
    EXPECT_EQ(std::u16string_view(out.bstrVal), u"text");
    VARIANT* original = nullptr;
    ASSERT_EQ(SafeArrayAccessData(variants, reinterpret_cast<void**>(&original)), S_OK);
    EXPECT_NE(out.bstrVal, original[1].bstrVal);
    SafeArrayUnaccessData(variants);
    VariantClear(&out);

    EXPECT_EQ(SafeArrayDestroy(variantsCopy), S_OK);
    EXPECT_EQ(SafeArrayDestroy(unitsCopy), S_OK);
    EXPECT_EQ(SafeArrayDestroy(variants), S_OK);
    EXPECT_EQ(SafeArrayDestroy(disps), S_OK);
    EXPECT_EQ(SafeArrayDestroy(units), S_OK);
    // Destroying the arrays gave back all their references, leaving the test's own.
    EXPECT_EQ(object.m_cRef, 1u);
}

TEST(SafeArray, CopyOfNullAndBadArguments) {
    SAFEARRAY* copy = SafeArrayCreateVector(VT_I4, 0, 1);
    // Needed because copying a null array succeeds and sets copy to null, which would lose the
    // only pointer to this array.
    SAFEARRAY* keep = copy;
    EXPECT_EQ(SafeArrayCopy(nullptr, &copy), S_OK);
    EXPECT_EQ(copy, nullptr);
    EXPECT_EQ(SafeArrayCopy(keep, nullptr), E_INVALIDARG);
    VARTYPE vt = VT_EMPTY;
    EXPECT_EQ(SafeArrayGetVartype(keep, nullptr), E_INVALIDARG);
    EXPECT_EQ(SafeArrayGetVartype(nullptr, &vt), E_INVALIDARG);
    SafeArrayDestroy(keep);
}

TEST(SafeArray, LockedArraysAreNotDestroyed) {
    SAFEARRAY* psa = SafeArrayCreateVector(VT_BSTR, 0, 1);
    LONG i = 0;
    BSTR s = SysAllocString(u"held");
    SafeArrayPutElement(psa, &i, s);
    SysFreeString(s);

    void* data = nullptr;
    ASSERT_EQ(SafeArrayLock(psa), S_OK);
    ASSERT_EQ(SafeArrayAccessData(psa, &data), S_OK);
    // SafeArrayLock and SafeArrayAccessData raise the same counter, so each needs its own matching
    // release.
    EXPECT_EQ(psa->cLocks, 2u);
    // The refusal must come before anything is freed; the string is read again to show that it is
    // intact.
    EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(std::u16string_view(static_cast<BSTR*>(data)[0]), u"held");
    EXPECT_EQ(SafeArrayUnaccessData(psa), S_OK);
    EXPECT_EQ(SafeArrayDestroy(psa), DISP_E_ARRAYISLOCKED);
    EXPECT_EQ(SafeArrayUnlock(psa), S_OK);
    EXPECT_EQ(SafeArrayUnlock(psa), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayUnaccessData(psa), E_UNEXPECTED);
    EXPECT_EQ(SafeArrayLock(nullptr), E_INVALIDARG);
    EXPECT_EQ(SafeArrayAccessData(psa, nullptr), E_INVALIDARG);
    // Succeeds only at lock count 0, so the surplus unlocks did not push the count below zero and
    // the failed access took no lock.
    EXPECT_EQ(SafeArrayDestroy(psa), S_OK);
}

// An array described by its owner (FADF_STATIC) has its strings freed but not its memory.
TEST(SafeArray, StaticArrayKeepsItsMemory) {
    BSTR strings[2] = {SysAllocString(u"one"), nullptr};
    SAFEARRAY psa{};
    psa.cDims = 1;
    psa.fFeatures = FADF_STATIC | FADF_BSTR;
    psa.cbElements = sizeof(BSTR);
    psa.pvData = strings;
    psa.rgsabound[0] = {2, 0};
    VARTYPE vt = VT_EMPTY;
    // The features lack FADF_HAVEVARTYPE, so the type has to come from FADF_BSTR.
    EXPECT_EQ(SafeArrayGetVartype(&psa, &vt), S_OK);
    EXPECT_EQ(vt, VT_BSTR);
    SAFEARRAY* copy = nullptr;
    ASSERT_EQ(SafeArrayCopy(&psa, &copy), S_OK);
    // The copy has memory of its own, so it must not inherit the static flag, or destroying it
    // would leave that memory behind.
    EXPECT_EQ(copy->fFeatures & FADF_STATIC, 0);
    EXPECT_EQ(SafeArrayDestroy(copy), S_OK);
    // Frees "one" and skips the null element; strings itself lives on the stack and must not be
    // freed.
    EXPECT_EQ(SafeArrayDestroy(&psa), S_OK);
}

} // namespace
