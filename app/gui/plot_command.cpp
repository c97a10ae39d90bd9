#include "app/gui/gui_commands.h"
int RunPlotCommand(int, char**) { return 64; }
