/*
 * Finds the smallest odd tap count whose Remez design meets both a pass-band ripple target and a
 * stop-band attenuation target. DesignWithFewestTaps first checks that the layout is type 1 with
 * both pass and stop bands. It then estimates a count from the narrowest transition and fills in
 * weights when the user gave none. Finally it designs and measures at successive odd counts until
 * one meets both figures. Every failure path sets result.problem and leaves taps at 0.
 */
#include "app/auto_taps.h"

#include <algorithm>

#include "dsp/design/remez.h"
#include "dsp/design/tap_estimate.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

// The narrowest gap between one band's upper edge and the next band's lower edge, in cycles per
// sample; 0 when there is no transition.
double NarrowestTransition(const BandLayout& layout) {
    double narrowest = 0.0;
    for (int b = 0; b + 1 < layout.count; ++b) {
        // Band b ends at edges[2b+1] and band b+1 starts at edges[2b+2]. At a rate of 1000 Hz,
        // edges 100 and 150 give a width of 0.05. Widths of 0 or less are skipped.
        const double width = (layout.edges[2 * b + 2] - layout.edges[2 * b + 1]) / layout.rate;
        if (width > 0.0 && (narrowest == 0.0 || width < narrowest)) narrowest = width;
    }
    return narrowest;
}

bool HasPassAndStopBands(const BandLayout& layout) {
    const auto begin = layout.desired.begin();
    const auto end = layout.desired.begin() + layout.count;
    return std::any_of(begin, end, [](double d) { return d > 0.0; }) &&
           std::any_of(begin, end, [](double d) { return d == 0.0; });
}

std::string Db(double value) { return text::FormatGeneral(value, 4) + " dB"; }

}  // namespace

AutoTaps DesignWithFewestTaps(BandLayout layout, bool weightsGiven, double rippleDb,
                              double attenuationDb, CSymmetricFIRFilter& filter) {
    AutoTaps result;
    if (layout.type != 1 || !HasPassAndStopBands(layout)) {
        result.problem = "--taps auto needs a type 1 layout with a pass band (desired above 0) and a "
                         "stop band (desired 0)";
        return result;
    }
    const double width = NarrowestTransition(layout);
    if (!design::EstimateEquirippleTaps(rippleDb, attenuationDb, width, result.estimate)) {
        result.problem = width > 0.0 ? "no tap count can be estimated for " + Db(rippleDb) +
                                           " ripple and " + Db(attenuationDb) + " attenuation"
                                     : "--taps auto needs a transition between two bands";
        return result;
    }
    if (!weightsGiven) {
        // Pass bands weigh 1 and stop bands weigh the ratio of the pass deviation to the stop
        // deviation. layout is a copy, so these weights reach the caller only through
        // result.weights.
        const double stopWeight =
            design::PassBandDeviation(rippleDb) / design::StopBandDeviation(attenuationDb);
        for (int b = 0; b < layout.count; ++b) layout.weights[b] = layout.desired[b] > 0.0 ? 1.0 : stopWeight;
    }

    // OR with 1 rounds an even estimate up to the next odd count (40 gives 41, 41 stays 41), with
    // 3 as the floor.
    const int first = std::max(3, result.estimate | 1);
    if (first > design::kRemezMaxTaps) {
        result.problem = "the estimate of " + text::FormatInt(result.estimate) + " taps is beyond remez's " +
                         text::FormatInt(design::kRemezMaxTaps);
        return result;
    }
    int last = first;
    // Counts rise by 2 so each stays odd. A count whose design or measurement fails is skipped
    // rather than ending the search.
    for (int tried = 0; tried < kMaxAutoTapsDesigns && last <= design::kRemezMaxTaps; ++tried, last += 2) {
        layout.taps = last;
        design::BandFigures figures;
        if (!filter.InitByRemez(layout.taps, layout.rate, layout.count, layout.edges.data(),
                               layout.desired.data(), layout.weights.data(), layout.type) ||
            !design::MeasureBandFigures(filter, layout.rate, layout.count, layout.edges.data(),
                                        layout.desired.data(), figures)) {
            continue;
        }
        if (figures.rippleDb <= rippleDb && figures.attenuationDb >= attenuationDb) {
            result.taps = last;
            result.achieved = figures;
            result.weights = layout.weights;
            return result;
        }
    }
    // last has already moved 2 past the last count tried. Starting from 41 with all 64 tries
    // failing, last ends at 169 and the message names 167.
    result.problem = "no remez design of " + text::FormatInt(first) + " to " +
                     text::FormatInt(std::min(last - 2, design::kRemezMaxTaps)) + " taps reaches " +
                     Db(rippleDb) + " ripple and " + Db(attenuationDb) + " attenuation";
    return result;
}

}  // namespace filters::app
