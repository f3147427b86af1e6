// KvParagraphCompositor, the base of the paragraph compositors (horizontal, vertical and process-planning):
// the one layout pipeline they share, with the steps each kind brings.
//
// A paragraph of a chapter whose line width is not negative is laid out in four steps: the kind reads what it
// needs of the paragraph and the chapter (BeginLayout), the rows of an earlier layout are dropped, the kind
// splits the glyphs into rows by the chapter's fit mode (SplitRows) and places them (PlaceRows); the row
// vectors then get the first and the last glyph of every row. An empty paragraph keeps its height.
#pragma once

#include "src/glyph/CKvCompositor.h"
#include "src/layout/KvParagraphRows.h"

#include <vector>

class CKvGlyph;
class CKvGlyphCompChapter;
class CKvGlyphCompParagraph;

class KvParagraphCompositor : public CKvCompositor {
public:
    KvParagraphCompositor() = default;
    KvParagraphCompositor(const KvParagraphCompositor&) = default;
    KvParagraphCompositor& operator=(const KvParagraphCompositor&) = default;
    ~KvParagraphCompositor() override = default;

    using CKvCompositor::Compose;
    // Lays the paragraph out. False, changing nothing, for a node that is no paragraph of a chapter or whose
    // line width is negative; true otherwise.
    bool Compose(CKvGlyphCompExt* paragraph, std::vector<CKvGlyph*>& rowStarts,
                 std::vector<CKvGlyph*>& rowEnds) override;
    // The first (last) glyph of every row of the last layout; false when a row is empty or there is none.
    virtual bool GetRowStartItem(std::vector<CKvGlyph*>& items);
    virtual bool GetRowEndItem(std::vector<CKvGlyph*>& items);

protected:
    // The chapter's fit mode: 0 wraps, 1 compresses the paragraph into one row, any other keeps one row.
    enum class Fit { Wrap, Compress, OneRow };

    virtual void BeginLayout(CKvGlyphCompParagraph* paragraph, CKvGlyphCompChapter* chapter) = 0;
    virtual void SplitRows(Fit fit) = 0;
    virtual void PlaceRows(Fit fit) = 0;

    KvParagraphRows m_Rows;
};
