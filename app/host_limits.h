// The bounds of the host's numeric options, said once for every command, its checks and its help.
#pragma once

#include <cfloat>
#include <string>
#include <string_view>

#include "kinds/iir_kind.h"

namespace filters::app {

// Rates are kept as float by the filter kinds and the spectrum: above 0 and a finite float.
constexpr double kMaxRate = FLT_MAX;
// IIR orders the host asks a kind for: what the kinds design, from options and from files alike;
// the kind itself refuses an order whose design is unstable.
constexpr long long kMaxIirOrder = CIIRKind<CButterworthCascade>::kMaxOrder;
// Attenuation and ripple in dB: 10^(dB/10) stays far inside a double.
constexpr double kMaxLevelDb = 3000.0;
// Samples per block of "filters run".
constexpr long long kMaxBlock = 1LL << 24;
// Remez response types.
constexpr long long kMaxDesignType = 3;
// Samples of "filters spectrum": a signal is stretched to a power of two on float abscissae, which
// stay exact only up to 2^24 samples; the analyzer refuses longer signals that need stretching.
constexpr long long kMaxSpectrumSamples = 1LL << 24;
constexpr long long kMinSpectrumSamples = 4;
// Segments of "filters spectrum --welch": powers of two the transform takes, and the overlap in
// percent (the next segment starts at least one sample later).
constexpr long long kMinWelchSegment = 8;
constexpr long long kMaxWelchSegment = 1LL << 24;
constexpr const char* kWelchSegmentRule = "a power of two from 8 to 16777216";
constexpr double kMaxWelchOverlap = 99.0;

// The tap counts a design method accepts.
struct TapRange {
    int low;
    int high;
    bool odd;  // odd counts only
};

// remez, lms, freqsel, fourier and lms-intervals; null for another name.
const TapRange* TapRangeOf(std::string_view method);
// "3 to 8191, odd" or "2 to 8192".
std::string TapRangeText(const TapRange& range);

}  // namespace filters::app
