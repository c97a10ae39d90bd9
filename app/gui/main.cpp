// filters-gui: the windows and pictures of the library.
#include <cstdio>
#include <cstring>

#include "app/gui/gui_commands.h"

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "plot") == 0) return RunPlotCommand(argc - 2, argv + 2);
    std::fprintf(stderr, "usage: filters-gui plot [options] (filters-gui plot --help)\n");
    return 64;
}
