// One response curve as the filter kinds plot it: magnitude and phase at 1000 points from 0 to
// the Nyquist frequency, for a 255-tap filter. Ours: the two separate queries (as before) and the
// combined query, each against a direct loop with the same libm calls (one cos/sin sum per point,
// then the magnitude and the phase) measured back to back.
#include <benchmark/benchmark.h>

#include <cmath>

#include "bench/support/random_filter.h"
#include "bench/support/ratio.h"
#include "dsp/fir/fir_filter.h"

namespace {

constexpr int kPoints = 1000;

void DirectLoop(const CFIRFilter& filter, const double* h) {
    const int taps = filter.GetTapCount();
    for (int i = 0; i < kPoints; ++i) {
        const double w = 6.283185307179586 * (0.5 * i / kPoints);
        double re = 0.0, im = 0.0;
        for (int k = 0; k < taps; ++k) {
            re += h[k] * std::cos(w * k);
            im += h[k] * std::sin(w * k);
        }
        const double magnitude = std::sqrt(re * re + im * im);
        const double phase = -std::atan(im / re);
        benchmark::DoNotOptimize(magnitude);
        benchmark::DoNotOptimize(phase);
    }
}

template <class Curve>
void AgainstDirectLoop(benchmark::State& state, Curve curve, const char* label) {
    const RandomFilter filter(static_cast<int>(state.range(0)));
    std::vector<double> h(static_cast<std::size_t>(filter.GetTapCount()));
    for (std::size_t k = 0; k < h.size(); ++k) h[k] = filter.GetCoefficient(static_cast<int>(k));
    filters::bench::OursAgainstPeer(
        state, [&] { curve(filter); }, [&] { DirectLoop(filter, h.data()); }, label);
}

void BM_ResponseCurveSeparate(benchmark::State& state) {
    AgainstDirectLoop(state, [](const CFIRFilter& filter) {
        for (int i = 0; i < kPoints; ++i) {
            const double f = 0.5 * i / kPoints;
            double magnitude = 0.0, phase = 0.0;
            filter.GetMagnitudeResponse(f, magnitude);
            filter.GetPhaseResponse(f, phase);
            benchmark::DoNotOptimize(magnitude);
            benchmark::DoNotOptimize(phase);
        }
    }, "two queries vs direct loop");
}

void BM_ResponseCurveCombined(benchmark::State& state) {
    AgainstDirectLoop(state, [](const CFIRFilter& filter) {
        for (int i = 0; i < kPoints; ++i) {
            const double f = 0.5 * i / kPoints;
            double magnitude = 0.0, phase = 0.0;
            filter.GetMagnitudeAndPhaseResponse(f, magnitude, phase);
            benchmark::DoNotOptimize(magnitude);
            benchmark::DoNotOptimize(phase);
        }
    }, "combined query vs direct loop");
}

}  // namespace

BENCHMARK(BM_ResponseCurveSeparate)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ResponseCurveCombined)->Arg(255)->Unit(benchmark::kMillisecond);
