// The explode for process-planning texts: one text per laid-out row, placed by an even division of its
// paragraph's height, with empty paragraphs kept as empty texts and line-spacing style 100 marking the row
// texts that begin a later paragraph. The row texts of the symbol-font explode are made the same way.
#include "src/entity/CKvDbText.h"

#include "platform/com/LibraryLock.h"
#include "src/entity/KvExplodeSupport.h"
#include "src/entity/KvHostObjects.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"

namespace {

// The line-spacing style that makes a row text start with a carriage return in the old markup.
constexpr INT kStartsParagraph = 100;

} // namespace

CComPtr<IKvDbText> CKvDbText::NewRowText(CKvGlyphCompParagraph* i_pParagraph, int i_iRow,
                                         const KvTurnAbout& i_Turn, bool i_bAttDataFirst) {
    CComPtr<IKvTxtStyle> style;
    GetTxtStyle(&style);
    CComPtr<IKvDbText> text;
    if (FAILED(KvCreateDbObject(DoDbText, &text)) || text == nullptr)
        return text;
    text->SetTextHeight(m_dTextHeight);
    text->SetAreaHeight(i_pParagraph->GetHeight());
    text->SetAreaWidth(4.0 * i_pParagraph->GetWidth());
    text->SetRotation(m_dRotation);
    text->SetTxtStyle(style);
    text->SetFitMode(0);
    text->SetTextAlign(0);
    CComPtr<IKvAttribData> att = KvCopyAttData(this);
    if (i_bAttDataFirst && att != nullptr)
        CComQIPtr<IKvDbEntity>(text)->SetAttData(att);
    CKvGlyphCompParagraph* target = KvEnsureParagraph(text);
    std::vector<CKvGlyph*> row;
    i_pParagraph->GetRowItem(i_iRow, row);
    double x = 0.0, y = 0.0;
    i_pParagraph->GetRootPos(x, y);
    const XYZ insert = KvPointOf(m_ipInsertPt);
    const double rowStep = i_pParagraph->GetHeight() / i_pParagraph->GetRowCount();
    const XYZ at = i_Turn.Turned(XYZ(insert.x + x, insert.y - rowStep * (i_iRow - 1) + y, 0.0));
    KvInsertCopies(target, row);
    text->SetInsertPt(KvNewPoint(at));
    if (!i_bAttDataFirst && att != nullptr)
        CComQIPtr<IKvDbEntity>(text)->SetAttData(att);
    return text;
}

HRESULT CKvDbText::ExplodeForCapp(IKvDbEntColl** o_ppColl) {
    const CKvLibraryLock lock;
    if (o_ppColl == nullptr)
        return E_POINTER;
    *o_ppColl = nullptr;
    const ExplodeSnapshot snap = TakeExplodeSnapshot();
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
    bool afterEmpty = false;
    for (std::size_t p = 0; p < paragraphs.size(); ++p) {
        CKvGlyphCompParagraph* paragraph = paragraphs[p];
        if (paragraph->GetRowCount() == 0) {
            CComPtr<IKvDbText> empty;
            if (SUCCEEDED(KvCreateDbObject(DoDbText, &empty)) && empty != nullptr) {
                if (p != 0)
                    empty->SetYIntStyle(kStartsParagraph);
                KvAppendTo(coll, empty);
            }
            afterEmpty = true;
            continue;
        }
        for (int r = 1; r <= paragraph->GetRowCount(); ++r) {
            CComPtr<IKvDbText> text = NewRowText(paragraph, r, turn, false);
            if (text == nullptr)
                continue;
            if (r == 1 && (afterEmpty || p != 0))
                text->SetYIntStyle(kStartsParagraph);
            KvStoreAndUnite(text);
            KvAppendTo(coll, text);
            afterEmpty = false;
        }
    }
    RestoreAfterExplode(snap);
    *o_ppColl = coll.Detach();
    return S_OK;
}
