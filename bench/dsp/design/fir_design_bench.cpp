// Time per design of the band-engine methods on the low-pass of the examples
// (fs 1000 Hz, pass band 0-100 Hz, stop band 150-500 Hz), over the number of taps.
#include <benchmark/benchmark.h>

#include "dsp/design/symmetric_fir_filter.h"

namespace {

constexpr double kRate = 1000.0;
constexpr double kEdges[] = {0.0, 100.0, 150.0, 500.0};
constexpr double kDesired[] = {1.0, 0.0};

template <bool (CSymmetricFIRFilter::*Design)(int, double, int, const double*, const double*)>
void BM_Design(benchmark::State& state) {
    const int taps = static_cast<int>(state.range(0));
    CSymmetricFIRFilter filter;
    for (auto _ : state) {
        if (!(filter.*Design)(taps, kRate, 2, kEdges, kDesired))
            state.SkipWithError("design refused");
        benchmark::DoNotOptimize(filter.GetCoefficient(0));
    }
}

void FourierSeries(benchmark::State& state) {
    BM_Design<&CSymmetricFIRFilter::InitByFourierRow>(state);
}
void FrequencySampling(benchmark::State& state) {
    BM_Design<&CSymmetricFIRFilter::InitByFreqSel>(state);
}

}  // namespace

BENCHMARK(FourierSeries)->Arg(31)->Arg(101)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(FrequencySampling)->Arg(31)->Arg(101)->Arg(255)->Unit(benchmark::kMillisecond);
