// Frequency-sampling design: the desired response sampled at k/N with the linear phase of a
// delay of (N-1)/2 samples, taken back to an impulse response by a direct inverse DFT.
#pragma once

#include <complex>
#include <vector>

#include "dsp/design/band_design.h"

class CFreqSamplingDesign : public CBandDesign {
public:
    CFreqSamplingDesign();
    ~CFreqSamplingDesign() override;

    // Also empties Amplitudes, Phases and Samples.
    void Clear() override;

    // Fills Amplitudes, Phases, Samples and Result for odd N. False when the band layout does
    // not validate or an output of the inverse transform keeps an imaginary part above 1e-10.
    // Order N^2 work: N outputs, each a sum of N terms with a cosine and a sine.
    bool Compute() override;

    int Variant = 1;                            // sampling scheme; only 1 exists
    std::vector<double> Amplitudes;             // A[k] = D(k'/N), mirrored: A[k] = A[N-k]
    std::vector<double> Phases;                 // phi[k], radians; phi[N-k] = -phi[k]
    std::vector<std::complex<double>> Samples;  // A[k] * e^(j*phi[k])
};

namespace filters::design {

// Designs by frequency sampling from a band layout in Hz (edges from 0 to fs/2, taps odd, 3 ..
// kMaxBandDesignTaps): the checks of DesignWithBandEngine, then the engine. False, h untouched,
// when refused. Never throws.
bool DesignByFrequencySampling(int taps, double rate, int bands, const double* edges, const double* desired,
          std::vector<double>& h);

}  // namespace filters::design
