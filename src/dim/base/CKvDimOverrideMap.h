// CKvDimOverrideMap, a dimension's own deviations from its dimension style: an ordered map from an override
// key (eDimOverrideKey) to a value, iterated in ascending key order.
//
// Invariant, kept by Set for every key it is given and checked when a record is read:
// - key 1 holds a StyleRef (VT_UNKNOWN) that refers to the text style; keys 19, 20 and 22 hold colour objects
//   (IKvColor, VT_UNKNOWN);
// - the other keys of the table hold their property's type (VT_R8 for lengths and scales, VT_I2 for codes
//   and flags, VT_BSTR for texts); keys outside the table (and 16) hold any value the variant stream form can
//   write, never an object.
// So every map can be written and read back. The map owns its values (one reference per object).
//
// A map can be handed to another dimension by its address (GetOverrideMap / SetOverrideMap); every live map
// is registered, so that an address that names no live map is refused rather than followed.
//
// Record of the map (inside the dimension's record): the entry count (int32), then per entry the key (int32)
// and its value: the StyleRef's or the colour's own record for the object keys, else the variant stream form.
#pragma once

#include "host/idl/IKvDataBase.h"
#include "platform/com/CComVariant.h"
#include "platform/com/Stream.h"

#include <map>

struct IKvDimStyle;

class CKvDimOverrideMap {
public:
    using Entries = std::map<LONG, CComVariant>;

    CKvDimOverrideMap();
    ~CKvDimOverrideMap();
    CKvDimOverrideMap(const CKvDimOverrideMap&) = delete;
    CKvDimOverrideMap& operator=(const CKvDimOverrideMap&) = delete;

    // VT_EMPTY erases the key. An object for key 1 is wrapped in a new StyleRef that refers to it (a StyleRef
    // given is replaced by a new one to the same object); a colour key takes an IKvColor; every other key
    // takes a value converted to its type. E_INVALIDARG, map unchanged, for a value that cannot be.
    HRESULT Set(LONG i_lKey, const VARIANT& i_Value);
    // A copy of the value; E_FAIL when the key has no entry.
    HRESULT Get(LONG i_lKey, VARIANT* o_pValue) const;
    void Clear() { m_Entries.clear(); }
    const Entries& Items() const { return m_Entries; }
    // Takes entries read from a record (kept where the map already holds the key).
    void Merge(Entries&& i_Entries);

    // The other map's entries; with i_bCloneObjects the StyleRef and colour objects are cloned, so that the
    // two maps share none. Copying the map onto itself changes nothing.
    HRESULT CopyFrom(const CKvDimOverrideMap& i_Other, bool i_bCloneObjects);
    // The live map at the address, or null.
    static const CKvDimOverrideMap* FromAddress(LONG_PTR i_lAddress);
    LONG_PTR Address() const { return reinterpret_cast<LONG_PTR>(this); }

    // Applies every entry to the style through its setter, converting the value to the setter's type.
    HRESULT ApplyTo(IKvDimStyle* io_ipStyle) const;
    // Clears the map, then records every property in which the new style differs from the old.
    HRESULT RecordDifferences(IKvDimStyle* i_ipOld, IKvDimStyle* i_ipNew);

    HRESULT Save(IStream* i_ipStream, IKvDataBase* i_ipDb) const;
    // Reads a map's record into o_Entries, checking every entry against the invariant.
    static HRESULT Read(IStream* i_ipStream, IKvDataBase* i_ipDb, Entries& o_Entries);

    // The type the key's entries hold (VT_UNKNOWN for the object keys, VT_EMPTY for keys of no property).
    static VARTYPE KeyType(LONG i_lKey);

private:
    Entries m_Entries;
};

// At most this many entries are read from a record: the table has 31 keys.
inline constexpr LONG kMaxDimOverrideEntries = 1 << 12;
