// Time per least-squares design: both methods with the tabulated normal equations, and the same
// designs with every integrand evaluated directly (the bit-identical reference), so the speed-up
// can be read off one run. Low-pass at 1000 Hz: pass band 0 .. 100 Hz, stop band 150 .. 500 Hz.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/support/ratio.h"

#include "dsp/design/least_squares_reference.h"
#include "dsp/design/normal_equations.h"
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

// The peer: the closed-form least-squares design of the same intervals (what a firls-style
// routine does): the integrals of cos·cos and of d·cos over each interval taken exactly instead of
// by the 1000-step rule, then the same LU solve. O(N^2) to build, O(N^3) to solve.
bool ClosedFormLeastSquares(int taps, std::vector<double>& h) {
    constexpr double kTwoPi = 6.283185307179586;
    const int size = (taps - 1) / 2 + 1;
    // S(m) = sum over intervals of w * integral of cos(2 pi f m) df, m = 0 .. 2(size-1).
    std::vector<double> s(static_cast<std::size_t>(2 * size - 1), 0.0);
    filters::lsq::DenseMatrix q(size, size);
    std::vector<double> b(static_cast<std::size_t>(size), 0.0);
    for (int band = 0; band < 3; ++band) {
        const double f1 = kIntervalEdges[band] / kRate, f2 = kIntervalEdges[band + 1] / kRate;
        const double w = kIntervalWeights[band], d = kIntervalDesired[band];
        s[0] += w * (f2 - f1);
        b[0] += w * d * (f2 - f1);
        for (int m = 1; m < 2 * size - 1; ++m) {
            const double integral = (std::sin(kTwoPi * f2 * m) - std::sin(kTwoPi * f1 * m)) / (kTwoPi * m);
            s[static_cast<std::size_t>(m)] += w * integral;
            if (m < size) b[static_cast<std::size_t>(m)] += w * d * integral;
        }
    }
    for (int i = 0; i < size; ++i) {
        for (int j = 0; j < size; ++j) q(i, j) = 0.5 * (s[std::abs(i - j)] + s[i + j]);
    }
    std::vector<int> pivots;
    if (!filters::lsq::DecomposeLU(q, pivots)) return false;
    filters::lsq::SubstituteLU(q, pivots, b);
    h = filters::lsq::SymmetricImpulseResponse(b);
    return true;
}

// Ours at the widest width against the closed-form peer, measured back to back.
void BM_LeastSquaresVsClosedForm(benchmark::State& state) {
    const int taps = static_cast<int>(state.range(0));
    CSymmetricFIRFilter filter;
    std::vector<double> h;
    filters::bench::OursAgainstPeer(
        state,
        [&] {
            if (!filter.InitByLMS(taps, kRate, 3, kIntervalEdges, kIntervalDesired,
                                  kIntervalWeights)) {
                state.SkipWithError("design refused");
            }
        },
        [&] {
            if (!ClosedFormLeastSquares(taps, h)) state.SkipWithError("peer refused");
            benchmark::DoNotOptimize(h.data());
        },
        std::string(filters::simd::Name(filters::simd::Widest())) + " vs closed-form plain loops");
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
BENCHMARK(BM_LeastSquaresVsClosedForm)->Arg(101)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LeastSquaresDirect)->Arg(101)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewLeastSquares)->Arg(31)->Arg(101)->Arg(255)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NewLeastSquaresDirect)->Arg(101)->Arg(255)->Unit(benchmark::kMillisecond);
