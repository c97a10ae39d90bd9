#include "ui/install.h"

#include "platform/save_path_chooser.h"
#include "ui/save_path_dialog.h"

namespace filters::ui {

void InstallUserInterface() {
    files::SetSavePathChooser(ChooseSavePathWithDialog);
}

namespace {

// Runs when the shared library is loaded, before the host's main.
const struct Registrar {
    Registrar() { InstallUserInterface(); }
} g_registrar;

}  // namespace

}  // namespace filters::ui
