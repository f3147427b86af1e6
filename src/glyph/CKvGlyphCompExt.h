// CKvGlyphCompExt, the container that a compositor lays out: the base of the chapter and the paragraph,
// adding the line width available for rows and the compositor of the node.
//
// The node does not own its compositor in the sense of destroying it with itself: the destructor destroys
// none. SetCompositor with another compositor destroys the one held, as the original does; the chapter, whose
// paragraphs share one compositor, clears their field first (it is a friend for that).
#pragma once

#include "src/glyph/CKvGlyphComp.h"

class CKvCompositor;

class CKvGlyphCompExt : public CKvGlyphComp {
public:
    static constexpr unsigned kGlyphKind = GLYPHKIND_COMPEXT;
    CKvGlyphCompExt() : CKvGlyphComp(kGlyphKind) {}
    CKvGlyphCompExt(const CKvGlyphCompExt& other) = default;
    CKvGlyphCompExt& operator=(const CKvGlyphCompExt& other) = default;
    ~CKvGlyphCompExt() override = default;

    // Sets the parent and copies the parent's line width when the parent is a CKvGlyphCompExt.
    void SetParent(CKvGlyph* parent) override;

    // Merges runs of like characters into string glyphs (CKvGlyphUniteMaj), and splits them back.
    virtual void UniteGlyph();
    virtual void SplitStringGlyph();

    CKvCompositor* GetCompositor() const { return m_pCompositor; }
    // Nothing when it is the current one; otherwise destroys the current compositor and stores the new one.
    void SetCompositor(CKvCompositor* compositor);
    void SetLineWidth(const double& width) { m_dLineWidth = width; }
    void GetLineWidth(double& width) const { width = m_dLineWidth; }
    double GetLineWidth() const { return m_dLineWidth; }

protected:
    // For a derived class: its kind bits, to which this class adds its own.
    explicit CKvGlyphCompExt(unsigned kinds) : CKvGlyphComp(kinds | kGlyphKind) {}
    double m_dLineWidth = 0.0;
    CKvCompositor* m_pCompositor = nullptr;

    friend class CKvGlyphCompChapter;
};
