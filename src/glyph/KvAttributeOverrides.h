// KvAttributeOverrides, the attributes that change at one glyph: a mask of the ids 0 to 16 present, their
// values packed in ascending id order (a glyph overrides one or two attributes as a rule, so that a slot for
// every id would be mostly empty), font names interned (KvFontNamePool), and a short list for the rare ids
// outside 0 to 16, which are kept as given.
//
// It answers as the map of attribute id to VARIANT that it replaces: iteration in ascending id order gives
// (id, value) pairs, each value a VARIANT of the id's type rebuilt from the stored payload, bit for bit as it
// was stored (a boolean keeps its 16-bit value, a null string stays null). The typed operations (Has,
// SetFrom, ApplyTo) serve the hot paths without going through VARIANTs.
//
// KvAttributeOverridesRef, a glyph's hold on its overrides: the glyphs of one text whose overrides read the
// same may hold one map between them (a merged text's runs repeat a few looks), counted, and a holder about
// to change a map it shares makes its own copy first. Sharing never changes what a map reads, and nothing
// tells a shared map from an own one but the count.
#pragma once

#include "platform/com/CComVariant.h"
#include "src/glyph/GlyphAtt.h"
#include "src/glyph/KvFontNamePool.h"
#include "src/glyph/KvGlyphPool.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

class KvAttributeOverrides {
public:
    using value_type = std::pair<LONG, CComVariant>;

    // Walks the entries in ascending id order; each step builds the entry's pair.
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = KvAttributeOverrides::value_type;
        using difference_type = std::ptrdiff_t;
        using reference = value_type;
        struct pointer {
            value_type entry;
            const value_type* operator->() const { return &entry; }
        };

        const_iterator() = default;
        value_type operator*() const { return m_pOwner->EntryAt(m_uIndex); }
        pointer operator->() const { return pointer{**this}; }
        const_iterator& operator++() {
            ++m_uIndex;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++m_uIndex;
            return before;
        }
        bool operator==(const const_iterator& other) const = default;

    private:
        friend class KvAttributeOverrides;
        const_iterator(const KvAttributeOverrides* owner, std::size_t index)
            : m_pOwner(owner), m_uIndex(index) {}

        const KvAttributeOverrides* m_pOwner = nullptr;
        std::size_t m_uIndex = 0;
    };

    // Made and destroyed with the glyphs that carry them: their memory comes from the glyph pool too.
    static void* operator new(std::size_t size) { return KvGlyphPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { KvGlyphPool::Release(block, size); }

    KvAttributeOverrides() = default;
    KvAttributeOverrides(const KvAttributeOverrides&) = delete;
    KvAttributeOverrides& operator=(const KvAttributeOverrides&) = delete;
    ~KvAttributeOverrides();

    const_iterator begin() const { return const_iterator(this, 0); }
    const_iterator end() const { return const_iterator(this, size()); }
    bool empty() const { return m_uMask == 0 && OtherCount() == 0; }
    std::size_t size() const { return static_cast<std::size_t>(__builtin_popcount(m_uMask)) + OtherCount(); }
    std::size_t count(LONG id) const { return Has(id) ? 1 : 0; }

    bool Has(LONG id) const;
    // The ids 0 to 16 present, bit n for id n.
    std::uint32_t GetMask() const { return m_uMask; }

    // Stores the value of an id of 0 to 16, a VARIANT of the id's type (GlyphAtt::TypeOfId); a value of
    // another type or another id changes nothing.
    void Set(LONG id, const VARIANT& value);
    // Stores the value of an id outside 0 to 16 as it is.
    void SetOther(LONG id, CComVariant&& value);
    // Stores the field of an id of 0 to 16 as GlyphAtt::GetValue writes it; other ids change nothing.
    void SetFrom(LONG id, const GlyphAtt& values);
    // Removes an id; false when it was not there.
    bool Erase(LONG id);
    // A copy of the stored value into a cleared VARIANT; false, the VARIANT left as it was, when the id is
    // not there.
    bool GetValue(LONG id, VARIANT* o_pValue) const;
    // Applies every entry of 0 to 16 to the record, as GlyphAtt::ApplyValue does, or only that of one id.
    void ApplyTo(GlyphAtt& att) const;
    void ApplyTo(GlyphAtt& att, LONG id) const;

    // Whether both read the same, entry for entry and bit for bit (a double by its bits, a name by its
    // units, a null name only as a null one); false when either holds an id outside 0 to 16, whose values
    // are not compared.
    bool ReadsAs(const KvAttributeOverrides& other) const;
    // A hash of what the map reads, for finding maps that read the same: equal maps of one thread hash the
    // same but for a font name interned twice (the name's string is hashed, not its units).
    std::uint64_t Hash() const;

private:
    friend class KvAttributeOverridesRef;

    // A new map holding every entry of this one, held once.
    KvAttributeOverrides* Clone() const;

    union Payload {
        double d;
        DWORD ul;
        SHORT s;
    };
    // The entry at a place of the ascending order: the ids below 0, those of the mask, those above 16.
    value_type EntryAt(std::size_t index) const;
    // The value of an id of the mask as the VARIANT it was stored as.
    CComVariant ValueOf(LONG id) const;
    std::size_t LowOthers() const;
    std::size_t OtherCount() const { return m_pOthers != nullptr ? m_pOthers->size() : 0; }
    static int NameSlot(LONG id) { return id == GAID_CFONTNAME ? 1 : 0; }
    // The ids whose values are payloads: the font names are kept apart.
    static std::uint32_t PayloadIds(std::uint32_t mask);
    // The payload of an id of the mask, and one made for an id about to join it.
    const Payload& PayloadOf(LONG id) const;
    Payload& PayloadFor(LONG id);
    void DropPayload(LONG id);
    KvFontName& NameOf(LONG id);

    // The payloads that the record holds in itself; more go to a block from the glyph pool.
    static constexpr std::uint16_t kInline = 2;
    Payload* Values() { return m_uCapacity <= kInline ? m_Inline : m_pHeap; }
    const Payload* Values() const { return m_uCapacity <= kInline ? m_Inline : m_pHeap; }

    // The mask, the room for payloads and the count of holders in 8 bytes: the record fills its block of
    // the heap (40 bytes), which one byte more would take to the next size.
    std::uint32_t m_uMask = 0;
    std::uint16_t m_uCapacity = kInline;
    // The holders of the map (KvAttributeOverridesRef); a map that is no holder's stands alone with 1.
    std::atomic<std::uint16_t> m_uRefs{1};
    // The payloads of PayloadIds(m_uMask) in ascending id order.
    union {
        Payload m_Inline[kInline] = {};
        Payload* m_pHeap;
    };
    // The font names, made with the first one; a name stored as a null string is null.
    std::unique_ptr<KvFontName[]> m_pNames;
    std::unique_ptr<std::vector<value_type>> m_pOthers;
};

class KvAttributeOverridesRef {
public:
    // The most holders of one map; a map held that often is shared no further.
    static constexpr std::uint16_t kMaxHolders = 0xFFFF;

    KvAttributeOverridesRef() noexcept = default;
    KvAttributeOverridesRef(const KvAttributeOverridesRef&) = delete;
    KvAttributeOverridesRef& operator=(const KvAttributeOverridesRef&) = delete;
    ~KvAttributeOverridesRef() { Release(m_pMap); }

    // Lets go of its own map and holds the other's too; false, nothing changed, when the other holds none or
    // its map has kMaxHolders.
    bool ShareFrom(const KvAttributeOverridesRef& other) noexcept;

    const KvAttributeOverrides* get() const noexcept { return m_pMap; }
    const KvAttributeOverrides& operator*() const noexcept { return *m_pMap; }
    const KvAttributeOverrides* operator->() const noexcept { return m_pMap; }
    explicit operator bool() const noexcept { return m_pMap != nullptr; }
    friend bool operator==(const KvAttributeOverridesRef& ref, std::nullptr_t) noexcept {
        return ref.m_pMap == nullptr;
    }

    // The map to change, held by this holder alone: made when there is none, copied when it is shared.
    KvAttributeOverrides& Writable() {
        if (m_pMap != nullptr && !IsShared())
            return *m_pMap;
        return Copied();
    }
    // Lets go of its own map and holds a copy of the other's, its own alone: for a holder that cannot share
    // it. Holds none when the other holds none.
    void HoldCopyOf(const KvAttributeOverridesRef& other);
    // Whether another holder holds the map too.
    bool IsShared() const noexcept {
        return m_pMap != nullptr && m_pMap->m_uRefs.load(std::memory_order_acquire) > 1;
    }

private:
    // Writable when the holder holds none or shares it: a new map, or a copy in place of the shared one.
    KvAttributeOverrides& Copied();
    static void Release(KvAttributeOverrides* map) noexcept {
        if (map != nullptr && map->m_uRefs.fetch_sub(1, std::memory_order_acq_rel) == 1)
            delete map;
    }

    KvAttributeOverrides* m_pMap = nullptr;
};
