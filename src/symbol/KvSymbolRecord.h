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
#include "src/entity/KvLoadCommit.h"
#include "src/symbol/CKvSymbolOverrideMap.h"
#include "src/symbol/KvSymbolMembers.h"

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

// A count of objects of at least i_ulMinBytes bytes each, then each object's own record read into a new one
// of i_Make (E_OUTOFMEMORY for none made), appended to o_Objects.
template <class I, class Make>
HRESULT KvLoadObjectList(IStream* i_ipStream, IKvDataBase* i_ipDb, ULONG i_ulMinBytes, Make i_Make,
                         std::vector<CComPtr<I>>& o_Objects) {
    LONG count = 0;
    HRESULT hr = KvReadSymbolCount(i_ipStream, i_ulMinBytes, count);
    for (LONG i = 0; i < count && SUCCEEDED(hr); ++i) {
        CComPtr<I> object;
        hr = i_Make(&object);
        if (SUCCEEDED(hr) && object == nullptr)
            hr = E_OUTOFMEMORY;
        if (SUCCEEDED(hr))
            hr = object->Load(nullptr, i_ipStream, i_ipDb);
        if (SUCCEEDED(hr))
            o_Objects.push_back(object);
    }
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

// The own points replaced by the read ones, in order (at a load's commit).
void KvReplaceLeaderPoints(IKvIXYZColl* io_ipOwn, const std::vector<CComPtr<IXYZ>>& i_Pts);

// What the record of every symbol gives besides the kind's own values, taken at the load's commit.
struct KvSymbolLoaded {
    double dPaperScale = 1.0;
    CKvSymbolOverrideMap::Entries overrides;
};

// A symbol's own record written field by field after the common data (whose answer starts it): after the
// first failure nothing more is written, and that failure is the record's answer.
class KvSymbolRecordOut {
public:
    KvSymbolRecordOut(IStream* i_ipStream, IKvDataBase* i_ipDb, HRESULT i_hr)
        : m_ipStream(i_ipStream), m_ipDb(i_ipDb), m_hr(i_hr) {}
    // The record fails with E_UNEXPECTED, before anything more is written, when the stream has no filer for
    // its points.
    KvSymbolRecordOut& NeedFiler();
    KvSymbolRecordOut& Long(LONG i_lValue) {
        return Then([&] { return KvWriteLong(m_ipStream, i_lValue); });
    }
    KvSymbolRecordOut& Short(SHORT i_sValue) {
        return Then([&] { return KvWriteShort(m_ipStream, i_sValue); });
    }
    KvSymbolRecordOut& Byte(BYTE i_byValue) {
        return Then([&] { return KvWriteByte(m_ipStream, i_byValue); });
    }
    KvSymbolRecordOut& Double(double i_dValue) {
        return Then([&] { return KvWriteDouble(m_ipStream, i_dValue); });
    }
    KvSymbolRecordOut& Text(std::u16string_view i_sText) {
        return Then([&] { return KvWriteSymbolString(m_ipStream, i_sText); });
    }
    // A point through the stream's filer (E_UNEXPECTED without one).
    KvSymbolRecordOut& Point(IXYZ* i_ipPt);
    // A count of points, then each (KvSaveLeaderPoints).
    KvSymbolRecordOut& Points(IKvIXYZColl* i_ipPts) {
        return Then([&] { return KvSaveLeaderPoints(m_ipStream, i_ipPts); });
    }
    // A member's own record.
    template <class I>
    KvSymbolRecordOut& Member(I* i_ipMember) {
        return Then([&] { return i_ipMember->Save(nullptr, m_ipStream, m_ipDb); });
    }
    // The objects of a list collection: their count, then each one's own record.
    template <class I, class Coll>
    KvSymbolRecordOut& List(Coll* i_ipColl) {
        return Then([&] {
            std::vector<CComPtr<I>> objects;
            const HRESULT hr = pravel::symbol::KvListObjects<I>(i_ipColl, objects);
            return FAILED(hr) ? hr : KvSaveObjectList(m_ipStream, m_ipDb, objects);
        });
    }
    KvSymbolRecordOut& Map(const CKvSymbolOverrideMap& i_Map) {
        return Then([&] { return i_Map.Save(m_ipStream, m_ipDb); });
    }
    // A field of the kind's own form.
    template <class Write>
    KvSymbolRecordOut& Then(Write i_Write) {
        if (SUCCEEDED(m_hr))
            m_hr = i_Write();
        return *this;
    }
    HRESULT Result() const { return FAILED(m_hr) ? m_hr : S_OK; }

private:
    IStream* m_ipStream;
    IKvDataBase* m_ipDb;
    CComPtr<IKvFiler> m_ipFiler;
    HRESULT m_hr;
};

// A symbol's own record read field by field after the common data (whose answer starts it), into the
// kind's record of what the load gives and, for its members, into fresh objects the load commit hands over:
// after the first failure nothing more is read, and that failure is the record's answer.
class KvSymbolRecordIn {
public:
    KvSymbolRecordIn(IStream* i_ipStream, IKvDataBase* i_ipDb, CKvLoadCommit& io_Commit, HRESULT i_hr)
        : m_ipStream(i_ipStream), m_ipDb(i_ipDb), m_Commit(io_Commit), m_hr(i_hr) {}
    // As KvSymbolRecordOut::NeedFiler.
    KvSymbolRecordIn& NeedFiler();
    KvSymbolRecordIn& Long(LONG& o_lValue) {
        return Then([&] { return KvReadLong(m_ipStream, o_lValue); });
    }
    KvSymbolRecordIn& Short(SHORT& o_sValue) {
        return Then([&] { return KvReadShort(m_ipStream, o_sValue); });
    }
    KvSymbolRecordIn& Byte(BYTE& o_byValue) {
        return Then([&] { return KvReadByte(m_ipStream, o_byValue); });
    }
    KvSymbolRecordIn& Double(double& o_dValue) {
        return Then([&] { return KvReadDouble(m_ipStream, o_dValue); });
    }
    KvSymbolRecordIn& Text(std::u16string& o_sText) {
        return Then([&] { return KvReadSymbolString(m_ipStream, o_sText); });
    }
    // A new point through the stream's filer (E_UNEXPECTED without one).
    KvSymbolRecordIn& Point(CComPtr<IXYZ>& o_Pt);
    // What Points wrote, as new points appended (KvLoadLeaderPoints).
    KvSymbolRecordIn& Points(std::vector<CComPtr<IXYZ>>& o_Pts) {
        return Then([&] { return KvLoadLeaderPoints(m_ipStream, o_Pts); });
    }
    // A member's record into a fresh object of its class, which the member takes over at the commit.
    template <class I>
    KvSymbolRecordIn& Member(I* i_ipLive) {
        return Then([&] { return KvLoadSubObject<I>(i_ipLive, m_ipStream, m_ipDb, m_Commit); });
    }
    // What List wrote, each object read into a new one of i_Make (KvLoadObjectList).
    template <class I, class Make>
    KvSymbolRecordIn& List(ULONG i_ulMinBytes, Make i_Make, std::vector<CComPtr<I>>& o_Objects) {
        return Then([&] { return KvLoadObjectList(m_ipStream, m_ipDb, i_ulMinBytes, i_Make, o_Objects); });
    }
    KvSymbolRecordIn& Map(const CKvSymbolOverrideMap& i_Map, CKvSymbolOverrideMap::Entries& o_Entries) {
        return Then([&] { return i_Map.Read(m_ipStream, m_ipDb, o_Entries); });
    }
    template <class Read>
    KvSymbolRecordIn& Then(Read i_Read) {
        if (SUCCEEDED(m_hr))
            m_hr = i_Read();
        return *this;
    }
    HRESULT Result() const { return m_hr; }

private:
    IStream* m_ipStream;
    IKvDataBase* m_ipDb;
    CKvLoadCommit& m_Commit;
    CComPtr<IKvFiler> m_ipFiler;
    HRESULT m_hr;
};
