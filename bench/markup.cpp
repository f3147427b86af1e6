// Reading and writing the library markup: 1 MB (UTF-16) of mixed markup in texts of a few hundred units each
// (characters, Chinese characters, attribute groups, fonts, colours, paragraph breaks, special characters and
// composite codes) read into glyph trees and written back. Reports the markup read per second.
#include "src/markup/CTxt_Parser.h"
#include "tests/support/lib/KvTestFontLib.h"
#include "tests/support/lib/KvTestTree.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr std::size_t kTotalBytes = 1 << 20;

// One text of the mix, about 240 units.
const std::u16string kText =
    u"Shaft %c25{\\H0.7x;\\C1;(ground)} to drawing \\D\\H0.7x;+0.021^-0.008|a; and fit H7/g6.\\P"
    u"{\\Ftxt.shx;\\W0.8;NOTE:} surface {\\L\\Q15;finished} after heat treatment, 58%%-62%% HRC.\\P"
    u"\u6280\u672F\u8981\u6C42{\\H1.5x;\\c1193046;\u672A\u6CE8\u5706\u89D2R2} %d %p0.05 \\S2^1; "
    u"{\\fArial|b1|i0;\\T0.2;Bold spaced} %@A%1%b end.";

std::vector<std::u16string> Texts() {
    std::vector<std::u16string> texts;
    for (std::size_t bytes = 0; bytes < kTotalBytes; bytes += kText.size() * sizeof(char16_t))
        texts.push_back(kText);
    return texts;
}

void BM_LibraryMarkupReadWrite(benchmark::State& state) {
    KvTestFontLibScope fonts;
    const std::vector<std::u16string> texts = Texts();
    std::size_t bytes = 0;
    for (const std::u16string& text : texts)
        bytes += text.size() * sizeof(char16_t);
    for (auto _ : state) {
        for (const std::u16string& markup : texts) {
            KvTestTree tree;
            tree.Chapter().SetTxtHeight(5.0);
            tree.Chapter().SetEditState(false);
            CTxt_Parser parser;
            parser.GenFromNorvFormatStr(markup, &tree.Text(), 0, nullptr);
            std::u16string written;
            parser.GetNorvFormatStr(&tree.Chapter(), written, nullptr);
            benchmark::DoNotOptimize(written.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_LibraryMarkupReadWrite)->Unit(benchmark::kMillisecond);

} // namespace
