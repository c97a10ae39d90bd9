// filters configure-iir and configure-fir: set one filter kind in a settings file.
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/filter_handle.h"
#include "app/iir_options.h"
#include "app/settings_file.h"
#include "app/window_names.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

constexpr const char* kIirUsage =
    "usage: filters configure-iir --settings FILE --kind butterworth|chebyshev --rate FS "
    "--cutoff FC --order N (--attenuation DB | --ripple DB)";
constexpr const char* kFirUsage =
    "usage: filters configure-fir --settings FILE --rate FS --taps N "
    "--bands \"lo hi desired weight; lo hi desired weight\" [--window NAME --alpha A --beta B]";
constexpr long long kMaxFirTaps = 1 << 20;

std::string Num(double value) { return text::FormatGeneral(value, 10); }

int Save(IFilter& filter, const std::string& path) {
    if (!filter.SaveSettings(path))
        return Fail(kExitRejected, "cannot write the settings file \"" + path + "\"");
    return kExitOk;
}

// "lo hi desired weight; ..." into bands; false on a malformed list.
bool ParseBands(const std::string& text, std::vector<FIR_BAND>& bands) {
    const std::string_view all = text;
    std::size_t start = 0;
    while (start <= all.size()) {
        const std::size_t end = std::min(all.find(';', start), all.size());
        const auto values = ParseNumberList(all.substr(start, end - start));
        if (!values || values->size() != 4) return false;
        bands.push_back({(*values)[0], (*values)[1], (*values)[2], (*values)[3]});
        start = end + 1;
    }
    return !bands.empty();
}

std::string CheckFir(double rate, long long taps, const std::vector<FIR_BAND>& bands) {
    if (!(rate > 0.0) || !std::isfinite(rate)) return "--rate must be above 0 (got " + Num(rate) + ")";
    if (taps < 2) return "--taps must be at least 2 (got " + std::to_string(taps) + ")";
    double previous = 0.0;
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const FIR_BAND& b = bands[i];
        const std::string which = "band " + std::to_string(i + 1);
        if (!std::isfinite(b.lowerEdge) || !std::isfinite(b.upperEdge) || !std::isfinite(b.desired) ||
            !std::isfinite(b.weight))
            return which + " must hold finite numbers";
        if (b.lowerEdge < previous || b.upperEdge < b.lowerEdge)
            return "band edges must rise from 0 (" + which + ": " + Num(b.lowerEdge) + " to " +
                   Num(b.upperEdge) + ")";
        if (b.upperEdge > rate / 2)
            return "band edges must not pass rate/2 = " + Num(rate / 2) + " (" + which + " ends at " +
                   Num(b.upperEdge) + ")";
        if (b.desired < 0.0) return which + " desired value must not be negative (got " + Num(b.desired) + ")";
        if (!(b.weight > 0.0)) return which + " weight must be above 0 (got " + Num(b.weight) + ")";
        if (i > 0 && b.desired == bands[i - 1].desired)
            return "neighbouring bands must differ in desired value (bands " + std::to_string(i) +
                   " and " + std::to_string(i + 1) + ")";
        previous = b.upperEdge;
    }
    if (taps > kMaxFirTaps)  // after the bands: a faulty band is named first
        return "--taps must be at most " + std::to_string(kMaxFirTaps) + " (got " + std::to_string(taps) + ")";
    return {};
}

}  // namespace

int ConfigureIirCommand(int argc, char** argv) {
    if (PrintHelpIfAsked(argc, argv, kIirUsage)) return kExitOk;
    Arguments args;
    if (!args.Parse(argc, argv)) return Fail(kExitUsage, args.Error() + "\n" + kIirUsage);
    const auto settings = args.Take("settings");
    IirDesignOptions options;
    std::string problem;
    if (!TakeIirDesignOptions(args, options, problem) || !settings || !args.Positional().empty())
        return Fail(kExitUsage, problem.empty() ? std::string(kIirUsage) : problem + "\n" + kIirUsage);

    problem = CheckIirDesign(options);
    if (!problem.empty()) return Fail(kExitRejected, problem);
    std::string error;
    FilterHandle filter = OpenSettings(*settings, MissingFile::kStartAfresh, error);
    if (!filter) return Fail(kExitRejected, error);
    if (!filter->SetIIRFilter(static_cast<float>(options.rate), static_cast<float>(options.cutoff),
                              static_cast<int>(options.order), static_cast<float>(options.level),
                              options.kind))
        return Fail(kExitRejected, "the filter could not be designed from these parameters");
    return Save(*filter, *settings);
}

int ConfigureFirCommand(int argc, char** argv) {
    if (PrintHelpIfAsked(argc, argv, kFirUsage)) return kExitOk;
    Arguments args;
    if (!args.Parse(argc, argv)) return Fail(kExitUsage, args.Error() + "\n" + kFirUsage);
    bool bad = false;
    const auto settings = args.Take("settings");
    const auto rate = TakeDouble(args, "rate", bad);
    const auto taps = TakeInt(args, "taps", bad);
    const auto bandText = args.Take("bands");
    const auto windowName = args.Take("window");
    const auto alpha = TakeDouble(args, "alpha", bad);
    const auto beta = TakeDouble(args, "beta", bad);
    if (bad) return kExitUsage;
    if (!settings || !rate || !taps || !bandText || !args.Unused().empty() || !args.Positional().empty())
        return Fail(kExitUsage, kFirUsage);

    std::vector<FIR_BAND> bands;
    if (!ParseBands(*bandText, bands))
        return Fail(kExitUsage, "--bands must be groups of four numbers \"lo hi desired weight\" "
                                "separated by ';' (got \"" + *bandText + "\")");
    const WindowName* window = FindWindow(windowName.value_or("none"));
    if (window == nullptr)
        return Fail(kExitUsage, "--window must be one of " + WindowNameList() + " (got \"" + *windowName + "\")");
    if ((alpha && !std::isfinite(*alpha)) || (beta && !std::isfinite(*beta)))
        return Fail(kExitRejected, "--alpha and --beta must be finite");

    const std::string problem = CheckFir(*rate, *taps, bands);
    if (!problem.empty()) return Fail(kExitRejected, problem);
    std::string error;
    FilterHandle filter = OpenSettings(*settings, MissingFile::kStartAfresh, error);
    if (!filter) return Fail(kExitRejected, error);
    if (!filter->SetFIRFilter(static_cast<float>(*rate), static_cast<int>(*taps), window->type,
                              alpha.value_or(0.0), beta.value_or(0.0), static_cast<int>(bands.size()), bands))
        return Fail(kExitRejected, "the filter could not be designed from these bands (too few taps or "
                                   "grid points for the band widths?)");
    return Save(*filter, *settings);
}

}  // namespace filters::app
