// CKvCompChar, the base of the composite characters (fractions, deviations, super- and subscripts,
// tolerances, roughness, weld, geometric tolerance and special-sign symbols): a container whose children the
// kind builds and lays out itself, and which the caret, the hit test and the item picker treat as one closed
// character.
//
// This holds what the glyph tree needs of every composite: the source text, the height ratio, the open flag
// that lets drawing reach the children, the closed doors and the kind code, and what the two-row kinds share:
// the split of the children into an upper and a lower row and the placement of a row. The composite kinds
// bring their own layout (Compose), copying and what they draw besides their children.
#pragma once

#include "src/glyph/CKvGlyphComp.h"
#include "src/glyph/CKvGlyphTools.h"

#include <vector>

class CKvCompChar : public CKvGlyphComp {
public:
    static constexpr unsigned kGlyphKind = GLYPHKIND_COMPCHAR;
    CKvCompChar() : CKvGlyphComp(kGlyphKind) {}
    ~CKvCompChar() override = default;

    // The plain glyph hit test on the composite's own box; the children are not asked.
    bool HitTest(const double& x, const double& y) override;
    // The source text.
    void GetText(std::u16string& text) override;
    // While the open flag is set as a container (the last / first child); otherwise the composite itself.
    CKvGlyph* RightDoor(const bool& enter) override;
    CKvGlyph* LeftDoor(const bool& enter) override;
    CKvGlyph* UpDoor(const double& x, const bool& enter) override;
    CKvGlyph* DownDoor(const double& x, const bool& enter) override;
    // Appends the composite itself when it is hit.
    bool GetItemListByPos(const double& x, const double& y, KvGlyphList& items) override;

    virtual CString GetSourceText() const { return m_sSourceText; }
    virtual void SetSourceText(CString text) { m_sSourceText = text; }
    // Lays the children out: mode 1 scales the current layout by the factors, any other mode gives the
    // natural layout. The base has no children of its own to lay out.
    virtual void Compose(int mode, double xScale, double yScale);
    // The kind's eCompCharType code; each kind answers its own, the base COMPCHAR_NONE.
    virtual int GetCompCharType() const { return COMPCHAR_NONE; }
    // The children (with the open flag set, so that they are reached), what the kind adds (DrawOwn), then the
    // plain glyph drawing.
    void Draw(IKvGiDevice* device) override;

    double GetHeightRatio() const { return m_dHeightRatio; }
    void SetHeightRatio(double ratio) { m_dHeightRatio = ratio; }
    BYTE GetOpenFlag() const { return m_byOpen; }
    void SetOpenFlag(BYTE open);

protected:
    // For a derived class: its kind bits, to which this class adds its own.
    explicit CKvCompChar(unsigned kinds) : CKvGlyphComp(kinds | kGlyphKind) {}
    // What a kind draws besides its children; nothing in the base.
    virtual void DrawOwn(IKvGiDevice* device);
    // Copies the composite fields (position, root cache, size, base ratio, parent link, source text, height
    // ratio) onto a new glyph of the kind; the copy is inserted nowhere.
    void CopyCompFieldsTo(CKvCompChar& copy) const;
    // Copies every child (a child whose copy is null is skipped) and every override onto the copy.
    void CopyChildrenAndOverridesTo(CKvCompChar& copy) const;

    // The two-row split: row 1 takes the first upperCount children, row 2 the rest (every child when
    // upperCount is 0); each row height is the largest child height (times yScale). The first child loses
    // its ratio override, or, in the scaled split, gets xScale as its ratio. With row2FromRow1, a row 2 of
    // height below 0.001 takes row 1's height. There are always two rows afterwards.
    void SplitTwoRows(int upperCount, bool row2FromRow1);
    void SplitTwoRowsScaled(int upperCount, double xScale, double yScale, bool row2FromRow1);
    // Places a row with its top p below the composite's top from x, a gap after every glyph; gives the row
    // width and the depth the row reaches below its deepest baseline glyph. An empty row gives width 0 unless
    // emptyKeepsStart, where it gives x less one gap.
    void PlaceRow(const std::vector<CKvGlyph*>& row, double p, double x, double& width, double& depth,
                  bool emptyKeepsStart = false);
    // The same for a compressed layout: heights times yScale, advances and gap times xScale x yScale.
    void PlaceRowScaled(const std::vector<CKvGlyph*>& row, double p, double x, double xScale, double yScale,
                        double& width, double& depth);
    // The relative x of the row's first glyph times the factor; 0 for an empty row.
    static double RowStartX(const std::vector<CKvGlyph*>& row, double factor);
    // The smallest |relative y| among the row's glyphs; 1000000 for an empty row.
    static double RowMinDepth(const std::vector<CKvGlyph*>& row);
    // The depth of a placed row's baseline below the row's top: its greatest height above a baseline.
    static double RowAscent(const std::vector<CKvGlyph*>& row);
    // Empties both row vectors.
    void ClearRows();

    CString m_sSourceText;
    double m_dHeightRatio = 1.0;
    std::vector<double> m_RowHeights;
    BYTE m_byOpen = 0;
    std::vector<std::vector<CKvGlyph*>> m_Rows;

private:
    void FillTwoRows(int upperCount, double yScale, bool row2FromRow1);
};
