// The field forms that the records of the drafting symbols share, on the entity record's field I/O
// (src/entity/KvEntityRecord.h): strings in the stream form (a 32-bit byte length that counts the
// terminator, 0 for a null string, then the UTF-16 code units and the terminator) and element counts.
//
// Readers check what they are given before they take it: a string's length must be even and fit in the
// bytes the stream still holds, a count must not be negative and must fit its elements (each at least the
// given size) in those bytes; a record that breaks either is damaged (E_FAIL). A short read fails with
// E_FAIL or the stream's error.
#pragma once

#include "host/idl/IKvFiler.h"
#include "host/idl/IKvIXYZColl.h"
#include "host/idl/IXYZ.h"
#include "platform/com/Bstr.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"
#include "src/entity/KvEntityRecord.h"

#include <string>
#include <string_view>
#include <vector>

struct IKvDataBase;

// The text up to its first null character: what a symbol stores of a string it is given.
std::u16string KvSymbolText(BSTR i_bsText);
// A new BSTR of the text (never null for a stored text); E_INVALIDARG for a null out-pointer, E_OUTOFMEMORY.
HRESULT KvSymbolGiveText(const std::u16string& i_sText, BSTR* o_pbsText);

HRESULT KvWriteSymbolString(IStream* i_ipStream, std::u16string_view i_sText);
// A stored null string reads as the empty string; the text is kept up to its first null character.
HRESULT KvReadSymbolString(IStream* i_ipStream, std::u16string& o_sText);
// A count of elements of at least i_ulMinBytes bytes each.
HRESULT KvReadSymbolCount(IStream* i_ipStream, ULONG i_ulMinBytes, LONG& o_lCount);

// The least a point takes in a record (three binary64), what a count of points is checked against.
inline constexpr ULONG kKvSymbolPointBytes = 24;
// A new point read through the filer: the factory's error (E_OUTOFMEMORY for none), else the read's.
HRESULT KvLoadSymbolPoint(IKvFiler* i_ipFiler, CComPtr<IXYZ>& o_Pt);
// The leader's points: their count (int32), then each point through the stream's filer, which is asked for
// only when there are points (E_UNEXPECTED without one).
HRESULT KvSaveLeaderPoints(IStream* i_ipStream, IKvIXYZColl* i_ipPts);
// Reads what KvSaveLeaderPoints wrote as new points appended to o_Pts.
HRESULT KvLoadLeaderPoints(IStream* i_ipStream, std::vector<CComPtr<IXYZ>>& o_Pts);
// A list of objects: their count (int32), then each object's own record.
template <class I>
HRESULT KvSaveObjectList(IStream* i_ipStream, IKvDataBase* i_ipDb, const std::vector<CComPtr<I>>& i_Objects) {
    HRESULT hr = KvWriteLong(i_ipStream, static_cast<LONG>(i_Objects.size()));
    for (const CComPtr<I>& object : i_Objects)
        if (SUCCEEDED(hr))
            hr = object->Save(nullptr, i_ipStream, i_ipDb);
    return hr;
}

// The bytes between the stream's position and its end (0 when the stream cannot tell).
ULONGLONG KvStreamBytesLeft(IStream* i_ipStream);

// Reads a whole record with i_Read (which takes nothing into the object); when it fails, the stream goes back
// to where the record began.
template <class Read>
HRESULT KvReadWholeRecord(IStream* i_ipStream, Read i_Read) {
    ULONGLONG start = 0;
    HRESULT hr = KvTell(i_ipStream, start);
    if (FAILED(hr))
        return hr;
    hr = i_Read();
    if (FAILED(hr))
        KvSeekTo(i_ipStream, start);
    return hr;
}

// A new value object from i_Make, given the source's values by its CopyFrom and handed out with one
// reference: E_INVALIDARG for a null out-pointer, E_FAIL and null when none can be made.
template <class I>
HRESULT KvCloneRecord(I* i_pSource, HRESULT (*i_Make)(I**), I** o_pp) {
    if (o_pp == nullptr)
        return E_INVALIDARG;
    *o_pp = nullptr;
    CComPtr<I> copy;
    if (FAILED(i_Make(&copy)) || copy == nullptr)
        return E_FAIL;
    const HRESULT hr = copy->CopyFrom(i_pSource);
    if (FAILED(hr))
        return hr;
    *o_pp = copy.Detach();
    return S_OK;
}
