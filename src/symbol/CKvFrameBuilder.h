// The layout of a feature control frame in frame coordinates (origin at the frame's top-left corner, x to
// the right, rows 2h high running down from y = 0, h the frame unit): the value cells of a row, the one-row
// frame with its symbol cell, the notes above and below, and the block's size. The pieces go to the frame's
// piece list and the cell texts into its cell index under 5r + k (row r, column k: 1 and 2 the tolerances,
// 3 to 5 the datums). The rows are only read: every font rewrite is made on a copy for display.
#pragma once

#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvSymbolStyles.h"
#include "src/idl/IKvGeoTol.h"
#include "src/symbol/CKvSymbolPieces.h"
#include "src/symbol/KvFrameMetrics.h"

#include <initializer_list>
#include <map>

namespace pravel::symbol {

// The part numbers of the frame's pieces.
enum eKvFramePart : LONG {
    kFramePartRowEnd = 1,
    kFramePartValueTop = 2,
    kFramePartSymbolTop = 3,
    kFramePartLeftEdge = 4,
    kFramePartSymbolBottom = 5,
    kFramePartValueBottom = 10,
};

using KvCellTextIndex = std::map<LONG, CComPtr<IKvDbEntity>>;

// What a build gives: the frame's width and height (0 by 0 for a frame of no cells).
struct KvFrameBlock {
    double width = 0.0;
    double height = 0.0;
};

class CKvFrameBuilder {
public:
    // The style copy, the entity's attributes and paper scale, the metrics, and where the pieces and the
    // cell texts go.
    CKvFrameBuilder(IKvGeoTolStyle* i_ipStyle, IKvAttribData* i_ipEntityAtt, double i_dPaperScale,
                    const KvFrameMetrics& i_Metrics, IKvDbEntColl* io_ipPieces, KvCellTextIndex& io_Index);

    // The frame unit: the text height x the style's scale x the paper scale (0 when that is no positive
    // finite length).
    double H() const { return m_dH; }
    // The font of the symbol letters in the form of the text font.
    const std::u16string& SymbolFontName() const { return m_SymbolFontName; }
    const std::u16string& SymbolShapeFontName() const { return m_SymbolShapeFontName; }

    // The whole block: the top note, the layout of the rows (more than one row: the head row alone, until
    // stacked rows are laid out), the bottom note. The piece list and the cell index are emptied first.
    KvFrameBlock BuildFrameBlock(IKvGeoTolColl* i_ipRows, const std::u16string& i_TopNote,
                                 const std::u16string& i_BottomNote);
    // The row at the index as a frame of its own; writes its height 2h. 0 for an index beyond the rows.
    double LayoutOneRowFrame(IKvGeoTolColl* i_ipRows, double& o_dHeight, ULONG i_ulIndex);
    // The five value cells of the row from the corner of its first value cell; the row's width. The right
    // edge it appended last (null when it appended none) goes to o_ppLastEdge.
    double BuildFrameRow(IKvGeoTol* i_ipRow, const XYZ& i_Start, int i_iRow, IKvDbEntity** o_ppLastEdge);
    // The top, right and bottom edges of a cell; nothing when the width or height is below the system
    // tolerance.
    void AddCellLines(const XYZ& i_Corner, double i_dWidth, double i_dHeight);
    // A value cell's text at the cell's corner in the font (no font command when it is the text style's
    // own, or when the style names none); the cell width, 0 for an empty text.
    double AddCellTextInFont(const std::u16string& i_Text, const XYZ& i_Corner,
                             std::initializer_list<LONG> i_Keys, const std::u16string& i_Font);
    double AddCellText(const std::u16string& i_Text, const XYZ& i_Corner, std::initializer_list<LONG> i_Keys);

    // The frame's width: the symbol cell when there is one, and the value cells.
    double FrameWidth(bool i_bSymbolCell, double i_dRowWidth) const;

private:
    CComPtr<IKvDbEntity> AddLine(const XYZ& i_A, const XYZ& i_B, LONG i_lCode);
    void Append(IKvDbEntity* i_ipPiece, LONG i_lCode);
    void LinePen();
    void TextPen(IKvColor* i_ipColour);
    // The note at the height of its own laid-out box above or below the frame.
    void AddNote(const std::u16string& i_Note, double i_dFrameHeight, bool i_bTop);

    CComPtr<IKvGeoTolStyle> m_ipStyle;
    CComPtr<IKvTxtStyle> m_ipTxtStyle;
    CComPtr<IKvColor> m_ipTxtColor, m_ipFrmColor, m_ipSymbolColor;
    CComPtr<IKvDbObject> m_ipFrmLnType;
    const KvFrameMetrics& m_Metrics;
    CComPtr<IKvDbEntColl> m_ipPieces;
    KvCellTextIndex& m_Index;
    CKvSymbolPieces m_Pen;
    double m_dH = 0.0;
    bool m_bHasTol2 = false;
    std::u16string m_EFontName;
    bool m_bTrueType = true;
    std::u16string m_SymbolFontName;
    std::u16string m_SymbolShapeFontName;
};

} // namespace pravel::symbol
