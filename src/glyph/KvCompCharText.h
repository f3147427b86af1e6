// What the composite characters need of text entities: a temporary text from the host's object factory, set
// up for building characters or for measuring a string, the character glyphs of a string made by a text's
// creators, and the text style's fonts swapped for a glyph's fonts while it measures.
//
// The composites have no other way to build or measure their characters. Without a host factory, or when it
// cannot supply a text, the builders build nothing and a measure stays 0.
#pragma once

#include "platform/com/CString.h"
#include "platform/com/ComPtr.h"
#include "src/font/engine/FontRecords.h"
#include "src/glyph/GlyphAtt.h"

#include <memory>
#include <vector>

struct IKvDbText;
struct IKvTxtStyle;
class CKvGlyph;
class CKvGlyphComp;
class KvStyleFontSwap;

// A new text entity of the host's factory (DoDbText); null when it has none.
CComPtr<IKvDbText> KvNewTempText();
// A new text for building characters: mirror state 1 when bit 0x02 of the flags is set (else 0), its
// chapter's list selector, and, when height is above 0, that text height with an area of areaFactor x height
// each way.
CComPtr<IKvDbText> KvNewBuildText(double height, double areaFactor, BYTE flags, int listSelector);

// The measure of one string set in a temporary text: its actual width and the y extent of its box.
struct KvTextMeasure {
    double dWidth = 0.0;
    double dMinY = 0.0;
    double dMaxY = 0.0;
    double BoxHeight() const;
};
// Sets the string in a new text at (0, 0, 0) with the height and the style (an area of areaFactor x height
// when areaFactor is above 0), generates it and measures it; false, the measure left at 0, when no text can
// be had.
bool KvMeasureString(const CString& text, double height, double areaFactor, IKvTxtStyle* style,
                     KvTextMeasure& measure);

// The glyph of one UTF-16 unit made by the text's CreatCharGlyph (TrueType) or CreatShapCharGlyph; null when
// the text makes none.
CKvGlyph* KvMakeCharGlyph(IKvDbText* text, WCHAR unit, const GlyphAtt& att, bool trueType);
// One glyph per unit of the string, TrueType or shape by the font that draws the unit (the E font below 256,
// else the C font), each inserted into the owner after last (as first child when last is null), last
// following. The first gets a height override of firstHeight when it is given. False when the text made no
// glyph for a unit; the glyphs made before it stay.
bool KvInsertCharRun(IKvDbText* text, CKvGlyphComp* owner, const CString& str, const GlyphAtt& att,
                     CKvGlyph*& last, const double* firstHeight);

// Whether some unit of the string is drawn with a TrueType font: the E font for units below 256, the C font
// above.
bool KvHasTrueTypeUnit(const CString& str, const CString& eFontName, const CString& cFontName);

// A decimal number as the run-time library reads it (leading blanks, a sign, digits with a fraction, an
// exponent; reading stops at the first unit that does not fit); 0 for text that is no number.
double KvReadDecimal(const CString& text);

// A pair of deviations shown as plus-minus and one value: the upper is above 0 and minus the lower. Equal
// deviations of one sign are two deviations.
bool KvIsPlusMinusPair(const CString& up, const CString& down);

// For the life of the object, the style's E and C font names are the given ones and both are the font
// engine's current fonts; the style's own names are put back at the end. A null style swaps nothing but the
// current fonts.
class KvStyleFontSwap {
public:
    KvStyleFontSwap(IKvTxtStyle* style, CString eFontName, CString cFontName);
    KvStyleFontSwap(const KvStyleFontSwap&) = delete;
    KvStyleFontSwap& operator=(const KvStyleFontSwap&) = delete;
    ~KvStyleFontSwap();

private:
    IKvTxtStyle* m_pStyle;
    CString m_sEFontName;
    CString m_sCFontName;
    bool m_bSaved = false;
};

// What a composite remembers of its last measures, so that laying it out again sets no string in a text while
// nothing the measures read has changed: the glyph's resolved attributes, the paper scale, the text style and
// its values, the font metric under the glyph's fonts, and each string measured with its height, area and
// result. A composite clears it whenever it builds its characters again, as the fonts may have changed.
class KvCompMeasureMemo {
public:
    void Clear();

private:
    friend class KvCompMeasureScope;
    // The text style's values that a measure reads besides the fonts, which the scope swaps for the glyph's.
    struct StyleValues {
        IKvTxtStyle* pStyle = nullptr;
        CString sName;
        double dValues[7] = {};
        bool operator==(const StyleValues& other) const;
    };
    struct Entry {
        CString sText;
        double dHeight = 0.0;
        double dAreaFactor = 0.0;
        KvTextMeasure measure;
    };
    bool m_bValid = false;
    GlyphAtt m_Att;
    double m_dPaperScale = 1.0;
    StyleValues m_Style;
    FontMetric m_Metric;
    std::vector<Entry> m_Entries;
};

// What a composite measures its strings with, for the life of the object: its chapter's text style, with the
// glyph's resolved fonts swapped in and made current, the glyph's resolved attributes, the chapter's paper
// scale (1 without a chapter) and the current E font metric under those fonts. With a memo, a string measured
// before under the same attributes, scale and style is not set again; the glyph's fonts are still made
// current, as a measure leaves them.
class KvCompMeasureScope {
public:
    explicit KvCompMeasureScope(CKvGlyph* glyph, KvCompMeasureMemo* memo = nullptr);
    ~KvCompMeasureScope();
    KvCompMeasureScope(const KvCompMeasureScope&) = delete;
    KvCompMeasureScope& operator=(const KvCompMeasureScope&) = delete;

    // The string's measure at the height (in an area of areaFactor x height when above 0) in the style.
    KvTextMeasure Measure(const CString& text, double height, double areaFactor) const;
    // The metric's descent over its height; 0 without a metric.
    double DescentShare() const;

    CComPtr<IKvTxtStyle> m_ipStyle;
    GlyphAtt m_Att;
    double m_dPaperScale = 1.0;
    FontMetric m_Metric;

private:
    // Swaps the glyph's fonts into the style and makes them current, unless done.
    void SwapFonts() const;
    // The current E font metric.
    void ReadMetric();

    mutable std::unique_ptr<KvStyleFontSwap> m_pSwap;
    KvCompMeasureMemo* m_pMemo = nullptr;
};
