// The window names the host accepts, in WND_TYPE order.
#pragma once

#include <string>

#include "dsp/fir/window_types.h"

namespace filters::app {

struct WindowName {
    const char* name;  // "none", "hamming", ... "gauss"
    WND_TYPE type;  // WindowTakesAlpha and WindowTakesBeta tell its parameters
};

const WindowName* FindWindow(const std::string& name);  // null for an unknown name
const char* WindowNameOf(int type);                      // "?" outside 0 .. 12
std::string WindowNameList();                            // "none|hamming|...", for usage lines

}  // namespace filters::app
