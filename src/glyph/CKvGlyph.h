// CKvGlyph, the node type of every text's glyph tree: position relative to the parent, size, base ratio,
// highlight, parent link and the attribute overrides of the glyph, with the virtual operations for
// attributes, layout, drawing, hit testing, text and caret movement.
//
// Coordinates are drawing units with y growing upward; a glyph's position is its top-left corner relative to
// its parent, and it covers y from its top down to top minus its height. The root chapter is its own parent.
//
// Attribute overrides: a glyph stores only the attributes that change at it, by attribute id (eGlyphAttId).
// An override holds for every later glyph of the text until another glyph overrides the same attribute; the
// effective value is resolved by walking the text from its first glyph. SetAttribute converts a value whose
// type differs from the id's type (VariantChangeType, "C" locale) and does not store a value that does not
// convert; so a colour with bit 31 set must be passed as VT_UI4, since as VT_I4 it is negative and does not
// convert.
#pragma once

#include "platform/com/CComVariant.h"
#include "platform/com/Types.h"
#include "src/glyph/GlyphAtt.h"
#include "src/glyph/KvAttributeMemo.h"
#include "src/glyph/KvAttributeOverrides.h"
#include "src/glyph/KvCaretPosType.h"
#include "src/glyph/KvGlyphList.h"
#include "src/glyph/KvGlyphPool.h"

#include <list>
#include <memory>
#include <string>

struct IKvGiDevice;
class CKvGlyphComp;
class CKvGlyphCompChapter;
class CKvGlyphCompParagraph;

// The classes of the glyph tree that the layout and the tools tell apart, one bit each: a glyph answers the
// bits of its own class and of every class it derives from (GetGlyphKinds), so that a kind is asked rather
// than found by a cast. A new glyph class that others must recognise takes the next bit, and its constructors
// pass it to its base (the base adds its own bits), so that the glyph carries its kinds as a tag. The tag is
// 16 bits wide (CKvGlyph::KindTag): a seventeenth kind widens it.
enum eKvGlyphKind : unsigned {
    GLYPHKIND_CHAR = 1u << 0,      // CKvCharGlyph
    GLYPHKIND_SHAPECHAR = 1u << 1, // CKvShapeCharGlyph
    GLYPHKIND_STRING = 1u << 2,    // CKvStringGlyph
    GLYPHKIND_COMP = 1u << 3,      // CKvGlyphComp
    GLYPHKIND_COMPCHAR = 1u << 4,  // CKvCompChar
    GLYPHKIND_COMPEXT = 1u << 5,   // CKvGlyphCompExt
    GLYPHKIND_PARAGRAPH = 1u << 6, // CKvGlyphCompParagraph
    GLYPHKIND_CHAPTER = 1u << 7,   // CKvGlyphCompChapter
    GLYPHKIND_FRACTION = 1u << 8,  // CKvFractionGlyph
    GLYPHKIND_DEVIATION = 1u << 9, // CKvDeviationGlyph
    GLYPHKIND_SUPER = 1u << 10,    // CKvSuperGlyph
    GLYPHKIND_TOL = 1u << 11,      // CKvTolGlyph
    GLYPHKIND_SPECIAL = 1u << 12,  // CKvSpecialGlyph
    GLYPHKIND_GEOTOL = 1u << 13,   // CKvGeoTolGlyph
    GLYPHKIND_ROUGH = 1u << 14,    // CKvRoughGlyph
    GLYPHKIND_WELD = 1u << 15,     // CKvWeldGlyph
};

class CKvGlyph {
public:
    // The glyph's own overrides: attribute id to value, in ascending id order.
    using AttributeMap = KvAttributeOverrides;

    // Glyphs are made and destroyed by the thousand: their memory comes from the glyph pool.
    static void* operator new(std::size_t size) { return KvGlyphPool::Allocate(size); }
    static void operator delete(void* block, std::size_t size) noexcept { KvGlyphPool::Release(block, size); }

    CKvGlyph();
    // Copies every field but the override map and the place among a composite's children: the copy has no
    // overrides of its own and stands in no child list. The assignment keeps the glyph's kinds.
    CKvGlyph(const CKvGlyph& other);
    CKvGlyph& operator=(const CKvGlyph& other);
    virtual ~CKvGlyph();

    // The plain glyph has no copy (null); the kinds that can be copied override this.
    virtual CKvGlyph* Copy();
    virtual void SetWidth(const double& width);
    virtual void SetParent(CKvGlyph* parent);
    // The eKvGlyphKind bits of the glyph's class and its bases; none for the plain glyph. A tag rather than a
    // virtual query: the layout asks it of every glyph.
    unsigned GetGlyphKinds() const { return m_uGlyphKinds; }
    bool IsGlyphKind(unsigned kinds) const { return (GetGlyphKinds() & kinds) != 0; }
    // How far the glyph moves a row on: its width; a character glyph answers its advance.
    virtual double GetAdvance() const { return m_dWidth; }

    virtual void SetAttribute(LONG id, VARIANT value);
    // SetAttribute with the record's value of an id of 0 to 16 (GlyphAtt::GetValue), without the VARIANT.
    void SetAttributeFrom(LONG id, const GlyphAtt& values);
    // The effective value of one attribute; VT_EMPTY when the text has no glyph to start from or the id is
    // above 16.
    virtual void GetAttribute(LONG id, VARIANT* o_pValue);
    // The effective values of all attributes; the record is left unchanged for a glyph without a chapter.
    virtual void GetAllAttribute(GlyphAtt& att);
    // This glyph's own override only: 0 and a copy when present, 2 when not (the out value is left untouched
    // without a map and set to VT_EMPTY with a map but no entry).
    virtual int GetAttributeInMap(LONG id, VARIANT* o_pValue);
    virtual void DeletAttribute(LONG id);
    // Gives the target the overrides that make its attributes equal to the record, keeping only those that
    // differ from this glyph's effective attributes.
    virtual void ModifyAttribute(CKvGlyph* target, GlyphAtt att);
    // Pins the effective height as an explicit override.
    virtual void ReserveAttribute();
    // Re-applies the resolved attributes to the glyph's own display data: 0 done, 2 nothing to re-apply.
    virtual int ModifyOwner();

    virtual bool HitTest(const double& x, const double& y);
    // Draws the selection box when highlighted.
    virtual void Draw(IKvGiDevice* device);
    // Lays the glyph out again together with its ancestors.
    virtual void Update();
    virtual void Repair();
    virtual void GetText(std::u16string& text);

    // Caret movement; never null: where no move is possible the glyph itself.
    virtual CKvGlyph* Left(const bool& enter);
    virtual CKvGlyph* Right(const bool& enter);
    virtual CKvGlyph* Up(const bool& enter);
    virtual CKvGlyph* Down(const bool& enter);
    // The doors by which the caret enters a glyph; a plain glyph is its own door.
    virtual CKvGlyph* RightDoor(const bool& enter);
    virtual CKvGlyph* LeftDoor(const bool& enter);
    virtual CKvGlyph* UpDoor(const double& x, const bool& enter);
    virtual CKvGlyph* DownDoor(const double& x, const bool& enter);

    void GetRelativePos(double& x, double& y) const {
        x = m_dRelX;
        y = m_dRelY;
    }
    void SetRelativePos(const double& x, const double& y) {
        m_dRelX = x;
        m_dRelY = y;
    }
    // The absolute position cached while drawing; -1 while not cached.
    void GetRootCache(double& x, double& y) const {
        x = m_dRootX;
        y = m_dRootY;
    }
    void SetRootCache(const double& x, const double& y) {
        m_dRootX = x;
        m_dRootY = y;
    }
    void GetWidth(double& width) const { width = m_dWidth; }
    double GetWidth() const { return m_dWidth; }
    void GetHeight(double& height) const { height = m_dHeight; }
    double GetHeight() const { return m_dHeight; }
    void SetHeight(const double& height) { m_dHeight = height; }
    void GetBaseRatio(double& ratio) const { ratio = m_dBaseRatio; }
    double GetBaseRatio() const { return m_dBaseRatio; }
    void SetBaseRatio(const double& ratio) { m_dBaseRatio = ratio; }
    void SetHighlight(bool on) { m_bHighlight = on; }
    bool GetHighlight() const { return m_bHighlight; }
    // The selection box of the glyph's row as its paragraph's last layout stored it (the paragraph keeps it
    // with its rows): top relative to the parent's position, and height; 0 for a glyph in no row of its
    // parent (a new glyph, a copy, a glyph laid out by a composite).
    double GetHighlightTop() const;
    double GetHighlightHeight() const;

    CKvGlyph* GetParent() const { return m_pParent; }
    // Appends the ancestors, nearest first, ending with the chapter; nothing for the chapter itself.
    void GetParent(KvGlyphList& ancestors) const;
    // The absolute position: the sum of the relative positions of this glyph and every ancestor.
    void GetRootPos(double& x, double& y) const;
    // The y of the centre line of the glyph's row and the glyph's place in it (0 first, 1 inside, 2 last);
    // both unchanged for a glyph in no row.
    void GetGlyphPosition(double& y, int& place) const;
    // Makes this glyph the insertion point of its chapter's selection.
    void Select(eCaretPosType type);
    void Compare(SAMEATTRIBUTE& same) const;

    // The glyph's own overrides; null until the first SetAttribute.
    const AttributeMap* GetAttributeMap() const { return m_pAttMap.get(); }
    // Holds the other glyph's overrides in place of its own when both read the same, so that one map serves
    // both until either changes its own; false, nothing changed, when they differ. Only for glyphs of one
    // text: the count of a map is not meant to cross threads.
    bool ShareAttributeMap(const CKvGlyph& other);

protected:
    // For a derived class: the kind bits of the class being made and of its bases below CKvGlyph.
    explicit CKvGlyph(unsigned kinds);

    // The root chapter: follow parents until a glyph is its own parent.
    CKvGlyphCompChapter* FindChapter() const;
    // The attribute memo of the glyph's chapter, to be told of a change; null without a chapter or while the
    // chapter has made none (it has met nothing that changed).
    KvAttributeMemo* FindMemo() const;
    // The parent as a composite, null when it is none; the caret steps through it for every move (defined
    // with CKvGlyphComp).
    CKvGlyphComp* ParentComposite() const;
    // Whether the glyph is the root chapter, its own parent (CKvGlyphTools::IsChapter).
    bool IsRoot() const { return m_pParent == this; }
    // Applies every override of this glyph, in ascending id order, to the record.
    void ApplyOverrides(GlyphAtt& att) const;
    // Up and Down: the glyph above (below) in the row layout, entered through its lower (upper) door.
    CKvGlyph* MoveVertically(bool up, const bool& enter);
    // HitTest of a glyph in a column of a vertical text.
    bool ColumnHitTest(CKvGlyphCompChapter* chapter, CKvGlyphCompParagraph* column, const double& x,
                       const double& y);

    // The fields are in two groups: first those the layout leaves alone, then, together with the fields a
    // character glyph adds first, those that a paragraph's layout reads and writes for every glyph (the link
    // to the next glyph, position, size, base ratio and kinds), so that a layout touches as few cache lines
    // of each glyph as it can.
    double m_dRootX = -1.0;
    double m_dRootY = -1.0;
    CKvGlyph* m_pParent = nullptr;
    // Every change goes through Writable(): the map may be shared with glyphs whose overrides read the same.
    KvAttributeOverridesRef m_pAttMap;

private:
    // The composite whose child list holds the glyph, and the children before and after it in that list,
    // all kept by the composite's child operations (KvGlyphChildren): the glyphs beside a child are found
    // without searching the list. Copies are in no list.
    CKvGlyphComp* m_pOwner = nullptr;
    CKvGlyph* m_pPrevSibling = nullptr;
    // The overrides that hold at this glyph, as the chapter's attribute walk of the run's epoch met them;
    // copies start without.
    KvAttributeMemo::RunPtr m_pMemo;
    CKvGlyph* m_pNextSibling = nullptr;

protected:
    // The two a placement writes of every glyph (its position) side by side at byte 80 of the glyph, a
    // multiple of 16: a glyph's block begins on 16 bytes, so that they never straddle a cache line.
    double m_dWidth = 0.0;
    double m_dRelX = 0.0;
    double m_dRelY = 0.0;
    double m_dHeight = 0.0;
    double m_dBaseRatio = 0.0;
    using KindTag = std::uint16_t;
    // The eKvGlyphKind bits, fixed by the constructor: a copy is of its original's class, and an assignment
    // leaves the class as it is. Last, with the highlight, and narrow: a derived class places a small field
    // in the bytes after them (the tail of a class with virtual functions is reused).
    const KindTag m_uGlyphKinds = 0;
    bool m_bHighlight = false;

    friend class CKvGlyphComp;
    friend class KvAttributeMemo;
    friend class KvGlyphChildren;
    // A held text's draw list keeps its glyphs' fields packed, and makes the glyphs again from them.
    friend class KvHeldRuns;
};

// The glyph as the class T (a class that names its kind bit as T::kGlyphKind), null when it is none.
template <class T>
T* KvGlyphCast(CKvGlyph* glyph) {
    return glyph != nullptr && glyph->IsGlyphKind(T::kGlyphKind) ? static_cast<T*>(glyph) : nullptr;
}
template <class T>
const T* KvGlyphCast(const CKvGlyph* glyph) {
    return glyph != nullptr && glyph->IsGlyphKind(T::kGlyphKind) ? static_cast<const T*>(glyph) : nullptr;
}
