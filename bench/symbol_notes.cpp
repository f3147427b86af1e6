// Drafting symbols inside notes: a 40-character note made, filled from library markup, generated and drawn,
// plain (argument 0) and with one feature control frame (1), roughness symbol (2) or weld symbol (3) standing
// in it as a character, all measured in the same run on the tests' fonts and drafting-symbol font, reported
// as notes per second.
#include "host/gi/CKvGiDeviceBase.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DllExports.h"
#include "src/idl/IKvDbText.h"
#include "tests/support/HostFixture.h"
#include "tests/support/lib/KvSymbolShapeFont.h"
#include "tests/support/lib/KvTestFontFolder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class KvNoteBenchHost {
public:
    KvNoteBenchHost() : m_ipFontLib(KvCreateTestFontLib(m_fonts)) {
        CoRegisterInprocServer(&DllGetClassObject, &m_dwServer);
        pravel::test::KvInstallSymbolFont(m_ipFontLib, m_fonts.Extra());
        m_ipTxtStyle = m_host.Db<IKvTxtStyle>(DoTxtStyle);
        m_ipTxtStyle->put_EFontName(CComBSTR(u"DejaVu Sans"));
        m_ipTxtStyle->put_CFontName(CComBSTR(u"WenQuanYi Micro Hei"));
    }
    ~KvNoteBenchHost() {
        m_ipTxtStyle.Release();
        m_ipFontLib.Release();
        CoRevokeInprocServer(m_dwServer);
    }
    KvNoteBenchHost(const KvNoteBenchHost&) = delete;
    KvNoteBenchHost& operator=(const KvNoteBenchHost&) = delete;

    // A note at height 3.5 in the host's text style, filled from the markup.
    CComPtr<IKvDbText> Note(const CComBSTR& i_Markup) const {
        CComPtr<IKvDbText> text = m_host.Db<IKvDbText>(DoDbText);
        CComPtr<IXYZ> point = m_host.Math<IXYZ>(MoXYZ);
        point->PutXYZ(10.0, 100.0, 0.0);
        text->SetTxtStyle(m_ipTxtStyle);
        text->SetTextHeight(3.5);
        text->SetInsertPt(point);
        text->GenFromNorvFormatStr(i_Markup, 1);
        return text;
    }

private:
    KvTestHost m_host;
    KvTestFontFolder m_fonts;
    CComPtr<IKvFontLib> m_ipFontLib;
    DWORD m_dwServer = 0;
    CComPtr<IKvTxtStyle> m_ipTxtStyle;
};

// A device that takes every call and draws nothing: the library's own drawing is measured.
class KvNullDevice : public CKvGiDeviceBase {};

void BM_NoteWithSymbolGlyph(benchmark::State& state) {
    struct Case {
        const char* label;
        const char16_t* character;
    };
    static const Case cases[] = {
        {"plain", u"X"},
        {"frame", u"\\#\\H1x;9^0.05^^%c^^$$$$A$B$$0^0^0^0^;"},
        {"roughness", u"\\R\\H1x;0^0^2^Ra 1.6^^^^^;"},
        {"weld", u"\\~\\H1x;9^9^7^7^0^-1^2^300^a5^a5^^300^^^^^^^^^0^0^;"},
    };
    const Case& c = cases[state.range(0)];
    // 39 characters around the one that is a symbol or a plain letter.
    const std::u16string markup =
        std::u16string(u"Finish both bores ") + c.character + u" to the sizes drawn!";
    const CComBSTR bstr(static_cast<int>(markup.size()), markup.c_str());
    KvNoteBenchHost bench;
    CComObject<KvNullDevice>* null = nullptr;
    CComObject<KvNullDevice>::CreateInstance(&null);
    CComPtr<IKvGiDevice> device(static_cast<IKvGiDevice*>(null));
    null->SetWorldWindow(0.0, 0.0, 200.0, 300.0);
    for (auto _ : state) {
        CComPtr<IKvDbText> text = bench.Note(bstr);
        CComQIPtr<IKvDbEntity>(text)->Generate();
        benchmark::DoNotOptimize(CComQIPtr<IKvDisplay>(text)->Draw(device));
    }
    state.SetLabel(c.label);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_NoteWithSymbolGlyph)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

} // namespace
