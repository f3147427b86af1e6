/*
 * Stores and reads back the record common to dimensions: plain values first, then the objects. One
 * template, PlainFields, runs over either a writer or a reader, so the order of the plain values
 * is stated once. The order of the objects is spelled out in both the save and the read function,
 * and the two sequences must stay in step. Each step runs only after the one before it succeeded,
 * so the first error ends the work and is returned. Reading fills the caller's structure with new
 * objects and leaves applying them to the caller.
 */
#include "src/dim/base/KvDimBaseRecord.h"

#include "platform/com/CComBSTR.h"
#include "src/dim/base/KvDimFamilyRecord.h"
#include "src/dim/base/KvDimTolerance.h"
#include "src/entity/KvEntityRecord.h"
#include "src/entity/KvHostObjects.h"

namespace {

HRESULT WriteString(IStream* i_ipStream, const CString& i_s) {
    // Attach makes s the owner of the new string, so it is freed on every return; a null pointer
    // here means that the allocation failed.
    CComBSTR s;
    s.Attach(pravel::com::BstrAlloc(i_s.View()));
    return s.m_str == nullptr ? E_OUTOFMEMORY : s.WriteToStream(i_ipStream);
}

HRESULT ReadString(IStream* i_ipStream, CString& o_s) {
    CComBSTR s;
    const HRESULT hr = s.ReadFromStream(i_ipStream);
    if (SUCCEEDED(hr))
        o_s = KvDimString(s.m_str);
    return hr;
}

// The one list of the plain fields in their stored order.
template <class Io>
HRESULT PlainFields(Io& io, KvDimPlainData& d) {
    // The chain stops at the first failing field with its code in hr. Adding, removing or swapping
    // a call changes the stored layout for writing and reading alike.
    HRESULT hr = S_OK;
    if (FAILED(hr = io.Double(d.dValue)) || FAILED(hr = io.String(d.sText)) ||
        FAILED(hr = io.String(d.sNoteText)) || FAILED(hr = io.Long(d.lHasTextLeadLn)) ||
        FAILED(hr = io.String(d.sPrefix)) || FAILED(hr = io.String(d.sPostfix)) ||
        FAILED(hr = io.String(d.sBaseValue)) || FAILED(hr = io.Double(d.dPaperScale)) ||
        FAILED(hr = io.Long(d.lIsArrowReverse)) || FAILED(hr = io.ULong(d.ulFlags)))
        return hr;
    return S_OK;
}

// The signatures mirror PlainReader's so that PlainFields accepts either. The stream is held
// without a reference of its own.
struct PlainWriter {
    IStream* ipStream;
    HRESULT Double(double& d) const { return KvWriteDouble(ipStream, d); }
    HRESULT Long(LONG& l) const { return KvWriteLong(ipStream, l); }
    HRESULT ULong(ULONG& l) const { return KvWriteLong(ipStream, static_cast<LONG>(l)); }
    HRESULT String(CString& s) const { return WriteString(ipStream, s); }
};

struct PlainReader {
    IStream* ipStream;
    HRESULT Double(double& d) const { return KvReadDouble(ipStream, d); }
    HRESULT Long(LONG& l) const { return KvReadLong(ipStream, l); }
    HRESULT ULong(ULONG& l) const {
        LONG v = 0;
        const HRESULT hr = KvReadLong(ipStream, v);
        // The flags travel as a signed LONG and the cast restores their bits: 0x80000000 is
        // written as a negative number and comes back unchanged.
        l = static_cast<ULONG>(v);
        return hr;
    }
    HRESULT String(CString& s) const { return ReadString(ipStream, s); }
};

} // namespace

CString KvDimString(BSTR i_bs) {
    return i_bs == nullptr ? CString() : CString(static_cast<const OLECHAR*>(i_bs));
}

HRESULT KvSaveDimBaseRecord(IStream* i_ipStream, IKvDataBase* i_ipDb, const KvDimPlainData& i_Plain,
                            const KvDimRecordObjects& i_Objects) {
    if (i_ipStream == nullptr)
        return E_POINTER;
    // Required objects are checked before the first byte is written, so a missing one leaves the
    // stream as it was. A null tolerance is allowed.
    if (i_Objects.ipLocPt == nullptr || i_Objects.ipTxtLocPt == nullptr || i_Objects.ipNoteLocPt == nullptr ||
        i_Objects.ipRefDimStyle == nullptr || i_Objects.pOverrides == nullptr)
        return E_UNEXPECTED;
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr)
        return E_NOINTERFACE;
    // PlainFields needs a modifiable structure because the reader fills it, so the constant input
    // is copied.
    KvDimPlainData plain = i_Plain;
    PlainWriter writer{i_ipStream};
    HRESULT hr = PlainFields(writer, plain);
    if (SUCCEEDED(hr))
        hr = i_Objects.ipLocPt->Save(filer);
    if (SUCCEEDED(hr))
        hr = i_Objects.ipTxtLocPt->Save(filer);
    if (SUCCEEDED(hr))
        hr = i_Objects.ipNoteLocPt->Save(filer);
    if (SUCCEEDED(hr))
        hr = i_Objects.ipRefDimStyle->Save(nullptr, i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = KvSaveDimTolerance(i_ipStream, i_Objects.ipTolerance);
    if (SUCCEEDED(hr))
        hr = i_Objects.pOverrides->Save(i_ipStream, i_ipDb);
    return FAILED(hr) ? hr : S_OK;
}

HRESULT KvReadDimBaseRecord(IStream* i_ipStream, IKvDataBase* i_ipDb, KvDimRecordRead& o_Read) {
    if (i_ipStream == nullptr)
        return E_POINTER;
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr)
        return E_NOINTERFACE;
    PlainReader reader{i_ipStream};
    // After a failure here or further down, o_Read may be partly filled and has to be discarded.
    HRESULT hr = PlainFields(reader, o_Read.plain);
    if (SUCCEEDED(hr))
        hr = KvReadDimPoint(i_ipStream, o_Read.ipLocPt);
    if (SUCCEEDED(hr))
        hr = KvReadDimPoint(i_ipStream, o_Read.ipTxtLocPt);
    if (SUCCEEDED(hr))
        hr = KvReadDimPoint(i_ipStream, o_Read.ipNoteLocPt);
    if (SUCCEEDED(hr))
        hr = KvCreateDbObject(DoStyleRef, &o_Read.ipRefDimStyle);
    if (SUCCEEDED(hr))
        hr = o_Read.ipRefDimStyle->Load(nullptr, i_ipStream, i_ipDb);
    if (SUCCEEDED(hr))
        hr = KvReadDimTolerance(i_ipStream, o_Read.ipTolerance);
    if (SUCCEEDED(hr))
        hr = CKvDimOverrideMap::Read(i_ipStream, i_ipDb, o_Read.overrides);
    // Other success codes, such as S_FALSE, are turned into S_OK.
    return FAILED(hr) ? hr : S_OK;
}
