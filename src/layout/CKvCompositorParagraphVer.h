// CKvCompositorParagraphVer, the vertical paragraph compositor, the paragraph compositor the chapter creates
// when none was given and the text asks for this layout.
//
// Its layout is built with the layout compositors. Until then its paragraph Compose lays nothing out: it
// changes neither the paragraph nor its vectors and returns false.
#pragma once

#include "src/layout/CKvCompositor.h"

#include <vector>

class CKvGlyph;

class CKvCompositorParagraphVer : public CKvCompositor {
public:
    CKvCompositorParagraphVer() = default;
    CKvCompositorParagraphVer(const CKvCompositorParagraphVer&) = default;
    CKvCompositorParagraphVer& operator=(const CKvCompositorParagraphVer&) = default;
    ~CKvCompositorParagraphVer() override = default;

    using CKvCompositor::Compose;
    virtual bool Compose(CKvGlyphCompExt* paragraph, std::vector<CKvGlyph*>& rowStarts,
                         std::vector<CKvGlyph*>& rowEnds);
};
