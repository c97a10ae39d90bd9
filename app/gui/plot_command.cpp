// filters-gui plot: not built yet.
#include <cstdio>

#include "app/gui/gui_commands.h"

int RunPlotCommand(int, char**) {
    std::fprintf(stderr, "filters-gui: the plot command is not available in this build\n");
    return 64;
}
