// KvAttributeCursor, the attributes of a chapter's glyphs resolved one after another, as a walk over the
// text in order asks for them (the markup writer, the merge): the same record as CKvGlyph::GetAllAttribute,
// resolved again only where it can differ from the glyph asked before.
//
// The record of the glyph asked before is given again when the chapter's memo holds the same overrides for
// the new glyph (the same run, or one equal to it): what the glyph resolves from, the chapter's own
// attributes and the run of overrides, is then the same. Paragraphs and the chapter, which answer for other
// glyphs, are always resolved anew. The walk may change the tree (the memo's runs follow it) but not the
// chapter's own attributes, its edit state or its selection's attribute flag.
#pragma once

#include "src/glyph/GlyphAtt.h"
#include "src/glyph/KvAttributeMemo.h"

#include <cstdint>

class CKvGlyph;
class CKvGlyphCompChapter;

class KvAttributeCursor {
public:
    explicit KvAttributeCursor(CKvGlyphCompChapter* chapter) : m_pChapter(chapter) {}

    // What GetAllAttribute gives for the glyph (into a default record); valid until the next call.
    const GlyphAtt& At(CKvGlyph* glyph);
    // How many times a glyph was resolved anew: while it stays, At gave the same record again.
    std::uint64_t GetResolutions() const { return m_uResolutions; }

private:
    CKvGlyphCompChapter* m_pChapter;
    GlyphAtt m_Att;
    // The run the record was resolved under; null for none, and the next glyph resolves anew.
    KvAttributeMemo::RunPtr m_Run;
    std::uint64_t m_uResolutions = 0;
};
