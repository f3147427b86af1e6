// CKvCharGlyph, the leaf glyph of one UTF-16 character drawn with a TrueType font: its code, the
// special-symbol token it was made from, and the metrics the compositors lay it out with.
//
// This holds what the glyph tree reads of a character glyph; the font engine adds the generation of
// metrics and strokes from the font, drawing, copying and the decoration lines.
#pragma once

#include "src/glyph/CKvGlyph.h"

class CKvCharGlyph : public CKvGlyph {
public:
    CKvCharGlyph() = default;
    ~CKvCharGlyph() override = default;

    // The one-character string of the code.
    void GetText(std::u16string& text) override;

    virtual void GetChar(WCHAR& code) const { code = m_wCode; }
    virtual void SetChar(WCHAR code) { m_wCode = code; }
    // 2 (the E font of the attribute) for codes up to 256 and U+2205, else 1 (the C font).
    virtual int GetCharType() const;

    // The token code (CKvGlyphTools::JudgeSpecificGlyphType) of the markup token the glyph was made from; 0
    // for an ordinary character.
    int GetSpecificGlyphType() const { return m_iSpecificType; }
    void SetSpecificGlyphType(int type) { m_iSpecificType = type; }
    double GetLeftBearing() const { return m_dLeftBearing; }
    void SetLeftBearing(double value) { m_dLeftBearing = value; }
    double GetRightBearing() const { return m_dRightBearing; }
    void SetRightBearing(double value) { m_dRightBearing = value; }
    double GetExtLeading() const { return m_dExtLeading; }
    void SetExtLeading(double value) { m_dExtLeading = value; }
    // The distance to the next character: the width plus the character spacing.
    double GetAdvance() const { return m_dAdvance; }
    void SetAdvance(double value) { m_dAdvance = value; }

protected:
    WCHAR m_wCode = 0;
    int m_iSpecificType = 0;
    double m_dLeftBearing = 0.0;
    double m_dRightBearing = 0.0;
    double m_dExtLeading = 0.0;
    double m_dAdvance = 0.0;
};
