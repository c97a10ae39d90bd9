// filters-gui settings: the settings dialog over a settings file. The file is loaded from a
// private copy (a load marks the file it reads), so Cancel leaves it byte for byte; OK saves the
// whole configuration back in one replacement of the file.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <string>

#include "app/arguments.h"
#include "app/design_options.h"
#include "app/gui/gui_commands.h"
#include "app/gui/screenshot.h"
#include "app/host_limits.h"
#include "app/settings_file.h"
#include "manager/ifilter.h"
#include "ui/filter_settings_dlg.h"
#include "ui/param_grid.h"

namespace {

using filters::app::Fail;
using filters::app::kExitOk;
using filters::app::kExitRejected;
using filters::app::kExitUsage;

// The full help, printed by PrintHelpIfAsked when --help is asked for. It also names
// --type-cutoff, which the short kUsageLine leaves out.
constexpr const char* kUsage =
    "usage: filters-gui settings --settings FILE [--rate FS] [--show KIND] [--plots both]\n"
    "Shows the filter settings dialog over a settings file: pick a kind, edit it, synthesize,\n"
    "look at its responses. OK saves the file (a new one when there is none), Cancel leaves it.\n"
    "  --rate FS      the sample rate (Hz) to set before the dialog opens\n"
    "  --show KIND    butterworth, chebyshev or fir: the kind the dialog opens on (as if picked);\n"
    "                 fir-bands: fir with its panel scrolled to the band table\n"
    "  --plots both   open both response windows with the dialog\n"
    "  --type-cutoff TEXT  type TEXT into the shown IIR panel's cut-off and synthesize (shows the\n"
    "                 refusal of a bad value)";
// The short form that UsageError adds to each refusal of a bad command line. It points to --help
// for the full text.
constexpr const char* kUsageLine =
    "usage: filters-gui settings --settings FILE [--rate FS] [--show KIND] [--plots both]"
    " (filters-gui settings --help)";

// Once the dialog is up: picks the kind (-1: leaves the selection) and presses both response
// toggles when asked, as the user would.
void ActOnDialogWhenShown(int kind, bool toBandTable, bool pressToggles, const QString& cutoff) {
    // A zero-delay single shot runs on a later pass of the event loop, after ShowSettingsDialog
    // has entered its modal loop. Until the active modal widget is a CFilterSettingsDlg, the
    // lambda posts itself again. It keeps polling once per pass and acts exactly once.
    QTimer::singleShot(0, qApp, [kind, toBandTable, pressToggles, cutoff] {
        auto* dialog = qobject_cast<CFilterSettingsDlg*>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            ActOnDialogWhenShown(kind, toBandTable, pressToggles, cutoff);  // not up yet
            return;
        }
        // The index is set and the dialog's handler is then called directly, so the panel switches
        // as a pick in the list would. For example, kind 1 selects the second entry, chebyshev.
        auto* list = dialog->findChild<QComboBox*>(QStringLiteral("typeList"));
        if (kind >= 0 && list != nullptr) {
            list->setCurrentIndex(kind);
            dialog->OnSelchangeFilterType();
        }
        auto* panel = dialog->findChild<CParamGrid*>(QStringLiteral("firPanel"));
        // The mapping in RunSettingsCommand forces fir whenever the band table is asked for. Each
        // visible grid inside the FIR panel is revealed, which scrolls the panel to it.
        if (toBandTable && panel != nullptr) {
            for (CParamGrid* table : panel->findChildren<CParamGrid*>()) {
                if (!table->isHidden()) panel->RevealWindow(table);
            }
        }
        if (pressToggles) {
            for (const char* name : {"magnitudeButton", "phaseButton"}) {
                auto* toggle = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
                // Only enabled toggles that are still off are clicked. A toggle that is already on
                // would otherwise be switched off.
                if (toggle != nullptr && toggle->isEnabled() && !toggle->isChecked()) toggle->click();
            }
        }
        // A null QString stands for "no --type-cutoff". The caller passes QString() in that case.
        if (cutoff.isNull()) return;
        for (CParamGrid* grid : dialog->findChildren<CParamGrid*>()) {
            // The text goes into cell (1, 1) of the first visible grid whose cell is an editable
            // line edit. It is marked modified, and synthesis runs once, as after the user typed
            // it.
            auto* field = grid->isVisible() ? qobject_cast<QLineEdit*>(grid->GetCellWindow(1, 1)) : nullptr;
            if (field == nullptr || field->isReadOnly()) continue;
            field->setText(cutoff);
            field->setModified(true);
            dialog->OnSynthesize();
            return;
        }
    });
}

}  // namespace

// The checks run in this order: help, parse, each option's own range, the --show and --plots
// words, the required --settings, leftovers, then the display. Only then is the file opened, so a
// bad command line never touches it.
int RunSettingsCommand(int argc, char** argv) {
    if (filters::app::PrintHelpIfAsked(argc, argv, kUsage)) return kExitOk;
    filters::app::Arguments args;
    if (!args.Parse(argc, argv)) return filters::app::UsageError(args.Error(), kUsageLine);
    filters::app::OptionReader options(args);
    const auto path = options.Text("settings");
    const auto rate = options.Positive("rate", filters::app::kMaxRate, " Hz");
    const auto show = options.Text("show");
    const auto plots = options.Text("plots");
    const auto typedCutoff = options.Text("type-cutoff");
    if (options.Failed()) return options.Code();
    int kind = -1;
    // The list order matches the combo's entries, so the match gives the index. "fir-bands"
    // matches none of the names and is forced to 2, fir. Any other word leaves -1 and is refused.
    const bool toBandTable = show && *show == "fir-bands";
    if (show) {
        const char* names[] = {"butterworth", "chebyshev", "fir"};
        for (int i = 0; i < 3; ++i) {
            if (*show == names[i]) kind = i;
        }
        if (toBandTable) kind = 2;
        if (kind < 0)
            return filters::app::UsageError("--show takes butterworth, chebyshev, fir or fir-bands", kUsageLine);
    }
    if (plots && *plots != "both" && *plots != "none")
        return filters::app::UsageError("--plots takes both or none", kUsageLine);
    // "none" is accepted but opens nothing, the same as leaving the option out.
    const bool showPlots = plots && *plots == "both";
    if (!path) return filters::app::UsageError("--settings FILE is needed", kUsageLine);
    if (!args.Unused().empty())
        return filters::app::UsageError("unknown option " + filters::app::Shown(args.Unused()[0]), kUsageLine);
    // With no display, the modal dialog could only end through the screenshot, which rejects it
    // once grabbed. Without --screenshot, the run is refused up front.
    if (GuiRunsOffscreen() && !ScreenshotArmed())
        return Fail(kExitRejected, "the settings dialog could not be shown (no display: set DISPLAY)");

    std::string error;
    filters::app::FilterHandle filter =
        filters::app::OpenSettings(*path, filters::app::MissingFile::kStartAfresh, error);
    if (filter == nullptr) return Fail(kExitRejected, error);
    // The rate is set before the dialog opens. A refused rate exits before anything is saved.
    if (rate && !filter->SetSampleRate(static_cast<float>(*rate)))
        return Fail(kExitRejected, "the rate " + filters::app::Shown(std::to_string(*rate)) + " was refused");

    if (kind >= 0 || showPlots || typedCutoff)
        ActOnDialogWhenShown(kind, toBandTable, showPlots,
                             typedCutoff ? QString::fromStdString(*typedCutoff) : QString());
    // A false return means Cancel, or the screenshot's rejection, so the file is not saved. The
    // message is skipped in the screenshot case because that rejection is not the user's.
    if (!filter->ShowSettingsDialog(nullptr)) {
        if (!ScreenshotArmed()) std::fprintf(stderr, "filters-gui: cancelled, %s not changed\n", path->c_str());
        return 1;
    }
    if (!filter->SaveSettings(*path))
        return Fail(kExitRejected, "cannot save the settings to " + filters::app::Shown(*path));
    return kExitOk;
}
