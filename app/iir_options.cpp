/*
 * Reads the IIR low-pass options into an IirDesign and designs that kind in a CFilterSet.
 * ReadIirOptions checks ranges and which level option belongs to which kind, but never touches a
 * filter. DesignIir runs afterwards on the filled design: it sets the rate, makes the kind current
 * and synthesizes. When synthesis fails, it asks the kind for the highest usable order below the
 * requested one, so the message can name a working order.
 */
#include "app/iir_options.h"

#include <optional>
#include <string>

#include "app/host_limits.h"
#include "kinds/butterworth_filter.h"
#include "kinds/chebyshev_filter.h"
#include "manager/filter_set.h"
#include "platform/number_text.h"

namespace filters::app {

int ReadIirOptions(Arguments& args, IirDesign& design, const char* usageLine) {
    OptionReader options(args);
    const auto kind = options.Text("kind");
    const auto rate = options.Positive("rate", kMaxRate, " Hz");
    const auto order = options.Int("order", 1, kMaxIirOrder);
    const auto attenuation = options.Positive("attenuation", kMaxLevelDb, " dB");
    const auto ripple = options.Positive("ripple", kMaxLevelDb, " dB");
    // The cut-off's bound is the rate's half: read once the rate is known.
    const auto cutoff = rate ? options.Double("cutoff", 0.0, *rate / 2, " Hz (rate/2)") : options.Double("cutoff");
    if (options.Failed()) return options.Code();
    if (!kind || !rate || !cutoff || !order || !args.Unused().empty() || !args.Positional().empty())
        return Fail(kExitUsage, usageLine);

    // Exactly one level option must be given, and it must be the one that belongs to the kind. The
    // Butterworth path keeps the attenuation, and the Chebyshev path replaces it with the ripple.
    std::optional<double> level = attenuation;
    if (*kind == "butterworth") {
        if (!attenuation || ripple) return Fail(kExitUsage, "butterworth takes --attenuation\n" + std::string(usageLine));
        design.index = CFilterSet::kButterworth;
    } else if (*kind == "chebyshev") {
        if (!ripple || attenuation) return Fail(kExitUsage, "chebyshev takes --ripple\n" + std::string(usageLine));
        design.index = CFilterSet::kChebyshev;
        level = ripple;
    } else {
        return Fail(kExitUsage, "--kind must be butterworth or chebyshev (got " + Shown(*kind) + ")");
    }
    // The double values are kept alongside the float ones so that messages show the numbers as
    // typed, not their float roundings.
    design.rateAsGiven = *rate;
    design.cutoffAsGiven = *cutoff;
    design.rate = static_cast<float>(*rate);
    design.cutoff = static_cast<float>(*cutoff);
    design.order = static_cast<int>(*order);
    design.level = static_cast<float>(*level);
    return kExitOk;
}

std::string DesignIir(CFilterSet& set, const IirDesign& design) {
    CFilterKind* kind = set.KindAt(design.index);
    if (kind == nullptr) return "out of memory";
    set.SetSampleRate(design.rate);
    set.SetCurrentIndex(design.index);
    const bool butterworth = design.index == CFilterSet::kButterworth;
    const bool designed =
        butterworth ? static_cast<CButterworthFilter*>(kind)->SetParamsAndSynthesize(design.rate, design.cutoff,
                                                                                    design.order, design.level)
                    : static_cast<CChebyshevFilter*>(kind)->SetParamsAndSynthesize(design.rate, design.cutoff,
                                                                                  design.order, design.level);
    if (designed) return {};
    // The search covers orders below the failing one. The order message is given only when some
    // order from 1 up to one below the requested order is usable. For example, order 20 with a
    // highest usable order of 12 names 12. Otherwise the general refusal follows.
    const int upTo = design.order - 1;
    const int highest = butterworth
                            ? CButterworthFilter::HighestUsableOrder(design.rate, design.cutoff, design.level, upTo)
                            : CChebyshevFilter::HighestUsableOrder(design.rate, design.cutoff, design.level, upTo);
    if (highest >= 1 && highest < design.order)
        return "--order " + std::to_string(design.order) + " is too high for a cut-off of " +
               text::FormatGeneral(design.cutoffAsGiven, 6) + " Hz at " + text::FormatGeneral(design.rateAsGiven, 6) +
               " Hz: the float sections would overflow; at most " + std::to_string(highest);
    return "the filter could not be designed from these parameters";
}

}  // namespace filters::app
