// CKvGlyphComp, the glyph that owns an ordered list of child glyphs: the base of the chapter, the paragraph
// and every composite character. It answers which child lies left or right of another, hands the caret in
// through its doors, collects the glyphs under a point, passes attribute removal and re-application on to its
// children, and draws its children while keeping the device's text font equal to what each character needs.
#pragma once

#include "src/glyph/CKvGlyph.h"

#include <list>

class CKvGlyphComp : public CKvGlyph {
public:
    CKvGlyphComp() = default;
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
    virtual bool GetItemListByPos(const double& x, const double& y, std::list<CKvGlyph*>& items);

    // Inserts the glyph right after the child given as position, as the first child when the position is null
    // or the composite itself, and as the last child when the position is no child; the composite becomes the
    // glyph's parent and owner. A null glyph is not inserted.
    void Insert(CKvGlyph* position, CKvGlyph* glyph);
    // Unlinks and destroys the child; nothing when it is no child.
    void Remove(CKvGlyph* child);
    void Remove(std::list<CKvGlyph*>::iterator it);
    // Appends all descendants in post-order: a composite child's descendants before the child itself.
    void GetChildren(std::list<CKvGlyph*>& descendants) const;

    const std::list<CKvGlyph*>& GetChildList() const { return m_Children; }
    std::list<CKvGlyph*>& GetChildList() { return m_Children; }
    std::size_t GetChildCount() const { return m_Children.size(); }

protected:
    // Draws the glyphs of a source in order, keeping the device font in step (the chapter draws its side
    // lists through this).
    void DrawGlyphs(const std::list<CKvGlyph*>& glyphs, IKvGiDevice* device);

    std::list<CKvGlyph*> m_Children;
};
