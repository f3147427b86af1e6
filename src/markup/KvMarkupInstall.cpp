// What the markup folder gives the editor below it: the library markup for the range's text and the paste,
// installed while the library loads (as the COM classes register themselves).
#include "src/layout/CKvSelectionMarkup.h"
#include "src/markup/CNyrTxtParser.h"

namespace {

class CKvLibrarySelectionMarkup final : public CKvSelectionMarkup {
public:
    void AppendGlyph(CKvGlyph* glyph, std::u16string& text) const override {
        CNyrTxtParser writer;
        writer.SetCurGlyph(glyph);
        writer.WriteGlyph();
        text += writer.GetOutput();
    }
    void Read(const std::u16string& markup, CKvGlyphCompChapter* chapter) const override {
        CNyrTxtParser reader;
        reader.SetSource(markup, chapter);
        reader.ParseLoop();
    }
};

bool InstallMarkup() {
    static const CKvLibrarySelectionMarkup library;
    CKvSelectionMarkup::Install(&library);
    return true;
}

[[maybe_unused]] const bool kMarkupInstalled = InstallMarkup();

} // namespace
