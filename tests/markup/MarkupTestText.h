// A text for the markup and editor tests: a test tree (KvTestTree) of text height 5 whose chapter is not in
// edit state, so that typing lays nothing out, with the host's factory and the test font library installed;
// the font library also knows the TrueType font "Mono|{%}^\", whose name needs every escape.
// It reads and writes library markup through the front end and shows its tree as plain strings.
//
// The composite creators of its text double record each composite as the markup the writer makes of the
// creator's arguments (WriteDeviation ... WriteSpecial), so that a composite code can be followed from
// markup through its record back to markup.
#pragma once

#include "src/layout/CKvGlyphSelection.h"
#include "tests/support/lib/KvTestFactory.h"
#include "tests/support/lib/KvTestFontLib.h"
#include "tests/support/lib/KvTestTree.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class MarkupCaptureText;

class MarkupTestText {
public:
    static constexpr double kHeight = 5.0;

    MarkupTestText();
    ~MarkupTestText();
    MarkupTestText(const MarkupTestText&) = delete;
    MarkupTestText& operator=(const MarkupTestText&) = delete;

    CKvGlyphCompChapter& Chapter() { return m_Tree.Chapter(); }
    CKvGlyphSelection& Selection() { return *m_Tree.Chapter().GetSelection(); }
    KvTestTree& Tree() { return m_Tree; }
    KvTestFontLib& Fonts() { return m_Fonts.Lib(); }
    // The glyph (from 0) of a paragraph (from 0), and a paragraph node.
    CKvGlyph* Glyph(std::size_t paragraph, std::size_t index) { return m_Tree.Glyph(paragraph, index); }
    CKvGlyphCompParagraph* Paragraph(std::size_t index) { return m_Tree.Paragraph(index); }

    // Reads library markup into the tree; the result pair through o_piPair when given.
    bool Read(std::u16string_view markup, int* o_piPair = nullptr);
    // The tree written as library markup.
    std::u16string Write(int* o_piPair = nullptr);
    // The characters of each paragraph, "/" between paragraphs, "#" for a glyph that is no character.
    std::u16string Plain();
    // The effective height of every glyph, in reading order.
    std::vector<double> Heights();
    // The markup of each composite the text's creators were asked for, in order.
    const std::vector<std::u16string>& Composites() const;
    // The creator calls of the text double whose method name starts with the prefix.
    std::vector<std::string> Calls(std::string_view prefix) const;

private:
    KvTestFactoryScope m_Factory;
    KvTestFontLibScope m_Fonts;
    KvTestTree m_Tree;
    MarkupCaptureText* m_pText = nullptr;
};

// The characters of each paragraph of a chapter, "/" between paragraphs, "#" for a glyph that is no
// character.
std::u16string PlainOf(CKvGlyphCompChapter& chapter);

// The markup as gtest prints it.
inline std::string Narrow(std::u16string_view text) {
    return ::testing::PrintToString(std::u16string(text));
}
// Reads the markup into a new text and writes it: the output must be the expected string, and reading that
// into another new text must write it again unchanged.
::testing::AssertionResult RoundTrips(std::u16string_view markup, std::u16string_view expected);
inline ::testing::AssertionResult RoundTrips(std::u16string_view markup) {
    return RoundTrips(markup, markup);
}
