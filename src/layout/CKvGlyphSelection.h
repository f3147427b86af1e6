// CKvGlyphSelection, the editing state of one text, created and owned by its root chapter: the selected
// range, the selection type, the anchor of a mouse drag, the current attribute that the next typed glyph
// gets, the caret, the generate-display-data and attribute-changed flags and the undo object.
//
// Positions are glyph pointers: in the insertion-point state the start and end glyph are the glyph just
// before the caret (the paragraph node at a paragraph's start, the chapter in an empty text); in the range
// state the first and the last selected glyph.
//
// Besides the state it holds the editing keys (typing, Backspace, Delete, Enter, the arrows, Home, End,
// Select All and the deletion of a range), the insertion of composite glyphs through the chapter's factory
// and the current attribute with its setters. Attributes are inherited in reading order, so every edit sets
// overrides on the glyph after it to keep the rest of the text as it looked. With the chapter's edit state
// off, typing a character lays nothing out and places no caret; the markup readers build whole texts that
// way.
//
// Where the text keeps a glyph no longer (deletion, joining paragraphs), the glyph is destroyed. Joining a
// paragraph to the one before (Backspace) moves its glyphs over rather than copying them, so glyph kinds
// without a copy survive it. A range replaced by a typed glyph gets the glyph in the paragraph where the
// range began. Delete at a paragraph's start keeps the look of the glyph after the deleted one as Delete
// inside a paragraph does, whatever the number of paragraphs; Enter leaves the new paragraph's first glyph
// the attributes it overrides itself. A glyph typed at a paragraph's start gets as overrides what the current
// attribute changes from the attributes the text has reached there (the glyph before the break), not from
// what the paragraph node answers. Extending a range of one glyph to the left or right moves the end the
// caret stands at, so that moving back over it collapses the range. The numeric setters judge equality by the
// host's distance tolerance (the host's math constants object, or the host math library's own tolerance when
// no factory is installed); the font setters need the font library and do nothing without one. SetCurAttExtAt
// converts the value to the attribute's type and ignores a value that does not convert.
#pragma once

#include "platform/com/CComVariant.h"
#include "src/glyph/CKvChapterSelection.h"
#include "src/glyph/GlyphAtt.h"
#include "src/glyph/GlyphInfo.h"
#include "src/glyph/KvGlyphList.h"
#include "src/layout/CCaretPos.h"
#include "src/layout/CKvGlyphRange.h"

#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>

struct IKvTxtStyle;
class CKvGlyphComp;
class CKvGlyphCompChapter;
class CKvGlyphCompParagraph;
class CKvTxtUndo;
class CKvTxtUndoInfo;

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

class CKvGlyphSelection final : public CKvGlyphRange, public CKvChapterSelection {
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
    void SetIfGenerateDisplayData(int flag) override { m_iGenDispData = flag; }
    // A reader's batch of typing: while it is open nothing is laid out (Update does nothing) and the caret is
    // placed only when the batch ends, at the glyph last selected, once the caller has laid the text out.
    void BeginTypingBatch();
    bool IsTypingBatch() const override { return m_bTypingBatch; }
    // Select while a batch is open: the range moves, the caret waits.
    void SelectInBatch(CKvGlyph* glyph, eCaretPosType type) override;
    // The glyph becomes both ends; the caret is placed by it and its height recomputed.
    void SelectWithCaret(CKvGlyph* glyph, eCaretPosType type) override;
    CKvGlyphSelection* GetGlyphSelection() override { return this; }
    // Ends the batch; the caller lays the text out, then PlaceBatchCaret places the caret.
    void EndTypingBatch() {
        m_bTypingBatch = false;
        m_pTail.reset();
    }
    void PlaceBatchCaret();
    // What typing in an open batch carries from one glyph to the next: the range, the current attribute
    // with its flags, the glyph the caret is placed at, the typing tail. Saved in one batch and given back in
    // another over the same glyphs up to the range, it lets a reader go on as though it had typed them in
    // that batch; none is saved where the tail does not hold.
    struct BatchState;
    std::unique_ptr<BatchState> SaveBatchState() const;
    void RestoreBatchState(const BatchState& state);
    // Whether two saved states let typing go on alike over the same units, judged by value alone (the
    // glyphs either stood at may be gone): the same current attribute, flags and caret, standing at the
    // tail the same way, and a tail of the same attribute and overrides.
    static bool GoesOnAlike(const BatchState& a, const BatchState& b);
    // A reader's batch for a scope: opened when made, ended by End or, should the reader leave early, when
    // it goes.
    class TypingBatch {
    public:
        explicit TypingBatch(CKvGlyphSelection* i_pSelection) : m_pSelection(i_pSelection) {
            if (m_pSelection != nullptr)
                m_pSelection->BeginTypingBatch();
        }
        ~TypingBatch() { End(); }
        TypingBatch(const TypingBatch&) = delete;
        TypingBatch& operator=(const TypingBatch&) = delete;
        void End() {
            if (m_pSelection != nullptr)
                m_pSelection->EndTypingBatch();
            m_pSelection = nullptr;
        }

    private:
        CKvGlyphSelection* m_pSelection;
    };
    void GetIfGenerateDisplayData(int* o_piFlag) const override;
    void GetIsAttChange(int* o_piFlag) const override;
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
    void HilightSel(bool on) override;
    // The character indexes of the range's ends: across the chapter, a paragraph break counting two.
    void GetHighlightIndex(LONG* o_plStart, LONG* o_plEnd);
    void SetHighlightIndex(LONG start, LONG end);

    void GetCurAttExt(GlyphAttExt& att) const override { att = m_CurAttExt; }
    // Replaces the current attribute and its flags; the attribute-changed flag becomes 1.
    void SetCurAttExt(GlyphAttExt att) override;
    // Sets one attribute of the current attribute by id, converting the value to the attribute's type, and
    // that attribute's flag to 1 (true) or 0; nothing for the ratio, an unknown id or a value that does not
    // convert.
    void SetCurAttExtAt(LONG id, VARIANT value, bool flag);
    // The effective attributes of the glyph the selection starts at, not the current attribute.
    void GetCurAttrib(GlyphAtt& att) override;
    void GetSelAttrib(GlyphAtt& att) { GetCurAttrib(att); }

    // Setters of the current attribute: a value equal to the current one only sets the attribute's flag to 1
    // (unchanged), another value is stored and the flag set to 0. The doubles compare within the host's
    // distance tolerance, the others exactly. No glyph changes.
    void SetCurGlyphColor(DWORD color);
    void SetCurGlyphIfThick(int weight);
    void SetCurGlyphIfOblique(int italic);
    void SetCurGlyphIfOverLine(int on);
    void SetCurGlyphIfMidLine(int on);
    void SetCurGlyphIfDownLine(int on);
    void SetCurGlyphHight(double height);
    // Radians.
    void SetCurGlyphObliqueAng(double angle);
    void SetCurGlyphEWidFac(double factor);
    void SetCurGlyphCWidFac(double factor);
    void SetCurGlyphXIntFac(double factor);
    void SetCurGlyphTableWide(double width);
    // The font name, replaced by the font library's default font of the same kind when the library does not
    // know it, and its height ratio when the library gives one.
    void SetCurGlyphFontEName(CString name);
    void SetCurGlyphFontCName(CString name);

    // Sets each flag of the record to 1 where its value equals the start glyph's effective value, else 0.
    void SetAttributeChangeFlag(GlyphAttExt& att);
    // Sets on the glyph, as overrides, every attribute whose flag is 0, with the value of the record.
    void ChangeAttribute(GlyphAttExt& flags, const GlyphAtt& values, CKvGlyph* glyph);
    // Flags 0 to 13 become 1; the spacing and table-width flags keep their state.
    void IntCurAttExtState();
    // Refresh the current attribute from the text after the caret moved (insertion point) or the range
    // changed; for a range a flag 0 marks each attribute that varies across it.
    void ChangeCurAttExtSelIP();
    void ChangeCurAttExtSelExt();
    // Gives a glyph the current attribute's value of one attribute as its own override. A glyph that ends a
    // reader's batch (typed last, nothing after it) stays its end, its attributes taking the override.
    void PinCurAttribute(CKvGlyph* glyph, LONG id);
    // Clears the flags of the attributes that a glyph after the range's first overrides (range state only).
    void IsSameSelAttribute(SAMEATTRIBUTE& same);
    // Whether one attribute has the same value over the whole range; true for an insertion point.
    bool IsSameSelAttribute(LONG id);
    bool IsSameEFontName() { return IsSameSelAttribute(GAID_EFONTNAME); }
    bool IsSameCFontName() { return IsSameSelAttribute(GAID_CFONTNAME); }
    bool IsSameHeight() { return IsSameSelAttribute(GAID_HEIGHT); }
    bool IsSameColor() { return IsSameSelAttribute(GAID_COLOR); }
    bool IsSameCharOblique() { return IsSameSelAttribute(GAID_OBLIQUEANG); }
    bool IsSameCharXIntFac() { return IsSameSelAttribute(GAID_XINTFAC); }
    bool IsSameCharWidth() { return IsSameSelAttribute(GAID_CWIDFAC); }
    // Whether the field of an attribute id differs between two records: doubles by more than the tolerance,
    // the other fields exactly (font names case-sensitive). False for the ratio and unknown ids.
    static bool IsAttributeDiffer(const GlyphAtt& a, const GlyphAtt& b, LONG id, double tolerance);

    // Types one character; the height flag goes to the chapter's CreateGlyph (0: the glyph also carries the
    // current height as an override; the markup readers pass -1).
    void KeyInsert(unsigned int code, int heightFlag);
    // KeyInsert of each unit with the readers' height flag -1.
    void TypeUnits(std::u16string_view units) override;
    bool Park(KvParkedSelection& o_Parked) const override;
    void Unpark(const KvParkedSelection& parked) override;
    // Types the units one after another as KeyInsert does, with the same tree as the result. While typing
    // goes on at a reader's batch tail with the current attribute unchanged, each character is built and put
    // after the one before directly, without the caret resolution of each key.
    void KeyInsertRun(std::u16string_view units, int heightFlag);
    // Inserts after the caret glyph; false when the factory makes no glyph.
    bool ProcessInsertIP(unsigned int const& code, int heightFlag);
    // Replaces the range by the character; false when the factory makes no glyph.
    bool ProcessInsertExt(unsigned int const& code, int heightFlag);
    void KeyBackSpace();
    // Deletes the glyph before the caret, or the paragraph break when the caret is at a paragraph's start;
    // false at the text's start.
    bool ProcessBackSpaceIP();
    void KeyDelete();
    // Deletes the glyph after the caret, or joins the next paragraph; false at the text's end.
    bool ProcessDeleteIP();
    void KeyEnter();
    // Splits the caret's paragraph at the caret.
    bool ProcessEnterIP();
    // Deletes the range, then splits.
    bool ProcessEnterExt();
    // Deletes the glyphs of the range (destroyed), joins the paragraphs it began and ended in, and leaves an
    // insertion point where it began.
    void ClearRange() override;
    // The arrow keys; the second argument is the selection type wanted afterwards (1 move, 2 extend). In a
    // vertical text they follow the columns: up and down move back and forth along the reading order (down
    // a column, then to the top of the next), left and right move to the next and the previous column, the
    // columns reading from right to left.
    void MoveLeft(int const& unused, LONG const& type);
    void MoveRight(int const& unused, LONG const& type);
    void MoveUp(int const& unused, LONG const& type);
    void MoveDown(int const& unused, LONG const& type);
    // To the start or the end of the caret's row.
    void KeyHome(LONG const& type);
    void KeyEnd(LONG const& type);
    // The whole text as the range.
    void SelectAll();

    // Composite glyphs and special characters, built by the chapter's factory with the current attribute and
    // inserted as one character at the caret or in place of the range; nothing when the factory makes none.
    void KeyInsertSpecific(CString token);
    void KeyInsertFraction(CString up, CString down, double ratio, int type);
    void KeyInsertDeviation(CString up, CString down, double ratio, int type);
    void KeyInsertSuper(CString up, CString down, int type);
    void KeyInsertRough(RoughGlyphInfo info);
    void KeyInsertRough2(RoughGlyphInfo2 info);
    void KeyInsertSpecial(SpecialGlyphInfo info);
    void KeyInsertTol(TolGlyphInfo info);
    void KeyInsertWeld(WeldGlyphInfo info);
    void KeyInsertGeoTol(GeoTolGlyphInfo info);
    // Insert a prepared glyph at the insertion point, or in place of the range; the glyph is laid out and
    // the caret put after it whatever the edit state.
    bool ProcessInsertIPSpecific(CKvGlyph* glyph);
    bool ProcessInsertExtSpecific(CKvGlyph* glyph);

    // Replace the composite the range spans by one built from the values and the current attribute; the
    // glyph argument is not read. The caret ends after the new glyph.
    void EditFraction(CString up, CString down, double ratio, int type, CKvGlyph* edited);
    void EditSuper(CString up, CString down, int type, CKvGlyph* edited);
    void EditRough(RoughGlyphInfo2 info, CKvGlyph* edited);
    void EditSpecial(SpecialGlyphInfo info, CKvGlyph* edited);
    void EditTol(TolGlyphInfo info, CKvGlyph* edited);
    void EditWeld(WeldGlyphInfo info, CKvGlyph* edited);
    void EditGeoTol(GeoTolGlyphInfo info, CKvGlyph* edited);
    // Fill an edit dialog's values from a composite; a glyph of another kind (or a kind this build does not
    // hold) leaves them as they are.
    void InitEditFractionDlg(CKvGlyph* glyph, CString* o_psUp, CString* o_psDown);
    void InitEditSuperDlg(CKvGlyph* glyph, CString* o_psUp, CString* o_psDown);
    void InitEditRoughDlg(CKvGlyph* glyph, RoughGlyphInfo2* o_pInfo);
    void InitEditSpecialDlg(CKvGlyph* glyph, CString* o_psContent);
    // Every member but the dimension style, which stays as the caller set it.
    void InitEditTolDlg(CKvGlyph* glyph, TolGlyphInfo* o_pInfo);
    void InitEditWeldDlg(CKvGlyph* glyph, WeldGlyphInfo* o_pInfo);
    void InitEditGeoTolDlg(CKvGlyph* glyph, GeoTolGlyphInfo* o_pInfo);

    // The range's text in the range state: characters as themselves, "\r\n" per paragraph break and each
    // composite as its library markup code; empty otherwise.
    std::u16string GetText() override;
    // Puts GetText() on the clipboard as CF_UNICODETEXT; always false.
    bool Copy();
    // A range is copied and deleted (true); an insertion point changes nothing (true); other types false.
    bool Cut();
    // Types the clipboard text in at the caret through the library markup reader; always true.
    bool Paste();
    // Writing and reading the clipboard text; failures are silent (nothing written, an empty text read).
    // A text of any length is read whole.
    void SetCtlEditorClipboardData(CString& text);
    void GetCtlEditorClipboardData(CString& text);
    // Refills the internal clipboard with copies of the range's glyphs, each carrying its effective height;
    // the copies held before are destroyed.
    void GenClipBoardInfo();
    const KvGlyphList& GetClipBoardGlyphs() const { return m_ClipBoardGlyphs; }
    // Inserts a glyph (an internal clipboard copy, which the tree then owns) at the caret, with the caret
    // glyph's attributes; a paragraph node breaks the paragraph instead and is not taken.
    void AddClipBoardGlyphToChapter(CKvGlyph* glyph);
    // A mouse press at a root point: the caret goes before or after the glyph hit, which becomes the anchor
    // of a drag; refresh asks for the current attribute to follow.
    void LBtnDown(double const& x, double const& y, bool refresh);
    // A drag to a root point from the previous x: the range runs from the anchor to the glyph hit.
    void LMouseMove(double const& x, double const& y, double const& px, double const& unused);

    // Set one attribute (an eGlyphAttId) on exactly the glyphs of the range, the glyph after it keeping its
    // value. The value is converted to the attribute's type; one that does not convert changes nothing. An
    // insertion point is no range: no glyph changes.
    void SetAttribute(LONG id, VARIANT value);
    // SetAttribute, then every character and composite of the range is built anew with its attributes (a
    // character moved to a font of another kind becomes that kind's glyph); the range spans the new glyphs.
    void UpdateforChange(LONG id, VARIANT value);
    // A style other than the text's own is set on the text, and every character is built anew from it.
    void ChangeStyle(IKvTxtStyle* style);
    void UpdateforChangeStyle();
    void ChangeAlignMode(int align);
    // Modes 0 and 2 reset the press ratios to 1 before the text lays itself out again.
    void ChangeFitMode(int mode);

    // Undo and redo through whole-text snapshots (CKvTxtUndo).
    // The present state as a new snapshot; null without an owning text.
    std::unique_ptr<CKvTxtUndoInfo> GenCurUndoInfo();
    int AddModify();
    int Undo();
    int Redo();
    int IsUndoStackEmpty() const;
    int IsRedoStackEmpty() const;
    // Appends the markup of every undo snapshot, oldest first, to the std::list<CString> whose address *p
    // holds; false for an empty undo list.
    bool GetCtlEditorUndoInfo(LONG_PTR* p);
    // Rebuilds the text from the current snapshot and finds the selection's ends again by position; 0 when
    // there is no snapshot or no owning text.
    int RefreshTextandCtl();

    CKvGlyphCompChapter* GetChapter() const { return m_pChapter; }
    const CCaretPos& GetCaret() const { return m_Caret; }
    CKvGlyph* GetAnchor() const { return m_pAnchor; }
    // The undo object, made when first asked for: a text that is only read and drawn never needs one.
    CKvTxtUndo* GetUndo();

private:
    bool HasParagraph() const;
    // Gives a chapter without paragraphs its first one and puts the caret on it; laid out when the flag says
    // so.
    void EnsureParagraph(bool layout);
    // The glyph after which typing inserts: the start glyph, or the first paragraph for a caret on a chapter
    // that has paragraphs; null when there is none.
    CKvGlyph* InsertionCaret() const;
    // What a glyph typed after the caret glyph shows before it has overrides of its own: the caret glyph's
    // attributes, and at a paragraph's start those the text has reached there, not the paragraph node's own
    // answer (its last glyph's, or the chapter's when it is empty), with the overrides of the paragraph nodes
    // on the way back applied, as the attribute walk, which meets every paragraph node, applies them. False
    // when one of those nodes has overrides of its own: the answer is then no plain inheritance, and typing
    // does not carry it on as the tail's.
    bool GetInheritedAttrib(CKvGlyph* caret, GlyphAtt& att) const;
    // Sets each flag of the record to 1 where its value equals the reference's, else 0; exactly.
    static void SetChangeFlags(GlyphAttExt& att, const GlyphAtt& reference);
    // Inserts the glyph after the caret glyph, whose attributes are given, with the overrides that keep the
    // look of the glyph after it; true when no glyph of the text followed the caret.
    bool InsertAtCaret(CKvGlyph* caret, const GlyphAtt& caretAtt, CKvGlyph* glyph, GlyphAttExt& flags);
    // Sets on the glyph, as overrides, the attributes of the flags whose bit is set, with the record's
    // values.
    static void SetOverrides(std::uint32_t changed, const GlyphAtt& values, CKvGlyph* glyph);
    // The end of a reader's batch: the glyph typed last while no text glyph followed it (or the paragraph a
    // break at the end opened), the paragraph typing goes on in and the attributes a glyph typed next
    // inherits, valid while the chapter's attribute memo counts no change since (the batch's own typing
    // keeps it up to date). Typing after it then needs no attribute resolution and no look at a following
    // glyph: each glyph's attributes follow from the tail's and its own overrides, as the walk from the
    // text's first glyph meets it right after the tail.
    // uDiffer: the flags of the fields in which the current attribute, as it stood at uDifferEdits, differs
    // from att (DifferFlags), while bDifferKnown.
    struct TypingTail {
        CKvGlyph* pGlyph = nullptr;
        CKvGlyphComp* pParent = nullptr;
        std::uint64_t uChanges = 0;
        GlyphAtt att;
        bool bDifferKnown = false;
        std::uint32_t uDiffer = 0;
        std::uint64_t uDifferEdits = 0;
    };
    // Whether typing after the caret can go on at the tail.
    bool IsTypingTail(const CKvGlyph* caret) const;
    // The overrides a glyph typed at the tail gets: the fields the current attribute changes from the tail's.
    std::uint32_t TailDiffer();
    // Puts a glyph made with the current attribute after the tail glyph with those overrides, and moves the
    // tail onto it. The selection is left to the caller.
    void LinkAtTail(CKvGlyph* glyph);
    // ProcessInsertIP after the tail glyph.
    bool AppendToTail(unsigned int code, int heightFlag);
    // KeyInsert of each of the units while the tail holds: the glyphs made and put after one another, the
    // selection placed once, after the last; the number of units typed.
    std::size_t AppendRunToTail(std::u16string_view units, int heightFlag);
    // The glyph typed at the caret becomes the tail when nothing followed it and the tree lets its attributes
    // be carried forward: those it inherited (plain: as GetInheritedAttrib answered) and its own.
    void RememberTail(CKvGlyph* glyph, bool atEnd, const GlyphAtt& inherited, bool plain);
    // Whether typing can go on after the glyph at the tail: a leaf, or a closed composite character, which
    // the walk passes as one.
    static bool CanFollow(const CKvGlyph* glyph);
    // The current attribute changes (its values, not only its flags): counted, so that the typing tail can
    // tell that it still holds what it compared.
    void CurAttEdited() { ++m_uCurAttEdits; }
    // Places the selection after a typed glyph as the edit state asks and clears the flags of the current
    // attribute.
    void AfterInsertIP(CKvGlyph* glyph);
    // Clears the range and inserts the glyph where it began, the glyph after it keeping its look.
    void ReplaceRange(CKvGlyph* glyph);
    // Builds a composite with a copy of the current attribute and inserts it by the selection type.
    template <class Make>
    void InsertBuilt(Make make);
    // Patches the current attribute from the glyph after a paragraph node (its overrides, or where it differs
    // from the paragraph).
    void PatchCurAttExt(CKvGlyph* paragraph, CKvGlyph* next);
    // Gives the glyph its effective value of each listed attribute as its own override.
    static void PinAttributes(CKvGlyph* glyph, const LONG* ids, std::size_t count);
    // The range end at the caret moves one step (the start first when the flag says so, else the end), and
    // a range that the collapse step shows to be empty becomes its end glyph. Where start and end are the
    // same glyph, the horizontal moves choose the end by the side of it the caret stands on.
    using Step = CKvGlyph* (CKvGlyph::*)(const bool&);
    void ExtendRange(Step step, Step collapse, bool startFirst);
    // Whether the caret was last placed after its glyph (or at the glyph that follows it).
    bool CaretStandsAfter() const {
        return m_uCaretPlace == CARETPOS_AFTER || m_uCaretPlace == CARETPOS_NEXT;
    }
    // The moves along the reading order (left, right) and across the rows (up, down) that the arrow keys
    // make in a horizontal text.
    void StepLeft(LONG const& type);
    void StepRight(LONG const& type);
    void StepUp(LONG const& type);
    void StepDown(LONG const& type);
    // The caret point by a glyph of a vertical text: after a glyph is below it, and a paragraph starts at the
    // top of its first column.
    static void PlaceInColumn(CKvGlyph* glyph, CKvGlyphCompParagraph* paragraph, unsigned int type, double& x,
                              double& y);
    // Whether the text is laid out in columns.
    bool IsColumnText() const;
    // The last glyph of the row (from 1) of the paragraph; null when there is none.
    static CKvGlyph* RowEnd(CKvGlyphCompParagraph* paragraph, LONG row);
    // Stores a numeric field with the tolerance rule.
    void SetNumeric(double& field, int flag, double value);
    void SetExact(INT& field, int flag, INT value);
    void SetFontName(bool western, CString name);

    // Builds a composite in place of the range (Edit*): type 1 first, then the range replaced when the
    // factory made a glyph.
    template <class Make>
    void ReplaceBuilt(Make make);
    // Destroys the internal clipboard's copies.
    void ClearClipBoard();
    // The value converted to the attribute's type; false when it does not convert or the id takes none.
    static bool ConvertAttribute(LONG id, const VARIANT& value, CComVariant& converted);
    // SetAttribute's steps on a collected range; the glyph after it given.
    void SetRangeAttribute(const KvGlyphList& items, CKvGlyph* after, LONG id, CComVariant& value,
                           bool rebuild);
    // A character or composite built anew with the attributes given and its own overrides; null for other
    // glyphs.
    CKvGlyph* Rebuild(CKvGlyph* glyph, const GlyphAtt& att);

    // The glyph with the character index, or for a paragraph's own index its node when paraNode is true.
    CKvGlyph* FindByIndex(LONG index, bool paraNode) const;
    LONG IndexOf(CKvGlyph* glyph) const;

    KvGlyphList m_ClipBoardGlyphs;
    LONG m_lSelType = SELTYPE_IP;
    CKvGlyph* m_pAnchor = nullptr;
    GlyphAttExt m_CurAttExt;
    CCaretPos m_Caret;
    CKvGlyphCompChapter* m_pChapter = nullptr;
    int m_iGenDispData = 1;
    bool m_bTypingBatch = false;
    CKvGlyph* m_pBatchCaret = nullptr;
    eCaretPosType m_BatchCaretType = CARETPOS_AUTO;
    std::unique_ptr<CKvTxtUndo> m_pUndo;
    eKvSelChangeState m_eUndoState = SELCHANGE_INITIAL;
    int m_iAttChange = 0;
    // The eCaretPosType the caret was last placed with.
    unsigned int m_uCaretPlace = CARETPOS_BEFORE;
    // Only while a batch is open: a text that is held keeps none.
    std::unique_ptr<TypingTail> m_pTail;
    std::uint64_t m_uCurAttEdits = 0;
};

struct CKvGlyphSelection::BatchState {
    CKvGlyph* pStart = nullptr;
    CKvGlyph* pEnd = nullptr;
    LONG lSelType = SELTYPE_IP;
    GlyphAttExt curAttExt;
    CKvGlyph* pBatchCaret = nullptr;
    eCaretPosType batchCaretType = CARETPOS_AUTO;
    int iAttChange = 0;
    unsigned int uCaretPlace = CARETPOS_BEFORE;
    std::uint64_t uCurAttEdits = 0;
    TypingTail tail;
};
