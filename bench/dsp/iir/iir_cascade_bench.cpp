// Throughput of CButterworthCascade::Process and ProcessBlock against a plain loop over the same
// float sections (same difference equation, same summation order, then times gain), and the
// block path against the plain loop in one benchmark (ratio ours / peer).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "bench/support/ratio.h"
#include "dsp/iir/butterworth_cascade.h"

namespace {

// Samples in one timed pass; every benchmark here counts this many items per iteration.
constexpr int kBlock = 4096;

// The same two-tone input on every call, so every benchmark filters identical data.
std::vector<float> Signal() {
    std::vector<float> samples(kBlock);
    for (int i = 0; i < kBlock; ++i) samples[i] = static_cast<float>(std::sin(0.05 * i) + 0.3 * std::sin(1.3 * i));
    return samples;
}

// Feeds zeros until IsWarm reports true, so the timed passes start from that state rather than
// from a freshly designed one.
CButterworthCascade WarmCascade(int order) {
    CButterworthCascade cascade;
    cascade.Design(0.1, order, 3.0);
    while (!cascade.IsWarm()) cascade.Process(0.0f);
    return cascade;
}

// The cascade's state carries from one iteration to the next; DoNotOptimize and ClobberMemory keep
// the output stores from being dropped.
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
    // Input history runs from x0 (newest) to x2 (oldest), output history from y0 to y2; all start
    // at zero, whatever state the source cascade is in.
    float x2, x1, x0, y2, y1, y0;
};

class PlainCascade {
public:
    // Only the gain and each section's coefficients are taken over, in the cascade's section
    // order.
    explicit PlainCascade(const CButterworthCascade& cascade) : m_gain(cascade.Gain()) {
        for (const CBiquadSection& s : cascade.Sections()) {
            m_sections.push_back({s.b0, s.b1, s.b2, s.a1, s.a2, 0, 0, 0, 0, 0, 0});
        }
    }
    // Each sample runs through the sections in order, each section's output feeding the next, and
    // the gain is applied once at the end.
    void operator()(const std::vector<float>& input, std::vector<float>& output) {
        for (int i = 0; i < kBlock; ++i) {
            float y = input[i];
            for (PlainSection& s : m_sections) {
                // The shifts must run oldest first: x2 takes x1 before x1 is overwritten, and
                // likewise for y.
                s.x2 = s.x1;
                s.x1 = s.x0;
                s.x0 = y;
                s.y2 = s.y1;
                s.y1 = s.y0;
                // y[n] = b0 x[n] + b1 x[n-1] + b2 x[n-2] - a1 y[n-1] - a2 y[n-2]; a1 and a2 enter
                // with a minus sign.
                s.y0 = s.b0 * s.x0 + s.b1 * s.x1 + s.b2 * s.x2 - s.a1 * s.y1 - s.a2 * s.y2;
                y = s.y0;
            }
            // m_gain is a double, so the product is formed in double and then narrowed to float.
            output[i] = static_cast<float>(y * m_gain);
        }
        benchmark::DoNotOptimize(output.data());
        benchmark::ClobberMemory();
    }

private:
    std::vector<PlainSection> m_sections;
    double m_gain;
};

void PlainLoop(benchmark::State& state) {
    // The warm cascade is a temporary; only its coefficients and gain outlive this line.
    PlainCascade plain(WarmCascade(static_cast<int>(state.range(0))));
    const std::vector<float> input = Signal();
    std::vector<float> output(kBlock);
    for (auto _ : state) plain(input, output);
    state.SetItemsProcessed(state.iterations() * kBlock);
}

// One pass of ours over the block against the plain loop, measured back to back.
template <class Ours>
void AgainstPlainLoop(benchmark::State& state, Ours ours, const char* label) {
    // Both contenders share one output buffer, so the plain loop overwrites what ours wrote in
    // each iteration.
    CButterworthCascade cascade = WarmCascade(static_cast<int>(state.range(0)));
    PlainCascade plain(cascade);
    const std::vector<float> input = Signal();
    std::vector<float> output(kBlock);
    // Each iteration runs ours, then the plain loop; a ratio below 1 means ours is faster.
    filters::bench::OursAgainstPeer(
        state,
        [&] {
            ours(cascade, input, output);
            benchmark::DoNotOptimize(output.data());
            benchmark::ClobberMemory();
        },
        [&] { plain(input, output); }, label);
    // Counts one block per iteration, although two passes over it run.
    state.SetItemsProcessed(state.iterations() * kBlock);
}

void CascadeBlockVsPlainLoop(benchmark::State& state) {
    AgainstPlainLoop(state, [](CButterworthCascade& cascade, const std::vector<float>& in,
                               std::vector<float>& out) {
        cascade.ProcessBlock(in.data(), out.data(), kBlock);
    }, "ProcessBlock vs plain float loop");
}

void CascadeProcessVsPlainLoop(benchmark::State& state) {
    AgainstPlainLoop(state, [](CButterworthCascade& cascade, const std::vector<float>& in,
                               std::vector<float>& out) {
        for (int i = 0; i < kBlock; ++i) out[i] = cascade.Process(in[i]);
    }, "Process vs plain float loop");
}

}  // namespace

// The argument is the filter order, 4 or 8.
BENCHMARK(CascadeProcess)->Arg(4)->Arg(8);
BENCHMARK(PlainLoop)->Arg(4)->Arg(8);
BENCHMARK(CascadeProcessVsPlainLoop)->Arg(4)->Arg(8);
BENCHMARK(CascadeBlockVsPlainLoop)->Arg(4)->Arg(8);
