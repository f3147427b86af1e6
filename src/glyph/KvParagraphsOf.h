// The paragraphs of a text's glyph tree, in order: what the compositors, the merge, the search and the
// explodes walk.
#pragma once

#include <array>
#include <cstddef>
#include <vector>

class CKvGlyphCompChapter;
class CKvGlyphCompParagraph;

// An ordered list of paragraphs, read as a vector is. Most texts have one paragraph and every layout asks for
// them several times: a few are held in place, and only a longer list takes memory of its own.
class KvParagraphs {
public:
    using value_type = CKvGlyphCompParagraph*;
    using const_iterator = CKvGlyphCompParagraph* const*;

    void push_back(CKvGlyphCompParagraph* i_pParagraph);

    std::size_t size() const { return m_uSize; }
    bool empty() const { return m_uSize == 0; }
    const_iterator begin() const { return data(); }
    const_iterator end() const { return data() + m_uSize; }
    // The paragraph at the place, the first and the last; the list must hold them.
    CKvGlyphCompParagraph* operator[](std::size_t i_uIndex) const { return data()[i_uIndex]; }
    CKvGlyphCompParagraph* front() const { return data()[0]; }
    CKvGlyphCompParagraph* back() const { return data()[m_uSize - 1]; }
    // A copy for a caller that keeps a vector.
    operator std::vector<CKvGlyphCompParagraph*>() const { return {begin(), end()}; }

private:
    static constexpr std::size_t kInPlace = 4;
    CKvGlyphCompParagraph* const* data() const {
        return m_uSize <= kInPlace ? m_InPlace.data() : m_Spilled.data();
    }

    std::array<CKvGlyphCompParagraph*, kInPlace> m_InPlace{};
    // Every paragraph once there are more than kInPlace.
    std::vector<CKvGlyphCompParagraph*> m_Spilled;
    std::size_t m_uSize = 0;
};

// The paragraph children of the root; none for a null root.
KvParagraphs KvParagraphsOf(const CKvGlyphCompChapter* i_pRoot);
