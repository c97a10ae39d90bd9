#include "dsp/tap_line.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

constexpr int kMaxTaps = 1 << 24;  // 16 Mi taps: 384 MiB of arrays

// Outputs computed together in one pass over the taps. Each has its own accumulator and its own
// in-order sum, so the compiler can put them side by side in vector registers without changing
// any result.
constexpr std::size_t kLanes = 8;

// New samples per pass of the block path; the scratch also holds the N-1 samples before them.
constexpr std::size_t kChunk = 1024;

// y[m] = sum of h[i] * x[m - i], i = 0 .. taps-1, for m = 0 .. Width-1, each summed from 0.0 in
// the order of i. x points at the newest sample of the first output; older samples lie below it.
template <std::size_t Width>
inline void ConvolveSideBySide(const double* h, std::size_t taps, const double* x, double* y) {
    double acc[Width] = {};
    for (std::size_t i = 0; i < taps; ++i) {
        const double hi = h[i];
        const double* run = x - i;
        for (std::size_t m = 0; m < Width; ++m) acc[m] += hi * run[m];
    }
    for (std::size_t m = 0; m < Width; ++m) y[m] = acc[m];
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
    const auto n = static_cast<std::size_t>(TapCount);
    const double* h = Coefficients.data();
    const double* v = History.data() + Position;
    for (std::size_t i = 0; i < n; ++i) LastOutput += h[i] * v[i];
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
    // consecutive outputs read overlapping contiguous runs.
    std::vector<double> scratch;
    if (count >= kLanes) {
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

    const double* h = Coefficients.data();
    double* fresh = scratch.data() + (n - 1);
    for (std::size_t done = 0; done < count;) {
        const std::size_t m = std::min(count - done, chunk);
        // Every input of the chunk is read before any output of it is written (x may be y).
        for (std::size_t k = 0; k < m; ++k) fresh[k] = x[done + k];
        std::size_t k = PushRun(fresh, m);
        float* out = y + done;
        std::fill(out, out + k, 0.0f);
        if (k > 0) LastOutput = 0.0;
        double lanes[kLanes];
        for (; k + kLanes <= m; k += kLanes) {
            ConvolveSideBySide<kLanes>(h, n, fresh + k, lanes);
            for (std::size_t j = 0; j < kLanes; ++j) out[k + j] = static_cast<float>(lanes[j]);
            LastOutput = lanes[kLanes - 1];
        }
        for (; k < m; ++k) {
            ConvolveSideBySide<1>(h, n, fresh + k, &LastOutput);
            out[k] = static_cast<float>(LastOutput);
        }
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
