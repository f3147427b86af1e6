/*
 * Saves and loads the points of a dimension record: reference points through the stream, plain
 * points through its filer. KvLoadDimPoint reads into a new object and defers the change of the
 * live one to io_Commit, so a failed read does not alter it.
 */
#include "src/dim/base/KvDimFamilyRecord.h"

#include "host/idl/IKvFiler.h"
#include "src/entity/KvHostObjects.h"

HRESULT KvSaveDimRefPt(IStream* i_ipStream, IKvDataBase* i_ipDb, IKvDbRefPt* i_ipPt) {
    return i_ipPt == nullptr ? E_UNEXPECTED : i_ipPt->Save(nullptr, i_ipStream, i_ipDb);
}

HRESULT KvLoadDimRefPt(IStream* i_ipStream, IKvDataBase* i_ipDb, IKvDbRefPt* i_ipLive,
                       CKvLoadCommit& io_Commit) {
    return KvLoadSubObject<IKvDbRefPt>(i_ipLive, i_ipStream, i_ipDb, io_Commit);
}

HRESULT KvSaveDimPoint(IStream* i_ipStream, IXYZ* i_ipPt) {
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr)
        return E_NOINTERFACE;
    return i_ipPt == nullptr ? E_UNEXPECTED : i_ipPt->Save(filer);
}

HRESULT KvReadDimPoint(IStream* i_ipStream, CComPtr<IXYZ>& o_ipPt) {
    CComPtr<IKvFiler> filer = KvFilerOf(i_ipStream);
    if (filer == nullptr)
        return E_NOINTERFACE;
    // The old pointer is released first because its address is passed to the factory, which
    // overwrites it.
    o_ipPt.Release();
    const HRESULT hr = KvCreateMathObject(MoXYZ, &o_ipPt);
    return FAILED(hr) ? hr : o_ipPt->Load(filer);
}

HRESULT KvLoadDimPoint(IStream* i_ipStream, IXYZ* i_ipLive, CKvLoadCommit& io_Commit) {
    if (i_ipLive == nullptr)
        return E_UNEXPECTED;
    CComPtr<IXYZ> fresh;
    const HRESULT hr = KvReadDimPoint(i_ipStream, fresh);
    if (FAILED(hr))
        return hr;
    CComPtr<IXYZ> live(i_ipLive);
    // The captured smart pointers keep both points alive until the deferred step runs. The live
    // object stays in place and only takes new values.
    io_Commit.Defer([live, fresh] { live->PutIXYZ(fresh); });
    return S_OK;
}
