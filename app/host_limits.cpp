#include "app/host_limits.h"

#include "dsp/design/band_design.h"
#include "dsp/design/normal_equations.h"
#include "dsp/design/remez.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

struct MethodTaps {
    const char* method;
    TapRange taps;
};

// Each bound is the design's own, so every count the host accepts the design accepts too (the
// Remez method may still refuse a long design over wide bands by its work per iteration).
constexpr MethodTaps kMethodTaps[] = {
    {"remez", {2, design::kRemezMaxTaps, false}},
    {"lms", {3, lsq::kMaxLeastSquaresTaps, true}},
    {"freqsel", {3, design::kMaxBandDesignTaps, true}},
    {"fourier", {3, design::kMaxBandDesignTaps, true}},
    {"lms-intervals", {3, lsq::kMaxLeastSquaresTaps, true}},
};

}  // namespace

const TapRange* TapRangeOf(std::string_view method) {
    for (const MethodTaps& entry : kMethodTaps) {
        if (method == entry.method) return &entry.taps;
    }
    return nullptr;
}

std::string TapRangeText(const TapRange& range) {
    return text::FormatInt(range.low) + " to " + text::FormatInt(range.high) + (range.odd ? ", odd" : "");
}

}  // namespace filters::app
