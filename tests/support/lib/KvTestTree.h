// A text for the glyph engine's tests: a root chapter owned by a test double of its text entity (KvTestText),
// laid out by the compositor doubles (or the compositors given), with helpers that build paragraphs and
// fixed-metric character glyphs by hand. Text height 2.5, paper scale 1, fonts "Arial" (E) and "SimSun" (C);
// the chapter is in edit state, so that attributes always resolve by walking the text.
#pragma once

#include "src/glyph/CKvCharGlyph.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "tests/support/lib/KvTestCompositor.h"
#include "tests/support/lib/KvTestText.h"

#include <string_view>

class KvTestTree {
public:
    static constexpr double kTextHeight = 2.5;

    KvTestTree();
    // A tree laid out by the given compositors, which the caller keeps alive longer than the tree.
    KvTestTree(CKvCompositor* chapterCompositor, CKvCompositor* paragraphCompositor);
    KvTestTree(const KvTestTree&) = delete;
    KvTestTree& operator=(const KvTestTree&) = delete;
    ~KvTestTree();

    CKvGlyphCompChapter& Chapter() { return *m_pChapter; }
    KvTestText& Text() { return *m_pText; }

    // A new paragraph at the end of the chapter.
    CKvGlyphCompParagraph* AddParagraph();
    // A character glyph at the end of the paragraph: height h, advance and width h / 2, base ratio 0.75.
    CKvCharGlyph* AddChar(CKvGlyphCompParagraph* paragraph, char16_t code, double height = kTextHeight);
    // A paragraph holding one character glyph per character.
    CKvGlyphCompParagraph* AddLine(std::u16string_view text);
    // The i-th child (from 0) of the i-th paragraph.
    CKvGlyphCompParagraph* Paragraph(std::size_t index);
    CKvGlyph* Glyph(std::size_t paragraph, std::size_t index);
    // Lays the whole text out (each paragraph, then the chapter).
    void Layout();

private:
    KvTestParagraphCompositor m_ParagraphCompositor;
    KvTestChapterCompositor m_ChapterCompositor;
    KvTestText* m_pText = nullptr;
    CKvGlyphCompChapter* m_pChapter = nullptr;
};
