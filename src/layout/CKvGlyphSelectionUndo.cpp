// The undo and redo of CKvGlyphSelection: snapshots of the whole text recorded after each edit, and the text
// rebuilt from the snapshot the undo object makes current.
#include "src/layout/CKvGlyphSelection.h"

#include "platform/com/CComBSTR.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/idl/IKvDbText.h"
#include "src/layout/CKvTxtUndo.h"

#include <algorithm>
#include <cmath>

namespace {

bool AtPoint(const CKvGlyph* glyph, double x, double y) {
    double gx = 0.0;
    double gy = 0.0;
    glyph->GetRootPos(gx, gy);
    return std::fabs(gx - x) < CKvTxtUndoInfo::kTolerance && std::fabs(gy - y) < CKvTxtUndoInfo::kTolerance;
}

CKvTxtUndoPlace PlaceOf(CKvGlyphCompChapter* chapter, const CKvGlyph* glyph) {
    CKvTxtUndoPlace place;
    if (glyph == nullptr)
        return place;
    if (glyph == chapter) {
        place.bKnown = true;
        return place;
    }
    long paragraphIndex = 0;
    for (CKvGlyph* child : chapter->GetChildList()) {
        const auto* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child);
        if (paragraph == nullptr)
            continue;
        if (paragraph == glyph)
            return CKvTxtUndoPlace{paragraphIndex, -1, true};
        long item = 0;
        for (const CKvGlyph* g : paragraph->GetChildList()) {
            if (g == glyph)
                return CKvTxtUndoPlace{paragraphIndex, item, true};
            ++item;
        }
        ++paragraphIndex;
    }
    return place;
}

CKvGlyph* GlyphAt(CKvGlyphCompChapter* chapter, const CKvTxtUndoPlace& place) {
    if (!place.bKnown)
        return nullptr;
    if (place.lParagraph < 0)
        return chapter;
    long paragraphIndex = 0;
    for (CKvGlyph* child : chapter->GetChildList()) {
        auto* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child);
        if (paragraph == nullptr)
            continue;
        if (paragraphIndex++ != place.lParagraph)
            continue;
        if (place.lItem < 0)
            return paragraph;
        long item = 0;
        for (CKvGlyph* g : paragraph->GetChildList()) {
            if (item++ == place.lItem)
                return g;
        }
        return nullptr;
    }
    return nullptr;
}

} // namespace

std::unique_ptr<CKvTxtUndoInfo> CKvGlyphSelection::GenCurUndoInfo() {
    IKvDbText* text = m_pChapter != nullptr ? m_pChapter->GetDbText() : nullptr;
    if (text == nullptr)
        return nullptr;
    auto info = std::make_unique<CKvTxtUndoInfo>();
    CComBSTR markup;
    text->GetNorvFormatStr(&markup);
    info->sMarkup = CString(pravel::com::BstrView(markup));
    text->GetTxtStyle(&info->ipTxtStyle);
    text->GetRotation(&info->dRotation);
    text->GetTextAlign(&info->iAlign);
    text->GetFitMode(&info->iFitMode);
    info->Sel.lSelType = m_lSelType;
    if (m_pStart != nullptr)
        m_pStart->GetRootPos(info->Sel.dStartX, info->Sel.dStartY);
    if (m_pEnd != nullptr)
        m_pEnd->GetRootPos(info->Sel.dEndX, info->Sel.dEndY);
    info->Sel.Att = m_CurAttExt;
    info->Sel.StartPlace = PlaceOf(m_pChapter, m_pStart);
    info->Sel.EndPlace = PlaceOf(m_pChapter, m_pEnd);
    return info;
}

int CKvGlyphSelection::AddModify() {
    std::unique_ptr<CKvTxtUndoInfo> info = GenCurUndoInfo();
    if (info == nullptr)
        return 0;
    return GetUndo()->AddModify(std::move(info), m_lSelType);
}

int CKvGlyphSelection::Undo() {
    return GetUndo()->Undo();
}

int CKvGlyphSelection::Redo() {
    return GetUndo()->Redo();
}

int CKvGlyphSelection::IsUndoStackEmpty() const {
    return m_pUndo == nullptr || m_pUndo->GetUndoList().empty() ? 1 : 0;
}

int CKvGlyphSelection::IsRedoStackEmpty() const {
    return m_pUndo == nullptr || m_pUndo->GetRedoList().empty() ? 1 : 0;
}

bool CKvGlyphSelection::GetCtlEditorUndoInfo(LONG_PTR* p) {
    if (p == nullptr || *p == 0 || m_pUndo == nullptr || m_pUndo->GetUndoList().empty())
        return false;
    auto* markups = reinterpret_cast<std::list<CString>*>(*p);
    for (const auto& info : m_pUndo->GetUndoList())
        markups->push_back(info->sMarkup);
    return true;
}

int CKvGlyphSelection::RefreshTextandCtl() {
    CKvTxtUndoInfo* info = nullptr;
    if (GetUndo()->GetCurTxtUndoInfo(&info) == 0 || info == nullptr)
        return 0;
    IKvDbText* text = m_pChapter != nullptr ? m_pChapter->GetDbText() : nullptr;
    if (text == nullptr)
        return 0;
    // The values are copied first, so that nothing the rebuild does can reach the snapshot.
    const CKvTxtUndoInfo snapshot = *info;
    m_pAnchor = nullptr;
    text->SetTxtStyle(snapshot.ipTxtStyle);
    text->SetRotation(snapshot.dRotation);
    text->SetTextAlign(snapshot.iAlign);
    text->SetFitMode(snapshot.iFitMode);
    if (snapshot.sMarkup.IsEmpty()) {
        // Reading empty markup changes nothing, so an empty text is restored by emptying it.
        text->ClearContents();
        m_pChapter->Update();
        SelectGlyph(m_pChapter);
    } else {
        CComBSTR markup(snapshot.sMarkup.GetLength(), snapshot.sMarkup.GetString());
        text->GenFromNorvFormatStr(markup, 0);
    }
    m_lSelType = snapshot.Sel.lSelType;
    static_cast<GlyphAtt&>(m_CurAttExt) = snapshot.Sel.Att;
    CurAttEdited();
    IntCurAttExtState();
    CKvGlyph* start = nullptr;
    CKvGlyph* end = nullptr;
    const auto match = [&](CKvGlyph* glyph) {
        if (start == nullptr && AtPoint(glyph, snapshot.Sel.dStartX, snapshot.Sel.dStartY))
            start = glyph;
        if (end == nullptr && AtPoint(glyph, snapshot.Sel.dEndX, snapshot.Sel.dEndY))
            end = glyph;
        return start != nullptr && end != nullptr;
    };
    if (!match(m_pChapter)) {
        for (CKvGlyph* child : m_pChapter->GetChildList()) {
            if (match(child))
                break;
            const auto* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child);
            if (paragraph != nullptr &&
                std::any_of(paragraph->GetChildList().begin(), paragraph->GetChildList().end(), match))
                break;
        }
    }
    // A glyph at the recorded place and point is the one recorded, though others share its point.
    if (CKvGlyph* placed = GlyphAt(m_pChapter, snapshot.Sel.StartPlace);
        placed != nullptr && AtPoint(placed, snapshot.Sel.dStartX, snapshot.Sel.dStartY))
        start = placed;
    if (CKvGlyph* placed = GlyphAt(m_pChapter, snapshot.Sel.EndPlace);
        placed != nullptr && AtPoint(placed, snapshot.Sel.dEndX, snapshot.Sel.dEndY))
        end = placed;
    if (start != nullptr)
        m_pStart = start;
    if (end != nullptr)
        m_pEnd = end;
    if (m_lSelType == SELTYPE_IP && m_pStart != nullptr)
        SetCaretPosByItem(m_pStart, CKvGlyphTools::IsParagraph(m_pStart) || m_pStart == m_pChapter
                                        ? CARETPOS_BEFORE
                                        : CARETPOS_AFTER);
    return 1;
}
