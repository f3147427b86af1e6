// CKvStringGlyph, the leaf glyph of a run of TrueType characters with equal attributes in one row, drawn by
// one device string call: its text, the width of the run, one width share per character, its decoration
// lines and the bearings it took over from its first character. A string glyph never holds strokes.
//
// Decoration lines are relative to the glyph's top-left corner until TransformDecorationLines makes them
// absolute; the distance from the top to the baseline is the cached root y's magnitude, which the merger sets
// before it generates the glyph. A zero height in the current metric block gives zero lengths, never NaN.
#pragma once

#include "platform/com/CString.h"
#include "src/glyph/CKvGlyph.h"

#include <memory>
#include <vector>

class CKvStringGlyph : public CKvGlyph {
public:
    static constexpr unsigned kGlyphKind = GLYPHKIND_STRING;
    CKvStringGlyph() : CKvGlyph(kGlyphKind) {}
    ~CKvStringGlyph() override = default;

    CKvGlyph* Copy() override;
    int ModifyOwner() override;
    void Draw(IKvGiDevice* device) override;
    void GetText(std::u16string& text) override;
    // A run has nothing to lay out; final, so that the layout's walk may pass runs by.
    void Repair() final {}

    CString GetString() const { return m_sText; }
    // Sets the text and the length (the text's length).
    void SetString(CString text);
    LONG GetLength() const { return m_lLength; }
    void SetRunWidth(double width) { m_dRunWidth = width; }
    double GetRunWidth() const { return m_dRunWidth; }
    // One width share per character: glyph width x xPress x yPress / run width, walking from first to the
    // right once per character.
    void BuildCharWidths(CKvGlyph* first, double xPress, double yPress);
    const std::vector<float>& GetCharWidths() const { return m_CharWidths; }
    // 2 when the first character's code is at most 256 (U+2205 is not singled out here), else 1; 2 for an
    // empty run.
    int GetCharType() const;
    // The width becomes the run width; the decoration lines are made again from the current E metric block
    // (none when the attribute sets no line). -1.
    int GenerateStringStrokes(double eWidFac, double cWidFac, double charSpace, GlyphAtt att);
    // Moves the lines to the cached root position; xFac is not applied, the lines keep their x extent.
    void TransformDecorationLines(double xFac, double yFac);
    int GetDecorationValueCount() const { return static_cast<int>(GetDecorationLines().size()); }
    const std::vector<double>& GetDecorationLines() const;

    double GetLeftBearing() const { return m_dLeftBearing; }
    void SetLeftBearing(double value) { m_dLeftBearing = value; }
    double GetRightBearing() const { return m_dRightBearing; }
    void SetRightBearing(double value) { m_dRightBearing = value; }

protected:
    CString m_sText;
    double m_dRunWidth = -1.0;
    std::vector<float> m_CharWidths;
    // Out of the glyph, since few runs are underlined, struck through or overlined: null when there are
    // none.
    std::unique_ptr<std::vector<double>> m_pDecorationLines;
    double m_dLeftBearing = 0.0;
    double m_dRightBearing = 0.0;
    LONG m_lLength = -1;
};
