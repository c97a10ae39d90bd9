// The question "where shall this be saved?" asked of whoever can answer it: the library's file
// dialog when the user interface is built in, a host's own callback, or nobody (then every save that
// needs a user's choice is refused). Qt-free, so the signal-processing code can ask it.
#pragma once

#include <string>

#include "platform/export.h"

namespace filters::files {

// What the chooser shows; all texts UTF-8.
struct SaveRequest {
    std::string title;        // window title
    std::string defaultName;  // initial file name, without the suffix
    std::string suffix;       // appended when the user types a name without one, e.g. "txt"
    std::string filter;       // one file type, e.g. "Текстовые файлы (*.txt)"
};

// True with path set (UTF-8) when the user chose a file; false when the user cancelled or no
// choice can be offered (no display). Called on the thread that saves.
using SavePathChooser = bool (*)(const SaveRequest& request, std::string& path);

// Installs the chooser for the whole process (null: none). A host without a display, or one that
// asks for paths its own way, installs its own after the library has loaded. Thread-safe.
FILTERS_EXPORT void SetSavePathChooser(SavePathChooser chooser);
FILTERS_EXPORT SavePathChooser GetSavePathChooser();

// Asks the installed chooser; false when there is none or it gave no path.
bool ChooseSavePath(const SaveRequest& request, std::string& path);

}  // namespace filters::files
