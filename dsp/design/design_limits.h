// Limits and input checks shared by the FIR design methods.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace filters::design {

// The most working memory one design may take; a larger design is refused before allocating
// (on Linux a huge allocation can succeed and the process die later when it touches the pages).
constexpr std::size_t kMaxWorkingBytes = std::size_t{1} << 30;

// True when all count values exist and are finite. A null array with count > 0 is not.
inline bool AllFinite(const double* values, long long count) {
    if (count <= 0) return true;
    if (values == nullptr) return false;
    for (long long i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

// The rules the Remez, interval least-squares, frequency-sampling and Fourier-series methods hold
// their caller's values to. Each reads exactly count values. NaN passes the desired-value and edge
// rules (every comparison with it is false): the callers refuse it with AllFinite.
//
// Neighbouring desired values are both non-negative and differ (a single value is not checked).
inline bool DesiredValuesAccepted(const double* desired, long long count) {
    for (long long i = 0; i + 1 < count; ++i) {
        if (desired[i] < 0.0 || desired[i + 1] < 0.0 || desired[i] == desired[i + 1]) return false;
    }
    return true;
}

// Every weight is above 0.
inline bool WeightsAccepted(const double* weights, long long count) {
    for (long long i = 0; i < count; ++i) {
        if (!(weights[i] > 0.0)) return false;
    }
    return true;
}

// No edge is negative or below the one before it.
inline bool EdgesAccepted(const double* edges, long long count) {
    for (long long i = 0; i + 1 < count; ++i) {
        if (edges[i] < 0.0 || edges[i + 1] < 0.0 || edges[i] > edges[i + 1]) return false;
    }
    return true;
}

// Band edges in Hz divided by the sample rate: cycles per sample, 0.5 being Nyquist.
// May throw std::bad_alloc; callers catch it.
inline std::vector<double> NormalisedEdges(const double* edges, long long count, double rate) {
    std::vector<double> normalised(static_cast<std::size_t>(count));
    for (long long i = 0; i < count; ++i) normalised[i] = edges[i] / rate;
    return normalised;
}

}  // namespace filters::design
