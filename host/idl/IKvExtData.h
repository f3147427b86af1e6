// Extension data of database objects: records (IKvExtDataObj with its value IKvExtDataValue, DoExtDataObj)
// that applications attach to an object under their application id, gathered per application in an
// IKvExtDataCollection, and all collections of one object in its IKvExtDataMgr (DoExtDataMgr). Conventions
// of collections as in IKvHostCollection.h.
//
// A record has a name (matched exactly, code unit by code unit, by FindByName) and one value of one type:
// nothing (VT_EMPTY, a new record), a 32-bit integer (VT_I4), a 16-bit integer (VT_I2), a boolean (VT_BOOL,
// -1 or 0), a double (VT_R8) or a text (VT_BSTR). A setter replaces the value and its type. An integer getter
// answers an integer or boolean value that fits its type (a boolean reads as -1 or 0), the double getter
// any number, the boolean getter any integer or boolean (nonzero is -1); other combinations and an empty
// value give DISP_E_TYPEMISMATCH with the output 0 (null for a text).
#pragma once

#include "host/idl/IKvHostCollection.h"
#include "platform/com/Bstr.h"
#include "platform/com/Dispatch.h"
#include "platform/com/Variant.h"

struct IStorage;
struct IStream;
struct IKvDataBase;

struct IKvExtDataObj : IDispatch {
    PRAVEL_UUID(IKvExtDataObj, "{FD873EDC-34D3-4B70-A68D-9CD7E6C122F9}");

    virtual HRESULT get_Name(BSTR* o_pbsName) = 0;
    // A null name is the empty name.
    virtual HRESULT put_Name(BSTR i_bsName) = 0;
    // A new record with the same name and value.
    virtual HRESULT Clone(IKvExtDataObj** o_ppObj) = 0;
    // The record's own record (little-endian): name (int32 count of UTF-16 code units, the units), value type
    // (int32, a VARTYPE), then the value: int32 for VT_I4, VT_I2 and VT_BOOL (-1 or 0), a double for VT_R8, a
    // text like the name for VT_BSTR, nothing for VT_EMPTY. Load refuses a short or damaged record, another
    // type or a 16-bit value out of range (E_FAIL; record unchanged, stream put back).
    virtual HRESULT Load(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) = 0;
    virtual HRESULT Save(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) = 0;
    virtual HRESULT GetClassID(CLSID* o_pClsid) = 0;

protected:
    ~IKvExtDataObj() = default;
};

struct IKvExtDataValue : IDispatch {
    PRAVEL_UUID(IKvExtDataValue, "{FAC2119A-D81C-4CDD-ACDA-DDA62570C48A}");

    virtual HRESULT GetValueType(VARTYPE* o_pvt) = 0;
    virtual HRESULT SetLongValue(LONG i_lValue) = 0;
    virtual HRESULT GetLongValue(LONG* o_plValue) = 0;
    // The 16-bit accessor; a flag written through it as 0xFFFF reads as TRUE through GetBoolValue.
    virtual HRESULT SetShortValue(SHORT i_sValue) = 0;
    virtual HRESULT GetShortValue(SHORT* o_psValue) = 0;
    // Any nonzero flag is stored as VARIANT_TRUE.
    virtual HRESULT SetBoolValue(VARIANT_BOOL i_vbValue) = 0;
    virtual HRESULT GetBoolValue(VARIANT_BOOL* o_pvbValue) = 0;
    virtual HRESULT SetDoubleValue(double i_dValue) = 0;
    virtual HRESULT GetDoubleValue(double* o_pdValue) = 0;
    // A null text is the empty text; the getter hands out a new BSTR.
    virtual HRESULT SetStringValue(BSTR i_bsValue) = 0;
    virtual HRESULT GetStringValue(BSTR* o_pbsValue) = 0;
    virtual HRESULT ClearValue() = 0;

protected:
    ~IKvExtDataValue() = default;
};

// The records of one application, in the order added.
struct IKvExtDataCollection : IKvHostCollection<IKvExtDataObj> {
    PRAVEL_UUID(IKvExtDataCollection, "{D718BA5C-9AF8-4A29-805A-749D4A446B63}");

    virtual HRESULT GetAppID(GUID* o_pAppId) = 0;
    // Removes the element that holds this very record; S_FALSE when there is none.
    virtual HRESULT RemoveItem(IKvExtDataObj* i_ipObj) = 0;
    // The first record of the name, with a reference; null and S_FALSE when there is none.
    virtual HRESULT FindByName(BSTR i_bsName, IKvExtDataObj** o_ppObj) = 0;

protected:
    ~IKvExtDataCollection() = default;
};

// The collections of one object, one per application id, in the order created.
struct IKvExtDataMgr : IDispatch {
    PRAVEL_UUID(IKvExtDataMgr, "{3A2D96F9-A79B-4529-A889-098842AB0105}");

    // Makes the application's collection when it has none (an existing one is kept: S_FALSE); hands it out
    // when o_ppColl is given.
    virtual HRESULT CreateKvExtDataCollection(GUID i_AppId, IKvExtDataCollection** o_ppColl) = 0;
    // S_FALSE when the application has no collection.
    virtual HRESULT RemoveKvExtDataCollection(GUID i_AppId) = 0;
    // E_FAIL (out null) when the application has no collection.
    virtual HRESULT GetKvExtDataCollection(GUID i_AppId, IKvExtDataCollection** o_ppColl) = 0;
    virtual HRESULT GetCollectionCount(LONG* o_plCount) = 0;
    // The application id of the collection at the zero-based index; E_INVALIDARG outside 0..count-1.
    virtual HRESULT GetAppIDAt(LONG i_lIndex, GUID* o_pAppId) = 0;
    virtual HRESULT RemoveAll() = 0;
    // A new manager with new collections of cloned records.
    virtual HRESULT Clone(IKvExtDataMgr** o_ppMgr) = 0;
    // The manager's own record: the number of collections (int32); per collection its application id (16
    // bytes, GUID memory order), its record count (int32) and each record's own record. Load reads the whole
    // record before it replaces the collections; a short or damaged record, or counts above the host's
    // limits, are refused (E_FAIL; manager unchanged, stream put back).
    virtual HRESULT Load(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) = 0;
    virtual HRESULT Save(IStorage* i_ipStorage, IStream* i_ipStream, IKvDataBase* i_ipDb) = 0;
    virtual HRESULT GetClassID(CLSID* o_pClsid) = 0;

protected:
    ~IKvExtDataMgr() = default;
};
