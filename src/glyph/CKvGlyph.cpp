/*
 * Gives every node of a text's glyph tree its shared behaviour: attributes, positions, hit
 * testing, selection drawing, relayout and caret movement. A glyph stores just its own overrides;
 * its effective attributes are the chapter's defaults with the overrides of the glyphs from the
 * start of the walk up to itself laid over them. Changes to overrides are therefore reported to
 * the chapter's memo, which answers later reads without a walk. Positions are relative to the
 * parent, y runs upwards and a glyph's y is its top. The root may be its own parent, so the upward
 * loops here stop at a null parent or at a self-parent.
 */
#include "src/glyph/CKvGlyph.h"

#include "host/idl/IKvGiDevice.h"
#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphComp.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/glyph/CKvGlyphTools.h"
#include "src/idl/IKvDbText.h"

#include <algorithm>
#include <vector>

namespace {

// The pen colours of the selection box (COLORREF order): light grey, and yellow in texts with a fixed row
// height.
constexpr DWORD kHighlightColor = 0xD6D6D6;
constexpr DWORD kHighlightColorFixedRow = 0x00FFFF;

// The owning text's fixed row height and fit mode; 0 without a text.
void GetTextLayout(const CKvGlyphCompChapter* chapter, double& rowHeight, int& fitMode) {
    // Both results are set before the text is looked up, so a glyph without a text reads as having
    // no fixed row height and no fitting.
    rowHeight = 0.0;
    fitMode = 0;
    IKvDbText* text = chapter != nullptr ? chapter->GetDbText() : nullptr;
    if (text == nullptr)
        return;
    text->GetRowHeight(&rowHeight);
    INT mode = 0;
    text->GetFitMode(&mode);
    fitMode = mode;
}

// The selection box of the glyph's row as its paragraph keeps it; null for a glyph in no row of its parent.
const CKvGlyphCompParagraph::SelectionBox* RowBoxOf(const CKvGlyph* glyph) {
    const CKvGlyphCompParagraph* paragraph = KvGlyphCast<CKvGlyphCompParagraph>(glyph->GetParent());
    return paragraph != nullptr ? paragraph->FindSelectionBox(glyph) : nullptr;
}

// Falls back to 1.0, the neutral factor, for a glyph outside a paragraph.
double XPressRatioOf(const CKvGlyph* glyph) {
    const CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(glyph);
    return paragraph != nullptr ? paragraph->GetXPressRatio() : 1.0;
}

// The first glyph of the text for attribute resolution (the first paragraph node when the text has
// paragraphs), and whether the walk goes through the tree (CKvGlyphTools::NextInAttributeWalk) or through the
// chosen side list.
struct WalkStart {
    CKvGlyph* first = nullptr;
    // Stays null for a walk through the tree; otherwise it points at a list that the chapter
    // holds.
    const KvDrawList* list = nullptr;
};

enum class WalkFrom {
    Nothing, // no glyph to start from: the value stays empty
    Own,     // no walk: only the glyph's own override applies
    First,   // walk from the first glyph
};

// Children take precedence over the side lists. With no children, an empty chosen list gives Own
// as long as the other list has glyphs: selector 1 with an empty shape list and a filled text list
// still lets the glyph's own override count. With both lists empty the result is Nothing.
WalkFrom FindWalkStart(CKvGlyphCompChapter* chapter, WalkStart& start) {
    const KvGlyphChildren& children = chapter->GetChildList();
    if (!children.empty()) {
        // A text of empty paragraphs only has no glyph to resolve.
        if (CKvGlyphTools::IsParagraph(children.front()) &&
            !CKvGlyphTools::GetFirstShowGlyph(chapter, nullptr))
            return WalkFrom::Nothing;
        start.first = children.front();
        return start.first != nullptr ? WalkFrom::First : WalkFrom::Nothing;
    }
    if (chapter->IsTextListEmpty() && chapter->IsShapeListEmpty())
        return WalkFrom::Nothing;
    const int selector = chapter->GetUseShapeList();
    if (selector != 0 && selector != 1)
        return WalkFrom::Own;
    start.list = selector == 1 ? &chapter->GetShapeList() : &chapter->GetTextList();
    if (start.list->empty())
        return WalkFrom::Own;
    start.first = start.list->front();
    return start.first != nullptr ? WalkFrom::First : WalkFrom::Nothing;
}

} // namespace

CKvGlyph::CKvGlyph() = default;

CKvGlyph::CKvGlyph(unsigned kinds) : m_uGlyphKinds(static_cast<KindTag>(kinds)) {}

// The overrides are not carried over, so a copy starts without any. The parent pointer is taken as
// it is, but the parent's child list is not touched, so the caller has to place the copy in the
// tree or give it another parent.
CKvGlyph::CKvGlyph(const CKvGlyph& other)
    : m_dRootX(other.m_dRootX), m_dRootY(other.m_dRootY), m_pParent(other.m_pParent),
      m_dWidth(other.m_dWidth), m_dRelX(other.m_dRelX), m_dRelY(other.m_dRelY), m_dHeight(other.m_dHeight),
      m_dBaseRatio(other.m_dBaseRatio), m_uGlyphKinds(other.m_uGlyphKinds), m_bHighlight(other.m_bHighlight) {
}

// Leaves the kind bits and the overrides of the target as they were. The kind belongs to the class
// of the object, which an assignment cannot change.
CKvGlyph& CKvGlyph::operator=(const CKvGlyph& other) {
    if (this != &other) {
        m_dRelX = other.m_dRelX;
        m_dRelY = other.m_dRelY;
        m_dRootX = other.m_dRootX;
        m_dRootY = other.m_dRootY;
        m_dWidth = other.m_dWidth;
        m_dHeight = other.m_dHeight;
        m_dBaseRatio = other.m_dBaseRatio;
        m_bHighlight = other.m_bHighlight;
        m_pParent = other.m_pParent;
    }
    return *this;
}

CKvGlyph::~CKvGlyph() = default;

// A kind that does not override this cannot be copied, so callers have to expect null.
CKvGlyph* CKvGlyph::Copy() {
    return nullptr;
}

// Measured from the paragraph's origin, not from the glyph: Draw adds it to the parent's root y. A
// glyph whose parent is no paragraph, such as one inside a composite, gets 0.
double CKvGlyph::GetHighlightTop() const {
    const CKvGlyphCompParagraph::SelectionBox* box = RowBoxOf(this);
    return box != nullptr ? box->top : 0.0;
}

double CKvGlyph::GetHighlightHeight() const {
    const CKvGlyphCompParagraph::SelectionBox* box = RowBoxOf(this);
    return box != nullptr ? box->height : 0.0;
}

void CKvGlyph::SetWidth(const double& width) {
    m_dWidth = width;
}

void CKvGlyph::SetParent(CKvGlyph* parent) {
    m_pParent = parent;
}

CKvGlyphCompChapter* CKvGlyph::FindChapter() const {
    return CKvGlyphTools::GetChapter(this);
}

// Used by the methods that change overrides. Null means there is nothing to notify, so they skip
// the report.
KvAttributeMemo* CKvGlyph::FindMemo() const {
    CKvGlyphCompChapter* chapter = FindChapter();
    return chapter != nullptr ? chapter->GetMadeAttributeMemo() : nullptr;
}

// Stores an override in the type that belongs to its id: for an id of type VT_R8, a VT_I4 value of
// 5 is stored as 5.0. An id without a fixed type keeps the value's own type. A failed copy or
// conversion leaves the map unchanged and reports nothing, because the map is made writable after
// the conversion has succeeded.
void CKvGlyph::SetAttribute(LONG id, VARIANT value) {
    const VARTYPE vt = GlyphAtt::TypeOfId(id);
    if (vt == VT_EMPTY) {
        CComVariant stored;
        if (FAILED(stored.Copy(&value)))
            return;
        m_pAttMap.Writable().SetOther(id, std::move(stored));
    } else if (value.vt != vt) {
        CComVariant stored;
        if (FAILED(VariantChangeType(&stored, &value, 0, vt)))
            return;
        m_pAttMap.Writable().Set(id, stored);
    } else {
        m_pAttMap.Writable().Set(id, value);
    }
    // The report comes after the change, since the memo's runs depend on the overrides of this
    // glyph and of those before it in the walk.
    if (KvAttributeMemo* memo = FindMemo())
        memo->OverridesChanged(this);
}

// Unlike SetAttribute, this ignores an id without a fixed type, because the record has no field to
// read it from.
void CKvGlyph::SetAttributeFrom(LONG id, const GlyphAtt& values) {
    if (GlyphAtt::TypeOfId(id) == VT_EMPTY)
        return;
    m_pAttMap.Writable().SetFrom(id, values);
    if (KvAttributeMemo* memo = FindMemo())
        memo->OverridesChanged(this);
}

void CKvGlyph::ApplyOverrides(GlyphAtt& att) const {
    if (m_pAttMap)
        m_pAttMap->ApplyTo(att);
}

void CKvGlyph::GetAttribute(LONG id, VARIANT* o_pValue) {
    if (o_pValue == nullptr)
        return;
    VariantClear(o_pValue);
    GlyphAtt att;
    // Applies the one requested id, so the walk does not build the other attributes.
    auto applyOwn = [&](const CKvGlyph* glyph) {
        if (glyph->m_pAttMap)
            glyph->m_pAttMap->ApplyTo(att, id);
    };
    CKvGlyphCompChapter* chapter = FindChapter();
    if (chapter != nullptr) {
        // The chapter defaults: its style cache, the ratio 1.0 and the line flags 0.
        chapter->GetAllAttribute(att);
        att.dRatio = 1.0;

        WalkStart start;
        const WalkFrom from = FindWalkStart(chapter, start);
        // The output was cleared above, so the caller sees an empty value.
        if (from == WalkFrom::Nothing)
            return;
        // The memo serves walks through the tree, not those through a side list. A run it returns
        // already stands for this glyph too, which is why the own override is not applied again. A
        // null run falls through to the walk.
        if (start.list == nullptr && from == WalkFrom::First) {
            if (KvAttributeMemo::RunPtr run = chapter->AttributeMemo().RunAt(chapter, this)) {
                run->ApplyTo(att);
                att.GetValue(id, o_pValue);
                return;
            }
        }
        // For Own the walk starts at this glyph, so the loop body never runs and just the own
        // override is applied below.
        CKvGlyph* glyph = from == WalkFrom::First ? start.first : this;
        auto listIt = start.list != nullptr ? start.list->begin() : KvDrawList::const_iterator();
        while (glyph != this) {
            applyOwn(glyph);
            CKvGlyph* next = nullptr;
            if (start.list == nullptr) {
                next = CKvGlyphTools::NextInAttributeWalk(glyph);
            } else if (++listIt != start.list->end()) {
                next = *listIt;
            }
            // Ends the walk when it runs out, stands still or comes round to its start. A glyph
            // the walk never meets thus gets the overrides of all the glyphs passed, then its own.
            if (next == nullptr || next == glyph || next == start.first)
                break;
            glyph = next;
        }
    }
    applyOwn(this);
    att.GetValue(id, o_pValue);
}

// Resolves all attributes at once. The result is built in a separate record and assigned at the
// end, so the early returns without a chapter or a first glyph leave the caller's record
// untouched; the caller should initialise it.
void CKvGlyph::GetAllAttribute(GlyphAtt& att) {
    CKvGlyphCompChapter* chapter = FindChapter();
    if (chapter == nullptr)
        return;
    GlyphAtt seeded;
    chapter->GetAllAttribute(seeded);
    // The ratio starts at -1.0 here but at 1.0 in GetAttribute, so a text without a ratio override
    // reads differently through the two methods.
    seeded.dRatio = -1.0;
    seeded.iIfOverLine = seeded.iIfMidLine = seeded.iIfDownLine = 0;

    // Starts as changed, so that a chapter without a selection object does not take the shortcut
    // below for that reason.
    int attChanged = 1;
    if (CKvChapterSelection* selection = chapter->GetChapterSelection())
        selection->GetIsAttChange(&attChanged);
    // Outside editing, with no change reported, the defaults are handed out and no override is
    // looked at. A chapter without children has no tree to walk and gets the same answer.
    if ((!chapter->GetEditState() && attChanged == 0) || chapter->GetChildCount() == 0) {
        att = seeded;
        return;
    }

    // The walk starts at the first child: the first paragraph node, whose overrides hold from the text's
    // start, when the text has paragraphs.
    CKvGlyph* first = chapter->GetChildList().front();
    if (CKvGlyphTools::IsParagraph(first)) {
        CKvGlyph* shown = nullptr;
        if (!CKvGlyphTools::GetFirstShowGlyph(chapter, &shown))
            return;
        // The lookup succeeded but found no glyph to show, so the defaults are the answer.
        if (shown == nullptr) {
            att = seeded;
            return;
        }
    } else if (first == nullptr) {
        return;
    }

    if (KvAttributeMemo::RunPtr run = chapter->AttributeMemo().RunAt(chapter, this)) {
        run->ApplyTo(seeded);
        att = seeded;
        return;
    }
    // While a composite is open: the walk itself. It also stops when it comes round to the first glyph again,
    // so that a glyph the caret never reaches (inside a composite, or in no tree) cannot make it run forever.
    CKvGlyph* glyph = first;
    while (glyph != this) {
        glyph->ApplyOverrides(seeded);
        CKvGlyph* next = CKvGlyphTools::NextInAttributeWalk(glyph);
        if (next == nullptr || next == glyph || next == first)
            break;
        glyph = next;
    }
    // The loop stops before this glyph, so its own overrides go on last and win.
    ApplyOverrides(seeded);
    att = seeded;
}

// Returns 0 when the glyph itself overrides the attribute and 2 when it does not; inherited values
// do not count. A null pointer makes it a mere presence test. The output is cleared when the map
// lacks the id, but stays untouched when the glyph has no map at all.
int CKvGlyph::GetAttributeInMap(LONG id, VARIANT* o_pValue) {
    if (!m_pAttMap)
        return 2;
    if (o_pValue == nullptr)
        return m_pAttMap->Has(id) ? 0 : 2;
    if (!m_pAttMap->GetValue(id, o_pValue)) {
        VariantClear(o_pValue);
        return 2;
    }
    return 0;
}

void CKvGlyph::DeletAttribute(LONG id) {
    // The presence test comes first, so that deleting an absent id does not ask for a writable
    // map. The memo is told when something was really erased.
    if (m_pAttMap && m_pAttMap->Has(id) && m_pAttMap.Writable().Erase(id)) {
        if (KvAttributeMemo* memo = FindMemo())
            memo->OverridesChanged(this);
    }
}

// Lets two glyphs with equal overrides hold one map. No report to the memo is needed, because the
// attributes read the same before and after.
bool CKvGlyph::ShareAttributeMap(const CKvGlyph& other) {
    if (!m_pAttMap || !other.m_pAttMap || !m_pAttMap->ReadsAs(*other.m_pAttMap))
        return false;
    return m_pAttMap.ShareFrom(other.m_pAttMap);
}

// Gives the target the attributes of `att`, but keeps as overrides just those that differ from
// what this glyph resolves to. If this glyph has height 3.5 and `att` differs from it in colour
// alone, the target ends up with a colour override and no height override. Overrides the target
// held before, under other ids, go through the same test.
void CKvGlyph::ModifyAttribute(CKvGlyph* target, GlyphAtt att) {
    if (target == nullptr)
        return;
    static constexpr LONG kOrder[] = {GAID_COLOR,        GAID_HEIGHT,  GAID_OBLIQUEANG, GAID_EFONTNAME,
                                      GAID_CFONTNAME,    GAID_IFTHICK, GAID_IFOBLIQUE,  GAID_EHEIGHTRATIO,
                                      GAID_CHEIGHTRATIO, GAID_RATIO,   GAID_IFOVERLINE, GAID_IFMIDLINE,
                                      GAID_IFDOWNLINE,   GAID_EWIDFAC, GAID_CWIDFAC,    GAID_TABLEWIDE,
                                      GAID_XINTFAC};
    for (LONG id : kOrder) {
        CComVariant value;
        att.GetValue(id, &value);
        target->SetAttribute(id, value);
    }
    GlyphAtt reference;
    GetAllAttribute(reference);
    // The ids are collected first, because erasing from the map while iterating over it would
    // break the loop.
    std::vector<LONG> equal;
    if (const AttributeMap* map = target->GetAttributeMap()) {
        for (const auto& [id, value] : *map) {
            if (reference.IsValueEqual(id, value))
                equal.push_back(id);
        }
    }
    for (LONG id : equal)
        target->DeletAttribute(id);
}

// Pins the resolved height as an own override, so that later changes to the text's height or to
// earlier glyphs no longer reach this glyph.
void CKvGlyph::ReserveAttribute() {
    GlyphAtt att;
    GetAllAttribute(att);
    CComVariant height(att.dHeight);
    SetAttribute(GAID_HEIGHT, height);
}

int CKvGlyph::ModifyOwner() {
    return 2;
}

// Tests a point in root coordinates against the glyph's share of its row, which is wider than its
// ink. Columns of a vertical text have their own test. In the other texts x is decided first, then
// y by the kind of row: any y under a fit mode, a band of the fixed row height, or the glyph's own
// height with half the line space on each side.
bool CKvGlyph::HitTest(const double& x, const double& y) {
    CKvGlyphCompChapter* chapter = FindChapter();
    if (chapter == nullptr)
        return false;
    if (auto* column = KvGlyphCast<CKvGlyphCompParagraph>(GetParent());
        column != nullptr && column->IsColumnLayout())
        return ColumnHitTest(chapter, column, x, y);
    const double cs = chapter->GetTxtCharSpace();
    const double H = chapter->GetTxtHeight() * chapter->GetPaperScale();
    const double half = chapter->GetTxtLineSpace() * 0.5 * H;
    const double c = chapter->GetYPressRatio();
    const double p = XPressRatioOf(this);
    double R = 0.0;
    int F = 0;
    GetTextLayout(chapter, R, F);

    double rx = 0.0;
    double ry = 0.0;
    GetRootPos(rx, ry);
    // A glyph in no row (not laid out yet) is tested as lying inside a row centred on itself.
    double m = ry - m_dHeight * 0.5;
    int place = 1;
    GetGlyphPosition(m, place);

    bool inX = false;
    // The first glyph of a row also takes everything to its left and the last everything to its
    // right, so a click beside the row still finds a glyph. A character uses its advance; other
    // kinds get half a character space on both sides. With H = 10, cs = 0.2, a width of 8, rx = 20
    // and both press ratios 1, a middle glyph covers 19 to 29.
    if (const CKvCharGlyph* ch = KvGlyphCast<CKvCharGlyph>(this)) {
        const double right = rx + ch->GetAdvance() * p * c;
        inX = place == 0 ? x <= right : place == 2 ? x >= rx - H * cs * 0.5 * c : rx <= x && x <= right;
    } else {
        const double d = H * cs * 0.5;
        const double right = rx + c * (d + m_dWidth * p);
        inX = place == 0 ? x <= right : place == 2 ? x >= rx - d * c : rx - d * c <= x && x <= right;
    }
    if (!inX)
        return false;
    if (F != 0)
        return true;
    // The band is centred on the middle of the row rather than of the glyph, so tall and low
    // glyphs of one row react over the same height.
    if (R > 0.0)
        return m - R * 0.5 <= y && y <= m + R * 0.5;
    return ry - m_dHeight - c * half <= y && y <= ry + c * half;
}

bool CKvGlyph::ColumnHitTest(CKvGlyphCompChapter* chapter, CKvGlyphCompParagraph* column, const double& x,
                             const double& y) {
    // In a vertical text a glyph owns its cell of the column: the column's width across, and down from its
    // top to the top of the glyph below it.
    std::vector<CKvGlyph*> items;
    column->GetRowItem(static_cast<int>(column->GetRowOrder(this)), items);
    // Starting from the own width keeps the cell usable when the column yields no items.
    double width = m_dWidth;
    for (const CKvGlyph* item : items)
        width = std::max(width, item->GetWidth());
    const double ratio = chapter->GetYPressRatio();
    const double sp = chapter->GetTxtHeight() * chapter->GetPaperScale() * chapter->GetTxtCharSpace();
    double rx = 0.0;
    double ry = 0.0;
    GetRootPos(rx, ry);
    // The lower edge is excluded and the upper one included, so a point on a shared border belongs
    // to one cell. With ry = 0, a height of 8, sp = 2 and ratio 1 the cell is -10 < y <= 0, and y
    // = -10 falls to a glyph starting there.
    return rx <= x && x <= rx + width && ry - (m_dHeight + sp) * ratio < y && y <= ry;
}

// Paints the selection box over a highlighted glyph. The tests come before the first change to the
// device, so an early return leaves its state alone. From then on the logic operation, its switch
// and the pen colour have to be restored on the way out.
void CKvGlyph::Draw(IKvGiDevice* device) {
    if (!m_bHighlight || device == nullptr)
        return;
    CKvGlyphCompChapter* chapter = FindChapter();
    if (chapter == nullptr)
        return;
    BOOL logicState = FALSE;
    device->GetColorLogOP(&logicState);
    device->EnableColorLogOP(TRUE);
    LONG oldOp = IOP_COPY;
    // Under XOR the box inverts what lies beneath instead of hiding it, and painting the same box
    // again takes it away.
    device->SetLogicOp(IOP_XOR, &oldOp);

    const double cs = chapter->GetTxtCharSpace();
    const double H = chapter->GetTxtHeight() * chapter->GetPaperScale();
    double rx = 0.0;
    double ry = 0.0;
    GetRootPos(rx, ry);
    const CKvGlyphCompParagraph::SelectionBox* box = RowBoxOf(this);
    // Subtracting the relative y gives the parent's root y, which the row's box is measured from.
    // All glyphs of a row thus get the same top whatever their own height.
    const double top = ry - m_dRelY + (box != nullptr ? box->top : 0.0);
    double R = 0.0;
    int F = 0;
    GetTextLayout(chapter, R, F);

    const CKvCharGlyph* ch = KvGlyphCast<CKvCharGlyph>(this);
    double boxHeight = box != nullptr ? box->height : 0.0;
    double boxWidth = ch != nullptr ? ch->GetAdvance() : H * cs + m_dWidth;
    // The row's box and the widths are unpressed, so this fit mode needs them reduced here: the
    // height by the y ratio, the width by both.
    if (F == 1) {
        const double yr = chapter->GetYPressRatio();
        const double xr = XPressRatioOf(this);
        boxHeight *= yr;
        boxWidth *= xr * yr;
    }
    double left = rx;
    if (CKvGlyphTools::IsCompChar(this) && R > 0.0) {
        // The left edge has to move before the width grows, as both use the unwidened width. A box
        // of 14 from x = 0 becomes one of 16 from -1 to 15, one unit wider on each side.
        left -= boxWidth / 14.0;
        boxWidth += boxWidth / 7.0;
    }
    // The corners as x, y, z triples, from the top left by way of the top right and bottom right
    // to the bottom left.
    const double pts[] = {left,
                          top,
                          0.0,
                          left + boxWidth,
                          top,
                          0.0,
                          left + boxWidth,
                          top - boxHeight,
                          0.0,
                          left,
                          top - boxHeight,
                          0.0};
    DWORD oldPen = 0;
    device->GetPenColor(&oldPen);
    device->SetPenColor(R > 0.0 ? kHighlightColorFixedRow : kHighlightColor);
    device->FillPolygon(pts, 4);
    device->SetPenColor(oldPen);
    device->SetLogicOp(oldOp, nullptr);
    device->EnableColorLogOP(logicState);
}

// Lays out the glyph and everything that depends on its size. During a typing batch, or while
// display data is switched off, nothing happens, so the caller of those states has to update
// later. The y press ratio goes back to 1.0 first, so that the layout starts from natural sizes.
void CKvGlyph::Update() {
    CKvGlyphCompChapter* chapter = FindChapter();
    if (chapter != nullptr) {
        if (CKvChapterSelection* selection = chapter->GetChapterSelection()) {
            if (selection->IsTypingBatch())
                return;
            int generate = 1;
            selection->GetIfGenerateDisplayData(&generate);
            if (generate == 0)
                return;
        }
        chapter->SetYPressRatio(1.0);
    }
    // The descendants in post-order, the glyph, then its ancestors nearest first; a repair lays glyphs out
    // and leaves the tree's shape as it is.
    if (CKvGlyphComp* comp = KvGlyphCast<CKvGlyphComp>(this))
        comp->RepairDescendants();
    // The order matters: a parent is laid out from the sizes of its children, so each level must
    // be finished before the one above it.
    Repair();
    for (CKvGlyph* glyph = this; glyph->m_pParent != nullptr && glyph->m_pParent != glyph;
         glyph = glyph->m_pParent)
        glyph->m_pParent->Repair();
}

// A plain glyph has nothing to lay out; kinds that do override this.
void CKvGlyph::Repair() {}

// Replaces the string rather than appending to it. The sign stands in for a kind that supplies no
// text of its own.
void CKvGlyph::GetText(std::u16string& text) {
    text = u"@";
}

// Goes to the left brother through its right door, or, at the start of the parent, to the glyph
// before the parent. That one is returned itself and not entered through a door. When there is no
// place to go, the caret stays.
CKvGlyph* CKvGlyph::Left(const bool& enter) {
    if (IsRoot())
        return LeftDoor(enter);
    CKvGlyphComp* parent = ParentComposite();
    if (parent == nullptr)
        return this;
    CKvGlyph* result = nullptr;
    if (CKvGlyph* brother = parent->GetLeftBrother(this)) {
        result = brother->RightDoor(enter);
    } else if (CKvGlyphComp* grand = parent->ParentComposite()) {
        result = grand->GetLeftBrother(parent);
    }
    return result != nullptr ? result : this;
}

CKvGlyph* CKvGlyph::Right(const bool& enter) {
    if (IsRoot())
        return RightDoor(enter);
    CKvGlyphComp* parent = ParentComposite();
    if (parent == nullptr)
        return this;
    if (CKvGlyph* brother = parent->GetRightBrother(this)) {
        CKvGlyph* door = brother->LeftDoor(enter);
        return door != nullptr ? door : this;
    }
    CKvGlyphComp* grand = parent->ParentComposite();
    // At the root the grandparent is the parent itself, which is no child of itself: there is nothing after a
    // last paragraph, so the caret stays rather than wrapping round to the text's start.
    CKvGlyph* next = grand != nullptr && grand != parent ? grand->GetRightBrother(parent) : nullptr;
    // A following paragraph is returned as the node itself, so the caret lands at its start.
    // Anything else is entered through its left door, whatever the caller's `enter` says.
    if (next != nullptr && next != parent) {
        if (CKvGlyphTools::IsParagraph(next))
            return next;
        CKvGlyph* door = next->LeftDoor(true);
        return door != nullptr ? door : this;
    }
    // With nothing after the parent, the caret goes to the parent's right door.
    CKvGlyph* door = parent->RightDoor(true);
    return door != nullptr ? door : this;
}

CKvGlyph* CKvGlyph::MoveVertically(bool up, const bool& enter) {
    // Moving up the caret enters the glyph above through its lower door, moving down the one below through
    // its upper door.
    auto door = [up, &enter](CKvGlyph* glyph, double x) {
        return up ? glyph->DownDoor(x, enter) : glyph->UpDoor(x, enter);
    };
    if (IsRoot()) {
        CKvGlyph* target = door(this, 0.0);
        return target != nullptr ? target : this;
    }
    CKvGlyphComp* parent = ParentComposite();
    if (parent == nullptr)
        return this;
    // A brother inside the same parent is entered at 0.0; the caret's own position counts only
    // when the move leaves the parent.
    if (CKvGlyph* brother = up ? parent->GetUpBrother(this) : parent->GetDownBrother(this)) {
        CKvGlyph* target = door(brother, 0.0);
        return target != nullptr ? target : this;
    }
    CKvGlyphComp* grand = parent->ParentComposite();
    CKvGlyph* next = grand == nullptr ? nullptr
                     : up             ? grand->GetUpBrother(parent)
                                      : grand->GetDownBrother(parent);
    if (next == nullptr || next == parent)
        return this;
    // The glyph entered is the one nearest across the rows: in x, or in y across the columns of a vertical
    // text.
    double x = 0.0;
    double y = 0.0;
    GetRootPos(x, y);
    const CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(this);
    CKvGlyph* target = door(next, paragraph != nullptr && paragraph->IsColumnLayout() ? y : x);
    return target != nullptr ? target : this;
}

CKvGlyph* CKvGlyph::Up(const bool& enter) {
    return MoveVertically(true, enter);
}

CKvGlyph* CKvGlyph::Down(const bool& enter) {
    return MoveVertically(false, enter);
}

// A plain glyph has no inside, so it is its own door from all four sides, and the caret stops on
// the glyph itself.
CKvGlyph* CKvGlyph::RightDoor(const bool&) {
    return this;
}
CKvGlyph* CKvGlyph::LeftDoor(const bool&) {
    return this;
}
CKvGlyph* CKvGlyph::UpDoor(const double&, const bool&) {
    return this;
}
CKvGlyph* CKvGlyph::DownDoor(const double&, const bool&) {
    return this;
}

// Appends the ancestors, nearest first, to what the list already holds. The glyph itself is not
// included.
void CKvGlyph::GetParent(KvGlyphList& ancestors) const {
    const CKvGlyph* glyph = this;
    while (glyph->m_pParent != nullptr && glyph->m_pParent != glyph) {
        glyph = glyph->m_pParent;
        ancestors.push_back(const_cast<CKvGlyph*>(glyph));
    }
}

// Sums the relative offsets up to the root, whose own offset counts once: a glyph at x = 2 in a
// parent at 10 under a root at 1 gives 13. The stored root position is not read.
void CKvGlyph::GetRootPos(double& x, double& y) const {
    x = m_dRelX;
    y = m_dRelY;
    const CKvGlyph* glyph = this;
    while (glyph->m_pParent != nullptr && glyph->m_pParent != glyph) {
        glyph = glyph->m_pParent;
        x += glyph->m_dRelX;
        y += glyph->m_dRelY;
    }
}

// Finds the glyph's row and returns the middle of that row in root coordinates, with the glyph's
// place in it: 0 first, 1 between, 2 last. Both outputs stay untouched when the glyph is in no
// row, so callers set their fallback beforehand.
void CKvGlyph::GetGlyphPosition(double& y, int& place) const {
    const CKvGlyphCompParagraph* paragraph = CKvGlyphTools::GetParagraph(this);
    if (paragraph == nullptr)
        return;
    const LONG rows = paragraph->GetRowCount();
    for (int r = 1; r <= rows; ++r) {
        std::vector<CKvGlyph*> items;
        paragraph->GetRowItem(r, items);
        if (items.empty())
            continue;
        auto found = std::find(items.begin(), items.end(), this);
        if (found == items.end())
            continue;
        double A = -1000000.0;
        double D = -1000000.0;
        for (const CKvGlyph* item : items) {
            // The largest part above and the largest part below the baseline may come from
            // different glyphs, so the two maxima are kept apart.
            A = std::max(A, item->m_dHeight * item->m_dBaseRatio);
            D = std::max(D, item->m_dHeight * (1.0 - item->m_dBaseRatio));
        }
        const CKvGlyph* last = items.back();
        double lx = 0.0;
        double ly = 0.0;
        last->GetRootPos(lx, ly);
        const double baseline = ly - last->m_dHeight * last->m_dBaseRatio;
        // With the baseline at 0, A = 8 and D = 2 the row reaches from -2 to 8, and the result is
        // 3.
        y = baseline + A - (A + D) * 0.5;
        // The test for the last place comes first, so the single glyph of a row counts as last.
        place = found == items.end() - 1 ? 2 : found == items.begin() ? 0 : 1;
        return;
    }
}

void CKvGlyph::Select(eCaretPosType type) {
    CKvGlyphCompChapter* chapter = FindChapter();
    CKvChapterSelection* selection = chapter != nullptr ? chapter->GetChapterSelection() : nullptr;
    if (selection == nullptr)
        return;
    // A running batch gets the selection through its own call, and the normal caret selection is
    // skipped.
    if (selection->IsTypingBatch()) {
        selection->SelectInBatch(this, type);
        return;
    }
    selection->SelectWithCaret(this, type);
}

// Clears the flag of each attribute this glyph overrides. The presence of an override counts, not
// its value, so one that equals the default still clears its flag. Flags are never set here, which
// lets a caller pass one record through several glyphs and gather the result. Both width factors
// share one flag, and ids without a flag are passed over.
void CKvGlyph::Compare(SAMEATTRIBUTE& same) const {
    if (same.IsAllDifferent() || !m_pAttMap)
        return;
    for (const auto& entry : *m_pAttMap) {
        switch (entry.first) {
        case GAID_HEIGHT:
            same.bHeight = false;
            break;
        case GAID_COLOR:
            same.bColor = false;
            break;
        case GAID_EFONTNAME:
            same.bEFontName = false;
            break;
        case GAID_CFONTNAME:
            same.bCFontName = false;
            break;
        case GAID_OBLIQUEANG:
            same.bObliqueAng = false;
            break;
        case GAID_EWIDFAC:
        case GAID_CWIDFAC:
            same.bWidFac = false;
            break;
        case GAID_XINTFAC:
            same.bXIntFac = false;
            break;
        default:
            break;
        }
    }
}
