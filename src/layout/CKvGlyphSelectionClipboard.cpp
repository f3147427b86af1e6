// The clipboard and the mouse of CKvGlyphSelection: the range as text, copy, cut and paste through the
// platform clipboard (CF_UNICODETEXT, library markup for composites), the internal clipboard of glyph copies,
// and the selection built from mouse presses and drags.
#include "src/layout/CKvGlyphSelection.h"

#include "platform/win/Clipboard.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/idl/IKvDbText.h"
#include "src/layout/CKvSelectionMarkup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// The half width of a glyph as a click sees it: scaled by the paragraph's and the chapter's press ratios.
double PressOf(CKvGlyph* glyph) {
    const CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(glyph);
    const CKvGlyphCompChapter* chapter = CKvGlyphTools::GetChapter(glyph);
    return (paragraph != nullptr ? paragraph->GetXPressRatio() : 1.0) *
           (chapter != nullptr ? chapter->GetYPressRatio() : 1.0);
}

double RootX(const CKvGlyph* glyph) {
    double x = 0.0;
    double y = 0.0;
    glyph->GetRootPos(x, y);
    return x;
}

double RootY(const CKvGlyph* glyph) {
    double x = 0.0;
    double y = 0.0;
    glyph->GetRootPos(x, y);
    return y;
}

bool IsFirstOfParagraph(CKvGlyph* glyph) {
    const CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(glyph);
    return paragraph != nullptr && paragraph != glyph && !paragraph->GetChildList().empty() &&
           paragraph->GetChildList().front() == glyph;
}

// Whether two glyphs stand in one row of one paragraph; a paragraph node in the row of its first glyph.
bool InSameRow(CKvGlyph* a, CKvGlyph* b) {
    CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(a);
    if (paragraph == nullptr || paragraph != CKvGlyphTools::GetParagraph(b))
        return false;
    const auto row = [paragraph](CKvGlyph* glyph) {
        return glyph == paragraph ? 1 : paragraph->GetRowOrder(glyph);
    };
    return row(a) == row(b);
}

// The last glyph of the text, or null when it holds none.
CKvGlyph* LastGlyph(CKvGlyphCompChapter* chapter) {
    CKvGlyph* last = chapter->RightDoor(true);
    if (last != nullptr && last != chapter)
        last = last->RightDoor(true);
    return last != nullptr && last != chapter && !CKvGlyphTools::IsParagraph(last) ? last : nullptr;
}

} // namespace

std::u16string CKvGlyphSelection::GetText() {
    if (m_lSelType != SELTYPE_EXT || m_pStart == nullptr || m_pEnd == nullptr)
        return std::u16string();
    return CKvGlyphRange::GetText();
}

bool CKvGlyphSelection::Copy() {
    CString text(GetText());
    SetCtlEditorClipboardData(text);
    return false;
}

bool CKvGlyphSelection::Cut() {
    if (m_lSelType == SELTYPE_IP)
        return true;
    if (m_lSelType != SELTYPE_EXT)
        return false;
    Copy();
    KeyDelete();
    return true;
}

void CKvGlyphSelection::SetCtlEditorClipboardData(CString& text) {
    const std::size_t bytes = (static_cast<std::size_t>(text.GetLength()) + 1) * sizeof(WCHAR);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT | GMEM_SHARE, bytes + 2);
    if (block == nullptr)
        return;
    if (void* data = GlobalLock(block)) {
        std::memcpy(data, text.GetString(), bytes);
        GlobalUnlock(block);
    }
    if (!OpenClipboard(nullptr)) {
        GlobalFree(block);
        return;
    }
    EmptyClipboard();
    if (SetClipboardData(CF_UNICODETEXT, block) == nullptr)
        GlobalFree(block);
    CloseClipboard();
}

void CKvGlyphSelection::GetCtlEditorClipboardData(CString& text) {
    text.Empty();
    if (!OpenClipboard(nullptr))
        return;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        const std::size_t units = GlobalSize(data) / sizeof(WCHAR);
        if (const auto* chars = static_cast<const WCHAR*>(GlobalLock(data))) {
            // The text ends at its terminating zero or at the end of the block, whatever its length.
            const std::size_t length = std::find(chars, chars + units, WCHAR(0)) - chars;
            text = CString(chars, static_cast<int>(std::min<std::size_t>(length, INT_MAX)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
}

bool CKvGlyphSelection::Paste() {
    CString text;
    GetCtlEditorClipboardData(text);
    if (m_pChapter == nullptr)
        return true;
    // An empty text gets its paragraph first.
    if (m_pStart == nullptr || CKvGlyphTools::IsChapter(m_pStart))
        EnsureParagraph(true);
    const CKvSelectionMarkup* markup = CKvSelectionMarkup::Installed();
    if (markup == nullptr)
        return true;
    if (!m_pChapter->GetEditState()) {
        // Out of edit state typing does not lay out every glyph it types.
        markup->Read(std::u16string(text.View()), m_pChapter);
        return true;
    }
    // In edit state every typed glyph would lay its paragraph out again, which makes a long paste take the
    // square of its length: the text is typed as one batch, laid out once and given its caret at the end.
    TypingBatch batch(this);
    markup->Read(std::u16string(text.View()), m_pChapter);
    batch.End();
    m_pChapter->Update();
    PlaceBatchCaret();
    return true;
}

void CKvGlyphSelection::ClearClipBoard() {
    for (CKvGlyph* glyph : m_ClipBoardGlyphs)
        delete glyph;
    m_ClipBoardGlyphs.clear();
}

void CKvGlyphSelection::GenClipBoardInfo() {
    ClearClipBoard();
    KvGlyphList items;
    GetRangeItems(items, false);
    for (CKvGlyph* glyph : items) {
        if (CKvGlyphTools::IsParagraph(glyph) || CKvGlyphTools::IsChapter(glyph))
            continue;
        glyph->ReserveAttribute();
        if (CKvGlyph* copy = glyph->Copy()) {
            // A copy takes its original's parent along; held outside the tree, it must not reach a paragraph
            // that later edits delete.
            copy->SetParent(nullptr);
            m_ClipBoardGlyphs.push_back(copy);
        }
    }
}

void CKvGlyphSelection::AddClipBoardGlyphToChapter(CKvGlyph* glyph) {
    if (m_pChapter == nullptr)
        return;
    if (!HasParagraph()) {
        CKvGlyphCompParagraph* paragraph = m_pChapter->CreateParagraph();
        m_pChapter->Insert(nullptr, paragraph);
        paragraph->Select(CARETPOS_AUTO);
    }
    if (glyph == nullptr)
        return;
    if (CKvGlyphTools::IsParagraph(glyph)) {
        KeyEnter();
        return;
    }
    CKvGlyph* caret = InsertionCaret();
    if (caret == nullptr || (!CKvGlyphTools::IsParagraph(caret) && caret->GetParent() == nullptr))
        return;
    m_ClipBoardGlyphs.remove(glyph);
    GlyphAttExt flags = m_CurAttExt;
    GlyphAtt caretAtt;
    GetInheritedAttrib(caret, caretAtt);
    SetChangeFlags(flags, caretAtt);
    CKvGlyphComp* parent = CKvGlyphTools::IsParagraph(caret) ? KvGlyphCast<CKvGlyphComp>(caret)
                                                             : KvGlyphCast<CKvGlyphComp>(caret->GetParent());
    CKvGlyph* next = caret->Right(true);
    if (next == caret || (next != nullptr && CKvGlyphTools::IsParagraph(next)))
        next = nullptr;
    GlyphAtt nextAtt;
    if (next != nullptr)
        next->GetAllAttribute(nextAtt);
    ChangeAttribute(flags, caretAtt, glyph);
    if (next != nullptr) {
        ChangeAttribute(flags, nextAtt, next);
        // The pasted glyph's own overrides would reach forward: the glyph after it keeps its look.
        if (const CKvGlyph::AttributeMap* own = glyph->GetAttributeMap()) {
            for (const auto& [id, value] : *own) {
                if (GlyphAtt::TypeOfId(id) != VT_EMPTY && !nextAtt.IsValueEqual(id, value)) {
                    CComVariant kept;
                    nextAtt.GetValue(id, &kept);
                    next->SetAttribute(id, kept);
                }
            }
        }
    }
    parent->Insert(parent == caret ? nullptr : caret, glyph);
    SetStart(glyph);
    SetEnd(glyph);
    IntCurAttExtState();
}

void CKvGlyphSelection::LBtnDown(double const& x, double const& y, bool refresh) {
    if (m_pChapter == nullptr)
        return;
    KvGlyphList items;
    m_pChapter->GetItemListByPos(x, y, items);
    double rowHeight = 0.0;
    if (IKvDbText* text = m_pChapter->GetDbText())
        text->GetRowHeight(&rowHeight);
    const bool fixedRows = rowHeight > 0.0;
    if (!items.empty() && !CKvGlyphTools::IsChapter(items.front())) {
        CKvGlyph* g = items.front();
        unsigned int type = CARETPOS_AUTO;
        bool replaced = false;
        CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(g);
        if (g == paragraph) {
            double best = 1e20;
            for (CKvGlyph* end : paragraph->GetLiveRowEnds()) {
                if (std::fabs(RootY(end) - y) < best) {
                    best = std::fabs(RootY(end) - y);
                    g = end;
                }
            }
            type = CARETPOS_AFTER;
        } else {
            const double gx = RootX(g);
            const double hw = g->GetWidth() * 0.5 * PressOf(g);
            const bool leftHalf = gx + hw > x && (fixedRows || gx < x);
            if (IsFirstOfParagraph(g)) {
                if (leftHalf)
                    g = paragraph;
            } else if (leftHalf) {
                if (!fixedRows) {
                    g = g->Left(true);
                    replaced = true;
                } else {
                    double rowY = 0.0;
                    int place = 0;
                    g->GetGlyphPosition(rowY, place);
                    if (place != 0) {
                        g = g->Left(false);
                        replaced = true;
                    } else {
                        type = CARETPOS_BEFORE;
                    }
                }
            }
        }
        CKvGlyph* last = LastGlyph(m_pChapter);
        if (!fixedRows && last != nullptr && RootY(last) - last->GetHeight() > y) {
            last->Select(CARETPOS_AUTO);
            m_pAnchor = last;
        } else if (replaced) {
            g->Select(CARETPOS_AUTO);
            CKvGlyph* right = g->Right(true);
            m_pAnchor = right != g ? right : nullptr;
        } else {
            g->Select(static_cast<eCaretPosType>(type));
            m_pAnchor =
                fixedRows && CKvGlyphTools::IsParagraph(g) && !CKvGlyphTools::IsParagraph(items.front())
                    ? items.front()
                    : g;
        }
    }
    m_lSelType = SELTYPE_IP;
    if (refresh)
        ChangeCurAttExtSelIP();
}

void CKvGlyphSelection::LMouseMove(double const& x, double const& y, double const& px, double const&) {
    if (m_pChapter == nullptr)
        return;
    KvGlyphList items;
    m_pChapter->GetItemListByPos(x, y, items);
    if (!items.empty() && CKvGlyphTools::IsChapter(items.front()))
        items.clear();
    if (!items.empty()) {
        CKvGlyph* g = items.front();
        if (CKvGlyphTools::IsParagraph(g))
            return;
        double rowHeight = 0.0;
        if (IKvDbText* text = m_pChapter->GetDbText())
            text->GetRowHeight(&rowHeight);
        const bool fixedRows = rowHeight > 0.0;
        const double press = PressOf(g);
        const double slack = m_pChapter->GetTxtHeight() * m_pChapter->GetTxtCharSpace() *
                             m_pChapter->GetPaperScale() * 0.5 * press;
        const double gx = RootX(g);
        const double w = g->GetWidth();
        const double hw = w * 0.5 * press;
        bool skip = false;
        if (IsFirstOfParagraph(g)) {
            if (fixedRows && x < gx + hw)
                g = CKvGlyphTools::GetParagraph(g);
        } else {
            const bool rowAnchor = m_pAnchor != nullptr && InSameRow(m_pAnchor, g);
            if (px < x) {
                if (m_pAnchor == nullptr)
                    skip = gx - slack < x && x < gx + hw;
                else if (rowAnchor)
                    skip = fixedRows ? x - px < w * 0.5 : x - px < hw;
            } else {
                if (m_pAnchor == nullptr)
                    skip = gx + hw < x && x < gx + w * press + slack;
                else if (rowAnchor && fixedRows)
                    skip = px - x < hw;
            }
        }
        if (!skip) {
            if (m_pAnchor != nullptr) {
                CKvGlyph* last = LastGlyph(m_pChapter);
                if (!fixedRows && last != nullptr && RootY(last) - last->GetHeight() > y)
                    g = last;
                const double ax = RootX(m_pAnchor);
                if (g == m_pAnchor || InSameRow(m_pAnchor, g)) {
                    if (ax < RootX(g) || g == m_pAnchor) {
                        m_pStart = m_pAnchor;
                        m_pEnd = g;
                        SetCaretPosByItem(g, CARETPOS_AFTER);
                    } else {
                        m_pStart = g;
                        m_pEnd = m_pAnchor;
                        SetCaretPosByItem(g, CARETPOS_BEFORE);
                    }
                } else if (RootY(g) > RootY(m_pAnchor)) {
                    m_pEnd = m_pAnchor;
                    const double gxNow = RootX(g);
                    if (x > gxNow - slack && x < gxNow + g->GetWidth() * press + slack)
                        m_pStart = g;
                    SetCaretPosByItem(m_pStart, CARETPOS_BEFORE);
                } else {
                    m_pStart = CKvGlyphTools::IsParagraph(m_pAnchor) ? m_pAnchor->LeftDoor(true) : m_pAnchor;
                    if (x > RootX(g) + g->GetWidth() * press + slack) {
                        double rowY = 0.0;
                        int place = 0;
                        g->GetGlyphPosition(rowY, place);
                        m_pEnd = fixedRows && place == 2 ? g : g->Right(true);
                    } else {
                        m_pEnd = g;
                    }
                    SetCaretPosByItem(m_pEnd, CARETPOS_AFTER);
                }
            }
            m_lSelType = SELTYPE_EXT;
        }
    }
    if (items.size() != 1)
        ChangeCurAttExtSelExt();
}
