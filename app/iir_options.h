// The options of an IIR low-pass kind (--kind butterworth|chebyshev, --rate, --cutoff, --order,
// --attenuation or --ripple), read once for every command that takes them (filters
// configure-iir, filters-gui plot), and the kind designed from them.
#pragma once

#include "app/arguments.h"

class CFilterSet;

namespace filters::app {

struct IirDesign {
    int index = 0;  // of the kind in the filter set: CFilterSet::kButterworth or kChebyshev
    float rate = 0.0f;    // Hz
    float cutoff = 0.0f;  // Hz
    int order = 0;
    float level = 0.0f;  // dB: the attenuation at the cut-off (Butterworth) or the ripple (Chebyshev)
};

// Reads the options into design. The caller takes its own options first: an option left over,
// or a positional word, is refused. kExitOk when all are there and in range; otherwise the exit
// code after a one-line message on standard error, which for a usage error holds usageLine.
int ReadIirOptions(Arguments& args, IirDesign& design, const char* usageLine);

// Gives the set the design's rate, makes the kind current and synthesizes it; false when the
// kind refuses the parameters or memory is short.
bool DesignIir(CFilterSet& set, const IirDesign& design);

}  // namespace filters::app
