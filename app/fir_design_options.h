// The FIR design options of "filters design" (--method, --taps, --rate, --bands, --desired,
// --weights, --type, --window, --alpha, --beta), read and designed the same way by every command
// that takes them.
#pragma once

#include <string>
#include <vector>

#include "app/arguments.h"
#include "dsp/symmetric_fir_filter.h"
#include "dsp/window_types.h"

namespace filters::app {

struct FirMethod;  // what one design method takes and demands

// The design as given on the command line; count is B bands, or K intervals for lms-intervals.
struct BandLayout {
    int taps = 0;
    double rate = 0.0;
    int count = 0;
    std::vector<double> edges;
    std::vector<double> desired;
    std::vector<double> weights;
    int type = 1;
};

struct FirDesignOptions {
    const FirMethod* method = nullptr;
    BandLayout layout;
    WND_TYPE window = WND_NONE;
    std::string windowName;  // as given; empty without --window
    WND_PARAMS params;
};

// Takes the design options out of args, after the command has taken its own, and refuses options
// left over. False on a bad command line: error is the one-line message, or empty when a message
// naming the option has been printed already.
bool TakeFirDesignOptions(Arguments& args, FirDesignOptions& options, std::string& error);

// Designs by the chosen method and applies the window. False with refusal set to a one-line
// reason when the library refused the design.
bool DesignFir(const FirDesignOptions& options, CSymmetricFIRFilter& filter, std::string& refusal);

}  // namespace filters::app
