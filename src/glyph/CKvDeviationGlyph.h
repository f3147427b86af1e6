// CKvDeviationGlyph, the composite character of a pair of tolerance deviations: the upper deviation over the
// lower one at the reduced height of the height ratio, their integer parts ending at the same x so that the
// decimal points line up; a symmetric pair (the upper deviation is minus the lower one) shows one row, the
// plus-minus sign and the value, at full height.
//
// The type given at creation is kept for the markup writers; building and layout do not read it.
#pragma once

#include "src/glyph/CKvFractionGlyph.h"

class CKvDeviationGlyph : public CKvFractionGlyph {
public:
    CKvDeviationGlyph() : CKvFractionGlyph(kGlyphKind) {}
    ~CKvDeviationGlyph() override = default;

    static constexpr unsigned kGlyphKind = GLYPHKIND_DEVIATION;
    CKvGlyph* Copy() override;
    int GetCompCharType() const override { return COMPCHAR_DEVIATION; }
    void Compose(int mode, double xScale, double yScale) override;
    // Builds the children with a temporary text of the host: the plus-minus sign and the value for a
    // symmetric pair, else the upper then the lower deviation ("+0" and "-0" become "0"); -1 done, 0 when no
    // text or no character could be made.
    virtual int Generate(IKvTxtStyle* style, GlyphAtt att, BYTE flags, int listSelector);

    // The upper deviation is above 0 and minus the lower one. Equal deviations of one sign are two rows.
    bool IsSymmetric() const;
    // Some unit of the lower string is drawn with a TrueType font (the glyph's resolved fonts).
    bool IsLowerTrueType();

protected:
    void DrawOwn(IKvGiDevice*) override {}

private:
    // The start x of both rows, the row gap and the base.
    void MeasureGeneral(double& x1, double& x2, double& gap, double& base);
    void MeasureSymmetric(double& gap, double& base);
    // The number of children in the upper row: all of them for a symmetric pair.
    int UpperCount() const;
};
