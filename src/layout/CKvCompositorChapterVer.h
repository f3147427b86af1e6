// CKvCompositorChapterVer, the vertical chapter compositor of texts written from top to bottom, whose
// paragraphs run from right to left.
//
// Its layout is built with the vertical paragraph compositor. Until then it runs only the base Compose (it
// remembers the chapter) and moves nothing.
#pragma once

#include "src/layout/CKvCompositor.h"

class CKvCompositorChapterVer : public CKvCompositor {
public:
    CKvCompositorChapterVer() = default;
    CKvCompositorChapterVer(const CKvCompositorChapterVer&) = default;
    CKvCompositorChapterVer& operator=(const CKvCompositorChapterVer&) = default;
    ~CKvCompositorChapterVer() override = default;
};
