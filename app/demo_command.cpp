#include <iostream>

#include "app/arguments.h"
#include "app/commands.h"

namespace filters::app {

int DemoCommand(int argc, char** argv) {
    (void)argv;
    if (argc != 0) return Fail(kExitUsage, "usage: filters demo");
    bool ok = DemoFirDesigns(std::cout);
    std::cout << '\n';
    ok = DemoSpectrum(std::cout) && ok;
    std::cout << '\n';
    ok = DemoConfiguredFilter(std::cout) && ok;
    return ok ? kExitOk : kExitRejected;
}

}  // namespace filters::app
