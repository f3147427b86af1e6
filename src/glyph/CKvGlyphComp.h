// CKvGlyphComp, the glyph that owns an ordered list of child glyphs: the base of the chapter, the paragraph
// and every composite character. It answers which child lies left or right of another, hands the caret in
// through its doors, collects the glyphs under a point, passes attribute removal and re-application on to its
// children, and draws its children while keeping the device's text font equal to what each character needs.
#pragma once

#include "src/glyph/CKvGlyph.h"
#include "src/glyph/KvGlyphChildren.h"

#include <cstdint>
#include <list>
#include <memory>

class KvHeldRuns;

class CKvGlyphComp : public CKvGlyph {
public:
    static constexpr unsigned kGlyphKind = GLYPHKIND_COMP;
    CKvGlyphComp() : CKvGlyph(kGlyphKind) {}
    // Copies the glyph fields only: the copy starts without children (each kind copies its children itself).
    CKvGlyphComp(const CKvGlyphComp& other) : CKvGlyph(other) {}
    // Assigns the glyph fields only; the children stay those of this composite.
    CKvGlyphComp& operator=(const CKvGlyphComp& other) {
        CKvGlyph::operator=(other);
        return *this;
    }
    // Destroys every child, front to back.
    ~CKvGlyphComp() override;

    void DeletAttribute(LONG id) override;
    int ModifyOwner() override;
    void Draw(IKvGiDevice* device) override;
    CKvGlyph* Left(const bool& enter) override;
    CKvGlyph* Right(const bool& enter) override;
    CKvGlyph* Up(const bool& enter) override;
    CKvGlyph* Down(const bool& enter) override;
    CKvGlyph* RightDoor(const bool& enter) override;
    CKvGlyph* LeftDoor(const bool& enter) override;

    // The child before the given child; null for the first child, an empty list or a glyph that is no child.
    virtual CKvGlyph* GetLeftBrother(CKvGlyph* child);
    // The child after the given child; null for the last child; the given glyph itself when it is no child.
    virtual CKvGlyph* GetRightBrother(CKvGlyph* child);
    // Rows exist only in paragraphs: null here.
    virtual CKvGlyph* GetUpBrother(CKvGlyph* child);
    virtual CKvGlyph* GetDownBrother(CKvGlyph* child);
    // False when the point misses this composite. Otherwise asks each composite child in turn, appends the
    // first leaf child hit, then appends the composite itself and returns true: innermost hits come first.
    virtual bool GetItemListByPos(const double& x, const double& y, KvGlyphList& items);

    // Inserts the glyph right after the child given as position, as the first child when the position is null
    // or the composite itself, and as the last child when the position is no child; the composite becomes the
    // glyph's parent and owner. A null glyph is not inserted; the glyph must be no other composite's child.
    void Insert(CKvGlyph* position, CKvGlyph* glyph);
    // Insert for a caller that holds the chapter's attribute memo already (typing at a reader's tail, which
    // asks for it once rather than for every glyph); it must be the memo of this composite's chapter.
    void Insert(CKvGlyph* position, CKvGlyph* glyph, KvAttributeMemo& memo);
    // Unlinks and destroys the child; nothing when it is no child.
    void Remove(CKvGlyph* child);
    void Remove(KvGlyphChildren::const_iterator it);
    // Moves the children of another composite, from the given child to its last, here: placed as Insert
    // places one glyph, in their order, each re-parented. Nothing when the first glyph is no child of it.
    void TakeChildren(CKvGlyphComp* from, CKvGlyph* first, CKvGlyph* position);
    // Destroys every child, front to back.
    void DeleteChildren();
    // Hands every child over to the caller, who owns them from then on, and leaves the composite empty; the
    // glyphs keep their parent.
    std::list<std::unique_ptr<CKvGlyph>> ReleaseChildren();
    // The same hand-over one child at a time, in order, to a taker called with each child's std::unique_ptr,
    // for a caller that keeps no list of them (the merge, whose output owns the glyphs already). The
    // composite is empty before the first call.
    template <class Taker>
    void ReleaseChildren(Taker&& take);
    // Appends all descendants in post-order: a composite child's descendants before the child itself.
    void GetChildren(KvGlyphList& descendants) const {
        VisitDescendants([&descendants](CKvGlyph* glyph) { descendants.push_back(glyph); });
    }
    // Repairs every descendant in the same post-order, passing by the character and string glyphs, whose
    // repair does nothing (final in their classes): the children of a paragraph of plain text are not
    // visited.
    void RepairDescendants();
    // Calls the visitor with every descendant in the same post-order; the visitor must not change the tree.
    template <class Visitor>
    void VisitDescendants(Visitor&& visit) const {
        for (CKvGlyph* child : m_Children) {
            if (const CKvGlyphComp* comp = KvGlyphCast<CKvGlyphComp>(child))
                comp->VisitDescendants(visit);
            visit(child);
        }
    }

    // The children in order. They change only through the operations above, which keep every child's place.
    const KvGlyphChildren& GetChildList() const { return m_Children; }
    // Counts every change of the child list, so that what is derived from it can tell it is stale.
    std::uint64_t GetChildEdits() const { return m_uChildEdits; }
    std::size_t GetChildCount() const { return m_Children.size(); }
    // The place of a child in the child list, in constant time; the end of the list for a glyph that is no
    // child.
    KvGlyphChildren::const_iterator FindChild(const CKvGlyph* child) const {
        return child != nullptr && child->m_pOwner == this ? m_Children.PlaceOf(child) : m_Children.end();
    }

protected:
    // For a derived class: its kind bits, to which this class adds its own.
    explicit CKvGlyphComp(unsigned kinds) : CKvGlyph(kinds | kGlyphKind) {}
    // Draws the glyphs of a source in order, keeping the device font in step (the chapter draws its side
    // lists through this).
    void DrawGlyphs(const KvDrawList& glyphs, IKvGiDevice* device) { DrawGlyphRange(glyphs, device); }
    void DrawGlyphs(const KvGlyphChildren& glyphs, IKvGiDevice* device) { DrawGlyphRange(glyphs, device); }

    // Derived kinds read the list; changing it other than through the child operations would leave the
    // children's places stale.
    KvGlyphChildren m_Children;
    std::uint64_t m_uChildEdits = 0;
    // The children that RepairDescendants visits, kept by the child operations.
    std::size_t m_uRepairChildren = 0;

private:
    // Destroys every child without telling the chapter: the composite itself goes.
    void DestroyChildren();
    // Tells the chapter's attribute memo that the tree changed.
    void TreeChanged();
    // Makes the glyph a child of this composite.
    void Adopt(CKvGlyph* glyph);
    // Insert's steps on the child list, without telling the chapter.
    void Link(CKvGlyph* position, CKvGlyph* glyph);
    // Where Insert puts a glyph for the position.
    KvGlyphChildren::const_iterator InsertPlace(const CKvGlyph* position) const;
    template <class Glyphs>
    void DrawGlyphRange(const Glyphs& glyphs, IKvGiDevice* device);
    // DrawGlyphRange over a chapter's packed text list, read in place.
    void DrawHeldRuns(const KvHeldRuns& runs, IKvGiDevice* device);
};

template <class Taker>
void CKvGlyphComp::ReleaseChildren(Taker&& take) {
    TreeChanged();
    CKvGlyph* child = m_Children.front();
    m_Children.clear();
    ++m_uChildEdits;
    m_uRepairChildren = 0;
    while (child != nullptr) {
        CKvGlyph* next = child->m_pNextSibling;
        child->m_pOwner = nullptr;
        child->m_pPrevSibling = child->m_pNextSibling = nullptr;
        // The walk that met the child is over (a new epoch began): the run it kept is stale and goes, rather
        // than stay with a merged glyph for as long as the text is held.
        child->m_pMemo.reset();
        // The taker may destroy the child: no glyph keeps a link to it.
        if (next != nullptr)
            next->m_pPrevSibling = nullptr;
        take(std::unique_ptr<CKvGlyph>(child));
        child = next;
    }
}

inline CKvGlyphComp* CKvGlyph::ParentComposite() const {
    if (m_pOwner != nullptr && m_pOwner == m_pParent)
        return m_pOwner;
    return KvGlyphCast<CKvGlyphComp>(m_pParent);
}
