#include "src/symbol/frame/CKvFrameBuilder.h"

#include "host/kv/CKvHostCollectionImpl.h"
#include "src/dim/geom/KvDimGeomHost.h"
#include "src/dim/geom/SetInnerPathCode.h"
#include "src/font/engine/CKvFontManager.h"
#include "src/glyph/KvEmbeddedShelf.h"
#include "src/symbol/KvSymbolRecord.h"
#include "src/symbol/frame/KvFrameCellText.h"
#include "src/symbol/frame/KvSymbolFontNames.h"

#include <algorithm>
#include <cmath>

namespace pravel::symbol {

namespace {

template <class Q>
CComPtr<Q> StyleObject(IKvGeoTolStyle* i_ipStyle, HRESULT (IKvGeoTolStyle::*i_fn)(Q**)) {
    CComPtr<Q> obj;
    if (i_ipStyle != nullptr && (i_ipStyle->*i_fn)(&obj) != S_OK)
        obj.Release();
    return obj;
}

std::u16string RowText(IKvGeoTol* i_ipRow, HRESULT (IKvGeoTol::*i_fn)(BSTR*)) {
    CComBSTR text;
    if (i_ipRow == nullptr || FAILED((i_ipRow->*i_fn)(&text)))
        return {};
    return KvSymbolText(text);
}

constexpr HRESULT (IKvGeoTol::*kDatums[3])(BSTR*) = {&IKvGeoTol::get_Datum1, &IKvGeoTol::get_Datum2,
                                                     &IKvGeoTol::get_Datum3};

// The name of the record that tags a piece with its part number, spelled once.
const std::u16string& InnerPathName() {
    static const std::u16string name = u"KV_INNERPATH";
    return name;
}

// The kinds of text a frame makes, as their keys spell them.
enum : LONG {
    kTextValueCell = 1,
    kTextDatumCell = 2,
    kTextSymbolInCell = 3,
    kTextSymbolFree = 4,
    kTextNote = 5,
};

} // namespace

CKvFrameBuilder::CKvFrameBuilder(IKvGeoTolStyle* i_ipStyle, IKvAttribData* i_ipEntityAtt,
                                 double i_dPaperScale, const KvFrameMetrics& i_Metrics,
                                 IKvDbEntColl* io_ipPieces, KvCellTextIndex& io_Index)
    : m_ipStyle(i_ipStyle), m_Metrics(i_Metrics), m_ipPieces(io_ipPieces), m_Index(io_Index),
      m_LinePen(i_ipEntityAtt), m_TextPen(i_ipEntityAtt), m_SymbolPen(i_ipEntityAtt) {
    if (m_ipStyle == nullptr)
        return;
    double height = 0.0, scale = 0.0;
    m_ipStyle->get_TxtHeight(0, &height);
    m_ipStyle->get_Scale(&scale);
    const double h = height * scale * i_dPaperScale;
    m_dH = std::isfinite(h) && h > 0.0 ? h : 0.0;
    m_ipTxtStyle = StyleObject(m_ipStyle.p, &IKvGeoTolStyle::get_TxtStyle);
    m_ipTxtColor = StyleObject(m_ipStyle.p, &IKvGeoTolStyle::get_TxtColor);
    m_ipFrmColor = StyleObject(m_ipStyle.p, &IKvGeoTolStyle::get_FrmColor);
    m_ipSymbolColor = StyleObject(m_ipStyle.p, &IKvGeoTolStyle::get_SymbolColor);
    m_ipFrmLnType = StyleObject(m_ipStyle.p, &IKvGeoTolStyle::get_FrmLnType);
    // Pieces copy their pen's attributes, so one pen of each kind serves the whole frame.
    m_LinePen.Colour(m_ipFrmColor);
    m_LinePen.LineType(m_ipFrmLnType);
    m_TextPen.Colour(m_ipTxtColor);
    m_SymbolPen.Colour(m_ipSymbolColor);
    VARIANT_BOOL tol2 = VARIANT_FALSE;
    m_ipStyle->get_HasTol2(&tol2);
    m_bHasTol2 = tol2 == VARIANT_TRUE;
    m_EFontName = EFontNameOf(m_ipTxtStyle);
    m_bTrueType = IsTrueTypeTextStyle(m_ipTxtStyle);
    m_SymbolFontName = m_bTrueType ? kSymbolFontTrueType : kSymbolFontShape;
    m_SymbolShapeFontName = m_bTrueType ? kSecondSymbolFontTrueType : kSecondSymbolFontShape;
}

CKvFrameBuilder::CKvFrameBuilder(IKvGeoTolStyle* i_ipStyle, IKvAttribData* i_ipEntityAtt,
                                 double i_dPaperScale, const KvFrameMetrics& i_Metrics,
                                 IKvDbEntColl* io_ipPieces, KvCellTextIndex& io_Index,
                                 KvCellTextMemo* io_pMemo)
    : CKvFrameBuilder(i_ipStyle, i_ipEntityAtt, i_dPaperScale, i_Metrics, io_ipPieces, io_Index) {
    m_pMemo = io_pMemo;
    if (m_pMemo == nullptr)
        return;
    // What every text reads besides its own inputs: the fonts there are, the measuring, the text style with
    // its properties, the frame unit and whether the pens' attributes could be made.
    const CKvFontManager* engine = KvGetFontManager();
    KvEmbeddedKey state;
    state.Add(static_cast<const void*>(engine))
        .Add(static_cast<double>(engine != nullptr ? engine->GetFontSetSerial() : 0))
        .Add(static_cast<const void*>(&m_Metrics))
        .AddStyle(m_ipTxtStyle)
        .Add(m_dH)
        .Add(static_cast<LONG>(m_TextPen.Att() != nullptr ? 1 : 0))
        .Add(static_cast<LONG>(m_SymbolPen.Att() != nullptr ? 1 : 0));
    m_pMemo->Begin(state.Take());
}

std::u16string CKvFrameBuilder::TextKey(LONG i_lKind, const XYZ& i_At, std::u16string_view i_Text,
                                        std::u16string_view i_Font) const {
    if (m_pMemo == nullptr)
        return {};
    KvEmbeddedKey key;
    key.Add(i_lKind).Add(i_At.x).Add(i_At.y).Add(i_At.z).Add(i_Text).Add(i_Font);
    return key.Take();
}

CComPtr<IKvDbEntity> CKvFrameBuilder::TakeKept(const std::u16string& i_Key, const CKvSymbolPen& i_Pen,
                                               double& o_dWidth) {
    CComPtr<IKvDbEntity> text = m_pMemo != nullptr ? m_pMemo->Take(i_Key, o_dWidth) : nullptr;
    // The attributes are all a new text would take from its pen besides its generation, which reads none.
    if (text != nullptr && i_Pen.Att() != nullptr)
        text->SetAttData(i_Pen.Att());
    return text;
}

void CKvFrameBuilder::KeepMade(std::u16string i_Key, IKvDbEntity* i_ipText, double i_dWidth) {
    if (m_pMemo != nullptr)
        m_pMemo->Keep(std::move(i_Key), i_ipText, i_dWidth);
}

bool KvStackedRow::HasSymbol() const {
    return lSymbol != kGeoTolNoSymbol;
}

bool KvStackedRow::HasCells() const {
    for (const std::u16string& cell : Cells)
        if (!cell.empty())
            return true;
    return false;
}

KvStackedRow CKvFrameBuilder::ReadRow(IKvGeoTolColl* i_ipRows, ULONG i_ulIndex) const {
    KvStackedRow row;
    row.ulIndex = i_ulIndex;
    row.lSymbol = kGeoTolNoSymbol;
    LONG_PTR pos = 0;
    if (i_ipRows == nullptr || FAILED(i_ipRows->FindIndex(i_ulIndex, &pos)) || pos == 0 ||
        FAILED(i_ipRows->GetAt(pos, &row.ipRow)) || row.ipRow == nullptr)
        return row;
    row.ipRow->get_Symbol(&row.lSymbol);
    row.Cells[0] = GetTolCellText(row.ipRow, m_ipStyle, 1);
    if (m_bHasTol2)
        row.Cells[1] = GetTolCellText(row.ipRow, m_ipStyle, 2);
    for (int k = 0; k < 3; ++k) {
        const std::u16string datum = RowText(row.ipRow, kDatums[k]);
        row.Cells[2 + k] = m_ipTxtStyle == nullptr ? datum : SwitchGdtFontForm(m_bTrueType, datum);
    }
    return row;
}

double CKvFrameBuilder::FrameWidth(bool i_bSymbolCell, double i_dRowWidth) const {
    return (i_bSymbolCell ? 2.0 * m_dH : 0.0) + i_dRowWidth;
}

bool CKvFrameBuilder::Append(IKvDbEntity* i_ipPiece, LONG i_lCode) {
    if (i_ipPiece == nullptr || m_ipPieces == nullptr)
        return false;
    if (i_lCode != 0)
        SetInnerPathCode(i_ipPiece, InnerPathName(), i_lCode);
    m_ipPieces->AddTail(i_ipPiece, nullptr);
    return true;
}

void CKvFrameBuilder::AppendText(IKvDbEntity* i_ipText) {
    if (Append(i_ipText, 0) && m_pTexts != nullptr)
        ++*m_pTexts;
}

CComPtr<IKvDbEntity> CKvFrameBuilder::AddLine(const XYZ& i_A, const XYZ& i_B, LONG i_lCode) {
    CComPtr<IKvDbEntity> line = m_LinePen.Line(i_A, i_B);
    if (Append(line, i_lCode) && m_pLines != nullptr)
        m_pLines->push_back({i_A, i_B});
    return line;
}

double CKvFrameBuilder::AddCell(const std::u16string& i_Text, const XYZ& i_Corner, const LONG* i_pKeys,
                                std::size_t i_nKeys, const std::u16string& i_Font) {
    if (i_Text.empty() || m_dH <= 0.0)
        return 0.0;
    const double h = m_dH;
    const XYZ at(i_Corner.x + h / 2.0, i_Corner.y - h, i_Corner.z);
    // A style without a font name has no font of its own to differ from.
    const bool ownFont = !m_EFontName.empty() && i_Font != m_EFontName;
    std::u16string key =
        TextKey(kTextValueCell, at, i_Text, ownFont ? std::u16string_view(i_Font) : std::u16string_view());
    double width = 0.0;
    CComPtr<IKvDbEntity> entity = TakeKept(key, m_TextPen, width);
    if (entity == nullptr) {
        CComPtr<IKvDbText> text = m_TextPen.Text({at, h, 0.0, 0.0, m_ipTxtStyle, 3});
        if (text == nullptr)
            return 0.0;
        if (ownFont)
            text->SetCurFontEName(KvBstr(i_Font));
        text->AddString(KvBstr(i_Text));
        m_TextPen.Finish(text);
        width = m_Metrics.GeneratedWidth(text, i_Text, h) + h;
        entity = CComQIPtr<IKvDbEntity>(text);
        KeepMade(std::move(key), entity, width);
    }
    AppendText(entity);
    for (std::size_t i = 0; i < i_nKeys; ++i)
        m_Index[i_pKeys[i]] = entity;
    return width;
}

double CKvFrameBuilder::AddCellTextInFont(const std::u16string& i_Text, const XYZ& i_Corner,
                                          std::initializer_list<LONG> i_Keys, const std::u16string& i_Font) {
    return AddCell(i_Text, i_Corner, i_Keys.begin(), i_Keys.size(), i_Font);
}

double CKvFrameBuilder::AddCellText(const std::u16string& i_Text, const XYZ& i_Corner,
                                    std::initializer_list<LONG> i_Keys) {
    return AddCell(i_Text, i_Corner, i_Keys.begin(), i_Keys.size(), m_EFontName);
}

double CKvFrameBuilder::AddCellText(const std::u16string& i_Text, const XYZ& i_Corner,
                                    const std::vector<LONG>& i_Keys) {
    return AddCell(i_Text, i_Corner, i_Keys.data(), i_Keys.size(), m_EFontName);
}

double CKvFrameBuilder::BuildFrameRow(IKvGeoTol* i_ipRow, const XYZ& i_Start, int i_iRow,
                                      IKvDbEntity** o_ppLastEdge) {
    return BuildFrameRow(i_ipRow, GetTolCellText(i_ipRow, m_ipStyle, 1),
                         m_bHasTol2 ? GetTolCellText(i_ipRow, m_ipStyle, 2) : std::u16string(), i_Start,
                         i_iRow, o_ppLastEdge);
}

double CKvFrameBuilder::BuildFrameRow(IKvGeoTol* i_ipRow, const std::u16string& i_Tol1,
                                      const std::u16string& i_Tol2, const XYZ& i_Start, int i_iRow,
                                      IKvDbEntity** o_ppLastEdge) {
    const double h = m_dH;
    const double x = i_Start.x, y = i_Start.y, z = i_Start.z;
    // The find list knows the cells of three rows.
    const bool indexed = i_iRow >= 0 && i_iRow < kKvIndexedRows;
    const LONG base = 5 * i_iRow;
    CComPtr<IKvDbEntity> last;
    double width = 0.0;
    auto rightEdge = [&](double i_dRight) {
        if (CComPtr<IKvDbEntity> edge = AddLine(XYZ(i_dRight, y, 0.0), XYZ(i_dRight, y - 2.0 * h, 0.0), 0))
            last = edge;
    };
    for (int which = 1; which <= 2; ++which) {
        if (which == 2 && !m_bHasTol2)
            break;
        const LONG key = base + which;
        const double w =
            AddCell(which == 1 ? i_Tol1 : i_Tol2, XYZ(x + width, y, z), &key, indexed ? 1 : 0, m_EFontName);
        if (w > 0.0) {
            width += w;
            rightEdge(x + width);
        }
    }
    for (int k = 0; k < 3; ++k) {
        // The text font's kind was read once for the whole frame.
        const std::u16string read = RowText(i_ipRow, kDatums[k]);
        const std::u16string datum = m_ipTxtStyle == nullptr ? read : SwitchGdtFontForm(m_bTrueType, read);
        if (datum.empty() || h <= 0.0)
            continue;
        const double w = std::max(m_Metrics.LaidOut(datum, h, m_ipTxtStyle).width + h, 2.0 * h);
        const XYZ at(x + width + w / 2.0, y - h, z);
        std::u16string key = TextKey(kTextDatumCell, at, datum, {});
        double kept = 0.0;
        CComPtr<IKvDbEntity> entity = TakeKept(key, m_TextPen, kept);
        if (entity == nullptr) {
            CComPtr<IKvDbText> text = m_TextPen.Text({at, h, 0.0, 0.0, m_ipTxtStyle, 4});
            if (text == nullptr)
                continue;
            text->AddString(KvBstr(datum));
            m_TextPen.Finish(text);
            entity = CComQIPtr<IKvDbEntity>(text);
            KeepMade(std::move(key), entity, 0.0);
        }
        AppendText(entity);
        if (indexed)
            m_Index[base + 3 + k] = entity;
        width += w;
        rightEdge(x + width);
    }
    if (o_ppLastEdge != nullptr)
        *o_ppLastEdge = last.Detach();
    return width;
}

KvCellEdges CKvFrameBuilder::AddCellLines(const XYZ& i_Corner, double i_dWidth, double i_dHeight) {
    KvCellEdges edges;
    const double tol = KvDimGeom::SysTol();
    if (tol > i_dWidth || tol > i_dHeight)
        return edges;
    const double x = i_Corner.x, y = i_Corner.y;
    AddLine(XYZ(x, y, i_Corner.z), XYZ(x + i_dWidth, y, 0.0), 0);
    edges.ipRight = AddLine(XYZ(x + i_dWidth, y, 0.0), XYZ(x + i_dWidth, y - i_dHeight, 0.0), 0);
    edges.ipBottom = AddLine(XYZ(x + i_dWidth, y - i_dHeight, 0.0), XYZ(x, y - i_dHeight, 0.0), 0);
    return edges;
}

void CKvFrameBuilder::AddSymbolLetter(LONG i_lSymbol, const XYZ& i_At, bool i_bInCell) {
    const double h = m_dH;
    std::u16string letter;
    if (!GetSymbolLetter(i_lSymbol, letter) || letter.empty())
        return;
    std::u16string key =
        TextKey(i_bInCell ? kTextSymbolInCell : kTextSymbolFree, i_At, letter, m_SymbolFontName);
    double width = 0.0;
    CComPtr<IKvDbEntity> entity = TakeKept(key, m_SymbolPen, width);
    if (entity == nullptr) {
        CComPtr<IKvDbText> text = m_SymbolPen.Text({i_At, h, 0.0, 0.0, m_ipTxtStyle, i_bInCell ? 0 : 4});
        if (text == nullptr)
            return;
        if (i_bInCell) {
            text->SetAreaWidth(2.0 * h);
            text->SetAreaHeight(2.0 * h);
            text->SetTextAlign(4);
        }
        text->SetCurTxtEWidFac(1.0);
        text->SetCurFontEName(KvBstr(m_SymbolFontName));
        text->AddString(KvBstr(letter));
        m_SymbolPen.Finish(text);
        entity = CComQIPtr<IKvDbEntity>(text);
        KeepMade(std::move(key), entity, 0.0);
    }
    AppendText(entity);
}

double CKvFrameBuilder::LayoutOneRowFrame(IKvGeoTolColl* i_ipRows, double& o_dHeight, ULONG i_ulIndex) {
    ULONG count = 0;
    if (i_ipRows == nullptr || FAILED(i_ipRows->GetCount(&count)) || count == 0)
        return 0.0;
    const double h = m_dH;
    o_dHeight = 2.0 * h;
    LONG_PTR pos = 0;
    CComPtr<IKvGeoTol> row;
    if (i_ulIndex >= count || FAILED(i_ipRows->FindIndex(i_ulIndex, &pos)) || pos == 0 ||
        FAILED(i_ipRows->GetAt(pos, &row)) || row == nullptr || h <= 0.0)
        return 0.0;
    LONG symbol = kGeoTolNoSymbol;
    row->get_Symbol(&symbol);
    // Every cell that will be drawn counts; the row's cells are built from the same texts.
    const std::u16string tols[2] = {GetTolCellText(row, m_ipStyle, 1),
                                    m_bHasTol2 ? GetTolCellText(row, m_ipStyle, 2) : std::u16string()};
    bool content = !tols[0].empty() || !tols[1].empty();
    for (auto datum : kDatums)
        content = content || !RowText(row, datum).empty();
    const bool symbolCell = symbol != kGeoTolNoSymbol;
    XYZ start;
    if (!symbolCell) {
        if (content)
            AddLine(XYZ(0, 0, 0), XYZ(0, -2.0 * h, 0), kFramePartLeftEdge);
    } else {
        AddSymbolLetter(symbol, XYZ(h, -h, 0), true);
        AddLine(XYZ(0, 0, 0), XYZ(2.0 * h, 0, 0), kFramePartSymbolTop);
        AddLine(XYZ(2.0 * h, 0, 0), XYZ(2.0 * h, -2.0 * h, 0), 0);
        AddLine(XYZ(2.0 * h, -2.0 * h, 0), XYZ(0, -2.0 * h, 0), kFramePartSymbolBottom);
        AddLine(XYZ(0, -2.0 * h, 0), XYZ(0, 0, 0), kFramePartLeftEdge);
        start = XYZ(2.0 * h, 0, 0);
    }
    if (!content)
        return FrameWidth(symbolCell, 0.0);
    CComPtr<IKvDbEntity> lastEdge;
    // The cells keep the keys of the row's place among the frame's rows, as the find list has them.
    const double w = BuildFrameRow(row, tols[0], tols[1], start, static_cast<int>(i_ulIndex), &lastEdge);
    if (lastEdge != nullptr)
        SetInnerPathCode(lastEdge, InnerPathName(), kFramePartRowEnd);
    AddLine(start, XYZ(start.x + w, start.y, 0), kFramePartValueTop);
    AddLine(XYZ(start.x, start.y - 2.0 * h, 0), XYZ(start.x + w, start.y - 2.0 * h, 0),
            kFramePartValueBottom);
    return FrameWidth(symbolCell, w);
}

void CKvFrameBuilder::AddNote(const std::u16string& i_Note, double i_dFrameHeight, bool i_bTop) {
    const double h = m_dH;
    if (i_Note.empty() || h <= 0.0)
        return;
    const double n = m_Metrics.LaidOut(i_Note, h, m_ipTxtStyle).height;
    const double y = i_bTop ? n / 2.0 + 0.2 * h : -i_dFrameHeight - n / 2.0 - 0.2 * h;
    const XYZ at(0, y, 0);
    std::u16string key = TextKey(kTextNote, at, i_Note, {});
    double width = 0.0;
    CComPtr<IKvDbEntity> entity = TakeKept(key, m_TextPen, width);
    if (entity == nullptr) {
        CComPtr<IKvDbText> text = m_TextPen.Text({at, h, 0.0, 0.0, m_ipTxtStyle, 3});
        if (text == nullptr)
            return;
        text->AddString(KvBstr(i_Note));
        m_TextPen.Finish(text);
        entity = CComQIPtr<IKvDbEntity>(text);
        KeepMade(std::move(key), entity, 0.0);
    }
    AppendText(entity);
}

KvFrameBlock CKvFrameBuilder::BuildFrameBlock(IKvGeoTolColl* i_ipRows, const std::u16string& i_TopNote,
                                              const std::u16string& i_BottomNote) {
    if (m_ipPieces != nullptr)
        m_ipPieces->RemoveAll();
    // A key of a cell that became empty must not hand out the text of an earlier build.
    m_Index.clear();
    KvFrameBlock block;
    ULONG count = 0;
    if (i_ipRows == nullptr || FAILED(i_ipRows->GetCount(&count)) || count == 0)
        return block;
    AddNote(i_TopNote, 0.0, true);
    if (count == 1)
        block.width = LayoutOneRowFrame(i_ipRows, block.height, 0);
    else if (count == 2)
        block.width = LayoutTwoRowFrame(i_ipRows, block.height, 0, 1);
    else
        block.width = LayoutThreeRowFrame(i_ipRows, block.height);
    AddNote(i_BottomNote, block.height, false);
    return block;
}

} // namespace pravel::symbol
