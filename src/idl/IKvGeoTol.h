// IKvGeoTol, one row of a geometric tolerance (feature control) frame: a characteristic symbol, two tolerance
// cells of a value with a prefix and a postfix, and up to three datum references; and IKvGeoTolColl, the
// ordered rows of a frame, top to bottom. Rows are value objects without geometry: the frame entity reads,
// saves and loads them.
//
// Getters return E_INVALIDARG for a null out-pointer. String getters hand out a new string (never null); a
// put stores the string up to its first null character, a null string as the empty string.
#pragma once

#include "platform/com/Bstr.h"
#include "platform/com/Guid.h"
#include "src/idl/IKvListCollection.h"
#include "src/idl/PravelCoClasses.h"

struct IStorage;
struct IStream;
struct IKvDataBase;

// The characteristic symbols (eGeoTolSymbolCode): 0 to 13 the fourteen symbols, 14 none.
inline constexpr LONG kGeoTolSymbolCount = 14;
inline constexpr LONG kGeoTolNoSymbol = 14;

struct IKvGeoTol : IDispatch {
    PRAVEL_UUID(IKvGeoTol, "{82C6A9F0-A9F2-40A9-9358-2E4DE86A1BB7}");

    // Stored unchecked.
    virtual HRESULT get_Symbol(LONG* o_plSymbol) = 0;
    virtual HRESULT put_Symbol(LONG i_lSymbol) = 0;
    virtual HRESULT get_ToleVal1(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_ToleVal1(BSTR i_bsValue) = 0;
    virtual HRESULT get_TolePrefix1(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_TolePrefix1(BSTR i_bsValue) = 0;
    virtual HRESULT get_TolePostfix1(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_TolePostfix1(BSTR i_bsValue) = 0;
    virtual HRESULT get_Datum1(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_Datum1(BSTR i_bsValue) = 0;
    virtual HRESULT get_Datum2(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_Datum2(BSTR i_bsValue) = 0;
    virtual HRESULT get_Datum3(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_Datum3(BSTR i_bsValue) = 0;
    virtual HRESULT get_ToleVal2(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_ToleVal2(BSTR i_bsValue) = 0;
    virtual HRESULT get_TolePrefix2(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_TolePrefix2(BSTR i_bsValue) = 0;
    virtual HRESULT get_TolePostfix2(BSTR* o_pbsValue) = 0;
    virtual HRESULT put_TolePostfix2(BSTR i_bsValue) = 0;
    // The row record: Symbol (int32), then ToleVal1, TolePrefix1, TolePostfix1, ToleVal2, TolePrefix2,
    // TolePostfix2, Datum1, Datum2, Datum3 as strings in the stream form. The storage and the database are
    // not read. Load reads the whole record before the row takes any of it: a short or damaged record fails
    // (E_FAIL for too few bytes), the row stays as it was and the stream goes back to the record's start.
    virtual HRESULT Save(IStorage* i_pStg, IStream* i_pStm, IKvDataBase* i_pDataBase) = 0;
    virtual HRESULT Load(IStorage* i_pStg, IStream* i_pStm, IKvDataBase* i_pDataBase) = 0;
    // The ten values of the other row through its getters.
    virtual HRESULT CopyFrom(IKvGeoTol* i_ipGeoTol) = 0;
    // A new row (the host's DoGeoTol) with this row's values; E_FAIL and null when none can be made.
    virtual HRESULT Clone(IKvGeoTol** o_ippGeoTol) = 0;

protected:
    ~IKvGeoTol() = default;
};

struct IKvGeoTolColl : IKvListCollection<IKvGeoTolColl, IKvGeoTol> {
    PRAVEL_UUID(IKvGeoTolColl, "{72F5141F-60CF-4B46-A8BE-40226F757C80}");

protected:
    ~IKvGeoTolColl() = default;
};

inline constexpr CLSID CLSID_KvGeoTol = pravel::idl::CoClassId(u"KvGeoTol");
inline constexpr CLSID CLSID_KvGeoTolColl = pravel::idl::CoClassId(u"KvGeoTolColl");
