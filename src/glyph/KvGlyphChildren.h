// KvGlyphChildren, a composite glyph's children in order, linked through the glyphs themselves: each child
// holds the child before and after it, so that a walk over a paragraph of thousands of characters reads the
// glyphs alone, with no node between one glyph and the next, and a glyph finds its neighbours at once.
//
// A glyph stands in at most one such list. The list does not own its glyphs; the composite destroys them. It
// reads as a list of glyph pointers: iterators are bidirectional and give the glyph by value; an iterator
// stays valid until its glyph leaves the list, and the end iterator until the list goes.
#pragma once

#include "src/glyph/CKvGlyph.h"

#include <cstddef>
#include <iterator>

class KvGlyphChildren {
public:
    class const_iterator {
    public:
        using iterator_category = std::bidirectional_iterator_tag;
        using value_type = CKvGlyph*;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = CKvGlyph*;

        const_iterator() = default;

        CKvGlyph* operator*() const { return m_pGlyph; }
        const_iterator& operator++() {
            m_pGlyph = m_pGlyph->m_pNextSibling;
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator before = *this;
            ++*this;
            return before;
        }
        // Before the first child the iterator is undefined, as for any list; from the end, the last child.
        const_iterator& operator--() {
            m_pGlyph = m_pGlyph != nullptr ? m_pGlyph->m_pPrevSibling : m_pList->m_pLast;
            return *this;
        }
        const_iterator operator--(int) {
            const_iterator before = *this;
            --*this;
            return before;
        }
        // The ends of two lists differ, as a list's do.
        bool operator==(const const_iterator& other) const {
            return m_pGlyph == other.m_pGlyph && m_pList == other.m_pList;
        }

    private:
        friend class KvGlyphChildren;
        const_iterator(const KvGlyphChildren* list, CKvGlyph* glyph) : m_pList(list), m_pGlyph(glyph) {}

        const KvGlyphChildren* m_pList = nullptr;
        // Null at the end.
        CKvGlyph* m_pGlyph = nullptr;
    };
    using iterator = const_iterator;
    using value_type = CKvGlyph*;
    using size_type = std::size_t;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    KvGlyphChildren() = default;
    // The links are in the glyphs: a list is neither copied nor moved.
    KvGlyphChildren(const KvGlyphChildren&) = delete;
    KvGlyphChildren& operator=(const KvGlyphChildren&) = delete;

    const_iterator begin() const { return {this, m_pFirst}; }
    const_iterator end() const { return {this, nullptr}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }
    bool empty() const { return m_pFirst == nullptr; }
    std::size_t size() const { return m_uSize; }
    // The first and last child; the list must not be empty.
    CKvGlyph* front() const { return m_pFirst; }
    CKvGlyph* back() const { return m_pLast; }
    // Asks the processor for the memory of the glyphs, ahead of a walk over them that would wait on each in
    // turn. Glyphs made one after the other lie one after the other in memory, so the span between the first
    // and the last child holds them all; a span much larger than the children need (their blocks lie apart)
    // is not asked for. Only a hint: no result depends on it.
    void Prefetch() const;
    // The place of a glyph known to be in this list.
    const_iterator PlaceOf(const CKvGlyph* glyph) const { return {this, const_cast<CKvGlyph*>(glyph)}; }

    // Links the glyph, which stands in no list, before the place; answers its place.
    const_iterator insert(const_iterator place, CKvGlyph* glyph) {
        Link(glyph, glyph, place.m_pGlyph);
        ++m_uSize;
        return {this, glyph};
    }
    // Unlinks the glyph at the place.
    void erase(const_iterator place) {
        CKvGlyph* glyph = place.m_pGlyph;
        Unlink(glyph->m_pPrevSibling, glyph->m_pNextSibling);
        glyph->m_pPrevSibling = glyph->m_pNextSibling = nullptr;
        --m_uSize;
    }
    // Moves the glyphs of another list from the first to that list's end before the place; answers how many
    // moved.
    std::size_t splice_tail(const_iterator place, KvGlyphChildren& from, const_iterator first) {
        CKvGlyph* head = first.m_pGlyph;
        if (head == nullptr)
            return 0;
        CKvGlyph* tail = from.m_pLast;
        std::size_t count = 0;
        for (CKvGlyph* glyph = head; glyph != nullptr; glyph = glyph->m_pNextSibling)
            ++count;
        from.Unlink(head->m_pPrevSibling, nullptr);
        from.m_uSize -= count;
        Link(head, tail, place.m_pGlyph);
        m_uSize += count;
        return count;
    }
    // Forgets every glyph, leaving their links as they are.
    void clear() {
        m_pFirst = m_pLast = nullptr;
        m_uSize = 0;
    }

private:
    // About a character glyph's block.
    static constexpr std::size_t kPrefetchBlock = 256;
    // The most of a list's span asked for at once.
    static constexpr std::size_t kPrefetchReach = 16 * 1024;

    // Links the chain of glyphs from head to tail before the glyph next (null: at the end).
    void Link(CKvGlyph* head, CKvGlyph* tail, CKvGlyph* next) {
        CKvGlyph* prev = next != nullptr ? next->m_pPrevSibling : m_pLast;
        head->m_pPrevSibling = prev;
        tail->m_pNextSibling = next;
        (prev != nullptr ? prev->m_pNextSibling : m_pFirst) = head;
        (next != nullptr ? next->m_pPrevSibling : m_pLast) = tail;
    }
    // Joins the glyphs either side of a cut (null for an end of the list).
    void Unlink(CKvGlyph* prev, CKvGlyph* next) {
        (prev != nullptr ? prev->m_pNextSibling : m_pFirst) = next;
        (next != nullptr ? next->m_pPrevSibling : m_pLast) = prev;
    }

    CKvGlyph* m_pFirst = nullptr;
    CKvGlyph* m_pLast = nullptr;
    std::size_t m_uSize = 0;
};
