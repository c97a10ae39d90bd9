// The window names the host accepts, in WND_TYPE order.
#pragma once

#include <optional>
#include <string>

namespace filters::app {

// "none", "hamming", ... "gauss": the WND_TYPE value, or nullopt for an unknown name.
std::optional<int> WindowByName(const std::string& name);
const char* WindowName(int type);  // "?" outside 0 .. 12
std::string WindowNameList();       // "none|hamming|...", for usage lines

}  // namespace filters::app
