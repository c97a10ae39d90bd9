/*
 * Reads a FIR design from the command line into FirDesignOptions without designing it, and designs
 * it later on demand. TakeFirDesignOptions looks the method up in this file's own table and takes
 * each option. It refuses missing or leftover ones, then fills in the layout, the window and its
 * parameters, or returns false with a message in error. DesignFir then runs the method's design
 * and the window. Only when the library design returns false does RefusalReason test the layout
 * against the method's rules to name the cause.
 */
#include "app/fir_design_options.h"

#include <climits>
#include <cmath>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/window_names.h"
#include "dsp/band_design.h"
#include "platform/number_text.h"

namespace filters::app {

// How a method wants its band edges.
enum class EdgeRule {
    kCoverAxis,      // from exactly 0 to exactly rate/2, rising strictly
    kWithinNyquist,  // not negative, not falling, the last not above rate/2 (remez: type 1 only)
};

// What each method demands; the library answers only false, so the host uses these rules to
// name what it refused.
struct FirMethod {
    const char* name;
    bool (*design)(CSymmetricFIRFilter&, const BandLayout&);
    EdgeRule edges = EdgeRule::kCoverAxis;
    bool intervals = false;  // --bands are K+1 interval edges, not two per band
    bool takesWeights = false;
    bool takesType = false;  // --type 1|2|3; types 2 and 3 take edges beyond rate/2
    bool oddTaps = true;
    int maxTaps = 0;             // 0: no bound the host knows of
    int minCount = 2;            // least number of bands (intervals)
    bool checksDesired = true;   // at least 0 and different in neighbouring bands
    bool checksWeights = false;  // greater than 0
};

// Tap limits live in this table: remez alone takes even tap counts and a type, and freqsel and
// fourier are capped at design::kMaxBandDesignTaps. lms and lms-intervals keep the odd-only
// default with no upper bound.
const FirMethod kMethods[] = {
    {.name = "remez",
     .design =
         [](CSymmetricFIRFilter& f, const BandLayout& s) {
             return f.InitByRemez(s.taps, s.rate, s.count, s.edges.data(), s.desired.data(),
                                  s.weights.data(), s.type);
         },
     .edges = EdgeRule::kWithinNyquist,
     .takesWeights = true,
     .takesType = true,
     .oddTaps = false,
     .minCount = 1,
     .checksWeights = true},
    {.name = "lms",
     .design =
         [](CSymmetricFIRFilter& f, const BandLayout& s) {
             return f.InitByNewLMS(s.taps, s.rate, s.count, s.edges.data(), s.desired.data(),
                                   s.weights.data());
         },
     .takesWeights = true,
     .checksDesired = false},
    {.name = "freqsel",
     .design =
         [](CSymmetricFIRFilter& f, const BandLayout& s) {
             return f.InitByFreqSel(s.taps, s.rate, s.count, s.edges.data(), s.desired.data());
         },
     .maxTaps = design::kMaxBandDesignTaps},
    {.name = "fourier",
     .design =
         [](CSymmetricFIRFilter& f, const BandLayout& s) {
             return f.InitByFourierRow(s.taps, s.rate, s.count, s.edges.data(), s.desired.data());
         },
     .maxTaps = design::kMaxBandDesignTaps},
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

namespace {

// Exact, case-sensitive match by name over any array whose entries have a name member; returns
// null when none matches.
template <class Entry, std::size_t Size>
const Entry* FindByName(const Entry (&table)[Size], const std::string& name) {
    for (const Entry& entry : table) {
        if (name == entry.name) return &entry;
    }
    return nullptr;
}

bool AllFinite(const std::vector<double>& values) {
    for (const double v : values) {
        if (!std::isfinite(v)) return false;
    }
    return true;
}

// Ten significant digits for the values quoted in refusal messages.
std::string Number(double value) {
    return text::FormatGeneral(value, 10);
}

// Why the method refused the band layout, in one line.
std::string RefusalReason(const FirMethod& method, const BandLayout& s) {
    // The rules are tested in the order rate, taps, type, finiteness, count, desired values,
    // weights and edges, and the first broken one is named. If none is broken, the library's
    // refusal is put down to size or to there being no solution.
    const std::string taps = "(got " + text::FormatInt(s.taps) + ")";
    // !(rate > 0) catches NaN, and isfinite catches infinity.
    if (!(s.rate > 0.0) || !std::isfinite(s.rate))
        return "rate must be a positive number of Hz (got " + Number(s.rate) + ")";
    if (s.taps < 2) return "taps must be at least 2 " + taps;
    // For an odd-only method, 4 taps get the odd message, while 1 tap is caught first by the
    // at-least-2 rule.
    if (method.oddTaps && s.taps % 2 == 0)
        return "taps must be odd and at least 3 for this method " + taps;
    if (method.maxTaps > 0 && s.taps > method.maxTaps)
        return "taps must be at most " + text::FormatInt(method.maxTaps) + " for this method " +
               taps;
    // When the options came from TakeFirDesignOptions, methods without --type have type 1, so this
    // rule can only trip for remez.
    if (s.type < 1 || s.type > 3)
        return "type must be 1, 2 or 3 (got " + text::FormatInt(s.type) + ")";
    if (!AllFinite(s.edges) || !AllFinite(s.desired) || !AllFinite(s.weights))
        return "band edges, desired values and weights must be finite numbers";
    if (s.count < method.minCount)
        return "this method needs at least " + text::FormatInt(method.minCount) + " bands (got " +
               text::FormatInt(s.count) + ")";
    if (method.checksDesired) {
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
    for (std::size_t i = 0; i + 1 < e.size(); ++i) {
        rising = rising && e[i] <= e[i + 1];
        strictlyRising = strictlyRising && e[i] < e[i + 1];
    }
    if (method.edges == EdgeRule::kCoverAxis) {
        // The last edge must be exactly half the rate, compared as a ratio: at 1000 Hz only 500
        // passes.
        if (e.front() != 0.0 || e.back() / s.rate != 0.5 || !strictlyRising)
            return "band edges must start at 0, rise and end at rate/2 for this method";
    } else if (e.front() < 0.0 || !rising || (s.type == 1 && e.back() > s.rate / 2)) {
        return "band edges must not be negative or fall, and must not pass rate/2" +
               std::string(method.takesType ? " for type 1" : "");
    }
    return std::string("the ") + method.name +
           " method could not design this filter (too large, or no solution)";
}

// Reads a --name whole number that must fit an int.
std::optional<int> TakeSmallInt(Arguments& args, const std::string& name, bool& failed) {
    // TakeInt yields a wider integer. For example, --taps 3000000000 is refused here with a usage
    // message, and failed is set just as for an unreadable option.
    const auto value = TakeInt(args, name, failed);
    if (!value) return std::nullopt;
    if (*value < INT_MIN || *value > INT_MAX) {
        Fail(kExitUsage, "--" + name + " is out of range (got " + text::FormatInt(*value) + ")");
        failed = true;
        return std::nullopt;
    }
    return static_cast<int>(*value);
}

}  // namespace

bool TakeFirDesignOptions(Arguments& args, FirDesignOptions& options, std::string& error) {
    // Every refusal stores its message and returns false, so each check is a single return.
    const auto refuse = [&error](std::string message) {
        error = std::move(message);
        return false;
    };
    const auto methodName = args.Take("method");
    if (!methodName) return refuse("missing --method");
    const FirMethod* method = FindByName(kMethods, *methodName);
    if (method == nullptr) return refuse("unknown method \"" + *methodName + "\"");

    bool failed = false;
    // A failed read sets failed and leaves its result empty, and the reads go on so that every
    // option is taken.
    const auto taps = TakeSmallInt(args, "taps", failed);
    const auto rate = TakeDouble(args, "rate", failed);
    const auto edges = TakeList(args, "bands", failed);
    const auto desired = TakeList(args, "desired", failed);
    const auto weights = method->takesWeights ? TakeList(args, "weights", failed) : std::nullopt;
    const auto type = method->takesType ? TakeSmallInt(args, "type", failed) : std::nullopt;
    const auto windowName = args.Take("window");
    const WindowName* window = windowName ? FindWindow(*windowName) : nullptr;
    // An unknown window is refused at once, before the failed flag is looked at.
    if (windowName && window == nullptr) return refuse("unknown window \"" + *windowName + "\"");
    const bool needsAlpha = window != nullptr && WindowTakesAlpha(window->type);
    const bool needsBeta = window != nullptr && WindowTakesBeta(window->type);
    std::optional<double> alpha, beta;
    if (needsAlpha) alpha = TakeDouble(args, "alpha", failed);
    if (needsBeta) beta = TakeDouble(args, "beta", failed);
    // The empty message follows a failed read whose helper has already reported it, as
    // TakeSmallInt does through Fail.
    if (failed) return refuse("");

    const std::pair<const char*, bool> required[] = {
        {"--taps", taps.has_value()},
        {"--rate", rate.has_value()},
        {"--bands", edges.has_value()},
        {"--desired", desired.has_value()},
    };
    for (const auto& [name, present] : required) {
        if (!present) return refuse(std::string("missing ") + name);
    }
    if ((needsAlpha && !alpha) || (needsBeta && !beta))
        return refuse("--window " + *windowName + " needs" + (needsAlpha ? " --alpha" : "") +
                      (needsBeta ? " --beta" : ""));
    // Any option still in args is refused here, such as --weights for freqsel or --alpha for a
    // window that takes none.
    if (const auto unused = args.Unused(); !unused.empty())
        return refuse("option " + unused[0] + " is unknown or does not apply to --method " +
                      method->name + (window ? " --window " + *windowName : ""));

    BandLayout& layout = options.layout;
    layout.taps = *taps;
    layout.rate = *rate;
    layout.edges = *edges;
    layout.desired = *desired;
    // Bands take two edges each, and K intervals take K+1 edges: 0,100,150,500 is two bands, or
    // three intervals for lms-intervals.
    const std::size_t count = method->intervals ? edges->size() - 1 : edges->size() / 2;
    const bool edgesFit = method->intervals ? edges->size() >= 2 : edges->size() % 2 == 0;
    if (!edgesFit || desired->size() != count || (weights && weights->size() != count))
        return refuse(std::string(method->intervals ? "--bands needs K+1 interval edges"
                                                    : "--bands needs two edges per band") +
                      " and --desired and --weights one value per " +
                      (method->intervals ? "interval" : "band"));
    if (count > INT_MAX) return refuse("--bands holds too many edges");
    layout.count = static_cast<int>(count);
    // Without --weights, every band weighs 1.
    layout.weights = weights ? *weights : std::vector<double>(count, 1.0);
    layout.type = type.value_or(1);

    options.method = method;
    // With no --window the kind is WND_NONE, and DesignFir still passes it to AddWindow.
    options.window = window != nullptr ? window->type : WND_NONE;
    options.windowName = windowName.value_or("");
    options.params.Alpha = alpha.value_or(0.0);
    options.params.Beta = beta.value_or(0.0);
    return true;
}

// Expects options filled in by a successful TakeFirDesignOptions; a null method is refused with
// its own message.
bool DesignFir(const FirDesignOptions& options, CSymmetricFIRFilter& filter, std::string& refusal) {
    // Non-finite window parameters are refused here, before the design runs.
    if (!std::isfinite(options.params.Alpha) || !std::isfinite(options.params.Beta)) {
        refusal = "window parameters must be finite numbers";
        return false;
    }
    if (options.method == nullptr || !options.method->design(filter, options.layout)) {
        // The reason is worked out only after the design has refused, by testing the layout
        // against the method's rules.
        refusal = options.method != nullptr ? RefusalReason(*options.method, options.layout)
                                            : "no design method";
        return false;
    }
    // This step is reached even without a window, with WND_NONE as the kind.
    if (!filter.AddWindow(options.window, options.params)) {
        refusal = "the " + options.windowName + " window could not be applied";
        return false;
    }
    return true;
}

}  // namespace filters::app
