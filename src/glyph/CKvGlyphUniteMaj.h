// CKvGlyphUniteMaj, glyph merging: flattens a laid-out text once into the glyphs it is drawn with (runs of
// like TrueType characters of one row as string glyphs, the other characters and the kept composites moved to
// root positions, exploded super/subscripts as runs of their own) and splits string glyphs back into
// character glyphs inside their paragraphs for editing. Driven through CKvGlyphCompExt::UniteGlyph and
// CKvGlyphCompExt::SplitStringGlyph.
//
// All state is static: merging and splitting are not re-entrant and run for one text at a time. Every merge
// or split of a chapter leaves the three lists empty and no current paragraph; the lists keep their room for
// the next text up to a bound.
//
// Where this differs from the plain reading of its design, deliberately:
// - A fraction or deviation inside a tolerance glyph is moved to root positions but stays only its parent's
//   child: it is not also put into the output, where it would be drawn and destroyed twice.
// - A character of a split string whose strokes cannot be generated is kept, without strokes, and the
//   split goes on, so that no character of the text is lost.
// - A glyph of no known kind among a paragraph's children is destroyed with the merge instead of leaking, and
//   kept by a split.
// - Splitting a chapter whose children are not paragraphs (a merged text) is refused: nothing changes.
#pragma once

#include "platform/com/Types.h"

#include <cstddef>
#include <memory>
#include <vector>

class CKvGlyph;
class CKvGlyphCompExt;
class CKvGlyphCompParagraph;

class CKvGlyphUniteMaj {
public:
    CKvGlyphUniteMaj() = default;
    // Empties the pending run without destroying its glyphs.
    virtual ~CKvGlyphUniteMaj();

    // The driving loops of CKvGlyphCompExt: merge or split the children of a chapter or a paragraph.
    static void UniteChildren(CKvGlyphCompExt* node);
    static void SplitChildren(CKvGlyphCompExt* node);
    // Judges one glyph: into the pending run, the output or the recursion.
    static void UniteGlyph(CKvGlyph* glyph);
    static void SplitStringGlyph(CKvGlyph* glyph);
    // Makes the output the children of the current paragraph; nothing without one.
    static void CreatNewParagraph();
    // Makes the output the children of the chapter, destroying its paragraphs and the merged glyphs.
    static void CreatGenerList(CKvGlyph* chapter);

    // The merged glyphs of a text's first and last paragraphs from the text's last merge, which the next
    // merge of its chapter puts out in the place of what those paragraphs would give: glyphs[bounds[i]] up
    // to glyphs[bounds[i + 1]] for each of the first count paragraphs, and for each paragraph from the
    // index from to the chapter's end while no paragraph merged anew before it changed the walk, nor did
    // when the kept glyphs were merged. The merge takes them over (setting their places in the list to
    // null) and destroys the paragraphs' own glyphs; where judging them set values that the glyphs after
    // them resolve their attributes from (walks[i], as ParagraphWalks gave it), it judges them first. The
    // caller vouches that the kept glyphs are what merging those paragraphs would give.
    struct KeptParagraphs {
        std::vector<CKvGlyph*>* glyphs = nullptr;
        const std::vector<std::size_t>* bounds = nullptr;
        const std::vector<unsigned char>* walks = nullptr;
        std::size_t count = 0;
        std::size_t from = static_cast<std::size_t>(-1);
        // Whether the merge took the last paragraphs' glyphs over.
        bool tookLast = false;
        // When given, the first of those paragraphs that judging left as they were go there whole, their own
        // glyphs in them, instead of being destroyed.
        std::vector<std::unique_ptr<CKvGlyphCompParagraph>>* held = nullptr;
    };
    // Applies to the next merge of a chapter alone; null for none. Either forgets the bounds below.
    static void KeepParagraphs(KeptParagraphs* kept);
    // Where the output of each paragraph of the chapter merged last starts, and its end; empty when the
    // chapter held anything but paragraphs, or no chapter was merged since KeepParagraphs.
    static const std::vector<std::size_t>& ParagraphBounds();
    // For each of those paragraphs, whether judging its glyphs set a value on one that differs from what the
    // glyph resolved to (a height ratio of the run's own), which the glyphs after it then resolve to.
    static const std::vector<unsigned char>& ParagraphWalks();
    // Each flushes the pending run.
    static void Updata() { CreatStringGlyph(); }
    static void SetFont() { CreatStringGlyph(); }
    static void SetFontHeightWideSpace() { CreatStringGlyph(); }
    static void SetPenColor() { CreatStringGlyph(); }

    static std::vector<CKvGlyph*> m_UnitList;
    static std::vector<CKvGlyph*> m_ParList;
    static std::vector<CKvGlyph*> m_DellList;
    static CKvGlyphCompParagraph* m_pCurPargraph;
    static double m_XPressRatio;
    static double m_YPressRatio;
    static double m_dObliqueAng;
    static double m_dXIntFac;
    static double m_dCharWidFac;
    static int m_iVertical;
    static BYTE m_cEffect;
    static unsigned int m_iNum;

protected:
    // Flushes the pending run: a short run as placed characters, a longer one as one string glyph.
    static void CreatStringGlyph();
    // Flushes a run of an exploded composite's characters at the composite's character height.
    static void CreatStringforCompChar(CKvGlyph* comp, double height);
    // The character glyphs of a string glyph, into the output.
    static void CreatCharGlyphForString(CKvGlyph* string);

private:
    // The flush of either kind: comp is null for a run of the text itself.
    static void FlushRun(CKvGlyph* comp, double height);
    // Moves a kept composite's children to root positions; into the output when it is no nested child.
    static void PlaceWhole(CKvGlyph* comp, bool intoOutput);
    static void Explode(CKvGlyph* comp);
    // The driving loop over the node's children; without placing, the glyphs are judged alone.
    static void JudgeChildren(CKvGlyphCompExt* node, bool place);
    // A paragraph whose merged glyphs were kept: its glyphs judged and destroyed, the kept ones put out.
    static void TakeKept(CKvGlyphCompParagraph* paragraph, std::size_t index);
    // The output becomes the node's children (its old child list emptied, the glyphs kept), the glyphs to
    // destroy are destroyed, and no paragraph is current.
    static void TakeOutput(CKvGlyphCompExt* node);
};
