/*
 * Stores the process-wide settings dialog runner in an atomic pointer; null, its start value,
 * means none is installed.
 */
#include "manager/settings_dialog_runner.h"

#include <atomic>

namespace filters::manager {
namespace {
std::atomic<SettingsDialogRunner> g_runner{nullptr};
}

void SetSettingsDialogRunner(SettingsDialogRunner runner) { g_runner.store(runner); }

SettingsDialogRunner GetSettingsDialogRunner() { return g_runner.load(); }
}  // namespace filters::manager
