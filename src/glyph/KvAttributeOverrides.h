// KvAttributeOverrides, the attributes that change at one glyph: a mask of the ids 0 to 16 present, their
// values packed in ascending id order (a glyph overrides one or two attributes as a rule, so that a slot for
// every id would be mostly empty), font names interned (KvFontNamePool), and a short list for the rare ids
// outside 0 to 16, which are kept as given.
//
// It answers as the map of attribute id to VARIANT that it replaces: iteration in ascending id order gives
// (id, value) pairs, each value a VARIANT of the id's type rebuilt from the stored payload, bit for bit as it
// was stored (a boolean keeps its 16-bit value, a null string stays null). The typed operations (Has,
// SetFrom, ApplyTo) serve the hot paths without going through VARIANTs.
#pragma once

#include "platform/com/CComVariant.h"
#include "src/glyph/GlyphAtt.h"
#include "src/glyph/KvFontNamePool.h"
#include "src/glyph/KvGlyphPool.h"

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

private:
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
    static constexpr std::uint32_t kInline = 2;
    Payload* Values() { return m_uCapacity <= kInline ? m_Inline : m_pHeap; }
    const Payload* Values() const { return m_uCapacity <= kInline ? m_Inline : m_pHeap; }

    std::uint32_t m_uMask = 0;
    std::uint32_t m_uCapacity = kInline;
    // The payloads of PayloadIds(m_uMask) in ascending id order.
    union {
        Payload m_Inline[kInline] = {};
        Payload* m_pHeap;
    };
    // The font names, made with the first one; a name stored as a null string is null.
    std::unique_ptr<KvFontName[]> m_pNames;
    std::unique_ptr<std::vector<value_type>> m_pOthers;
};
