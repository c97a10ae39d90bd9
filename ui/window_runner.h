// Where the library's windows run. Qt widgets live only on the thread of the QApplication, and Qt
// ends the whole process when a window is opened without a display; every window entry point goes
// through RunWindowTask so that no host input can end a host that way.
//
// Placement:
// - on the application's GUI thread: the task runs directly;
// - on another thread of a process with a QApplication: the task is queued to the GUI thread and
//   the caller waits for its result. The GUI thread must keep its event loop running meanwhile
//   (a GUI thread that waits for this caller deadlocks), and the host must not destroy its
//   application while a call is waiting;
// - in a process without an application: a temporary QApplication is made on the calling thread,
//   but only when a display is usable (see DisplayUsable); it is deleted afterwards and the
//   process locale restored (QApplication switches the C library to the environment's locale);
// - otherwise, and in a process whose application is not a QApplication, false without running.
#pragma once

#include <functional>

// Runs task on the GUI thread and returns its result; false without running it when no window can
// be shown in this process (no display usable).
bool RunWindowTask(const std::function<bool()>& task);
