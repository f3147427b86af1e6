// The dimension geometry's hot paths as a dimension's Generate runs them: measuring a dimension text on the
// library's own text, cold (the cache emptied before each call) and served from the one-entry cache, and
// building the terminators of both ends of a dimension line and of a dimension arc, per kind, and placing an
// angular text on its arc. Each reports calls per second.
#include "bench/KvBenchTextHost.h"
#include "host/idl/IKvAttribData.h"
#include "host/idl/IKvDbObjColl.h"
#include "host/idl/IKvDbRefPt.h"
#include "host/idl/IKvDimStyle.h"
#include "host/idl/IXYZ.h"
#include "src/dim/angular/CKvDbDim2LnsAng.h"
#include "src/dim/angular/CKvDbDim3PtsAng.h"
#include "src/dim/angular/CKvDbDimArcLen.h"
#include "src/dim/geom/GenArcArrow.h"
#include "src/dim/geom/GenLineArrow.h"
#include "src/dim/geom/GetTxtImagineWidth.h"
#include "src/dim/geom/KvPlaceAngDimTxt.h"
#include "src/entity/KvHostObjects.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

namespace {

// The tests' text host and an attribute data object.
class KvDimBenchHost {
public:
    KvDimBenchHost() { m_ipAtt = m_text.Host().Db<IKvAttribData>(DoAttribData); }

    IKvTxtStyle* Style() const { return m_text.Style(); }
    IKvAttribData* Att() const { return m_ipAtt; }
    // A dimension style of text height 3.5 and arrows 2.5 in the host's text style.
    CComPtr<IKvDimStyle> DimStyle() const {
        CComPtr<IKvDimStyle> dim = m_text.Host().Db<IKvDimStyle>(DoDimStyle);
        dim->SetTxtStyle(m_text.Style());
        dim->SetTxtHeight(3.5);
        dim->SetScale(1.0);
        dim->SetArrowSize(2.5);
        dim->SetLArrowStyle(1);
        dim->SetRArrowStyle(1);
        dim->SetDLExtLen(1.25);
        return dim;
    }
    CComPtr<IXYZ> Pt(double i_dX, double i_dY) const {
        CComPtr<IXYZ> pt = m_text.Host().Math<IXYZ>(MoXYZ);
        pt->PutXYZ(i_dX, i_dY, 0.0);
        return pt;
    }

private:
    KvBenchTextHost m_text;
    CComPtr<IKvAttribData> m_ipAtt;
};

// A dimension text with a tolerance stack, as the linear dimension composes it.
const std::u16string kDimText = u"%c25{\\H0.7x;\\S+0.021^-0.005;}";

void BM_TxtImagineWidthCold(benchmark::State& state) {
    KvDimBenchHost host;
    double maxX, minX, maxY, minY;
    for (auto _ : state) {
        KvTxtImagineCacheReset();
        benchmark::DoNotOptimize(GetTxtImagineWidth(kDimText, 3.5, host.Style(), &maxX, &minX, &maxY, &minY));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TxtImagineWidthCold);

void BM_TxtImagineWidthCached(benchmark::State& state) {
    KvDimBenchHost host;
    double maxX, minX, maxY, minY;
    KvTxtImagineCacheReset();
    GetTxtImagineWidth(kDimText, 3.5, host.Style(), &maxX, &minX, &maxY, &minY);
    for (auto _ : state)
        benchmark::DoNotOptimize(GetTxtImagineWidth(kDimText, 3.5, host.Style(), &maxX, &minX, &maxY, &minY));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TxtImagineWidthCached);

void BM_GenLineArrow(benchmark::State& state) {
    KvDimBenchHost host;
    const int kind = static_cast<int>(state.range(0));
    CComPtr<IXYZ> p1 = host.Pt(0, 0), p2 = host.Pt(40, 10);
    for (auto _ : state) {
        IKvDbObjColl* coll = nullptr;
        GenLineArrow(1, kind, kind, 2.5, 1.0, 1.0, p1, p2, host.Att(), &coll);
        if (coll != nullptr)
            coll->Release();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenLineArrow)->DenseRange(0, 19);

// The arc of an angular dimension: radius 40 about the origin from 10 to 80 degrees.
void BM_GenArcArrow(benchmark::State& state) {
    KvDimBenchHost host;
    const int kind = static_cast<int>(state.range(0));
    CComPtr<IXYZ> c = host.Pt(0, 0), p1 = host.Pt(39.392, 6.946), p2 = host.Pt(6.946, 39.392);
    for (auto _ : state) {
        IKvDbObjColl* coll = nullptr;
        GenArcArrow(1, kind, kind, 2.5, 1.0, 1.0, c, p1, p2, 40.0, 1.2217, host.Att(), &coll);
        if (coll != nullptr)
            coll->Release();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenArcArrow)->DenseRange(0, 19);

// An angular text on the middle of its arc (the text's measure served from the cache after the first call).
void BM_CalAngDimTxtLoc(benchmark::State& state) {
    KvDimBenchHost host;
    CComPtr<IKvDimStyle> dim = host.DimStyle();
    CComPtr<IXYZ> c = host.Pt(0, 0), p1 = host.Pt(39.392, 6.946), p2 = host.Pt(6.946, 39.392);
    CComPtr<IXYZ> loc = host.Pt(28.284, 28.284);
    for (auto _ : state) {
        IXYZ* first = nullptr;
        IXYZ* second = nullptr;
        benchmark::DoNotOptimize(
            CalAngDimTxtLoc(dim, 1.0, u"70%%d", loc, 5.4978, c, p1, p2, 40.0, 1.2217, &first, &second));
        if (first != nullptr)
            first->Release();
        if (second != nullptr)
            second->Release();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CalAngDimTxtLoc);

// Ten thousand two-line angular dimensions made and generated: pairs of lines at angles from 20 to 160
// degrees, the location in each of the four sectors in turn, radii from 4 (text and terminators outside) to
// 40, every other one in degrees, minutes and seconds.
void BM_Dim2LnsAngGenerate(benchmark::State& state) {
    constexpr int kDimensions = 10000;
    constexpr double kPi = 3.14159265358979323846;
    KvDimBenchHost host;
    CComPtr<IKvDimStyle> decimal = host.DimStyle(), dms = host.DimStyle();
    dms->SetAngUnit(1);
    auto ref = [&](double x, double y) {
        CComPtr<IKvDbRefPt> pt;
        KvCreateDbObject(DoDbRefPt, &pt);
        pt->SetCalcPt(host.Pt(x, y));
        return pt;
    };
    for (auto _ : state) {
        for (int i = 0; i < kDimensions; ++i) {
            const double x = (i % 100) * 100.0, y = (i / 100) * 100.0;
            const double between = (20.0 + (i * 7) % 141) * kPi / 180.0;
            const double radius = 4.0 + (i * 13) % 37;
            const double towards = between / 2.0 + (i % 4) * kPi / 2.0;
            const double c = std::cos(between), sn = std::sin(between);
            CComPtr<IKvDbDim2LnsAng> ang;
            KvCreateByClsid(CLSID_KvDbDim2LnsAng, &ang);
            ang->SetPara(ref(x + 5, y), ref(x + 50, y), ref(x + 5 * c, y + 5 * sn),
                         ref(x + 50 * c, y + 50 * sn),
                         host.Pt(x + radius * std::cos(towards), y + radius * std::sin(towards)), 0, nullptr,
                         i % 2 == 0 ? decimal.p : dms.p, nullptr, nullptr, nullptr, nullptr, 0);
            benchmark::DoNotOptimize(CComQIPtr<IKvDbEntity>(ang)->Generate());
        }
    }
    state.SetItemsProcessed(state.iterations() * kDimensions);
}
BENCHMARK(BM_Dim2LnsAngGenerate)->Unit(benchmark::kMillisecond);

// Ten thousand generations of a three-point angular dimension, its location going round acute and reflex
// sectors (the sides exchanged by turns).
void BM_Dim3PtsAngGenerate(benchmark::State& state) {
    KvDimBenchHost host;
    CComPtr<IKvDimStyle> dim = host.DimStyle();
    CComPtr<IKvDbDim3PtsAng> ang;
    KvCreateByClsid(CLSID_KvDbDim3PtsAng, &ang);
    CComPtr<IKvDbEntity> ent;
    ang->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&ent));
    auto ref = [&](double x, double y) {
        CComPtr<IKvDbRefPt> pt;
        KvCreateDbObject(DoDbRefPt, &pt);
        pt->SetCalcPt(host.Pt(x, y));
        return pt;
    };
    ang->SetPara(ref(0, 0), ref(50, 0), ref(25, 43.3), host.Pt(17.3, 10), 0, nullptr, dim, nullptr, nullptr,
                 nullptr, nullptr, 0);
    ent->Generate();
    const CComPtr<IXYZ> locs[] = {host.Pt(17.3, 10), host.Pt(-17.3, -10)};
    std::size_t i = 0;
    for (auto _ : state) {
        ang->put_LocPt(locs[i++ % 2]);
        benchmark::DoNotOptimize(ent->Generate());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_Dim3PtsAngGenerate)->Iterations(10000);

// Ten thousand generations of an arc-length dimension, by turns with radial and chord-square extension lines.
void BM_DimArcLenGenerate(benchmark::State& state) {
    KvDimBenchHost host;
    CComPtr<IKvDimStyle> dim = host.DimStyle();
    CComPtr<IKvDbDimArcLen> arc;
    KvCreateByClsid(CLSID_KvDbDimArcLen, &arc);
    CComPtr<IKvDbEntity> ent;
    arc->QueryInterface(uuidof<IKvDbEntity>(), reinterpret_cast<void**>(&ent));
    auto ref = [&](double x, double y) {
        CComPtr<IKvDbRefPt> pt;
        KvCreateDbObject(DoDbRefPt, &pt);
        pt->SetCalcPt(host.Pt(x, y));
        return pt;
    };
    arc->SetPara(ref(0, 0), ref(30, 0), ref(0, 30), host.Pt(30, 30), 0, nullptr, dim, nullptr, nullptr,
                 nullptr, nullptr);
    std::size_t i = 0;
    for (auto _ : state) {
        dim->SetArcLenStyle(static_cast<SHORT>(i++ % 2));
        benchmark::DoNotOptimize(ent->Generate());
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DimArcLenGenerate)->Iterations(10000);

} // namespace
