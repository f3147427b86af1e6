// CKvGlyphCompChapter, the root of one text's glyph tree and the place of everything text-wide: the cache of
// the text style from which every glyph's attributes default, the link to the owning text entity (IKvDbText)
// through which it creates glyphs, the text's selection and editing state, the layout entry point (Repair)
// with the paragraph compositor shared by all paragraphs, and the text and shape lists of prebuilt glyphs.
//
// Ownership: the chapter owns its paragraphs, the glyphs of both side lists and its selection. A compositor
// pair lent to it (the constructor's, UseCompositors: the text entity's) stays its lender's. While it has
// none of a kind it lays out with a stand-by compositor of its own (made by GetCompsitorPara, CreateParagraph
// and Repair, or handed over by SetCompsitorPara), which it keeps until it is destroyed, so that a paragraph
// made before a text lent its pair never points at a destroyed compositor.
//
// The row vectors collect the row-start and row-end glyphs of all paragraphs (UniteGlyph). They never keep a
// pointer to a glyph that merging or CopyFrom destroyed: such an entry becomes null, so that their length
// stays the row count that the callers read.
//
// Merging (UniteGlyph) stands the selection at the chapter, whose merged glyphs replaced the ones it stood
// at, and lets go of what only reading and typing need: the attribute walk's memory and, when it holds
// nothing but its current attribute and flags, the selection itself, whose state the chapter keeps (parked)
// and hands to the next selection it makes, at the first question put to it. A parked current attribute
// that is the chapter's own attributes (as a text's reader leaves it) is kept as no record at all: it is
// read from the style cache when the selection is made again, and copied out before the cache changes.
#pragma once

#include "platform/com/CComBSTR.h"
#include "src/glyph/CKvChapterSelection.h"
#include "src/glyph/CKvGlyphCompExt.h"
#include "src/glyph/GlyphInfo.h"

#include <list>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct IKvDbText;
struct IKvTxtStyle;
class CKvCompositor;
class CKvGlyphCompParagraph;
class CKvGlyphSelection;
class KvEmbeddedShelf;
class KvHeldRuns;

// The chapter's compositor flag.
enum eCompositorFlag : int {
    COMPOSITOR_ACAD = 1, // the AutoCAD line-break and line-spacing rules (the default)
    COMPOSITOR_CAPP = 3, // the process-planning compositors
};

class CKvGlyphCompChapter : public CKvGlyphCompExt {
public:
    static constexpr unsigned kGlyphKind = GLYPHKIND_CHAPTER;
    CKvGlyphCompChapter();
    // With the chapter compositor and the paragraph compositor, lent: the chapter does not own them.
    CKvGlyphCompChapter(CKvCompositor* chapterCompositor, CKvCompositor* paragraphCompositor);
    CKvGlyphCompChapter(const CKvGlyphCompChapter&) = delete;
    CKvGlyphCompChapter& operator=(const CKvGlyphCompChapter&) = delete;
    ~CKvGlyphCompChapter() override;

    // Relative position (0, 0) and the cached root position (-1, -1).
    void Init();

    // The text-wide values from the style cache: colour, height, oblique angle, fonts, bold and italic 0,
    // height ratios, width factors, table width and character spacing. The ratio and the line flags keep the
    // record's.
    void GetAllAttribute(GlyphAtt& att) override;
    bool HitTest(const double& x, const double& y) override;
    void Draw(IKvGiDevice* device) override;
    // Runs the chapter compositor (creating the process-planning one first for compositor flag 3).
    void Repair() override;
    // The previous paragraph entered from the right; the paragraph itself for the first.
    CKvGlyph* GetLeftBrother(CKvGlyph* paragraph) override;
    // The previous / next paragraph; the paragraph itself for the first / last.
    CKvGlyph* GetUpBrother(CKvGlyph* paragraph) override;
    CKvGlyph* GetDownBrother(CKvGlyph* paragraph) override;
    // In a vertical text a point inside the block of columns but past the end of a shorter paragraph lists
    // that paragraph, whose nearest column end takes the caret.
    bool GetItemListByPos(const double& x, const double& y, KvGlyphList& items) override;
    // Collects the row starts and ends of all paragraphs, then merges runs of like characters once.
    void UniteGlyph() override;
    void SplitStringGlyph() override;

    // Style cache and text-wide settings.
    double GetTxtHeight() const { return m_dTxtHeight; }
    // Also sets the table width to four times the height.
    void SetTxtHeight(double height) {
        KeepParkedAttribute();
        m_dTxtHeight = height;
        m_dTableWide = 4.0 * height;
    }
    DWORD GetTxtColor() const { return m_ulColor; }
    void SetTxtColor(DWORD color) {
        KeepParkedAttribute();
        m_ulColor = color;
    }
    double GetTxtEHeightRatio() const { return m_dEHeightRatio; }
    double GetTxtCHeightRatio() const { return m_dCHeightRatio; }
    double GetTxtOblique() const { return m_dObliqueAng; }
    double GetTxtEWidFac() const { return m_dEWidFac; }
    double GetTxtCWidFac() const { return m_dCWidFac; }
    double GetTxtCharSpace() const { return m_dCharSpace; }
    double GetTxtLineSpace() const { return m_dLineSpace; }
    double GetTableWide() const { return m_dTableWide; }
    void SetTableWide(double width) {
        KeepParkedAttribute();
        m_dTableWide = width;
    }
    double GetPaperScale() const { return m_dPaperScale; }
    void SetPaperScale(double scale) { m_dPaperScale = scale; }
    DWORD GetLayerCol() const { return m_ulLayerColor; }
    double GetAreaWidth() const { return m_dAreaWidth; }
    // The owning text's area width as the chapter's hit test last read it.
    double GetReportedAreaWidth() const { return m_dReportedAreaWidth; }
    void SetAreaWidth(double width) { m_dAreaWidth = width; }
    IKvDbText* GetDbText() const { return m_pText; }
    void SetText(IKvDbText* text) { m_pText = text; }
    double GetEditorHeight() const { return m_dEditorHeight; }
    void SetEditorHeight(const double& height) { m_dEditorHeight = height; }
    double GetYPressRatio() const { return m_dYPressRatio; }
    void SetYPressRatio(double ratio) { m_dYPressRatio = ratio; }
    BYTE GetECharSet() const { return m_byECharSet; }
    bool GetDrawDataState() const { return m_bDrawDataState; }
    void SetDrawDataState(bool state) { m_bDrawDataState = state; }
    double GetOffSetX() const { return m_dOffsetX; }
    void SetOffSetX(double x) { m_dOffsetX = x; }
    double GetOffSetY() const { return m_dOffsetY; }
    void SetOffSetY(double y) { m_dOffsetY = y; }
    bool GetSingleLine() const { return m_bSingleLine; }
    void SetSingleLine(bool single) { m_bSingleLine = single; }
    double GetYIntFac() const { return m_dYIntFac; }
    void SetYIntFac(double factor) { m_dYIntFac = factor; }
    int GetYIntStyle() const { return m_iYIntStyle; }
    void SetYIntStyle(int style) { m_iYIntStyle = style; }
    bool GetEditState() const { return m_bEditState; }
    void SetEditState(bool state) { m_bEditState = state; }
    int GetCompositorFlag() const { return m_iCompositorFlag; }
    void SetCompositorFlag(int flag) { m_iCompositorFlag = flag; }
    // Which side list stands for the text when it has no paragraphs: 0 the text list, 1 the shape list.
    int GetUseShapeList() const { return m_iUseShapeList; }
    void SetUseShapeList(int selector) { m_iUseShapeList = selector; }
    // A held text's selection that held nothing but its current attribute is made again, from what the
    // chapter kept of it, when it is first asked for.
    CKvGlyphSelection* GetSelection() {
        if (m_bSelectionParked) [[unlikely]]
            UnparkSelection();
        return m_pGlyphSelection;
    }
    // Whether the selection is parked: let go of by a merge, to be made again at the first question.
    bool IsSelectionParked() const { return m_bSelectionParked; }
    // The selection's display-data flag and current attribute, read from (the flag also written into) the
    // parked record while the selection is parked: a host that only reads a held text, or sets the flag,
    // does not make the selection again. Without a selection the flag reads 1, the attribute is left as it
    // is and a flag set is not kept.
    bool HasSelection() const { return m_bSelectionParked || m_pSelection != nullptr; }
    int GetSelectionGenDispData() const;
    void SetSelectionGenDispData(int flag);
    void GetSelectionCurAttExt(GlyphAttExt& att);
    // The same selection as the model asks it; null when it has none.
    CKvChapterSelection* GetChapterSelection() {
        if (m_bSelectionParked) [[unlikely]]
            UnparkSelection();
        return m_pSelection.get();
    }
    // The memory of the attribute walk of the chapter's tree (its glyphs resolve through it); made when first
    // asked for, and let go once the tree is merged.
    KvAttributeMemo& AttributeMemo() {
        if (m_pAttMemo == nullptr) [[unlikely]]
            m_pAttMemo = std::make_unique<KvAttributeMemo>();
        return *m_pAttMemo;
    }
    // The memory when it has been made, else null: a memory not yet made has met no glyph to be told of.
    KvAttributeMemo* GetMadeAttributeMemo() const { return m_pAttMemo.get(); }
    // The drafting symbols the tree's glyphs leave for the next tree built from the same contents; made when
    // first asked for.
    std::shared_ptr<KvEmbeddedShelf> EmbeddedShelf();
    CString GetTxtFontEName() const { return m_sEFontName; }
    void GetTxtFontEName(CString* name) const;
    CString GetTxtFontCName() const { return m_sCFontName; }
    void SetTxtFontEName(CString name) {
        KeepParkedAttribute();
        m_sEFontName = name;
    }
    void SetTxtFontCName(CString name) {
        KeepParkedAttribute();
        m_sCFontName = name;
    }
    // The default record until one is set.
    void GetFirstAttribute(GlyphAttExt& att) const {
        att = m_pFirstAttribute != nullptr ? *m_pFirstAttribute : GlyphAttExt();
    }
    void SetFirstAttribute(GlyphAttExt att) { m_pFirstAttribute = std::make_unique<GlyphAttExt>(att); }
    bool IsTextListEmpty() const { return m_TextList.empty() && m_pHeldRuns == nullptr; }
    bool IsShapeListEmpty() const { return m_ShapeList.empty(); }
    // The side lists, whose glyphs the chapter owns. A text list held packed is made into glyphs again
    // first.
    KvDrawList& GetTextList() {
        if (m_pHeldRuns != nullptr) [[unlikely]]
            UnpackTextList();
        return m_TextList;
    }
    // Keeps the text list packed (KvHeldRuns) when every glyph of it can be; nothing otherwise. While it is
    // packed the row entries that were its glyphs read null.
    void PackTextList();
    // The packed text list; null while the list is kept as glyphs.
    const KvHeldRuns* GetHeldRuns() const { return m_pHeldRuns.get(); }
    KvDrawList& GetShapeList() { return m_ShapeList; }
    const std::vector<CKvGlyph*>& GetRowStartItems() const { return m_RowStarts; }
    const std::vector<CKvGlyph*>& GetRowEndItems() const { return m_RowEnds; }
    // After a merge that kept the merged glyphs of the first and the last paragraphs from the last one:
    // their row entries (the first ones and the last ones, as many as given) are those the last merge left
    // for them, which stand among the kept glyphs.
    void KeepRowItems(std::span<CKvGlyph* const> i_Starts, std::span<CKvGlyph* const> i_Ends,
                      std::span<CKvGlyph* const> i_LastStarts = {},
                      std::span<CKvGlyph* const> i_LastEnds = {});

    // 1 when the mirror bit (bit 1 of the flags) is set.
    int GetMirrState() const { return (m_byFlags & 0x02) != 0 ? 1 : 0; }
    // 0 clears the mirror bit; 1 sets bits 1 and 7; other values change nothing.
    void SetMirrState(int state);
    // The text has no text-wide bold or italic.
    int GetTxtIfThick() const { return 0; }
    int GetTxtIfOblique() const { return 0; }
    // The owning text's alignment, fit mode and direction; 0 without a text.
    int GetTxtAlign() const;
    int GetTxtFitMode() const;
    int GetTxtDirection() const;
    void GetTxtStyle(IKvTxtStyle** o_ppStyle) const;

    // The paragraph compositor; created when there is none (vertical for a text written vertically).
    CKvCompositor* GetCompsitorPara();
    // Makes the compositor the chapter's own paragraph compositor (destroying the own one it replaces) and
    // gives it to every paragraph; null leaves the paragraphs without one.
    void SetCompsitorPara(std::unique_ptr<CKvCompositor> compositor);
    // Lays the chapter and its paragraphs out with the lent pair from now on: for an owner that keeps its
    // compositors itself (the text entity).
    void UseCompositors(CKvCompositor* chapterCompositor, CKvCompositor* paragraphCompositor);
    // Update for a tree whose paragraphs before the index stand laid out as the chapter's settings lay them
    // out alone: only the paragraphs from the index on are laid out again before the chapter places them
    // all.
    void UpdateFrom(std::size_t i_uParagraph);
    // A new paragraph, not inserted.
    CKvGlyphCompParagraph* CreateParagraph();
    // A paragraph made by CreateParagraph that the chapter let go of, back in after the position, laid out
    // by the compositor a new paragraph gets.
    void InsertParagraphAgain(CKvGlyph* position, CKvGlyphCompParagraph* paragraph);
    // The glyph of one character (codes below 256 and U+2205 use the E font, others the C font), not
    // inserted; with height flag 0 it also carries the record's height as an override. Without an owning text
    // a plain glyph sized by the text height; null when the text makes none or the code is no UTF-16 unit.
    CKvGlyph* CreateGlyph(unsigned int code, const GlyphAtt& att, int heightFlag);
    // The character glyph of a special-symbol token ("%d", "%p", "%c", ...), not inserted; null for a token
    // that names no symbol.
    CKvGlyph* CreateSpecificGlyph(const CString& token, const GlyphAtt& att);
    // The composite creators forward to the owning text; null without a text or when it makes none.
    CKvGlyph* CreateFraction(CString up, CString down, double ratio, int type, GlyphAtt att);
    CKvGlyph* CreateDeviation(CString up, CString down, double ratio, int type, GlyphAtt att);
    CKvGlyph* CreateSuper(CString up, CString down, int type, GlyphAtt att);
    CKvGlyph* CreateSpecial(SpecialGlyphInfo info, GlyphAtt att);
    CKvGlyph* CreateRough(RoughGlyphInfo info, GlyphAtt att);
    CKvGlyph* CreateRough2(RoughGlyphInfo2 info, GlyphAtt att);
    CKvGlyph* CreateTol(TolGlyphInfo info, GlyphAtt att);
    CKvGlyph* CreateWeld(WeldGlyphInfo info, GlyphAtt att);
    CKvGlyph* CreateGeoTol(GeoTolGlyphInfo info, GlyphAtt att);

    // Destroys every glyph of the text list, packed or not.
    void DestroyTextList();
    // Destroy the first glyph of the list; nothing when it is empty.
    void ReleaseTextList();
    void ReleaseShapeList();
    // Stores the line width; with paragraphs and the draw data state set, gives it to every paragraph and
    // lays the text out again.
    void SetLineWidth(const double& width);
    // Stores each paragraph's absolute position into its cached root position.
    void TransUpdata();
    // Types the string into the selection, its bytes decoded through the ANSI code page; false when empty.
    bool LoadStringW(const std::string& text);
    // Reloads the style cache from the owning text.
    void UpdateStyle();
    // Takes over another chapter's side lists (copied), draw data, layout state and row vectors.
    void CopyFrom(CKvGlyphCompChapter* other);

private:
    void Construct();
    // A new stand-by paragraph compositor of the kind's factory (none without one), which the chapter then
    // lays out with.
    void MakeStandbyParagraphCompositor(int compositorFlag, bool vertical);
    // The paragraph compositor new paragraphs get, made stand-by when the chapter has none.
    void EnsureParagraphCompositor();
    void DestroySideLists();
    void UnpackTextList();
    // After a merge: stands the selection at the chapter, and lets go of what only reading and typing glyphs
    // into the tree needs (the attribute walk's memory, the character handed to the creators): a merged text
    // is held far longer than it is made, and both are made again when it is read or typed into again.
    void ReleaseTypingState();
    // The selection of a merged text goes when it holds nothing but what the parked record keeps.
    void ParkSelection();
    void UnparkSelection();
    // The current attribute that the style cache gives: the chapter's attributes over the default record.
    GlyphAttExt StyleAttribute();
    // Before the style cache changes: a parked current attribute read from it is copied out first.
    void KeepParkedAttribute() {
        if (m_bSelectionParked && m_pParkedAtt == nullptr) [[unlikely]]
            m_pParkedAtt = std::make_unique<GlyphAttExt>(StyleAttribute());
    }
    // Replaces every row-vector entry that no longer points to a glyph of this tree by null.
    void DropDeadRowItems();
    // The first paragraph when the text is laid out in columns (vertical), else null.
    CKvGlyphCompParagraph* FirstColumnParagraph() const;
    // HitTest of a vertical text: the block its paragraphs' columns cover.
    bool ColumnHitTest(const double& x, const double& y);
    // The one maker of character glyphs: the owning text's TrueType or shape-font creator by the font's kind.
    CKvGlyph* MakeCharacter(WCHAR unit, const KvFontNameField& font, const GlyphAtt& att);

    std::unique_ptr<CKvChapterSelection> m_pSelection;
    // The editor's class of the same selection, handed to the folders above the model.
    CKvGlyphSelection* m_pGlyphSelection = nullptr;
    CKvCompositor* m_pCompositorPara = nullptr;
    // The stand-by pair, made while no text lent one (see the ownership note above).
    std::unique_ptr<CKvCompositor> m_pStandbyChapter;
    std::unique_ptr<CKvCompositor> m_pStandbyPara;
    IKvDbText* m_pText = nullptr;
    double m_dEditorHeight = 0.0;
    double m_dReportedAreaWidth = 0.0;
    double m_dYPressRatio = 1.0;
    std::vector<CKvGlyph*> m_RowStarts;
    std::vector<CKvGlyph*> m_RowEnds;
    KvDrawList m_TextList;
    KvDrawList m_ShapeList;
    // The text list of a held text, packed; m_TextList is empty while it is set.
    std::unique_ptr<KvHeldRuns> m_pHeldRuns;
    double m_dEWidFac = 1.0;
    double m_dCWidFac = 1.0;
    double m_dCharSpace = 0.0;
    double m_dLineSpace = 0.4;
    double m_dTxtHeight = -1.0;
    double m_dObliqueAng = 0.0;
    double m_dEHeightRatio = 1.0;
    double m_dCHeightRatio = 1.0;
    KvFontNameField m_sEFontName;
    KvFontNameField m_sCFontName;
    double m_dPaperScale = 1.0;
    double m_dAreaWidth = 0.0;
    // Made when first set: few texts set it, and every held text would carry the record.
    std::unique_ptr<GlyphAttExt> m_pFirstAttribute;
    double m_dOffsetX = 0.0;
    double m_dOffsetY = 0.0;
    double m_dYIntFac = -1.0;
    double m_dTableWide = 0.0;
    std::unique_ptr<KvAttributeMemo> m_pAttMemo;
    std::shared_ptr<KvEmbeddedShelf> m_pEmbeddedShelf;
    // The kind of the font the last character was made in: a text is typed in few fonts, so the name is
    // compared rather than examined again for every character.
    KvFontNameField m_LastCharFont;
    // The character handed to the creators, one unit long, allocated once for all the characters made until
    // the tree is merged.
    CComBSTR m_bsCharacter;
    // What a parked selection held, read while m_bSelectionParked is set: its current attribute, null while
    // it is the one the style cache gives, and its two flags (with the narrow fields below).
    std::unique_ptr<GlyphAttExt> m_pParkedAtt;
    // The narrow fields together, after the wide ones, so that every held text carries no padding between
    // them.
    int m_iCompositorFlag = COMPOSITOR_ACAD;
    int m_iUseShapeList = 0;
    DWORD m_ulColor = 0;
    DWORD m_ulLayerColor = kGlyphColorNotSet;
    int m_iYIntStyle = -1;
    int m_iParkedGenDispData = 1;
    int m_iParkedAttChange = 0;
    bool m_bEditState = false;
    bool m_bDrawDataState = false;
    bool m_bSingleLine = false;
    bool m_bLastCharFontTrueType = true;
    bool m_bSelectionParked = false;
    BYTE m_byECharSet = 0;
    BYTE m_byFlags = 0;
};
