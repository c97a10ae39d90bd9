// Filtering throughput: one sample per Clock call, blocks through ClockBlock, and the bare in-order
// dot product that bounds Clock (the same N multiply-adds for one output, no delay line).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "bench/support/random_filter.h"
#include "dsp/fir/fir_filter.h"

namespace {

std::vector<float> Samples(std::size_t count) {
    std::mt19937 random(2);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> samples(count);
    for (float& sample : samples) sample = value(random);
    return samples;
}

constexpr std::size_t kBlock = 4096;

void BM_Clock(benchmark::State& state) {
    RandomFilter filter(static_cast<int>(state.range(0)));
    const std::vector<float> x = Samples(kBlock);
    std::size_t n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(filter.Clock(x[n]));
        n = (n + 1) % kBlock;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_ClockBlock(benchmark::State& state) {
    RandomFilter filter(static_cast<int>(state.range(0)));
    const std::vector<float> x = Samples(kBlock);
    std::vector<float> y(kBlock);
    for (auto _ : state) {
        filter.ClockBlock(x.data(), y.data(), kBlock);
        benchmark::DoNotOptimize(y.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(kBlock));
}

// The block path restricted to baseline x86-64 vector instructions.
void BM_ClockBlockBaseline(benchmark::State& state) {
    CTapLine::UseBaselineInstructionsOnly(true);
    BM_ClockBlock(state);
    CTapLine::UseBaselineInstructionsOnly(false);
}

// One output per call: sum of h[i] * v[i] over contiguous doubles, in order of i.
void BM_DotProduct(benchmark::State& state) {
    const auto taps = static_cast<std::size_t>(state.range(0));
    std::mt19937 random(3);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> h(taps), v(taps + kBlock);
    for (double& x : h) x = value(random);
    for (double& x : v) x = value(random);
    std::size_t n = 0;
    for (auto _ : state) {
        const double* run = v.data() + n;
        benchmark::DoNotOptimize(run);
        double sum = 0.0;
        for (std::size_t i = 0; i < taps; ++i) sum += h[i] * run[i];
        benchmark::DoNotOptimize(sum);
        n = (n + 1) % kBlock;
    }
    state.SetItemsProcessed(state.iterations());
}

}  // namespace

BENCHMARK(BM_Clock)->Arg(31)->Arg(255);
BENCHMARK(BM_ClockBlock)->Arg(31)->Arg(255);
BENCHMARK(BM_ClockBlockBaseline)->Arg(31)->Arg(255);
BENCHMARK(BM_DotProduct)->Arg(31)->Arg(255);
