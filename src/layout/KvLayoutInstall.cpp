// What the layout folder gives the glyph model: the compositor factories of both compositor kinds and the
// maker of a chapter's selection, installed while the library loads (as the COM classes register
// themselves), so that every chapter lays itself out and is edited through them.
#include "src/glyph/CKvCompositorFactory.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/layout/CKvCappCompositorChapter.h"
#include "src/layout/CKvCappCompositorParagraph.h"
#include "src/layout/CKvCompositorParagraph.h"
#include "src/layout/CKvCompositorParagraphVer.h"
#include "src/layout/CKvGlyphSelection.h"

#include <memory>

namespace {

// The line-break and line-spacing rules of the default kind: no chapter compositor of its own, a
// horizontal or vertical paragraph compositor.
class CKvPlainCompositorFactory final : public CKvCompositorFactory {
public:
    std::unique_ptr<CKvCompositor> MakeChapterCompositor() const override { return nullptr; }
    std::unique_ptr<CKvCompositor> MakeParagraphCompositor(bool vertical) const override {
        if (vertical)
            return std::make_unique<CKvCompositorParagraphVer>();
        return std::make_unique<CKvCompositorParagraph>();
    }
};

// The process-planning compositors, written horizontally only.
class CKvCappCompositorFactory final : public CKvCompositorFactory {
public:
    std::unique_ptr<CKvCompositor> MakeChapterCompositor() const override {
        return std::make_unique<CKvCappCompositorChapter>();
    }
    std::unique_ptr<CKvCompositor> MakeParagraphCompositor(bool) const override {
        return std::make_unique<CKvCappCompositorParagraph>();
    }
};

std::unique_ptr<CKvChapterSelection> MakeSelection(CKvGlyphCompChapter* chapter) {
    return std::make_unique<CKvGlyphSelection>(chapter);
}

bool InstallLayout() {
    static const CKvPlainCompositorFactory plain;
    static const CKvCappCompositorFactory capp;
    CKvCompositorFactory::Install(COMPOSITOR_ACAD, &plain);
    CKvCompositorFactory::Install(COMPOSITOR_CAPP, &capp);
    CKvChapterSelection::InstallMaker(&MakeSelection);
    return true;
}

[[maybe_unused]] const bool kLayoutInstalled = InstallLayout();

} // namespace
