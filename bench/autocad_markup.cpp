// Reading and writing the AutoCAD-style markup: 1 MB (UTF-16) of AutoCAD markup in texts of 1 KB each
// (characters, Chinese characters, groups with heights, colours, fonts, widths, slants and tracking,
// paragraph breaks, special characters and stacks) read into glyph trees and written back as AutoCAD markup.
// Beside it, the same texts in library markup (as the AutoCAD texts read become) read and written back, so
// that the two dialects compare at the same size. Reports the markup read per second.
#include "src/markup/CTxt_Parser.h"
#include "tests/support/lib/KvTestFontLib.h"
#include "tests/support/lib/KvTestTree.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr std::size_t kTotalBytes = 1 << 20;
constexpr std::size_t kTextBytes = 1024;

// About 250 units, repeated to make a text of 1 KB.
const std::u16string kPiece =
    u"Shaft %%c25{\\H0.7x;\\C1;(ground)} to drawing \\H0.7x;\\S+0.021^-0.008;\\H1.42857x; and fit H7/g6.\\P"
    u"{\\Ftxt|c0;\\W0.8;NOTE:} surface {\\L\\Q15;finished} after heat treatment, 58-62 HRC.\\P"
    u"\u6280\u672F\u8981\u6C42{\\H1.5x;\\c1193046;\u672A\u6CE8\u5706\u89D2R2} %%d %%p0.05 \\S1/2; "
    u"{\\fArial|b1|i0|c0|p34;\\T1.2;Bold spaced} end.\\P";

std::u16string Text() {
    std::u16string text;
    while ((text.size() + kPiece.size()) * sizeof(char16_t) <= kTextBytes)
        text += kPiece;
    text.append(kTextBytes / sizeof(char16_t) - text.size(), u'.');
    return text;
}

struct Tree {
    Tree() {
        tree.Chapter().SetTxtHeight(5.0);
        tree.Chapter().SetEditState(false);
    }
    KvTestTree tree;
};

void Report(benchmark::State& state, std::size_t bytesPerRound) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytesPerRound));
}

void BM_AutoCadMarkupReadWrite(benchmark::State& state) {
    KvTestFontLibScope fonts;
    const std::u16string markup = Text();
    const std::size_t count = kTotalBytes / kTextBytes;
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            Tree text;
            CTxt_Parser parser;
            parser.GenFromAutoCadFormatStr(markup, 0, &text.tree.Text(), nullptr);
            std::u16string written;
            parser.GetAutoCadFormatStr(&text.tree.Chapter(), written, nullptr);
            benchmark::DoNotOptimize(written.data());
        }
    }
    Report(state, count * kTextBytes);
}
BENCHMARK(BM_AutoCadMarkupReadWrite)->Unit(benchmark::kMillisecond);

void BM_SameTextsAsLibraryMarkup(benchmark::State& state) {
    KvTestFontLibScope fonts;
    std::u16string markup;
    {
        Tree text;
        CTxt_Parser parser;
        parser.GenFromAutoCadFormatStr(Text(), 0, &text.tree.Text(), nullptr);
        parser.GetNorvFormatStr(&text.tree.Chapter(), markup, nullptr);
    }
    const std::size_t count = kTotalBytes / kTextBytes;
    for (auto _ : state) {
        for (std::size_t i = 0; i < count; ++i) {
            Tree text;
            CTxt_Parser parser;
            parser.GenFromNorvFormatStr(markup, &text.tree.Text(), 0, nullptr);
            std::u16string written;
            parser.GetNorvFormatStr(&text.tree.Chapter(), written, nullptr);
            benchmark::DoNotOptimize(written.data());
        }
    }
    Report(state, count * markup.size() * sizeof(char16_t));
}
BENCHMARK(BM_SameTextsAsLibraryMarkup)->Unit(benchmark::kMillisecond);

} // namespace
