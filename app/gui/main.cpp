// filters-gui: the window program of the library (plots, the report's save dialog, the grid).
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include <QApplication>

#include "app/arguments.h"
#include "app/gui/gui_commands.h"
#include "app/gui/screenshot.h"
#include "ui/display_check.h"
#include "ui/install.h"
#include "ui/panel_fonts.h"

namespace {

constexpr const char* kUsage =
    "usage: filters-gui plot|report|grid-demo|settings [options] [--screenshot FILE]\n"
    "       filters-gui <command> --help for the options of a command\n"
    "  --screenshot FILE: grab the command's window to a PNG once shown, then close it";

struct Command {
    const char* name;
    int (*run)(int, char**);
};

constexpr Command kCommands[] = {
    {"plot", RunPlotCommand},
    {"report", RunReportCommand},
    {"grid-demo", RunGridDemoCommand},
    {"settings", RunSettingsCommand},
};

bool g_offscreen = false;

}  // namespace

bool GuiRunsOffscreen() {
    return g_offscreen;
}

int main(int argc, char** argv) {
    using filters::app::kExitUsage;
    filters::app::SetProgramName("filters-gui");
    // The global option is taken out wherever it stands; the rest goes to the command.
    std::vector<char*> words(argv, argv + argc);
    const char* screenshot = nullptr;
    for (std::size_t i = 1; i < words.size(); ++i) {
        if (std::strcmp(words[i], "--screenshot") != 0) continue;
        if (i + 1 >= words.size() || screenshot != nullptr)
            return filters::app::Fail(kExitUsage, "--screenshot needs one FILE");
        screenshot = words[i + 1];
        words.erase(words.begin() + i, words.begin() + i + 2);
        --i;
    }
    if (words.size() < 2) {
        std::fprintf(stderr, "%s\n", kUsage);
        return kExitUsage;
    }
    if (std::strcmp(words[1], "--help") == 0 || std::strcmp(words[1], "-h") == 0) {
        std::printf("%s\n", kUsage);
        return filters::app::kExitOk;
    }
    const Command* command = nullptr;
    for (const Command& c : kCommands) {
        if (std::strcmp(words[1], c.name) == 0) command = &c;
    }
    if (command == nullptr) {
        std::fprintf(stderr, "filters-gui: unknown command \"%s\"\n%s\n", words[1], kUsage);
        return kExitUsage;
    }

    // Without a display Qt would end the process: draw offscreen instead.
    if (!filters::ui::DisplayUsable()) {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
        g_offscreen = true;
    }
    int qtArgc = 1;  // Qt sees no option of ours
    QApplication application(qtArgc, argv);
    QApplication::setApplicationDisplayName(QStringLiteral("Filters"));
    filters::ui::InstallFontSubstitutions();
    filters::ui::InstallUserInterface();
    if (screenshot != nullptr) ArmScreenshot(QString::fromLocal8Bit(screenshot));

    const int code = command->run(static_cast<int>(words.size()) - 2, words.data() + 2);
    if (screenshot == nullptr) return code;
    if (!ScreenshotTaken()) {
        if (code != 0 && code != 1) return code;
        return filters::app::Fail(2, "no window was shown to grab");
    }
    return code == 1 ? 0 : code;  // the shot closed the window: not the user's cancel
}
