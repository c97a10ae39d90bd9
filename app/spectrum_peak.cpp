/*
 * Rounds hz to its nearest bin and keeps the largest amplitude found within two bins on either
 * side.
 */
#include "app/spectrum_peak.h"

#include <algorithm>
#include <cmath>

namespace filters::app {

Peak PeakNear(const std::vector<float>& spectrum, float resolution, double hz) {
    const long centre = std::lround(hz / resolution);
    Peak peak;
    // With resolution 10 and hz 1003, centre is 100, so bins 98 to 102 are scanned.
    for (long k = std::max(1L, centre - 2); k <= centre + 2; ++k) {
        if (k >= static_cast<long>(spectrum.size())) break;
        if (spectrum[k] > peak.amplitude) {
            peak.amplitude = spectrum[k];
            peak.hz = static_cast<float>(k) * resolution;
        }
    }
    return peak;
}

}  // namespace filters::app
