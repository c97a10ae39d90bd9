// One response curve as the filter kinds plot it: magnitude and phase at 1000 points from 0 to
// the Nyquist frequency, for a 255-tap filter.
#include <benchmark/benchmark.h>

#include "bench/support/random_filter.h"
#include "dsp/fir/fir_filter.h"

namespace {

void BM_ResponseCurve(benchmark::State& state) {
    const RandomFilter filter(static_cast<int>(state.range(0)));
    constexpr int kPoints = 1000;
    for (auto _ : state) {
        for (int i = 0; i < kPoints; ++i) {
            const double f = 0.5 * i / kPoints;
            double magnitude = 0.0, phase = 0.0;
            filter.GetMagnitudeResponse(f, magnitude);
            filter.GetPhaseResponse(f, phase);
            benchmark::DoNotOptimize(magnitude);
            benchmark::DoNotOptimize(phase);
        }
    }
}

}  // namespace

BENCHMARK(BM_ResponseCurve)->Arg(255)->Unit(benchmark::kMillisecond);
