// CKvGlyphSelection, the editing state of one text, created and owned by its root chapter: the selected
// range, the selection type, the anchor of a mouse drag, the current attribute that the next typed glyph
// gets, the caret, the generate-display-data and attribute-changed flags and the undo object.
//
// Positions are glyph pointers: in the insertion-point state the start and end glyph are the glyph just
// before the caret (the paragraph node at a paragraph's start, the chapter in an empty text); in the range
// state the first and the last selected glyph.
//
// Built here: the state, its construction and accessors, caret placement and height, edge tests, highlight
// and character indexes, and the typing of one character at an insertion point (KeyInsert in state 1) with
// the attribute transfer it needs. The other editing keys, range replacement (KeyInsert in state 2 does
// nothing until then), composites, clipboard and undo arrive with the rest of the editor.
#pragma once

#include "src/glyph/GlyphAtt.h"
#include "src/layout/CCaretPos.h"
#include "src/layout/CKvGlyphRange.h"

#include <list>

class CKvGlyphCompChapter;
class CKvTxtUndo;

// The selection type: typing inserts at the caret (1) or replaces the range (2). Other values are stored but
// make the key operations do nothing.
enum eSelType : LONG {
    SELTYPE_IP = 1,
    SELTYPE_EXT = 2,
};

// The selection's undo state; the library uses only the initial one.
enum eKvSelChangeState : int {
    SELCHANGE_INITIAL = 1,
};

class CKvGlyphSelection : public CKvGlyphRange {
public:
    // A selection without a chapter, the caret at its defaults.
    CKvGlyphSelection();
    // The chapter's own selection: empty range, default current attribute, the caret at the chapter's root
    // position, type 1, a new undo object.
    explicit CKvGlyphSelection(CKvGlyphCompChapter* chapter);
    CKvGlyphSelection(const CKvGlyphSelection&) = delete;
    CKvGlyphSelection& operator=(const CKvGlyphSelection&) = delete;
    ~CKvGlyphSelection() override;

    // Each also makes the selection an insertion point (type 1).
    void SetStart(CKvGlyph* glyph) override;
    void SetEnd(CKvGlyph* glyph) override;

    void SetSelType(LONG type) { m_lSelType = type; }
    LONG GetSelType() const { return m_lSelType; }
    // The caret's screen point.
    POINT GetCaretPos() const;
    // Stores the screen point and, with a device, the logical point it converts to.
    void SetCaretPos(POINT const& pt);
    void SetGiDevice(IKvGiDevice* device) { m_Caret.SetDevice(device); }
    void SetIfGenerateDisplayData(int flag) { m_iGenDispData = flag; }
    void GetIfGenerateDisplayData(int* o_piFlag) const;
    void GetIsAttChange(int* o_piFlag) const;
    void SetUndoState(eKvSelChangeState state) { m_eUndoState = state; }
    eKvSelChangeState GetUndoState() const { return m_eUndoState; }

    // Places the caret by the glyph with the given eCaretPosType (1, 2 or 3; other values keep the glyph's
    // root position).
    void SetCaretPosByItem(CKvGlyph* glyph, unsigned int const& type);
    // Places the caret by the end glyph (the start glyph when the end is null); type 0 chooses the place from
    // the glyph's position in its row.
    void ResetCaretPos(CKvGlyph* start, CKvGlyph* end, eCaretPosType type);
    // Recomputes the caret height in pixels from the start glyph (kept when not above 1e-20) and returns it.
    LONG GetCaretHeight();
    // 1 when the caret cannot move further toward the edge (1 top, 2 bottom, 3 left, 4 right), else 0.
    int GetCaretOnEdgeState(LONG const& edge);

    // In the range state with both ends, sets or clears the highlight of every glyph of the range.
    void HilightSel(bool on);
    // The character indexes of the range's ends: across the chapter, a paragraph break counting two.
    void GetHighlightIndex(LONG* o_plStart, LONG* o_plEnd);
    void SetHighlightIndex(LONG start, LONG end);

    void GetCurAttExt(GlyphAttExt& att) const { att = m_CurAttExt; }
    // Replaces the current attribute and its flags; the attribute-changed flag becomes 1.
    void SetCurAttExt(GlyphAttExt att);
    // The effective attributes of the glyph the selection starts at, not the current attribute.
    void GetCurAttrib(GlyphAtt& att);
    void GetSelAttrib(GlyphAtt& att) { GetCurAttrib(att); }

    // Types one character; the height flag goes to the chapter's CreateGlyph (the markup readers pass -1).
    void KeyInsert(unsigned int code, int heightFlag);
    // Inserts after the caret glyph; false when the factory makes no glyph.
    bool ProcessInsertIP(unsigned int const& code, int heightFlag);
    // Sets each flag of the record to 1 where its value equals the start glyph's effective value, else 0.
    void SetAttributeChangeFlag(GlyphAttExt& att);
    // Sets on the glyph, as overrides, every attribute whose flag is 0, with the value of the record.
    void ChangeAttribute(GlyphAttExt& flags, GlyphAtt values, CKvGlyph* glyph);
    // Flags 0 to 13 become 1; the spacing and table-width flags keep their state.
    void IntCurAttExtState();

    CKvGlyphCompChapter* GetChapter() const { return m_pChapter; }
    const CCaretPos& GetCaret() const { return m_Caret; }
    CKvGlyph* GetAnchor() const { return m_pAnchor; }
    CKvTxtUndo* GetUndo() const { return m_pUndo; }

private:
    // The glyph with the character index, or for a paragraph's own index its node when paraNode is true.
    CKvGlyph* FindByIndex(LONG index, bool paraNode) const;
    LONG IndexOf(CKvGlyph* glyph) const;

    std::list<CKvGlyph*> m_ClipBoardGlyphs;
    LONG m_lSelType = SELTYPE_IP;
    CKvGlyph* m_pAnchor = nullptr;
    GlyphAttExt m_CurAttExt;
    CCaretPos m_Caret;
    CKvGlyphCompChapter* m_pChapter = nullptr;
    int m_iGenDispData = 1;
    CKvTxtUndo* m_pUndo = nullptr;
    eKvSelChangeState m_eUndoState = SELCHANGE_INITIAL;
    int m_iAttChange = 0;
};
