// CKvCharGlyph, the leaf glyph of one UTF-16 character drawn with a TrueType font: its code, the
// special-symbol token it was made from, the metrics the compositors lay it out with (bearings, external
// leading, advance), its underline, midline and overline, and, when it must be drawn as geometry (an oblique
// text, a text drawn from its shape list), the outline of the character as closed strokes.
//
// Coordinates: before merging, strokes are glyph-local with the origin on the baseline at the left edge, and
// decoration lines are relative to the glyph's top-left corner (y negative downward); TransformStrokes makes
// both absolute.
//
// Where this glyph differs from the plain reading of its design, deliberately:
// - A character whose drawing data cannot be built (the device reports the glyph missing although it gave
//   an outline, or the outline cannot be converted) is kept: it is measured as when the font lacks it, or it
//   keeps its measured box without strokes, and generation reports success, so that the creator hands the
//   character out and the text does not lose it.
// - A zero height in the current metric block (no font made current yet), a zero cell increment (a
//   combining mark) and a character the device cannot measure give zero lengths, never NaN or infinities.
#pragma once

#include "src/font/engine/FontRecords.h"
#include "src/font/engine/KvFontFacts.h"
#include "src/glyph/CKvGlyph.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class CKvFontManager;
class KvGePolyLn;
struct GLYPHMETRICS;

// The decoration lines of a glyph (x0, y0, x1, y1 per set flag, in the order underline, midline, overline),
// relative to its top-left corner. topToBase is the distance from the glyph's top down to its baseline, slant
// the x shift of the midline and overline, d the spacing share the underline reaches out by, k the factor
// from the metric block's units to drawing units.
std::vector<double> KvBuildDecorationLines(const GlyphAtt& att, double d, double width, double height,
                                           double topToBase, double slant, double k, const FontMetric& M);
// The decoration lines of a glyph that has none.
extern const std::vector<double> kKvNoDecorationLines;

class CKvCharGlyph : public CKvGlyph {
public:
    static constexpr unsigned kGlyphKind = GLYPHKIND_CHAR;
    // Chords per quadratic curve piece of an outline.
    static constexpr int kCurveChords = 2;

    // Defined out of line: "new CKvCharGlyph()" then runs the member initialisers only, without first
    // zeroing the whole object.
    CKvCharGlyph();
    ~CKvCharGlyph() override = default;

    CKvGlyph* Copy() override;
    int ModifyOwner() override;
    void Draw(IKvGiDevice* device) override;
    // The one-character string of the code.
    void GetText(std::u16string& text) override;
    // A character has nothing to lay out; final, so that the layout's walk may pass character glyphs by.
    void Repair() final {}

    // Final, like the advance, so that the layout's calls through a character glyph need no dispatch.
    virtual void GetChar(WCHAR& code) const final { code = m_wCode; }
    virtual void SetChar(WCHAR code) final { m_wCode = code; }
    // 2 (the E font of the attribute) for codes up to 256 and U+2205, else 1 (the C font).
    virtual int GetCharType() const;

    // The token code (CKvGlyphTools::JudgeSpecificGlyphType) of the markup token the glyph was made from; 0
    // for an ordinary character.
    int GetSpecificGlyphType() const { return m_iSpecificType; }
    // A code outside the token codes (below -1 or above 32767) is kept as 0, an ordinary character.
    void SetSpecificGlyphType(int type) {
        m_iSpecificType = type >= -1 && type <= INT16_MAX ? static_cast<std::int16_t>(type) : std::int16_t{0};
    }
    double GetLeftBearing() const { return m_dLeftBearing; }
    void SetLeftBearing(double value) { m_dLeftBearing = value; }
    double GetRightBearing() const { return m_dRightBearing; }
    void SetRightBearing(double value) { m_dRightBearing = value; }
    double GetExtLeading() const { return m_dExtLeading; }
    void SetExtLeading(double value) { m_dExtLeading = value; }
    // The distance to the next character: the width plus the character spacing.
    double GetAdvance() const final { return m_dAdvance; }
    void SetAdvance(double value) { m_dAdvance = value; }
    // The attribute height for which the strokes were last generated; only characters have strokes to
    // generate, so the other glyphs keep no such height.
    double GetGenHeight() const { return m_dGenHeight; }
    void SetGenHeight(double height) { m_dGenHeight = height; }

    // Strokes: points (x, y, z) one stroke after the other, and the points of each stroke. The arrays stay
    // owned by the glyph; null when there are none.
    int GetStrokePointCount() const {
        return m_pGeometry == nullptr || m_pGeometry->m_StrokeCounts.empty()
                   ? 0
                   : static_cast<int>(m_pGeometry->m_lPointTotal);
    }
    int GetStrokeCount() const {
        return m_pGeometry == nullptr ? 0 : static_cast<int>(m_pGeometry->m_StrokeCounts.size());
    }
    void GetStrokePoints(double*& points) {
        points = m_pGeometry == nullptr || m_pGeometry->m_StrokePoints.empty()
                     ? nullptr
                     : m_pGeometry->m_StrokePoints.data();
    }
    void GetStrokePointCounts(int*& counts) {
        counts = m_pGeometry == nullptr || m_pGeometry->m_StrokeCounts.empty()
                     ? nullptr
                     : m_pGeometry->m_StrokeCounts.data();
    }
    // Decoration lines: x0, y0, x1, y1 per line.
    int GetDecorationValueCount() const { return static_cast<int>(GetDecorationLines().size()); }
    const std::vector<double>& GetDecorationLines() const {
        return m_pGeometry == nullptr ? kKvNoDecorationLines : m_pGeometry->m_DecorationLines;
    }

    // Mirrors the glyph about its parent's vertical axis (negates the relative x); -1.
    int Turn();
    // Metrics, decoration lines and (for an oblique text or the shape list) strokes from the current fonts of
    // the font engine; -1 done, 0 failed. textFlag is not read.
    int GenerateCharStrokes(double eWidFac, double cWidFac, double oblique, double charSpace,
                            const GlyphAtt& att, BYTE textFlag, int listSelector);
    // Moves strokes and decoration lines to absolute positions (the merger's draw data).
    void TransformStrokes(double xFac, double yFac);
    // Replaces the lines of a glyph placed by the merger (absolute, x0, y0, x1, y1 per line).
    void ReplaceDecorationLines(std::vector<double> lines) { SetDecorationLines(std::move(lines)); }

    // The outline in the device's native layout as polylines in font units (one per contour, the closing
    // point left out); -1, or -2 when the outline cannot be read.
    static int BuildStrokePolylines(WCHAR code, const BYTE* buffer, LONG length,
                                    std::vector<KvGePolyLn>& polylines);

protected:
    // For a derived class: its kind bits, to which this class adds its own.
    explicit CKvCharGlyph(unsigned kinds);
    // Copies the fields a copy shares with this glyph (position, size, code, metrics, lines, overrides).
    void CopyCharStateTo(CKvCharGlyph& copy) const;
    // Sets the advance from the width and the attribute's spacing (clamped to -0.25 .. 3), with the spacing
    // base of the font configured in the engine.
    void SetAdvanceFromSpacing(CKvFontManager& engine, const GlyphAtt& att, const FontItemInfo* font);
    // Replaces the decoration lines (relative to the glyph's top-left corner).
    void SetDecorationLines(std::vector<double> lines);
    // Moves the decoration lines by (X, Y) after scaling them by the factors.
    void TransformDecorationLines(double X, double Y, double xFac, double yFac);

protected:
    // First the fields a paragraph's layout reads of every character glyph, beside the ones it reads of every
    // glyph (CKvGlyph): the code, small enough for the bytes after the glyph's kinds (the tail of a class
    // with virtual functions is reused), and the bearings and the advance. The token code, a small number,
    // takes the two bytes left after the code, so that the glyph ends one heap grain sooner.
    WCHAR m_wCode = 0;
    std::int16_t m_iSpecificType = 0;
    double m_dLeftBearing = 0.0;
    double m_dRightBearing = 0.0;
    double m_dAdvance = 0.0;
    double m_dExtLeading = 0.0;

private:
    // A held text's draw list keeps the character's fields, and makes the glyph again from them.
    friend class KvHeldRuns;

    // The geometry few characters have (only an oblique text or the shape list gives strokes, only an
    // underline, midline or overline gives lines), kept out of the glyph so that the thousands of plain
    // characters of a text stay small.
    struct Geometry {
        LONG m_lPointTotal = 0;
        std::vector<double> m_StrokePoints;
        std::vector<int> m_StrokeCounts;
        std::vector<double> m_DecorationLines;
    };

    std::unique_ptr<Geometry> m_pGeometry;

protected:
    // Last: a derived class places its first fields after it.
    double m_dGenHeight = 0.0;

private:
    Geometry& MakeGeometry();
    // Drops the geometry once it holds nothing.
    void ReleaseEmptyGeometry();
    int GenerateBlank(CKvFontManager& engine, double h0, const GlyphAtt& att, double eWidFac, double cWidFac);
    void ScaleAndSlantPolylines(double eWidFac, double cWidFac, double oblique,
                                std::vector<KvGePolyLn>& polylines, const FontMetric& ME,
                                const FontMetric& MC) const;
    void StorePolylinesAsStrokes(const std::vector<KvGePolyLn>& polylines);
};

// Pushes a glyph's frame unless its chapter holds absolute draw data: translated to (X, Y - dy) with (X, Y)
// the glyph's root position, and pressed in x by its paragraph's ratio in fit mode 1. True when a matrix was
// pushed.
bool KvPushGlyphFrame(const CKvGlyph* glyph, IKvGiDevice* device, double dy);
// The device's call for one character at (x, y), as a one-unit string.
void KvDrawDeviceChar(IKvGiDevice* device, WCHAR code, double x, double y, double baseRatio);
// Draws decoration lines (x0, y0, x1, y1 each) as MoveTo, LineTo.
void KvDrawDecorationLines(IKvGiDevice* device, const std::vector<double>& lines);

// The character scale s of the engine's device (the height over s is the character's width); 0 when the
// device or the font cannot measure it.
double KvGetCharHWScale(double height, const FontItemInfo* font, const std::u16string& text);
