// The library's file-save dialog, the save-path chooser installed with the user interface.
#pragma once

#include <string>

#include "platform/save_path_chooser.h"

class QFileDialog;

namespace filters::ui {

// The modal save dialog for the request, no owner window: confirm before overwriting, the request's
// title, file type, initial name and default suffix. Made ready but not shown (for tests).
QFileDialog* MakeSaveDialog(const files::SaveRequest& request);

// Shows the dialog through the window runner; false when cancelled or no window can be shown.
bool ChooseSavePathWithDialog(const files::SaveRequest& request, std::string& path);

}  // namespace filters::ui
