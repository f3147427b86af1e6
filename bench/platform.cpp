// The platform paths every record and property goes through: number <-> string conversion of variants and the
// string and variant stream forms.
#include "platform/com/CComBSTR.h"
#include "platform/com/CComVariant.h"
#include "platform/com/ComPtr.h"
#include "platform/com/Stream.h"

#include <benchmark/benchmark.h>

namespace {

void BM_VariantDoubleToString(benchmark::State& state) {
    double x = 0.125;
    for (auto _ : state) {
        CComVariant v(x);
        v.ChangeType(VT_BSTR);
        benchmark::DoNotOptimize(v.bstrVal);
        x += 1.0 / 3.0;
    }
}
BENCHMARK(BM_VariantDoubleToString);

void BM_VariantStringToDouble(benchmark::State& state) {
    for (auto _ : state) {
        CComVariant v(u"12345.678");
        v.ChangeType(VT_R8);
        benchmark::DoNotOptimize(v.dblVal);
    }
}
BENCHMARK(BM_VariantStringToDouble);

void BM_StreamFormsRoundTrip(benchmark::State& state) {
    CComBSTR text(u"Pravel annotation text of moderate length");
    CComVariant number(3.25);
    for (auto _ : state) {
        CComPtr<IStream> stream;
        CreateStreamOnHGlobal(nullptr, TRUE, &stream);
        for (int i = 0; i < 100; ++i) {
            text.WriteToStream(stream);
            number.WriteToStream(stream);
        }
        LARGE_INTEGER zero{0};
        stream->Seek(zero, STREAM_SEEK_SET, nullptr);
        for (int i = 0; i < 100; ++i) {
            CComBSTR s;
            s.ReadFromStream(stream);
            CComVariant v;
            v.ReadFromStream(stream);
            benchmark::DoNotOptimize(v.dblVal);
        }
    }
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_StreamFormsRoundTrip);

} // namespace
