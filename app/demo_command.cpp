/*
 * Handles "filters demo": after --help or a refusal of any argument, it prints the FIR-design,
 * spectrum and configured-filter sections and exits rejected if any of them failed.
 */
#include <iostream>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/help_texts.h"

namespace filters::app {

int DemoCommand(int argc, char** argv) {
    if (PrintHelpIfAsked(argc, argv, kDemoHelp)) return kExitOk;
    if (argc != 0) return Fail(kExitUsage, "usage: filters demo (filters demo --help)");
    bool ok = DemoFirDesigns(std::cout);
    std::cout << '\n';
    // The section is called before && ok, so it still runs after an earlier section failed.
    ok = DemoSpectrum(std::cout) && ok;
    std::cout << '\n';
    ok = DemoConfiguredFilter(std::cout) && ok;
    std::cout << "\nTo pick a kind, edit, synthesize and look at the responses in the settings dialog:\n"
                 "  filters-gui settings --settings FILE [--rate FS]   (OK saves FILE, Отмена leaves it)\n";
    return ok ? kExitOk : kExitRejected;
}

}  // namespace filters::app
