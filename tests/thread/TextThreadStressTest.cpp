// Several threads working with texts at once, as the apartments of one host do: each thread makes its own
// texts, fills, generates, merges, draws, saves and loads them, all of them sharing the one font library, the
// engine's current fonts and shape-font state, and the library's process-wide lists. Two threads crashed
// within a second before the library kept that state under its lock; run under ThreadSanitizer in CI.
#include "tests/entity/TextFixture.h"

#include "host/gi/CKvRecordingDevice.h"
#include "tests/support/DeviceTrace.h"

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

class TextThreadStressTest : public KvTextTest {};

constexpr int kThreads = 8;
constexpr int kRounds = 6;

// Markup of several kinds: TrueType runs, shape-font runs, composites.
const char16_t* const kMarkups[] = {
    u"Thread text 12.5 \u4E2D\u6587",
    u"{\\Fiso9.fnt;ab 0.25\\F^norvdx.fnt;\u4E2D}c",
    u"x\\S2^3;y \\V\\H0.5x;1^22|a;",
    u"20\\D\\H0.5x;+0.02^-0.01|a; mm",
};

TEST_F(TextThreadStressTest, EightThreadsFillGenerateDrawSaveAndLoadTheirOwnTexts) {
    // The expected record of each markup, made on this thread before the others start.
    std::vector<std::vector<BYTE>> expected;
    for (const char16_t* markup : kMarkups) {
        CComPtr<IKvDbText> text = NewText();
        Fill(text, markup);
        expected.push_back(Saved(text));
    }

    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            KvTestDevice<CKvRecordingDevice> device;
            for (int round = 0; round < kRounds; ++round) {
                const std::size_t which = static_cast<std::size_t>(t + round) % std::size(kMarkups);
                CComPtr<IKvDbText> text = NewText();
                if (text == nullptr || text->GenFromNorvFormatStr(CComBSTR(kMarkups[which]), 1) != S_OK ||
                    CComQIPtr<IKvDbEntity>(text)->Generate() != S_OK ||
                    CComQIPtr<IKvDisplay>(text)->Draw(device.Itf()) != S_OK) {
                    ++failures;
                    continue;
                }
                const std::vector<BYTE> saved = Saved(text);
                HRESULT hr = E_FAIL;
                CComPtr<IKvDbText> loaded = Loaded(saved, &hr);
                if (saved != expected[which] || loaded == nullptr || Saved(loaded) != saved)
                    ++failures;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(failures.load(), 0);
}

} // namespace
