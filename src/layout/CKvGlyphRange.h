// CKvGlyphRange, a stretch of a text's glyph tree from a start glyph to an end glyph (both included, neither
// owned), with the enumeration of the glyphs and paragraphs between them and their deletion.
//
// The ends are glyphs inside a paragraph or paragraph nodes; an end without a paragraph makes the
// enumerations append nothing.
#pragma once

#include "src/glyph/KvGlyphChildren.h"
#include "src/glyph/KvGlyphList.h"

#include <list>
#include <string>

class CKvGlyph;
class CKvGlyphComp;

class CKvGlyphRange {
public:
    CKvGlyphRange() = default;
    CKvGlyphRange(const CKvGlyphRange&) = default;
    CKvGlyphRange& operator=(const CKvGlyphRange&) = default;
    virtual ~CKvGlyphRange() = default;

    virtual CKvGlyph* GetStart() { return m_pStart; }
    virtual void SetStart(CKvGlyph* glyph) { m_pStart = glyph; }
    virtual CKvGlyph* GetEnd() { return m_pEnd; }
    virtual void SetEnd(CKvGlyph* glyph) { m_pEnd = glyph; }
    // Deletes the glyphs of the range (each destroyed) and every paragraph it covers wholly, joins the two
    // paragraphs it covers in part, and selects the glyph before the range; the glyph after the range keeps
    // its look. A range whose ends are one paragraph node removes that paragraph.
    virtual void ClearRange();

    // The text of the range: a paragraph node as "\r\n", a character as itself, a composite of a kind the
    // markup writes as its library markup code, any other glyph as its own text.
    virtual std::u16string GetText();

    // Moves every child of the first composite, in order, to the end of the second (re-parented); the first
    // is left empty.
    static void AppendChildren(CKvGlyphComp* from, CKvGlyphComp* to);

    // Appends every glyph from the start glyph to the end glyph, in document order; with the flag, the node
    // of every paragraph after the first just before its glyphs.
    void GetRangeItems(KvGlyphList& items, bool const& withParagraphs);
    // Appends each paragraph the range touches: to the first list when it is covered in part, to the second
    // when it is covered wholly.
    void GetRangeParas(KvGlyphList& partly, KvGlyphList& wholly);
    // When *o_ppGlyph is null: the glyph after the end glyph in caret order (a paragraph node's first glyph
    // in place of the node).
    void GetRangeLastItem(CKvGlyph** o_ppGlyph);

protected:
    // Makes the glyph the insertion point (CKvGlyph::Select) and both ends of this range.
    void SelectGlyph(CKvGlyph* glyph);

    CKvGlyph* m_pStart = nullptr;
    CKvGlyph* m_pEnd = nullptr;

private:
    using Iter = KvGlyphChildren::const_iterator;
    // Appends from the first iterator up to and including the second, stopping early at the third.
    static void AddItem(Iter from, Iter to, Iter end, KvGlyphList& items);
};
