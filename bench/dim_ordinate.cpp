// Ordinate dimensions end to end: 10,000 dimensions of a mix of the four forms (plain, hole position,
// aligned, origin; in turn along the user x and y axes of a turned user system, signed and absolute, with
// the origin marker, the leader terminator or the alignment line) made by class id, set up and generated.
// Reports dimensions per second.
#include "bench/KvRadialBenchHost.h"
#include "host/idl/IKvDbEntity.h"
#include "src/dim/coord/CKvDbDimCoord.h"
#include "src/dim/coord/CKvDbDimHolePos.h"
#include "src/dim/coord/CKvDbDimOriAlign.h"
#include "src/dim/coord/CKvDbDimOrigin.h"

#include <benchmark/benchmark.h>

namespace {

constexpr int kDimensions = 10000;

CComPtr<IKvDbEntity> MakeOrdinate(const KvRadialBenchHost& i_Host, int i) {
    const double x = (i % 100) * 40.0 + (i * 7) % 23, y = (i / 100) * 40.0 + (i * 11) % 19;
    const LONG direction = 1 + i % 2, sign = (i / 2) % 2;
    const double angle = (i % 5) * 0.1;
    CComPtr<IXYZ> origin = i_Host.Pt(0.5, -1.5), loc = i_Host.Pt(x + 12.0 + i % 3, y + 9.0);
    IKvDimStyle* style = i_Host.Style(i, 4);
    switch (i % 4) {
    case 0: {
        CComPtr<IKvDbDimCoord> dim;
        KvCreateByClsid(CLSID_KvDbDimCoord, &dim);
        dim->SetPara(i_Host.RefPt(x, y), loc, origin, angle, 0.0, nullptr, i % 3 == 0, style, nullptr,
                     direction, sign, nullptr, nullptr, nullptr);
        dim->put_DrawOriPt(i % 8 == 0 ? VARIANT_TRUE : VARIANT_FALSE);
        return CComQIPtr<IKvDbEntity>(dim);
    }
    case 1: {
        CComPtr<IKvDbDimHolePos> dim;
        KvCreateByClsid(CLSID_KvDbDimHolePos, &dim);
        dim->SetPara(i_Host.RefPt(x, y), loc, origin, angle, 0.0, CComBSTR(i % 3 == 1 ? u"M6" : u""), style,
                     nullptr, direction, sign, CComBSTR(u"4x"), nullptr, nullptr);
        return CComQIPtr<IKvDbEntity>(dim);
    }
    case 2: {
        CComPtr<IKvDbDimOriAlign> dim;
        KvCreateByClsid(CLSID_KvDbDimOriAlign, &dim);
        dim->SetPara(i_Host.Pt(x + 6.0, y - 4.0), i_Host.RefPt(x, y), loc, origin, angle, 0.0, nullptr, 0,
                     i % 3 == 2, 0, style, nullptr, direction, sign, nullptr, nullptr, nullptr);
        return CComQIPtr<IKvDbEntity>(dim);
    }
    default: {
        CComPtr<IKvDbDimOrigin> dim;
        KvCreateByClsid(CLSID_KvDbDimOrigin, &dim);
        dim->SetPara(i_Host.RefPt(x, y), loc, i % 3 == 0 ? VARIANT_TRUE : VARIANT_FALSE, origin, angle, x,
                     nullptr, style, nullptr, nullptr, nullptr, nullptr);
        return CComQIPtr<IKvDbEntity>(dim);
    }
    }
}

void BM_OrdinateCreateAndGenerate(benchmark::State& state) {
    KvRadialBenchHost host;
    for (auto _ : state)
        for (int i = 0; i < kDimensions; ++i)
            benchmark::DoNotOptimize(MakeOrdinate(host, i)->Generate());
    state.SetItemsProcessed(state.iterations() * kDimensions);
}
BENCHMARK(BM_OrdinateCreateAndGenerate)->Unit(benchmark::kMillisecond);

} // namespace
