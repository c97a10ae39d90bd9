// Fourier-series design: each coefficient is a cosine integral of the desired response, so the
// filter is the truncated Fourier series of the band layout. No window is applied.
#pragma once

#include <vector>

#include "dsp/design/band_design.h"

class CFourierDesign : public CBandDesign {
public:
    CFourierDesign();
    ~CFourierDesign() override;

    // h[k] = 2 * integral of D(f) * cos(2*pi*(mid - k)*f) over 0 .. 0.4995, mid = (N-1)/2, by the
    // trapezoid rule on 999 steps of 0.0005 (the last step below Nyquist is not integrated).
    // h[k] = h[N-1-k] exactly. False when the band layout does not validate.
    bool Compute() override;

private:
    // The integral for distance m from the centre tap, from the desired response on the grid.
    static double Coefficient(int distance, const std::vector<double>& desiredOnGrid);
};

namespace filters::design {

// Designs by the truncated Fourier series from a band layout in Hz (edges from 0 to fs/2, taps odd, 3 ..
// kMaxBandDesignTaps): the checks of DesignWithBandEngine, then the engine. False, h untouched,
// when refused. Never throws.
bool DesignByFourierSeries(int taps, double rate, int bands, const double* edges, const double* desired,
          std::vector<double>& h);

}  // namespace filters::design
