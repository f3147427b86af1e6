// Linear dimensions end to end: 10,000 dimensions of mixed kinds (horizontal, vertical, aligned and rotated;
// text inside, beyond an end and on a leader; plain, with a note, with deviations) created through the
// host's factory, set up and generated, and the same set generated again with its texts reused. Each reports
// dimensions per second. Half dimensions (shaft diameters to their centre line) and ray dimensions are
// created and generated in growing numbers.
#include "bench/KvBenchTextHost.h"
#include "host/idl/IKvDbEntity.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"
#include "src/idl/IKvDbDimHalf.h"
#include "src/idl/IKvDbDimLinear.h"
#include "src/idl/IKvDbDimRay.h"
#include "src/tolerance/CKvDbDimDevTol.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kDimensions = 10000;
constexpr double kPi = 3.14159265358979323846;

class KvLinearBenchHost {
public:
    KvLinearBenchHost() {
        m_ipStyle = m_text.Host().Db<IKvDimStyle>(DoDimStyle);
        m_ipStyle->SetTxtStyle(m_text.Style());
        m_ipStyle->SetTxtHeight(3.5);
        m_ipStyle->SetArrowSize(2.5);
        m_ipStyle->SetPrec(1);
        m_ipStyle->SetTxtPlace(1);
        CComPtr<IKvDbDimDevTol> tol;
        KvCreateByClsid(CLSID_KvDbDimDevTol, &tol);
        tol->SetPara(0.0, 0.02, -0.01, 1);
        m_ipTol = CComQIPtr<IKvDbDimTol>(tol);
    }

    CComPtr<IXYZ> Pt(double i_dX, double i_dY) const {
        CComPtr<IXYZ> pt = m_text.Host().Math<IXYZ>(MoXYZ);
        pt->PutXYZ(i_dX, i_dY, 0.0);
        return pt;
    }
    CComPtr<IKvDbRefPt> RefPt(double i_dX, double i_dY) const {
        CComPtr<IKvDbRefPt> pt = m_text.Host().Db<IKvDbRefPt>(DoDbRefPt);
        pt->SetCalcPt(Pt(i_dX, i_dY));
        return pt;
    }
    // The i-th dimension of the mix.
    CComPtr<IKvDbDimLinear> Make(int i) const {
        CComPtr<IKvDbDimLinear> dim = m_text.Host().Db<IKvDbDimLinear>(DoDbDimLinear);
        const double x = (i % 100) * 60.0, y = (i / 100) * 40.0;
        // Lengths from 2 (text outside, or on a leader) to 50 (text inside).
        const double len = 2.0 + (i * 7) % 49;
        double dimAng = 0.0, borderAng = kPi / 2;
        double x2 = x + len, y2 = y;
        switch (i % 4) {
        case 1: // vertical
            x2 = x;
            y2 = y + len;
            dimAng = kPi / 2;
            borderAng = 0.0;
            break;
        case 2: // aligned
            x2 = x + len * 0.8;
            y2 = y + len * 0.6;
            dimAng = std::atan2(0.6, 0.8);
            borderAng = dimAng + kPi / 2;
            break;
        case 3: // rotated
            x2 = x + len;
            y2 = y + len * 0.3;
            dimAng = kPi / 6;
            break;
        default:
            break;
        }
        CComBSTR note(i % 5 == 0 ? u"TYP" : u"");
        dim->SetPara(RefPt(x, y), RefPt(x2, y2), Pt(x + 5, y + 10), borderAng, dimAng, 0, 0.0, nullptr,
                     m_ipStyle, i % 3 == 0 ? m_ipTol.p : nullptr, nullptr, nullptr, note);
        return dim;
    }

    // The i-th half dimension: a diameter from 4 to 52 to its centre line, with and without ExtLen.
    CComPtr<IKvDbDimHalf> MakeHalf(int i) const {
        CComPtr<IKvDbDimHalf> dim = m_text.Host().Db<IKvDbDimHalf>(DoDbDimHalf);
        const double x = (i % 100) * 60.0, y = (i / 100) * 40.0;
        const double radius = 2.0 + (i * 7) % 25;
        dim->SetPara(RefPt(x, y + radius), RefPt(x, y), Pt(x + 10, y + radius / 2), 0.0, kPi / 2, i % 2 * 3.0,
                     0, 0.0, nullptr, m_ipStyle, i % 3 == 0 ? m_ipTol.p : nullptr, CComBSTR(u"\u00D8"),
                     nullptr, nullptr);
        return dim;
    }
    // The i-th ray dimension: lengths from 2 to 50 in eight directions.
    CComPtr<IKvDbDimRay> MakeRay(int i) const {
        CComPtr<IKvDbDimRay> dim = m_text.Host().Db<IKvDbDimRay>(DoDbDimRay);
        const double x = (i % 100) * 60.0, y = (i / 100) * 40.0;
        const double len = 2.0 + (i * 7) % 49, ang = (i % 8) * kPi / 4;
        const double x2 = x + len * std::cos(ang), y2 = y + len * std::sin(ang);
        dim->SetPara(RefPt(x, y), RefPt(x2, y2), Pt((x + x2) / 2, (y + y2) / 2), 0, 0.0, nullptr, m_ipStyle,
                     nullptr, nullptr, nullptr, CComBSTR(i % 5 == 0 ? u"TYP" : u""));
        return dim;
    }

private:
    KvBenchTextHost m_text;
    CComPtr<IKvDimStyle> m_ipStyle;
    CComPtr<IKvDbDimTol> m_ipTol;
};

void BM_CreateAndGenerate(benchmark::State& state) {
    KvLinearBenchHost host;
    for (auto _ : state) {
        for (int i = 0; i < kDimensions; ++i) {
            CComPtr<IKvDbDimLinear> dim = host.Make(i);
            benchmark::DoNotOptimize(CComQIPtr<IKvDbEntity>(dim)->Generate());
        }
    }
    state.SetItemsProcessed(state.iterations() * kDimensions);
}
BENCHMARK(BM_CreateAndGenerate)->Unit(benchmark::kMillisecond);

void BM_Regenerate(benchmark::State& state) {
    KvLinearBenchHost host;
    std::vector<CComPtr<IKvDbEntity>> dims;
    for (int i = 0; i < kDimensions; ++i) {
        dims.push_back(CComQIPtr<IKvDbEntity>(host.Make(i)));
        dims.back()->Generate();
    }
    for (auto _ : state)
        for (IKvDbEntity* dim : dims)
            benchmark::DoNotOptimize(dim->Generate());
    state.SetItemsProcessed(state.iterations() * kDimensions);
}
BENCHMARK(BM_Regenerate)->Unit(benchmark::kMillisecond);

template <class Make>
void CreateAndGenerateSome(benchmark::State& state, Make i_Make) {
    KvLinearBenchHost host;
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state)
        for (int i = 0; i < n; ++i)
            benchmark::DoNotOptimize(CComQIPtr<IKvDbEntity>(i_Make(host, i))->Generate());
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_HalfCreateAndGenerate(benchmark::State& state) {
    CreateAndGenerateSome(state, [](const KvLinearBenchHost& h, int i) { return h.MakeHalf(i); });
}
BENCHMARK(BM_HalfCreateAndGenerate)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

void BM_RayCreateAndGenerate(benchmark::State& state) {
    CreateAndGenerateSome(state, [](const KvLinearBenchHost& h, int i) { return h.MakeRay(i); });
}
BENCHMARK(BM_RayCreateAndGenerate)->Arg(1000)->Arg(4000)->Arg(16000)->Unit(benchmark::kMillisecond);

} // namespace
