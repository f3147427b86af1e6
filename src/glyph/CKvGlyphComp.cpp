/*
 * Keeps the child list of a composite glyph, moves the caret into and past it, hit tests it and
 * draws glyph lists. Inserting, removing and moving children keeps the owner and parent links, a
 * count of edits and a count of the children that repair must visit in step with the list, and
 * tells the chapter's attribute memo. Drawing starts in Draw, which chooses between held runs, a
 * draw list and the children. A DrawFontState then carries the font from glyph to glyph, so the
 * glyphs must come in text order for each override to reach the later ones.
 */
#include "src/glyph/CKvGlyphComp.h"

#include "host/idl/IKvGiDevice.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvCompChar.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphDrawMaj.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/glyph/CKvStringGlyph.h"
#include "src/glyph/KvHeldRuns.h"
#include "src/idl/IKvFontLib.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

namespace {

// The record serves as a converter from VARIANT to string. The E name id only picks the field, so
// a C font name passes through here as well.
CString FontNameOf(const VARIANT& value) {
    GlyphAtt att;
    att.ApplyValue(GAID_EFONTNAME, value);
    return att.sEFontName;
}

// The text font as drawing has set it on the device so far, and what changed since it was last set.
class DrawFontState {
public:
    // Starts from the chapter's text settings with no change flag set. Only the paper scale is
    // passed on at once; heights, names and width factors wait until a glyph needs them.
    DrawFontState(CKvGlyphCompChapter* chapter, IKvGiDevice* device) : m_pDevice(device) {
        m_dRatio[FONTKIND_E] = chapter->GetTxtEHeightRatio();
        m_dRatio[FONTKIND_C] = chapter->GetTxtCHeightRatio();
        m_dHeight = chapter->GetTxtHeight();
        m_dWidFac[FONTKIND_E] = chapter->GetTxtEWidFac();
        m_dWidFac[FONTKIND_C] = chapter->GetTxtCWidFac();
        m_sFont[FONTKIND_E] = chapter->GetTxtFontEName();
        m_sFont[FONTKIND_C] = chapter->GetTxtFontCName();
        m_dPaperScale = chapter->GetPaperScale();
        CKvGlyphDrawMaj::SetPaperScale(m_dPaperScale);
        m_dPress = chapter->GetYPressRatio();
    }

    double FontHeight(int kind) const {
        // With a height ratio of 0.7, a height of 10, a press ratio of 0.5 and a paper scale of 2
        // this gives 2 * (0.7 * 10 * 0.5) = 7.
        return m_dRatio[kind] > 0.0 ? m_dPaperScale * (m_dRatio[kind] * m_dHeight * m_dPress) : 0.0;
    }
    // The factor of a GAID_RATIO override applies to both kinds, the width factor only to its own:
    // 1.5 and 0.8 give 1.2.
    double WidthRatio(int kind) const { return m_dFactor * m_dWidFac[kind]; }

    // Takes the overrides of a glyph into the state; allowed tells which ids the glyph's kind passes on.
    template <class Allowed>
    void TakeOverrides(const CKvGlyph::AttributeMap* map, Allowed allowed) {
        if (map == nullptr)
            return;
        GlyphAtt att;
        // Each value goes through the scratch record to get its typed form. Colour reaches the
        // device at once, while the other ids only update the state and are sent by
        // BeforeCharacter or BeforeComposite.
        for (const auto& [id, value] : *map) {
            if (!allowed(id))
                continue;
            att.ApplyValue(id, value);
            switch (id) {
            case GAID_HEIGHT:
                m_dHeight = att.dHeight;
                m_bHeightChanged = true;
                break;
            case GAID_COLOR:
                CKvGlyphDrawMaj::SetPenColor(att.ulColor, m_pDevice);
                break;
            case GAID_EFONTNAME:
                m_sFont[FONTKIND_E] = att.sEFontName;
                m_bFontChanged[FONTKIND_E] = true;
                break;
            case GAID_CFONTNAME:
                m_sFont[FONTKIND_C] = att.sCFontName;
                m_bFontChanged[FONTKIND_C] = true;
                break;
            case GAID_IFTHICK:
                m_lBold = att.iIfThick;
                // This flag and the italic one are not cleared again, so from here on the setting
                // is sent before every TrueType character.
                m_bBoldSet = true;
                break;
            case GAID_IFOBLIQUE:
                m_iItalic = att.iIfOblique;
                m_bItalicSet = true;
                break;
            case GAID_EHEIGHTRATIO:
                m_dRatio[FONTKIND_E] = att.dEHeightRatio;
                break;
            case GAID_CHEIGHTRATIO:
                m_dRatio[FONTKIND_C] = att.dCHeightRatio;
                break;
            case GAID_RATIO:
                m_dFactor = att.dRatio;
                m_bRatioChanged = true;
                break;
            case GAID_EWIDFAC:
                m_dWidFac[FONTKIND_E] = att.dEWidFac;
                m_bWidChanged[FONTKIND_E] = true;
                break;
            case GAID_CWIDFAC:
                m_dWidFac[FONTKIND_C] = att.dCWidFac;
                m_bWidChanged[FONTKIND_C] = true;
                break;
            default:
                break;
            }
        }
    }

    // Sets the font of a kind: character set and name, height and width ratio.
    void SetFontOfKind(const CString& name, int kind) {
        CKvGlyphDrawMaj::SetFont(name.GetString(), kind, m_pDevice);
        m_pDevice->SetFontHeight(FontHeight(kind));
        m_pDevice->SetFontWidthRatio(WidthRatio(kind));
    }

    // Before a TrueType character or string glyph of the given kind. walked: the glyph's attributes as the
    // walk to it gathered them, or nullptr to read them from the glyph (which may be null only with walked).
    void BeforeCharacter(CKvGlyph* glyph, int kind, const GlyphAtt* walked) {
        if (m_bBoldSet)
            m_pDevice->SetFontBold(m_lBold);
        if (m_bItalicSet)
            m_pDevice->SetFontItalic(m_iItalic != 0);
        if (m_bHeightChanged)
            m_pDevice->SetFontHeight(FontHeight(kind));
        // The current kind starts as E, so a leading E glyph without overrides sends nothing and
        // is drawn with the font the device already has. In the sequence E, C, C without overrides
        // only the second glyph sets a font; the third comes through here and sends nothing.
        if (kind == m_iCurKind) {
            if (m_bFontChanged[kind]) {
                // A new name sends height and width ratio along with it, so the width ratio needs
                // sending by itself only when the name is unchanged.
                SetFontOfKind(m_sFont[kind], kind);
                m_bFontChanged[kind] = false;
            } else if (m_bHeightChanged || m_bRatioChanged || m_bWidChanged[kind]) {
                m_pDevice->SetFontWidthRatio(WidthRatio(kind));
            }
            if (kind == FONTKIND_E)
                m_bWidChanged[FONTKIND_E] = false;
            m_bHeightChanged = false;
            m_bRatioChanged = false;
            return;
        }
        // The device still holds the other kind's font here. A name that an override brought and
        // that has not been sent yet is used directly; otherwise the name and height ratio in
        // force at this glyph are looked up.
        if (m_bFontChanged[kind]) {
            SetFontOfKind(m_sFont[kind], kind);
            m_bFontChanged[kind] = false;
        } else {
            CComVariant name;
            CComVariant ratio;
            const LONG nameId = kind == FONTKIND_E ? GAID_EFONTNAME : GAID_CFONTNAME;
            const LONG ratioId = kind == FONTKIND_E ? GAID_EHEIGHTRATIO : GAID_CHEIGHTRATIO;
            // The walked record already holds the values in force, which spares a lookup through
            // the text. Held runs have no glyph to ask and depend on this branch.
            if (walked != nullptr) {
                walked->GetValue(nameId, &name);
                walked->GetValue(ratioId, &ratio);
            } else {
                glyph->GetAttribute(nameId, &name);
                glyph->GetAttribute(ratioId, &ratio);
            }
            // GetAttribute answers VT_EMPTY when the text has no glyph to start from; the ratio
            // known so far then stays.
            if (ratio.vt == VT_R8)
                m_dRatio[kind] = ratio.dblVal;
            SetFontOfKind(FontNameOf(name), kind);
        }
        m_iCurKind = kind;
    }

    // Before a composite character: its font height from its own height ratio, and the E font.
    void BeforeComposite(CKvCompChar* comp) {
        // Without an E ratio the plain text height is the base. With an own ratio of 0.5, an E
        // ratio of 0.8, a height of 10, a press ratio of 1 and a paper scale of 2 the font height
        // is 0.5 * 8 * 1 * 2 = 8.
        const double base = m_dRatio[FONTKIND_E] > 0.0 ? m_dRatio[FONTKIND_E] * m_dHeight : m_dHeight;
        m_pDevice->SetFontHeight(comp->GetHeightRatio() * base * m_dPress * m_dPaperScale);
        CString font = m_sFont[FONTKIND_E];
        if (m_bFontChanged[FONTKIND_E]) {
            m_bFontChanged[FONTKIND_E] = false;
        } else {
            CComVariant name;
            comp->GetAttribute(GAID_EFONTNAME, &name);
            font = FontNameOf(name);
        }
        m_pDevice->SetFontCharSet(CKvGlyphDrawMaj::GetCharSet(font.GetString(), FONTKIND_E));
        m_pDevice->SetFontName(font.GetString());
        m_pDevice->SetFontWidthRatio(WidthRatio(FONTKIND_E));
    }

    // After a composite: the chapter's paper scale, the E font height and the current kind's width ratio.
    void AfterComposite() {
        // The paper scale is kept by CKvGlyphDrawMaj, outside this object, and drawing the
        // composite may have changed it, so it is set again before the next glyph.
        CKvGlyphDrawMaj::SetPaperScale(m_dPaperScale);
        m_pDevice->SetFontHeight(FontHeight(FONTKIND_E));
        m_pDevice->SetFontWidthRatio(WidthRatio(m_iCurKind));
    }

private:
    IKvGiDevice* m_pDevice;
    // Indexed by eFontKind (1 C, 2 E).
    double m_dRatio[3] = {};
    double m_dWidFac[3] = {};
    CString m_sFont[3];
    // Set when an override brings a new name and cleared when that name is sent. A new C name met
    // among E glyphs therefore waits here until the next C glyph.
    bool m_bFontChanged[3] = {};
    bool m_bWidChanged[3] = {};
    double m_dHeight = 0.0;
    double m_dPaperScale = 1.0;
    double m_dPress = 1.0;
    // Starts at 1, as does dRatio in the record gathered by the drawing walk; only a GAID_RATIO
    // override changes it.
    double m_dFactor = 1.0;
    LONG m_lBold = 0;
    INT m_iItalic = 0;
    int m_iCurKind = FONTKIND_E;
    bool m_bHeightChanged = false;
    bool m_bRatioChanged = false;
    bool m_bBoldSet = false;
    bool m_bItalicSet = false;
};

// Whether the glyphs are the draw list along which a glyph of the merged chapter reads its attributes (from
// the list's first glyph to itself): then the drawing walk can gather them as it goes.
template <class Glyphs>
bool IsAttributeWalkList(CKvGlyphCompChapter* chapter, const Glyphs& glyphs) {
    // The test must be made at compile time: for a child list the address comparison below would
    // set pointers of different types against each other and not compile.
    if constexpr (std::is_same_v<Glyphs, KvDrawList>) {
        const int selector = chapter->GetUseShapeList();
        // The list is compared by address, not by content: a list of equal glyphs built elsewhere
        // does not count, because glyphs reading their own attributes would not walk along it.
        return chapter->GetChildList().empty() && (selector == 0 || selector == 1) &&
               &glyphs == &(selector == 1 ? chapter->GetShapeList() : chapter->GetTextList());
    } else {
        return false;
    }
}

// The font kind of a TrueType character or string glyph; 0 for other glyphs.
int TrueTypeKindOf(const CKvGlyph* glyph) {
    if (CKvGlyphTools::IsTrueTypeChar(glyph))
        return static_cast<const CKvCharGlyph*>(glyph)->GetCharType();
    if (const CKvStringGlyph* run = KvGlyphCast<CKvStringGlyph>(glyph))
        return run->GetCharType();
    return 0;
}

// A drawn list starts with the width factor of its first glyph's TrueType font kind (none for kind 0),
// when the text has one.
void SetFirstWidthRatio(const CKvGlyphCompChapter* chapter, IKvGiDevice* device, int firstKind) {
    if (std::fabs(chapter->GetTxtEWidFac() - 1.0) > 0.001 && firstKind != 0)
        device->SetFontWidthRatio(firstKind == FONTKIND_E ? chapter->GetTxtEWidFac()
                                                          : chapter->GetTxtCWidFac());
}

// Whether RepairDescendants visits a child: every glyph but the character and string glyphs.
bool RepairVisits(const CKvGlyph* child) {
    // This test also decides what m_uRepairChildren counts. It depends only on the glyph's kinds,
    // which are fixed at construction, so a child is counted the same way when it is linked and
    // when it is removed.
    return child != nullptr && !child->IsGlyphKind(GLYPHKIND_CHAR | GLYPHKIND_STRING);
}

} // namespace

CKvGlyphComp::~CKvGlyphComp() {
    // Goes straight to DestroyChildren, without the search for the chapter's memo that
    // DeleteChildren makes through the parent links.
    DestroyChildren();
}

void CKvGlyphComp::TreeChanged() {
    // Without a memo nothing has been remembered that could go stale. The memo is found through
    // the parent links, so this has to run while the composite is still attached to its chapter.
    if (KvAttributeMemo* memo = FindMemo())
        memo->Invalidate();
}

void CKvGlyphComp::RepairDescendants() {
    // A composite holding only character and string glyphs is done here without touching any of
    // them.
    if (m_uRepairChildren == 0)
        return;
    for (CKvGlyph* child : m_Children) {
        if (!RepairVisits(child))
            continue;
        // The next composite's glyphs are asked for while this one is laid out.
        if (const CKvGlyphComp* next = KvGlyphCast<CKvGlyphComp>(child->m_pNextSibling))
            next->m_Children.Prefetch();
        // The inner glyphs are repaired before the child that holds them, so that its layout works
        // with their final sizes. The composite on which this is called is not repaired itself.
        if (CKvGlyphComp* comp = KvGlyphCast<CKvGlyphComp>(child))
            comp->RepairDescendants();
        child->Repair();
    }
}

void CKvGlyphComp::DeletAttribute(LONG id) {
    CKvGlyph::DeletAttribute(id);
    for (CKvGlyph* child : m_Children)
        child->DeletAttribute(id);
}

int CKvGlyphComp::ModifyOwner() {
    // The first child whose result is not 0 ends the pass: its result is handed on and the
    // children after it are not reached. An empty composite answers 0.
    for (CKvGlyph* child : m_Children) {
        if (const int result = child->ModifyOwner(); result != 0)
            return result;
    }
    return 0;
}

CKvGlyph* CKvGlyphComp::Left(const bool& enter) {
    // Moving left, the caret enters from the right side and so lands on the last child.
    if (enter)
        return RightDoor(true);
    return CKvGlyph::Left(false);
}

CKvGlyph* CKvGlyphComp::Right(const bool& enter) {
    if (enter) {
        CKvGlyph* door = LeftDoor(true);
        // An empty composite is its own door. Returning it would leave the caret where it is, so
        // the move goes on past it through the base class.
        if (door != this && door != nullptr)
            return door;
    }
    return CKvGlyph::Right(enter);
}

CKvGlyph* CKvGlyphComp::Up(const bool& enter) {
    return CKvGlyph::Up(enter);
}

CKvGlyph* CKvGlyphComp::Down(const bool& enter) {
    return CKvGlyph::Down(enter);
}

CKvGlyph* CKvGlyphComp::RightDoor(const bool& enter) {
    return enter && !m_Children.empty() ? m_Children.back() : this;
}

CKvGlyph* CKvGlyphComp::LeftDoor(const bool& enter) {
    return enter && !m_Children.empty() ? m_Children.front() : this;
}

CKvGlyph* CKvGlyphComp::GetLeftBrother(CKvGlyph* child) {
    // No left neighbour is reported both for the first child and for a glyph that is not in the
    // list.
    auto it = FindChild(child);
    if (it == m_Children.end() || it == m_Children.begin())
        return nullptr;
    return *std::prev(it);
}

CKvGlyph* CKvGlyphComp::GetRightBrother(CKvGlyph* child) {
    auto it = FindChild(child);
    // A glyph that is not in the list gets itself back, while null means that the child is the
    // last one; callers can tell the two apart.
    if (it == m_Children.end())
        return child;
    ++it;
    return it == m_Children.end() ? nullptr : *it;
}

CKvGlyph* CKvGlyphComp::GetUpBrother(CKvGlyph*) {
    return nullptr;
}

CKvGlyph* CKvGlyphComp::GetDownBrother(CKvGlyph*) {
    return nullptr;
}

bool CKvGlyphComp::GetItemListByPos(const double& x, const double& y, KvGlyphList& items) {
    if (!HitTest(x, y))
        return false;
    // Hits are collected from the inside out: the children's hits come first and this composite is
    // added last. The search ends at the first plain glyph hit, whereas composite children are
    // descended into without ending it.
    for (CKvGlyph* child : m_Children) {
        if (CKvGlyphComp* comp = KvGlyphCast<CKvGlyphComp>(child)) {
            comp->GetItemListByPos(x, y, items);
        } else if (child->HitTest(x, y)) {
            items.push_back(child);
            break;
        }
    }
    items.push_back(this);
    return true;
}

KvGlyphChildren::const_iterator CKvGlyphComp::InsertPlace(const CKvGlyph* position) const {
    // New glyphs go after the position. Null or the composite itself means the front, and a
    // position that belongs to another composite means the end.
    if (position == nullptr || position == this)
        return m_Children.begin();
    return position->m_pOwner == this ? std::next(m_Children.PlaceOf(position)) : m_Children.end();
}

void CKvGlyphComp::Adopt(CKvGlyph* glyph) {
    glyph->m_pOwner = this;
    glyph->SetParent(this);
}

void CKvGlyphComp::Link(CKvGlyph* position, CKvGlyph* glyph) {
    // The edit and repair counts are raised together with the list change; a path that links a
    // glyph in another way must do the same, or RepairDescendants may skip the child.
    m_Children.insert(InsertPlace(position), glyph);
    Adopt(glyph);
    ++m_uChildEdits;
    m_uRepairChildren += RepairVisits(glyph) ? 1 : 0;
}

void CKvGlyphComp::Insert(CKvGlyph* position, CKvGlyph* glyph) {
    if (glyph == nullptr)
        return;
    Link(position, glyph);
    // The memo is told after the glyph is linked and learns the exact place, instead of being
    // invalidated as a whole.
    if (KvAttributeMemo* memo = FindMemo())
        memo->Inserted(this, position, glyph);
}

void CKvGlyphComp::Insert(CKvGlyph* position, CKvGlyph* glyph, KvAttributeMemo& memo) {
    if (glyph == nullptr)
        return;
    // For a caller that already has the memo: the search up the parent links is saved.
    Link(position, glyph);
    memo.Inserted(this, position, glyph);
}

void CKvGlyphComp::Remove(CKvGlyph* child) {
    auto it = FindChild(child);
    if (it != m_Children.end())
        Remove(it);
}

void CKvGlyphComp::Remove(KvGlyphChildren::const_iterator it) {
    // The iterator is not usable after the erase, so the glyph is taken from it first. Taking it
    // out of the list does not free it; the composite owns its children and deletes it at the end.
    CKvGlyph* child = *it;
    TreeChanged();
    m_Children.erase(it);
    ++m_uChildEdits;
    m_uRepairChildren -= RepairVisits(child) ? 1 : 0;
    child->m_pOwner = nullptr;
    delete child;
}

void CKvGlyphComp::TakeChildren(CKvGlyphComp* from, CKvGlyph* first, CKvGlyph* position) {
    // Nothing is changed when source and target are the same or when first is not a child of the
    // source.
    if (from == nullptr || from == this || first == nullptr || first->m_pOwner != from)
        return;
    // The two composites may stand in different chapters, so each one's memo is invalidated, while
    // the lists are still as the memos know them.
    TreeChanged();
    from->TreeChanged();
    const auto place = InsertPlace(position);
    // Moves first and every sibling after it. With A B C D in the source, first at C and the
    // position at X in a target of X Y, the target becomes X C D Y, the source keeps A B and the
    // count is 2.
    const std::size_t count =
        m_Children.splice_tail(place, from->m_Children, from->m_Children.PlaceOf(first));
    ++m_uChildEdits;
    ++from->m_uChildEdits;
    CKvGlyph* glyph = first;
    // The moved glyphs are now followed by the target's own later children, so the count and not
    // the end of the list stops the loop.
    for (std::size_t i = 0; i < count; ++i, glyph = glyph->m_pNextSibling) {
        Adopt(glyph);
        if (RepairVisits(glyph)) {
            ++m_uRepairChildren;
            --from->m_uRepairChildren;
        }
    }
}

std::list<std::unique_ptr<CKvGlyph>> CKvGlyphComp::ReleaseChildren() {
    // Ownership passes to the returned list: the glyphs are destroyed with it unless the caller
    // takes them out.
    std::list<std::unique_ptr<CKvGlyph>> released;
    ReleaseChildren([&released](std::unique_ptr<CKvGlyph> child) { released.push_back(std::move(child)); });
    return released;
}

void CKvGlyphComp::DeleteChildren() {
    // Must come before the glyphs are freed.
    TreeChanged();
    DestroyChildren();
}

void CKvGlyphComp::DestroyChildren() {
    // From the last child to the first: the glyphs laid out last, still in the cache, go first.
    for (CKvGlyph* child = m_Children.back(); child != nullptr;) {
        // The link lies in the child itself and has to be read before the delete.
        CKvGlyph* next = child->m_pPrevSibling;
        if (const CKvGlyphComp* comp = KvGlyphCast<CKvGlyphComp>(next))
            comp->m_Children.Prefetch();
        delete child;
        child = next;
    }
    m_Children.clear();
    ++m_uChildEdits;
    m_uRepairChildren = 0;
}

void CKvGlyphComp::Draw(IKvGiDevice* device) {
    CKvGlyphCompChapter* self = KvGlyphCast<CKvGlyphCompChapter>(this);
    // Held runs stand in for the text list only. With the shape list selected, or for a composite
    // that is not a chapter, they are not used.
    if (self != nullptr && self->GetDrawDataState() && self->GetUseShapeList() != 1 &&
        self->GetHeldRuns() != nullptr)
        DrawHeldRuns(*self->GetHeldRuns(), device);
    else if (self != nullptr && self->GetDrawDataState())
        DrawGlyphs(self->GetUseShapeList() == 1 ? self->GetShapeList() : self->GetTextList(), device);
    else
        DrawGlyphs(m_Children, device);
}

template <class Glyphs>
void CKvGlyphComp::DrawGlyphRange(const Glyphs& glyphs, IKvGiDevice* device) {
    CKvGlyphCompChapter* chapter = FindChapter();
    if (device == nullptr || chapter == nullptr || glyphs.empty())
        return;
    DrawFontState state(chapter, device);

    SetFirstWidthRatio(chapter, device, TrueTypeKindOf(glyphs.front()));

    // Reading each glyph's attributes would walk the list from its start again: they are gathered on the way.
    const bool walk = IsAttributeWalkList(chapter, glyphs);
    GlyphAtt walked;
    if (walk) {
        // The chapter's values are what holds before the first glyph. The ratio is set to 1 to
        // agree with the factor DrawFontState starts with.
        chapter->GetAllAttribute(walked);
        walked.dRatio = 1.0;
    }
    for (CKvGlyph* glyph : glyphs) {
        if (glyph == nullptr)
            continue;
        // Done for glyphs of every kind, before the font is set: an override on a glyph that is
        // not a character still holds for the characters after it.
        if (walk)
            glyph->ApplyOverrides(walked);
        CKvCompChar* comp = CKvGlyphTools::IsCompChar(glyph) ? KvGlyphCast<CKvCompChar>(glyph) : nullptr;
        // The kind decides which overrides reach the font state: a shape character passes on only
        // height and colour, a TrueType glyph everything, and glyphs of none of these kinds
        // nothing.
        if (CKvGlyphTools::IsShapeChar(glyph)) {
            state.TakeOverrides(glyph->GetAttributeMap(),
                                [](LONG id) { return id == GAID_HEIGHT || id == GAID_COLOR; });
        } else if (const int kind = TrueTypeKindOf(glyph); kind != 0) {
            state.TakeOverrides(glyph->GetAttributeMap(), [](LONG) { return true; });
            state.BeforeCharacter(glyph, kind, walk ? &walked : nullptr);
        } else if (comp != nullptr) {
            state.TakeOverrides(glyph->GetAttributeMap(),
                                [](LONG id) { return id >= 0 && id <= GAID_RATIO && id != GAID_OBLIQUEANG; });
            state.BeforeComposite(comp);
        }
        glyph->Draw(device);
        if (comp != nullptr)
            state.AfterComposite();
    }
}

void CKvGlyphComp::DrawHeldRuns(const KvHeldRuns& runs, IKvGiDevice* device) {
    CKvGlyphCompChapter* chapter = FindChapter();
    if (device == nullptr || chapter == nullptr || runs.size() == 0)
        return;
    if (!chapter->GetChildList().empty() || chapter->GetUseShapeList() != 0) {
        // Each glyph reads its attributes for itself here, not along the list: drawn from glyphs made for
        // the call, which the chapter's list does not hold.
        KvDrawList glyphs;
        // These glyphs belong to this call and are deleted below. As their list is not the
        // chapter's own, DrawGlyphRange does not gather attributes along it.
        runs.MakeGlyphs(chapter, glyphs, nullptr, nullptr);
        DrawGlyphRange(glyphs, device);
        for (CKvGlyph* glyph : glyphs)
            delete glyph;
        return;
    }
    DrawFontState state(chapter, device);
    SetFirstWidthRatio(chapter, device, runs.CharType(0));
    GlyphAtt walked;
    // The same start and the same steps as for TrueType glyphs in DrawGlyphRange; a change to one
    // loop has to be made in the other, or held and unheld text would be drawn differently.
    chapter->GetAllAttribute(walked);
    walked.dRatio = 1.0;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const CKvGlyph::AttributeMap* map = runs.Overrides(i);
        if (map != nullptr)
            map->ApplyTo(walked);
        state.TakeOverrides(map, [](LONG) { return true; });
        // No glyph exists for a run, which is allowed only because the walked record is passed.
        state.BeforeCharacter(nullptr, runs.CharType(i), &walked);
        runs.Draw(i, device);
    }
}
