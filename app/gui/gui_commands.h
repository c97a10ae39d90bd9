// The commands of filters-gui. Each takes the words after its name and returns the exit code:
// 0 done, 1 cancelled by the user, 2 input refused or a file not written, 64 bad command line.
//
// Before a command runs, main has made the QApplication (on the offscreen platform when no
// display is usable; GuiRunsOffscreen tells), installed the library's windows and font
// substitutions, and taken the global option --screenshot FILE: the first window the command
// shows is grabbed to FILE once it is on screen and then closed (rejected, for a dialog).
#pragma once

// Whether no display was usable and the windows are drawn offscreen only.
bool GuiRunsOffscreen();

// filters-gui report: designs like "filters design" and saves the report through the library's
// save dialog (or to --output FILE without one).
int RunReportCommand(int argc, char** argv);
// filters-gui grid-demo: a parameter grid of 10 x 4 cells in a 400 x 300 window, with a merged
// block and the vertical scroll bar.
int RunGridDemoCommand(int argc, char** argv);
// filters-gui plot: response or spectrum pictures (PNG or SVG) and plot windows.
int RunPlotCommand(int argc, char** argv);
// filters-gui settings: the settings dialog over a settings file, saved on OK.
int RunSettingsCommand(int argc, char** argv);
