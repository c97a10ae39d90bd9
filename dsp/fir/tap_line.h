// Coefficients and delay line of a CFIRFilter.
#pragma once

#include <cstddef>
#include <vector>

// The delay line is a mirrored ring: every sample is stored twice, at pos and pos + N, so the N
// newest samples are always the contiguous run history[pos .. pos+N-1], newest first
// (history[pos + i] is the input of i samples ago). Clocking moves pos down by one; nothing shifts.
//
// Output of one step: y[n] = sum of h[i] * x[n-i] for i = 0 .. N-1, accumulated in double from
// 0.0 in that order of i; exactly 0 until N samples have entered since the last SetTapCount or
// Reset.
struct CTapLine {
    int TapCount = 0;                  // 0 or less: no taps, arrays empty
    std::vector<double> Coefficients;  // h[0..N-1], h[0] applies to the newest sample
    std::vector<double> History;       // 2N values, see above
    std::size_t Position = 0;          // start of the newest-first run in History
    double LastOutput = 0.0;
    int ClockedCount = 0;              // samples since the last SetTapCount or Reset; stops at N
    bool HistoryFull = false;          // ClockedCount has reached N

    // Allocates zeroed arrays of n taps (n <= 0: none). False, nothing changed, when they cannot
    // be had. LastOutput is kept.
    bool SetTapCount(int n);
    // One step; without taps returns 0 and touches no array.
    double Clock(double x);
    // n steps, y[k] = Clock(x[k]) bit for bit with the same final state, several outputs per pass
    // over the taps. x and y may be the same array; both must hold n values.
    void ClockBlock(const float* x, float* y, std::size_t n);
    void Reset();

private:
    // Pushes one sample into the ring and advances the warm-up count; true when an output is due.
    bool Push(double x);
    // Ring and warm-up state after the m samples chronological[0 .. m-1] entered, as m Push calls
    // leave them. Returns how many of their outputs are still inside the warm-up (exactly 0).
    std::size_t PushRun(const double* chronological, std::size_t m);
};
