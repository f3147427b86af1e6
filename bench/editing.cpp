// The in-place editor, on the tests' fonts, from a few words to pages of them, in one paragraph and in many:
// the clipboard's library markup pasted at the caret of a text in edit state, at the end of a short text and
// in the middle of a long one, and a new font given to the whole of a text selected; reported as characters
// per second. The text is made and put in edit state outside the measured time.
#include "bench/KvBenchTextHost.h"
#include "platform/com/CComVariant.h"
#include "src/entity/CKvDbText.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/layout/CKvGlyphSelection.h"
#include "tests/support/ClipboardText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The editor's texts, on the tests' text host.
class KvEditingBench {
public:
    // A text of 3.5 in a column 150 wide, read from the markup and put in edit state.
    CComPtr<IKvDbText> EditedText(const std::u16string& i_Markup) const {
        CComPtr<IKvDbText> text = m_text.Host().Db<IKvDbText>(DoDbText);
        text->SetTxtStyle(m_text.Style());
        text->SetTextHeight(3.5);
        text->SetAreaWidth(150.0);
        text->GenFromNorvFormatStr(CComBSTR(static_cast<int>(i_Markup.size()), i_Markup.c_str()), 0);
        text->SetEditState(1);
        return text;
    }

private:
    KvBenchTextHost m_text;
};

CKvGlyphSelection& SelectionOf(IKvDbText* i_ipText) {
    return *static_cast<CKvDbText*>(i_ipText)->Root()->GetSelection();
}

// Words of the given length in all, in one paragraph or with a paragraph break after every 120 characters.
std::u16string Words(std::size_t i_nLength, bool i_bParagraphs) {
    std::u16string words;
    for (std::size_t paragraph = 0; words.size() < i_nLength; ++paragraph) {
        if (paragraph > 0 && i_bParagraphs)
            words += u"\\P";
        for (int word = 0; word < 20; ++word)
            words += u"drill ";
    }
    words.resize(i_nLength);
    return words;
}

// Rounds of one edit: each makes the text from the markup and prepares its selection outside the measured
// time, measures the edit, and fails the benchmark when the markup written afterwards is shorter than given.
template <class Prepare, class Edit>
void EditRounds(benchmark::State& state, const std::u16string& i_Markup, Prepare&& i_Prepare, Edit&& i_Edit,
                std::size_t i_nMinLength) {
    const KvEditingBench bench;
    for (auto _ : state) {
        state.PauseTiming();
        CComPtr<IKvDbText> text = bench.EditedText(i_Markup);
        CKvGlyphSelection& selection = SelectionOf(text);
        i_Prepare(selection);
        state.ResumeTiming();
        i_Edit(selection);
        state.PauseTiming();
        CComBSTR markup;
        text->GetNorvFormatStr(&markup);
        if (markup.Length() < i_nMinLength) {
            state.SkipWithError("the edit left characters out");
            break;
        }
        text.Release();
        state.ResumeTiming();
    }
    state.SetLabel(state.range(1) != 0 ? "paragraphs" : "one paragraph");
}

void Paste(CKvGlyphSelection& io_Selection) {
    benchmark::DoNotOptimize(io_Selection.Paste());
}

// The number of characters pasted, and whether they are in one paragraph (0) or many (1).
void BM_PasteIntoEditedText(benchmark::State& state) {
    const std::u16string clipboard = Words(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    KvPutClipboardText(clipboard);
    EditRounds(
        state, u"Note: ", [](CKvGlyphSelection&) {}, Paste, clipboard.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PasteIntoEditedText)
    ->ArgsProduct({{64, 256, 1024, 4096, 16384}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// The number of characters of the text, all selected and given another Western font, and whether they are
// in one paragraph (0) or many (1).
void BM_NewFontForSelectedText(benchmark::State& state) {
    const std::u16string words = Words(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    const CComVariant font(u"DejaVu Serif");
    EditRounds(
        state, words, [](CKvGlyphSelection& io_Selection) { io_Selection.SelectAll(); },
        [&font](CKvGlyphSelection& io_Selection) { io_Selection.UpdateforChange(GAID_EFONTNAME, font); },
        words.size());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NewFontForSelectedText)
    ->ArgsProduct({{64, 256, 1024, 4096, 16384}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

// A kilobyte of words pasted into the middle of a text of the given number of characters, in one paragraph
// (0) or many (1).
void BM_PasteIntoLongText(benchmark::State& state) {
    const std::u16string clipboard = Words(1024, state.range(1) != 0);
    KvPutClipboardText(clipboard);
    const std::u16string words = Words(static_cast<std::size_t>(state.range(0)), state.range(1) != 0);
    const auto middle = [&state](CKvGlyphSelection& io_Selection) {
        io_Selection.SelectAll();
        io_Selection.MoveLeft(0, SELTYPE_IP);
        for (std::int64_t i = 0; i < state.range(0) / 2; ++i)
            io_Selection.MoveRight(0, SELTYPE_IP);
    };
    EditRounds(state, words, middle, Paste, words.size() + clipboard.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(clipboard.size()));
}
BENCHMARK(BM_PasteIntoLongText)->ArgsProduct({{1024, 4096, 16384}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace
