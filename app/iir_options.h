// The options of an IIR low-pass kind (--kind butterworth|chebyshev, --rate, --cutoff, --order,
// --attenuation or --ripple), read once for every command that takes them (filters
// configure-iir, filters-gui plot), and the kind designed from them.
#pragma once

#include <string>

#include "app/arguments.h"

class CFilterSet;

namespace filters::app {

struct IirDesign {
    int index = 0;  // of the kind in the filter set: CFilterSet::kButterworth or kChebyshev
    float rate = 0.0f;    // Hz
    float cutoff = 0.0f;  // Hz
    int order = 0;
    float level = 0.0f;  // dB: the attenuation at the cut-off (Butterworth) or the ripple (Chebyshev)
    double rateAsGiven = 0.0;  // for messages
    double cutoffAsGiven = 0.0;
};

// Reads the options into design. The caller takes its own options first: an option left over,
// or a positional word, is refused. kExitOk when all are there and in range; otherwise the exit
// code after a one-line message on standard error, which for a usage error holds usageLine.
int ReadIirOptions(Arguments& args, IirDesign& design, const char* usageLine);

// Gives the set the design's rate, makes the kind current and synthesizes it. Empty when done;
// otherwise why not, in one line: an order too high for the float sections (naming the highest
// usable one), parameters the kind refuses, or memory too short.
std::string DesignIir(CFilterSet& set, const IirDesign& design);

}  // namespace filters::app
