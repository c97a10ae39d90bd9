// The largest value of an amplitude spectrum near a frequency, for the demo's tables.
#pragma once

#include <vector>

namespace filters::app {

struct Peak {
    float amplitude = 0.0f;
    float hz = 0.0f;  // where it lies: bin times resolution
};

// Over the bins within two of the one nearest hz, leaving out bin 0 (twice the mean) and bins
// past the end; the lowest bin on a tie. Amplitude 0 at 0 Hz when no value there is above 0.
Peak PeakNear(const std::vector<float>& spectrum, float resolution, double hz);

}  // namespace filters::app
