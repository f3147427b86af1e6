// Drafting symbols inside notes: a 40-character note made, filled from library markup, generated and drawn,
// plain (argument 0) and with one feature control frame (1), roughness symbol (2) or weld symbol (3) standing
// in it as a character, all measured in the same run on the tests' fonts and drafting-symbol font, reported
// as notes per second; and each symbol note in turns with the plain one, reported as the ratio of their
// times.
#include "bench/KvBenchTextHost.h"
#include "host/gi/CKvGiDeviceBase.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IXYZ.h"
#include "src/idl/IKvDbText.h"
#include "tests/support/lib/KvSymbolShapeFont.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

// The tests' text host with the drafting-symbol font installed.
class KvNoteBenchHost {
public:
    KvNoteBenchHost() { pravel::test::KvInstallSymbolFont(m_text.FontLib(), m_text.Fonts().Extra()); }

    // A note at height 3.5 in the host's text style, filled from the markup.
    CComPtr<IKvDbText> Note(const CComBSTR& i_Markup) const {
        CComPtr<IKvDbText> text = m_text.Host().Db<IKvDbText>(DoDbText);
        CComPtr<IXYZ> point = m_text.Host().Math<IXYZ>(MoXYZ);
        point->PutXYZ(10.0, 100.0, 0.0);
        text->SetTxtStyle(m_text.Style());
        text->SetTextHeight(3.5);
        text->SetInsertPt(point);
        text->GenFromNorvFormatStr(i_Markup, 1);
        return text;
    }

private:
    KvBenchTextHost m_text;
};

// A device that takes every call and draws nothing: the library's own drawing is measured.
class KvNullDevice : public CKvGiDeviceBase {};

struct KvNoteCase {
    const char* label;
    const char16_t* character;
};

const KvNoteCase kNoteCases[] = {
    {"plain", u"X"},
    {"frame", u"\\#\\H1x;9^0.05^^%c^^$$$$A$B$$0^0^0^0^;"},
    {"roughness", u"\\R\\H1x;0^0^2^Ra 1.6^^^^^;"},
    {"weld", u"\\~\\H1x;9^9^7^7^0^-1^2^300^a5^a5^^300^^^^^^^^^0^0^;"},
};

// The markup of a case: 39 characters around the one that is a symbol or a plain letter.
CComBSTR NoteMarkup(const KvNoteCase& i_Case) {
    const std::u16string markup =
        std::u16string(u"Finish both bores ") + i_Case.character + u" to the sizes drawn!";
    return CComBSTR(static_cast<int>(markup.size()), markup.c_str());
}

// A null device over the sheet, for the notes' drawing.
CComPtr<IKvGiDevice> NullDevice() {
    CComObject<KvNullDevice>* null = nullptr;
    CComObject<KvNullDevice>::CreateInstance(&null);
    CComPtr<IKvGiDevice> device(static_cast<IKvGiDevice*>(null));
    null->SetWorldWindow(0.0, 0.0, 200.0, 300.0);
    return device;
}

// One note made, filled, generated, drawn and destroyed.
void MakeNote(const KvNoteBenchHost& i_Bench, const CComBSTR& i_Markup, IKvGiDevice* i_ipDevice) {
    CComPtr<IKvDbText> text = i_Bench.Note(i_Markup);
    CComQIPtr<IKvDbEntity>(text)->Generate();
    benchmark::DoNotOptimize(CComQIPtr<IKvDisplay>(text)->Draw(i_ipDevice));
}

void BM_NoteWithSymbolGlyph(benchmark::State& state) {
    const KvNoteCase& c = kNoteCases[state.range(0)];
    const CComBSTR bstr = NoteMarkup(c);
    KvNoteBenchHost bench;
    CComPtr<IKvGiDevice> device = NullDevice();
    for (auto _ : state)
        MakeNote(bench, bstr, device);
    state.SetLabel(c.label);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NoteWithSymbolGlyph)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

// The note with a symbol (argument 1 to 3) and the plain note taken in turns, each timed by itself, so that
// both meet the machine in the same state: "ratio" is the symbol note's time over the plain note's.
void BM_NoteRatioToPlain(benchmark::State& state) {
    const KvNoteCase& c = kNoteCases[state.range(0)];
    const CComBSTR plain = NoteMarkup(kNoteCases[0]), symbol = NoteMarkup(c);
    KvNoteBenchHost bench;
    CComPtr<IKvGiDevice> device = NullDevice();
    using Clock = std::chrono::steady_clock;
    Clock::duration plainTime{}, symbolTime{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        MakeNote(bench, plain, device);
        const Clock::time_point middle = Clock::now();
        MakeNote(bench, symbol, device);
        const Clock::time_point end = Clock::now();
        plainTime += middle - start;
        symbolTime += end - middle;
    }
    const double n = static_cast<double>(state.iterations());
    const auto us = [n](Clock::duration i_Time) {
        return std::chrono::duration<double, std::micro>(i_Time).count() / n;
    };
    state.counters["plain_us"] = us(plainTime);
    state.counters["symbol_us"] = us(symbolTime);
    state.counters["ratio"] = plainTime.count() > 0 ? us(symbolTime) / us(plainTime) : 0.0;
    state.SetLabel(c.label);
}
BENCHMARK(BM_NoteRatioToPlain)->DenseRange(1, 3)->Unit(benchmark::kMicrosecond);

} // namespace
