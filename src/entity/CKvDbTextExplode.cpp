// The explode of a text into plain texts: one per laid-out row of every paragraph, or one per piece of a row
// cut at spaces when the text is written in shape fonts and space splitting is on. A merged text of a single
// row goes to the single-line explode instead (or stays whole).
#include "src/entity/CKvDbText.h"

#include "platform/com/LibraryLock.h"
#include "src/entity/KvExplodeSupport.h"
#include "src/entity/KvHostObjects.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"

#include <algorithm>
#include <cmath>

namespace {

using Piece = std::vector<CKvGlyph*>;

bool IsSpaceChar(CKvGlyph* i_pGlyph) {
    if (!CKvGlyphTools::IsChar(i_pGlyph))
        return false;
    WCHAR code = 0;
    static_cast<CKvCharGlyph*>(i_pGlyph)->GetChar(code);
    return code == u' ';
}

// Only U+0020 cuts and is never kept; a run of them cuts once.
std::vector<Piece> CutAtSpaces(const std::vector<CKvGlyph*>& i_Row) {
    std::vector<Piece> pieces(1);
    bool afterSpace = false;
    for (std::size_t i = 0; i < i_Row.size(); ++i) {
        CKvGlyph* glyph = i_Row[i];
        if (!IsSpaceChar(glyph)) {
            pieces.back().push_back(glyph);
            afterSpace = false;
            continue;
        }
        if (!afterSpace && i != 0)
            pieces.emplace_back();
        afterSpace = true;
    }
    if (pieces.back().empty())
        pieces.pop_back();
    return pieces;
}

double RatioOf(CKvGlyph* i_pGlyph) {
    CComVariant value;
    i_pGlyph->GetAttribute(GAID_RATIO, &value);
    // A ratio that no compositor stored leaves the width as it is.
    return value.vt == VT_R8 && value.dblVal > 0.0 ? value.dblVal : 1.0;
}

} // namespace

HRESULT CKvDbText::Explode(IKvDbEntColl** o_ppColl) {
    const CKvLibraryLock lock;
    if (o_ppColl == nullptr)
        return E_POINTER;
    *o_ppColl = nullptr;
    if (m_iSpaceExpLode != 0 && m_pRoot != nullptr && SplitBySpaces())
        return ExplodeRows(o_ppColl);
    if (m_byUnited == 1 && m_pRoot != nullptr && RowCountInAll() == 1)
        return m_iSingleExplode != 0 ? ExplodeSingleLine(o_ppColl) : S_OK;
    if (m_byUnited == 0 && m_pRoot != nullptr) {
        const KvParagraphs paragraphs = KvParagraphsOf(m_pRoot);
        if (paragraphs.size() == 1 && paragraphs.front()->GetRowCount() == 1)
            return S_OK;
    }
    return ExplodeRows(o_ppColl);
}

HRESULT CKvDbText::ExplodeRows(IKvDbEntColl** o_ppColl) {
    const ExplodeSnapshot snap = TakeExplodeSnapshot();
    const bool split = SplitBySpaces();
    RebuildUnmerged();
    const KvParagraphs paragraphs = KvParagraphsOf(m_pRoot);
    if (paragraphs.empty()) {
        RestoreAfterExplode(snap);
        return S_OK;
    }
    CComPtr<IKvDbEntColl> coll;
    const HRESULT hr = KvCreateDbObject(DoEntColl, &coll);
    if (FAILED(hr)) {
        RestoreAfterExplode(snap);
        return hr;
    }
    const KvTurnAbout turn(snap.insert, m_dRotation);
    INT fitMode = 0;
    GetFitMode(&fitMode);
    std::size_t next = 0; // the characters passed, in the order the text drew them
    for (CKvGlyphCompParagraph* paragraph : paragraphs) {
        for (int r = 1; r <= paragraph->GetRowCount(); ++r) {
            std::vector<CKvGlyph*> row;
            paragraph->GetRowItem(r, row);
            std::vector<Piece> pieces = split ? CutAtSpaces(row) : std::vector<Piece>{row};
            std::size_t k = 0;
            for (const Piece& piece : pieces) {
                if (piece.empty())
                    continue;
                for (; k < row.size() && row[k] != piece.front(); ++k)
                    next += KvDrawnCharCount(row[k]);
                ExplodeRowPiece(coll, paragraph, piece, fitMode, turn, snap, next);
            }
            for (; k < row.size(); ++k)
                next += KvDrawnCharCount(row[k]);
        }
    }
    RestoreAfterExplode(snap);
    *o_ppColl = coll.Detach();
    return S_OK;
}

void CKvDbText::ExplodeRowPiece(IKvDbEntColl* i_ipColl, CKvGlyphCompParagraph* i_pParagraph,
                                const std::vector<CKvGlyph*>& i_Piece, INT i_iFitMode,
                                const KvTurnAbout& i_Turn, const ExplodeSnapshot& i_Snap,
                                std::size_t i_iFirstChar) {
    CComPtr<IKvTxtStyle> style;
    GetTxtStyle(&style);
    CComPtr<IKvDbText> text;
    if (FAILED(KvCreateDbObject(DoDbText, &text)) || text == nullptr)
        return;
    text->SetTextHeight(m_dTextHeight);
    text->SetAreaHeight(i_pParagraph->GetHeight());
    text->SetAreaWidth(2.0 * i_pParagraph->GetWidth() / m_dScaleChange);
    text->SetRotation(m_dRotation);
    text->SetTxtStyle(style);
    text->SetFitMode(i_iFitMode);
    text->SetTextAlign(0);
    text->SetScaleChange(m_dScaleChange);
    INT value = 0;
    double factor = 0.0;
    GetTextDirection(&value);
    text->SetTextDirection(value);
    GetMirrState(&value);
    text->SetMirrState(value);
    GetTextHideFlag(&value);
    text->SetHideFlag(value);
    GetOutlineDraw(&value);
    text->SetOutlineDraw(value);
    GetYIntFac(&factor);
    text->SetYIntFac(factor);
    GetYIntStyle(&value);
    text->SetYIntStyle(value);
    if (CComPtr<IKvAttribData> att = KvCopyAttData(this))
        CComQIPtr<IKvDbEntity>(text)->SetAttData(att);

    CKvGlyphCompParagraph* target = KvEnsureParagraph(text);
    double baseX = 0.0, baseY = 0.0;
    i_pParagraph->GetRootPos(baseX, baseY);
    const XYZ insert = KvPointOf(m_ipInsertPt);
    baseX += insert.x;
    baseY += insert.y;
    double x0 = 0.0, yMax = 0.0;
    i_Piece.front()->GetRelativePos(x0, yMax);
    for (CKvGlyph* glyph : i_Piece) {
        double x = 0.0, y = 0.0;
        glyph->GetRelativePos(x, y);
        yMax = std::max(yMax, y);
    }
    CKvGlyph* last = KvInsertCopies(target, i_Piece);
    if (i_iFitMode == 1 && last != nullptr) {
        double lastX = 0.0, lastY = 0.0;
        last->GetRelativePos(lastX, lastY);
        const double span =
            std::fabs(lastX - x0) + last->GetWidth() * m_pRoot->GetYPressRatio() * RatioOf(last);
        text->SetAreaWidth(span / m_dScaleChange);
    }
    x0 = std::max(x0, 0.0);
    const XYZ at = i_Turn.Turned(XYZ(baseX + x0, baseY + yMax, 0.0));
    text->SetInsertPt(KvNewPoint(at));
    KvStoreAndUnite(text);
    // The piece lays its glyphs out anew (its own first glyph, row top and baseline): it is moved onto the
    // characters the text drew.
    PutOnDrawn(text, KvDrawnLayoutOf(static_cast<CKvDbText*>(text.p)->Root()), i_Snap, i_iFirstChar);
    KvAppendTo(i_ipColl, text);
}
