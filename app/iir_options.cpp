#include "app/iir_options.h"

#include <cmath>
#include <optional>

#include "manager/filter_set.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

constexpr int kMaxIirOrder = 64;

std::string Num(double value) { return text::FormatGeneral(value, 10); }

}  // namespace

bool TakeIirDesignOptions(Arguments& args, IirDesignOptions& options, std::string& error) {
    error.clear();
    bool bad = false;
    const auto kind = args.Take("kind");
    const auto rate = TakeDouble(args, "rate", bad);
    const auto cutoff = TakeDouble(args, "cutoff", bad);
    const auto order = TakeInt(args, "order", bad);
    const auto attenuation = TakeDouble(args, "attenuation", bad);
    const auto ripple = TakeDouble(args, "ripple", bad);
    if (bad || !kind || !rate || !cutoff || !order || !args.Unused().empty()) return false;

    if (*kind == "butterworth") {
        if (!attenuation || ripple) {
            error = "butterworth takes --attenuation";
            return false;
        }
        options.kind = CFilterSet::kButterworth;
        options.levelName = "attenuation";
        options.level = *attenuation;
    } else if (*kind == "chebyshev") {
        if (!ripple || attenuation) {
            error = "chebyshev takes --ripple";
            return false;
        }
        options.kind = CFilterSet::kChebyshev;
        options.levelName = "ripple";
        options.level = *ripple;
    } else {
        error = "--kind must be butterworth or chebyshev (got \"" + *kind + "\")";
        return false;
    }
    options.rate = *rate;
    options.cutoff = *cutoff;
    options.order = *order;
    return true;
}

std::string CheckIirDesign(const IirDesignOptions& o) {
    if (!(o.rate > 0.0) || !std::isfinite(o.rate)) return "--rate must be above 0 (got " + Num(o.rate) + ")";
    if (!(o.cutoff >= 0.0 && o.cutoff <= o.rate / 2))
        return "--cutoff must be 0 to rate/2 = " + Num(o.rate / 2) + " (got " + Num(o.cutoff) + ")";
    if (o.order < 1 || o.order > kMaxIirOrder)
        return "--order must be 1 to " + std::to_string(kMaxIirOrder) + " (got " + std::to_string(o.order) + ")";
    if (!(o.level > 0.0) || !std::isfinite(o.level))
        return std::string("--") + o.levelName + " must be above 0 dB (got " + Num(o.level) + ")";
    return {};
}

}  // namespace filters::app
