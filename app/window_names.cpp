#include "app/window_names.h"

#include <array>

namespace filters::app {
namespace {

constexpr std::array<const char*, 13> kNames = {
    "none",     "hamming", "hanning", "blackman", "kaiser", "blackman-harris", "bartlett",
    "parzen",   "flattop", "riess",   "cauchy",   "riemann", "gauss",
};

}  // namespace

std::optional<int> WindowByName(const std::string& name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (name == kNames[i]) return static_cast<int>(i);
    }
    return std::nullopt;
}

const char* WindowName(int type) {
    return type >= 0 && type < static_cast<int>(kNames.size()) ? kNames[type] : "?";
}

std::string WindowNameList() {
    std::string list;
    for (const char* name : kNames) {
        if (!list.empty()) list += '|';
        list += name;
    }
    return list;
}

}  // namespace filters::app
