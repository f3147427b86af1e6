// CKvSuperGlyph, the composite character of a superscript over a subscript set after the preceding text, at
// the size and offsets that the current Western font's metrics prescribe. Its children are the upper string's
// characters, then the lower string's; the type given at creation is only kept.
#pragma once

#include "src/glyph/CKvFractionGlyph.h"

class CKvSuperGlyph : public CKvFractionGlyph {
public:
    CKvSuperGlyph() : CKvFractionGlyph(kGlyphKind) {}
    ~CKvSuperGlyph() override = default;

    static constexpr unsigned kGlyphKind = GLYPHKIND_SUPER;
    CKvGlyph* Copy() override;
    int GetCompCharType() const override { return COMPCHAR_SUPER; }
    // Builds the children with a temporary text of the host at the superscript size, never oblique; -1
    // done, 0 when both strings are empty or a character could not be made (the children made stay).
    virtual int Generate(IKvTxtStyle* style, GlyphAtt att, BYTE flags, double scale, int listSelector);
    // Measures both strings at the superscript size: the start x of the upper and the lower row, the top
    // offset of the lower row and the baseline depth. Sets the height ratio to the superscript size.
    void MeasureRows(double& xUp, double& xDown, double& lowerTop, double& base);

protected:
    void DrawOwn(IKvGiDevice*) override {}
    // The two rows are placed by the font's offsets.
    void MeasureTwoRows(double& x1, double& x2, double& lowerTop, double& base) override {
        MeasureRows(x1, x2, lowerTop, base);
    }
};
