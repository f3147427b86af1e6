// The explode of symbol fonts into parts: every run of glyphs with one Western and one Chinese font becomes a
// text of its own with a clone of the text's style naming those fonts, so that symbols written in symbol
// fonts stand apart from the ordinary characters. A text of several rows is cut into row texts first.
#include "src/entity/CKvDbText.h"

#include "host/idl/IKvTxtStyle.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/LibraryLock.h"
#include "src/entity/KvExplodeSupport.h"
#include "src/entity/KvHostObjects.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"

namespace {

struct FontPair {
    CString e;
    CString c;
    bool operator==(const FontPair& o) const { return e == o.e && c == o.c; }
};

FontPair FontsOf(CKvGlyph* i_pGlyph) {
    GlyphAtt att;
    i_pGlyph->GetAllAttribute(att);
    return {att.sEFontName, att.sCFontName};
}

CComBSTR Bstr(const CString& i_s) {
    return CComBSTR(i_s.GetLength(), i_s.GetString());
}

} // namespace

HRESULT CKvDbText::ExplodeSymbol2Part(IKvDbEntColl** o_ippTxtColl, IKvDbObjColl** o_ippStyleColl) {
    const CKvLibraryLock lock;
    if (o_ippTxtColl == nullptr || o_ippStyleColl == nullptr)
        return E_POINTER;
    *o_ippTxtColl = nullptr;
    *o_ippStyleColl = nullptr;
    CComPtr<IKvDbEntColl> texts;
    CComPtr<IKvDbObjColl> styles;
    HRESULT hr = KvCreateDbObject(DoEntColl, &texts);
    if (SUCCEEDED(hr))
        hr = KvCreateDbObject(DoObjColl, &styles);
    if (FAILED(hr))
        return hr;
    CComPtr<IKvTxtStyle> style;
    GetTxtStyle(&style);
    const ExplodeSnapshot snap = TakeExplodeSnapshot();
    if (m_byUnited == 1 && m_pRoot != nullptr && RowCountInAll() == 1)
        hr = ExplodeSymbolPieces(texts, styles, style, snap);
    else
        hr = ExplodeSymbolRows(texts, styles, snap);
    RestoreAfterExplode(snap);
    if (hr != S_OK)
        return hr == S_FALSE ? S_OK : hr;
    *o_ippTxtColl = texts.Detach();
    *o_ippStyleColl = styles.Detach();
    return S_OK;
}

HRESULT CKvDbText::ExplodeSymbolPieces(IKvDbEntColl* i_ipTxtColl, IKvDbObjColl* i_ipStyleColl,
                                       IKvTxtStyle* i_ipStyle, const ExplodeSnapshot& i_Snap) {
    double w = 0.0;
    GetActWidth(&w);
    if (m_dAreaWidth == 0.0 && m_dAreaHeight == 0.0 && m_iTextAlign == 4) {
        const XYZ at = KvPointOf(m_ipInsertPt);
        m_ipInsertPt->PutXYZ(at.x - w / 2.0, at.y, at.z);
        m_iTextAlign = 3;
    }
    ClearGlyphTree();
    ResetCompositors();
    CComBSTR contents(m_sContents.GetLength(), m_sContents.GetString());
    GenFromNorvFormatStr(contents, 0);
    const KvParagraphs paragraphs = KvParagraphsOf(m_pRoot);
    std::vector<CKvGlyph*> row;
    if (!paragraphs.empty())
        paragraphs.front()->GetRowItem(1, row);
    if (row.empty())
        return S_OK;
    const XYZ insert = KvPointOf(m_ipInsertPt);
    const KvTurnAbout turn(insert, m_dRotation);

    auto start = [&](const XYZ& i_At) {
        CComPtr<IKvDbText> piece;
        if (FAILED(KvCreateDbObject(DoDbText, &piece)) || piece == nullptr)
            return piece;
        piece->SetInsertPt(KvNewPoint(i_At));
        piece->SetTextHeight(m_dTextHeight);
        piece->SetRotation(m_dRotation);
        piece->SetTxtStyle(i_ipStyle);
        piece->SetFitMode(0);
        piece->SetTextAlign(0);
        KvEnsureParagraph(piece);
        return piece;
    };
    auto finish = [&](IKvDbText* i_ipPiece, const std::vector<CKvGlyph*>& i_Glyphs, const FontPair& i_Fonts,
                      std::size_t i_iFirstChar) {
        if (i_ipPiece == nullptr)
            return;
        KvInsertCopies(KvEnsureParagraph(i_ipPiece), i_Glyphs);
        i_ipPiece->SetTextAlign(m_iTextAlign);
        i_ipPiece->SetAreaWidth(0.0);
        CComBSTR markup;
        i_ipPiece->GetNorvFormatStr(&markup);
        i_ipPiece->SetContents(markup);
        LONG_PTR handle = 0;
        if (SUCCEEDED(i_ipPiece->GetRoot(&handle)) && handle != 0)
            reinterpret_cast<CKvGlyphCompChapter*>(handle)->Update();
        CComPtr<IKvDbObject> clone;
        CComQIPtr<IKvDbObject> original(i_ipStyle);
        CComQIPtr<IKvTxtStyle> cloneStyle;
        if (original != nullptr && SUCCEEDED(original->Clone(&clone)) && clone != nullptr)
            cloneStyle = clone;
        if (cloneStyle != nullptr) {
            cloneStyle->put_EFontName(Bstr(i_Fonts.e));
            cloneStyle->put_CFontName(Bstr(i_Fonts.c));
            i_ipPiece->SetTxtStyle(cloneStyle);
        }
        // The piece lays its glyphs out anew in its own face (its first glyph's bearing, its own row top and
        // baseline); it is moved onto the characters the text drew, measured on a merged twin so that the
        // piece itself stays as the host expects it, not merged yet.
        PutOnDrawn(i_ipPiece, KvDrawnLayoutOfTwin(i_ipPiece, markup), i_Snap, i_iFirstChar);
        if (CComPtr<IKvAttribData> att = KvCopyAttData(this))
            CComQIPtr<IKvDbEntity>(i_ipPiece)->SetAttData(att);
        KvAppendTo(i_ipTxtColl, i_ipPiece);
        if (clone != nullptr)
            i_ipStyleColl->AddTail(clone, nullptr);
    };

    CComPtr<IKvDbText> piece = start(insert);
    FontPair fonts = FontsOf(row.front());
    std::vector<CKvGlyph*> glyphs;
    std::size_t firstChar = 0; // the piece's first character, in the order the text drew them
    std::size_t chars = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        glyphs.push_back(row[i]);
        chars += KvDrawnCharCount(row[i]);
        if (i + 1 == row.size())
            break;
        const FontPair next = FontsOf(row[i + 1]);
        if (next == fonts)
            continue;
        finish(piece, glyphs, fonts, firstChar);
        glyphs.clear();
        firstChar = chars;
        double x = 0.0, y = 0.0;
        row[i + 1]->GetRootPos(x, y);
        piece = start(turn.Turned(XYZ(insert.x + x, insert.y, 0.0)));
        fonts = next;
    }
    finish(piece, glyphs, fonts, firstChar);
    return S_OK;
}

HRESULT CKvDbText::ExplodeSymbolRows(IKvDbEntColl* i_ipTxtColl, IKvDbObjColl* i_ipStyleColl,
                                     const ExplodeSnapshot& i_Snap) {
    RebuildUnmerged();
    const KvParagraphs paragraphs = KvParagraphsOf(m_pRoot);
    if (paragraphs.empty())
        return S_FALSE;
    const KvTurnAbout turn(KvPointOf(m_ipInsertPt), m_dRotation);
    std::size_t next = 0; // the characters passed, in the order the text drew them
    for (CKvGlyphCompParagraph* paragraph : paragraphs) {
        for (int r = 1; r <= paragraph->GetRowCount(); ++r) {
            const std::size_t firstChar = next;
            next += KvDrawnCharCount(paragraph, r);
            CComPtr<IKvDbText> row = NewRowText(paragraph, r, turn, true);
            if (row == nullptr)
                continue;
            KvStoreAndUnite(row);
            // The row text stands where the text drew the row, so that its pieces do.
            PutOnDrawn(row, KvDrawnLayoutOf(static_cast<CKvDbText*>(row.p)->Root()), i_Snap, firstChar);
            CComPtr<IKvDbEntColl> texts;
            CComPtr<IKvDbObjColl> styles;
            if (FAILED(row->ExplodeSymbol2Part(&texts, &styles)))
                continue;
            KvAppendAll(i_ipTxtColl, texts);
            LONG_PTR pos = 0;
            if (styles != nullptr)
                styles->GetHeadPosition(&pos);
            while (pos != 0) {
                CComPtr<IKvDbObject> obj;
                if (FAILED(styles->GetNext(&pos, &obj)))
                    break;
                i_ipStyleColl->AddTail(obj, nullptr);
            }
        }
    }
    return S_OK;
}
