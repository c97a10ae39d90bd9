// filters: the command-line host of the library.
#include <cstdio>
#include <cstring>

#include "app/arguments.h"
#include "app/commands.h"

namespace {

constexpr const char* kUsage =
    "usage: filters design|spectrum|configure-iir|configure-fir|show|run|demo [options]\n"
    "       filters <command> --help for the options of a command";

struct Command {
    const char* name;
    int (*run)(int, char**);
};

constexpr Command kCommands[] = {
    {"design", filters::app::DesignCommand},
    {"spectrum", filters::app::SpectrumCommand},
    {"configure-iir", filters::app::ConfigureIirCommand},
    {"configure-fir", filters::app::ConfigureFirCommand},
    {"show", filters::app::ShowCommand},
    {"run", filters::app::RunCommand},
    {"demo", filters::app::DemoCommand},
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "%s\n", kUsage);
        return filters::app::kExitUsage;
    }
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 2, argv + 2);
    }
    std::fprintf(stderr, "filters: unknown command \"%s\"\n%s\n", argv[1], kUsage);
    return filters::app::kExitUsage;
}
