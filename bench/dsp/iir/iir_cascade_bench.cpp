// Throughput of CButterworthCascade::Process against a plain loop over the same float sections
// (same difference equation, same summation order, then times gain). The cascade should stay
// within 1.3x of the plain loop's time per sample.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "dsp/iir/butterworth_cascade.h"

namespace {

constexpr int kBlock = 4096;

std::vector<float> Signal() {
    std::vector<float> samples(kBlock);
    for (int i = 0; i < kBlock; ++i) samples[i] = static_cast<float>(std::sin(0.05 * i) + 0.3 * std::sin(1.3 * i));
    return samples;
}

CButterworthCascade WarmCascade(int order) {
    CButterworthCascade cascade;
    cascade.Design(0.1, order, 3.0);
    while (!cascade.IsWarm()) cascade.Process(0.0f);
    return cascade;
}

void CascadeProcess(benchmark::State& state) {
    CButterworthCascade cascade = WarmCascade(static_cast<int>(state.range(0)));
    const std::vector<float> input = Signal();
    std::vector<float> output(kBlock);
    for (auto _ : state) {
        for (int i = 0; i < kBlock; ++i) output[i] = cascade.Process(input[i]);
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

// The same sections as a bare struct array.
struct PlainSection {
    float b0, b1, b2, a1, a2;
    float x2, x1, x0, y2, y1, y0;
};

void PlainLoop(benchmark::State& state) {
    const CButterworthCascade cascade = WarmCascade(static_cast<int>(state.range(0)));
    std::vector<PlainSection> sections;
    for (const CBiquadSection& s : cascade.Sections()) {
        sections.push_back({s.b0, s.b1, s.b2, s.a1, s.a2, 0, 0, 0, 0, 0, 0});
    }
    const double gain = cascade.Gain();
    const std::vector<float> input = Signal();
    std::vector<float> output(kBlock);
    for (auto _ : state) {
        for (int i = 0; i < kBlock; ++i) {
            float y = input[i];
            for (PlainSection& s : sections) {
                s.x2 = s.x1;
                s.x1 = s.x0;
                s.x0 = y;
                s.y2 = s.y1;
                s.y1 = s.y0;
                s.y0 = s.b0 * s.x0 + s.b1 * s.x1 + s.b2 * s.x2 - s.a1 * s.y1 - s.a2 * s.y2;
                y = s.y0;
            }
            output[i] = static_cast<float>(y * gain);
        }
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBlock);
}

}  // namespace

BENCHMARK(CascadeProcess)->Arg(4)->Arg(8);
BENCHMARK(PlainLoop)->Arg(4)->Arg(8);
