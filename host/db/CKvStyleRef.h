// CKvStyleRef, the host's style reference (StyleRef): a relation that refers to one database object and holds
// a reference to it.
//
// Its record (8 bytes, little-endian): the relation type (int32), then the id value of the referenced object
// (int32; 0 for none). Load takes the referenced object from the identity table (CPIDManager::FindPID) when
// an object of that id is registered; otherwise the id is kept, GetRefObj answers S_FALSE, and UpdateRelation
// resolves it later. An object is only found again by an id it was registered under, so a style a record
// should refer to is registered (SetSelfPID) before the record is written. Load refuses a short record
// (E_FAIL; reference unchanged, stream put back).
//
// Status: the relation keeps status bits of its own. DeduceStatus(bits) first lets the referenced object
// deduce them and then takes the bits when the object carries them; SetStatus, ClearStatus and DiffuseStatus
// act on the relation alone, since the referenced object is shared by every object that refers to it. A new
// reference has relation type 0x40000000 (a style reference) and status 0.
#pragma once

#include "host/idl/StyleRef.h"
#include "host/kv/CKvHostObjectRoot.h"
#include "platform/com/ComPtr.h"

inline constexpr LONG kKvRelnTypeStyleRef = 0x40000000;

class CKvStyleRef : public CKvHostObjectRoot, public IDispatchImpl<StyleRef> {
public:
    BEGIN_COM_MAP(CKvStyleRef)
    COM_INTERFACE_ENTRY(StyleRef)
    COM_INTERFACE_ENTRY(IKvDbRelation)
    COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    HRESULT SetRefObj(IKvDbObject* i_ipObj) override;
    HRESULT GetRefObj(IKvDbObject** o_ppObj) override;
    HRESULT GetRefID(LONG* o_plID) override;

    HRESULT CopyFrom(IKvDbRelation* i_ipSource) override;
    HRESULT Clone(IKvDbRelation** o_ppClone) override;
    HRESULT Load(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT Save(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) override;
    HRESULT GetClassID(CLSID* o_pClsid) override;
    HRESULT SetStatus(LONG i_lStatus) override;
    HRESULT ClearStatus(LONG i_lStatus) override;
    HRESULT DeduceStatus(LONG i_lStatus) override;
    HRESULT JudgeStatus(LONG i_lStatus, BOOL* o_pbHas) override;
    HRESULT DiffuseStatus(LONG i_lStatus) override;
    HRESULT IsDirectRelateTo(IKvDbObject* i_ipObj, BOOL* o_pbRelate) override;
    // With a map that lists the referenced id, the id is replaced by its new id. Then, when the id changed or
    // no object is referenced yet, the object registered under the id becomes the referenced one (none when
    // no such object is registered: the id is kept).
    HRESULT UpdateRelation(LONG_PTR i_lpIdMap, IKvDataBase* i_ipDb) override;
    HRESULT get_RelnType(LONG* o_plType) override;
    HRESULT put_RelnType(LONG i_lType) override;

    // The record's two values, read (ReadFixed: on failure the stream is back where it was) and written
    // without a reference, for an owner that holds a reference only once it has something to refer to.
    static HRESULT ReadRecord(IStream* i_ipStream, LONG& o_lType, LONG& o_lID);
    static HRESULT WriteRecord(IStream* i_ipStream, LONG i_lType, LONG i_lID);
    // The values this reference's record carries.
    void GetRecord(LONG& o_lType, LONG& o_lID) const;
    // What Load makes of a record: its relation type, and the object registered under its id (or that id
    // kept to be resolved later).
    void TakeRecord(LONG i_lType, LONG i_lID);
    // This reference made what a new one that loaded the record is: TakeRecord, and status 0.
    void RenewAsRecord(LONG i_lType, LONG i_lID);

private:
    // The referenced object, or the id of one not found yet (0 when the reference is empty).
    void Refer(IKvDbObject* i_ipObj, LONG i_lPendingID);
    LONG RefID() const;
    void Resolve(LONG i_lID);

    CComPtr<IKvDbObject> m_ipObj;
    LONG m_lPendingID = 0;
    LONG m_lRelnType = kKvRelnTypeStyleRef;
    LONG m_lStatus = 0;
};
