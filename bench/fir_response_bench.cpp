// One response curve as the filter kinds plot it: magnitude and phase at 1000 points from 0 to
// the Nyquist frequency, for a 255-tap filter.
#include <benchmark/benchmark.h>

#include <random>

#include "dsp/fir_filter.h"

namespace {

class BenchFilter : public CFIRFilter {
public:
    explicit BenchFilter(int taps) {
        std::mt19937 random(1);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        SetTapCount(taps);
        for (int i = 0; i < taps; ++i) SetCoefficient(i, value(random));
    }
};

void BM_ResponseCurve(benchmark::State& state) {
    const BenchFilter filter(static_cast<int>(state.range(0)));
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
