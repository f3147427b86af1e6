// CKvStringGlyph, the leaf glyph of a run of TrueType characters with equal attributes in one row, drawn by
// one device string call.
//
// This holds what the glyph tree reads of a string glyph; the font engine and glyph merging add the
// run width, the character widths, the decoration lines, generation, drawing and copying.
#pragma once

#include "src/glyph/CKvGlyph.h"

class CKvStringGlyph : public CKvGlyph {
public:
    CKvStringGlyph() = default;
    ~CKvStringGlyph() override = default;

    void GetText(std::u16string& text) override;

    CString GetString() const { return m_sText; }
    // Sets the text and the length (the text's length).
    void SetString(CString text);
    // 2 when the first character's code is at most 256 (U+2205 is not singled out here), else 1; 2 for an
    // empty run.
    int GetCharType() const;
    double GetLeftBearing() const { return m_dLeftBearing; }
    void SetLeftBearing(double value) { m_dLeftBearing = value; }
    double GetRightBearing() const { return m_dRightBearing; }
    void SetRightBearing(double value) { m_dRightBearing = value; }

protected:
    CString m_sText;
    LONG m_lLength = -1;
    double m_dLeftBearing = 0.0;
    double m_dRightBearing = 0.0;
};
