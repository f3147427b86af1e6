/*
 * Packs the overridden attribute values of one glyph into a presence mask, an array without gaps
 * and two optional side stores, and turns them back into VARIANTs or GlyphAtt fields. A payload
 * has no stored position: counting the mask bits below its id gives it, so the mask and the array
 * have to change in a fixed order. Set and SetFrom make room first and then set the bit, while
 * Erase closes the gap first and then clears it. Clone, ReadsAs and Hash walk the same order, and
 * KvAttributeOverridesRef adds copy-on-write over a holder count.
 */
#include "src/glyph/KvAttributeOverrides.h"

#include "platform/com/Bstr.h"
#include "src/glyph/GlyphAttFields.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace {

using namespace pravel::glyph;

// Guards the shifts by id below: a negative id, or one past the mask's width, would make 1u << id
// undefined.
bool InRange(LONG id) {
    return id >= 0 && id < kGlyphAttIdCount;
}

// The ids of 0 to 16 whose values are font names.
std::uint32_t NameIds() {
    // Built on the first call from GlyphAtt::TypeOfId, so the split between names and payloads
    // follows the type table by itself.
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

// A glyph's overrides are as many as its glyphs with a look of their own: a record past 40 bytes takes the
// heap's next block size.
static_assert(sizeof(KvAttributeOverrides) <= 40);

// The pool takes a block back by its size, so the capacity that was allocated is passed, not the
// number of payloads now in use. With the capacity at kInline the union holds values and not a
// pointer, and there is nothing to release.
KvAttributeOverrides::~KvAttributeOverrides() {
    if (m_uCapacity > kInline)
        KvGlyphPool::Release(m_pHeap, m_uCapacity * sizeof(Payload));
}

std::uint32_t KvAttributeOverrides::PayloadIds(std::uint32_t mask) {
    return mask & ~NameIds();
}

// The id's bit must be set, since nothing here checks it. Were ids 2, 5 and 9 the payloads
// present, id 9 would find two bits below its own and read Values()[2].
const KvAttributeOverrides::Payload& KvAttributeOverrides::PayloadOf(LONG id) const {
    return Values()[__builtin_popcount(PayloadIds(m_uMask) & ((1u << id) - 1u))];
}

// Returns the place to write the id's value, opening a gap when the id is new. The caller sets the
// mask bit afterwards; until then the array holds one payload more than the mask tells, so no
// other lookup may come between. The reference lasts only until the next insertion or removal.
KvAttributeOverrides::Payload& KvAttributeOverrides::PayloadFor(LONG id) {
    const auto slot = static_cast<std::uint32_t>(__builtin_popcount(PayloadIds(m_uMask) & ((1u << id) - 1u)));
    // An id already present is overwritten in place, and nothing moves.
    if ((m_uMask >> id & 1u) != 0)
        return Values()[slot];
    const auto count = static_cast<std::uint32_t>(__builtin_popcount(PayloadIds(m_uMask)));
    if (count == m_uCapacity) {
        // Doubling takes the room from 2 to 4, 8 and 16; the cap stops it at one slot for each id,
        // which is all that can be filled.
        const auto capacity =
            static_cast<std::uint16_t>(std::min<std::uint32_t>(m_uCapacity * 2u, kGlyphAttIdCount));
        auto* values = static_cast<Payload*>(KvGlyphPool::Allocate(capacity * sizeof(Payload)));
        // The copy has to come before m_pHeap is written: the pointer shares its storage with
        // m_Inline, so storing it first would overwrite the inline payloads being moved.
        std::copy_n(Values(), count, values);
        if (m_uCapacity > kInline)
            KvGlyphPool::Release(m_pHeap, m_uCapacity * sizeof(Payload));
        m_pHeap = values;
        // Values() picks the inline or the heap storage by the capacity, so it changes together
        // with the pointer.
        m_uCapacity = capacity;
    }
    Payload* values = Values();
    // Moves from the back because the ranges overlap. With three payloads and slot 1, those at 1
    // and 2 go to 2 and 3, and slot 1 is free for the new id.
    std::copy_backward(values + slot, values + count, values + count + 1);
    values[slot] = Payload{};
    return values[slot];
}

// Closes the gap an id leaves. It counts with the id's bit still set, so Erase clears the bit only
// afterwards. A heap block is kept at its size even when the rest would fit inline.
void KvAttributeOverrides::DropPayload(LONG id) {
    const auto slot = static_cast<std::uint32_t>(__builtin_popcount(PayloadIds(m_uMask) & ((1u << id) - 1u)));
    const auto count = static_cast<std::uint32_t>(__builtin_popcount(PayloadIds(m_uMask)));
    Payload* values = Values();
    std::copy(values + slot + 1, values + count, values + slot);
}

// Makes both name slots at the first request, so even a caller that only resets a name gets an
// array.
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

// The VARIANT's type must match exactly; nothing is converted, so an integer offered for a VT_R8
// id is ignored.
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
        // The length comes from the BSTR itself, so units after an embedded zero are kept. A null
        // BSTR is stored as a null handle, which ValueOf gives back as null and not as an empty
        // string.
        NameOf(id) =
            value.bstrVal != nullptr
                ? KvFontNamePool::Intern(std::u16string_view(value.bstrVal, SysStringLen(value.bstrVal)))
                : KvFontName();
        break;
    }
    // Set last, because PayloadFor reads this bit to tell an overwrite from an insertion. Set
    // earlier, a new id would take over the slot of the next higher one.
    m_uMask |= 1u << id;
}

void KvAttributeOverrides::SetOther(LONG id, CComVariant&& value) {
    if (InRange(id))
        return;
    if (m_pOthers == nullptr)
        m_pOthers = std::make_unique<std::vector<value_type>>();
    std::vector<value_type>& others = *m_pOthers;
    // Keeps the list sorted and each id in it once; LowOthers and EntryAt rely on that order for
    // ascending iteration.
    auto it = std::lower_bound(others.begin(), others.end(), id,
                               [](const value_type& e, LONG key) { return e.first < key; });
    if (it != others.end() && it->first == id)
        it->second = std::move(value);
    else
        others.emplace(it, id, std::move(value));
}

// Finds the field by trying each kind of accessor in turn; an id that none of them answers for is
// taken as the colour.
void KvAttributeOverrides::SetFrom(LONG id, const GlyphAtt& values) {
    if (!InRange(id))
        return;
    if (const double* d = DoubleField(values, id)) {
        PayloadFor(id).d = *d;
    } else if (const INT* i = IntField(values, id)) {
        // Any non-zero flag becomes VARIANT_TRUE (-1), so a field holding 1 and one holding 2 are
        // stored alike and compare equal in ReadsAs.
        if (GlyphAtt::TypeOfId(id) == VT_BOOL)
            PayloadFor(id).s = *i != 0 ? VARIANT_TRUE : VARIANT_FALSE;
        else
            PayloadFor(id).s = static_cast<SHORT>(*i);
    } else if (const KvFontNameField* name = StringField(values, id)) {
        // A field without a handle is stored as the interned empty string and not as null, since
        // ReadsAs tells the two apart.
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
        // A name only gives up its handle, as the slots are fixed; a payload has to be closed up
        // so that the later ones keep their counted positions.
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

// Expects an id whose bit is set. The type is written last: if the string allocation throws, the
// VARIANT is still VT_EMPTY and its destructor does not touch the string member.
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
        // Without a stored name bstrVal stays null, and the result is a VT_BSTR holding a null
        // string.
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
        // Built in full before the output is cleared, so a failed string allocation throws with
        // the caller's VARIANT unchanged.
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
        // A null name and an empty one both leave the field empty; the record does not keep the
        // difference.
        if (m_pNames != nullptr && m_pNames[NameSlot(id)] != nullptr)
            *name = *m_pNames[NameSlot(id)];
        else
            name->Empty();
    } else {
        att.ulColor = PayloadOf(id).ul;
    }
}

void KvAttributeOverrides::ApplyTo(GlyphAtt& att) const {
    // mask & (mask - 1) drops the lowest set bit, so ids come in ascending order: binary 100100
    // gives 2, then 5.
    for (std::uint32_t mask = m_uMask; mask != 0; mask &= mask - 1)
        ApplyTo(att, static_cast<LONG>(__builtin_ctz(mask)));
}

std::size_t KvAttributeOverrides::LowOthers() const {
    if (m_pOthers == nullptr)
        return 0;
    return static_cast<std::size_t>(
        std::count_if(m_pOthers->begin(), m_pOthers->end(), [](const value_type& e) { return e.first < 0; }));
}

// The index must be below size(). With one id below 0, ids 2 and 5 in the mask and one id above
// 16, index 0 reads others[0], 1 and 2 give ids 2 and 5, and 3 reads others[1 + 2 - 2], which is
// others[1].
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

KvAttributeOverrides* KvAttributeOverrides::Clone() const {
    auto copy = std::make_unique<KvAttributeOverrides>();
    const auto count = static_cast<std::uint32_t>(__builtin_popcount(PayloadIds(m_uMask)));
    // Takes just the room needed, so a copy of a map that has shrunk may return to inline storage.
    // The capacity is raised only once the block exists, which keeps the copy destructible if the
    // allocation throws.
    if (count > kInline) {
        copy->m_pHeap = static_cast<Payload*>(KvGlyphPool::Allocate(count * sizeof(Payload)));
        copy->m_uCapacity = static_cast<std::uint16_t>(count);
    }
    std::copy_n(Values(), count, copy->Values());
    copy->m_uMask = m_uMask;
    if (m_pNames != nullptr) {
        copy->m_pNames = std::make_unique<KvFontName[]>(2);
        std::copy_n(m_pNames.get(), 2, copy->m_pNames.get());
    }
    if (m_pOthers != nullptr)
        copy->m_pOthers = std::make_unique<std::vector<value_type>>(*m_pOthers);
    return copy.release();
}

bool KvAttributeOverrides::ReadsAs(const KvAttributeOverrides& other) const {
    if (m_uMask != other.m_uMask || OtherCount() != 0 || other.OtherCount() != 0)
        return false;
    // Equal masks: both hold the payloads of the same ids in the same places.
    const Payload* mine = Values();
    const Payload* theirs = other.Values();
    for (std::uint32_t mask = PayloadIds(m_uMask); mask != 0; mask &= mask - 1, ++mine, ++theirs) {
        switch (GlyphAtt::TypeOfId(static_cast<LONG>(__builtin_ctz(mask)))) {
        case VT_R8:
            // Comparing bits makes 0.0 and -0.0 differ and a NaN equal to itself, in agreement
            // with Hash.
            if (std::bit_cast<std::uint64_t>(mine->d) != std::bit_cast<std::uint64_t>(theirs->d))
                return false;
            break;
        case VT_UI4:
            if (mine->ul != theirs->ul)
                return false;
            break;
        default:
            if (mine->s != theirs->s)
                return false;
            break;
        }
    }
    for (std::uint32_t mask = m_uMask & NameIds(); mask != 0; mask &= mask - 1) {
        const int slot = NameSlot(static_cast<LONG>(__builtin_ctz(mask)));
        const CString* name = m_pNames != nullptr ? m_pNames[slot].get() : nullptr;
        const CString* otherName = other.m_pNames != nullptr ? other.m_pNames[slot].get() : nullptr;
        // A null name reads as a null string, an empty one as an empty string.
        if ((name == nullptr) != (otherName == nullptr))
            return false;
        // One shared string settles it by address; the units are compared only when the addresses
        // differ.
        if (name != otherName && name->View() != otherName->View())
            return false;
    }
    return true;
}

// Addresses of strings go into the result, so it means something only while this process runs and
// must not be stored. Ids outside 0 to 16 are not mixed in; ReadsAs refuses such maps anyway.
std::uint64_t KvAttributeOverrides::Hash() const {
    // The mask and each entry's value as ReadsAs compares it, mixed in a word at a time.
    std::uint64_t hash = 0xCBF29CE484222325u;
    const auto mix = [&hash](std::uint64_t value) {
        hash = (hash ^ value) * 0x100000001B3u;
        hash ^= hash >> 29;
    };
    mix(m_uMask);
    const Payload* value = Values();
    for (std::uint32_t mask = PayloadIds(m_uMask); mask != 0; mask &= mask - 1, ++value) {
        switch (GlyphAtt::TypeOfId(static_cast<LONG>(__builtin_ctz(mask)))) {
        case VT_R8:
            mix(std::bit_cast<std::uint64_t>(value->d));
            break;
        case VT_UI4:
            mix(value->ul);
            break;
        default:
            // Cast to 16 bits without sign, so VARIANT_TRUE enters as 0xFFFF and not as a
            // sign-extended 64-bit value.
            mix(static_cast<std::uint16_t>(value->s));
            break;
        }
    }
    // The interned strings, not their units: a name interned twice hashes apart, a saving lost only.
    for (std::uint32_t mask = m_uMask & NameIds(); mask != 0; mask &= mask - 1)
        mix(m_pNames != nullptr ? reinterpret_cast<std::uintptr_t>(
                                      m_pNames[NameSlot(static_cast<LONG>(__builtin_ctz(mask)))].get())
                                : 0u);
    return hash;
}

KvAttributeOverrides& KvAttributeOverridesRef::Copied() {
    if (m_pMap == nullptr) {
        m_pMap = new KvAttributeOverrides();
    } else {
        // Cloned before the old map is let go, so a clone that throws leaves this holder with what
        // it had.
        KvAttributeOverrides* own = m_pMap->Clone();
        Release(std::exchange(m_pMap, own));
    }
    return *m_pMap;
}

void KvAttributeOverridesRef::HoldCopyOf(const KvAttributeOverridesRef& other) {
    // The copy is made before the release, so this also holds when both refer to one map or are
    // the same object.
    Release(std::exchange(m_pMap, other.m_pMap != nullptr ? other.m_pMap->Clone() : nullptr));
}

bool KvAttributeOverridesRef::ShareFrom(const KvAttributeOverridesRef& other) noexcept {
    if (other.m_pMap == nullptr)
        return false;
    // Already sharing: counting again would add a holder that no destructor takes off.
    if (other.m_pMap == m_pMap)
        return true;
    // Only the holders of the other map add to its count, one at a time on the thread of its text.
    if (other.m_pMap->m_uRefs.load(std::memory_order_relaxed) == kMaxHolders)
        return false;
    other.m_pMap->m_uRefs.fetch_add(1, std::memory_order_relaxed);
    Release(std::exchange(m_pMap, other.m_pMap));
    return true;
}
