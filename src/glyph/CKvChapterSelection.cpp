#include "src/glyph/CKvChapterSelection.h"

namespace {

// A function's own static, so that a maker installed while the library loads finds it made.
CKvChapterSelection::Maker& InstalledMaker() {
    static CKvChapterSelection::Maker maker = nullptr;
    return maker;
}

} // namespace

void CKvChapterSelection::InstallMaker(Maker maker) {
    InstalledMaker() = maker;
}

std::unique_ptr<CKvChapterSelection> CKvChapterSelection::Create(CKvGlyphCompChapter* chapter) {
    const Maker maker = InstalledMaker();
    return maker != nullptr ? maker(chapter) : nullptr;
}
