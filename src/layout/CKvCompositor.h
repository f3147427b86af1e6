// CKvCompositor, the base of every compositor: the object that a chapter or paragraph node holds and calls to
// lay itself out. The chapter calls Compose when it is repaired.
//
// The base holds the node it composed last. The layout compositors derive from it; until they are built, a
// chapter laid out through a bare compositor stays where it is.
#pragma once

class CKvGlyphCompExt;

class CKvCompositor {
public:
    CKvCompositor() = default;
    CKvCompositor(const CKvCompositor&) = default;
    CKvCompositor& operator=(const CKvCompositor&) = default;
    virtual ~CKvCompositor() = default;

    // False, changing nothing, when the node's line width is negative; otherwise remembers the node and
    // returns true. Every derived layout runs this first.
    virtual bool Compose(CKvGlyphCompExt* glyph);

    CKvGlyphCompExt* GetComposedGlyph() const { return m_pComposedGlyph; }

protected:
    CKvGlyphCompExt* m_pComposedGlyph = nullptr;
};
