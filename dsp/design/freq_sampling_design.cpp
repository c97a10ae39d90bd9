/*
 * Samples the desired response at k/N with the phase of a (N-1)/2-sample delay, then inverts the
 * samples with a direct DFT into Result. Compute validates first, sizes all four vectors to N, and
 * fills Amplitudes, Phases and Samples before the transform reads them.
 */
#include "dsp/design/freq_sampling_design.h"

#include <cmath>
#include <cstddef>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kImaginaryTolerance = 1e-10;  // largest imaginary part accepted in h[n]

}  // namespace

CFreqSamplingDesign::CFreqSamplingDesign() = default;

CFreqSamplingDesign::~CFreqSamplingDesign() = default;

void CFreqSamplingDesign::Clear() {
    // The base resets the counts and the shared vectors; this class then empties its own three.
    CBandDesign::Clear();
    Amplitudes.clear();
    Phases.clear();
    Samples.clear();
}

bool CFreqSamplingDesign::Compute() {
    if (!Validate()) return false;
    const int n = Taps;
    const auto size = static_cast<std::size_t>(n);
    Samples.assign(size, {0.0, 0.0});
    Result.assign(size, 0.0);
    Amplitudes.assign(size, 0.0);
    Phases.assign(size, 0.0);

    // Conjugate-symmetric samples of a response delayed by (N-1)/2 samples.
    const int half = (n - 1) / 2;
    for (int k = 0; k < n; ++k) {
        // Bins above half mirror to N-k, so A[k] = A[N-k]. For example, with N = 7 and half = 3,
        // bin 5 folds to 2 and is read at 2/7. Because N is odd, folded/N stays below 0.5.
        const int folded = k <= half ? k : n - k;
        if (!DesiredResponse(static_cast<double>(folded) / n, Amplitudes[k])) return false;
        // The upper bins take the negated phase of their mirror, so Samples[N-k] is the conjugate
        // of Samples[k]. That symmetry is what makes the transform real up to rounding.
        Phases[k] = k <= half ? -(kTwoPi * k / n) * half : (kTwoPi * (n - k) / n) * half;
        Samples[k] = {Amplitudes[k] * std::cos(Phases[k]), Amplitudes[k] * std::sin(Phases[k])};
    }

    // Direct inverse DFT; the real part is the impulse response.
    for (int t = 0; t < n; ++t) {
        std::complex<double> sum(0.0, 0.0);
        for (int k = 0; k < n; ++k) {
            const double a = ((k * kTwoPi) * t) / n;
            sum += Samples[k] * std::complex<double>(std::cos(a), std::sin(a));
        }
        sum /= static_cast<double>(n);
        // A larger imaginary part fails the design; Result then keeps the outputs written so far.
        if (std::abs(sum.imag()) > kImaginaryTolerance) return false;
        Result[t] = sum.real();
    }
    return true;
}

bool filters::design::DesignByFrequencySampling(int taps, double rate, int bands, const double* edges,
          const double* desired, std::vector<double>& h) {
    CFreqSamplingDesign engine;
    return DesignWithBandEngine(engine, taps, rate, bands, edges, desired, h);
}
