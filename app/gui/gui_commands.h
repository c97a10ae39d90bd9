// The sub-commands of filters-gui; each takes the words after its name and returns the process
// exit code (0 done, 2 input refused, 64 bad command line).
#pragma once

int RunPlotCommand(int argc, char** argv);
