// CKvSelectionMarkup, the library markup as the editor uses it: the range's text writes its composite
// characters in it and the paste reads the clipboard's text through it. The markup folder, which stands
// above the editor, implements it and installs it while the library loads; without one (the editor built
// without the markup) a composite character has no text and a paste reads nothing.
#pragma once

#include <string>

class CKvGlyph;
class CKvGlyphCompChapter;

class CKvSelectionMarkup {
public:
    CKvSelectionMarkup() = default;
    CKvSelectionMarkup(const CKvSelectionMarkup&) = delete;
    CKvSelectionMarkup& operator=(const CKvSelectionMarkup&) = delete;
    virtual ~CKvSelectionMarkup() = default;

    // Appends the library markup of one glyph.
    virtual void AppendGlyph(CKvGlyph* glyph, std::u16string& text) const = 0;
    // Reads the library markup into the chapter at its selection, as typed.
    virtual void Read(const std::u16string& markup, CKvGlyphCompChapter* chapter) const = 0;

    // The markup from now on (it stays its installer's); null takes it away.
    static void Install(const CKvSelectionMarkup* markup);
    // The installed markup; null when there is none.
    static const CKvSelectionMarkup* Installed();
};
