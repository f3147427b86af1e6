// Runs arbitrary UTF-16 text (the bytes taken two by two, little-endian) through the old markup reader,
// writes the tree back, and reads and writes the result again: once the reader has read what the writer
// wrote, the markup stays. One round more than for the library markup, because the old markup's writer
// writes a deviation of two equal values ("+0" over "0") in a form that the reader takes for the plus-minus
// sign and the value, which then stay. The text's fractions, deviations, super/subscripts and tolerances are
// glyphs with their fields, and its chapter has a frame width, so that paragraph breaks are kept.
#include "src/markup/CTxt_Parser.h"
#include "tests/support/lib/KvTestFontLib.h"
#include "tests/support/lib/KvTestKindText.h"

#include <cstdint>
#include <string>

namespace {

// Typing resolves attributes from the text's start, so long inputs cost more than they find.
constexpr std::size_t kMaxUnits = 1024;

std::u16string ReadThenWrite(const std::u16string& markup) {
    KvTestKindTree tree;
    tree.Chapter().SetAreaWidth(50.0);
    CTxt_Parser parser;
    parser.GenFromOyrFormatStr(markup, &tree.Text(), nullptr);
    std::u16string written;
    parser.GetOyrFormatStr(&tree.Chapter(), written, nullptr);
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static KvTestFontLibScope fonts;
    std::u16string markup;
    for (std::size_t i = 0; i + 1 < size && markup.size() < kMaxUnits; i += 2)
        markup += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    const std::u16string twice = ReadThenWrite(ReadThenWrite(markup));
    if (ReadThenWrite(twice) != twice)
        __builtin_trap();
    return 0;
}
