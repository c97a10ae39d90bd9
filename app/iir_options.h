// The options of an IIR low-pass kind (--kind butterworth|chebyshev, --rate, --cutoff, --order,
// --attenuation or --ripple), read and checked the same way by every command that takes them.
#pragma once

#include <string>

#include "app/arguments.h"

namespace filters::app {

struct IirDesignOptions {
    int kind = 0;                        // CFilterSet index: 0 Butterworth, 1 Chebyshev
    const char* levelName = "attenuation";  // the option that gave level
    double rate = 0.0;                   // Hz
    double cutoff = 0.0;                 // Hz
    long long order = 0;
    double level = 0.0;                  // dB: attenuation at the cut-off, or pass-band ripple
};

// Takes the options out of args, after the command has taken its own, and refuses options left
// over. False on a bad command line: error is the one-line message, or empty when the command's
// usage says it best or a message naming the option has been printed already.
bool TakeIirDesignOptions(Arguments& args, IirDesignOptions& options, std::string& error);

// The first value out of range, named for the user; empty when all are acceptable.
std::string CheckIirDesign(const IirDesignOptions& options);

}  // namespace filters::app
