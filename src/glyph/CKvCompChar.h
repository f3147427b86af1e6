// CKvCompChar, the base of the composite characters (fractions, deviations, super- and subscripts,
// tolerances, roughness, weld, geometric tolerance and special-sign symbols): a container whose children the
// kind builds and lays out itself, and which the caret, the hit test and the item picker treat as one closed
// character.
//
// This holds what the glyph tree needs of every composite: the source text, the height ratio, the open flag
// that lets drawing reach the children, the closed doors and the kind code. The composite kinds bring their
// own layout (Compose), copying, drawing and row placement.
#pragma once

#include "src/glyph/CKvGlyphComp.h"
#include "src/glyph/CKvGlyphTools.h"

#include <vector>

class CKvCompChar : public CKvGlyphComp {
public:
    CKvCompChar() = default;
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
    bool GetItemListByPos(const double& x, const double& y, std::list<CKvGlyph*>& items) override;

    virtual CString GetSourceText() const { return m_sSourceText; }
    virtual void SetSourceText(CString text) { m_sSourceText = text; }
    // Lays the children out: mode 1 scales the current layout by the factors, any other mode gives the
    // natural layout. The base has no children of its own to lay out.
    virtual void Compose(int mode, double xScale, double yScale);
    // The kind's eCompCharType code; each kind answers its own, the base COMPCHAR_NONE.
    virtual int GetCompCharType() const { return COMPCHAR_NONE; }

    double GetHeightRatio() const { return m_dHeightRatio; }
    void SetHeightRatio(double ratio) { m_dHeightRatio = ratio; }
    BYTE GetOpenFlag() const { return m_byOpen; }
    void SetOpenFlag(BYTE open) { m_byOpen = open; }

protected:
    CString m_sSourceText;
    double m_dHeightRatio = 1.0;
    std::vector<double> m_RowHeights;
    BYTE m_byOpen = 0;
    std::vector<std::vector<CKvGlyph*>> m_Rows;
};
