// Time of one amplitude spectrum by signal length: powers of two go straight to the transform,
// other lengths are first stretched to the next power of two (resampling and low-pass).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "dsp/spectral/spectrum_analyzer.h"

namespace {

std::vector<float> TwoTones(int count) {
    std::vector<float> signal(count);
    for (int j = 0; j < count; ++j) {
        signal[j] = static_cast<float>(std::sin(0.314 * j) + 0.5 * std::sin(0.754 * j));
    }
    return signal;
}

void BM_SignalSpectrum(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const std::vector<float> original = TwoTones(count);
    CSpectrumAnalyzer analyzer;
    std::vector<float> signal;
    std::vector<float> spectrum;
    for (auto _ : state) {
        state.PauseTiming();  // a stretched signal replaces the input: start each run afresh
        signal = original;
        float rate = 1000.0f;
        state.ResumeTiming();
        const bool done = analyzer.GetSignalSpectrum(signal, rate, spectrum);
        benchmark::DoNotOptimize(done);
        benchmark::DoNotOptimize(spectrum.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(count));
}

}  // namespace

BENCHMARK(BM_SignalSpectrum)
    ->Arg(65536)
    ->Arg(1048576)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
