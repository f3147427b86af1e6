// Runs arbitrary bytes as an editing session (each byte one unit of the session script: keys, commands,
// composites, range changes and mouse events at the points the following bytes give) on a text of the glyph
// engine's test tree, from an empty clipboard, then writes the tree as library markup: reading that back and
// writing it must give it again, so that no session leaves a tree the writer cannot write.
#include "platform/win/Clipboard.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/markup/CTxt_Parser.h"
#include "tests/support/lib/KvEditSession.h"
#include "tests/support/lib/KvTestFontLib.h"
#include "tests/support/lib/KvTestTree.h"

#include <cstdint>
#include <string>

namespace {

// Every step lays the text out, so sessions are kept short.
constexpr std::size_t kMaxSteps = 256;
// Select All, Copy and Paste double the text, so that a short script could make it of any size: pastes
// beyond these do nothing.
constexpr std::size_t kMaxPastes = 8;

std::u16string ReadThenWrite(const std::u16string& markup) {
    KvTestTree tree;
    tree.Chapter().SetTxtHeight(5.0);
    tree.Chapter().SetEditState(false);
    CTxt_Parser parser;
    parser.GenFromNorvFormatStr(markup, &tree.Text(), 0, nullptr);
    std::u16string written;
    parser.GetNorvFormatStr(&tree.Chapter(), written, nullptr);
    return written;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static KvTestFontLibScope fonts;
    // Each input starts from an empty clipboard: what an earlier one copied would make this one's pastes
    // depend on the order of the inputs, and copies of copies grow without bound.
    ClipboardResetForTests();
    std::u16string script;
    std::size_t pastes = 0;
    for (std::size_t i = 0; i < size && script.size() < kMaxSteps; ++i) {
        const char16_t unit = static_cast<char16_t>(data[i]);
        // A unit that names no step stands in for a paste over the limit.
        script += unit == u'P' && ++pastes > kMaxPastes ? u'\0' : unit;
    }
    std::u16string written;
    {
        KvTestTree tree;
        tree.Chapter().SetTxtHeight(5.0);
        tree.Chapter().SetEditState(true);
        tree.Chapter().SetEditorHeight(40.0);
        tree.Text().m_dAreaWidth = 40.0;
        KvRunEditSession(*tree.Chapter().GetSelection(), script, false);
        CTxt_Parser parser;
        int result[2] = {0, 0};
        parser.GetNorvFormatStr(&tree.Chapter(), written, result);
        if (result[0] != 1)
            __builtin_trap();
    }
    const std::u16string again = ReadThenWrite(written);
    if (ReadThenWrite(again) != again)
        __builtin_trap();
    return 0;
}
