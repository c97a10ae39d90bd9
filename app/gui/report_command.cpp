// filters-gui report: designs like "filters design" and saves the filter's report where the user
// chooses in the library's save dialog, or to --output FILE (for machines without a display).
#include <cstdio>
#include <optional>
#include <string>

#include "app/arguments.h"
#include "app/design_options.h"
#include "app/gui/gui_commands.h"
#include "app/gui/screenshot.h"
#include "dsp/design/symmetric_fir_filter.h"
#include "platform/save_path_chooser.h"

namespace {

using filters::app::kExitOk;
using filters::app::kExitRejected;
using filters::app::kExitUsage;

constexpr const char* kUsage =
    "usage: filters-gui report --method M --taps N --rate FS --bands LIST --desired LIST\n"
    "         [--weights LIST] [--type T] [--window NAME --alpha A --beta B] [--output FILE]\n"
    "Designs like \"filters design\" (filters design --help explains the design options) and saves\n"
    "the filter's report where the save dialog is told.\n"
    "  --output FILE   save there without asking (needed when no display is usable)";
// The short reminder added to each usage error; the full kUsage is printed for --help.
constexpr const char* kUsageLine =
    "usage: filters-gui report --method M --taps N --rate FS --bands LIST --desired LIST"
    " [options] (filters-gui report --help)";

// The path the save asked for, whoever answered: the dialog, or --output.
std::optional<std::string> g_fixedPath;
// Set only once a path has been chosen, so after the report it tells a cancel (unset) from a
// failed write (set).
std::optional<std::string> g_chosenPath;
// The chooser that was installed before this command; RememberChoice asks it, and it is put back
// after printing.
filters::files::SavePathChooser g_dialog = nullptr;

// Installed as the save-path chooser while the report prints. --output answers without asking;
// otherwise the previous chooser asks, and false from it means the user cancelled.
bool RememberChoice(const filters::files::SaveRequest& request, std::string& path) {
    if (g_fixedPath) {
        path = *g_fixedPath;
    } else if (g_dialog == nullptr || !g_dialog(request, path)) {
        return false;
    }
    g_chosenPath = path;
    return true;
}

}  // namespace

int RunReportCommand(int argc, char** argv) {
    if (filters::app::PrintHelpIfAsked(argc, argv, kUsage)) return kExitOk;
    filters::app::Arguments args;
    if (!args.Parse(argc, argv)) return filters::app::UsageError(args.Error(), kUsageLine);
    g_fixedPath = args.Take("output");
    CSymmetricFIRFilter filter;
    double rate = 0.0;
    if (const int code = filters::app::DesignFromOptions(args, filter, rate, kUsageLine); code != kExitOk)
        return code;
    // Offscreen, nobody could answer the dialog. With a screenshot armed it is shown anyway,
    // grabbed and rejected, and main then turns that cancel into success.
    if (!g_fixedPath && GuiRunsOffscreen() && !ScreenshotArmed())
        return filters::app::Fail(kExitUsage, "no display to ask where to save: give --output FILE");

    g_dialog = filters::files::GetSavePathChooser();
    // The chooser is swapped only around PrintFilterParams and restored right after, whatever the
    // result.
    filters::files::SetSavePathChooser(RememberChoice);
    const bool saved = filter.PrintFilterParams();
    filters::files::SetSavePathChooser(g_dialog);
    if (saved) return kExitOk;
    // No path chosen means a cancel, exit 1. The message is left out under a screenshot, because
    // there the cancel came from the shot.
    if (!g_chosenPath) {
        if (!ScreenshotArmed()) std::fprintf(stderr, "filters-gui: cancelled, no report written\n");
        return 1;
    }
    return filters::app::Fail(kExitRejected, "cannot write the report to \"" + *g_chosenPath +
                                                 "\" (read-only, or not writable)");
}
