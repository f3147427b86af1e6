/*
 * Runs a whole text as a tree of paragraphs: the owning text creates its character and symbol
 * glyphs, compositors lay them out, and the chapter answers caret and point queries and draws.
 * UpdateStyle reads colour, fonts and spacing from the text's host objects into the fields that
 * Draw and StyleAttribute work from. UniteGlyph turns the edited tree into drawing data: it
 * gathers the paragraphs' rows, merges glyphs, sets m_bDrawDataState and tries to park the
 * selection as a small record. The chapter also owns two side lists of glyphs. The row vectors own
 * nothing, so whatever destroys glyphs must clear or purge them.
 */
#include "src/glyph/CKvGlyphCompChapter.h"

#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvClassFactoryList.h"
#include "host/idl/IKvColor.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvGiDevice.h"
#include "host/idl/IKvLayer.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/kv/CKvGlobalData.h"
#include "platform/com/CComBSTR.h"
#include "platform/win/CodePage.h"
#include "src/font/engine/KvFontKindRules.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvCompositor.h"
#include "src/glyph/CKvCompositorFactory.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/KvEmbeddedShelf.h"
#include "src/glyph/KvFontAccess.h"
#include "src/glyph/KvHeldRuns.h"
#include "src/idl/IKvDbText.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

constexpr BYTE kMirrorBit = 0x02;
constexpr BYTE kMirrorSetBits = 0x82;

// Whether a selection made again from the second record would hold the first exactly: every double bit for
// bit (a -0.0 or a NaN is kept as it was), the font names as the same interned strings, every flag.
bool KvIsSameAttExt(const GlyphAttExt& a, const GlyphAttExt& b) {
    return a.IsBitSame(b) && a.sEFontName.Handle() == b.sEFontName.Handle() &&
           a.sCFontName.Handle() == b.sCFontName.Handle() &&
           std::memcmp(a.bChangeFlag, b.bChangeFlag, sizeof a.bChangeFlag) == 0;
}
// A special sign is created at this multiple of the attribute height.
constexpr double kSpecialSignHeightFactor = 1.37;

// Passes the length along, so a NUL inside the text does not cut it short. As an argument the
// temporary lives until the call returns; a callee that keeps the text needs its own copy.
CComBSTR Bstr(const CString& s) {
    return CComBSTR(s.GetLength(), s.GetString());
}

// The text interface hands glyphs over as integers. The creation methods start from 0, so a call
// that stores nothing comes out as a null glyph.
CKvGlyph* GlyphOf(LONG_PTR address) {
    return reinterpret_cast<CKvGlyph*>(address);
}

// The integer is only good while the attribute record lives. The creation methods pass their own
// parameter or the caller's reference, and both outlast the call.
LONG_PTR AddressOf(const GlyphAtt& att) {
    return reinterpret_cast<LONG_PTR>(&att);
}

// A plain glyph sized by the text height, which a chapter without an owning text creates for every character.
CKvGlyph* CreatePlaceholder(double height) {
    // Width and height both take the text height, so the placeholder is a square. The caller owns
    // it.
    CKvGlyph* glyph = new CKvGlyph();
    glyph->SetWidth(height);
    glyph->SetHeight(height);
    return glyph;
}

// The owning entity's attribute data; null without a text, its entity face or attribute data.
CComPtr<IKvAttribData> AttDataOf(IKvDbText* text) {
    CComPtr<IKvAttribData> att;
    CComQIPtr<IKvDbEntity> entity(text);
    if (entity)
        entity->GetAttData(&att);
    return att;
}

// The colour of the attribute data's layer (-1 when the layer has none); false without a layer.
bool LayerColorOf(IKvAttribData* att, LONG& color) {
    // True means only that a layer exists. The colour is preset to -1 before it is asked for, so
    // callers that need a real colour still have to test for a negative value.
    CComPtr<IKvLayer> layer;
    if (att == nullptr || FAILED(att->get_Layer(&layer)) || !layer)
        return false;
    color = -1;
    layer->get_LayerColor(&color);
    return true;
}

// A new colour object of the host's factory; null when there is none.
CComPtr<IKvColor> NewHostColor() {
    // Each step depends on the one before, and the colour pointer is filled by the last one alone,
    // so a failure anywhere returns null.
    CComPtr<IUnknown> unknown;
    CComPtr<IKvColor> color;
    if (!CKvGlobalData::GetCCFL(&unknown))
        return color;
    CComQIPtr<IKvClassFactoryList> factory(unknown);
    CComPtr<IUnknown> created;
    if (factory && SUCCEEDED(factory->CreateDbObject(DoColor, nullptr, &created)) && created)
        created->QueryInterface(&color);
    return color;
}

// Calls the function for the glyph and every glyph below it.
template <class Visit>
void VisitTree(const CKvGlyph* glyph, const Visit& visit) {
    // Visits a glyph before its children, and the starting glyph too, unlike VisitDescendants,
    // which goes children first and leaves the root out.
    visit(glyph);
    if (const CKvGlyphComp* comp = KvGlyphCast<CKvGlyphComp>(glyph)) {
        for (const CKvGlyph* child : comp->GetChildList())
            VisitTree(child, visit);
    }
}

} // namespace

CKvGlyphCompChapter::CKvGlyphCompChapter() : CKvGlyphCompExt(kGlyphKind) {
    Construct();
}

CKvGlyphCompChapter::CKvGlyphCompChapter(CKvCompositor* chapterCompositor, CKvCompositor* paragraphCompositor)
    : CKvGlyphCompExt(kGlyphKind) {
    // Both compositors are lent: the chapter keeps plain pointers and does not destroy them. Those
    // it makes itself are held by the standby members.
    m_pCompositor = chapterCompositor;
    m_pCompositorPara = paragraphCompositor;
    Construct();
}

void CKvGlyphCompChapter::Construct() {
    // The chapter is its own parent, so a climb through m_pParent ends here and has to test for
    // the chapter; it never meets a null.
    m_pParent = this;
    m_pSelection = CKvChapterSelection::Create(this);
    // A plain pointer into the selection object, which owns the target. It has to be set and
    // cleared together with m_pSelection, as parking, unparking and the destructor do.
    m_pGlyphSelection = m_pSelection != nullptr ? m_pSelection->GetGlyphSelection() : nullptr;
    Select(CARETPOS_AUTO);
    KvGetDefaultFontNames(&m_sEFontName, &m_sCFontName);
}

CKvGlyphCompChapter::~CKvGlyphCompChapter() {
    // The glyphs that go with the chapter leave nothing for a next tree.
    m_pEmbeddedShelf.reset();
    // Before the glyphs it points at.
    m_pGlyphSelection = nullptr;
    m_pSelection.reset();
    // The row vectors point at glyphs of the tree and the side lists, so they are emptied before
    // those glyphs go. The children themselves are destroyed afterwards by the base class
    // destructor.
    m_RowStarts.clear();
    m_RowEnds.clear();
    DestroySideLists();
}

// Made on first request. The caller shares ownership, so a shelf still held elsewhere outlives the
// reset in the chapter's destructor.
std::shared_ptr<KvEmbeddedShelf> CKvGlyphCompChapter::EmbeddedShelf() {
    if (m_pEmbeddedShelf == nullptr)
        m_pEmbeddedShelf = std::make_shared<KvEmbeddedShelf>();
    return m_pEmbeddedShelf;
}

// Does nothing when runs are held already or there is no glyph to pack, so a second call changes
// nothing. The row vectors go along because their entries may name glyphs of the list.
void CKvGlyphCompChapter::PackTextList() {
    if (m_pHeldRuns == nullptr && !m_TextList.empty())
        m_pHeldRuns = KvHeldRuns::Pack(m_TextList, m_RowStarts, m_RowEnds);
}

// Needs held runs: the pointer is used without a test, so callers check m_pHeldRuns first. Moving
// the runs into a local empties the member before the glyphs are made, and the runs are freed on
// return. The row vectors are passed by address so that their entries can name the new glyphs.
void CKvGlyphCompChapter::UnpackTextList() {
    const std::unique_ptr<KvHeldRuns> held = std::move(m_pHeldRuns);
    held->MakeGlyphs(this, m_TextList, &m_RowStarts, &m_RowEnds);
}

// The side lists hold plain pointers that the chapter owns, so each glyph is deleted before its
// list is cleared; clearing alone would leak them.
void CKvGlyphCompChapter::DestroySideLists() {
    for (CKvGlyph* glyph : m_ShapeList)
        delete glyph;
    m_ShapeList.clear();
    DestroyTextList();
}

void CKvGlyphCompChapter::DestroyTextList() {
    // The text may be held as packed runs or as glyphs; dropping both covers either form.
    m_pHeldRuns.reset();
    for (CKvGlyph* glyph : m_TextList)
        delete glyph;
    m_TextList.clear();
}

void CKvGlyphCompChapter::Init() {
    m_dRelX = 0.0;
    m_dRelY = 0.0;
    m_dRootX = -1.0;
    m_dRootY = -1.0;
}

// Fills the record from the chapter's style fields. The thick and oblique flags are fixed at 0,
// the value UpdateStyle also gives them when they follow the style, and dXIntFac comes from
// m_dCharSpace.
void CKvGlyphCompChapter::GetAllAttribute(GlyphAtt& att) {
    att.ulColor = m_ulColor;
    att.dHeight = m_dTxtHeight;
    att.dObliqueAng = m_dObliqueAng;
    att.sCFontName = m_sCFontName;
    att.sEFontName = m_sEFontName;
    att.iIfThick = 0;
    att.iIfOblique = 0;
    att.dEHeightRatio = m_dEHeightRatio;
    att.dCHeightRatio = m_dCHeightRatio;
    att.dEWidFac = m_dEWidFac;
    att.dCWidFac = m_dCWidFac;
    att.dTableWide = m_dTableWide;
    att.dXIntFac = m_dCharSpace;
}

// The first paragraph decides for the whole chapter: the loop returns at it whichever layout it
// has, and later paragraphs are not asked. Children of other kinds are passed over.
CKvGlyphCompParagraph* CKvGlyphCompChapter::FirstColumnParagraph() const {
    for (CKvGlyph* child : m_Children) {
        if (auto* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child))
            return paragraph->IsColumnLayout() ? paragraph : nullptr;
    }
    return nullptr;
}

// Tests the box around all paragraphs, with y growing upwards. Columns at x 0 and 6, each 5 wide,
// tops at 0 and heights 10 and 4, give a box from 0 to 11 and from -10 to 0. The point (8, -7) is
// therefore a hit although it lies below the second column; GetItemListByPos deals with that case.
// Without a paragraph the start values leave an empty box that no ordinary point hits.
bool CKvGlyphCompChapter::ColumnHitTest(const double& x, const double& y) {
    double left = 1e300;
    double right = -1e300;
    double top = -1e300;
    double bottom = 1e300;
    for (CKvGlyph* child : m_Children) {
        if (!CKvGlyphTools::IsParagraph(child))
            continue;
        double px = 0.0;
        double py = 0.0;
        child->GetRootPos(px, py);
        left = std::min(left, px);
        right = std::max(right, px + child->GetWidth());
        top = std::max(top, py);
        bottom = std::min(bottom, py - child->GetHeight());
    }
    // The box is extended downwards only, by the scaled character spacing: height 5, paper scale 1
    // and spacing 0.2 add 1 below the lowest paragraph.
    const double sp = m_dTxtHeight * m_dPaperScale * m_dCharSpace;
    return left <= x && x <= right && bottom - sp <= y && y <= top;
}

// Chooses the area by layout, row height and fit mode. With editor height 20, row height 4 and
// vertical offset 0, fit mode 0 accepts y from -18 to 2, half a row higher than the plain range of
// -20 to 0. Fit mode 1 accepts -20 to 0 and ignores the vertical offset. With a row height set,
// any other fit mode misses.
bool CKvGlyphCompChapter::HitTest(const double& x, const double& y) {
    if (FirstColumnParagraph() != nullptr)
        return ColumnHitTest(x, y);
    double rx = 0.0;
    double ry = 0.0;
    GetRootPos(rx, ry);
    double rowHeight = 0.0;
    INT fitMode = 0;
    // The area width is stored in a member, so the last reported value stays in use when there is
    // no text to ask. Row height and fit mode are locals that fall back to 0, which leads to the
    // plain test at the end.
    if (m_pText != nullptr) {
        m_pText->GetAreaWidth(&m_dReportedAreaWidth);
        m_pText->GetRowHeight(&rowHeight);
        m_pText->GetFitMode(&fitMode);
    }
    // The offset moves the right edge in every case, but the left edge only when there is no row
    // height. With root x 10, offset 2 and width 50, the range is 10 to 62 with a row height and
    // 12 to 62 without.
    const double left = m_dOffsetX + rx;
    const double top = m_dOffsetY;
    const double w = std::max(m_dReportedAreaWidth, m_dLineWidth);
    const double E = m_dEditorHeight;
    if (rowHeight > 0.0) {
        if (fitMode == 1)
            return rx <= x && x <= left + w && -E <= y && y <= 0.0;
        if (fitMode == 0)
            return rx <= x && x <= left + w && top - E + rowHeight * 0.5 <= y && y <= top + rowHeight * 0.5;
        return false;
    }
    return left <= x && x <= left + w && top - E <= y && y <= top;
}

void CKvGlyphCompChapter::Draw(IKvGiDevice* device) {
    if (device == nullptr)
        return;
    // The device starts from the chapter's E font, not from whatever was drawn last; the base Draw
    // then changes the font from character to character. An E ratio of 1.2, paper scale 2, text
    // height 5 and press ratio 0.5 give a font height of 6.
    device->SetFontName(m_sEFontName.GetString());
    device->SetFontHeight(m_dEHeightRatio * m_dPaperScale * m_dTxtHeight * m_dYPressRatio);
    device->SetFontWidth(0.0);
    device->SetFontCharSet(m_byECharSet);
    device->SetFontWidthRatio(m_dEWidFac);
    device->SetFontBold(0);
    device->SetFontItalic(FALSE);

    // The chapter sets a colour only while the glyphs are not merged; in the drawing data state
    // the device keeps the colour it came with.
    if (!m_bDrawDataState) {
        // The colour of the owning entity's layer; a text without one leaves the device's layer colour.
        auto layerColorStep = [this, device] {
            LONG layerColor = -1;
            if (LayerColorOf(AttDataOf(m_pText), layerColor))
                device->SetLayerColor(static_cast<DWORD>(layerColor));
        };
        // The flags are tested in a fixed order: by layer wins over by block, by block over
        // foreground, and a plain RGB value is what remains when none is set.
        if ((m_ulColor & kGlyphColorByLayer) != 0) {
            device->SetLayerColor(m_ulColor & kGlyphColorRGBMask);
            device->UseLayerColor();
        } else if ((m_ulColor & kGlyphColorByBlock) != 0) {
            device->SetPenColor(0xFFFFFF);
            device->PushPenDrawPara();
            device->UseBlockColor();
            layerColorStep();
            device->PopPenDrawPara();
        } else if ((m_ulColor & kGlyphColorForeground) != 0) {
            device->UseBkGrndModePenColor();
            layerColorStep();
        } else {
            device->SetPenColor(m_ulColor & kGlyphColorRGBMask);
        }
    }

    // A parked selection has no range to highlight.
    if (m_pSelection != nullptr)
        m_pSelection->HilightSel(true);
    CString eCurrent;
    CString cCurrent;
    // The current fonts are put back only when both could be read, because KvSetCurEAndCFont takes
    // the pair. A merged chapter skips the saving altogether.
    const bool restore = !m_bDrawDataState && KvGetCurFont(FONTKIND_E, &eCurrent, nullptr) &&
                         KvGetCurFont(FONTKIND_C, &cCurrent, nullptr);
    CKvGlyphComp::Draw(device);
    if (restore)
        KvSetCurEAndCFont(eCurrent, cCurrent);
    // Ends the highlighting begun before the children were drawn. A return added in between would
    // leave it switched on.
    if (m_pSelection != nullptr)
        m_pSelection->HilightSel(false);
}

// Lays the chapter out with its compositor. Only the COMPOSITOR_CAPP kind makes one when none was
// lent: the standby member owns it and m_pCompositor points at it. Any other chapter without a
// compositor is left as it is.
void CKvGlyphCompChapter::Repair() {
    if (m_pCompositor == nullptr && m_iCompositorFlag == COMPOSITOR_CAPP) {
        const CKvCompositorFactory* factory = CKvCompositorFactory::Of(COMPOSITOR_CAPP);
        m_pStandbyChapter = factory != nullptr ? factory->MakeChapterCompositor() : nullptr;
        m_pCompositor = m_pStandbyChapter.get();
    }
    if (m_pCompositor != nullptr)
        m_pCompositor->Compose(this);
}

// Unlike the base class, the first paragraph is its own left neighbour, so the caret stays at the
// start of the text instead of getting a null. Otherwise the caret enters the previous paragraph
// through its right door, at the end nearest to where it came from.
CKvGlyph* CKvGlyphCompChapter::GetLeftBrother(CKvGlyph* paragraph) {
    auto it = FindChild(paragraph);
    if (it == m_Children.end())
        return nullptr;
    if (it == m_Children.begin())
        return paragraph;
    return (*std::prev(it))->RightDoor(true);
}

// Returns the neighbouring paragraph itself, not a glyph behind one of its doors. At the first
// paragraph here, and at the last in GetDownBrother, the given paragraph comes back; null means it
// is no child.
CKvGlyph* CKvGlyphCompChapter::GetUpBrother(CKvGlyph* paragraph) {
    auto it = FindChild(paragraph);
    if (it == m_Children.end())
        return nullptr;
    return it == m_Children.begin() ? paragraph : *std::prev(it);
}

CKvGlyph* CKvGlyphCompChapter::GetDownBrother(CKvGlyph* paragraph) {
    auto it = FindChild(paragraph);
    if (it == m_Children.end())
        return nullptr;
    ++it;
    return it == m_Children.end() ? paragraph : *it;
}

// Appends the glyphs under the point, innermost first and the chapter last. A true result says
// that the point lies in the chapter's area, not that a paragraph was hit.
bool CKvGlyphCompChapter::GetItemListByPos(const double& x, const double& y, KvGlyphList& items) {
    if (!HitTest(x, y))
        return false;
    bool found = false;
    CKvGlyphCompParagraph* first = nullptr;
    CKvGlyphCompParagraph* last = nullptr;
    for (CKvGlyph* child : m_Children) {
        CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child);
        if (paragraph == nullptr)
            continue;
        if (first == nullptr)
            first = paragraph;
        last = paragraph;
        // The first paragraph hit fills the list, and the test of the flag keeps later ones from
        // adding to it. The loop still runs on, because the last paragraph is needed below.
        if (!found && paragraph->GetItemListByPos(x, y, items))
            found = true;
    }
    if (!found && first != nullptr && first->IsColumnLayout()) {
        // Below a paragraph shorter than the block: the paragraph under the point, at its bottom.
        for (CKvGlyph* child : m_Children) {
            double px = 0.0;
            double py = 0.0;
            child->GetRootPos(px, py);
            if (CKvGlyphTools::IsParagraph(child) && px <= x && x <= px + child->GetWidth()) {
                // The point is moved up to the bottom edge of the column above it: with the top at
                // 0, height 4 and y at -7, the paragraph is asked at -4. The search stops at the
                // first column whose width covers x.
                static_cast<CKvGlyphCompParagraph*>(child)->GetItemListByPos(x, py - child->GetHeight(),
                                                                             items);
                break;
            }
        }
    } else if (!found && first != nullptr) {
        double fx = 0.0;
        double firstTop = 0.0;
        first->GetRootPos(fx, firstTop);
        double lx = 0.0;
        double lastTop = 0.0;
        last->GetRootPos(lx, lastTop);
        // The area can reach beyond the paragraphs, for instance half a row above them. A point
        // above the first paragraph is asked again at that one's top, a point below the last one
        // at the last one's top. The base method is named outright, since a virtual call would
        // come back into this one.
        if (y > firstTop)
            CKvGlyphComp::GetItemListByPos(x, firstTop, items);
        else if (y < lastTop - last->GetHeight() * m_dYPressRatio)
            CKvGlyphComp::GetItemListByPos(x, lastTop, items);
    }
    items.push_back(this);
    return true;
}

// Collects the rows first, while the paragraphs can still name them, then merges once:
// m_bDrawDataState stops a second merge, though a later call still rebuilds the row vectors. The
// purge must follow the merge, which destroys glyphs that the fresh row entries may point at.
void CKvGlyphCompChapter::UniteGlyph() {
    if (m_Children.empty() || m_Children.front() == nullptr)
        return;
    m_RowStarts.clear();
    m_RowEnds.clear();
    // A held text keeps the vectors: room for every paragraph's rows at once, not grown paragraph by
    // paragraph to twice what they hold.
    std::size_t startCount = 0, endCount = 0;
    for (CKvGlyph* child : m_Children) {
        if (const CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child)) {
            startCount += paragraph->GetRowStarts().size();
            endCount += paragraph->GetRowEnds().size();
        }
    }
    m_RowStarts.reserve(startCount);
    m_RowEnds.reserve(endCount);
    for (CKvGlyph* child : m_Children) {
        if (const CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child)) {
            const auto& starts = paragraph->GetRowStarts();
            const auto& ends = paragraph->GetRowEnds();
            m_RowStarts.insert(m_RowStarts.end(), starts.begin(), starts.end());
            m_RowEnds.insert(m_RowEnds.end(), ends.begin(), ends.end());
        }
    }
    if (!m_bDrawDataState) {
        CKvGlyphCompExt::UniteGlyph();
        m_bDrawDataState = true;
        DropDeadRowItems();
        ReleaseTypingState();
    }
}

// Overwrites the first and last row entries and leaves the middle alone. With 10 row starts, 2
// leading and 3 trailing ones, entries 0 to 1 and 7 to 9 are replaced and 2 to 6 stay. If the two
// parts together exceed either vector they would overlap, so nothing is changed at all.
void CKvGlyphCompChapter::KeepRowItems(std::span<CKvGlyph* const> i_Starts, std::span<CKvGlyph* const> i_Ends,
                                       std::span<CKvGlyph* const> i_LastStarts,
                                       std::span<CKvGlyph* const> i_LastEnds) {
    if (i_Starts.size() + i_LastStarts.size() > m_RowStarts.size() ||
        i_Ends.size() + i_LastEnds.size() > m_RowEnds.size())
        return;
    std::copy(i_Starts.begin(), i_Starts.end(), m_RowStarts.begin());
    std::copy(i_Ends.begin(), i_Ends.end(), m_RowEnds.begin());
    // The copy is aligned to the end of the vector, so the last item given lands in the last row
    // whatever the number of items.
    std::copy_backward(i_LastStarts.begin(), i_LastStarts.end(), m_RowStarts.end());
    std::copy_backward(i_LastEnds.begin(), i_LastEnds.end(), m_RowEnds.end());
}

void CKvGlyphCompChapter::ReleaseTypingState() {
    // The merge destroyed the glyphs the selection stood at: it stands at the chapter, as a new chapter's
    // selection does.
    Select(CARETPOS_AUTO);
    // The memory counts its changes for an open typing batch and an open composite: it stays while either
    // is open.
    if (m_pAttMemo != nullptr && !m_pAttMemo->IsWalking() &&
        (m_pSelection == nullptr || !m_pSelection->IsTypingBatch()))
        m_pAttMemo.reset();
    // Emptying the string resets its pointer, by which MakeCharacter sees that it has to allocate
    // a new one.
    m_bsCharacter.Empty();
    // Parking comes last because it destroys the selection, which the steps above still use.
    ParkSelection();
}

// Replaces the selection object by the few values needed to rebuild it. When Park refuses, the
// live selection stays and nothing changes.
void CKvGlyphCompChapter::ParkSelection() {
    KvParkedSelection parked;
    if (m_pSelection == nullptr || !m_pSelection->Park(parked))
        return;
    // A null m_pParkedAtt means that the attribute equals the style. It is read from the style
    // fields when needed, so it would drift if they changed meanwhile; UpdateStyle therefore calls
    // KeepParkedAttribute before it touches them.
    if (KvIsSameAttExt(parked.att, StyleAttribute()))
        m_pParkedAtt.reset();
    else
        m_pParkedAtt = std::make_unique<GlyphAttExt>(parked.att);
    m_iParkedGenDispData = parked.iGenDispData;
    m_iParkedAttChange = parked.iAttChange;
    m_pGlyphSelection = nullptr;
    m_pSelection.reset();
    m_bSelectionParked = true;
}

// Rebuilds the selection from the parked values. The attribute is read before its record is freed,
// and the parked flag falls before the new object is made, so that the accessors testing it turn
// to the live selection from then on.
void CKvGlyphCompChapter::UnparkSelection() {
    KvParkedSelection parked;
    parked.att = m_pParkedAtt != nullptr ? *m_pParkedAtt : StyleAttribute();
    parked.iGenDispData = m_iParkedGenDispData;
    parked.iAttChange = m_iParkedAttChange;
    m_pParkedAtt.reset();
    m_bSelectionParked = false;
    m_pSelection = CKvChapterSelection::Create(this);
    m_pGlyphSelection = m_pSelection != nullptr ? m_pSelection->GetGlyphSelection() : nullptr;
    if (m_pSelection != nullptr)
        m_pSelection->Unpark(parked);
    // The caret placed as a new chapter places it.
    Select(CARETPOS_AUTO);
}

// Answers from the parked value without waking the selection. With neither a parked nor a live
// selection the answer is 1, display data wanted, which is also what UpdateFrom assumes.
int CKvGlyphCompChapter::GetSelectionGenDispData() const {
    int flag = 1;
    if (m_bSelectionParked)
        flag = m_iParkedGenDispData;
    else if (m_pSelection != nullptr)
        m_pSelection->GetIfGenerateDisplayData(&flag);
    return flag;
}

void CKvGlyphCompChapter::SetSelectionGenDispData(int flag) {
    if (m_bSelectionParked)
        m_iParkedGenDispData = flag;
    else if (m_pSelection != nullptr)
        m_pSelection->SetIfGenerateDisplayData(flag);
}

// Reads a parked attribute without rebuilding the selection. Without any selection the caller's
// record keeps what it held, so it should be initialised beforehand.
void CKvGlyphCompChapter::GetSelectionCurAttExt(GlyphAttExt& att) {
    if (m_bSelectionParked)
        att = m_pParkedAtt != nullptr ? *m_pParkedAtt : StyleAttribute();
    else if (m_pSelection != nullptr)
        m_pSelection->GetCurAttExt(att);
}

// Only the GlyphAtt part is filled from the chapter; the change flags keep what the GlyphAttExt
// constructor gave them. Naming the class avoids an override in a derived chapter.
GlyphAttExt CKvGlyphCompChapter::StyleAttribute() {
    GlyphAttExt att;
    CKvGlyphCompChapter::GetAllAttribute(att);
    return att;
}

// The purge follows the split at once, so that a row entry naming a glyph that is no longer in the
// tree or the side lists becomes null before anyone follows it.
void CKvGlyphCompChapter::SplitStringGlyph() {
    CKvGlyphCompExt::SplitStringGlyph();
    DropDeadRowItems();
}

// Works by mark and sweep: list the addresses in the row vectors, mark those met in the tree and
// both side lists, then null the rest. A row entry may point at a destroyed glyph, so entries are
// compared by address and never dereferenced.
void CKvGlyphCompChapter::DropDeadRowItems() {
    // The row entries, sorted, each marked when the walk of the tree meets it: a short text's few entries
    // and a long text's thousands are looked up alike, without a set of every glyph in the tree.
    std::vector<std::pair<const CKvGlyph*, bool>> entries;
    entries.reserve(m_RowStarts.size() + m_RowEnds.size());
    for (auto* rows : {&m_RowStarts, &m_RowEnds}) {
        for (const CKvGlyph* glyph : *rows)
            entries.emplace_back(glyph, false);
    }
    if (entries.empty())
        return;
    // std::less orders pointers to unrelated objects, which the plain < operator does not
    // guarantee. Sort and search must use the same order or the lookup would miss entries.
    const auto before = [](const std::pair<const CKvGlyph*, bool>& entry, const CKvGlyph* glyph) {
        return std::less<const CKvGlyph*>()(entry.first, glyph);
    };
    const auto find = [&](const CKvGlyph* glyph) {
        const auto it = std::lower_bound(entries.begin(), entries.end(), glyph, before);
        return it != entries.end() && it->first == glyph ? it : entries.end();
    };
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return std::less<const CKvGlyph*>()(a.first, b.first); });
    // Has to run before the marking: every flag is still false, so equal addresses make equal
    // pairs. A glyph that both starts and ends its row is listed twice and becomes one entry; a
    // second copy would stay unmarked.
    entries.erase(std::unique(entries.begin(), entries.end()), entries.end());
    const auto mark = [&](const CKvGlyph* glyph) {
        if (const auto it = find(glyph); it != entries.end())
            it->second = true;
    };
    VisitTree(this, mark);
    for (const CKvGlyph* glyph : m_TextList)
        VisitTree(glyph, mark);
    for (const CKvGlyph* glyph : m_ShapeList)
        VisitTree(glyph, mark);
    for (auto* rows : {&m_RowStarts, &m_RowEnds}) {
        // Dead entries are set to null, not erased, so the index of a row stays the same in both
        // vectors. Readers must expect nulls.
        for (CKvGlyph*& glyph : *rows) {
            if (const auto it = find(glyph); it == entries.end() || !it->second)
                glyph = nullptr;
        }
    }
}

void CKvGlyphCompChapter::GetTxtFontEName(CString* name) const {
    if (name != nullptr)
        *name = m_sEFontName;
}

// Setting raises bits 0x02 and 0x80, clearing drops 0x02 only: flags of 0x00 become 0x82 with
// state 1 and 0x80 with state 0 after that. Any other state changes nothing.
void CKvGlyphCompChapter::SetMirrState(int state) {
    if (state == 0)
        m_byFlags = static_cast<BYTE>(m_byFlags & ~kMirrorBit);
    else if (state == 1)
        m_byFlags = static_cast<BYTE>(m_byFlags | kMirrorSetBits);
}

// Asked from the text each time and not kept, so a change there shows at once. Without a text the
// answer is 0, as it is for the fit mode and the direction.
int CKvGlyphCompChapter::GetTxtAlign() const {
    INT value = 0;
    if (m_pText != nullptr)
        m_pText->GetTextAlign(&value);
    return value;
}

int CKvGlyphCompChapter::GetTxtFitMode() const {
    INT value = 0;
    if (m_pText != nullptr)
        m_pText->GetFitMode(&value);
    return value;
}

int CKvGlyphCompChapter::GetTxtDirection() const {
    INT value = 0;
    if (m_pText != nullptr)
        m_pText->GetTextDirection(&value);
    return value;
}

// The result is cleared first, so the caller gets null when there is no text. A style returned
// carries a reference that the caller releases; UpdateStyle leaves that to its smart pointer.
void CKvGlyphCompChapter::GetTxtStyle(IKvTxtStyle** o_ppStyle) const {
    if (o_ppStyle == nullptr)
        return;
    *o_ppStyle = nullptr;
    if (m_pText != nullptr)
        m_pText->GetTxtStyle(o_ppStyle);
}

// Makes a compositor only when there is none. The text direction is read at that moment, so a
// later change of direction does not replace a compositor that exists.
CKvCompositor* CKvGlyphCompChapter::GetCompsitorPara() {
    if (m_pCompositorPara == nullptr) {
        // Whatever the chapter's kind, the horizontal or vertical compositor.
        MakeStandbyParagraphCompositor(COMPOSITOR_ACAD, GetTxtDirection() != 0);
    }
    return m_pCompositorPara;
}

void CKvGlyphCompChapter::MakeStandbyParagraphCompositor(int compositorFlag, bool vertical) {
    // No paragraph points at the one it replaces: they were handed the lent pair or none when the chapter
    // let go of it.
    const CKvCompositorFactory* factory = CKvCompositorFactory::Of(compositorFlag);
    // The assignment destroys the standby compositor held so far. Without a factory for the flag
    // both pointers end up null, and the next request tries again.
    m_pStandbyPara = factory != nullptr ? factory->MakeParagraphCompositor(vertical) : nullptr;
    m_pCompositorPara = m_pStandbyPara.get();
}

// Takes ownership of the compositor. Passing null detaches all paragraphs, and the next
// EnsureParagraphCompositor makes a new one.
void CKvGlyphCompChapter::SetCompsitorPara(std::unique_ptr<CKvCompositor> compositor) {
    // The plain pointer is taken before the move at the end, after which the parameter is empty.
    m_pCompositorPara = compositor.get();
    for (CKvGlyph* child : m_Children)
        if (CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child))
            paragraph->m_pCompositor = m_pCompositorPara; // shared: the paragraph destroys none of them
    // After the paragraphs let go of the one it replaces.
    m_pStandbyPara = std::move(compositor);
}

// Switches to lent compositors, which the caller has to keep alive as long as the chapter and its
// paragraphs use them. Standby ones are not destroyed here, only no longer pointed at.
void CKvGlyphCompChapter::UseCompositors(CKvCompositor* chapterCompositor,
                                         CKvCompositor* paragraphCompositor) {
    m_pCompositor = chapterCompositor;
    m_pCompositorPara = paragraphCompositor;
    for (CKvGlyph* child : m_Children)
        if (CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child))
            paragraph->m_pCompositor = paragraphCompositor;
}

// A COMPOSITOR_CAPP chapter gets its own kind, never vertical; every other kind goes through
// GetCompsitorPara, which follows the text direction.
void CKvGlyphCompChapter::EnsureParagraphCompositor() {
    if (m_pCompositorPara == nullptr) {
        if (m_iCompositorFlag == COMPOSITOR_CAPP)
            MakeStandbyParagraphCompositor(COMPOSITOR_CAPP, false);
        else
            GetCompsitorPara();
    }
}

// The paragraph is not yet in the tree: the caller owns it until Insert. The compositor is ensured
// first because the constructor takes the pointer. The height comes from the current attribute, or
// from the GlyphAtt default when there is no selection.
CKvGlyphCompParagraph* CKvGlyphCompChapter::CreateParagraph() {
    EnsureParagraphCompositor();
    CKvGlyphCompParagraph* paragraph = new CKvGlyphCompParagraph(m_pCompositorPara);
    paragraph->SetLineWidth(m_dLineWidth);
    GlyphAtt att;
    if (CKvChapterSelection* selection = GetChapterSelection())
        selection->GetCurAttrib(att);
    paragraph->SetHeight(att.dHeight);
    return paragraph;
}

// Lays out again from the given child onwards, then the chapter. Does nothing during a typing
// batch or while display data is switched off, which spares a layout for each glyph typed.
void CKvGlyphCompChapter::UpdateFrom(std::size_t i_uParagraph) {
    if (CKvChapterSelection* selection = GetChapterSelection()) {
        int generate = 1;
        selection->GetIfGenerateDisplayData(&generate);
        if (selection->IsTypingBatch() || generate == 0)
            return;
    }
    SetYPressRatio(1.0);
    std::size_t index = 0;
    for (CKvGlyph* child : m_Children) {
        // The index counts every child, paragraph or not: 2 passes over the first two and starts
        // at the third. An index past the end repairs no child, only the chapter.
        if (index++ < i_uParagraph)
            continue;
        if (CKvGlyphComp* comp = KvGlyphCast<CKvGlyphComp>(child)) {
            // Repair goes from the inside out, descendants, then the paragraph, then the chapter,
            // because each level is laid out from the sizes of the one below.
            comp->RepairDescendants();
            child->Repair();
        }
    }
    Repair();
}

// For a paragraph that was out of the tree and may hold a compositor no longer in use. It is lent
// the current one before it goes in. The paragraph must not be null.
void CKvGlyphCompChapter::InsertParagraphAgain(CKvGlyph* position, CKvGlyphCompParagraph* paragraph) {
    EnsureParagraphCompositor();
    paragraph->LendCompositor(m_pCompositorPara);
    Insert(position, paragraph);
}

// Has the text create one character glyph, by one call for fonts drawn as TrueType and another for
// the rest. The text must exist: both callers test m_pText first. The string and the font kind are
// kept between calls, so a run of characters in one font neither allocates a string nor looks the
// font up each time.
CKvGlyph* CKvGlyphCompChapter::MakeCharacter(WCHAR unit, const KvFontNameField& font, const GlyphAtt& att) {
    // The kind of the font asked for last is kept; the same interned name needs no look at its units.
    if (m_LastCharFont.IsEmpty() || !(m_LastCharFont == font)) {
        m_bLastCharFontTrueType = KvDrawsAsTrueType(font);
        m_LastCharFont = font;
    }
    // Made once, one unit long, and only ever written here.
    if (m_bsCharacter.m_str == nullptr)
        m_bsCharacter = CComBSTR(1, &unit);
    else
        m_bsCharacter.m_str[0] = unit;
    LONG_PTR created = 0;
    if (m_bLastCharFontTrueType)
        m_pText->CreatCharGlyph(m_bsCharacter, AddressOf(att), &created);
    else
        m_pText->CreatShapCharGlyph(m_bsCharacter, AddressOf(att), &created);
    return GlyphOf(created);
}

// Chooses the E or C font by the character code, then creates the glyph. A code above 0xFFFF, such
// as 0x1F600, gives null, but only with a text; without one a placeholder comes back whatever the
// code. The caller owns the result.
CKvGlyph* CKvGlyphCompChapter::CreateGlyph(unsigned int code, const GlyphAtt& att, int heightFlag) {
    if (m_pText == nullptr)
        return CreatePlaceholder(m_dTxtHeight);
    // The glyph stands for one UTF-16 unit; a larger code names no character of the tree.
    if (code > 0xFFFF)
        return nullptr;
    const WCHAR unit = static_cast<WCHAR>(code);
    CKvGlyph* glyph = MakeCharacter(unit, KvIsEFontNameCode(unit) ? att.sEFontName : att.sCFontName, att);
    // A flag of 0 puts the attribute's height on the finished glyph once more, whatever height the
    // creation call gave it.
    if (heightFlag == 0 && glyph != nullptr)
        glyph->SetAttributeFrom(GAID_HEIGHT, att);
    return glyph;
}

// Turns a token into a symbol character, looked up and drawn with the E font. The token's code is
// stored on the glyph, since the character alone does not tell which token it came from.
CKvGlyph* CKvGlyphCompChapter::CreateSpecificGlyph(const CString& token, const GlyphAtt& att) {
    if (m_pText == nullptr)
        return CreatePlaceholder(m_dTxtHeight);
    int valid = -1;
    int tokenCode = 0;
    const WCHAR code = CKvGlyphTools::GetSpecialCode(token, att.sEFontName, &valid, &tokenCode);
    // A token that names no symbol gives code 0, which would put a NUL character into the text.
    if (code == 0)
        return nullptr;
    CKvGlyph* glyph = MakeCharacter(code, att.sEFontName, att);
    if (CKvCharGlyph* ch = KvGlyphCast<CKvCharGlyph>(glyph))
        ch->SetSpecificGlyphType(tokenCode);
    return glyph;
}

// The attribute comes by value, so its address holds for the length of the call. The ratio goes
// behind the attribute in the text's argument list, unlike here. Without a text the result is
// null, not a placeholder, as in the other composite creators below.
CKvGlyph* CKvGlyphCompChapter::CreateFraction(CString up, CString down, double ratio, int type,
                                              GlyphAtt att) {
    LONG_PTR created = 0;
    if (m_pText != nullptr)
        m_pText->CreatFractionGlyph(Bstr(up), Bstr(down), type, AddressOf(att), ratio, &created);
    return GlyphOf(created);
}

CKvGlyph* CKvGlyphCompChapter::CreateDeviation(CString up, CString down, double ratio, int type,
                                               GlyphAtt att) {
    LONG_PTR created = 0;
    if (m_pText != nullptr)
        m_pText->CreatDeviGlyph(Bstr(up), Bstr(down), type, AddressOf(att), ratio, &created);
    return GlyphOf(created);
}

CKvGlyph* CKvGlyphCompChapter::CreateSuper(CString up, CString down, int type, GlyphAtt att) {
    LONG_PTR created = 0;
    if (m_pText != nullptr)
        m_pText->CreatSuperGlyph(Bstr(up), Bstr(down), type, AddressOf(att), &created);
    return GlyphOf(created);
}

CKvGlyph* CKvGlyphCompChapter::CreateSpecial(SpecialGlyphInfo info, GlyphAtt att) {
    LONG_PTR created = 0;
    // The content goes to the sign as an argument; the owning text's contents are not the place to pass it.
    if (m_pText != nullptr) {
        // The sign is made larger than the text around it: an attribute height of 10 asks for
        // 13.7.
        m_pText->CreatSpecialGlyph(AddressOf(att), info.ipTxtStyle, info.bsContent,
                                   att.dHeight * kSpecialSignHeightFactor, info.iType, &created);
    }
    return GlyphOf(created);
}

namespace {

// Serves both roughness records, whose fields carry the same names, with the creation method
// passed as a member pointer. A field used here has to exist in both records.
template <class RoughInfo, class Method>
CKvGlyph* CreateRoughBy(IKvDbText* text, Method method, const RoughInfo& info, const GlyphAtt& att) {
    LONG_PTR created = 0;
    if (text != nullptr)
        (text->*method)(info.iSymbol, static_cast<BOOL>(info.bSameRequirement), info.iVein, Bstr(info.sUpVal),
                        Bstr(info.sDownVal), Bstr(info.sUpCaption), Bstr(info.sDownCaption),
                        Bstr(info.sExcess), Bstr(info.sMinRough), info.ipRoughStyle, AddressOf(att),
                        info.dHighRatio, &created);
    return GlyphOf(created);
}

} // namespace

CKvGlyph* CKvGlyphCompChapter::CreateRough(RoughGlyphInfo info, GlyphAtt att) {
    return CreateRoughBy(m_pText, &IKvDbText::CreatRoughGlyph, info, att);
}

CKvGlyph* CKvGlyphCompChapter::CreateRough2(RoughGlyphInfo2 info, GlyphAtt att) {
    return CreateRoughBy(m_pText, &IKvDbText::CreatRoughGlyph2, info, att);
}

// The record is taken by value and its strings are turned into temporaries that are freed when the
// call returns. Three of the tolerance texts follow one another as equal types, so their order has
// to be kept by hand.
CKvGlyph* CKvGlyphCompChapter::CreateTol(TolGlyphInfo info, GlyphAtt att) {
    LONG_PTR created = 0;
    if (m_pText != nullptr)
        m_pText->CreateTolGryph(info.dBaseVal, Bstr(info.sBaseVal), info.bUserText, Bstr(info.sPrefix),
                                Bstr(info.sPostfix), Bstr(info.sTolSign), Bstr(info.sUpTol),
                                Bstr(info.sDownTol), info.lTolInput, info.lTolOutPut, info.iFitBase,
                                info.iFitMode, Bstr(info.sHoleSign), Bstr(info.sShaftSign), info.ipDimStyle,
                                AddressOf(att), info.dHighRatio, &created);
    return GlyphOf(created);
}

// The arguments go by position and most are strings or symbol numbers, so the compiler would not
// notice two that are swapped. The order is not regular: the second upper right text comes after
// both left texts.
CKvGlyph* CKvGlyphCompChapter::CreateWeld(WeldGlyphInfo info, GlyphAtt att) {
    LONG_PTR created = 0;
    if (m_pText != nullptr)
        m_pText->CreateWeldGryph(
            info.iUpBasicSymbol, info.iDownBasicSymbol, info.iUpAuxiliarySymbol, info.iDownAuxiliarySymbol,
            info.iSupplementSymbol, info.iSpecialSymbol, info.iDotLine, Bstr(info.sUpRightText1),
            Bstr(info.sUpLeftText), Bstr(info.sDownLeftText), Bstr(info.sUpRightText2),
            Bstr(info.sDownRightText1), Bstr(info.sDownRightText2), Bstr(info.sUpMiddleText),
            Bstr(info.sDownMiddleText), Bstr(info.sCaption), Bstr(info.sUpSpace), Bstr(info.sDownSpace),
            Bstr(info.sUpTextInSymbol), Bstr(info.sDownTextInSymbol), info.bCaptionFrm, info.iLocation,
            AddressOf(att), info.dHighRatio, &created);
    return GlyphOf(created);
}

// The same positional passing as for the weld sign: values, prefixes, postfixes, notes and bases
// are all strings, and only their order tells them apart.
CKvGlyph* CKvGlyphCompChapter::CreateGeoTol(GeoTolGlyphInfo info, GlyphAtt att) {
    LONG_PTR created = 0;
    if (m_pText != nullptr)
        m_pText->CreateGeoTolGryph(info.lSymbol, Bstr(info.sVal1), Bstr(info.sVal2), Bstr(info.sTolePrefix1),
                                   Bstr(info.sTolePrefix2), Bstr(info.sTolePostfix1),
                                   Bstr(info.sTolePostfix2), Bstr(info.sTopNote), Bstr(info.sDownNote),
                                   Bstr(info.sBase1), Bstr(info.sBase2), Bstr(info.sBase3),
                                   info.bAllRoundSymbol, info.iRank, info.dBaseVal, info.bIfSelF,
                                   AddressOf(att), info.dHighRatio, &created);
    return GlyphOf(created);
}

// Destroys the front glyph only; emptying the list takes repeated calls. The list is tested again
// after GetTextList, because front() needs at least one element.
void CKvGlyphCompChapter::ReleaseTextList() {
    if (IsTextListEmpty())
        return;
    GetTextList();
    if (m_TextList.empty())
        return;
    delete m_TextList.front();
    m_TextList.erase(m_TextList.begin());
}

// Like ReleaseTextList, takes off one glyph a call: the object is deleted first, then its slot is
// erased.
void CKvGlyphCompChapter::ReleaseShapeList() {
    if (m_ShapeList.empty())
        return;
    delete m_ShapeList.front();
    m_ShapeList.erase(m_ShapeList.begin());
}

// The width is stored in any case, and CreateParagraph gives it to new paragraphs. Existing
// paragraphs get it, followed by an update, only in the drawing data state.
void CKvGlyphCompChapter::SetLineWidth(const double& width) {
    m_dLineWidth = width;
    if (m_Children.empty() || !m_bDrawDataState)
        return;
    for (CKvGlyph* child : m_Children) {
        if (CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(child))
            paragraph->SetLineWidth(width);
    }
    Update();
}

// Works out the root position of each paragraph and stores it as that paragraph's cached one.
// Glyphs inside the paragraphs are not touched.
void CKvGlyphCompChapter::TransUpdata() {
    for (CKvGlyph* child : m_Children) {
        if (CKvGlyphTools::IsParagraph(child)) {
            double x = 0.0;
            double y = 0.0;
            child->GetRootPos(x, y);
            child->SetRootCache(x, y);
        }
    }
}

// Decodes the bytes and types them at the selection. False means empty input only: when decoding
// fails, an empty string is typed and the result is still true.
bool CKvGlyphCompChapter::LoadStringW(const std::string& text) {
    if (text.empty())
        return false;
    // The bytes are text of the ANSI code page: bytes from 0x80 are decoded with it, never taken as negative
    // character codes.
    const int length = static_cast<int>(std::min<std::size_t>(text.size(), 0x7FFFFFFF));
    // The first call only counts the units, the second writes them. With an explicit length no
    // terminating NUL is added. Under code page 936 the two bytes D6 D0 become the one unit 4E2D,
    // so the count can be smaller than the length.
    const int count = MultiByteToWideChar(CP_ACP, 0, text.data(), length, nullptr, 0);
    std::u16string units(static_cast<std::size_t>(std::max(count, 0)), u'\0');
    if (count > 0)
        MultiByteToWideChar(CP_ACP, 0, text.data(), length, units.data(), count);
    if (CKvChapterSelection* selection = GetChapterSelection())
        selection->TypeUnits(units);
    return true;
}

// Reads colour, style and spacing from the host, derives the height ratios and the character set,
// and finally passes the new values on to the current attribute wherever it still follows the
// style. The order matters: ratios depend on the final font names, and the last part on everything
// before it.
void CKvGlyphCompChapter::UpdateStyle() {
    KeepParkedAttribute();
    // The colour from the owning entity's attribute data, encoded through a host colour object. Without an
    // RGB colour the text follows its layer (when it is by layer and has one) or the device's foreground, the
    // colour that contrasts with the paper: a fixed white would vanish on a light sheet.
    m_ulColor = kGlyphColorForeground;
    if (CComPtr<IKvAttribData> att = AttDataOf(m_pText)) {
        // The values are preset to no RGB colour and the RGB flag, so a getter that fails and
        // writes nothing leaves a defined state.
        DWORD rgb = kKvNoRGBColor;
        att->get_RGBColor(&rgb);
        LONG flag = kKvColorFlagRGB;
        att->get_ColorFlag(&flag);
        LONG layerColor = -1;
        if (LayerColorOf(att, layerColor))
            m_ulLayerColor = static_cast<DWORD>(layerColor);
        // Needs a layer colour that is not negative. The low bits carry that colour and the flag
        // marks it as the layer's, the form Draw takes apart again.
        if (rgb == kKvNoRGBColor && flag == kKvColorFlagByLayer && layerColor >= 0)
            m_ulColor = kGlyphColorByLayer | (static_cast<DWORD>(layerColor) & kGlyphColorRGBMask);
        CComPtr<IKvColor> color = rgb != kKvNoRGBColor ? NewHostColor() : nullptr;
        if (color) {
            // The RGB value goes in before the flag is applied. m_ulColor is replaced only when
            // encoding succeeds; otherwise the foreground choice made at the start stands.
            color->put_RGB(static_cast<LONG>(rgb));
            if (flag == kKvColorFlagByLayer)
                color->SetByLayer();
            else if (flag == kKvColorFlagByBlock)
                color->SetByBlock();
            else if (flag == kKvColorFlagForeground)
                color->SetForeground();
            LONG encoded = 0;
            if (SUCCEEDED(color->get_Color(&encoded)))
                m_ulColor = static_cast<DWORD>(encoded);
        }
    }

    CComPtr<IKvTxtStyle> style;
    GetTxtStyle(&style);
    if (style) {
        style->get_EWidFac(&m_dEWidFac);
        style->get_CWidFac(&m_dCWidFac);
        style->get_ObliqueAng(&m_dObliqueAng);
        CComBSTR cName;
        // A name that cannot be read leaves the font name of the last update in place.
        if (SUCCEEDED(style->get_CFontName(&cName)))
            m_sCFontName.Set(pravel::com::BstrView(cName));
        CComBSTR eName;
        if (SUCCEEDED(style->get_EFontName(&eName)))
            m_sEFontName.Set(pravel::com::BstrView(eName));
        style->get_XIntFac(&m_dCharSpace);
        double textFactor = -1.0;
        if (m_pText != nullptr)
            m_pText->GetYIntFac(&textFactor);
        // A factor of -1 on the text means that the style decides: -1 + 1 is 0, below 0.001, so
        // the style's factor is taken. A text factor of 0.5 gives 1.5 and is used itself.
        if (std::fabs(textFactor + 1.0) >= 0.001)
            m_dLineSpace = textFactor;
        else
            style->get_YIntFac(&m_dLineSpace);
    } else {
        m_dEWidFac = 1.0;
        m_dCWidFac = 1.0;
        m_dObliqueAng = 0.0;
        KvGetDefaultFontNames(&m_sEFontName, &m_sCFontName);
        m_dCharSpace = 0.0;
        m_dLineSpace = 0.4;
    }

    if (m_pText != nullptr) {
        // Keeps the text's own factor as it stands, even the -1 that m_dLineSpace has just
        // replaced by the style's value.
        m_pText->GetYIntFac(&m_dYIntFac);
        INT yIntStyle = m_iYIntStyle;
        m_pText->GetYIntStyle(&yIntStyle);
        m_iYIntStyle = yIntStyle;
    }

    KvGetHeightRatios(m_sEFontName, m_sCFontName, m_dEHeightRatio, m_dCHeightRatio);
    // The character set is read back from the current font, so it is updated only once the new
    // pair has been made current.
    if (KvSetCurEAndCFont(m_sEFontName, m_sCFontName))
        KvGetCurFont(FONTKIND_E, nullptr, &m_byECharSet);

    // Every attribute the current attribute leaves unchanged follows the new style. A font that follows the
    // style brings its own height ratio along: the E font the E ratio, the C font the C ratio.
    GlyphAttExt current;
    // Without a selection the steps below work on a default record that is then dropped.
    CKvChapterSelection* selection = GetChapterSelection();
    if (selection != nullptr)
        selection->GetCurAttExt(current);
    auto unchanged = [&current](LONG id) { return current.bChangeFlag[GlyphAttExt::FlagOfId(id)] == 1; };
    if (unchanged(GAID_EHEIGHTRATIO))
        current.dEHeightRatio = m_dEHeightRatio;
    if (unchanged(GAID_CHEIGHTRATIO))
        current.dCHeightRatio = m_dCHeightRatio;
    if (unchanged(GAID_COLOR))
        current.ulColor = m_ulColor;
    if (unchanged(GAID_HEIGHT))
        current.dHeight = m_dTxtHeight;
    if (unchanged(GAID_OBLIQUEANG))
        current.dObliqueAng = m_dObliqueAng;
    if (unchanged(GAID_IFOBLIQUE))
        current.iIfOblique = 0;
    if (unchanged(GAID_IFTHICK))
        current.iIfThick = 0;
    // A font that follows the style overrides its height ratio even when the ratio itself was
    // marked as changed, because the ratio belongs to the font. These two steps therefore come
    // after the ratio steps above.
    if (unchanged(GAID_CFONTNAME)) {
        current.sCFontName = m_sCFontName;
        current.dCHeightRatio = m_dCHeightRatio;
    }
    if (unchanged(GAID_EFONTNAME)) {
        current.sEFontName = m_sEFontName;
        current.dEHeightRatio = m_dEHeightRatio;
    }
    if (unchanged(GAID_EWIDFAC))
        current.dEWidFac = m_dEWidFac;
    if (unchanged(GAID_CWIDFAC))
        current.dCWidFac = m_dCWidFac;
    if (unchanged(GAID_TABLEWIDE))
        current.dTableWide = m_dTableWide;
    if (unchanged(GAID_XINTFAC))
        current.dXIntFac = m_dCharSpace;
    if (selection != nullptr)
        selection->SetCurAttExt(current);
}

// Copies drawing data, not the editable tree: the side lists, row entries, layout sizes and state
// flags. This chapter's children are destroyed and none are copied, and its owning text,
// compositors and font names stay. A chapter copied onto itself returns early, or the source would
// be destroyed first.
void CKvGlyphCompChapter::CopyFrom(CKvGlyphCompChapter* other) {
    if (other == nullptr || other == this)
        return;
    DeleteChildren();
    DestroySideLists();
    // Moves the caret away from the glyphs just destroyed.
    Select(CARETPOS_AUTO);
    m_bDrawDataState = false;
    // A packed list is copied as glyphs (each glyph's Copy), and both lists are packed again after.
    const bool packed = other->m_pHeldRuns != nullptr;
    if (packed)
        other->UnpackTextList();

    auto copyList = [this](const KvDrawList& from, KvDrawList& to) {
        for (CKvGlyph* glyph : from) {
            CKvGlyph* copy = glyph != nullptr ? glyph->Copy() : nullptr;
            // A glyph that is null or yields no copy is skipped, so the new list can be shorter
            // than the source.
            if (copy == nullptr)
                continue;
            copy->SetParent(this);
            to.push_back(copy);
        }
    };
    copyList(other->m_TextList, m_TextList);
    copyList(other->m_ShapeList, m_ShapeList);

    m_bDrawDataState = other->m_bDrawDataState;
    m_dYPressRatio = other->m_dYPressRatio;
    // Goes through the setter, so the other bits of this chapter's flags are kept.
    SetMirrState(other->GetMirrState());
    m_bSingleLine = other->m_bSingleLine;
    m_dHeight = other->m_dHeight;

    // The other's row entries point into its own tree; an entry that is one of its side-list glyphs is bound
    // to the copy of that glyph, any other becomes null, so that the row count stays.
    auto rebind = [this, other](const CKvGlyph* glyph) -> CKvGlyph* {
        for (auto [from, to] :
             {std::pair{&other->m_TextList, &m_TextList}, std::pair{&other->m_ShapeList, &m_ShapeList}}) {
            // Entries are matched by position, which holds only while both lists are equally long.
            // If one of 5 glyphs gave no copy, the places after it would be shifted, so that pair
            // is passed over and its entries become null.
            if (from->size() != to->size())
                continue;
            auto it = std::find(from->begin(), from->end(), glyph);
            if (it != from->end())
                return *std::next(to->begin(), std::distance(from->begin(), it));
        }
        return nullptr;
    };
    m_RowStarts.clear();
    m_RowEnds.clear();
    for (const CKvGlyph* glyph : other->m_RowStarts)
        m_RowStarts.push_back(rebind(glyph));
    for (const CKvGlyph* glyph : other->m_RowEnds)
        m_RowEnds.push_back(rebind(glyph));

    m_bEditState = other->m_bEditState;
    m_dEditorHeight = other->m_dEditorHeight;
    m_dReportedAreaWidth = other->m_dReportedAreaWidth;
    m_iCompositorFlag = other->m_iCompositorFlag;
    m_iUseShapeList = other->m_iUseShapeList;
    if (packed) {
        // Packing waits until here because rebind searches both lists as glyphs and packing is
        // handed the finished row vectors. The source gets back the packed form it had.
        other->PackTextList();
        PackTextList();
    }
}
