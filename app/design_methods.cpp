/*
 * Keeps the FIR design methods the host offers as a table. Each entry pairs a lambda, which
 * forwards a BandLayout to one CSymmetricFIRFilter initializer, with the rules that method demands
 * of the layout. Callers look an entry up by name and quote its names or tap rule in messages.
 * They then pass the layout to LayoutProblem, which tests it in a fixed order and returns the
 * first refusal, or an empty string. Only after that does the entry's design run, and
 * DesignFailure words a false result.
 */
#include "app/design_methods.h"

#include <cfloat>
#include <cmath>

#include "app/arguments.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

// Fields left out take the DesignMethod defaults: kCoverAxis edges, at least 2 bands, desired
// values checked, no weights and no type. lms-intervals sets no kindMethod, so it stays -1 and is
// dropped from the kind-only name list. Only the remez lambda passes s.type on.
const DesignMethod kMethods[] = {
    {.name = "remez",
     .design =
         [](CSymmetricFIRFilter& f, const BandLayout& s) {
             return f.InitByRemez(s.taps, s.rate, s.count, s.edges.data(), s.desired.data(),
                                  s.weights.data(), s.type);
         },
     .kindMethod = AM_REMEZ,
     .edges = EdgeRule::kWithinNyquist,
     .takesWeights = true,
     .takesType = true,
     .minCount = 1,
     .checksWeights = true},
    {.name = "lms",
     .design =
         [](CSymmetricFIRFilter& f, const BandLayout& s) {
             return f.InitByNewLMS(s.taps, s.rate, s.count, s.edges.data(), s.desired.data(),
                                   s.weights.data());
         },
     .kindMethod = AM_NEW_LMS,
     .takesWeights = true,
     .checksDesired = false},
    {.name = "freqsel",
     .design =
         [](CSymmetricFIRFilter& f, const BandLayout& s) {
             return f.InitByFreqSel(s.taps, s.rate, s.count, s.edges.data(), s.desired.data());
         },
     .kindMethod = AM_FREQ_SEL},
    {.name = "fourier",
     .design =
         [](CSymmetricFIRFilter& f, const BandLayout& s) {
             return f.InitByFourierRow(s.taps, s.rate, s.count, s.edges.data(), s.desired.data());
         },
     .kindMethod = AM_FOURIER_ROW},
    {.name = "lms-intervals",
     .design =
         [](CSymmetricFIRFilter& f, const BandLayout& s) {
             return f.InitByLMS(s.taps, s.rate, s.count, s.edges.data(), s.desired.data(),
                                s.weights.data());
         },
     .edges = EdgeRule::kWithinNyquist,
     .intervals = true,
     .takesWeights = true,
     .minCount = 1,
     .checksWeights = true},
};

bool AllFinite(const std::vector<double>& values) {
    for (const double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

}  // namespace

const DesignMethod* FindDesignMethod(std::string_view name) {
    for (const DesignMethod& method : kMethods) {
        if (name == method.name) return &method;
    }
    return nullptr;
}

std::string DesignMethodNames(bool kindOnly) {
    std::string names;
    for (const DesignMethod& method : kMethods) {
        if (kindOnly && method.kindMethod < 0) continue;
        if (!names.empty()) names += '|';
        names += method.name;
    }
    return names;
}

std::string TapsRule(const DesignMethod& method) {
    // The result of TapRangeOf is dereferenced unchecked, so it must know every name in kMethods.
    return TapRangeText(*TapRangeOf(method.name)) + ", for " + method.name;
}

std::string LayoutProblem(const DesignMethod& method, const BandLayout& s) {
    const TapRange& taps = *TapRangeOf(method.name);
    // An odd-only range refuses even counts: with a range of 3 to 8191, odd, --taps 30 is refused
    // although it lies inside the bounds.
    if (s.taps < taps.low || s.taps > taps.high || (taps.odd && s.taps % 2 == 0))
        return "--taps must be " + TapsRule(method) + " (got " + text::FormatInt(s.taps) + ")";
    // This is written as !(a && b) so that a NaN rate, which fails every comparison, is refused as
    // well.
    if (!(s.rate > 0.0 && s.rate <= kMaxRate))
        return "--rate must be above 0 and at most " + Num(kMaxRate) + " Hz (got " + Num(s.rate) + ")";
    if (s.type < 1 || s.type > kMaxDesignType)
        return "--type must be 1 to " + text::FormatInt(kMaxDesignType) + " (got " + text::FormatInt(s.type) + ")";
    // Finiteness is checked before the value checks below, so none of their comparisons meets a
    // NaN.
    if (!AllFinite(s.edges) || !AllFinite(s.desired) || !AllFinite(s.weights))
        return "band edges, desired values and weights must be finite numbers";
    if (s.count < method.minCount)
        return method.name + std::string(" needs at least ") + text::FormatInt(method.minCount) +
               (method.intervals ? " intervals" : " bands") + " (got " + text::FormatInt(s.count) + ")";
    if (method.checksDesired) {
        // Neighbours are compared in pairs: desired values 1,0,1 pass, while 1,1 or any negative
        // value is refused.
        for (std::size_t i = 0; i + 1 < s.desired.size(); ++i) {
            if (s.desired[i] < 0.0 || s.desired[i + 1] < 0.0 || s.desired[i] == s.desired[i + 1])
                return "desired values must be at least 0 and differ between neighbouring bands";
        }
    }
    if (method.checksWeights) {
        for (const double w : s.weights) {
            if (!(w > 0.0)) return "weights must be greater than 0";
        }
    }
    const std::vector<double>& e = s.edges;
    bool rising = true, strictlyRising = true;
    // rising allows touching edges and strictlyRising does not: 0,100,100,500 is rising but not
    // strictly rising.
    for (std::size_t i = 0; i + 1 < e.size(); ++i) {
        rising = rising && e[i] <= e[i + 1];
        strictlyRising = strictlyRising && e[i] < e[i + 1];
    }
    if (method.edges == EdgeRule::kCoverAxis) {
        // The last edge is compared as a ratio to the rate, so at 1000 Hz only an edge of exactly
        // 500 passes. front() and back() need at least one edge, which the minCount check above
        // guarantees when count was derived from the edges.
        if (e.front() != 0.0 || e.back() / s.rate != 0.5 || !strictlyRising)
            return std::string("band edges must start at 0, rise and end at rate/2 = ") + Num(s.rate / 2) + " for " +
                   method.name;
    } else if (e.front() < 0.0 || !rising || e.back() > s.rate / 2) {
        return "band edges must not be negative or fall, and must not pass rate/2 = " + Num(s.rate / 2);
    }
    return {};
}

std::string DesignFailure(const DesignMethod& method) {
    return std::string("the ") + method.name + " method could not design this filter (no solution for this layout)";
}

}  // namespace filters::app
