// filters show: the current filter kind of a settings file and its parameters.
#include <cstdio>
#include <string>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/settings_file.h"
#include "app/window_names.h"
#include "kinds/butterworth_filter.h"
#include "kinds/chebyshev_filter.h"
#include "kinds/symmetric_fir_kind.h"
#include "manager/filter_set.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

constexpr const char* kUsage = "usage: filters show --settings FILE";
constexpr const char* kMethodNames[] = {"remez", "lms", "freqsel", "fourier"};

using text::FormatFixed;

void Line(const std::string& label, const std::string& value) {
    std::printf("%-20s %s\n", (label + ":").c_str(), value.c_str());
}

// What the two IIR kinds share, then the kind's own level in dB.
template <class Cascade>
void ShowIir(const CIIRKind<Cascade>& kind, const char* levelLabel, float level) {
    Line("cut-off", FormatFixed(kind.GetCutoff(), 3) + " Hz");
    Line("order", text::FormatInt(static_cast<long long>(kind.GetOrder())));
    Line(levelLabel, FormatFixed(level, 3) + " dB");
}

void ShowFir(const CSymmetricFIRKind& fir) {
    const int method = fir.GetMethod();
    Line("method", method >= 0 && method < 4 ? kMethodNames[method] : "?");
    Line("taps", text::FormatInt(fir.GetTaps()));
    std::string window = WindowNameOf(fir.GetWindow());
    const auto& choices = fir.GetWindows();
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
    for (std::size_t b = 0; b < desired.size() && 2 * b + 1 < edges.size() && b < weights.size(); ++b) {
        std::printf("  %10s .. %10s Hz   desired %s   weight %s\n", FormatFixed(edges[2 * b], 2).c_str(),
                    FormatFixed(edges[2 * b + 1], 2).c_str(), FormatFixed(desired[b], 2).c_str(),
                    FormatFixed(weights[b], 2).c_str());
    }
}

}  // namespace

int ShowCommand(int argc, char** argv) {
    if (PrintHelpIfAsked(argc, argv, kUsage)) return kExitOk;
    Arguments args;
    if (!args.Parse(argc, argv)) return Fail(kExitUsage, args.Error() + "\n" + kUsage);
    const auto settings = args.Take("settings");
    if (!settings || !args.Unused().empty() || !args.Positional().empty()) return Fail(kExitUsage, kUsage);

    CFilterSet set;
    bool complete = false;
    std::string error;
    if (!LoadFilterSet(*settings, set, complete, error)) return Fail(kExitRejected, error);

    const CFilterKind* kind = set.CurrentKind();
    if (kind == nullptr) return Fail(kExitRejected, "out of memory");
    Line("current filter", kind->GetName() + " (" + text::FormatInt(set.GetCurrentIndex()) + ")");
    Line("sample rate", FormatFixed(set.GetSampleRate(), 1) + " Hz");
    switch (set.GetCurrentIndex()) {
        case CFilterSet::kButterworth: {
            const auto& butterworth = static_cast<const CButterworthFilter&>(*kind);
            ShowIir(butterworth, "attenuation", butterworth.GetAttenuation());
            break;
        }
        case CFilterSet::kChebyshev: {
            const auto& chebyshev = static_cast<const CChebyshevFilter&>(*kind);
            ShowIir(chebyshev, "ripple", chebyshev.GetRipple());
            break;
        }
        default: ShowFir(*static_cast<const CSymmetricFIRKind*>(kind)); break;
    }
    Line("designed", kind->IsSynthesized() ? "yes" : "no");
    if (!complete) std::fprintf(stderr, "filters: note: the settings file is incomplete; missing values keep their defaults\n");
    return kExitOk;
}

}  // namespace filters::app
