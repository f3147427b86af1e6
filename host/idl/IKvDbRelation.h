// IKvDbRelation, a relation of a database object to other objects (style references, reference points):
// copying, its own record in the stream, its own status bits, and its relation type.
#pragma once

#include "platform/com/Dispatch.h"

struct IStorage;
struct IStream;
struct IKvDataBase;
struct IKvDbObject;

struct IKvDbRelation : IDispatch {
    PRAVEL_UUID(IKvDbRelation, "{92C888C7-E8EB-4A76-B178-169C095AD988}");

    // Takes over the source's relation data (what it refers to, its type); the relation keeps its own
    // identity and status. S_FALSE, nothing changed, for a source of another kind.
    virtual HRESULT CopyFrom(IKvDbRelation* i_ipSource) = 0;
    virtual HRESULT Clone(IKvDbRelation** o_ppClone) = 0;

    // The relation's own record; the storage may be null.
    virtual HRESULT Load(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) = 0;
    virtual HRESULT Save(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) = 0;
    virtual HRESULT GetClassID(CLSID* o_pClsid) = 0;

    // Status bits of the relation itself.
    virtual HRESULT SetStatus(LONG i_lStatus) = 0;
    virtual HRESULT ClearStatus(LONG i_lStatus) = 0;
    // Takes the bits when the related objects carry them (0x10000000: modified).
    virtual HRESULT DeduceStatus(LONG i_lStatus) = 0;
    virtual HRESULT JudgeStatus(LONG i_lStatus, BOOL* o_pbHas) = 0;
    virtual HRESULT DiffuseStatus(LONG i_lStatus) = 0;
    // *o_pbRelate becomes -1 when the relation refers to the object, else 0 (callers test for -1).
    virtual HRESULT IsDirectRelateTo(IKvDbObject* i_ipObj, BOOL* o_pbRelate) = 0;
    // Rebinds after objects got new ids: i_lpIdMap is 0 or points at a KvIdMap (host/dorrin/CPIDManager.h).
    virtual HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) = 0;

    virtual HRESULT get_RelnType(LONG* o_plType) = 0;
    virtual HRESULT put_RelnType(LONG i_lType) = 0;

protected:
    ~IKvDbRelation() = default;
};
