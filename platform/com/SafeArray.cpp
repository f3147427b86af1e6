/*
 * Creates, reads, writes, copies and destroys one-dimensional automation arrays. Both creation
 * functions end in Allocate, which builds a hidden header, the descriptor and a separate zeroed
 * data block, and records the element type twice: as feature flags and as a value in the header.
 * The flags drive the rest: SlotOf turns them into an ownership kind, by which elements are
 * copied, replaced and released as plain bytes, strings, counted interfaces or variants. Indexed
 * access goes through ElementAt, which checks the index. A non-zero lock count makes
 * SafeArrayDestroy refuse, so each successful lock needs its unlock first.
 */
#include "platform/com/SafeArray.h"

#include "platform/com/Variant.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>

namespace {

// Room before the descriptor for what the original platform keeps there (an IID, or the element type in the
// last four bytes); sixteen bytes keep the descriptor aligned.
constexpr std::size_t kHeaderBytes = 16;
// With 65535 locks held, the next SafeArrayLock fails and leaves the count as it was.
constexpr ULONG kMaxLocks = 0xFFFF;

// Allocate takes a zero result as an unsupported type, and SafeArrayCopy compares the result with
// the element size stored in the descriptor.
SIZE_T ElementSize(VARTYPE vt) {
    if (vt == VT_VARIANT)
        return sizeof(VARIANT);
    return pravel::com::VariantValueSize(vt);
}

// A type whose elements need freeing or counting must get its own flag here; otherwise SlotOf
// classes it as plain, and its elements are copied bytewise and never released.
USHORT FeaturesOf(VARTYPE vt) {
    switch (vt) {
    case VT_BSTR:
        return FADF_HAVEVARTYPE | FADF_BSTR;
    case VT_UNKNOWN:
        return FADF_HAVEVARTYPE | FADF_UNKNOWN;
    case VT_DISPATCH:
        return FADF_HAVEVARTYPE | FADF_DISPATCH;
    case VT_VARIANT:
        return FADF_HAVEVARTYPE | FADF_VARIANT;
    default:
        return FADF_HAVEVARTYPE;
    }
}

// What an element holds, from the features: ownership differs for each.
enum class Slot { Plain, Bstr, Unknown, Variant };

Slot SlotOf(const SAFEARRAY* psa) {
    if ((psa->fFeatures & FADF_BSTR) != 0)
        return Slot::Bstr;
    // Both interface kinds share one slot, because AddRef and Release through IUnknown are all
    // that ownership needs.
    if ((psa->fFeatures & (FADF_UNKNOWN | FADF_DISPATCH)) != 0)
        return Slot::Unknown;
    if ((psa->fFeatures & FADF_VARIANT) != 0)
        return Slot::Variant;
    return Slot::Plain;
}

// Copies by byte length, so embedded null characters and odd byte counts survive. A null source
// gives null, which is why callers test the source as well before they report a failed allocation.
BSTR CopyBstr(BSTR src) {
    return src == nullptr ? nullptr
                          : SysAllocStringByteLen(reinterpret_cast<LPCSTR>(src), SysStringByteLen(src));
}

// Copies the element at from into the uninitialised storage at to.
HRESULT CopyElement(Slot slot, ULONG cb, const void* from, void* to) {
    switch (slot) {
    case Slot::Bstr: {
        const BSTR src = *static_cast<const BSTR*>(from);
        const BSTR copy = CopyBstr(src);
        if (src != nullptr && copy == nullptr)
            return E_OUTOFMEMORY;
        *static_cast<BSTR*>(to) = copy;
        return S_OK;
    }
    case Slot::Unknown: {
        IUnknown* p = *static_cast<IUnknown* const*>(from);
        if (p != nullptr)
            p->AddRef();
        *static_cast<IUnknown**>(to) = p;
        return S_OK;
    }
    case Slot::Variant:
        // VariantCopy clears its destination first, so uninitialised bytes there would be taken
        // for a value to free.
        VariantInit(static_cast<VARIANT*>(to));
        return VariantCopy(static_cast<VARIANT*>(to), static_cast<const VARIANT*>(from));
    case Slot::Plain:
        std::memcpy(to, from, cb);
        return S_OK;
    }
    return E_UNEXPECTED;
}

// Null strings and null interfaces are accepted, so zeroed slots that were never filled can be
// released too; the cleanup in SafeArrayCopy relies on this.
void ReleaseElement(Slot slot, void* element) {
    switch (slot) {
    case Slot::Bstr:
        SysFreeString(*static_cast<BSTR*>(element));
        break;
    case Slot::Unknown:
        if (IUnknown* p = *static_cast<IUnknown**>(element))
            p->Release();
        break;
    case Slot::Variant:
        VariantClear(static_cast<VARIANT*>(element));
        break;
    case Slot::Plain:
        break;
    }
}

// The bound of dimension nDim (1 = the leftmost), kept in reverse order as on the original platform.
const SAFEARRAYBOUND& Bound(const SAFEARRAY* psa, UINT nDim) {
    return *(psa->rgsabound + (psa->cDims - nDim));
}

// Multiplies the bounds of all dimensions in 64 bits; a bound of zero makes the whole count zero.
ULONGLONG ElementCount(const SAFEARRAY* psa) {
    ULONGLONG count = 1;
    for (UINT d = 1; d <= psa->cDims; ++d)
        count *= Bound(psa, d).cElements;
    return count;
}

// Sets element only on success. The pointer refers into the array's own data block and transfers
// no ownership.
HRESULT ElementAt(SAFEARRAY* psa, const LONG* rgIndices, BYTE*& element) {
    if (psa == nullptr || rgIndices == nullptr)
        return E_INVALIDARG;
    if (psa->cDims != 1 || psa->pvData == nullptr)
        return E_INVALIDARG;
    // Subtracts in 64 bits, so extreme bounds cannot overflow. With lower bound 5 and 3 elements,
    // index 7 gives offset 2, the last element, while index 8 gives offset 3 and is refused.
    const LONGLONG offset = LONGLONG(rgIndices[0]) - psa->rgsabound[0].lLbound;
    if (offset < 0 || offset >= LONGLONG(psa->rgsabound[0].cElements))
        return DISP_E_BADINDEX;
    element = static_cast<BYTE*>(psa->pvData) + std::size_t(offset) * psa->cbElements;
    return S_OK;
}

SAFEARRAY* Allocate(VARTYPE vt, LONG lLbound, ULONG cElements) {
    const SIZE_T cb = ElementSize(vt);
    if (cb == 0)
        return nullptr;
    // The upper bound must fit a LONG, as GetBound casts it back to one. An empty array with lower
    // bound 0 has upper bound -1 and passes; an empty one starting at the smallest LONG fails.
    const LONGLONG upper = LONGLONG(lLbound) + LONGLONG(cElements) - 1;
    if (upper > std::numeric_limits<LONG>::max() || upper < std::numeric_limits<LONG>::min())
        return nullptr;
    // Dividing the limit avoids overflow in the product: for 8-byte elements at most 268435455 are
    // accepted.
    if (cElements > kMaxSafeArrayDataBytes / cb)
        return nullptr;
    auto* block = static_cast<BYTE*>(std::calloc(1, kHeaderBytes + sizeof(SAFEARRAY)));
    // At least one byte is requested, so an empty array still has a data pointer; ElementAt and
    // SafeArrayCopy reject a null one. Zeroed memory also makes each slot a null pointer or an
    // empty variant, which can be released at once.
    void* data = std::calloc(std::max<SIZE_T>(cElements * cb, 1), 1);
    if (block == nullptr || data == nullptr) {
        std::free(block);
        std::free(data);
        return nullptr;
    }
    // The type fills the last four header bytes, directly before the descriptor, where
    // SafeArrayGetVartype reads it back.
    const DWORD storedType = vt;
    std::memcpy(block + kHeaderBytes - sizeof storedType, &storedType, sizeof storedType);
    auto* psa = new (block + kHeaderBytes) SAFEARRAY{};
    psa->cDims = 1;
    psa->fFeatures = FeaturesOf(vt);
    psa->cbElements = static_cast<ULONG>(cb);
    psa->pvData = data;
    psa->rgsabound[0] = {cElements, lLbound};
    return psa;
}

// For an empty array the upper bound is one below the lower: lower bound 0 with no elements gives
// -1.
HRESULT GetBound(SAFEARRAY* psa, UINT nDim, LONG* pl, bool upper) {
    if (psa == nullptr || pl == nullptr)
        return E_INVALIDARG;
    if (nDim < 1 || nDim > psa->cDims)
        return DISP_E_BADINDEX;
    const SAFEARRAYBOUND& b = Bound(psa, nDim);
    *pl = upper ? static_cast<LONG>(LONGLONG(b.lLbound) + LONGLONG(b.cElements) - 1) : b.lLbound;
    return S_OK;
}

} // namespace

SAFEARRAY* SafeArrayCreate(VARTYPE vt, UINT cDims, SAFEARRAYBOUND* rgsabound) {
    if (cDims != 1 || rgsabound == nullptr)
        return nullptr;
    return Allocate(vt, rgsabound[0].lLbound, rgsabound[0].cElements);
}

SAFEARRAY* SafeArrayCreateVector(VARTYPE vt, LONG lLbound, ULONG cElements) {
    return Allocate(vt, lLbound, cElements);
}

// Elements are released before the data block, since their pointers are stored in it.
HRESULT SafeArrayDestroy(SAFEARRAY* psa) {
    if (psa == nullptr)
        return S_OK;
    if (psa->cLocks != 0)
        return DISP_E_ARRAYISLOCKED;
    const Slot slot = SlotOf(psa);
    if (slot != Slot::Plain && psa->pvData != nullptr) {
        const ULONGLONG count = ElementCount(psa);
        for (ULONGLONG i = 0; i < count; ++i)
            ReleaseElement(slot, static_cast<BYTE*>(psa->pvData) + i * psa->cbElements);
    }
    // The allocation began kHeaderBytes before the descriptor, so that address, not psa, must go
    // to free.
    if ((psa->fFeatures & (FADF_AUTO | FADF_STATIC | FADF_EMBEDDED)) == 0) {
        std::free(psa->pvData);
        std::free(reinterpret_cast<BYTE*>(psa) - kHeaderBytes);
    }
    return S_OK;
}

// The index is checked before pv, so a bad index is reported even when pv is null. The caller owns
// what it receives and must free or release it.
HRESULT SafeArrayGetElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
    BYTE* element = nullptr;
    HRESULT hr = ElementAt(psa, rgIndices, element);
    if (FAILED(hr))
        return hr;
    if (pv == nullptr)
        return E_INVALIDARG;
    return CopyElement(SlotOf(psa), psa->cbElements, element, pv);
}

HRESULT SafeArrayPutElement(SAFEARRAY* psa, LONG* rgIndices, void* pv) {
    BYTE* element = nullptr;
    HRESULT hr = ElementAt(psa, rgIndices, element);
    if (FAILED(hr))
        return hr;
    const Slot slot = SlotOf(psa);
    // For strings and interfaces pv is the value itself, so null is valid and empties the slot;
    // for the other kinds it is an address to read from.
    if (pv == nullptr && (slot == Slot::Plain || slot == Slot::Variant))
        return E_INVALIDARG;
    switch (slot) {
    case Slot::Plain:
        std::memcpy(element, pv, psa->cbElements);
        return S_OK;
    case Slot::Variant:
        return VariantCopy(reinterpret_cast<VARIANT*>(element), static_cast<const VARIANT*>(pv));
    case Slot::Bstr: {
        // The new copy is made before the old string is freed: pv may be that string.
        const BSTR src = static_cast<BSTR>(pv);
        const BSTR copy = CopyBstr(src);
        if (src != nullptr && copy == nullptr)
            return E_OUTOFMEMORY;
        BSTR& stored = *reinterpret_cast<BSTR*>(element);
        SysFreeString(stored);
        stored = copy;
        return S_OK;
    }
    // AddRef comes before the Release of the old pointer: if both are the same object and the
    // array holds its last reference, the other order would destroy it.
    case Slot::Unknown: {
        auto* p = static_cast<IUnknown*>(pv);
        if (p != nullptr)
            p->AddRef();
        IUnknown*& stored = *reinterpret_cast<IUnknown**>(element);
        if (stored != nullptr)
            stored->Release();
        stored = p;
        return S_OK;
    }
    }
    return E_UNEXPECTED;
}

HRESULT SafeArrayGetLBound(SAFEARRAY* psa, UINT nDim, LONG* plLbound) {
    return GetBound(psa, nDim, plLbound, false);
}

HRESULT SafeArrayGetUBound(SAFEARRAY* psa, UINT nDim, LONG* plUbound) {
    return GetBound(psa, nDim, plUbound, true);
}

UINT SafeArrayGetDim(SAFEARRAY* psa) {
    return psa == nullptr ? 0 : psa->cDims;
}

UINT SafeArrayGetElemsize(SAFEARRAY* psa) {
    return psa == nullptr ? 0 : psa->cbElements;
}

// Prefers the type stored in the header and otherwise derives it from the ownership flags.
HRESULT SafeArrayGetVartype(SAFEARRAY* psa, VARTYPE* pvt) {
    if (psa == nullptr || pvt == nullptr)
        return E_INVALIDARG;
    if ((psa->fFeatures & FADF_HAVEVARTYPE) != 0) {
        DWORD storedType = 0;
        std::memcpy(&storedType, reinterpret_cast<const BYTE*>(psa) - sizeof storedType, sizeof storedType);
        *pvt = static_cast<VARTYPE>(storedType);
    } else if ((psa->fFeatures & FADF_BSTR) != 0) {
        *pvt = VT_BSTR;
    } else if ((psa->fFeatures & FADF_VARIANT) != 0) {
        *pvt = VT_VARIANT;
    } else if ((psa->fFeatures & FADF_DISPATCH) != 0) {
        *pvt = VT_DISPATCH;
    } else if ((psa->fFeatures & FADF_UNKNOWN) != 0) {
        *pvt = VT_UNKNOWN;
    } else {
        // Without a recorded type, plain elements cannot be told apart: a 4-byte element could be
        // an integer or a float.
        return E_INVALIDARG;
    }
    return S_OK;
}

// The copy is built by Allocate from type and bounds, so it starts unlocked and does not inherit
// memory flags such as FADF_STATIC.
HRESULT SafeArrayCopy(SAFEARRAY* psa, SAFEARRAY** ppsaOut) {
    if (ppsaOut == nullptr)
        return E_INVALIDARG;
    *ppsaOut = nullptr;
    if (psa == nullptr)
        return S_OK;
    VARTYPE vt = VT_EMPTY;
    HRESULT hr = SafeArrayGetVartype(psa, &vt);
    if (FAILED(hr))
        return hr;
    // The loop below steps through both blocks with the source's element size, so that size must
    // equal the one Allocate will use.
    if (psa->cDims != 1 || psa->pvData == nullptr || ElementSize(vt) != psa->cbElements)
        return E_INVALIDARG;
    SAFEARRAY* copy = Allocate(vt, psa->rgsabound[0].lLbound, psa->rgsabound[0].cElements);
    if (copy == nullptr)
        return E_OUTOFMEMORY;
    const Slot slot = SlotOf(psa);
    for (ULONG i = 0; i < psa->rgsabound[0].cElements; ++i) {
        const std::size_t at = std::size_t(i) * psa->cbElements;
        hr = CopyElement(slot, psa->cbElements, static_cast<const BYTE*>(psa->pvData) + at,
                         static_cast<BYTE*>(copy->pvData) + at);
        // Slots not yet reached are still zeroed, so destroying the partial copy releases just
        // what was copied.
        if (FAILED(hr)) {
            SafeArrayDestroy(copy);
            return hr;
        }
    }
    *ppsaOut = copy;
    return S_OK;
}

HRESULT SafeArrayLock(SAFEARRAY* psa) {
    if (psa == nullptr)
        return E_INVALIDARG;
    if (psa->cLocks >= kMaxLocks)
        return E_UNEXPECTED;
    ++psa->cLocks;
    return S_OK;
}

// An unlock without a matching lock fails instead of wrapping the count round to a huge value.
HRESULT SafeArrayUnlock(SAFEARRAY* psa) {
    if (psa == nullptr)
        return E_INVALIDARG;
    if (psa->cLocks == 0)
        return E_UNEXPECTED;
    --psa->cLocks;
    return S_OK;
}

// Takes a lock before handing out the data pointer; if locking fails, *ppvData is left untouched.
// Each success must be paired with SafeArrayUnaccessData, or the array cannot be destroyed.
HRESULT SafeArrayAccessData(SAFEARRAY* psa, void** ppvData) {
    if (psa == nullptr || ppvData == nullptr)
        return E_INVALIDARG;
    HRESULT hr = SafeArrayLock(psa);
    if (SUCCEEDED(hr))
        *ppvData = psa->pvData;
    return hr;
}

HRESULT SafeArrayUnaccessData(SAFEARRAY* psa) {
    return SafeArrayUnlock(psa);
}
