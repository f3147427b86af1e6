#include "src/symbol/CKvSymbolOverrideMap.h"

#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/StyleRef.h"
#include "platform/com/LibraryLock.h"
#include "platform/com/StreamIo.h"
#include "src/entity/KvEntityRecord.h"
#include "src/entity/KvHostObjects.h"
#include "src/symbol/KvSymbolRecord.h"

#include <array>
#include <bit>
#include <cmath>
#include <unordered_map>

namespace {

// The maps alive in the process, by address, with their key tables.
std::unordered_map<LONG_PTR, const CKvSymbolOverrideMap*>& LiveMaps() {
    static std::unordered_map<LONG_PTR, const CKvSymbolOverrideMap*> maps;
    return maps;
}

IUnknown* ObjectOf(const VARIANT& i_Value) {
    return i_Value.vt == VT_UNKNOWN    ? i_Value.punkVal
           : i_Value.vt == VT_DISPATCH ? static_cast<IUnknown*>(i_Value.pdispVal)
                                       : nullptr;
}

bool IsNumberType(VARTYPE i_vt) {
    return i_vt == VT_I2 || i_vt == VT_I4 || i_vt == VT_R8 || i_vt == VT_BOOL;
}

// A new StyleRef to the database object (the object a given StyleRef refers to).
HRESULT NewStyleRefTo(IUnknown* i_ipObj, CComVariant& o_Value) {
    CComPtr<IKvDbObject> target;
    CComPtr<StyleRef> given;
    if (SUCCEEDED(i_ipObj->QueryInterface(&given)) && given != nullptr)
        given->GetRefObj(&target);
    else
        i_ipObj->QueryInterface(&target);
    if (target == nullptr)
        return E_INVALIDARG;
    CComPtr<StyleRef> ref;
    HRESULT hr = KvCreateDbObject(DoStyleRef, &ref);
    if (SUCCEEDED(hr))
        hr = ref->SetRefObj(target);
    if (FAILED(hr))
        return hr;
    o_Value = static_cast<IUnknown*>(ref.p);
    return S_OK;
}

// The 16 bytes of a number entry.
std::array<BYTE, kKvOverrideNumberBytes> NumberBytes(const VARIANT& i_Value) {
    std::array<BYTE, kKvOverrideNumberBytes> bytes{};
    bytes[0] = static_cast<BYTE>(i_Value.vt & 0xFF);
    bytes[1] = static_cast<BYTE>(i_Value.vt >> 8);
    ULONGLONG data = 0;
    std::size_t width = 0;
    switch (i_Value.vt) {
    case VT_I2:
        data = static_cast<USHORT>(i_Value.iVal);
        width = 2;
        break;
    case VT_BOOL:
        data = static_cast<USHORT>(i_Value.boolVal);
        width = 2;
        break;
    case VT_I4:
        data = static_cast<ULONG>(i_Value.lVal);
        width = 4;
        break;
    default:
        data = std::bit_cast<ULONGLONG>(i_Value.dblVal);
        width = 8;
        break;
    }
    for (std::size_t i = 0; i < width; ++i)
        bytes[8 + i] = static_cast<BYTE>(data >> (8 * i));
    return bytes;
}

HRESULT ReadNumber(IStream* i_ipStream, CComVariant& o_Value) {
    std::array<BYTE, kKvOverrideNumberBytes> bytes{};
    const HRESULT hr = pravel::com::ReadExact(i_ipStream, bytes.data(), kKvOverrideNumberBytes);
    if (FAILED(hr))
        return hr;
    const auto vt = static_cast<VARTYPE>(pravel::com::ReadLittleEndian(bytes.data(), 2));
    const BYTE* data = bytes.data() + 8;
    switch (vt) {
    case VT_I2:
        o_Value = static_cast<SHORT>(pravel::com::ReadLittleEndian(data, 2));
        return S_OK;
    case VT_BOOL:
        o_Value.Clear();
        o_Value.vt = VT_BOOL;
        o_Value.boolVal = static_cast<VARIANT_BOOL>(pravel::com::ReadLittleEndian(data, 2));
        return S_OK;
    case VT_I4:
        o_Value = static_cast<LONG>(static_cast<ULONG>(pravel::com::ReadLittleEndian(data, 4)));
        return S_OK;
    case VT_R8:
        o_Value = std::bit_cast<double>(pravel::com::ReadLittleEndian(data, 8));
        return S_OK;
    default:
        // Anything else would be an address or a handle of the process that wrote it.
        return E_FAIL;
    }
}

// A text entry: the header of type VT_BSTR, then the string.
HRESULT ReadText(IStream* i_ipStream, CComVariant& o_Value) {
    std::array<BYTE, kKvOverrideNumberBytes> bytes{};
    HRESULT hr = pravel::com::ReadExact(i_ipStream, bytes.data(), kKvOverrideNumberBytes);
    if (FAILED(hr))
        return hr;
    if (pravel::com::ReadLittleEndian(bytes.data(), 2) != VT_BSTR)
        return E_FAIL;
    std::u16string text;
    if (FAILED(hr = KvReadSymbolString(i_ipStream, text)))
        return hr;
    o_Value = text.c_str();
    return S_OK;
}

template <class Q>
HRESULT ReadObject(LONG i_lNumber, IStream* i_ipStream, IKvDataBase* i_ipDb, CComVariant& o_Value) {
    CComPtr<Q> obj;
    HRESULT hr = KvCreateDbObject(i_lNumber, &obj);
    if (SUCCEEDED(hr))
        hr = obj->Load(nullptr, i_ipStream, i_ipDb);
    if (FAILED(hr))
        return hr;
    o_Value = static_cast<IUnknown*>(obj.p);
    return S_OK;
}

} // namespace

CKvSymbolOverrideMap::CKvSymbolOverrideMap(std::span<const KvOverrideKey> i_Keys) : m_Keys(i_Keys) {
    const CKvLibraryLock lock;
    LiveMaps().emplace(Address(), this);
}

CKvSymbolOverrideMap::~CKvSymbolOverrideMap() {
    const CKvLibraryLock lock;
    LiveMaps().erase(Address());
}

eKvOverrideKind CKvSymbolOverrideMap::KindOf(LONG i_lKey) const {
    for (const KvOverrideKey& key : m_Keys)
        if (key.lKey == i_lKey)
            return key.eKind;
    return eKvOverrideKind::Number;
}

HRESULT CKvSymbolOverrideMap::Normalised(LONG i_lKey, const VARIANT& i_Value, CComVariant& o_Value) const {
    switch (KindOf(i_lKey)) {
    case eKvOverrideKind::TextStyle: {
        IUnknown* obj = ObjectOf(i_Value);
        return obj == nullptr ? E_INVALIDARG : NewStyleRefTo(obj, o_Value);
    }
    case eKvOverrideKind::Color: {
        IUnknown* obj = ObjectOf(i_Value);
        CComPtr<IKvColor> color;
        if (obj == nullptr || FAILED(obj->QueryInterface(&color)) || color == nullptr)
            return E_INVALIDARG;
        o_Value = static_cast<IUnknown*>(color.p);
        return S_OK;
    }
    case eKvOverrideKind::Size:
        if (ObjectOf(i_Value) != nullptr || FAILED(o_Value.ChangeType(VT_R8, &i_Value)) ||
            !std::isfinite(o_Value.dblVal))
            return E_INVALIDARG;
        return S_OK;
    case eKvOverrideKind::Flag: {
        CComVariant flag;
        if (ObjectOf(i_Value) != nullptr || FAILED(flag.ChangeType(VT_BOOL, &i_Value)))
            return E_INVALIDARG;
        o_Value = flag.boolVal != VARIANT_FALSE;
        return S_OK;
    }
    case eKvOverrideKind::Short:
        if (ObjectOf(i_Value) != nullptr || FAILED(o_Value.ChangeType(VT_I2, &i_Value)))
            return E_INVALIDARG;
        return S_OK;
    case eKvOverrideKind::Text:
        if (i_Value.vt != VT_BSTR)
            return E_INVALIDARG;
        return o_Value.Copy(&i_Value);
    case eKvOverrideKind::Number:
    default:
        return IsNumberType(i_Value.vt) ? o_Value.Copy(&i_Value) : E_INVALIDARG;
    }
}

HRESULT CKvSymbolOverrideMap::Set(LONG i_lKey, const VARIANT& i_Value) {
    if (i_Value.vt == VT_EMPTY) {
        m_Entries.erase(i_lKey);
        return S_OK;
    }
    CComVariant value;
    const HRESULT hr = Normalised(i_lKey, i_Value, value);
    if (FAILED(hr))
        return hr;
    m_Entries[i_lKey] = std::move(value);
    return S_OK;
}

HRESULT CKvSymbolOverrideMap::Get(LONG i_lKey, VARIANT* o_pValue) const {
    const auto it = m_Entries.find(i_lKey);
    if (it == m_Entries.end())
        return E_FAIL;
    CComVariant copy;
    const HRESULT hr = copy.Copy(&it->second);
    if (FAILED(hr) || o_pValue == nullptr)
        return hr;
    VariantClear(o_pValue);
    return copy.Detach(o_pValue);
}

void CKvSymbolOverrideMap::Clear() {
    // The values are released after the map is empty.
    Entries old = std::move(m_Entries);
    m_Entries.clear();
}

void CKvSymbolOverrideMap::Replace(Entries&& i_Entries) {
    Entries old = std::exchange(m_Entries, std::move(i_Entries));
}

HRESULT CKvSymbolOverrideMap::CopyFromAddress(LONG_PTR i_lAddress) {
    if (i_lAddress == 0) {
        Clear();
        return S_OK;
    }
    if (i_lAddress == Address())
        return S_OK;
    Entries copy;
    {
        const CKvLibraryLock lock;
        const auto found = LiveMaps().find(i_lAddress);
        if (found == LiveMaps().end() || found->second->m_Keys.data() != m_Keys.data())
            return E_INVALIDARG;
        copy = found->second->m_Entries;
    }
    Replace(std::move(copy));
    return S_OK;
}

HRESULT CKvSymbolOverrideMap::Save(IStream* i_ipStream, IKvDataBase* i_ipDb) const {
    HRESULT hr = KvWriteLong(i_ipStream, static_cast<LONG>(m_Entries.size()));
    for (auto it = m_Entries.begin(); SUCCEEDED(hr) && it != m_Entries.end(); ++it) {
        const auto& [key, value] = *it;
        hr = KvWriteLong(i_ipStream, key);
        if (FAILED(hr))
            break;
        switch (KindOf(key)) {
        case eKvOverrideKind::TextStyle: {
            CComPtr<StyleRef> ref;
            IUnknown* obj = ObjectOf(value);
            if (obj == nullptr || FAILED(obj->QueryInterface(&ref)) || ref == nullptr)
                return E_UNEXPECTED;
            hr = ref->Save(nullptr, i_ipStream, i_ipDb);
            break;
        }
        case eKvOverrideKind::Color: {
            CComPtr<IKvColor> color;
            IUnknown* obj = ObjectOf(value);
            if (obj == nullptr || FAILED(obj->QueryInterface(&color)) || color == nullptr)
                return E_UNEXPECTED;
            hr = color->Save(nullptr, i_ipStream, i_ipDb);
            break;
        }
        case eKvOverrideKind::Text: {
            if (value.vt != VT_BSTR)
                return E_UNEXPECTED;
            std::array<BYTE, kKvOverrideNumberBytes> bytes{};
            bytes[0] = static_cast<BYTE>(VT_BSTR);
            hr = pravel::com::WriteRecord(i_ipStream, bytes.data(), bytes.size());
            if (SUCCEEDED(hr))
                hr = KvWriteSymbolString(i_ipStream, pravel::com::BstrView(value.bstrVal));
            break;
        }
        default: {
            if (!IsNumberType(value.vt))
                return E_UNEXPECTED;
            const auto bytes = NumberBytes(value);
            hr = pravel::com::WriteRecord(i_ipStream, bytes.data(), bytes.size());
            break;
        }
        }
    }
    return hr;
}

HRESULT CKvSymbolOverrideMap::Read(IStream* i_ipStream, IKvDataBase* i_ipDb, Entries& o_Entries) const {
    o_Entries.clear();
    // An entry is at least its key and a value of four bytes.
    LONG count = 0;
    HRESULT hr = KvReadSymbolCount(i_ipStream, 8, count);
    for (LONG i = 0; i < count && SUCCEEDED(hr); ++i) {
        LONG key = 0;
        if (FAILED(hr = KvReadLong(i_ipStream, key)))
            break;
        CComVariant value;
        switch (KindOf(key)) {
        case eKvOverrideKind::TextStyle:
            hr = ReadObject<StyleRef>(DoStyleRef, i_ipStream, i_ipDb, value);
            break;
        case eKvOverrideKind::Color:
            hr = ReadObject<IKvColor>(DoColor, i_ipStream, i_ipDb, value);
            break;
        case eKvOverrideKind::Text:
            hr = ReadText(i_ipStream, value);
            break;
        default:
            hr = ReadNumber(i_ipStream, value);
            break;
        }
        if (SUCCEEDED(hr))
            o_Entries.try_emplace(key, std::move(value));
    }
    if (FAILED(hr))
        o_Entries.clear();
    return hr;
}

bool CKvSymbolOverrideMap::AsSize(const VARIANT& i_Value, double& o_dValue) {
    CComVariant v;
    if (ObjectOf(i_Value) != nullptr || FAILED(v.ChangeType(VT_R8, &i_Value)))
        return false;
    o_dValue = v.dblVal;
    return true;
}

bool CKvSymbolOverrideMap::AsFlag(const VARIANT& i_Value, VARIANT_BOOL& o_vbValue) {
    CComVariant v;
    if (ObjectOf(i_Value) != nullptr || FAILED(v.ChangeType(VT_BOOL, &i_Value)))
        return false;
    o_vbValue = v.boolVal != VARIANT_FALSE ? VARIANT_TRUE : VARIANT_FALSE;
    return true;
}

bool CKvSymbolOverrideMap::AsShort(const VARIANT& i_Value, SHORT& o_sValue) {
    CComVariant v;
    if (ObjectOf(i_Value) != nullptr || FAILED(v.ChangeType(VT_I2, &i_Value)))
        return false;
    o_sValue = v.iVal;
    return true;
}

CComPtr<IKvColor> CKvSymbolOverrideMap::AsColor(const VARIANT& i_Value) {
    CComPtr<IKvColor> color;
    if (IUnknown* obj = ObjectOf(i_Value))
        obj->QueryInterface(&color);
    return color;
}

CComPtr<IKvTxtStyle> CKvSymbolOverrideMap::AsTextStyle(const VARIANT& i_Value) {
    CComPtr<StyleRef> ref;
    CComPtr<IKvDbObject> target;
    CComPtr<IKvTxtStyle> style;
    if (IUnknown* obj = ObjectOf(i_Value); obj != nullptr && SUCCEEDED(obj->QueryInterface(&ref)) &&
                                           ref != nullptr && SUCCEEDED(ref->GetRefObj(&target)) &&
                                           target != nullptr)
        target->QueryInterface(&style);
    return style;
}
