// Coefficients and delay line of a CFIRFilter.
#pragma once

#include <cstddef>
#include <vector>

// The delay line is a mirrored ring: every sample is stored twice, at pos and pos + N, so the N
// newest samples are always the contiguous run history[pos .. pos+N-1], newest first
// (history[pos + i] is the input of i samples ago). Clocking moves pos down by one; nothing shifts.
struct CTapLine {
    int TapCount = 0;                 // 0 or less: no taps, arrays empty
    std::vector<double> Coefficients;  // h[0..N-1], h[0] applies to the newest sample
    std::vector<double> History;       // 2N values, see above
    std::size_t Position = 0;         // start of the newest-first run in History
    double LastOutput = 0.0;
    int ClockedCount = 0;              // samples since the last SetTapCount or Reset
    bool HistoryFull = false;          // ClockedCount has reached N

    // Allocates zeroed arrays of n taps (n <= 0: none). False, nothing changed, when they cannot
    // be had.
    bool SetTapCount(int n);
    double Clock(double x);
    void Reset();
    const double* Newest() const { return History.data() + Position; }
};
