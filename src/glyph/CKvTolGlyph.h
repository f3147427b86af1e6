// CKvTolGlyph, the composite character of a dimension size with its tolerance: an optional prefix, the
// nominal size, then by the input mode and the output form the tolerance code, stacked deviations, a
// plus-minus deviation or a fit (hole class over shaft class), with parentheses in some combinations, and an
// optional postfix. Its children are character glyphs and at most one deviation or fraction glyph, all made
// by the owning text.
//
// Input modes: 0 the tolerance code (output 0 or 3) or the deviations (outputs 1, 2, 4); 1 the deviations; 2
// the fit; 3 plus-minus and the upper deviation. Output 4 leaves the nominal size out; outputs 2 and 3 with
// input 0, and output 1 with input 1 or 3, set the tolerance part in parentheses.
#pragma once

#include "src/glyph/CKvCompChar.h"
#include "src/glyph/GlyphInfo.h"

struct IKvTxtStyle;
struct IKvDbText;

class CKvTolGlyph : public CKvCompChar {
public:
    CKvTolGlyph() : CKvCompChar(kGlyphKind) {}
    ~CKvTolGlyph() override = default;

    // The composite fields and every own field; neither children nor overrides (Generate builds them anew).
    static constexpr unsigned kGlyphKind = GLYPHKIND_TOL;
    CKvGlyph* Copy() override;
    int GetCompCharType() const override { return COMPCHAR_TOL; }
    // One row; the mode and the factors reach the deviation or fraction child.
    void Compose(int mode, double xScale, double yScale) override;
    // Normalises both deviations, then builds the children through the owner's creators; -1.
    virtual int Generate(IKvTxtStyle* style, GlyphAtt att, BYTE flags, double scale, IKvDbText* owner);

    // A deviation text without the zeros that end its fraction, and without a "." left at its end ("+0.100"
    // gives "+0.1", "10.0" gives "10"); a text without "." stays.
    static CString NormalizeDeviation(CString text);
    // The glyph's fields as the argument record that builds it (no dimension style), as the markup writers
    // write them.
    TolGlyphInfo GetTolInfo() const;

    double GetBaseVal() const { return m_dBaseVal; }
    void SetBaseVal(double value) { m_dBaseVal = value; }
    CString GetBaseValStr() const { return m_sBaseVal; }
    void SetBaseValStr(CString value) { m_sBaseVal = value; }
    CString GetPrefix() const { return m_sPrefix; }
    void SetPrefix(CString value) { m_sPrefix = value; }
    CString GetPostfix() const { return m_sPostfix; }
    void SetPostfix(CString value) { m_sPostfix = value; }
    int GetUserText() const { return m_iUserText; }
    void SetUserText(int value) { m_iUserText = value; }
    CString GetTolSign() const { return m_sTolSign; }
    void SetTolSign(CString value) { m_sTolSign = value; }
    CString GetUpTol() const { return m_sUpTol; }
    void SetUpTol(CString value) { m_sUpTol = value; }
    CString GetDownTol() const { return m_sDownTol; }
    void SetDownTol(CString value) { m_sDownTol = value; }
    int GetTolInput() const { return m_iTolInput; }
    void SetTolInput(int value) { m_iTolInput = value; }
    int GetTolOutput() const { return m_iTolOutput; }
    void SetTolOutput(int value) { m_iTolOutput = value; }
    int GetFitBase() const { return m_iFitBase; }
    void SetFitBase(int value) { m_iFitBase = value; }
    int GetFitMode() const { return m_iFitMode; }
    void SetFitMode(int value) { m_iFitMode = value; }
    CString GetHoleSign() const { return m_sHoleSign; }
    void SetHoleSign(CString value) { m_sHoleSign = value; }
    CString GetShaftSign() const { return m_sShaftSign; }
    void SetShaftSign(CString value) { m_sShaftSign = value; }

private:
    bool IsParenthesised() const;

    double m_dBaseVal = 0.0;
    CString m_sBaseVal;
    CString m_sPrefix;
    CString m_sPostfix;
    int m_iUserText = 0;
    CString m_sTolSign;
    CString m_sUpTol;
    CString m_sDownTol;
    int m_iTolInput = 0;
    int m_iTolOutput = 0;
    int m_iFitBase = 0;
    int m_iFitMode = 0;
    CString m_sHoleSign;
    CString m_sShaftSign;
};
