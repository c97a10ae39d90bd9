// The slowest design each method accepts, to hold the tap limits to "every accepted design
// finishes within about 10 s on a 2-core machine". Each limit is the method's own constant, so a
// change of limit shows here. Remez: its longest filter over bands covering nearly the whole axis
// (the densest grid the work bound allows), low-pass and Hilbert; least squares: the longest filter
// the integration grid determines, by both variants; frequency sampling and Fourier series: their
// longest filter.
#include <benchmark/benchmark.h>

#include <vector>

#include "dsp/design/band_design.h"
#include "dsp/design/normal_equations.h"
#include "dsp/design/remez.h"
#include "dsp/design/symmetric_fir_filter.h"

namespace {

constexpr double kRate = 1000.0;

struct Layout {
    std::vector<double> edges;
    std::vector<double> desired;
    std::vector<double> weights;
    int Count() const { return static_cast<int>(desired.size()); }
};

const Layout kLowPass = {{0, 100, 150, 500}, {1, 0}, {1, 1}};
const Layout kWideLowPass = {{0, 249, 251, 500}, {1, 0}, {1, 1}};
const Layout kHilbert = {{0, 500}, {1}, {1}};
const Layout kIntervals = {{0, 100, 150, 500}, {1, 0.5, 0}, {1, 0.001, 1}};

template <class Design>
void Run(benchmark::State& state, Design design) {
    CSymmetricFIRFilter filter;
    bool ok = true;
    for (auto _ : state) {
        ok = design(filter) && ok;
        benchmark::DoNotOptimize(ok);
    }
    if (!ok) state.SkipWithError("the design was refused");
    state.counters["taps"] = filter.GetTapCount();
}

void BM_RemezLongest(benchmark::State& state, const Layout& s, int type, int taps) {
    Run(state, [&](CSymmetricFIRFilter& f) {
        return f.InitByRemez(taps, kRate, s.Count(), s.edges.data(), s.desired.data(), s.weights.data(), type);
    });
}

void BM_NewLeastSquaresLongest(benchmark::State& state) {
    Run(state, [](CSymmetricFIRFilter& f) {
        return f.InitByNewLMS(filters::lsq::kMaxLeastSquaresTaps, kRate, kLowPass.Count(), kLowPass.edges.data(),
                              kLowPass.desired.data(), kLowPass.weights.data());
    });
}

void BM_IntervalLeastSquaresLongest(benchmark::State& state) {
    Run(state, [](CSymmetricFIRFilter& f) {
        return f.InitByLMS(filters::lsq::kMaxLeastSquaresTaps, kRate, kIntervals.Count(), kIntervals.edges.data(),
                           kIntervals.desired.data(), kIntervals.weights.data());
    });
}

void BM_FrequencySamplingLongest(benchmark::State& state) {
    Run(state, [](CSymmetricFIRFilter& f) {
        return f.InitByFreqSel(filters::design::kMaxBandDesignTaps, kRate, kLowPass.Count(), kLowPass.edges.data(),
                               kLowPass.desired.data());
    });
}

void BM_FourierSeriesLongest(benchmark::State& state) {
    Run(state, [](CSymmetricFIRFilter& f) {
        return f.InitByFourierRow(filters::design::kMaxBandDesignTaps, kRate, kLowPass.Count(),
                                  kLowPass.edges.data(), kLowPass.desired.data());
    });
}

}  // namespace

// One design per run: each takes seconds.
BENCHMARK_CAPTURE(BM_RemezLongest, low_pass_odd, kLowPass, 1, filters::design::kRemezMaxTaps - 1)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RemezLongest, low_pass_even, kLowPass, 1, filters::design::kRemezMaxTaps)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RemezLongest, wide_low_pass, kWideLowPass, 1, filters::design::kRemezMaxTaps - 1)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK_CAPTURE(BM_RemezLongest, hilbert, kHilbert, 3, filters::design::kRemezMaxTaps)
    ->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_NewLeastSquaresLongest)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_IntervalLeastSquaresLongest)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FrequencySamplingLongest)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BM_FourierSeriesLongest)->Iterations(1)->Unit(benchmark::kSecond);
