// Throughput of the averaged power spectrum: 2^20 samples, 4096-sample Hann segments, 50% overlap.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "dsp/spectral/welch_spectrum.h"

namespace {

// The signal is built once, outside the timed loop; each iteration makes one Compute call with
// segments of range(0) samples at a rate of 1000, 50 percent overlap and a Hann window.
void BM_WelchSpectrum(benchmark::State& state) {
    const int count = 1 << 20;
    std::vector<float> signal(count);
    for (int j = 0; j < count; ++j) {
        signal[j] = static_cast<float>(std::sin(0.314 * j) + 0.5 * std::sin(0.754 * j));
    }
    CWelchSpectrum welch;
    for (auto _ : state) {
        // The result goes to DoNotOptimize so the call cannot be optimized away.
        benchmark::DoNotOptimize(welch.Compute(signal.data(), signal.size(), 1000.0,
                                               static_cast<int>(state.range(0)), 50.0, WND_HANNING,
                                               WND_PARAMS{}));
    }
    state.SetItemsProcessed(state.iterations() * count);  // items/s: samples per second
}
BENCHMARK(BM_WelchSpectrum)->Arg(4096)->Unit(benchmark::kMillisecond);

}  // namespace
