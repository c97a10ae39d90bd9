/*
 * Maps the host's window names to WND_TYPE values and back through one fixed table, which all
 * three lookups scan in order.
 */
#include "app/window_names.h"

namespace filters::app {
namespace {

// Entry order sets the order of WindowNameList, and FindWindow returns the first matching entry,
// so names must stay unique.
constexpr WindowName kWindows[] = {
    {"none", WND_NONE},
    {"hamming", WND_HAMMING},
    {"hanning", WND_HANNING},
    {"blackman", WND_BLACKMAN},
    {"kaiser", WND_KAISER},
    {"blackman-harris", WND_BLACKMANN_HARRIS},
    {"bartlett", WND_BARTLETTE},
    {"parzen", WND_PARSIEN},
    {"flattop", WND_FLATTOP},
    {"riess", WND_RIESS},
    {"cauchy", WND_CAUCHY},
    {"riemann", WND_RIEMANN},
    {"gauss", WND_GAUSS},
};

}  // namespace

const WindowName* FindWindow(const std::string& name) {
    for (const WindowName& window : kWindows) {
        if (name == window.name) return &window;
    }
    return nullptr;
}

const char* WindowNameOf(int type) {
    for (const WindowName& window : kWindows) {
        if (window.type == type) return window.name;
    }
    return "?";
}

std::string WindowNameList() {
    std::string list;
    for (const WindowName& window : kWindows) {
        // The bar goes before every name except the first, so the list has no trailing separator.
        if (!list.empty()) list += '|';
        list += window.name;
    }
    return list;
}

}  // namespace filters::app
