// The exploded text's state around an explode: the rebuild into one glyph per character that every explode
// starts from, and the snapshot that puts the text back as it was afterwards. The explodes change the frame,
// the alignment, the insertion point and the contents on their way; the caller keeps the text, so none of
// that may stay.
#include "src/entity/CKvDbText.h"

#include "platform/com/CComBSTR.h"
#include "src/entity/KvExplodeSupport.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/markup/CTxt_Parser.h"

CKvDbText::ExplodeSnapshot CKvDbText::TakeExplodeSnapshot() const {
    ExplodeSnapshot snap;
    snap.contents = m_sContents;
    snap.areaHeight = m_dAreaHeight;
    snap.areaWidth = m_dAreaWidth;
    snap.align = m_iTextAlign;
    snap.insert = KvPointOf(m_ipInsertPt);
    snap.united = m_byUnited;
    snap.useShapeList = m_pRoot != nullptr ? m_pRoot->GetUseShapeList() : 0;
    snap.drawn = KvDrawnLayoutOf(m_pRoot);
    return snap;
}

void CKvDbText::PutOnDrawn(IKvDbText* i_ipPiece, const KvDrawnLayout& i_Own, const ExplodeSnapshot& i_Snap,
                           std::size_t i_iChar) const {
    if (i_ipPiece == nullptr || i_Own.chars.empty() || i_iChar >= i_Snap.drawn.chars.size())
        return;
    // The piece draws its first character at its insertion point plus (turned) where its own layout put it;
    // this text drew it at its insertion point plus (turned) its drawn point.
    const XYZ& want = i_Snap.drawn.chars[i_iChar];
    const XYZ& have = i_Own.chars.front();
    const KvTurnAbout turn(i_Snap.insert, m_dRotation);
    i_ipPiece->SetInsertPt(KvNewPoint(
        turn.Turned(XYZ(i_Snap.insert.x + want.x - have.x, i_Snap.insert.y + want.y - have.y, 0.0))));
}

void CKvDbText::RestoreAfterExplode(const ExplodeSnapshot& i_Snap) {
    m_iTextAlign = i_Snap.align;
    if (m_ipInsertPt != nullptr)
        m_ipInsertPt->PutXYZ(i_Snap.insert.x, i_Snap.insert.y, i_Snap.insert.z);
    SetAreaHeight(i_Snap.areaHeight);
    SetAreaWidth(i_Snap.areaWidth);
    m_sContents = i_Snap.contents;
    if (m_pRoot != nullptr)
        m_pRoot->SetUseShapeList(i_Snap.useShapeList);
    if (i_Snap.united != 0) {
        RegenerateMerged();
        // The rebuild stores the contents in their normalised form; the text keeps its own.
        m_sContents = i_Snap.contents;
    }
}

void CKvDbText::RebuildUnmerged() {
    ClearGlyphTree();
    ResetCompositors();
    if (m_pRoot == nullptr)
        return;
    m_pRoot->UpdateStyle();
    m_byUnited = 0;
    if (m_sContents.IsEmpty() || !CanMeasure())
        return;
    CTxt_Parser parser;
    parser.GenFromNorvFormatStr(std::u16string(m_sContents.GetString(), m_sContents.GetLength()), this, 1,
                                nullptr);
}

bool CKvDbText::SplitBySpaces() const {
    if (m_iSpaceExpLode == 0 || m_pRoot == nullptr)
        return false;
    if (CKvGlyphTools::IsTrueFile(m_pRoot->GetTxtFontEName()) ||
        CKvGlyphTools::IsTrueFile(m_pRoot->GetTxtFontCName()))
        return false;
    const std::u16string_view contents(m_sContents.GetString(), m_sContents.GetLength());
    return contents.find(u' ') != std::u16string_view::npos ||
           contents.find(u'\u3000') != std::u16string_view::npos;
}

size_t CKvDbText::RowCountInAll() const {
    return m_pRoot != nullptr ? m_pRoot->GetRowStartItems().size() : 0;
}
