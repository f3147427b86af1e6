// The text entity's main paths, as a host runs them: a text made through the host factory, filled from 1 KB
// of mixed library markup (Latin and Chinese text, attribute groups, paragraphs) in a frame, generated,
// merged and drawn on a device that draws nothing, with 4 KB and 16 KB beside it to show the scaling; 1,000
// such texts saved into one stream and loaded back into fresh texts; find and replace, as the host's find
// dialog runs them, across 1,000 short texts of the demonstration sheet's kind and in one text of growing
// size; and the memory that 10,000 held notes or labels take. Each reports texts per second. The torture
// cases run at growing sizes to show how they scale: characters in one row of a frame of width 0 and stacked
// fractions in a row, generated, merged and drawn, typing after a row of fractions, a long text wrapped in a
// frame, and paragraph breaks in each markup dialect.
#include "bench/KvBenchTextHost.h"
#include "host/gi/CKvGiDeviceBase.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbObject.h"
#include "host/idl/IXYZ.h"
#include "platform/com/Bstr.h"
#include "platform/com/Stream.h"
#include "src/entity/CKvDbText.h"
#include "src/glyph/CKvGlyphCompChapter.h"
#include "src/glyph/CKvGlyphCompParagraph.h"
#include "src/idl/IKvDbText.h"
#include "src/layout/CKvGlyphSelection.h"

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

constexpr std::size_t kMarkupUnits = 512; // 1 KB of UTF-16
constexpr std::size_t kSavedTexts = 1000;

// About 250 units of a drawing's notes; repeated up to kMarkupUnits.
const std::u16string kNotes =
    u"Technical requirements: {\\H1.4x;\\C1;NOTE} all edges deburred, %c25 holes reamed to H7.\\P"
    u"\u6280\u672F\u8981\u6C42\uFF1A{\\W0.8^0.8;\u672A\u6CE8\u5012\u89D2} C0.5\uFF0C"
    u"\u8868\u9762\u7C97\u7CD9\u5EA6\u6309\u56FE\u793A\u3002{\\L\\H0.7x;see sheet 2} "
    u"Hardness {\\C5;HRC 45-50} after heat treatment, {\\W1.2;wide} and {\\W0.7;narrow} words.\\P";

std::u16string Markup(std::size_t units = kMarkupUnits) {
    std::u16string markup;
    while (markup.size() + kNotes.size() <= units)
        markup += kNotes;
    markup += u"Mixed \u4E2D\u6587 and Latin text to fill the kilobyte.";
    markup.resize(units, u'x');
    return markup;
}

// A device that takes every call and draws nothing: the library's own drawing is measured.
class KvNullDevice : public CKvGiDeviceBase {};

// The tests' text host, its text style given the line spacing factor the text's tests give it.
class KvTextBenchHost {
public:
    KvTextBenchHost() { m_text.Style()->put_YIntFac(1.667); }

    CComPtr<IKvDbText> NewText() const { return m_text.Host().Db<IKvDbText>(DoDbText); }

    // A new text in a frame of 120 (or the width given) by 80, valid as the host's objects are, filled from
    // the markup.
    CComPtr<IKvDbText> FilledText(const CComBSTR& i_Markup, double i_dWidth = 120.0) const {
        CComPtr<IKvDbText> text = ConfiguredText(Point(10.0, 200.0), i_dWidth, 80.0);
        text->GenFromNorvFormatStr(i_Markup, 1);
        CComQIPtr<IKvDbObject>(text)->Validate(TRUE, nullptr);
        return text;
    }

    CComPtr<IXYZ> Point(double i_dX, double i_dY) const {
        CComPtr<IXYZ> point = m_text.Host().Math<IXYZ>(MoXYZ);
        point->PutXYZ(i_dX, i_dY, 0.0);
        return point;
    }

    // A new text of height 2.5 in the style, at the point, in a frame of the size given.
    CComPtr<IKvDbText> ConfiguredText(IXYZ* i_ipPoint, double i_dWidth, double i_dHeight) const {
        CComPtr<IKvDbText> text = NewText();
        text->SetTxtStyle(m_text.Style());
        text->SetTextHeight(2.5);
        text->SetInsertPt(i_ipPoint);
        text->SetAreaWidth(i_dWidth);
        text->SetAreaHeight(i_dHeight);
        return text;
    }

private:
    KvBenchTextHost m_text;
};

void BM_TextGenerateAndDraw(benchmark::State& state) {
    KvTextBenchHost host;
    const CComBSTR markup(Markup(static_cast<std::size_t>(state.range(0)) / sizeof(char16_t)).c_str());
    CComObject<KvNullDevice>* null = nullptr;
    CComObject<KvNullDevice>::CreateInstance(&null);
    CComPtr<IKvGiDevice> device(static_cast<IKvGiDevice*>(null));
    null->SetWorldWindow(0.0, 0.0, 200.0, 300.0);
    for (auto _ : state) {
        CComPtr<IKvDbText> text = host.FilledText(markup);
        benchmark::DoNotOptimize(CComQIPtr<IKvDisplay>(text)->Draw(device));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("texts");
}
// The markup's size in bytes of UTF-16.
BENCHMARK(BM_TextGenerateAndDraw)
    ->Arg(1 << 10)
    ->Arg(4 << 10)
    ->Arg(16 << 10)
    ->Arg(64 << 10)
    ->Unit(benchmark::kMillisecond);

// The short texts every dimension and symbol makes, 3 to 12 characters: plain values, a deviation stacked
// after the value, and the "%%" specials.
const std::u16string kShortTexts[][4] = {
    {u"25", u"12.50", u"M12x1.5", u"A-A"},
    {u"25\\S+0.1^-0.2;", u"12\\S0^-0.05;", u"8\\S+0.02^0;", u"40\\S+0.3^+0.1;"},
    {u"%%c25", u"%%p0.05", u"45%%d", u"%%c12 H7"},
};

// Argument 0: the kind of text (plain, deviation, special); 1: the path, 0 as a dimension fills its text
// (markup read, normalised and merged in one call), 1 as a symbol does (the markup added, then generated).
// Each round makes one text of each of the four samples of the kind.
void BM_TextShort(benchmark::State& state) {
    KvTextBenchHost host;
    const auto& samples = kShortTexts[state.range(0)];
    std::vector<CComBSTR> markups;
    for (const std::u16string& sample : samples)
        markups.emplace_back(sample.c_str());
    CComPtr<IXYZ> point = host.Point(10.0, 20.0);
    for (auto _ : state) {
        for (const CComBSTR& markup : markups) {
            CComPtr<IKvDbText> text = host.ConfiguredText(point, 0.0, 0.0);
            if (state.range(1) == 0) {
                text->GenFromNorvFormatStr(markup, 1);
            } else {
                text->AddString(markup);
                CComQIPtr<IKvDbEntity>(text)->Generate();
            }
            benchmark::DoNotOptimize(text.p);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(markups.size()));
    static const char* const kKinds[] = {"plain", "deviation", "special"};
    state.SetLabel(std::string(kKinds[state.range(0)]) + (state.range(1) == 0 ? ", filled" : ", generated"));
}
BENCHMARK(BM_TextShort)->ArgsProduct({{0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);

std::u16string Repeated(const std::u16string& i_Piece, std::size_t i_nCount) {
    std::u16string markup;
    for (std::size_t i = 0; i < i_nCount; ++i)
        markup += i_Piece;
    return markup;
}

CComPtr<IKvGiDevice> NullDevice() {
    CComObject<KvNullDevice>* null = nullptr;
    CComObject<KvNullDevice>::CreateInstance(&null);
    CComPtr<IKvGiDevice> device(static_cast<IKvGiDevice*>(null));
    null->SetWorldWindow(0.0, 0.0, 200.0, 300.0);
    return device;
}

// Argument 0: n characters in one row of a frame of width 0; 1: n stacked fractions in a row. Filled,
// generated, merged and drawn.
void BM_TextTortureMerge(benchmark::State& state) {
    KvTextBenchHost host;
    const auto n = static_cast<std::size_t>(state.range(1));
    const std::u16string markup = state.range(0) == 0 ? std::u16string(n, u'x') : Repeated(u"\\S1^2;", n);
    const CComBSTR bstr(markup.c_str());
    CComPtr<IKvGiDevice> device = NullDevice();
    for (auto _ : state) {
        CComPtr<IKvDbText> text = host.FilledText(bstr, 0.0);
        benchmark::DoNotOptimize(CComQIPtr<IKvDisplay>(text)->Draw(device));
    }
    state.SetLabel(state.range(0) == 0 ? "characters in a row" : "fractions in a row");
}
BENCHMARK(BM_TextTortureMerge)
    ->ArgsProduct({{0}, {2000, 8000, 32000}})
    ->ArgsProduct({{1}, {250, 1000, 4000}})
    ->Unit(benchmark::kMillisecond);

// 100 characters typed at the end of a paragraph of n stacked fractions, in edit state.
void BM_TextTypingAfterFractions(benchmark::State& state) {
    KvTextBenchHost host;
    const CComBSTR bstr(Repeated(u"\\S1^2;", static_cast<std::size_t>(state.range(0))).c_str());
    for (auto _ : state) {
        state.PauseTiming();
        CComPtr<IKvDbText> text = host.FilledText(bstr, 0.0);
        // The glyphs as typed, not merged.
        text->GenFromNorvFormatStr(bstr, 0);
        text->SetEditState(1);
        CKvGlyphCompChapter* root = static_cast<CKvDbText*>(text.p)->Root();
        auto* paragraph = dynamic_cast<CKvGlyphCompParagraph*>(root->GetChildList().front());
        if (paragraph == nullptr || paragraph->GetChildList().empty()) {
            state.SkipWithError("no paragraph");
            break;
        }
        paragraph->GetChildList().back()->Select(CARETPOS_AUTO);
        state.ResumeTiming();
        for (int i = 0; i < 100; ++i)
            root->GetSelection()->KeyInsert(u'a', 0);
    }
    state.SetLabel("fractions before the caret");
}
BENCHMARK(BM_TextTypingAfterFractions)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond);

// A text of n units wrapped in a frame of width 120: words of five letters, one paragraph; filled (read,
// laid out and merged).
void BM_TextWrappedRows(benchmark::State& state) {
    KvTextBenchHost host;
    const auto n = static_cast<std::size_t>(state.range(0));
    const std::u16string markup = Repeated(u"word ", n / 5);
    const CComBSTR bstr(markup.c_str());
    for (auto _ : state)
        benchmark::DoNotOptimize(host.FilledText(bstr));
    state.SetLabel("units wrapped in a frame");
}
BENCHMARK(BM_TextWrappedRows)->Arg(32 << 10)->Arg(64 << 10)->Arg(128 << 10)->Unit(benchmark::kMillisecond);

// n paragraphs of a short line, read in each dialect by a text in a frame: 0 the library markup, 1 the
// AutoCAD-style markup, 2 the old markup (whose line breaks make paragraphs only in a frame).
void BM_TextParagraphBreaks(benchmark::State& state) {
    KvTextBenchHost host;
    const auto n = static_cast<std::size_t>(state.range(1));
    const auto dialect = state.range(0);
    const CComBSTR bstr(Repeated(dialect == 2 ? u"a short line\r\n" : u"a short line\\P", n).c_str());
    for (auto _ : state) {
        CComPtr<IKvDbText> text = host.FilledText(CComBSTR(u"x"));
        if (dialect == 0)
            text->GenFromNorvFormatStr(bstr, 0);
        else if (dialect == 1)
            text->GenFromAutoCadFormatStr(bstr, 0);
        else
            text->GenFromOyrFormatStr(bstr, 0);
    }
    static const char* const kDialects[] = {"library markup", "AutoCAD-style markup", "old markup"};
    state.SetLabel(kDialects[dialect]);
}
BENCHMARK(BM_TextParagraphBreaks)->ArgsProduct({{0, 1, 2}, {500, 1000, 2000}})->Unit(benchmark::kMillisecond);

void BM_TextSaveAndLoad(benchmark::State& state) {
    KvTextBenchHost host;
    const CComBSTR markup(Markup().c_str());
    // One text generated from the markup and copies of it, as a drawing's notes copied by the host.
    std::vector<CComPtr<IKvDbText>> texts = {host.FilledText(markup)};
    while (texts.size() < kSavedTexts) {
        CComPtr<IKvDbText> copy = host.NewText();
        CComQIPtr<IKvDbObject>(copy)->CopyFrom(CComQIPtr<IKvDbObject>(texts.front()));
        CComQIPtr<IKvDbObject>(copy)->Validate(TRUE, nullptr);
        texts.push_back(copy);
    }
    // One stream, emptied before each save: its memory stays, so that the save is measured rather than the
    // operating system handing out fresh pages for a growing buffer.
    CComPtr<IStream> stream;
    CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    std::size_t bytes = 0;
    for (auto _ : state) {
        stream->SetSize(ULARGE_INTEGER{0});
        stream->Seek(LARGE_INTEGER{0}, STREAM_SEEK_SET, nullptr);
        for (const CComPtr<IKvDbText>& text : texts)
            CComQIPtr<IKvDbObject>(text)->Save(nullptr, stream, nullptr);
        ULARGE_INTEGER end{};
        LARGE_INTEGER zero{};
        stream->Seek(zero, STREAM_SEEK_CUR, &end);
        bytes = static_cast<std::size_t>(end.QuadPart);
        stream->Seek(zero, STREAM_SEEK_SET, nullptr);
        for (std::size_t i = 0; i < kSavedTexts; ++i) {
            CComPtr<IKvDbText> back = host.NewText();
            benchmark::DoNotOptimize(CComQIPtr<IKvDbObject>(back)->Load(nullptr, stream, nullptr));
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kSavedTexts));
    state.counters["stream_bytes"] = static_cast<double>(bytes);
    state.SetLabel("texts saved and loaded");
}
BENCHMARK(BM_TextSaveAndLoad)->Unit(benchmark::kMillisecond);

// Short notes as the demonstration sheet has them: one row or a small frame, Latin and Chinese, special
// characters and composites; each holds the word searched for.
const char16_t* const kSheetNotes[] = {
    u"Drill hole %c8 through",
    u"Mirror \u955C\u50CF hole left",
    u"{\\H3.5;Countersunk} hole 90%d",
    u"\u5B54 hole {\\C1;red} and {\\W0.6;narrow}",
    u"First hole\\PSecond, a longer paragraph",
    u"Tolerance 20\\D\\H0.5x;+0.02^-0.01|a; per hole",
    u"A framed note wraps each hole within its frame",
    u"x\\S2^; hole y\\S^i;",
};

std::vector<CComPtr<IKvDbText>> SheetTexts(const KvTextBenchHost& i_Host) {
    std::vector<CComPtr<IKvDbText>> texts;
    for (std::size_t i = 0; i < kSavedTexts; ++i) {
        CComPtr<IKvDbText> text = i_Host.FilledText(CComBSTR(kSheetNotes[i % std::size(kSheetNotes)]));
        texts.push_back(text);
    }
    return texts;
}

// Every match of the word in the text, each search going on where the last one ended; the number found.
std::size_t FindAll(IKvDbEntity* i_ipEntity, const CComBSTR& i_Word) {
    std::size_t found = 0;
    int next = 0;
    for (LONG val = -93; val != -99 && val != -94;) {
        int strNext = 0;
        BSTR content = nullptr;
        i_ipEntity->FindText(i_Word, 0, 0, 0, next, &strNext, &next, &content, &val);
        SysFreeString(content);
        found += val != -99 ? 1 : 0;
    }
    return found;
}

// Every match of the word in every text, each search going on where the last one ended.
void BM_TextFindAcrossSheet(benchmark::State& state) {
    KvTextBenchHost host;
    const std::vector<CComPtr<IKvDbText>> texts = SheetTexts(host);
    const CComBSTR word(u"hole");
    std::size_t found = 0;
    for (auto _ : state) {
        found = 0;
        for (const CComPtr<IKvDbText>& text : texts) {
            found += FindAll(CComQIPtr<IKvDbEntity>(text), word);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
    state.counters["matches"] = static_cast<double>(found);
    state.SetLabel("texts searched");
}
BENCHMARK(BM_TextFindAcrossSheet)->Unit(benchmark::kMillisecond);

// The word replaced in every text and put back, so that every iteration starts from the same sheet.
void BM_TextReplaceAcrossSheet(benchmark::State& state) {
    KvTextBenchHost host;
    const std::vector<CComPtr<IKvDbText>> texts = SheetTexts(host);
    const CComBSTR word(u"hole"), other(u"bore");
    for (auto _ : state) {
        for (const CComPtr<IKvDbText>& text : texts) {
            CComQIPtr<IKvDbEntity> entity(text);
            for (const auto& [from, to] : {std::pair(&word, &other), std::pair(&other, &word)}) {
                int strNext = 0, next = 0;
                BSTR found = nullptr, replaced = nullptr;
                LONG val = 0;
                entity->ReplaceText(*from, *to, 1, 0, 0, 0, &strNext, &next, &found, &replaced, &val);
                SysFreeString(found);
                SysFreeString(replaced);
            }
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
    state.SetLabel("texts replaced and put back");
}
BENCHMARK(BM_TextReplaceAcrossSheet)->Unit(benchmark::kMillisecond);

// Every match of a word in one long text (the 1 KB notes repeated to the size given, about two matches a KB),
// as the host's find dialog runs "find all": each search goes on where the last one ended.
void BM_TextFindAll(benchmark::State& state) {
    KvTextBenchHost host;
    const CComBSTR markup(Markup(static_cast<std::size_t>(state.range(0)) / sizeof(char16_t)).c_str());
    CComPtr<IKvDbText> text = host.FilledText(markup);
    CComQIPtr<IKvDbEntity> entity(text);
    const CComBSTR word(u"holes");
    std::size_t found = 0;
    for (auto _ : state) {
        found = FindAll(entity, word);
    }
    state.counters["matches"] = static_cast<double>(found);
    state.SetLabel("find all in one text");
}
BENCHMARK(BM_TextFindAll)->Arg(1 << 10)->Arg(4 << 10)->Arg(16 << 10)->Unit(benchmark::kMillisecond);

// "Replace all" in one long text as the host's find dialog runs it: every match of the word replaced, each
// call going on where the last one ended, then every replacement put back, so that the text ends as it began.
// Each answer (the whole text before and after the call, as the host keeps them for undo) goes to the
// visitor; the number of replacements.
template <class Visit>
std::size_t ReplaceAllAndBack(IKvDbEntity* i_ipEntity, Visit&& i_Visit) {
    const CComBSTR word(u"holes"), other(u"bores");
    std::size_t replaced = 0;
    for (const auto& [from, to] : {std::pair(&word, &other), std::pair(&other, &word)}) {
        int next = 0;
        for (LONG val = -93; val != -99 && val != -94;) {
            int strNext = 0;
            BSTR before = nullptr, after = nullptr;
            i_ipEntity->ReplaceText(*from, *to, 1, 0, 0, next, &strNext, &next, &before, &after, &val);
            if (val != -99) {
                ++replaced;
                i_Visit(before, after);
            }
            SysFreeString(before);
            SysFreeString(after);
        }
    }
    return replaced;
}

// The 1 KB notes repeated to the size given (about two matches a KB); the time is that of both passes.
void BM_TextReplaceAll(benchmark::State& state) {
    KvTextBenchHost host;
    const CComBSTR markup(Markup(static_cast<std::size_t>(state.range(0)) / sizeof(char16_t)).c_str());
    CComPtr<IKvDbText> text = host.FilledText(markup);
    CComQIPtr<IKvDbEntity> entity(text);
    std::size_t replaced = 0;
    for (auto _ : state) {
        replaced = ReplaceAllAndBack(entity, [](BSTR, BSTR) {});
    }
    state.counters["replacements"] = static_cast<double>(replaced);
    state.SetLabel("replace all in one text, and back");
}
BENCHMARK(BM_TextReplaceAll)->RangeMultiplier(2)->Range(1 << 10, 64 << 10)->Unit(benchmark::kMillisecond);

// What the answers of that replace-all cost by themselves, the floor of any way to compute them: for every
// call, a copy of the whole text before it, one of the text after it, and one more of that length for the
// contents the text keeps.
void BM_TextReplaceAllAnswersOnly(benchmark::State& state) {
    KvTextBenchHost host;
    const CComBSTR markup(Markup(static_cast<std::size_t>(state.range(0)) / sizeof(char16_t)).c_str());
    CComPtr<IKvDbText> text = host.FilledText(markup);
    std::vector<std::size_t> lengths;
    std::u16string longest;
    ReplaceAllAndBack(CComQIPtr<IKvDbEntity>(text), [&](BSTR i_Before, BSTR i_After) {
        for (const BSTR answer : {i_Before, i_After, i_After})
            lengths.push_back(SysStringLen(answer));
        if (SysStringLen(i_Before) > longest.size())
            longest.assign(pravel::com::BstrView(i_Before));
        if (SysStringLen(i_After) > longest.size())
            longest.assign(pravel::com::BstrView(i_After));
    });
    for (auto _ : state) {
        for (const std::size_t length : lengths) {
            BSTR copy = pravel::com::BstrAlloc(std::u16string_view(longest).substr(0, length));
            benchmark::DoNotOptimize(copy);
            SysFreeString(copy);
        }
    }
    state.counters["copies"] = static_cast<double>(lengths.size());
    state.SetLabel("the answers of replace all, copied");
}
BENCHMARK(BM_TextReplaceAllAnswersOnly)
    ->RangeMultiplier(2)
    ->Range(1 << 10, 64 << 10)
    ->Unit(benchmark::kMillisecond);

// The memory a held text takes, in the state a host keeps its notes in: 10,000 texts made, filled from the
// markup, generated and merged, drawn once and kept; the heap in use and the resident set grown over them,
// per text. The argument is the markup's length in characters: the 1 KB notes (512) or a 40-character label.
void BM_TextHeldMemory(benchmark::State& state) {
    constexpr std::size_t kHeld = 10000;
    KvTextBenchHost host;
    const auto units = static_cast<std::size_t>(state.range(0));
    const CComBSTR markup((units < kNotes.size()
                               ? std::u16string(u"Deburr all edges, bores reamed to H7 fit").substr(0, units)
                               : Markup(units))
                              .c_str());
    CComObject<KvNullDevice>* null = nullptr;
    CComObject<KvNullDevice>::CreateInstance(&null);
    CComPtr<IKvGiDevice> device(static_cast<IKvGiDevice*>(null));
    null->SetWorldWindow(0.0, 0.0, 200.0, 300.0);
    auto heap = [] {
        const struct mallinfo2 info = mallinfo2();
        return static_cast<double>(info.uordblks + info.hblkhd);
    };
    auto resident = [] {
        long pages = 0, rss = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld %ld", &pages, &rss) != 2)
                rss = 0;
            std::fclose(f);
        }
        return static_cast<double>(rss) * static_cast<double>(sysconf(_SC_PAGESIZE));
    };
    double heapPerText = 0.0, residentPerText = 0.0;
    for (auto _ : state) {
        // Counted on a thread of its own, whose kept blocks start empty and go back to the heap when it
        // ends, and after the heap gave its free pages back: memory an earlier case let go of is not handed
        // out again uncounted, so that a case counts the same run alone or after others.
        std::thread([&] {
            // One text made and drawn first, so that what every text shares (fonts, caches, the thread's
            // layout scratch) is in place before the count starts.
            benchmark::DoNotOptimize(CComQIPtr<IKvDisplay>(host.FilledText(markup))->Draw(device));
            malloc_trim(0);
            std::vector<CComPtr<IKvDbText>> texts;
            texts.reserve(kHeld);
            const double heap0 = heap(), resident0 = resident();
            for (std::size_t i = 0; i < kHeld; ++i) {
                texts.push_back(host.FilledText(markup));
                benchmark::DoNotOptimize(CComQIPtr<IKvDisplay>(texts.back())->Draw(device));
            }
            heapPerText = (heap() - heap0) / kHeld;
            residentPerText = (resident() - resident0) / kHeld;
        }).join();
    }
    state.counters["heap_bytes_per_text"] = heapPerText;
    state.counters["rss_bytes_per_text"] = residentPerText;
    state.SetLabel(units < kNotes.size() ? "labels held" : "1 KB texts held");
}
BENCHMARK(BM_TextHeldMemory)
    ->Arg(40)
    ->Arg(kMarkupUnits)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace
