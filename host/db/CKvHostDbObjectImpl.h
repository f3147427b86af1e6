// CKvHostDbObjectImpl<T>, the database-object side (IKvDbObject, IKvDisplay) of host objects that are not
// drawn: styles, layers, line types. It keeps the identity record, the status bits and the owner, copies and
// clones through the class's record, and saves and loads that record. What such an object does not do
// (drawing, boxes, extension data, group codes, triggers, regeneration) answers E_NOTIMPL.
//
// The class T supplies its data as a plain struct and the field form of it:
//   struct HostFields { ... };  HostFields m_Fields;
//   static const CLSID& HostClassID();
//   static void WriteHostFields(const HostFields&, CKvRecordWriter&);
//   static bool ReadHostFields(CKvRecordReader&, HostFields&);   // false for a short or damaged field
//
// The record (little-endian), the same header as every database object record of the drawing:
//   class id (16 bytes, GUID memory order); id value (int32); owner's id value or 0 (int32); flag byte 1;
//   data length n (int32); n bytes of the class's fields.
// Save writes only an object with status 0x40000000 (valid); otherwise nothing, S_FALSE. Load refuses
// (E_FAIL; object unchanged, stream put back) a short record, another class id or flag byte, a length above
// kKvMaxRecordDataBytes, damaged fields or fields shorter than the length. The id values of the header are
// not applied: identities are restored by the host (SetID, then CPIDManager::SetSelfPID).
//
// Identity: the record is created with id 0 and this object as its object, and deleted with the object. The
// owner identity is not owned; the owner (the object's table) outlives its members. Validate, like
// SetHighlight, takes any nonzero flag as TRUE.
#pragma once

#include "host/db/KvHostRecord.h"
#include "host/dorrin/CKvObjectIdentity.h"
#include "host/dorrin/CPIDManager.h"
#include "host/idl/IKvDbObject.h"

#include <utility>
#include <vector>

// The field bytes of a host object's record, through which CopyFrom copies between two objects of one class.
struct IKvHostDbData : IUnknown {
    PRAVEL_UUID(IKvHostDbData, "{7293DF72-D1A6-4244-8B28-120F5A21F741}");
    virtual HRESULT GetHostData(std::vector<BYTE>* o_pData) = 0;

protected:
    ~IKvHostDbData() = default;
};

inline constexpr LONG kKvStatusValid = 0x40000000;
inline constexpr LONG kKvStatusModified = 0x10000000;
inline constexpr LONG kKvStatusNothingDeduced = 0x08000000;
inline constexpr LONG kKvStatusHighlighted = 0x04000000;

// The helpers the template shares.
HRESULT KvSaveHostRecord(IStream* i_ipStream, const CLSID& i_Clsid, const PID& i_Self, const PID* i_pOwner,
                         const CKvRecordWriter& i_Fields);
// Reads the header and the data block into o_Data; on failure the stream is put back (through io_In).
HRESULT KvLoadHostRecord(CKvStreamRecordIn& io_In, const CLSID& i_Clsid, std::vector<BYTE>& o_Data);
// A new object of the class, through the host's factory, else CoCreateInstance.
HRESULT KvCreateDbObjectByClsid(const CLSID& i_Clsid, IKvDbObject** o_ppObj);
bool KvIsSameObject(IUnknown* i_ipA, IUnknown* i_ipB);

// The interface entries every class on this base lists after its own interfaces; Itf is the interface its
// IDispatch is reached through.
#define PRAVEL_HOST_DB_OBJECT_ENTRIES(Itf)                                                                   \
    COM_INTERFACE_ENTRY(IKvDbObject)                                                                         \
    COM_INTERFACE_ENTRY(IKvDisplay)                                                                          \
    COM_INTERFACE_ENTRY(IKvHostDbData)                                                                       \
    COM_INTERFACE_ENTRY2(IDispatch, Itf)

// TItf is the interface the object's IKvDbObject side is reached through: IKvDbObject itself, or one derived
// from it (IKvDbEntity for the host's entities, whose base CKvHostEntityImpl builds on this one).
template <class T, class TItf = IKvDbObject>
class CKvHostDbObjectImpl : public IDispatchImpl<TItf>, public IKvHostDbData, protected CKvObjectIdentity {
public:
    CKvHostDbObjectImpl() { m_pPID->m_pObject = static_cast<IKvDbObject*>(this); }
    CKvHostDbObjectImpl(const CKvHostDbObjectImpl&) = delete;
    CKvHostDbObjectImpl& operator=(const CKvHostDbObjectImpl&) = delete;

    // IKvDisplay: nothing of it is drawn or boxed.
    HRESULT Draw(IKvGiDevice*) override { return E_NOTIMPL; }
    HRESULT Drag(IKvGiDevice*) override { return E_NOTIMPL; }
    HRESULT DrawDyn(IKvGiDevice*) override { return E_NOTIMPL; }
    HRESULT Rollover(IKvGiDevice*) override { return E_NOTIMPL; }
    HRESULT Plot(IKvGiDevice*) override { return E_NOTIMPL; }
    HRESULT Highlight(IKvGiDevice*) override { return E_NOTIMPL; }
    HRESULT SetHighlight(BOOL i_bHighlight) override {
        return i_bHighlight ? SetStatus(kKvStatusHighlighted) : ClearStatus(kKvStatusHighlighted);
    }
    HRESULT IsInBox(IMatrix*, IBox*, BOOL*, double*) override { return E_NOTIMPL; }
    HRESULT IsIntWithBox(IMatrix*, IBox*, BOOL*, double*) override { return E_NOTIMPL; }
    HRESULT IsOutBox(IMatrix*, IBox*, BOOL*) override { return E_NOTIMPL; }
    HRESULT Union(IBox*) override { return E_NOTIMPL; }
    HRESULT GetBox(IBox** o_ppBox) override { return NotImplemented(o_ppBox); }
    HRESULT GetBoxCoord(double*, double*, double*, double*) override { return E_NOTIMPL; }
    HRESULT SetBox(IBox*) override { return E_NOTIMPL; }
    HRESULT SetBoxCoord(double, double, double, double) override { return E_NOTIMPL; }
    HRESULT CalBox() override { return E_NOTIMPL; }
    HRESULT Regenerate(IKvGiDevice*) override { return E_NOTIMPL; }
    HRESULT EscapeDrawAttrib(BOOL) override { return E_NOTIMPL; }
    HRESULT CanbeUnion(IKvGiDevice*, BOOL*) override { return E_NOTIMPL; }

    // Persistence.
    HRESULT Load(IStorage*, IStream* i_ipStream, IKvDataBase*) override {
        CKvStreamRecordIn in(i_ipStream);
        std::vector<BYTE> data;
        HRESULT hr = KvLoadHostRecord(in, T::HostClassID(), data);
        if (FAILED(hr))
            return hr;
        return TakeFields(data) ? S_OK : in.Fail(E_FAIL);
    }
    HRESULT Save(IStorage*, IStream* i_ipStream, IKvDataBase*) override {
        if (i_ipStream == nullptr)
            return E_POINTER;
        if (!m_pPID->JudgeStatus(kKvStatusValid))
            return S_FALSE;
        CKvRecordWriter fields;
        T::WriteHostFields(Self().m_Fields, fields);
        return KvSaveHostRecord(i_ipStream, T::HostClassID(), *m_pPID, m_pOwnerPID, fields);
    }
    HRESULT GetClassID(CLSID* o_pClsid) override {
        if (o_pClsid == nullptr)
            return E_POINTER;
        *o_pClsid = T::HostClassID();
        return S_OK;
    }

    // Identity and owner.
    HRESULT GetPID(PID** o_ppPID) override { return Out(o_ppPID, m_pPID); }
    HRESULT SetPID(PID* i_pPID) override { return SetIdentityPID(i_pPID, static_cast<IKvDbObject*>(this)); }
    HRESULT GetOwnerPID(PID** o_ppPID) override { return Out(o_ppPID, m_pOwnerPID); }
    HRESULT SetOwnerPID(PID* i_pPID) override {
        m_pOwnerPID = i_pPID;
        return S_OK;
    }
    HRESULT SetOwner(IKvDbObject* i_ipOwner) override { return SetIdentityOwner(i_ipOwner); }
    HRESULT GetOwner(IKvDbObject** o_ppOwner) override { return GetIdentityOwner(o_ppOwner); }
    HRESULT SetID(LONG i_lID) override {
        m_pPID->m_lID = i_lID;
        return S_OK;
    }
    HRESULT GetID(LONG* o_plID) override { return Out(o_plID, m_pPID->m_lID); }
    HRESULT SetOwnerID(LONG i_lID) override { return SetIdentityOwnerID(i_lID); }
    HRESULT GetOwnerID(LONG* o_plID) override { return GetIdentityOwnerID(o_plID); }
    HRESULT JudgeSame(IKvDbObject* i_ipObj, BOOL* o_pbSame) override {
        if (o_pbSame == nullptr)
            return E_POINTER;
        *o_pbSame = KvIsSameObject(i_ipObj, m_pPID->m_pObject) ? TRUE : FALSE;
        return S_OK;
    }
    HRESULT GetDataBase(IKvDataBase** o_ppDb) override { return NotImplemented(o_ppDb); }

    // Status.
    HRESULT SetStatus(LONG i_lStatus) override {
        m_pPID->SetStatus(i_lStatus);
        return S_OK;
    }
    HRESULT GetStatus(LONG* o_plStatus) override { return Out(o_plStatus, m_pPID->m_lStatus); }
    HRESULT JudgeStatus(LONG i_lStatus, BOOL* o_pbHas) override {
        return Out(o_pbHas, m_pPID->JudgeStatus(i_lStatus) ? TRUE : FALSE);
    }
    HRESULT ClearStatus(LONG i_lStatus) override {
        m_pPID->ClearStatus(i_lStatus);
        return S_OK;
    }
    HRESULT Validate(BOOL i_bValid, IKvDbObjColl*) override {
        return i_bValid ? SetStatus(kKvStatusValid) : ClearStatus(kKvStatusValid);
    }
    // As every database object: the bits go to the identity and to the owner, unless the identity has them or
    // is invalid.
    HRESULT DiffuseStatus(LONG i_lStatus) override {
        if (m_pPID->JudgeStatus(i_lStatus) || m_pPID->m_lID == -1)
            return S_OK;
        m_pPID->SetStatus(i_lStatus);
        if (m_pOwnerPID != nullptr && m_pOwnerPID->m_pObject != nullptr)
            m_pOwnerPID->m_pObject->SetStatus(i_lStatus);
        return S_OK;
    }
    // The object has no relations, so deducing the modified bit from them finds nothing.
    HRESULT DeduceStatus(LONG i_lStatus) override {
        if (i_lStatus == kKvStatusModified && !m_pPID->JudgeStatus(kKvStatusModified) &&
            !m_pPID->JudgeStatus(kKvStatusNothingDeduced))
            return SetStatus(kKvStatusNothingDeduced);
        return S_OK;
    }
    HRESULT IsDirectRelateTo(LONG, IKvDbObject*, BOOL* o_pbRelate) override { return Out(o_pbRelate, FALSE); }
    HRESULT GetRelations(LONG, IKvDbReltnColl*) override { return S_OK; }
    HRESULT UpdateRelation(LONG_PTR, IKvDataBase*) override { return S_OK; }

    // Copying: a clone is made by class id, takes this object's id value (SetObjSelfID), its data (CopyFrom)
    // and owner, and is registered (SetSelfPID), which gives it an id of its own.
    HRESULT Clone(IKvDbObject** o_ppClone) override {
        if (o_ppClone == nullptr)
            return E_POINTER;
        *o_ppClone = nullptr;
        IKvDbObject* clone = nullptr;
        HRESULT hr = KvCreateDbObjectByClsid(T::HostClassID(), &clone);
        if (FAILED(hr))
            return hr;
        LONG id = m_pPID->m_lID;
        CPIDManager::SetObjSelfID(clone, id);
        hr = clone->CopyFrom(static_cast<IKvDbObject*>(this));
        if (hr != S_OK) {
            clone->Release();
            return FAILED(hr) ? hr : E_FAIL;
        }
        const bool owned = m_pOwnerPID != nullptr && m_pOwnerPID->m_lID != 0;
        clone->SetOwner(owned ? m_pOwnerPID->m_pObject : nullptr);
        CPIDManager::SetSelfPID(clone);
        *o_ppClone = clone;
        return S_OK;
    }
    HRESULT DeepClone(IKvDbObject** o_ppClone) override { return Clone(o_ppClone); }
    // Takes the source's data (not its identity, status or owner); S_FALSE, nothing changed, for a source of
    // another class.
    HRESULT CopyFrom(IKvDbObject* i_ipSource) override {
        if (i_ipSource == nullptr)
            return E_INVALIDARG;
        if (KvIsSameObject(i_ipSource, static_cast<IKvDbObject*>(this)))
            return S_OK;
        CLSID clsid{};
        IKvHostDbData* source = nullptr;
        if (FAILED(i_ipSource->GetClassID(&clsid)) || clsid != T::HostClassID() ||
            FAILED(i_ipSource->QueryInterface(&source)))
            return S_FALSE;
        std::vector<BYTE> data;
        HRESULT hr = source->GetHostData(&data);
        source->Release();
        if (FAILED(hr))
            return hr;
        return TakeFields(data) ? S_OK : E_FAIL;
    }

    // Extension data: not kept by these objects.
    HRESULT AddExtDataColl(GUID) override { return E_NOTIMPL; }
    HRESULT RemoveExtDataColl(GUID) override { return E_NOTIMPL; }
    HRESULT GetExtDataColl(GUID, IKvExtDataCollection** o_ppColl) override {
        return NotImplemented(o_ppColl);
    }
    HRESULT AddExtDataObj(GUID, IKvExtDataObj*) override { return E_NOTIMPL; }
    HRESULT RemoveExtDataObj(GUID, IKvExtDataObj*) override { return E_NOTIMPL; }
    HRESULT GetExtDataObj(GUID, BSTR, IKvExtDataObj** o_ppObj) override { return NotImplemented(o_ppObj); }
    HRESULT ClearExtData() override { return S_OK; }
    HRESULT GetExtDataMgr(IKvExtDataMgr** o_ppMgr) override {
        return Out(o_ppMgr, static_cast<IKvExtDataMgr*>(nullptr));
    }
    HRESULT SetExtDataMgr(IKvExtDataMgr*) override { return E_NOTIMPL; }

    // Group codes: these objects carry no entity attributes.
    HRESULT GetObjGroupCodes(SAFEARRAY** o_ppCodes) override { return NotImplemented(o_ppCodes); }
    HRESULT GetGroupCode(LONG, IKvGroupCode** o_ppValue) override { return NotImplemented(o_ppValue); }
    HRESULT GetGroupCodeDesc(LONG, BSTR*) override { return E_NOTIMPL; }

    // Options and triggers.
    HRESULT GetObjectType(BYTE* o_pbyType) override { return Out(o_pbyType, BYTE{1}); }
    HRESULT GetMergeOption(LONG* o_plOption) override { return Out(o_plOption, LONG{1}); }
    HRESULT SetOptionAllowed(LONG, BOOL) override { return S_OK; }
    HRESULT GetOptionAllowed(LONG, BOOL* o_pbAllowed) override { return Out(o_pbAllowed, TRUE); }
    HRESULT SetOptionAllowedValue(LONG) override { return S_OK; }
    HRESULT GetOptionAllowedValue(LONG* o_plValue) override { return Out(o_plValue, LONG{-1}); }
    HRESULT SetObjTrigger(IKvDbObjectTigger*) override { return E_NOTIMPL; }
    HRESULT GetObjTrigger(IKvDbObjectTigger** o_ppTrigger) override { return NotImplemented(o_ppTrigger); }
    HRESULT AssertValid() override { return S_OK; }
    HRESULT Update(LONG* o_plDone) override {
        if (o_plDone != nullptr)
            *o_plDone = 0;
        return E_NOTIMPL;
    }

    // IKvHostDbData.
    HRESULT GetHostData(std::vector<BYTE>* o_pData) override {
        if (o_pData == nullptr)
            return E_POINTER;
        CKvRecordWriter fields;
        T::WriteHostFields(Self().m_Fields, fields);
        *o_pData = fields.Data();
        return S_OK;
    }

protected:
    T& Self() { return static_cast<T&>(*this); }

    // Reads the whole field block; the object changes only when every field was read and nothing is left
    // over.
    bool TakeFields(const std::vector<BYTE>& i_Data) {
        CKvRecordReader r(i_Data);
        typename T::HostFields fields;
        if (!T::ReadHostFields(r, fields) || !r.AtEnd())
            return false;
        Self().m_Fields = std::move(fields);
        return true;
    }

protected:
    template <class P>
    static HRESULT NotImplemented(P** o_ppOut) {
        if (o_ppOut != nullptr)
            *o_ppOut = nullptr;
        return E_NOTIMPL;
    }
};
