// Cost of the tap-count estimates, which run before every automatically sized design.
#include <benchmark/benchmark.h>

#include "dsp/design/tap_estimate.h"

namespace {

void BM_EquirippleEstimate(benchmark::State& state) {
    double width = 0.05;
    for (auto _ : state) {
        int taps = 0;
        // Both the return value and the out-parameter taps are kept alive, so neither the call nor
        // its result can be optimized away.
        benchmark::DoNotOptimize(filters::design::EstimateEquirippleTaps(0.5, 60.0, width, taps));
        benchmark::DoNotOptimize(taps);
    }
}
BENCHMARK(BM_EquirippleEstimate);

void BM_KaiserWindowEstimate(benchmark::State& state) {
    for (auto _ : state) {
        // Constructed fresh on each iteration, so its setup is part of the measured time.
        filters::design::KaiserWindowEstimate e;
        benchmark::DoNotOptimize(filters::design::EstimateKaiserWindow(60.0, 0.05, e));
        benchmark::DoNotOptimize(e);
    }
}
BENCHMARK(BM_KaiserWindowEstimate);

}  // namespace
