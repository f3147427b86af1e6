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

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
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

    CString GetString() const { return CString(Text()); }
    // Sets the text and the length (the text's length).
    void SetString(CString text);
    LONG GetLength() const { return m_lLength; }
    void SetRunWidth(double width) { m_dRunWidth = width; }
    double GetRunWidth() const { return m_dRunWidth; }
    // One width share per character: glyph width x xPress x yPress / run width, walking from first to the
    // right once per character.
    void BuildCharWidths(CKvGlyph* first, double xPress, double yPress);
    std::vector<float> GetCharWidths() const;
    // The same shares, read one by one where they are kept.
    std::size_t GetCharWidthCount() const { return m_pUnits == nullptr ? 0 : m_pUnits->uShares; }
    float GetCharWidth(std::size_t i) const { return m_pUnits->Share(i); }
    // 2 when the first character's code is at most 256 (U+2205 is not singled out here), else 1; 2 for an
    // empty run.
    int GetCharType() const;
    // The width becomes the run width; the decoration lines are made again from the current E metric block
    // (none when the attribute sets no line). -1.
    int GenerateStringStrokes(double eWidFac, double cWidFac, double charSpace, GlyphAtt att);
    // Moves the lines to the cached root position; xFac is not applied, the lines keep their x extent.
    void TransformDecorationLines(double xFac, double yFac);
    // Replaces the lines (x0, y0, x1, y1 per line) of a glyph that has lines.
    void ReplaceDecorationLines(std::vector<double> lines);
    int GetDecorationValueCount() const { return static_cast<int>(GetDecorationLines().size()); }
    const std::vector<double>& GetDecorationLines() const;

    double GetLeftBearing() const { return m_dLeftBearing; }
    void SetLeftBearing(double value) { m_dLeftBearing = value; }
    double GetRightBearing() const { return m_pExtra == nullptr ? 0.0 : m_pExtra->m_dRightBearing; }
    void SetRightBearing(double value);

private:
    // A held text's draw list keeps the run's blocks and fields, and makes the run again from them.
    friend class KvHeldRuns;

    // The run's width shares and characters in one block of the glyph pool: a header, the shares, the units
    // and, for a run of few distinct shares (its characters repeat), one byte per character that picks its
    // share from the table the shares are then: a held text keeps one block per run rather than a string
    // and an array, and a character's width once rather than once for each time it is drawn.
    struct Units {
        std::uint32_t uShares = 0;
        std::uint32_t uText = 0;
        // The distinct shares when the shares are picked by index bytes; 0 when every share is kept.
        std::uint32_t uTable = 0;
        std::size_t Floats() const { return uTable != 0 ? uTable : uShares; }
        std::size_t Bytes() const {
            return sizeof(Units) + Floats() * sizeof(float) + uText * sizeof(char16_t) +
                   (uTable != 0 ? uShares : 0);
        }
        float* Table() { return reinterpret_cast<float*>(this + 1); }
        const float* Table() const { return reinterpret_cast<const float*>(this + 1); }
        char16_t* Text() { return reinterpret_cast<char16_t*>(Table() + Floats()); }
        const char16_t* Text() const { return reinterpret_cast<const char16_t*>(Table() + Floats()); }
        std::uint8_t* Index() { return reinterpret_cast<std::uint8_t*>(Text() + uText); }
        const std::uint8_t* Index() const { return reinterpret_cast<const std::uint8_t*>(Text() + uText); }
        float Share(std::size_t i) const { return uTable != 0 ? Table()[Index()[i]] : Table()[i]; }
    };
    struct UnitsDeleter {
        void operator()(Units* units) const noexcept;
    };
    using UnitsPtr = std::unique_ptr<Units, UnitsDeleter>;
    // The most distinct shares a table holds: an index is one byte.
    static constexpr std::size_t kShareTableMax = 256;
    // A block for the shares (in the form of the table size given) and the text, the shares and the index
    // uninitialised; null when both are empty.
    static UnitsPtr MakeUnits(std::size_t shares, std::size_t table, std::u16string_view text);
    // A block with the shares of this run, as they are kept, and the text.
    UnitsPtr UnitsWithText(std::u16string_view text) const;
    // The shares of the units as the device reads them, one float per character, spread out into one of the
    // buffers when they are kept in a table; null when there are none.
    static const float* SharesForDevice(const Units* units, std::span<float> near, std::vector<float>& far);

    // The device's string call for a run of these units, at its root position: the shares are handed over
    // only when there is one for each unit.
    static void DrawUnits(IKvGiDevice* device, const Units* units, double x, double y, double runWidth,
                          double baseRatio, LONG length);

    // What few runs have: decoration lines (few runs are underlined, struck through or overlined) and a
    // right bearing.
    struct Extra {
        std::vector<double> m_DecorationLines;
        double m_dRightBearing = 0.0;
    };
    // Drops the extra record once it holds nothing but the initial values (a bearing of -0.0 is kept).
    void ReleaseEmptyExtra();

    std::u16string_view Text() const {
        return m_pUnits == nullptr ? std::u16string_view()
                                   : std::u16string_view(m_pUnits->Text(), m_pUnits->uText);
    }

    // First: it fills the bytes after the glyph's kinds.
    LONG m_lLength = -1;
    double m_dRunWidth = -1.0;
    double m_dLeftBearing = 0.0;
    UnitsPtr m_pUnits;
    std::unique_ptr<Extra> m_pExtra;
};
