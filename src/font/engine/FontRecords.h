// The records of the font engine: a listed font (FontItemInfo), the metric block of a current font
// (FontMetric), the shape-font kinds (eShapeFontType), the index of an open shape font (ShapeFontIndex), the
// cached shape font (ShapeFontItem) and the process-wide current shape-font state that the shape reader reads
// (ShapeFontState).
#pragma once

#include "platform/com/CString.h"
#include "platform/com/Types.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

// How a font's file is read.
enum eShapeFontType : std::int16_t {
    SHAPEFONT_TRUETYPE = 0, // a TrueType font of the system, no file
    SHAPEFONT_SHAPES = 1,   // SHX shapes file (and the built-in E fonts)
    SHAPEFONT_BIGFONT = 2,  // SHX big font (and the built-in C fonts)
    SHAPEFONT_UNIFONT = 3,  // SHX Unicode font (the two built-in symbol fonts)
};

// The metrics of one current font. The glyph builders copy the block as a plain value: the order and widths
// of the fields are fixed (four doubles, eight 32-bit integers, three doubles; 88 bytes, no padding). A
// TrueType font's block comes from its outline text metrics at the em size: height, ascent, descent and
// average width from their text metrics (so ascent + descent = height, as for shape fonts), the rest from the
// outline fields.
struct FontMetric {
    double m_dHeight = 0.0;
    double m_dAscent = 0.0;
    double m_dDescent = 0.0;
    double m_dAveCharWidth = 0.0;
    std::int32_t m_lSubscriptSizeX = 0;
    std::int32_t m_lSubscriptSizeY = 0;
    std::int32_t m_lSubscriptOffsetX = 0;
    std::int32_t m_lSubscriptOffsetY = 0;
    std::int32_t m_lSuperscriptSizeX = 0;
    std::int32_t m_lSuperscriptSizeY = 0;
    std::int32_t m_lSuperscriptOffsetX = 0;
    std::int32_t m_lSuperscriptOffsetY = 0;
    double m_dStrikeoutPosition = 0.0;
    double m_dUnderscorePosition = 0.0;
    double m_dHeightRatio = 0.0;
};
static_assert(sizeof(FontMetric) == 88, "FontMetric is copied as a plain block");

// One usable font of an E or C list, owned by the list that holds it. An empty file path is how a TrueType
// record is told from a shape-font record.
struct FontItemInfo {
    CString m_sName;      // unique name (TrueType) or file name (shape font), as listed
    LONG m_lEmSize = 0;   // TrueType: em-square size from the enumeration, the height fonts are made at
    BYTE m_byCharSet = 0; // TrueType character set from the enumeration
    BYTE m_byPitchAndFamily = 0;   // TrueType pitch and family from the enumeration
    CString m_sFilePath;           // full path of a shape font's file
    std::int16_t m_nShapeType = 0; // eShapeFontType
    double m_dHeightRatio = 1.0;   // cell height over the height of a capital E
    // A TrueType font's metric block, measured the first time it became current: the record and its font
    // do not change while the record is listed, and fonts change in and out of current for every glyph
    // that switches between a note's font and a symbol's.
    mutable std::optional<FontMetric> m_TrueTypeMetric;

    bool IsTrueType() const { return m_sFilePath.IsEmpty(); }
};

// The index of a shape-font file: where each shape's definition starts. Offsets are file offsets; -1 marks a
// code without a shape.
struct ShapeFontIndex {
    static constexpr int kSingleCodes = 259;    // codes 0 to 258 (256 to 258: degree, plus-minus, diameter)
    static constexpr int kDoubleByteSide = 128; // lead and trail bytes 128 to 255

    std::int32_t m_lOffsets[kSingleCodes]; // shapes files and Unicode fonts
    std::vector<std::int32_t>
        m_DoubleOffsets;                // big fonts: 128 x 128, [lead - 128][trail - 128]; empty otherwise
    std::int32_t m_lOffset2205 = -1;    // Unicode fonts: the shape of U+2205
    std::int32_t m_lMaxShapeLength = 0; // largest definition length in the index, in bytes
    std::int16_t m_nShapeType = SHAPEFONT_TRUETYPE;
    std::map<std::int32_t, std::int32_t> m_OtherCodes; // big fonts: codes that are not double-byte codes
    std::vector<BYTE> m_LeadBytes; // big fonts: low bytes of the escape-range bounds, two a range
    int m_iExtHeight = -1;         // extended big fonts: height and width of the information
    int m_iExtWidth = -1;          // shape; -1 when not set

    ShapeFontIndex();
    void Reset();
    std::int32_t DoubleOffset(int lead, int trail) const;
    int GetLeadByteCount() const { return static_cast<int>(m_LeadBytes.size()); }
};

// The bytes of an open shape-font file, read whole when its font is loaded, so that the shape reader takes
// each shape from memory instead of a seek and a read of the file per glyph.
using KvShxFileImage = std::vector<BYTE>;

// One open shape font of the engine's cache: its index, its metric block and its file's image (owned).
struct ShapeFontItem : ShapeFontIndex {
    FontMetric m_Metric;
    std::unique_ptr<const KvShxFileImage> m_pFile;

    ShapeFontItem() = default;
    ShapeFontItem(const ShapeFontItem&) = delete;
    ShapeFontItem& operator=(const ShapeFontItem&) = delete;
    ~ShapeFontItem();
};

// The current shape-font state: the index of the shape font loaded or selected last, the file opened last
// (not owned: it belongs to the cached record) and the values of the information shape read by the last load.
// The shape reader reads it right after selecting the font it needs.
struct ShapeFontState : ShapeFontIndex {
    const KvShxFileImage* m_pFile = nullptr;
    int m_iAbove = 0; // shapes files and Unicode fonts
    int m_iBelow = 0;
    int m_iHeight = 0; // big fonts
    int m_iSecondByte = 0;
    // The cached font whose C fields (m_OtherCodes, m_DoubleOffsets, m_LeadBytes, the extended size) the
    // state took last, so that selecting it again copies nothing; null after a load. Not owned.
    const ShapeFontItem* m_pCFieldsOf = nullptr;
};

// The process-wide current shape-font state.
ShapeFontState& KvCurShapeFontState();
