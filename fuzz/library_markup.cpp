// Runs arbitrary UTF-16 text (the bytes taken two by two, little-endian) through the library markup reader,
// writes the tree back, and reads and writes the result once more: the second writing must give the first
// again, so that whatever the reader made of the input, its markup then stays. Texts are the test tree of the
// glyph engine (fixed-metric glyphs, the library's composites of the kinds that carry their fields, so that
// the writer writes them back) with the test font library installed.
#include "src/markup/CTxt_Parser.h"
#include "tests/support/lib/KvTestFontLib.h"
#include "tests/support/lib/KvTestKindText.h"

#include <cstdint>
#include <string>

namespace {

// Reading is linear, so that long inputs (the torture cases the dictionary's repeated pieces build) run in
// bounded time; the bound keeps each run short.
constexpr std::size_t kMaxUnits = 1 << 15;

std::u16string ReadThenWrite(const std::u16string& markup) {
    KvTestKindTree tree;
    CTxt_Parser parser;
    parser.GenFromNorvFormatStr(markup, &tree.Text(), 0, nullptr);
    std::u16string written;
    parser.GetNorvFormatStr(&tree.Chapter(), written, nullptr);
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static KvTestFontLibScope fonts;
    std::u16string markup;
    for (std::size_t i = 0; i + 1 < size && markup.size() < kMaxUnits; i += 2)
        markup += static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    const std::u16string once = ReadThenWrite(markup);
    if (ReadThenWrite(once) != once)
        __builtin_trap();
    return 0;
}
