// Where windows run: every window entry point goes through RunWindowTask.
#pragma once

#include <functional>

// Runs task on the GUI thread and returns its result; false when no display is usable.
bool RunWindowTask(const std::function<bool()>& task);
