// The values of a window function on its own, for uses other than shaping coefficients (spectral
// estimation, plots).
#pragma once

#include <vector>

#include "dsp/fir/window_types.h"
#include "platform/export.h"

namespace filters::window {

// The n values that AddWindow(type, params) multiplies into n coefficients, exactly. False,
// values untouched, where AddWindow would refuse (n below 1, an unknown type, no memory); WND_NONE
// gives n ones.
FILTERS_EXPORT bool WindowValues(WND_TYPE type, const WND_PARAMS& params, int n,
                                 std::vector<double>& values);

}  // namespace filters::window
