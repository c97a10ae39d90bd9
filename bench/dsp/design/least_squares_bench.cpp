// Time per least-squares design: both methods with the tabulated normal equations, and the same
// designs with every integrand evaluated directly (the bit-identical reference), so the speed-up
// can be read off one run. Low-pass at 1000 Hz: pass band 0 .. 100 Hz, stop band 150 .. 500 Hz.
#include <benchmark/benchmark.h>

#include <vector>

#include "dsp/design/least_squares_reference.h"
#include "dsp/design/symmetric_fir_filter.h"
#include "platform/vector_width.h"

namespace {

constexpr double kRate = 1000.0;
// Contiguous intervals: pass band, transition (weighted lightly), stop band.
const double kIntervalEdges[] = {0.0, 100.0, 150.0, 500.0};
const double kIntervalDesired[] = {1.0, 0.5, 0.0};
const double kIntervalWeights[] = {1.0, 0.01, 10.0};
// Bands with a linear transition between them.
const double kBandEdges[] = {0.0, 100.0, 150.0, 500.0};
const double kBandDesired[] = {1.0, 0.0};
const double kBandWeights[] = {1.0, 10.0};

// At each vector width the processor has (second argument: doubles per vector).
void BM_LeastSquares(benchmark::State& state) {
    const int taps = static_cast<int>(state.range(0));
    const auto width = static_cast<filters::simd::Width>(state.range(1));
    filters::simd::SetCap(width);
    CSymmetricFIRFilter filter;
    for (auto _ : state) {
        if (!filter.InitByLMS(taps, kRate, 3, kIntervalEdges, kIntervalDesired, kIntervalWeights)) {
            state.SkipWithError("design refused");
        }
    }
    filters::simd::SetCap(filters::simd::Widest());
    state.SetLabel(filters::simd::Name(width));
}

void BM_LeastSquaresDirect(benchmark::State& state) {
    const int taps = static_cast<int>(state.range(0));
    std::vector<double> h;
    for (auto _ : state) {
        if (!filters::lsq::ReferenceDesignByIntervals(taps, kRate, 3, kIntervalEdges,
                                                      kIntervalDesired, kIntervalWeights, h)) {
            state.SkipWithError("design refused");
        }
    }
}

void BM_NewLeastSquares(benchmark::State& state) {
    const int taps = static_cast<int>(state.range(0));
    CSymmetricFIRFilter filter;
    for (auto _ : state) {
        if (!filter.InitByNewLMS(taps, kRate, 2, kBandEdges, kBandDesired, kBandWeights)) {
            state.SkipWithError("design refused");
        }
    }
}

void BM_NewLeastSquaresDirect(benchmark::State& state) {
    const int taps = static_cast<int>(state.range(0));
    std::vector<double> h;
    for (auto _ : state) {
        if (!filters::lsq::ReferenceDesignByBands(taps, kRate, 2, kBandEdges, kBandDesired,
                                                  kBandWeights, h)) {
            state.SkipWithError("design refused");
        }
    }
}

}  // namespace

BENCHMARK(BM_LeastSquares)
    ->Apply([](auto* b) {
        for (long taps : {31, 101, 255}) {
            for (auto w : filters::simd::Supported()) b->Args({taps, static_cast<long>(w)});
        }
    })
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeastSquaresDirect)->Arg(101)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewLeastSquares)->Arg(31)->Arg(101)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewLeastSquaresDirect)->Arg(101)->Arg(255)->Unit(benchmark::kMillisecond);
