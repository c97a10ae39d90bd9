// Filtering throughput against a plain in-order loop in the same run: one sample per Clock call,
// blocks through ClockBlock at each vector width, and the widest block kernel against AVX2. The
// peer is the bare in-order dot product per output (the same N multiply-adds, in double, over a
// ready-made history: no delay line to keep).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "bench/support/random_filter.h"
#include "bench/support/ratio.h"
#include "dsp/fir/fir_filter.h"
#include "platform/vector_width.h"

namespace {

using filters::simd::Width;

std::vector<float> Samples(std::size_t count) {
    std::mt19937 random(2);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> samples(count);
    for (float& sample : samples) sample = value(random);
    return samples;
}

constexpr std::size_t kBlock = 4096;

// y[k] = sum of h[i] * x[k - i] over a history that holds the N-1 samples before the block.
class PlainLoop {
public:
    PlainLoop(const CFIRFilter& filter, const std::vector<float>& x)
        : m_h(static_cast<std::size_t>(filter.GetTapCount())), m_history(m_h.size() - 1, 0.0) {
        for (std::size_t i = 0; i < m_h.size(); ++i) m_h[i] = filter.GetCoefficient(static_cast<int>(i));
        m_history.insert(m_history.end(), x.begin(), x.end());
    }
    void operator()(float* y, std::size_t count) const {
        const std::size_t taps = m_h.size();
        for (std::size_t k = 0; k < count; ++k) {
            const double* newest = m_history.data() + (taps - 1) + k;
            double sum = 0.0;
            for (std::size_t i = 0; i < taps; ++i) sum += m_h[i] * newest[-static_cast<std::ptrdiff_t>(i)];
            y[k] = static_cast<float>(sum);
        }
        benchmark::DoNotOptimize(y);
    }

private:
    std::vector<double> m_h;
    std::vector<double> m_history;
};

// Clock, one call per sample, 256 samples per run against the loop's 256 outputs.
void BM_Clock(benchmark::State& state) {
    RandomFilter filter(static_cast<int>(state.range(0)));
    const std::vector<float> x = Samples(kBlock);
    const PlainLoop plain(filter, x);
    std::vector<float> y(kBlock);
    constexpr std::size_t kRun = 256;
    std::size_t n = 0;
    filters::bench::OursAgainstPeer(
        state,
        [&] {
            for (std::size_t k = 0; k < kRun; ++k) y[k] = filter.Clock(x[n + k]);
            benchmark::DoNotOptimize(y.data());
            n = (n + kRun) % kBlock;
        },
        [&] { plain(y.data(), kRun); }, "vs plain in-order loop");
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(kRun));
}

void BM_ClockBlock(benchmark::State& state) {
    const auto width = static_cast<Width>(state.range(1));
    filters::simd::SetCap(width);
    RandomFilter filter(static_cast<int>(state.range(0)));
    const std::vector<float> x = Samples(kBlock);
    const PlainLoop plain(filter, x);
    std::vector<float> y(kBlock);
    filters::bench::OursAgainstPeer(
        state,
        [&] {
            filter.ClockBlock(x.data(), y.data(), kBlock);
            benchmark::DoNotOptimize(y.data());
        },
        [&] { plain(y.data(), kBlock); },
        std::string(filters::simd::Name(width)) + " vs plain in-order loop");
    filters::simd::SetCap(filters::simd::Widest());
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(kBlock));
}

// The widest block kernel against the AVX2 one: ratio below 1 is the gain of the wider vectors.
void BM_ClockBlockWidestVsAvx2(benchmark::State& state) {
    RandomFilter widest(static_cast<int>(state.range(0)));
    RandomFilter avx2(static_cast<int>(state.range(0)));
    const std::vector<float> x = Samples(kBlock);
    std::vector<float> y(kBlock);
    filters::bench::OursAgainstPeer(
        state,
        [&] {
            filters::simd::SetCap(filters::simd::Widest());
            widest.ClockBlock(x.data(), y.data(), kBlock);
            benchmark::DoNotOptimize(y.data());
        },
        [&] {
            filters::simd::SetCap(Width::kAvx2);
            avx2.ClockBlock(x.data(), y.data(), kBlock);
            benchmark::DoNotOptimize(y.data());
        },
        std::string(filters::simd::Name(filters::simd::Widest())) + " vs AVX2");
    filters::simd::SetCap(filters::simd::Widest());
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(kBlock));
}

}  // namespace

BENCHMARK(BM_Clock)->Arg(31)->Arg(255);
BENCHMARK(BM_ClockBlock)->Apply([](auto* b) {
    for (long taps : {31, 255}) {
        for (Width w : filters::simd::Supported()) b->Args({taps, static_cast<long>(w)});
    }
});
BENCHMARK(BM_ClockBlockWidestVsAvx2)->Arg(31)->Arg(255);
