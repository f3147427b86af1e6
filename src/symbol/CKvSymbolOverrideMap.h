// CKvSymbolOverrideMap, the per-entity style overrides of the drafting symbols: an ordered map from a key to
// a value, walked in ascending key order, that replaces single properties of a symbol's style copy. Each
// symbol kind gives its key table (which keys hold a text style, a colour, a size or a flag); the map keeps
// every value in the form its key's kind asks for, so that every map can be written and read back:
//   text style  VT_UNKNOWN, a StyleRef that refers to the text style (a database object given is wrapped in
//               a new StyleRef; a StyleRef given is replaced by a new one to the same object)
//   colour      VT_UNKNOWN, an IKvColor (shared with the caller)
//   size        VT_R8, finite (any value that converts to a number)
//   flag        VT_BOOL, VARIANT_TRUE for any non-zero value, VARIANT_FALSE for zero, since the styles count
//               only -1 as set
//   short       VT_I2 (any number that converts to a 16-bit integer), a style's code
//   text        VT_BSTR (a string only), a font name
//   other keys  VT_I2, VT_I4, VT_R8 or VT_BOOL as given
// VT_EMPTY erases a key; every other value is refused (E_INVALIDARG) with the map unchanged. A map keeps one
// reference per object it holds.
//
// Every live map is registered, so that a map handed to another entity by its address (GetOverrideMap /
// SetOverrideMap) is followed only when the address names a live map of the same key table.
//
// Record (DbOverrideMapRecord), at the end of each symbol's own record: the entry count (int32), then per
// entry in ascending key order the key (int32) and its value: the StyleRef's own record for the text-style
// key, the colour's own record for a colour key, and for every other key the 16 bytes of the VARIANT's
// numeric form: the type (int16), three zero words, eight data bytes (the value little-endian, unused bytes
// zero); a text key writes the 16 bytes of type VT_BSTR with no data, then the string in the stream form
// (a 32-bit byte length that counts the terminator, the UTF-16 code units). Reading takes only those four
// types under number keys (the reserved words and unused bytes are not read) and fails on anything else; a
// key read twice keeps its first entry.
#pragma once

#include "host/idl/IKvDataBase.h"
#include "platform/com/CComVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/com/KvBlockPool.h"
#include "platform/com/Stream.h"

#include <map>
#include <span>

struct IKvColor;
struct IKvTxtStyle;

enum class eKvOverrideKind : BYTE {
    Number,    // a key outside the table
    TextStyle, // a text style held through a StyleRef
    Color,     // a colour object
    Size,      // a length, height or factor
    Flag,      // a 16-bit automation flag
    Short,     // a 16-bit code
    Text,      // a string, a font name
};

struct KvOverrideKey {
    LONG lKey;
    eKvOverrideKind eKind;
};

class CKvSymbolOverrideMap {
public:
    // The nodes come from the thread's kept blocks: a symbol inside a text sets its overrides at every
    // generation.
    using Entries = std::map<LONG, CComVariant, std::less<LONG>,
                             KvBlockPoolAllocator<std::pair<const LONG, CComVariant>>>;

    // The key table lives as long as the program (each symbol kind's constant table).
    explicit CKvSymbolOverrideMap(std::span<const KvOverrideKey> i_Keys);
    ~CKvSymbolOverrideMap();
    CKvSymbolOverrideMap(const CKvSymbolOverrideMap&) = delete;
    CKvSymbolOverrideMap& operator=(const CKvSymbolOverrideMap&) = delete;

    eKvOverrideKind KindOf(LONG i_lKey) const;

    HRESULT Set(LONG i_lKey, const VARIANT& i_Value);
    // A copy of the value into the cleared *o_pValue (nothing written for a null out-pointer); E_FAIL, out
    // value untouched, when the key has no entry.
    HRESULT Get(LONG i_lKey, VARIANT* o_pValue) const;
    bool Has(LONG i_lKey) const { return m_Entries.count(i_lKey) != 0; }
    void Clear();
    const Entries& Items() const { return m_Entries; }
    // Replaces the entries by those read from a record.
    void Replace(Entries&& i_Entries);

    LONG_PTR Address() const { return reinterpret_cast<LONG_PTR>(this); }
    // 0 empties the map; the map's own address changes nothing; the address of another live map of the same
    // key table copies its entries (objects shared); any other address is E_INVALIDARG, map unchanged.
    HRESULT CopyFromAddress(LONG_PTR i_lAddress);

    HRESULT Save(IStream* i_ipStream, IKvDataBase* i_ipDb) const;
    // Reads a record into o_Entries, checking every entry against the key table; the map is not changed.
    HRESULT Read(IStream* i_ipStream, IKvDataBase* i_ipDb, Entries& o_Entries) const;

    // The values as the style setters take them: a stored value read as its key's kind (false when it does
    // not convert or holds no object of the kind).
    static bool AsSize(const VARIANT& i_Value, double& o_dValue);
    static bool AsFlag(const VARIANT& i_Value, VARIANT_BOOL& o_vbValue);
    static bool AsShort(const VARIANT& i_Value, SHORT& o_sValue);
    static CComPtr<IKvColor> AsColor(const VARIANT& i_Value);
    // The text style the StyleRef refers to.
    static CComPtr<IKvTxtStyle> AsTextStyle(const VARIANT& i_Value);

private:
    HRESULT Normalised(LONG i_lKey, const VARIANT& i_Value, CComVariant& o_Value) const;

    std::span<const KvOverrideKey> m_Keys;
    Entries m_Entries;
};

// Size of a number entry's value in the record.
inline constexpr ULONG kKvOverrideNumberBytes = 16;
