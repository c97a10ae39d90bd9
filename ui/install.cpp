#include "ui/install.h"

#include "kinds/kind_panel.h"
#include "manager/settings_dialog_runner.h"
#include "platform/save_path_chooser.h"
#include "ui/iir_panel.h"
#include "ui/save_path_dialog.h"
#include "ui/settings_dialog_run.h"

namespace filters::ui {

void InstallUserInterface() {
    files::SetSavePathChooser(ChooseSavePathWithDialog);
    kinds::SetPanelMaker(MakeKindPanel);
    manager::SetSettingsDialogRunner(RunSettingsDialog);
}

namespace {

// Runs when the shared library is loaded, before the host's main.
const struct Registrar {
    Registrar() { InstallUserInterface(); }
} g_registrar;

}  // namespace

}  // namespace filters::ui
