// The global --screenshot FILE option of filters-gui.
#pragma once

class QString;

// Watches for the first window the command shows; once it has been on screen for a moment it is
// grabbed to path (PNG), under a plain bar with its title, and closed (a dialog is rejected).
void ArmScreenshot(const QString& path);
// Whether --screenshot was given.
bool ScreenshotArmed();
// Whether the picture was taken and written.
bool ScreenshotTaken();
