// KvParagraphCompositor, the base of the paragraph compositors (horizontal, vertical and process-planning):
// the one layout pipeline they share, with the steps each kind brings.
//
// A paragraph of a chapter whose line width is not negative is laid out in four steps: the kind reads what it
// needs of the paragraph and the chapter (BeginLayout), the rows of an earlier layout are dropped, the kind
// splits the glyphs into rows by the chapter's fit mode and places them (SplitCompressed and PlaceCompressed
// for a paragraph pressed into one row, SplitRows and PlaceRows for the other modes), storing the selection
// boxes with the paragraph as they place; the row vectors then get the first and the last glyph of every row.
// An empty paragraph keeps its height.
#pragma once

#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvCompositor.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/layout/KvLineBreak.h"
#include "src/layout/KvParagraphRows.h"

#include <vector>

class CKvGlyph;
class CKvGlyphCompChapter;
class CKvGlyphCompParagraph;
class KvRowCells;

// The break class and flag of a composite glyph by its kind; BREAKCLASS_NONE, the flag unchanged, for a kind
// not judged and for a glyph that is no composite. Fractions stay after a digit or a sign, supers and
// deviations always; a fraction or a roughness symbol at the start of the paragraph stays there when
// startStays, else a roughness symbol breaks. Dimension glyphs are a class of their own when
// dimensionsApart (staying at the start as a roughness symbol does, and no other kind judged); otherwise
// they break with the special, weld, tolerance and frame glyphs as one class.
int KvJudgeCompositeBreak(CKvGlyph* glyph, int prevClass, bool startStays, bool dimensionsApart, int& flag);

// The break class of a glyph under the AutoCAD rule (acad) or the product rule: a character glyph's by the
// line-break rules, any other glyph's by the kind's own judge of composites (a template argument, so that
// the walk over the glyphs calls it directly).
template <int (*JudgeComposite)(CKvGlyph* glyph, int prevClass, bool acad, int& flag)>
int KvJudgeGlyphBreak(CKvGlyph* glyph, int prevClass, int prevPrevClass, int& flag, bool acad) {
    if (glyph == nullptr)
        return BREAKCLASS_NONE;
    if (!CKvGlyphTools::IsChar(glyph))
        return JudgeComposite(glyph, prevClass, acad, flag);
    CKvCharGlyph* ch = KvGlyphCast<CKvCharGlyph>(glyph);
    if (ch == nullptr)
        return BREAKCLASS_NONE;
    return acad ? KvJudgeCharByAcadRule(ch, prevClass, flag)
                : KvJudgeCharByOYRRule(ch, prevClass, prevPrevClass, flag);
}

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
    // The first (last) glyph of every row of the layout running; false when a row is empty or there is none.
    // The working rows live only while a layout runs (they are the thread's layout scratch, not the
    // compositor's), so outside one there are none.
    virtual bool GetRowStartItem(std::vector<CKvGlyph*>& items);
    virtual bool GetRowEndItem(std::vector<CKvGlyph*>& items);

protected:
    // The chapter's fit mode: 0 wraps, 1 compresses the paragraph into one row, any other keeps one row.
    enum class Fit { Wrap, Compress, OneRow };

    virtual void BeginLayout(CKvGlyphCompParagraph* paragraph, CKvGlyphCompChapter* chapter) = 0;
    // The splitters' cells of a kind that walks them, borrowed with the working rows for one layout.
    virtual KvRowCells* LayoutCells() { return nullptr; }
    virtual void SplitCompressed() = 0;
    virtual void PlaceCompressed() = 0;
    // What every kind's layout reads of its paragraph and chapter; each kind's own values add to it.
    struct Layout {
        CKvGlyphCompParagraph* paragraph = nullptr;
        CKvGlyphCompChapter* chapter = nullptr;
        double h = 0.0;  // the scaled text height
        double cs = 0.0; // the character-spacing factor
        double sp = 0.0; // the character spacing, h x cs
    };
    static void ReadLayout(Layout& layout, CKvGlyphCompParagraph* paragraph, CKvGlyphCompChapter* chapter);
    // The wrapping width: the chapter's area width with the slack; wraps is false when the area is 0.
    static double WrapWidth(const CKvGlyphCompChapter* chapter, double h, bool& wraps);

    // For the fit modes Wrap and OneRow.
    virtual void SplitRows(Fit fit) = 0;
    virtual void PlaceRows(Fit fit) = 0;

    // The paragraph of one row with its baseline and descent: its height is their sum, or h when that is
    // nothing; it stands at its chapter's origin.
    static void PlaceOneRowParagraph(CKvGlyphCompParagraph* paragraph, double base, double descent, double h);
    // What re-aligning a paragraph's last row starts from: the row's glyphs, the character spacing, and the
    // paragraph's chapter as the result; null when the paragraph has no rows or no chapter.
    static const CKvGlyphCompChapter* LastRow(CKvGlyphCompParagraph* paragraph, std::vector<CKvGlyph*>& row,
                                              double& sp);

    KvParagraphRows m_Rows;
};
