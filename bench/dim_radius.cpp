// Radius dimensions end to end: 10,000 dimensions of a mix (text inside along the line, beyond the arc point
// and horizontal on a shoulder; plain, with a note, with deviations, with an H7 fit looked up, framed) made
// by class id, set up and generated, and the same set generated again with its texts reused; and the same
// for 10,000 jogged radius dimensions of large arcs (text beside or breaking the first leg, plain, with a
// note, with deviations, framed). Each reports dimensions per second.
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IKvTxtStyle.h"
#include "host/idl/IXYZ.h"
#include "platform/com/CComBSTR.h"
#include "platform/com/ComRuntime.h"
#include "platform/com/DllExports.h"
#include "src/dim/radial/CKvDbDimBigArc.h"
#include "src/dim/radial/CKvDbDimRad.h"
#include "src/tolerance/CKvDbDimDevTol.h"
#include "src/tolerance/CKvDbDimSymTol.h"
#include "tests/support/HostFixture.h"
#include "tests/support/lib/KvTestFontFolder.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

namespace {

constexpr int kDimensions = 10000;
constexpr double kPi = 3.14159265358979323846;

class KvRadiusBenchHost {
public:
    KvRadiusBenchHost() : m_ipFontLib(KvCreateTestFontLib(m_fonts)) {
        CoRegisterInprocServer(&DllGetClassObject, &m_dwServer);
        CComPtr<IKvTxtStyle> txt = m_host.Db<IKvTxtStyle>(DoTxtStyle);
        txt->put_EFontName(CComBSTR(u"DejaVu Sans"));
        txt->put_CFontName(CComBSTR(u"WenQuanYi Micro Hei"));
        // Along the line, horizontal, along the line with a frame, and on the line.
        for (std::size_t k = 0; k < m_Styles.size(); ++k) {
            CComPtr<IKvDimStyle> style = m_host.Db<IKvDimStyle>(DoDimStyle);
            style->SetTxtStyle(txt);
            style->SetTxtHeight(3.5);
            style->SetArrowSize(2.5);
            style->SetPrec(1);
            style->SetTxtAlign(k == 1 ? 1 : 0);
            style->SetTxtVPos(k == 3 ? 1 : 0);
            style->SetDrawTxtFrm(k == 2 ? VARIANT_TRUE : VARIANT_FALSE);
            m_Styles[k] = style;
        }
        CComPtr<IKvDbDimDevTol> dev;
        KvCreateByClsid(CLSID_KvDbDimDevTol, &dev);
        dev->SetPara(0.0, 0.02, -0.01, 1);
        m_ipDevTol = CComQIPtr<IKvDbDimTol>(dev);
        CComPtr<IKvDbDimSymTol> fit;
        KvCreateByClsid(CLSID_KvDbDimSymTol, &fit);
        fit->SetPara(0.0, CComBSTR(u"H7"), 0.0, 0.0, 1);
        m_ipFitTol = CComQIPtr<IKvDbDimTol>(fit);
    }
    ~KvRadiusBenchHost() {
        m_ipFitTol.Release();
        m_ipDevTol.Release();
        for (CComPtr<IKvDimStyle>& style : m_Styles)
            style.Release();
        m_ipFontLib.Release();
        CoRevokeInprocServer(m_dwServer);
    }
    KvRadiusBenchHost(const KvRadiusBenchHost&) = delete;
    KvRadiusBenchHost& operator=(const KvRadiusBenchHost&) = delete;

    CComPtr<IXYZ> Pt(double i_dX, double i_dY) const {
        CComPtr<IXYZ> pt = m_host.Math<IXYZ>(MoXYZ);
        pt->PutXYZ(i_dX, i_dY, 0.0);
        return pt;
    }
    CComPtr<IKvDbRefPt> RefPt(double i_dX, double i_dY) const {
        CComPtr<IKvDbRefPt> pt = m_host.Db<IKvDbRefPt>(DoDbRefPt);
        pt->SetCalcPt(Pt(i_dX, i_dY));
        return pt;
    }
    // The i-th dimension of the mix: radii from 2 to 50 in twelve directions, the location inside (half the
    // radius) or outside (one and a half).
    CComPtr<IKvDbEntity> Make(int i) const {
        CComPtr<IKvDbDimRad> dim;
        KvCreateByClsid(CLSID_KvDbDimRad, &dim);
        const double x = (i % 100) * 120.0, y = (i / 100) * 120.0;
        const double r = 2.0 + (i * 7) % 49, ang = (i % 12) * kPi / 6;
        const double c = std::cos(ang), s = std::sin(ang);
        const double at = i % 2 == 0 ? 0.5 : 1.5;
        IKvDbDimTol* tol = i % 4 == 1 ? m_ipDevTol.p : i % 4 == 3 ? m_ipFitTol.p : nullptr;
        dim->SetPara(RefPt(x + r * c, y + r * s), RefPt(x, y),
                     Pt(x + at * r * c, y + at * r * s + (i % 3) * 2.0), Pt(x, y), 0, 0.0, nullptr,
                     m_Styles[static_cast<std::size_t>(i % 3)], tol, CComBSTR(u"R"), nullptr,
                     CComBSTR(i % 5 == 0 ? u"TYP" : u""));
        return CComQIPtr<IKvDbEntity>(dim);
    }
    // The i-th jogged radius dimension: radii from 200 to 680 in twelve directions, the first leg a tenth of
    // the radius, a jog of 6 and a last leg of 14; the text beside the leg, horizontal, framed or on the leg
    // (breaking it).
    CComPtr<IKvDbEntity> MakeJogged(int i) const {
        CComPtr<IKvDbDimBigArc> dim;
        KvCreateByClsid(CLSID_KvDbDimBigArc, &dim);
        const double x = (i % 100) * 120.0, y = (i / 100) * 120.0;
        const double r = 200.0 + (i * 7) % 49 * 10.0, ang = (i % 12) * kPi / 6;
        const double c = std::cos(ang), s = std::sin(ang);
        auto at = [&](double i_dAlong, double i_dAcross) {
            return XYZ(x + (r - i_dAlong) * c + i_dAcross * s, y + (r - i_dAlong) * s - i_dAcross * c, 0.0);
        };
        const XYZ fst = at(0.1 * r, 0), snd = at(0.1 * r + 3, 6), end = at(0.1 * r + 17, 6);
        IKvDbDimTol* tol = i % 4 == 1 ? m_ipDevTol.p : nullptr;
        dim->SetPara(RefPt(at(0, 0).x, at(0, 0).y), Pt(fst.x, fst.y), Pt(snd.x, snd.y), RefPt(end.x, end.y),
                     Pt(x, y), r, nullptr, m_Styles[static_cast<std::size_t>(i % 4)], tol, CComBSTR(u"R"),
                     nullptr, CComBSTR(i % 5 == 0 ? u"TYP" : u""));
        return CComQIPtr<IKvDbEntity>(dim);
    }

private:
    KvTestHost m_host;
    KvTestFontFolder m_fonts;
    CComPtr<IKvFontLib> m_ipFontLib;
    std::array<CComPtr<IKvDimStyle>, 4> m_Styles;
    CComPtr<IKvDbDimTol> m_ipDevTol;
    CComPtr<IKvDbDimTol> m_ipFitTol;
    DWORD m_dwServer = 0;
};

void BM_RadiusCreateAndGenerate(benchmark::State& state) {
    KvRadiusBenchHost host;
    for (auto _ : state)
        for (int i = 0; i < kDimensions; ++i)
            benchmark::DoNotOptimize(host.Make(i)->Generate());
    state.SetItemsProcessed(state.iterations() * kDimensions);
}
BENCHMARK(BM_RadiusCreateAndGenerate)->Unit(benchmark::kMillisecond);

void BM_RadiusRegenerate(benchmark::State& state) {
    KvRadiusBenchHost host;
    std::vector<CComPtr<IKvDbEntity>> dims;
    for (int i = 0; i < kDimensions; ++i) {
        dims.push_back(host.Make(i));
        dims.back()->Generate();
    }
    for (auto _ : state)
        for (IKvDbEntity* dim : dims)
            benchmark::DoNotOptimize(dim->Generate());
    state.SetItemsProcessed(state.iterations() * kDimensions);
}
BENCHMARK(BM_RadiusRegenerate)->Unit(benchmark::kMillisecond);

void BM_JoggedRadiusCreateAndGenerate(benchmark::State& state) {
    KvRadiusBenchHost host;
    for (auto _ : state)
        for (int i = 0; i < kDimensions; ++i)
            benchmark::DoNotOptimize(host.MakeJogged(i)->Generate());
    state.SetItemsProcessed(state.iterations() * kDimensions);
}
BENCHMARK(BM_JoggedRadiusCreateAndGenerate)->Unit(benchmark::kMillisecond);

} // namespace
