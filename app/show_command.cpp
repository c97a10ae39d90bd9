// filters show: the current filter kind of a settings file and its parameters.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/coefficient_formats.h"
#include "app/commands.h"
#include "app/help_texts.h"
#include "app/host_limits.h"
#include "app/settings_file.h"
#include "app/window_names.h"
#include "kinds/butterworth_filter.h"
#include "kinds/chebyshev_filter.h"
#include "kinds/symmetric_fir_kind.h"
#include "manager/filter_set.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

// Indexed by the FIR kind's method number. Any value outside 0..3 is shown as "?".
constexpr const char* kMethodNames[] = {"remez", "lms", "freqsel", "fourier"};

using text::FormatFixed;

// The label gets a colon and is padded to 20 columns, so the values line up.
void Line(const std::string& label, const std::string& value) {
    std::printf("%-20s %s\n", (label + ":").c_str(), value.c_str());
}

// What the two IIR kinds share, then the kind's own level in dB.
// Samples an IIR kind passes unfiltered after its design, as its cascade counts them.
long long WarmUpSamples(int index, int order) {
    // This is the number of second-order sections, order / 2 rounded up: order 5 gives 3.
    const int sections = (order + 1) / 2;
    // For order 5, this gives 8 * 3 + 7 = 31 samples.
    if (index == CFilterSet::kChebyshev) return 8LL * sections + 7;
    // For order 5, this gives 2^(2 * 4) = 256 and so 255 samples. The cap keeps large orders
    // within the range of the conversion, with at most 4294967294 samples.
    const double length = std::min(std::ldexp(1.0, 2 * (sections + 1)), 4294967295.0);
    return static_cast<long long>(length) - 1;
}

// The order as the design takes it (truncated), when it is one the kind designs.
std::optional<int> DesignedOrder(float order) {
    // The negated range test also rejects NaN. An order such as 4.7 passes and is truncated to 4.
    if (!(order >= 0.0f && order <= static_cast<float>(kMaxIirOrder))) return std::nullopt;
    return static_cast<int>(order);
}

// What the two IIR kinds share, then the kind's own level in dB and the warm-up.
template <class Cascade>
void ShowIir(const CIIRKind<Cascade>& kind, int index, const char* levelLabel, float level) {
    Line("cut-off", FormatFixed(kind.GetCutoff(), 3) + " Hz");
    // The kinds load no other order; a value out of range is shown as it stands, never converted.
    const std::optional<int> order = DesignedOrder(kind.GetOrder());
    // An out-of-range order is printed with 10 significant digits and is not truncated.
    Line("order", order ? text::FormatInt(*order) : text::FormatGeneral(kind.GetOrder(), 10) + " (out of range)");
    Line(levelLabel, FormatFixed(level, 3) + " dB");
    // The warm-up is computed only for an order the kind designs.
    if (order) Line("warm-up", text::FormatInt(WarmUpSamples(index, *order)) + " samples pass unfiltered");
}

void ShowFir(const CSymmetricFIRKind& fir) {
    const int method = fir.GetMethod();
    Line("method", method >= 0 && method < 4 ? kMethodNames[method] : "?");
    Line("taps", text::FormatInt(fir.GetTaps()));
    std::string window = WindowNameOf(fir.GetWindow());
    const auto& choices = fir.GetWindows();
    // The window index is checked against the stored choices before indexing. An index out of
    // range keeps only the bare window name.
    if (fir.GetWindow() >= 0 && fir.GetWindow() < static_cast<int>(choices.size())) {
        const WND_CHOICE& choice = choices[fir.GetWindow()];
        if (choice.usesAlpha) window += ", alpha " + FormatFixed(choice.alpha, 3);
        if (choice.usesBeta) window += ", beta " + FormatFixed(choice.beta, 3);
    }
    Line("window", window);
    Line("bands", text::FormatInt(fir.GetBands()));
    const auto& edges = fir.GetEdges();
    const auto& desired = fir.GetDesired();
    const auto& weights = fir.GetWeights();
    // Band b uses edges 2b and 2b + 1. The loop stops at the shortest of the three arrays, so
    // mismatched sizes never read past an end.
    for (std::size_t b = 0; b < desired.size() && 2 * b + 1 < edges.size() && b < weights.size(); ++b) {
        std::printf("  %10s .. %10s Hz   desired %s   weight %s\n", FormatFixed(edges[2 * b], 2).c_str(),
                    FormatFixed(edges[2 * b + 1], 2).c_str(), FormatFixed(desired[b], 2).c_str(),
                    FormatFixed(weights[b], 2).c_str());
    }
}

void ShowKind(const CFilterSet& set, int index) {
    const CFilterKind* kind = set.KindAt(index);
    Line("filter", kind->GetName() + " (" + text::FormatInt(index) + ")");
    switch (index) {
        case CFilterSet::kButterworth: {
            const auto& butterworth = static_cast<const CButterworthFilter&>(*kind);
            ShowIir(butterworth, index, "attenuation", butterworth.GetAttenuation());
            break;
        }
        case CFilterSet::kChebyshev: {
            const auto& chebyshev = static_cast<const CChebyshevFilter&>(*kind);
            ShowIir(chebyshev, index, "ripple", chebyshev.GetRipple());
            break;
        }
        // Every index other than the two IIR kinds is taken as the symmetric FIR kind.
        default: ShowFir(*static_cast<const CSymmetricFIRKind*>(kind)); break;
    }
    // Only the current filter is designed by a load.
    if (index == set.GetCurrentIndex()) Line("designed", kind->IsSynthesized() ? "yes" : "no");
}

// The current FIR design's coefficients in the chosen form.
int ShowCoefficients(const CFilterSet& set, CoefficientFormat format) {
    // Coefficients exist only for the FIR kind, so another current kind is refused and named.
    if (set.GetCurrentIndex() != CFilterSet::kSymmetricFir)
        return Fail(kExitRejected, "--coefficients: the current filter is " + set.CurrentKind()->GetName() +
                                       ", not the FIR filter");
    const auto& fir = static_cast<const CSymmetricFIRKind&>(*set.CurrentKind());
    const CSymmetricFIRFilter& filter = fir.GetFilter();
    // An undesigned filter, or one with no taps, has nothing to print.
    if (!fir.IsSynthesized() || filter.GetTapCount() < 1)
        return Fail(kExitRejected, "--coefficients: the FIR filter is not designed");
    const int method = fir.GetMethod();
    // The same method-name guard as ShowFir is used, so an unknown method prints "?".
    DesignDescription what{method >= 0 && method < 4 ? kMethodNames[method] : "?", set.GetSampleRate(),
                           fir.GetEdges(), fir.GetDesired(), fir.GetWeights(), WindowNameOf(fir.GetWindow())};
    const std::string out = FormatCoefficients(CoefficientsOf(filter), format, what);
    return WriteToStandardOutput(out);
}

}  // namespace

int ShowCommand(int argc, char** argv) {
    if (PrintHelpIfAsked(argc, argv, kShowHelp)) return kExitOk;
    // --all and --coefficients are words without a value.
    std::vector<char*> words;
    bool all = false;
    bool coefficients = false;
    // Only the first --all and the first --coefficients are taken out. A repeat goes on to
    // Arguments with the other words, and argv[0] is kept so Parse sees the usual shape.
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--all") == 0 && !all) {
            all = true;
        } else if (std::strcmp(argv[i], "--coefficients") == 0 && !coefficients) {
            coefficients = true;
        } else {
            words.push_back(argv[i]);
        }
    }
    Arguments args;
    if (!args.Parse(static_cast<int>(words.size()), words.data())) return Fail(kExitUsage, args.Error() + "\n" + kShowUsage);
    const auto settings = args.Take("settings");
    const auto formatName = args.Take("format");
    if (!settings || !args.Unused().empty() || !args.Positional().empty()) return Fail(kExitUsage, kShowUsage);
    // Without --format, the text form is looked up, so a plain --coefficients gets text output.
    const auto format = FindCoefficientFormat(formatName.value_or("text"));
    if (!format)
        return Fail(kExitUsage, std::string("--format must be ") + kCoefficientFormatNames + " (got " +
                                    Shown(*formatName) + ")\n" + kShowUsage);
    // The checks run in this order, so a bad format name is reported before a misplaced --format,
    // and that before the --all conflict.
    if (formatName && !coefficients) return Fail(kExitUsage, std::string("--format goes with --coefficients\n") + kShowUsage);
    if (coefficients && all) return Fail(kExitUsage, std::string("--coefficients shows one filter: no --all\n") + kShowUsage);

    CFilterSet set;
    const SettingsCheck check = LoadSettingsFile(*settings, set);
    if (check.state != SettingsState::kLoadable) return Fail(kExitRejected, check.problem);
    // A null current kind after a loadable check is reported as out of memory.
    if (set.CurrentKind() == nullptr) return Fail(kExitRejected, "out of memory");
    if (coefficients) return ShowCoefficients(set, *format);
    Line("current filter", set.CurrentKind()->GetName() + " (" + text::FormatInt(set.GetCurrentIndex()) + ")");
    Line("sample rate", FormatFixed(set.GetSampleRate(), 1) + " Hz");
    // Without --all, only the current index passes. With it, a blank line goes before each kind's
    // block.
    for (int index = 0; index < CFilterSet::kKindCount; ++index) {
        if (!all && index != set.GetCurrentIndex()) continue;
        if (all) std::printf("\n");
        ShowKind(set, index);
    }
    return kExitOk;
}

}  // namespace filters::app
