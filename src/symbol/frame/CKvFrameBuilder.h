// The layout of a feature control frame in frame coordinates (origin at the frame's top-left corner, x to
// the right, rows 2h high running down from y = 0, h the frame unit): the value cells of a row, the one-row
// frame with its symbol cell, the stacked frames of two, three and more rows (a shared symbol column, cells
// merged over the rows they span, aligned in columns or laid out row by row), the notes above and below, and
// the block's size. The pieces go to the frame's piece list and the cell texts into its cell index under
// 5r + k (row r of the frame's rows, column k: 1 and 2 the tolerances, 3 to 5 the datums; the rows beyond the
// third, which the find list does not know, are not indexed). The rows are only read: every font rewrite is
// made on a copy for display.
#pragma once

#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvSymbolStyles.h"
#include "src/idl/IKvGeoTol.h"
#include "src/symbol/CKvSymbolPen.h"
#include "src/symbol/KvFrameMetrics.h"
#include "src/symbol/frame/KvCellTextMemo.h"
#include "src/symbol/frame/KvFrameRowBorder.h"

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pravel::symbol {

// The part numbers of the frame's pieces.
// A stacked frame tags the last right edge of its rows 1, 9 and 7 (top to bottom), the line above its first
// row 2, the lines between rows 10 and 8, the line under its last row 8 (two rows) or 6, and the right and
// bottom edges of value column k in the column layout 10 + k and 20 + k. Rows beyond the third have codes of
// their own: the last right edge of row r 100 + r, the line above it 200 + r.
enum eKvFramePart : LONG {
    kFramePartRowEnd = 1,
    kFramePartValueTop = 2,
    kFramePartSymbolTop = 3,
    kFramePartLeftEdge = 4,
    kFramePartSymbolBottom = 5,
    kFramePartThirdRowBottom = 6,
    kFramePartThirdRowEnd = 7,
    kFramePartSecondRowBottom = 8,
    kFramePartSecondRowEnd = 9,
    kFramePartValueBottom = 10,
    kFramePartColumnRight = 10,
    kFramePartColumnBottom = 20,
    kFramePartFurtherRowEnd = 100,
    kFramePartFurtherRowTop = 200,
};

using KvCellTextIndex = std::map<LONG, CComPtr<IKvDbEntity>>;

// The rows whose cells the cell index holds (the rows of the find list).
inline constexpr int kKvIndexedRows = 3;

// What a build gives: the frame's width and height (0 by 0 for a frame of no cells).
struct KvFrameBlock {
    double width = 0.0;
    double height = 0.0;
};

// The right and bottom edges that AddCellLines appended (null when it appended none).
struct KvCellEdges {
    CComPtr<IKvDbEntity> ipRight;
    CComPtr<IKvDbEntity> ipBottom;
};

// One row of a stacked frame as its layout reads it: the row, its index among the frame's rows, its symbol
// and the texts of its five value cells (tolerance 2 only with the style's HasTol2; datums in the form of
// the text font).
struct KvStackedRow {
    CComPtr<IKvGeoTol> ipRow;
    ULONG ulIndex = 0;
    LONG lSymbol = 0;
    std::u16string Cells[5];
    bool HasSymbol() const;
    bool HasCells() const;
    // Neither a symbol nor a cell that would be drawn.
    bool IsEmpty() const { return !HasSymbol() && !HasCells(); }
};

class CKvFrameBuilder {
public:
    // The style copy, the entity's attributes and paper scale, the metrics, and where the pieces and the
    // cell texts go.
    CKvFrameBuilder(IKvGeoTolStyle* i_ipStyle, IKvAttribData* i_ipEntityAtt, double i_dPaperScale,
                    const KvFrameMetrics& i_Metrics, IKvDbEntColl* io_ipPieces, KvCellTextIndex& io_Index);
    // The same, taking the texts of the memo's last build where their inputs are unchanged and keeping the
    // texts it makes there.
    CKvFrameBuilder(IKvGeoTolStyle* i_ipStyle, IKvAttribData* i_ipEntityAtt, double i_dPaperScale,
                    const KvFrameMetrics& i_Metrics, IKvDbEntColl* io_ipPieces, KvCellTextIndex& io_Index,
                    KvCellTextMemo* io_pMemo);

    // The frame unit: the text height x the style's scale x the paper scale (0 when that is no positive
    // finite length).
    double H() const { return m_dH; }
    // The font of the symbol letters in the form of the text font.
    const std::u16string& SymbolFontName() const { return m_SymbolFontName; }
    const std::u16string& SymbolShapeFontName() const { return m_SymbolShapeFontName; }

    // Every line the builder appends from now on goes to the list too, in the order of the pieces.
    void RecordLines(std::vector<KvFrameLine>* io_pLines) { m_pLines = io_pLines; }
    // Every text the builder appends from now on is counted there too.
    void CountTexts(std::size_t* io_pTexts) { m_pTexts = io_pTexts; }

    // The whole block: the top note, the layout of the rows (one, two, or three and more), the bottom note.
    // The piece list and the cell index are emptied first.
    KvFrameBlock BuildFrameBlock(IKvGeoTolColl* i_ipRows, const std::u16string& i_TopNote,
                                 const std::u16string& i_BottomNote);
    // The row at the index as a frame of its own; writes its height 2h. 0 for an index beyond the rows.
    double LayoutOneRowFrame(IKvGeoTolColl* i_ipRows, double& o_dHeight, ULONG i_ulIndex);
    // The two rows at the indices as one frame 4h high (a row with nothing to draw leaves the other's
    // one-row frame); writes its height unless there are fewer than two rows. 0 for an index beyond them.
    double LayoutTwoRowFrame(IKvGeoTolColl* i_ipRows, double& o_dHeight, ULONG i_ulUpper, ULONG i_ulLower);
    // Every row as one frame 2h high a row, after the rows with nothing to draw are dropped (one or two
    // left: their own layouts); writes its height unless there are fewer than three rows.
    double LayoutThreeRowFrame(IKvGeoTolColl* i_ipRows, double& o_dHeight);
    // The five value cells of the row from the corner of its first value cell; the row's width. The texts
    // go to the cell index under the row's keys (row 0 to 2; none for a later row). The right edge it
    // appended last (null when it appended none) goes to o_ppLastEdge.
    double BuildFrameRow(IKvGeoTol* i_ipRow, const XYZ& i_Start, int i_iRow, IKvDbEntity** o_ppLastEdge);
    // The top, right and bottom edges of a cell; nothing when the width or height is below the system
    // tolerance.
    KvCellEdges AddCellLines(const XYZ& i_Corner, double i_dWidth, double i_dHeight);
    // A value cell's text at the cell's corner in the font (no font command when it is the text style's
    // own, or when the style names none); the cell width, 0 for an empty text.
    double AddCellTextInFont(const std::u16string& i_Text, const XYZ& i_Corner,
                             std::initializer_list<LONG> i_Keys, const std::u16string& i_Font);
    double AddCellText(const std::u16string& i_Text, const XYZ& i_Corner, std::initializer_list<LONG> i_Keys);
    double AddCellText(const std::u16string& i_Text, const XYZ& i_Corner, const std::vector<LONG>& i_Keys);

    // The frame's width: the symbol cell when there is one, and the value cells.
    double FrameWidth(bool i_bSymbolCell, double i_dRowWidth) const;

private:
    // BuildFrameRow with the texts of the row's two tolerance cells already read (the second one empty
    // without the style's HasTol2).
    double BuildFrameRow(IKvGeoTol* i_ipRow, const std::u16string& i_Tol1, const std::u16string& i_Tol2,
                         const XYZ& i_Start, int i_iRow, IKvDbEntity** o_ppLastEdge);
    double AddCell(const std::u16string& i_Text, const XYZ& i_Corner, const LONG* i_pKeys,
                   std::size_t i_nKeys, const std::u16string& i_Font);
    // The symbol letter of the code at the point; in a cell of its own (the one-row frame) or standing free.
    void AddSymbolLetter(LONG i_lSymbol, const XYZ& i_At, bool i_bInCell);
    KvStackedRow ReadRow(IKvGeoTolColl* i_ipRows, ULONG i_ulIndex) const;
    // The rows (two or more, none of them empty) stacked top to bottom.
    double LayoutStackedRows(const std::vector<KvStackedRow>& i_Rows, double& o_dHeight);
    void AddSymbolColumn(const std::vector<KvStackedRow>& i_Rows, bool i_bMerge);
    double LayoutColumns(const std::vector<KvStackedRow>& i_Rows, double i_dX0, bool i_bMergeTol,
                         bool i_bMergeDatum);
    double LayoutRowByRow(const std::vector<KvStackedRow>& i_Rows, bool i_bSymbolColumn);
    CComPtr<IKvDbEntity> AddLine(const XYZ& i_A, const XYZ& i_B, LONG i_lCode);
    // Whether the piece went to the list (a null piece, or a builder without a list, appends nothing).
    bool Append(IKvDbEntity* i_ipPiece, LONG i_lCode);
    void AppendText(IKvDbEntity* i_ipText);
    // The note at the height of its own laid-out box above or below the frame.
    void AddNote(const std::u16string& i_Note, double i_dFrameHeight, bool i_bTop);
    // The key of a text of the kind at the point, with its contents and font: with the state the memo
    // began with, every input of its making. Empty for a builder without a memo, which keeps nothing.
    std::u16string TextKey(LONG i_lKind, const XYZ& i_At, std::u16string_view i_Text,
                           std::u16string_view i_Font) const;
    // The text kept under the key, given the pen's attributes as a new text gets them; null when the memo
    // keeps none. The width it was measured with goes to o_dWidth.
    CComPtr<IKvDbEntity> TakeKept(const std::u16string& i_Key, const CKvSymbolPen& i_Pen, double& o_dWidth);
    void KeepMade(std::u16string i_Key, IKvDbEntity* i_ipText, double i_dWidth);

    CComPtr<IKvGeoTolStyle> m_ipStyle;
    CComPtr<IKvTxtStyle> m_ipTxtStyle;
    CComPtr<IKvColor> m_ipTxtColor, m_ipFrmColor, m_ipSymbolColor;
    CComPtr<IKvDbObject> m_ipFrmLnType;
    const KvFrameMetrics& m_Metrics;
    CComPtr<IKvDbEntColl> m_ipPieces;
    KvCellTextIndex& m_Index;
    CKvSymbolPen m_LinePen, m_TextPen, m_SymbolPen;
    double m_dH = 0.0;
    bool m_bHasTol2 = false;
    std::u16string m_EFontName;
    bool m_bTrueType = true;
    std::u16string m_SymbolFontName;
    std::u16string m_SymbolShapeFontName;
    KvCellTextMemo* m_pMemo = nullptr;
    std::vector<KvFrameLine>* m_pLines = nullptr;
    std::size_t* m_pTexts = nullptr;
};

} // namespace pravel::symbol
