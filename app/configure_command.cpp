// filters configure-iir and configure-fir: set one filter kind in a settings file.
#include <unistd.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/design_methods.h"
#include "app/help_texts.h"
#include "app/host_limits.h"
#include "app/iir_options.h"
#include "app/settings_file.h"
#include "app/window_names.h"
#include "kinds/symmetric_fir_kind.h"
#include "manager/filter_set.h"
#include "platform/number_text.h"
#include "platform/settings_store.h"

namespace filters::app {
namespace {

// The settings file's filters, to change one and save them all. A missing file starts afresh; a
// file that is not a settings file is refused, so a wrong path never gets keys written into it.
bool OpenForChange(const std::string& path, CFilterSet& set, std::string& error) {
    // Only existence is checked here: with no file, the set keeps its defaults and Save creates
    // the file later.
    if (access(path.c_str(), F_OK) != 0) return true;
    const SettingsCheck check = LoadSettingsFile(path, set);
    // Only kForeign stops the change; any other state carries on with whatever LoadSettingsFile
    // put into set.
    if (check.state == SettingsState::kForeign) {
        error = check.problem;
        return false;
    }
    return true;  // incomplete: the missing values keep their defaults and are written now
}

int Save(CFilterSet& set, const std::string& path) {
    bool saved = false;
    {
        CSettingsStore store;
        // The && chain stops at the first step that fails. The store lives only in this block, so
        // it is destroyed before the outcome is reported.
        saved = store.SetFileName(path.c_str()) && set.Save(&store) && store.WriteString(nullptr, nullptr, nullptr);
    }
    if (!saved) return Fail(kExitRejected, "cannot write the settings file " + Shown(path));
    return kExitOk;
}

// "lo hi desired weight; ..." into bands; false on a malformed list.
bool ParseBands(const std::string& text, std::vector<FIR_BAND>& bands, NumberProblem& problem) {
    const std::string_view all = text;
    std::size_t start = 0;
    // The test is <= so the text after the last ';' is parsed too. A trailing ';' therefore leaves
    // an empty group, which has no four numbers and refuses the whole list.
    while (start <= all.size()) {
        const std::size_t end = std::min(all.find(';', start), all.size());
        const auto values = ParseNumberList(all.substr(start, end - start), problem);
        // Each group needs exactly four numbers: "0 100 1 1; 150 500 0 10" gives two bands. A
        // group of three numbers fails with problem still kNone, which makes it a usage error.
        if (!values || values->size() != 4) return false;
        bands.push_back({(*values)[0], (*values)[1], (*values)[2], (*values)[3]});
        start = end + 1;
    }
    return !bands.empty();
}

// The kind keeps every band value as a float: each must be one.
std::string FloatProblem(const std::vector<FIR_BAND>& bands) {
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const FIR_BAND& b = bands[i];
        for (const double v : {b.lowerEdge, b.upperEdge, b.desired, b.weight}) {
            // The negated test also catches NaN and the infinities, since they fail fabs(v) <=
            // FLT_MAX. Bands are numbered from 1 in the message.
            if (!(std::fabs(v) <= FLT_MAX))
                return "band " + text::FormatInt(static_cast<long long>(i) + 1) + ": " + Num(v) +
                       " is beyond a float (at most " + Num(FLT_MAX) + " in size)";
        }
    }
    return {};
}

BandLayout LayoutOf(double rate, long long taps, const std::vector<FIR_BAND>& bands) {
    BandLayout layout;
    layout.taps = static_cast<int>(taps);
    layout.rate = static_cast<float>(rate);  // as the kind will design it
    layout.count = static_cast<int>(bands.size());
    // edges alternates the lower and upper edge of each band, giving 2 * count entries.
    for (const FIR_BAND& b : bands) {
        layout.edges.push_back(b.lowerEdge);
        layout.edges.push_back(b.upperEdge);
        layout.desired.push_back(b.desired);
        layout.weights.push_back(b.weight);
    }
    return layout;
}

}  // namespace

int ConfigureIirCommand(int argc, char** argv) {
    // Help is checked on the raw words before Parse, since --help carries no value and Parse would
    // demand one.
    if (PrintHelpIfAsked(argc, argv, kConfigureIirHelp)) return kExitOk;
    Arguments args;
    if (!args.Parse(argc, argv)) return Fail(kExitUsage, args.Error() + "\n" + kConfigureIirUsage);
    // settings is taken before ReadIirOptions runs. Its absence is reported only after the IIR
    // options pass, so an option error is reported first.
    const auto settings = args.Take("settings");
    IirDesign design;
    if (const int code = ReadIirOptions(args, design, kConfigureIirUsage); code != kExitOk) return code;
    if (!settings) return Fail(kExitUsage, kConfigureIirUsage);

    std::string error;
    CFilterSet set;
    if (!OpenForChange(*settings, set, error)) return Fail(kExitRejected, error);
    // DesignIir returns empty text on success, and the set is saved only after that.
    if (const std::string problem = DesignIir(set, design); !problem.empty()) return Fail(kExitRejected, problem);
    return Save(set, *settings);
}

int ConfigureFirCommand(int argc, char** argv) {
    if (PrintHelpIfAsked(argc, argv, kConfigureFirHelp)) return kExitOk;
    Arguments args;
    if (!args.Parse(argc, argv)) return Fail(kExitUsage, args.Error() + "\n" + kConfigureFirUsage);
    OptionReader options(args);
    const auto settings = options.Text("settings");
    const auto methodName = options.Text("method").value_or("remez");
    const DesignMethod* method = FindDesignMethod(methodName);
    // A known method with a negative kindMethod is refused in the same way as an unknown name.
    if (method == nullptr || method->kindMethod < 0)
        return Fail(kExitUsage, "--method must be " + DesignMethodNames(true) + " (got " + Shown(methodName) + ")");
    const TapRange& tapRange = *TapRangeOf(method->name);
    const auto rate = options.Positive("rate", kMaxRate, " Hz");
    const auto taps = options.Int("taps", tapRange.low, tapRange.high, TapsRule(*method));
    const auto bandText = options.Text("bands");
    const auto windowName = options.Text("window");
    const auto alpha = options.Double("alpha", -FLT_MAX, FLT_MAX, "");
    const auto beta = options.Double("beta", -FLT_MAX, FLT_MAX, "");
    // Every option is read before this check, so each is marked used and at most one refusal has
    // printed.
    if (options.Failed()) return options.Code();
    // Leftover options, such as a misspelt name, or any positional word make the command a usage
    // error.
    if (!settings || !rate || !taps || !bandText || !args.Unused().empty() || !args.Positional().empty())
        return Fail(kExitUsage, kConfigureFirUsage);

    std::vector<FIR_BAND> bands;
    NumberProblem problem = NumberProblem::kNone;
    if (!ParseBands(*bandText, bands, problem)) {
        if (problem == NumberProblem::kOutOfRange)
            return Fail(kExitRejected, "--bands holds a number out of range (got " + Shown(*bandText) + ")");
        return Fail(kExitUsage, "--bands must be groups of four numbers \"lo hi desired weight\" separated by ';' (got " +
                                    Shown(*bandText) + ")");
    }
    if (static_cast<long long>(bands.size()) > CSymmetricFIRKind::kMaxBands)
        return Fail(kExitRejected, "--bands must be 1 to " + text::FormatInt(CSymmetricFIRKind::kMaxBands) +
                                       " bands (got " + text::FormatInt(static_cast<long long>(bands.size())) + ")");
    const WindowName* window = FindWindow(windowName.value_or("none"));
    if (window == nullptr)
        return Fail(kExitUsage, "--window must be " + WindowNameList() + " (got " + Shown(*windowName) + ")");
    if (const std::string why = FloatProblem(bands); !why.empty()) return Fail(kExitRejected, why);
    // Every check that needs no file runs before OpenForChange, so refused input never touches the
    // settings file.
    if (const std::string why = LayoutProblem(*method, LayoutOf(*rate, *taps, bands)); !why.empty())
        return Fail(kExitRejected, why);

    std::string error;
    CFilterSet set;
    if (!OpenForChange(*settings, set, error)) return Fail(kExitRejected, error);
    // The cast treats the kind at kSymmetricFir as a CSymmetricFIRKind; a null pointer is refused
    // below.
    auto* fir = static_cast<CSymmetricFIRKind*>(set.KindAt(CFilterSet::kSymmetricFir));
    const auto frate = static_cast<float>(*rate);
    // Rate and current index are set before synthesis, but a failed synthesis returns without
    // Save, so nothing is written.
    set.SetSampleRate(frate);
    set.SetCurrentIndex(CFilterSet::kSymmetricFir);
    if (fir == nullptr ||
        !fir->SetParamsAndSynthesize(frate, static_cast<int>(*taps), method->kindMethod, window->type,
                                     alpha.value_or(0.0), beta.value_or(0.0), static_cast<int>(bands.size()), bands))
        return Fail(kExitRejected, DesignFailure(*method) + (window->type != WND_NONE ? " or window" : ""));
    // The whole set is saved, so values loaded by OpenForChange are written back along with the
    // change.
    return Save(set, *settings);
}

}  // namespace filters::app
