// CKvFractionGlyph, the composite character of a fraction: a numerator over a denominator with a horizontal
// bar (type 3) or side by side with a slanted bar (type 4), both at the reduced character height of the
// height ratio. It also carries what the deviation and super/subscript kinds share with it: the upper and
// lower strings and the type given at creation.
//
// The bar is in the glyph's own coordinates (y upwards, 0 at the glyph's top) until the text is merged, and
// in root coordinates afterwards.
#pragma once

#include "src/glyph/CKvCompChar.h"
#include "src/glyph/KvCompCharText.h"

struct IKvTxtStyle;

class CKvFractionGlyph : public CKvCompChar {
public:
    static constexpr unsigned kGlyphKind = GLYPHKIND_FRACTION;
    CKvFractionGlyph() : CKvCompChar(kGlyphKind) {}
    ~CKvFractionGlyph() override = default;

    CKvGlyph* Copy() override;
    int GetCompCharType() const override { return COMPCHAR_FRACTION; }
    // Mode 1 scales the current layout and the bar; any other mode splits the children into the upper and the
    // lower row and places them by MeasureTwoRows.
    void Compose(int mode, double xScale, double yScale) override;

    CString GetUpStr() const { return m_sUpStr; }
    CString GetDownStr() const { return m_sDownStr; }
    int GetType() const { return m_iType; }
    void SetUpDownStr(CString up, CString down, int type);

    // Builds the children, the numerator's characters then the denominator's, with a temporary text of the
    // host; -1 done, 0 when both strings are empty or no character could be made (the children made stay).
    int Generate(IKvTxtStyle* style, GlyphAtt att, BYTE flags, double scale, int listSelector);
    void GetLinePos(double& startX, double& startY, double& endX, double& endY) const;
    // Moves both ends of the bar (the merge puts it into root coordinates).
    void OffsetLine(double dx, double dy);
    // Mirrors the glyph for the text's turn: the character children, the relative x and the bar's x values.
    int Turn();

protected:
    // For a derived class: its kind bits, to which this class adds its own.
    explicit CKvFractionGlyph(unsigned kinds) : CKvCompChar(kinds | kGlyphKind) {}
    void DrawOwn(IKvGiDevice* device) override;
    // The start x of both rows, the top offset of the lower row and the base, from the measured strings; the
    // fraction sets its bar by its type.
    virtual void MeasureTwoRows(double& x1, double& x2, double& lowerTop, double& base);
    // The compressed layout of the two rows: each moved from its current place by the factors.
    void ComposeRowsScaled(double xScale, double yScale);
    // The normal layout of the two split rows: row 1 at the top from x1, row 2 lowerTop below it from x2; the
    // glyph's height reaches to row 2's depth, its width is the wider row's, its place (0, 0). Empties the
    // rows. An empty row keeps its start less one gap as its width with emptyKeepsStart.
    void PlaceTwoRows(double x1, double x2, double lowerTop, bool emptyKeepsStart);
    // Copies the strings, type and children of a two-string kind.
    void CopyTwoStringFieldsTo(CKvFractionGlyph& copy) const;

    CString m_sUpStr;
    CString m_sDownStr;
    int m_iType = 0;
    // The measures of the last layouts: typing beside the glyph lays it out again without setting its
    // strings in a text each time. Cleared whenever the characters are built again.
    KvCompMeasureMemo m_MeasureMemo;

private:
    double m_dLineStartX = 0.0;
    double m_dLineStartY = 0.0;
    double m_dLineEndX = 0.0;
    double m_dLineEndY = 0.0;
};
