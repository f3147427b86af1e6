// Runs arbitrary UTF-16 text (the bytes taken two by two, little-endian) through the AutoCAD-style markup
// reader, as a single-line text or as a text box by the first byte, and writes the tree back as AutoCAD
// markup, as library markup and as plain content; the AutoCAD markup written is read and written once more.
// Texts are the test tree of the glyph engine (fixed-metric glyphs, composites of every kind) with the test
// font library installed.
#include "src/markup/CTxt_Parser.h"
#include "tests/support/lib/KvTestFontLib.h"
#include "tests/support/lib/KvTestTree.h"

#include <cstdint>
#include <string>

namespace {

// Typing resolves attributes from the text's start, so long inputs cost more than they find.
constexpr std::size_t kMaxUnits = 1024;

std::u16string ReadThenWrite(const std::u16string& markup, int area) {
    KvTestTree tree;
    tree.Chapter().SetTxtHeight(5.0);
    tree.Chapter().SetEditState(false);
    tree.Text().m_dRowHeight = 6.0;
    CTxt_Parser parser;
    parser.GenFromAutoCadFormatStr(markup, area, &tree.Text(), nullptr);
    std::u16string written;
    parser.GetAutoCadFormatStr(&tree.Chapter(), written, nullptr);
    std::u16string library;
    parser.GetNorvFormatStr(&tree.Chapter(), library, nullptr);
    std::u16string plain;
    parser.GetNonFormatGontents(&tree.Chapter(), plain, nullptr);
    // No code lets a NUL into what is stored.
    if (written.find(u'\0') != std::u16string::npos || library.find(u'\0') != std::u16string::npos)
        __builtin_trap();
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static KvTestFontLibScope fonts;
    if (size == 0)
        return 0;
    const int area = data[0] & 1;
    std::u16string markup;
    for (std::size_t i = 1; i + 1 < size && markup.size() < kMaxUnits; i += 2)
        markup += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    ReadThenWrite(ReadThenWrite(markup, area), area);
    return 0;
}
