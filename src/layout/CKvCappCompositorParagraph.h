// CKvCappCompositorParagraph, the process-planning paragraph compositor, the paragraph compositor the chapter
// creates when none was given and the text asks for this layout.
//
// Its layout is built with the layout compositors. Until then its paragraph Compose lays nothing out: it
// changes neither the paragraph nor its vectors and returns false.
#pragma once

#include "src/layout/CKvCompositor.h"

#include <vector>

class CKvGlyph;

class CKvCappCompositorParagraph : public CKvCompositor {
public:
    CKvCappCompositorParagraph() = default;
    CKvCappCompositorParagraph(const CKvCappCompositorParagraph&) = default;
    CKvCappCompositorParagraph& operator=(const CKvCappCompositorParagraph&) = default;
    ~CKvCappCompositorParagraph() override = default;

    using CKvCompositor::Compose;
    virtual bool Compose(CKvGlyphCompExt* paragraph, std::vector<CKvGlyph*>& rowStarts,
                         std::vector<CKvGlyph*>& rowEnds);
};
