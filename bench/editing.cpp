// The in-place editor: the clipboard's library markup pasted at the caret of a text in edit state, from a
// few words to pages of them, in one paragraph and in many, on the tests' fonts, reported as characters per
// second. The text is made and put in edit state outside the measured time.
#include "host/idl/IKvTxtStyle.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DllExports.h"
#include "src/entity/CKvDbText.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/layout/CKvGlyphSelection.h"
#include "tests/support/ClipboardText.h"
#include "tests/support/HostFixture.h"
#include "tests/support/lib/KvTestFontFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// The number of characters pasted, and whether they are words in one paragraph (0) or with a paragraph
// break after every 120 characters (1).
void BM_PasteIntoEditedText(benchmark::State& state) {
    KvTestHost host;
    KvTestFontFolder fonts;
    CComPtr<IKvFontLib> fontLib = KvCreateTestFontLib(fonts);
    DWORD server = 0;
    CoRegisterInprocServer(&DllGetClassObject, &server);
    CComPtr<IKvTxtStyle> style = host.Db<IKvTxtStyle>(DoTxtStyle);
    style->put_EFontName(CComBSTR(u"DejaVu Sans"));
    style->put_CFontName(CComBSTR(u"WenQuanYi Micro Hei"));

    std::u16string clipboard;
    for (std::size_t paragraph = 0; clipboard.size() < static_cast<std::size_t>(state.range(0));
         ++paragraph) {
        if (paragraph > 0 && state.range(1) != 0)
            clipboard += u"\\P";
        for (int word = 0; word < 20; ++word)
            clipboard += u"drill ";
    }
    clipboard.resize(static_cast<std::size_t>(state.range(0)));
    KvPutClipboardText(clipboard);

    for (auto _ : state) {
        state.PauseTiming();
        CComPtr<IKvDbText> text = host.Db<IKvDbText>(DoDbText);
        text->SetTxtStyle(style);
        text->SetTextHeight(3.5);
        text->SetAreaWidth(150.0);
        text->GenFromNorvFormatStr(CComBSTR(u"Note: "), 0);
        text->SetEditState(1);
        CKvGlyphSelection& selection = *static_cast<CKvDbText*>(text.p)->Root()->GetSelection();
        state.ResumeTiming();
        benchmark::DoNotOptimize(selection.Paste());
        state.PauseTiming();
        CComBSTR markup;
        text->GetNorvFormatStr(&markup);
        if (markup.Length() < clipboard.size()) {
            state.SkipWithError("the paste left characters out");
            break;
        }
        text.Release();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetLabel(state.range(1) != 0 ? "paragraphs" : "one paragraph");
    style.Release();
    fontLib.Release();
    CoRevokeInprocServer(server);
}
BENCHMARK(BM_PasteIntoEditedText)
    ->ArgsProduct({{64, 256, 1024, 4096, 16384}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

} // namespace
