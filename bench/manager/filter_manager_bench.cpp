// IFilter::Filter on blocks of 4096 samples through each kind, beside the bare engine loop that
// does the same filtering, so the manager and kind overhead shows as the ratio of the two.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "dsp/design/symmetric_fir_filter.h"
#include "dsp/fir/finite_samples.h"
#include "dsp/iir/butterworth_cascade.h"
#include "dsp/iir/chebyshev_cascade.h"
#include "manager/filter_factory.h"

namespace {

// Report counts this many samples per iteration.
constexpr std::size_t kBlock = 4096;
constexpr float kRate = 1000.0f;
// Bands from 0 to 100 with value 1 and from 150 to 500 with value 0, at weight 1, matching what
// BM_BareFir passes; 500 is the Nyquist frequency at kRate.
const std::vector<FIR_BAND> kBands = {{0, 100, 1, 1}, {150, 500, 0, 1}};
constexpr int kFirTaps = 61;

std::vector<float> Signal() {
    std::vector<float> v(kBlock);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = std::sin(0.01f * static_cast<float>(i));
    return v;
}

void Report(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(kBlock));
}

// kind 0 Butterworth order 8, 1 Chebyshev order 8, 2 FIR (Remez, 61 taps).
void BM_ManagerFilter(benchmark::State& state) {
    // Kinds 0 and 1 go to SetIIRFilter with the kind as the last argument; kind 2 goes to
    // SetFIRFilter.
    const int kind = static_cast<int>(state.range(0));
    IFilter* filter = CFilterFactory::NewFilter();
    const bool ok = kind < 2 ? filter->SetIIRFilter(kRate, 100.0f, 8, 3.0f, kind)
                             : filter->SetFIRFilter(kRate, kFirTaps, 0, 0, 0, 2, kBands);
    // After SkipWithError, the timed loop runs no iterations.
    if (!ok) state.SkipWithError("design refused");
    const std::vector<float> in = Signal();
    std::vector<float> out;
    for (auto _ : state) {
        filter->Filter(in, out);
        benchmark::DoNotOptimize(out.data());
    }
    // Released through the factory that created it.
    CFilterFactory::DestroyFilter(filter);
    Report(state);
}
BENCHMARK(BM_ManagerFilter)->Arg(0)->Arg(1)->Arg(2);

// The check every block passes before it is filtered, alone: its share of BM_ManagerFilter.
void BM_FiniteCheck(benchmark::State& state) {
    const std::vector<float> in = Signal();
    // The whole block is checked in every iteration, as BM_ManagerFilter does before filtering.
    for (auto _ : state) benchmark::DoNotOptimize(filters::dsp::AllFinite(in.data(), in.size()));
    Report(state);
}
BENCHMARK(BM_FiniteCheck);

template <class Cascade>
void BareCascade(benchmark::State& state) {
    Cascade cascade;
    // 100 / kRate = 0.1 with order 8 and 3.0, the same parameters the manager gets; the state
    // carries from one iteration to the next.
    cascade.Design(100.0 / kRate, 8, 3.0);
    const std::vector<float> in = Signal();
    std::vector<float> out(kBlock);
    for (auto _ : state) {
        for (std::size_t i = 0; i < kBlock; ++i) out[i] = cascade.Process(in[i]);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}

void BM_BareButterworth(benchmark::State& state) { BareCascade<CButterworthCascade>(state); }
void BM_BareChebyshev(benchmark::State& state) { BareCascade<CChebyshevCascade>(state); }
BENCHMARK(BM_BareButterworth);
BENCHMARK(BM_BareChebyshev);

void BM_BareFir(benchmark::State& state) {
    CSymmetricFIRFilter fir;
    // Edges are given in Hz alongside kRate: a pass band from 0 to 100 and a stop band from 150 to
    // 500.
    const double edges[] = {0, 100, 150, 500}, desired[] = {1, 0}, weights[] = {1, 1};
    if (!fir.InitFilter(AM_REMEZ, kFirTaps, kRate, 2, edges, desired, weights)) state.SkipWithError("design refused");
    const std::vector<float> in = Signal();
    std::vector<float> out(kBlock);
    for (auto _ : state) {
        // One call filters the whole block.
        fir.ClockBlock(in.data(), out.data(), kBlock);
        benchmark::DoNotOptimize(out.data());
    }
    Report(state);
}
BENCHMARK(BM_BareFir);

}  // namespace
