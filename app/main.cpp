// filters: the command-line host of the library.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/help_texts.h"

namespace {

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

int Dispatch(int argc, char** argv) {
    using namespace filters::app;
    if (argc < 2 || std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0 ||
        std::strcmp(argv[1], "-h") == 0) {
        std::printf("%s\n", kCommandList);
        return kExitOk;
    }
    for (const Command& command : kCommands) {
        if (std::strcmp(argv[1], command.name) == 0) return command.run(argc - 2, argv + 2);
    }
    return Fail(kExitUsage, "unknown command " + Shown(argv[1]) + " (filters help lists them)");
}

}  // namespace

// Every command writes its results to standard output through stdio or std::cout; a write that
// fails (a full disk, a closed pipe) marks the stream, and the final flush is checked here, so a
// lost result never exits 0.
int main(int argc, char** argv) {
    const int code = Dispatch(argc, argv);
    errno = 0;
    std::cout.flush();
    const bool written = std::cout.good() && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (written || code != filters::app::kExitOk) return code;  // a refusal has said its one line
    const int error = errno;
    filters::app::Fail(filters::app::kExitRejected, std::string("cannot write to standard output") +
                                                        (error != 0 ? ": " + std::string(std::strerror(error)) : ""));
    return filters::app::kExitRejected;
}
