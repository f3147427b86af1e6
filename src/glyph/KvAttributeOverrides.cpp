#include "src/glyph/KvAttributeOverrides.h"

#include "platform/com/Bstr.h"
#include "src/glyph/GlyphAttFields.h"

#include <algorithm>

namespace {

using namespace pravel::glyph;

bool InRange(LONG id) {
    return id >= 0 && id < kGlyphAttIdCount;
}

} // namespace

bool KvAttributeOverrides::Has(LONG id) const {
    if (InRange(id))
        return (m_uMask >> id & 1u) != 0;
    return std::any_of(m_Others.begin(), m_Others.end(), [id](const value_type& e) { return e.first == id; });
}

void KvAttributeOverrides::Set(LONG id, const VARIANT& value) {
    const VARTYPE vt = GlyphAtt::TypeOfId(id);
    if (vt == VT_EMPTY || value.vt != vt)
        return;
    Payload& payload = m_Values[id];
    switch (vt) {
    case VT_R8:
        payload.d = value.dblVal;
        break;
    case VT_UI4:
        payload.ul = value.ulVal;
        break;
    case VT_I2:
        payload.s = value.iVal;
        break;
    case VT_BOOL:
        payload.s = value.boolVal;
        break;
    default:
        m_Names[NameSlot(id)] =
            value.bstrVal != nullptr
                ? KvFontNamePool::Intern(std::u16string_view(value.bstrVal, SysStringLen(value.bstrVal)))
                : KvFontName();
        break;
    }
    m_uMask |= 1u << id;
}

void KvAttributeOverrides::SetOther(LONG id, CComVariant&& value) {
    if (InRange(id))
        return;
    auto it = std::lower_bound(m_Others.begin(), m_Others.end(), id,
                               [](const value_type& e, LONG key) { return e.first < key; });
    if (it != m_Others.end() && it->first == id)
        it->second = std::move(value);
    else
        m_Others.emplace(it, id, std::move(value));
}

void KvAttributeOverrides::SetFrom(LONG id, const GlyphAtt& values) {
    if (!InRange(id))
        return;
    Payload& payload = m_Values[id];
    if (const double* d = DoubleField(values, id)) {
        payload.d = *d;
    } else if (const INT* i = IntField(values, id)) {
        if (GlyphAtt::TypeOfId(id) == VT_BOOL)
            payload.s = *i != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        else
            payload.s = static_cast<SHORT>(*i);
    } else if (const CString* name = StringField(values, id)) {
        m_Names[NameSlot(id)] = KvFontNamePool::Intern(name->View());
    } else {
        payload.ul = values.ulColor;
    }
    m_uMask |= 1u << id;
}

bool KvAttributeOverrides::Erase(LONG id) {
    if (InRange(id)) {
        if ((m_uMask >> id & 1u) == 0)
            return false;
        m_uMask &= ~(1u << id);
        if (GlyphAtt::TypeOfId(id) == VT_BSTR)
            m_Names[NameSlot(id)].reset();
        return true;
    }
    auto it =
        std::find_if(m_Others.begin(), m_Others.end(), [id](const value_type& e) { return e.first == id; });
    if (it == m_Others.end())
        return false;
    m_Others.erase(it);
    return true;
}

CComVariant KvAttributeOverrides::ValueOf(LONG id) const {
    CComVariant value;
    const Payload& payload = m_Values[id];
    const VARTYPE vt = GlyphAtt::TypeOfId(id);
    switch (vt) {
    case VT_R8:
        value.dblVal = payload.d;
        break;
    case VT_UI4:
        value.ulVal = payload.ul;
        break;
    case VT_I2:
        value.iVal = payload.s;
        break;
    case VT_BOOL:
        value.boolVal = payload.s;
        break;
    default:
        if (const KvFontName& name = m_Names[NameSlot(id)]) {
            value.bstrVal = SysAllocStringLen(name->GetString(), static_cast<UINT>(name->GetLength()));
            if (value.bstrVal == nullptr)
                AtlThrow(E_OUTOFMEMORY);
        }
        break;
    }
    value.vt = vt;
    return value;
}

bool KvAttributeOverrides::GetValue(LONG id, VARIANT* o_pValue) const {
    if (InRange(id)) {
        if ((m_uMask >> id & 1u) == 0)
            return false;
        CComVariant value = ValueOf(id);
        VariantClear(o_pValue);
        value.Detach(o_pValue);
        return true;
    }
    for (const value_type& entry : m_Others) {
        if (entry.first == id) {
            VariantClear(o_pValue);
            if (FAILED(VariantCopy(o_pValue, &entry.second)))
                AtlThrow(E_OUTOFMEMORY);
            return true;
        }
    }
    return false;
}

void KvAttributeOverrides::ApplyTo(GlyphAtt& att, LONG id) const {
    if (!InRange(id) || (m_uMask >> id & 1u) == 0)
        return;
    const Payload& payload = m_Values[id];
    if (double* d = DoubleField(att, id)) {
        *d = payload.d;
    } else if (INT* i = IntField(att, id)) {
        // The line flags read 0 or 1 (a converted boolean holds VARIANT_TRUE, -1); bold and italic
        // sign-extended.
        *i = GlyphAtt::TypeOfId(id) == VT_BOOL ? (payload.s != 0 ? 1 : 0) : payload.s;
    } else if (CString* name = StringField(att, id)) {
        const KvFontName& own = m_Names[NameSlot(id)];
        if (own != nullptr)
            *name = *own;
        else
            name->Empty();
    } else {
        att.ulColor = payload.ul;
    }
}

void KvAttributeOverrides::ApplyTo(GlyphAtt& att) const {
    for (std::uint32_t mask = m_uMask; mask != 0; mask &= mask - 1)
        ApplyTo(att, static_cast<LONG>(__builtin_ctz(mask)));
}

std::size_t KvAttributeOverrides::LowOthers() const {
    return static_cast<std::size_t>(
        std::count_if(m_Others.begin(), m_Others.end(), [](const value_type& e) { return e.first < 0; }));
}

KvAttributeOverrides::value_type KvAttributeOverrides::EntryAt(std::size_t index) const {
    const std::size_t low = LowOthers();
    if (index < low)
        return m_Others[index];
    index -= low;
    const auto inRange = static_cast<std::size_t>(__builtin_popcount(m_uMask));
    if (index >= inRange)
        return m_Others[low + index - inRange];
    std::uint32_t mask = m_uMask;
    for (std::size_t skip = 0; skip < index; ++skip)
        mask &= mask - 1;
    const auto id = static_cast<LONG>(__builtin_ctz(mask));
    return value_type(id, ValueOf(id));
}
