// Connects the Qt-free layers to the windows: installs the hooks through which their user-interface
// entry points reach ui/. The shared library does it when it is loaded; programs and tests that link
// the static libraries call InstallUserInterface themselves.
#pragma once

namespace filters::ui {

// Idempotent; a hook a host replaced afterwards stays replaced only until the next call.
void InstallUserInterface();

}  // namespace filters::ui
