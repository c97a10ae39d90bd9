/*
 * Samples the filter's magnitude response across each band of a layout in Hz and reduces the
 * samples to two figures: the worst pass-band ripple and the stop-band attenuation relative to the
 * largest pass gain. A band counts as a pass band when its desired value is above 0, and as a stop
 * band otherwise.
 */
#include "dsp/design/band_figures.h"

#include <algorithm>
#include <cmath>

#include "dsp/design/design_limits.h"

namespace filters::design {

bool MeasureBandFigures(const CFIRFilter& filter, double rate, int bands, const double* edges,
                        const double* desired, BandFigures& figures) {
    const int taps = filter.GetTapCount();
    if (taps < 1 || !(rate > 0.0) || !std::isfinite(rate) || bands < 1) return false;
    if (!AllFinite(edges, 2LL * bands) || !AllFinite(desired, bands)) return false;
    // The sample count grows with the taps because longer filters have narrower ripples. For
    // example, 11 taps gives max(64, 176) = 176 steps, so 177 samples per band, edges included.
    const int points = std::max(64, 16 * taps);

    double ripple = 0.0;
    double passGain = 0.0;
    double stopPeak = 0.0;
    bool anyPass = false, anyStop = false;
    for (int b = 0; b < bands; ++b) {
        const double lo = edges[2 * b] / rate;
        const double hi = edges[2 * b + 1] / rate;
        // smallest starts at infinity so the first sample sets it; largest can start at 0 because
        // a magnitude is never negative.
        double smallest = INFINITY, largest = 0.0;
        for (int i = 0; i <= points; ++i) {
            double magnitude = 0.0;
            filter.GetMagnitudeResponse(lo + (hi - lo) * i / points, magnitude);
            smallest = std::min(smallest, magnitude);
            largest = std::max(largest, magnitude);
        }
        if (desired[b] > 0.0) {
            // Written as !(x > 0) so a NaN minimum is refused as well as 0, before largest /
            // smallest would divide by it.
            if (!(smallest > 0.0)) return false;
            ripple = std::max(ripple, 20.0 * std::log10(largest / smallest));
            passGain = std::max(passGain, desired[b]);
            anyPass = true;
        } else {
            stopPeak = std::max(stopPeak, largest);
            anyStop = true;
        }
    }
    if (!anyPass || !anyStop) return false;
    figures.rippleDb = ripple;
    // For example, stopPeak 0.01 and passGain 1 give -20 log10(0.01) = 40 dB.
    figures.attenuationDb = -20.0 * std::log10(stopPeak / passGain);
    return true;
}

}  // namespace filters::design
