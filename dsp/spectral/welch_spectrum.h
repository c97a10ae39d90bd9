// Averaged power spectra by Welch's method.
//
// The signal is cut into segments of N samples (N a power of two, 8 .. 2^24) that overlap by
// floor(N * overlapPercent / 100) samples (overlapPercent from 0 to below 100; the segments
// start N - overlap samples apart). Each segment loses its mean, is multiplied by the window
// w[0 .. N-1] (any of the twelve, as AddWindow computes it; WND_NONE is the rectangle) and is
// transformed; the squared magnitudes are averaged over the segments. The result is the one-sided
// power spectral density in (signal unit)^2 per Hz at k * fs / N, k = 0 .. N/2:
//
//   P[k] = c * mean over segments of |sum x[n] w[n] exp(-2 pi i k n / N)|^2 / (fs * sum w[n]^2),
//   c = 2 for 0 < k < N/2, c = 1 at 0 and N/2.
//
// Dividing by sum w^2 accounts for the window's noise bandwidth, so the density sums (times the
// resolution fs / N) to the variance of the signal's fluctuations: white noise of variance s^2
// reads s^2 / (fs / 2) in every bin, and a tone of amplitude A puts A^2 / 2 into the bins of its
// main lobe. Samples after the last whole segment are not used.
// One object is used by one thread at a time; Compute reuses its buffers between calls.
#pragma once

#include <cstddef>
#include <vector>

#include "dsp/fir/window_types.h"
#include "platform/export.h"

class FILTERS_EXPORT CWelchSpectrum {
public:
    CWelchSpectrum();
    ~CWelchSpectrum();

    // count samples at rate fs (Hz, finite, above 0). False, the previous result kept, for a null
    // pointer, fewer samples than one segment, a non-finite sample, a segment length that is not a
    // power of two within 8 .. 2^24, an overlap outside 0 .. below 100 or not finite, a window the
    // windowing members refuse (an unknown type) or whose values are not all finite, or no memory.
    bool Compute(const float* samples, std::size_t count, double rate, int segment,
                 double overlapPercent, WND_TYPE window, const WND_PARAMS& params);

    // N/2 + 1 densities, (signal unit)^2 per Hz; empty before the first successful Compute.
    const std::vector<double>& Density() const { return m_density; }
    double Resolution() const { return m_resolution; }  // fs / N, Hz; 0 before a result
    int SegmentsAveraged() const { return m_segments; }

private:
    std::vector<double> m_density;
    double m_resolution = 0.0;
    int m_segments = 0;
    std::vector<float> m_work;  // one windowed segment, transformed in place
};
