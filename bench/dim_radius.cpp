// Radius dimensions end to end: 10,000 dimensions of a mix (text inside along the line, beyond the arc point
// and horizontal on a shoulder; plain, with a note, with deviations, with an H7 fit looked up, framed) made
// by class id, set up and generated, and the same set generated again with its texts reused; and the same
// for 10,000 jogged radius dimensions of large arcs (text beside or breaking the first leg, plain, with a
// note, with deviations, framed). Each reports dimensions per second.
#include "bench/KvRadialBenchHost.h"
#include "host/idl/IKvDbEntity.h"
#include "host/math/XYZ.h"
#include "src/dim/radial/CKvDbDimBigArc.h"
#include "src/dim/radial/CKvDbDimRad.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

constexpr int kDimensions = 10000;
constexpr double kPi = 3.14159265358979323846;

// The i-th dimension of the mix: radii from 2 to 50 in twelve directions, the location inside (half the
// radius) or outside (one and a half).
CComPtr<IKvDbEntity> MakeRadius(const KvRadialBenchHost& i_Host, int i) {
    CComPtr<IKvDbDimRad> dim;
    KvCreateByClsid(CLSID_KvDbDimRad, &dim);
    const double x = (i % 100) * 120.0, y = (i / 100) * 120.0;
    const double r = 2.0 + (i * 7) % 49, ang = (i % 12) * kPi / 6;
    const double c = std::cos(ang), s = std::sin(ang);
    const double at = i % 2 == 0 ? 0.5 : 1.5;
    dim->SetPara(i_Host.RefPt(x + r * c, y + r * s), i_Host.RefPt(x, y),
                 i_Host.Pt(x + at * r * c, y + at * r * s + (i % 3) * 2.0), i_Host.Pt(x, y), 0, 0.0, nullptr,
                 i_Host.Style(i), i_Host.Tolerance(i), CComBSTR(u"R"), nullptr,
                 CComBSTR(i % 5 == 0 ? u"TYP" : u""));
    return CComQIPtr<IKvDbEntity>(dim);
}

// The i-th jogged radius dimension: radii from 200 to 680 in twelve directions, the first leg a tenth of the
// radius, a jog of 6 and a last leg of 14; the text beside the leg, horizontal, framed or on the leg
// (breaking it).
CComPtr<IKvDbEntity> MakeJogged(const KvRadialBenchHost& i_Host, int i) {
    CComPtr<IKvDbDimBigArc> dim;
    KvCreateByClsid(CLSID_KvDbDimBigArc, &dim);
    const double x = (i % 100) * 120.0, y = (i / 100) * 120.0;
    const double r = 200.0 + (i * 7) % 49 * 10.0, ang = (i % 12) * kPi / 6;
    const double c = std::cos(ang), s = std::sin(ang);
    auto at = [&](double i_dAlong, double i_dAcross) {
        return XYZ(x + (r - i_dAlong) * c + i_dAcross * s, y + (r - i_dAlong) * s - i_dAcross * c, 0.0);
    };
    const XYZ fst = at(0.1 * r, 0), snd = at(0.1 * r + 3, 6), end = at(0.1 * r + 17, 6);
    IKvDbDimTol* tol = i % 4 == 1 ? i_Host.Tolerance(i) : nullptr;
    dim->SetPara(i_Host.RefPt(at(0, 0).x, at(0, 0).y), i_Host.Pt(fst.x, fst.y), i_Host.Pt(snd.x, snd.y),
                 i_Host.RefPt(end.x, end.y), i_Host.Pt(x, y), r, nullptr, i_Host.Style(i, 4), tol,
                 CComBSTR(u"R"), nullptr, CComBSTR(i % 5 == 0 ? u"TYP" : u""));
    return CComQIPtr<IKvDbEntity>(dim);
}

void BM_RadiusCreateAndGenerate(benchmark::State& state) {
    KvRadialBenchHost host;
    for (auto _ : state)
        for (int i = 0; i < kDimensions; ++i)
            benchmark::DoNotOptimize(MakeRadius(host, i)->Generate());
    state.SetItemsProcessed(state.iterations() * kDimensions);
}
BENCHMARK(BM_RadiusCreateAndGenerate)->Unit(benchmark::kMillisecond);

void BM_RadiusRegenerate(benchmark::State& state) {
    KvRadialBenchHost host;
    std::vector<CComPtr<IKvDbEntity>> dims;
    for (int i = 0; i < kDimensions; ++i) {
        dims.push_back(MakeRadius(host, i));
        dims.back()->Generate();
    }
    for (auto _ : state)
        for (IKvDbEntity* dim : dims)
            benchmark::DoNotOptimize(dim->Generate());
    state.SetItemsProcessed(state.iterations() * kDimensions);
}
BENCHMARK(BM_RadiusRegenerate)->Unit(benchmark::kMillisecond);

void BM_JoggedRadiusCreateAndGenerate(benchmark::State& state) {
    KvRadialBenchHost host;
    for (auto _ : state)
        for (int i = 0; i < kDimensions; ++i)
            benchmark::DoNotOptimize(MakeJogged(host, i)->Generate());
    state.SetItemsProcessed(state.iterations() * kDimensions);
}
BENCHMARK(BM_JoggedRadiusCreateAndGenerate)->Unit(benchmark::kMillisecond);

} // namespace
