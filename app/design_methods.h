// The FIR design methods as the host offers them (design and configure-fir): what each demands of
// a band layout, so that a refusal names its reason before any design work is done.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/host_limits.h"
#include "dsp/design/symmetric_fir_filter.h"

namespace filters::app {

// A design as given on the command line; count is B bands, or K intervals for lms-intervals.
struct BandLayout {
    int taps = 0;
    double rate = 0.0;
    int count = 0;
    std::vector<double> edges;
    std::vector<double> desired;
    std::vector<double> weights;
    int type = 1;
};

// How a method wants its band edges.
enum class EdgeRule {
    kCoverAxis,      // from exactly 0 to exactly rate/2, rising strictly
    kWithinNyquist,  // not negative, not falling, the last not above rate/2
};

struct DesignMethod {
    const char* name;
    bool (*design)(CSymmetricFIRFilter&, const BandLayout&);
    int kindMethod = -1;  // APPROXIMATION_METHOD of the FIR filter kind; -1: not one of the kind's
    EdgeRule edges = EdgeRule::kCoverAxis;
    bool intervals = false;  // edges are K+1 interval edges, not two per band
    bool takesWeights = false;
    bool takesType = false;      // --type 1|2|3
    int minCount = 2;            // least number of bands (intervals)
    bool checksDesired = true;   // at least 0 and different in neighbouring bands
    bool checksWeights = false;  // greater than 0
};

// remez, lms, freqsel, fourier, lms-intervals; null for another name.
const DesignMethod* FindDesignMethod(std::string_view name);
// "remez|lms|freqsel|fourier" (only the kind's methods) or with "|lms-intervals".
std::string DesignMethodNames(bool kindOnly);

// How --taps is stated for the method: "3 to 8191, odd, for fourier".
std::string TapsRule(const DesignMethod& method);

// The first thing in the layout the method refuses, in one line; empty when the host sees
// nothing wrong (the design may still fail: then DesignFailure says so).
std::string LayoutProblem(const DesignMethod& method, const BandLayout& layout);
std::string DesignFailure(const DesignMethod& method);

}  // namespace filters::app
