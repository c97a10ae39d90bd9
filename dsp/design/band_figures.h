// The pass-band ripple and stop-band attenuation a designed filter achieves over a band layout.
#pragma once

#include "dsp/fir/fir_filter.h"
#include "platform/export.h"

namespace filters::design {

struct BandFigures {
    double rippleDb = 0.0;       // the largest 20 log10(max |H| / min |H|) over one pass band
    double attenuationDb = 0.0;  // -20 log10(max |H| over the stop bands / the largest pass gain)
};

// Measures filter over a band layout in Hz (rate fs, B bands, 2*B edges, B desired values): bands
// with a desired value above 0 are pass bands, bands with 0 stop bands; |H| is taken at 16 points
// per tap of each band (at least 64), edges included. False, figures untouched, for a filter
// without taps, a rate not above 0, no pass band or no stop band, a null array or non-finite
// values, or a pass band where |H| reaches 0.
FILTERS_EXPORT bool MeasureBandFigures(const CFIRFilter& filter, double rate, int bands,
                                       const double* edges, const double* desired,
                                       BandFigures& figures);

}  // namespace filters::design
