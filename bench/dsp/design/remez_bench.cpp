// Time of one Remez design of the low-pass 0-100 Hz / 150-500 Hz at 1 kHz, equal weights,
// by tap count.
#include <benchmark/benchmark.h>

#include "dsp/design/symmetric_fir_filter.h"

namespace {

void BM_RemezLowPass(benchmark::State& state) {
    const int taps = static_cast<int>(state.range(0));
    const double edges[] = {0, 100, 150, 500};
    const double desired[] = {1, 0};
    const double weights[] = {1, 1};
    CSymmetricFIRFilter filter;
    for (auto _ : state) {
        bool ok = filter.InitByRemez(taps, 1000.0, 2, edges, desired, weights, 1);
        benchmark::DoNotOptimize(ok);
    }
    state.counters["designs/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_RemezLowPass)->Arg(31)->Arg(101)->Arg(255)->Unit(benchmark::kMillisecond);
