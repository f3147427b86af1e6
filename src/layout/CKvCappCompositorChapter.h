// CKvCappCompositorChapter, the process-planning chapter compositor, which the chapter creates for itself
// when its compositor flag is 3 and none was given.
//
// Its layout is built with the layout compositors. Until then it runs only the base Compose (it remembers the
// chapter) and moves nothing.
#pragma once

#include "src/layout/CKvCompositor.h"

class CKvCappCompositorChapter : public CKvCompositor {
public:
    CKvCappCompositorChapter() = default;
    CKvCappCompositorChapter(const CKvCappCompositorChapter&) = default;
    CKvCappCompositorChapter& operator=(const CKvCappCompositorChapter&) = default;
    ~CKvCappCompositorChapter() override = default;
};
