// "--taps auto" of filters design: the fewest taps whose Remez design meets a pass-band ripple and
// a stop-band attenuation.
#pragma once

#include <string>
#include <vector>

#include "app/design_methods.h"
#include "dsp/design/band_figures.h"
#include "dsp/design/symmetric_fir_filter.h"

namespace filters::app {

struct AutoTaps {
    int estimate = 0;                // the tap count the published formula gives
    int taps = 0;                    // the count chosen (0: none found)
    design::BandFigures achieved;    // what the chosen design reaches
    std::vector<double> weights;     // the band weights it was designed with
    std::string problem;             // why none was chosen, in one line
};

// Designs layout (its taps ignored) by Remez with the smallest odd tap count, from the
// Herrmann-Rabiner-Chan estimate for the narrowest transition upwards, whose ripple and attenuation
// meet rippleDb and attenuationDb; filter then holds that design (after a failure, whatever the
// last trial left). Without weights of the user's
// (weightsGiven false) the stop bands weigh delta pass / delta stop, so the error is spread as the
// figures ask. At most kMaxAutoTapsDesigns designs are tried, within the method's tap limit.
constexpr int kMaxAutoTapsDesigns = 64;
AutoTaps DesignWithFewestTaps(BandLayout layout, bool weightsGiven, double rippleDb,
                              double attenuationDb, CSymmetricFIRFilter& filter);

}  // namespace filters::app
