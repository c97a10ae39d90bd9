#include "app/iir_options.h"

#include <cmath>
#include <optional>
#include <string_view>

#include "manager/filter_set.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

constexpr int kMaxIirOrder = 64;

// The IIR kinds by their option names, and the option that gives each its level in dB.
struct IirKindName {
    const char* name;
    int kind;
    const char* levelName;
};
const IirKindName kKinds[] = {
    {"butterworth", CFilterSet::kButterworth, "attenuation"},
    {"chebyshev", CFilterSet::kChebyshev, "ripple"},
};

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

    const IirKindName* named = nullptr;
    for (const IirKindName& k : kKinds) {
        if (*kind == k.name) named = &k;
    }
    if (named == nullptr) {
        error = "--kind must be butterworth or chebyshev (got \"" + *kind + "\")";
        return false;
    }
    const bool attenuates = named->levelName == std::string_view("attenuation");
    const std::optional<double>& level = attenuates ? attenuation : ripple;
    const std::optional<double>& other = attenuates ? ripple : attenuation;
    if (!level || other) {
        error = std::string(named->name) + " takes --" + named->levelName;
        return false;
    }
    options.kind = named->kind;
    options.levelName = named->levelName;
    options.level = *level;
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
