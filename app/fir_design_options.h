// The FIR design options of "filters design", shared with the window program ("filters-gui
// report" designs the same way): --method, --taps, --rate, --bands, --desired, [--weights],
// [--type], [--window NAME --alpha A --beta B].
#pragma once

#include "app/arguments.h"
#include "dsp/symmetric_fir_filter.h"

// For usage texts: the options, then what they mean.
#define FILTERS_FIR_DESIGN_OPTIONS                                                        \
    "--method remez|lms|freqsel|fourier|lms-intervals --taps N --rate FS\n"              \
    "         --bands \"0 100 150 500\" --desired \"1 0\" [--weights \"1 1\"] [--type 1|2|3]\n" \
    "         [--window NAME [--alpha A] [--beta B]]"
#define FILTERS_FIR_DESIGN_HELP                                                                    \
    "  --bands: two edges per band in Hz (lms-intervals: K+1 edges of K contiguous intervals)\n"  \
    "  --weights: remez, lms and lms-intervals only, 1 per band by default; --type: remez only\n" \
    "  windows: hamming (--alpha --beta), hanning, blackman, kaiser (--beta), blackman-harris,\n"  \
    "           bartlett, parzen, flattop, riess, cauchy (--alpha), riemann, gauss (--alpha)"

namespace filters::app {

// Takes the design options from args (the caller has taken its own ones already), refuses
// positional words and any other option, and designs into filter, windowed when asked.
// kExitOk with the filter designed; otherwise the exit code after a one-line error (and, for a
// bad command line, usageLine) on standard error.
int DesignFromOptions(Arguments& args, CSymmetricFIRFilter& filter, const char* usageLine);

}  // namespace filters::app
