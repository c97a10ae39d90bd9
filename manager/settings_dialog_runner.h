// The seam through which the filter set shows the settings dialog: the windows layer installs a
// runner when it is present; without one the dialog cannot be shown.
#pragma once

#include "platform/export.h"

class CFilterSet;
class QWidget;

// Shows the settings dialog over set, initialIndex selected, and waits for it to end. Returns 1
// (OK; *chosen holds the selected kind's index), 2 (cancelled) or -1 (not shown: no display, or
// not possible in this process). Runs on the GUI thread whatever thread calls it.
using SettingsDialogRunner = int (*)(CFilterSet& set, QWidget* parent, int initialIndex, int* chosen);

namespace filters::manager {
FILTERS_EXPORT void SetSettingsDialogRunner(SettingsDialogRunner runner);
FILTERS_EXPORT SettingsDialogRunner GetSettingsDialogRunner();
}  // namespace filters::manager
