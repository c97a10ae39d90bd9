#include "app/window_names.h"

namespace filters::app {
namespace {

constexpr WindowName kWindows[] = {
    {"none", WND_NONE, false, false},
    {"hamming", WND_HAMMING, true, true},
    {"hanning", WND_HANNING, false, false},
    {"blackman", WND_BLACKMAN, false, false},
    {"kaiser", WND_KAISER, false, true},
    {"blackman-harris", WND_BLACKMANN_HARRIS, false, false},
    {"bartlett", WND_BARTLETTE, false, false},
    {"parzen", WND_PARSIEN, false, false},
    {"flattop", WND_FLATTOP, false, false},
    {"riess", WND_RIESS, false, false},
    {"cauchy", WND_CAUCHY, true, false},
    {"riemann", WND_RIEMANN, false, false},
    {"gauss", WND_GAUSS, true, false},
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
        if (!list.empty()) list += '|';
        list += window.name;
    }
    return list;
}

}  // namespace filters::app
