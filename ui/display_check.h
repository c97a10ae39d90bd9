// Whether Qt could open a window in this process, answered without asking Qt (which ends the
// process when it cannot).
#pragma once

namespace filters::ui {

// True when QT_QPA_PLATFORM names a platform that needs no server (offscreen, minimal, ...) or
// one whose server answers, when a Wayland compositor's socket accepts a connection, or when the X
// display in DISPLAY accepts a connection.
bool DisplayUsable();

}  // namespace filters::ui
