// The settings dialog as the filter set runs it: on the GUI thread through the window runner.
#pragma once

class CFilterSet;
class QWidget;

namespace filters::ui {
// The runner the windows layer installs (see manager/settings_dialog_runner.h): 1 OK (*chosen
// := the selected kind), 2 cancelled, -1 not shown.
int RunSettingsDialog(CFilterSet& set, QWidget* parent, int initialIndex, int* chosen);
}  // namespace filters::ui
