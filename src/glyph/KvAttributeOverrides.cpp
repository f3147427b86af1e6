#include "src/glyph/KvAttributeOverrides.h"

#include "platform/com/Bstr.h"
#include "src/glyph/GlyphAttFields.h"

#include <algorithm>

namespace {

using namespace pravel::glyph;

bool InRange(LONG id) {
    return id >= 0 && id < kGlyphAttIdCount;
}

// The ids of 0 to 16 whose values are font names.
std::uint32_t NameIds() {
    static const std::uint32_t ids = [] {
        std::uint32_t mask = 0;
        for (LONG id = 0; id < kGlyphAttIdCount; ++id) {
            if (GlyphAtt::TypeOfId(id) == VT_BSTR)
                mask |= 1u << id;
        }
        return mask;
    }();
    return ids;
}

} // namespace

KvAttributeOverrides::~KvAttributeOverrides() {
    if (m_uCapacity > kInline)
        KvGlyphPool::Release(m_pHeap, m_uCapacity * sizeof(Payload));
}

std::uint32_t KvAttributeOverrides::PayloadIds(std::uint32_t mask) {
    return mask & ~NameIds();
}

const KvAttributeOverrides::Payload& KvAttributeOverrides::PayloadOf(LONG id) const {
    return Values()[__builtin_popcount(PayloadIds(m_uMask) & ((1u << id) - 1u))];
}

KvAttributeOverrides::Payload& KvAttributeOverrides::PayloadFor(LONG id) {
    const auto slot = static_cast<std::uint32_t>(__builtin_popcount(PayloadIds(m_uMask) & ((1u << id) - 1u)));
    if ((m_uMask >> id & 1u) != 0)
        return Values()[slot];
    const auto count = static_cast<std::uint32_t>(__builtin_popcount(PayloadIds(m_uMask)));
    if (count == m_uCapacity) {
        const std::uint32_t capacity = std::min<std::uint32_t>(m_uCapacity * 2u, kGlyphAttIdCount);
        auto* values = static_cast<Payload*>(KvGlyphPool::Allocate(capacity * sizeof(Payload)));
        std::copy_n(Values(), count, values);
        if (m_uCapacity > kInline)
            KvGlyphPool::Release(m_pHeap, m_uCapacity * sizeof(Payload));
        m_pHeap = values;
        m_uCapacity = capacity;
    }
    Payload* values = Values();
    std::copy_backward(values + slot, values + count, values + count + 1);
    values[slot] = Payload{};
    return values[slot];
}

void KvAttributeOverrides::DropPayload(LONG id) {
    const auto slot = static_cast<std::uint32_t>(__builtin_popcount(PayloadIds(m_uMask) & ((1u << id) - 1u)));
    const auto count = static_cast<std::uint32_t>(__builtin_popcount(PayloadIds(m_uMask)));
    Payload* values = Values();
    std::copy(values + slot + 1, values + count, values + slot);
}

KvFontName& KvAttributeOverrides::NameOf(LONG id) {
    if (m_pNames == nullptr)
        m_pNames = std::make_unique<KvFontName[]>(2);
    return m_pNames[NameSlot(id)];
}

bool KvAttributeOverrides::Has(LONG id) const {
    if (InRange(id))
        return (m_uMask >> id & 1u) != 0;
    return m_pOthers != nullptr && std::any_of(m_pOthers->begin(), m_pOthers->end(),
                                               [id](const value_type& e) { return e.first == id; });
}

void KvAttributeOverrides::Set(LONG id, const VARIANT& value) {
    const VARTYPE vt = GlyphAtt::TypeOfId(id);
    if (vt == VT_EMPTY || value.vt != vt)
        return;
    switch (vt) {
    case VT_R8:
        PayloadFor(id).d = value.dblVal;
        break;
    case VT_UI4:
        PayloadFor(id).ul = value.ulVal;
        break;
    case VT_I2:
        PayloadFor(id).s = value.iVal;
        break;
    case VT_BOOL:
        PayloadFor(id).s = value.boolVal;
        break;
    default:
        NameOf(id) =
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
    if (m_pOthers == nullptr)
        m_pOthers = std::make_unique<std::vector<value_type>>();
    std::vector<value_type>& others = *m_pOthers;
    auto it = std::lower_bound(others.begin(), others.end(), id,
                               [](const value_type& e, LONG key) { return e.first < key; });
    if (it != others.end() && it->first == id)
        it->second = std::move(value);
    else
        others.emplace(it, id, std::move(value));
}

void KvAttributeOverrides::SetFrom(LONG id, const GlyphAtt& values) {
    if (!InRange(id))
        return;
    if (const double* d = DoubleField(values, id)) {
        PayloadFor(id).d = *d;
    } else if (const INT* i = IntField(values, id)) {
        if (GlyphAtt::TypeOfId(id) == VT_BOOL)
            PayloadFor(id).s = *i != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        else
            PayloadFor(id).s = static_cast<SHORT>(*i);
    } else if (const KvFontNameField* name = StringField(values, id)) {
        NameOf(id) = name->Handle() != nullptr ? name->Handle() : KvFontNamePool::Intern({});
    } else {
        PayloadFor(id).ul = values.ulColor;
    }
    m_uMask |= 1u << id;
}

bool KvAttributeOverrides::Erase(LONG id) {
    if (InRange(id)) {
        if ((m_uMask >> id & 1u) == 0)
            return false;
        if (GlyphAtt::TypeOfId(id) == VT_BSTR)
            NameOf(id).reset();
        else
            DropPayload(id);
        m_uMask &= ~(1u << id);
        return true;
    }
    if (m_pOthers == nullptr)
        return false;
    auto it = std::find_if(m_pOthers->begin(), m_pOthers->end(),
                           [id](const value_type& e) { return e.first == id; });
    if (it == m_pOthers->end())
        return false;
    m_pOthers->erase(it);
    return true;
}

CComVariant KvAttributeOverrides::ValueOf(LONG id) const {
    CComVariant value;
    const VARTYPE vt = GlyphAtt::TypeOfId(id);
    switch (vt) {
    case VT_R8:
        value.dblVal = PayloadOf(id).d;
        break;
    case VT_UI4:
        value.ulVal = PayloadOf(id).ul;
        break;
    case VT_I2:
        value.iVal = PayloadOf(id).s;
        break;
    case VT_BOOL:
        value.boolVal = PayloadOf(id).s;
        break;
    default:
        if (const KvFontName* name = m_pNames != nullptr ? &m_pNames[NameSlot(id)] : nullptr; name && *name) {
            const KvFontName& own = *name;
            value.bstrVal = SysAllocStringLen(own->GetString(), static_cast<UINT>(own->GetLength()));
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
    if (m_pOthers == nullptr)
        return false;
    for (const value_type& entry : *m_pOthers) {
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
    if (double* d = DoubleField(att, id)) {
        *d = PayloadOf(id).d;
    } else if (INT* i = IntField(att, id)) {
        // The line flags read 0 or 1 (a converted boolean holds VARIANT_TRUE, -1); bold and italic
        // sign-extended.
        const SHORT s = PayloadOf(id).s;
        *i = GlyphAtt::TypeOfId(id) == VT_BOOL ? (s != 0 ? 1 : 0) : s;
    } else if (KvFontNameField* name = StringField(att, id)) {
        if (m_pNames != nullptr && m_pNames[NameSlot(id)] != nullptr)
            *name = *m_pNames[NameSlot(id)];
        else
            name->Empty();
    } else {
        att.ulColor = PayloadOf(id).ul;
    }
}

void KvAttributeOverrides::ApplyTo(GlyphAtt& att) const {
    for (std::uint32_t mask = m_uMask; mask != 0; mask &= mask - 1)
        ApplyTo(att, static_cast<LONG>(__builtin_ctz(mask)));
}

std::size_t KvAttributeOverrides::LowOthers() const {
    if (m_pOthers == nullptr)
        return 0;
    return static_cast<std::size_t>(
        std::count_if(m_pOthers->begin(), m_pOthers->end(), [](const value_type& e) { return e.first < 0; }));
}

KvAttributeOverrides::value_type KvAttributeOverrides::EntryAt(std::size_t index) const {
    const std::size_t low = LowOthers();
    if (index < low)
        return (*m_pOthers)[index];
    index -= low;
    const auto inRange = static_cast<std::size_t>(__builtin_popcount(m_uMask));
    if (index >= inRange)
        return (*m_pOthers)[low + index - inRange];
    std::uint32_t mask = m_uMask;
    for (std::size_t skip = 0; skip < index; ++skip)
        mask &= mask - 1;
    const auto id = static_cast<LONG>(__builtin_ctz(mask));
    return value_type(id, ValueOf(id));
}
