#include "dsp/fir/tap_line.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/vector_width.h"

namespace {

constexpr int kMaxTaps = 1 << 24;  // 16 Mi taps: 384 MiB of arrays

// New samples per pass of the block path; the scratch also holds the N-1 samples before them.
constexpr std::size_t kChunk = 1024;

// y[k] = sum of h[i] * x[k - i], i = 0 .. taps-1, for k = 0 .. count-1, each summed from 0.0 in the
// order of i; returns the last sum. x[k] is the newest sample of output k, older ones lie below.
//
// Lanes outputs are computed side by side in one pass over the taps, as packs of neighbouring
// outputs. Each output keeps its own lane and its own in-order sum, and vector arithmetic is
// lane by lane (a multiply, then an add: never fused), so every result is that of the scalar loop.
template <std::size_t PackWidth, std::size_t Lanes>
[[gnu::always_inline]] inline double ConvolveRun(const double* h, std::size_t taps, const double* x,
                                                 float* y, std::size_t count) {
    typedef double Pack __attribute__((vector_size(PackWidth * sizeof(double))));
    static_assert(sizeof(Pack) == PackWidth * sizeof(double) && Lanes % PackWidth == 0);
    constexpr std::size_t kPacks = Lanes / PackWidth;
    double last = 0.0;
    std::size_t k = 0;
    for (; k + Lanes <= count; k += Lanes) {
        Pack acc[kPacks] = {};
        for (std::size_t i = 0; i < taps; ++i) {
            const double hi = h[i];
            const double* run = x + k - i;
            for (std::size_t p = 0; p < kPacks; ++p) {
                Pack samples;
                std::memcpy(&samples, run + p * PackWidth, sizeof samples);
                acc[p] += hi * samples;
            }
        }
        double sums[Lanes];
        std::memcpy(sums, acc, sizeof sums);
        for (std::size_t m = 0; m < Lanes; ++m) y[k + m] = static_cast<float>(sums[m]);
        last = sums[Lanes - 1];
    }
    for (; k < count; ++k) {
        double sum = 0.0;
        for (std::size_t i = 0; i < taps; ++i) sum += h[i] * x[k - i];
        y[k] = static_cast<float>(sum);
        last = sum;
    }
    return last;
}

// Baseline x86-64 has sixteen 2-wide registers: eight accumulators leave room for the operands.
double ConvolveRunBaseline(const double* h, std::size_t taps, const double* x, float* y,
                           std::size_t count) {
    return ConvolveRun<2, 16>(h, taps, x, y, count);
}

using RunKernel = double (*)(const double*, std::size_t, const double*, float*, std::size_t);

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2")]] double ConvolveRunAvx2(const double* h, std::size_t taps, const double* x,
                                               float* y, std::size_t count) {
    return ConvolveRun<4, 32>(h, taps, x, y, count);
}

// Thirty-two 8-wide registers: sixteen accumulators of eight outputs each.
[[gnu::target("avx512f")]] double ConvolveRunAvx512(const double* h, std::size_t taps,
                                                    const double* x, float* y, std::size_t count) {
    return ConvolveRun<8, 128>(h, taps, x, y, count);
}
#endif

RunKernel SelectRunKernel() {
#if defined(__x86_64__) || defined(__i386__)
    return filters::simd::ForCurrentWidth(ConvolveRunBaseline, ConvolveRunAvx2, ConvolveRunAvx512);
#else
    return ConvolveRunBaseline;
#endif
}

}  // namespace

bool CTapLine::SetTapCount(int n) {
    if (n > kMaxTaps) return false;
    try {
        std::vector<double> coefficients(n > 0 ? static_cast<std::size_t>(n) : 0, 0.0);
        std::vector<double> history(n > 0 ? 2 * static_cast<std::size_t>(n) : 0, 0.0);
        Coefficients.swap(coefficients);
        History.swap(history);
    } catch (const std::bad_alloc&) {
        return false;
    }
    TapCount = n;
    Position = 0;
    ClockedCount = 0;
    HistoryFull = false;
    return true;
}

bool CTapLine::Push(double x) {
    const auto n = static_cast<std::size_t>(TapCount);
    Position = Position == 0 ? n - 1 : Position - 1;
    History[Position] = x;
    History[Position + n] = x;
    // Counting stops at N: the count only decides the warm-up and must not wrap on long runs.
    if (!HistoryFull) {
        ++ClockedCount;
        HistoryFull = ClockedCount >= TapCount;
    }
    return HistoryFull;
}

double CTapLine::Clock(double x) {
    LastOutput = 0.0;
    if (TapCount <= 0 || !Push(x)) return LastOutput;
    // A local accumulator: the member could alias the arrays and would go through memory per tap.
    const auto n = static_cast<std::size_t>(TapCount);
    const double* h = Coefficients.data();
    const double* v = History.data() + Position;
    // The newest term takes x itself: reading back the sample just stored through a wider load
    // would stall on the store and keep successive calls from overlapping. Same value, same sum.
    double sum = 0.0;
    sum += h[0] * x;
    for (std::size_t i = 1; i < n; ++i) sum += h[i] * v[i];
    LastOutput = sum;
    return LastOutput;
}

std::size_t CTapLine::PushRun(const double* chronological, std::size_t m) {
    const auto n = static_cast<std::size_t>(TapCount);
    std::size_t warmUp = 0;
    if (!HistoryFull) {
        const auto missing = static_cast<std::size_t>(TapCount - ClockedCount);  // 1 .. N
        warmUp = std::min(m, missing - 1);
        ClockedCount += static_cast<int>(std::min(m, missing));
        HistoryFull = ClockedCount >= TapCount;
    }
    // Of m pushes only the last N leave samples in the ring; the earlier ones only move it.
    const std::size_t kept = std::min(m, n);
    Position = (Position + n - (m - kept) % n) % n;
    for (std::size_t k = m - kept; k < m; ++k) {
        Position = Position == 0 ? n - 1 : Position - 1;
        History[Position] = chronological[k];
        History[Position + n] = chronological[k];
    }
    return warmUp;
}

void CTapLine::ClockBlock(const float* x, float* y, std::size_t count) {
    if (TapCount <= 0) {
        std::fill(y, y + count, 0.0f);
        LastOutput = 0.0;
        return;
    }
    const auto n = static_cast<std::size_t>(TapCount);
    const std::size_t chunk = std::max(kChunk, n);
    // Scratch, oldest first: the N-1 samples before the chunk, then the chunk's new samples, so
    // neighbouring outputs read overlapping contiguous runs. Too short a block to pay for it, or
    // no memory for it: one step at a time, with the same results.
    std::vector<double> scratch;
    if (count >= 16) {
        try {
            scratch.resize(n - 1 + std::min(count, chunk));
        } catch (const std::bad_alloc&) {
            scratch.clear();
        }
    }
    if (scratch.empty()) {
        for (std::size_t k = 0; k < count; ++k) y[k] = static_cast<float>(Clock(x[k]));
        return;
    }
    for (std::size_t k = 0; k + 1 < n; ++k) scratch[k] = History[Position + n - 2 - k];

    const RunKernel convolveRun = SelectRunKernel();
    const double* h = Coefficients.data();
    double* fresh = scratch.data() + (n - 1);
    for (std::size_t done = 0; done < count;) {
        const std::size_t m = std::min(count - done, chunk);
        // Every input of the chunk is read before any output of it is written (x may be y).
        for (std::size_t k = 0; k < m; ++k) fresh[k] = x[done + k];
        const std::size_t warmUp = PushRun(fresh, m);
        std::fill(y + done, y + done + warmUp, 0.0f);
        LastOutput =
            warmUp == m ? 0.0 : convolveRun(h, n, fresh + warmUp, y + done + warmUp, m - warmUp);
        // The last N-1 samples become the older part of the next chunk.
        std::memmove(scratch.data(), scratch.data() + m, (n - 1) * sizeof(double));
        done += m;
    }
}

void CTapLine::Reset() {
    std::fill(History.begin(), History.end(), 0.0);
    Position = 0;
    LastOutput = 0.0;
    ClockedCount = 0;
    HistoryFull = false;
}
