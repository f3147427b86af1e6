// KvGlyphList, a composite glyph's list of children: its nodes come from the glyph pool as the glyphs do, so
// that a text of thousands of characters made and destroyed again does not pay the heap twice a glyph.
#pragma once

#include "src/glyph/KvGlyphPool.h"

#include <cstddef>
#include <list>
#include <new>

class CKvGlyph;

template <class T>
struct KvGlyphPoolAllocator {
    using value_type = T;

    KvGlyphPoolAllocator() noexcept = default;
    template <class U>
    KvGlyphPoolAllocator(const KvGlyphPoolAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        if (n > static_cast<std::size_t>(-1) / sizeof(T))
            throw std::bad_array_new_length();
        return static_cast<T*>(KvGlyphPool::Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, std::size_t n) noexcept { KvGlyphPool::Release(p, n * sizeof(T)); }

    template <class U>
    bool operator==(const KvGlyphPoolAllocator<U>&) const noexcept {
        return true;
    }
};

using KvGlyphList = std::list<CKvGlyph*, KvGlyphPoolAllocator<CKvGlyph*>>;
