/*
 * Turns the design options on the command line into a designed CSymmetricFIRFilter.
 * DesignFromOptions looks up the method and reads every option through one OptionReader, using the
 * method's limits. It then refuses missing or leftover options, builds a BandLayout and lets
 * LayoutProblem name any refusal before the method designs. A Remez run that did not converge only
 * warns, and a window, when asked for, is applied last. Usage errors end through UsageError with
 * the usage line; refusals of the layout, the design or the window exit rejected.
 */
#include "app/design_options.h"

#include <cfloat>
#include <climits>
#include <cstdio>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/design_methods.h"
#include "app/host_limits.h"
#include "app/window_names.h"
#include "platform/number_text.h"

namespace filters::app {

int UsageError(const std::string& message, const char* usageLine) {
    // An empty message means the problem was already reported, so only the usage line is added.
    // kExitUsage is returned either way.
    if (!message.empty()) Fail(kExitUsage, message);
    std::fprintf(stderr, "%s\n", usageLine);
    return kExitUsage;
}

int DesignFromOptions(Arguments& args, CSymmetricFIRFilter& filter, double& rate, const char* usageLine) {
    if (!args.Positional().empty()) return UsageError("unexpected word " + Shown(args.Positional()[0]), usageLine);
    const auto methodName = args.Take("method");
    if (!methodName) return UsageError("missing --method", usageLine);
    const DesignMethod* method = FindDesignMethod(*methodName);
    if (method == nullptr)
        return UsageError("--method must be " + DesignMethodNames(false) + " (got " + Shown(*methodName) + ")",
                          usageLine);

    // Each option is taken as it is read, so whatever is left in args afterwards is what Unused
    // reports. Failures are gathered and checked once, at the Failed test.
    OptionReader options(args);
    const TapRange& tapRange = *TapRangeOf(method->name);
    const auto taps = options.Int("taps", tapRange.low, tapRange.high, TapsRule(*method));
    const auto rateValue = options.Positive("rate", kMaxRate, " Hz");
    const auto edges = options.List("bands");
    const auto desired = options.List("desired");
    // Weights and type are taken only for methods that use them. Given to another method, they
    // stay in args and are refused as not applying.
    const auto weights = method->takesWeights ? options.List("weights") : std::nullopt;
    const auto type = method->takesType ? options.Int("type", 1, kMaxDesignType) : std::nullopt;
    const auto windowName = args.Take("window");
    const WindowName* window = windowName ? FindWindow(*windowName) : nullptr;
    // A bad window name is reported only when no option read failed, so the reader's own message
    // and exit code come first.
    if (!options.Failed() && windowName && window == nullptr)
        return UsageError("--window must be " + WindowNameList() + " (got " + Shown(*windowName) + ")", usageLine);
    const bool needsAlpha = window != nullptr && WindowTakesAlpha(window->type);
    const bool needsBeta = window != nullptr && WindowTakesBeta(window->type);
    std::optional<double> alpha, beta;
    if (needsAlpha) alpha = options.Double("alpha", -DBL_MAX, DBL_MAX, "");
    if (needsBeta) beta = options.Double("beta", -DBL_MAX, DBL_MAX, "");
    if (options.Failed()) return options.Code();

    // Presence is checked after the reader's failures, so a malformed value is reported before a
    // missing option.
    const std::pair<const char*, bool> required[] = {
        {"--taps", taps.has_value()},
        {"--rate", rateValue.has_value()},
        {"--bands", edges.has_value()},
        {"--desired", desired.has_value()},
    };
    for (const auto& [name, present] : required) {
        if (!present) return UsageError(std::string("missing ") + name, usageLine);
    }
    if ((needsAlpha && !alpha) || (needsBeta && !beta))
        return UsageError("--window " + *windowName + " needs" + (needsAlpha ? " --alpha" : "") +
                              (needsBeta ? " --beta" : ""),
                          usageLine);
    if (const auto unused = args.Unused(); !unused.empty())
        return UsageError("option " + Shown(unused[0]) + " is unknown or does not apply to --method " +
                              method->name + (window ? " --window " + *windowName : ""),
                          usageLine);

    BandLayout layout;
    layout.taps = static_cast<int>(*taps);
    layout.rate = *rateValue;
    layout.edges = *edges;
    layout.desired = *desired;
    // Four edges give two bands, or three intervals for lms-intervals. With no edges the interval
    // count wraps around, but edgesFit is then false and the check refuses before count is used.
    const std::size_t count = method->intervals ? edges->size() - 1 : edges->size() / 2;
    const bool edgesFit = method->intervals ? edges->size() >= 2 : edges->size() % 2 == 0;
    if (!edgesFit || desired->size() != count || (weights && weights->size() != count))
        return UsageError(std::string(method->intervals ? "--bands needs K+1 interval edges"
                                                        : "--bands needs two edges per band") +
                              " and --desired and --weights one value per " +
                              (method->intervals ? "interval" : "band"),
                          usageLine);
    // This keeps the narrowing cast below from overflowing.
    if (count > INT_MAX) return UsageError("--bands holds too many edges", usageLine);
    layout.count = static_cast<int>(count);
    layout.weights = weights ? *weights : std::vector<double>(count, 1.0);
    layout.type = static_cast<int>(type.value_or(1));

    // Every refusal the host can name comes before the design's work.
    if (const std::string problem = LayoutProblem(*method, layout); !problem.empty())
        return Fail(kExitRejected, problem);
    if (!method->design(filter, layout)) return Fail(kExitRejected, DesignFailure(*method));
    // Non-convergence is a warning, not a refusal: the filter stays designed and the exit code is
    // still kExitOk.
    if (REMEZ_OUTCOME outcome; filter.GetRemezOutcome(outcome) && !outcome.Converged)
        Warn("the Remez exchange did not converge in " + text::FormatInt(outcome.Iterations) +
             " iterations: the largest weighted error is " + text::FormatGeneral(outcome.LargestError, 4) +
             " against a ripple of " + text::FormatGeneral(outcome.Ripple, 4) +
             "; the design is of little use (try fewer taps or wider transition bands)");
    if (window != nullptr) {
        WND_PARAMS params;
        params.Alpha = alpha.value_or(0.0);
        params.Beta = beta.value_or(0.0);
        if (!filter.AddWindow(window->type, params))
            return Fail(kExitRejected, "the " + *windowName + " window could not be applied with these parameters");
    }
    // rate is written only on success, after every step has passed.
    rate = layout.rate;
    return kExitOk;
}

}  // namespace filters::app
