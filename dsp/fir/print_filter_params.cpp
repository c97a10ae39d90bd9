// The report saved where the user chooses: the save dialog's texts, then the crash-safe writer.
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "dsp/fir/fir_filter.h"
#include "platform/save_path_chooser.h"

namespace {

// A file the user may not write, or one marked read-only, is not offered for replacement: the
// writer's rename would otherwise replace it whatever its permissions say.
bool IsReadOnlyFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return false;  // a new file
    const bool noWriteBits = (info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    return noWriteBits || ::access(path.c_str(), W_OK) != 0;
}

}  // namespace

bool CFIRFilter::PrintFilterParams() const {
    try {
        const filters::files::SaveRequest request{
            .title = "Сохранение параметров фильтра в файле",
            .defaultName = "Фильтр",
            .suffix = "txt",
            .filter = "Текстовые файлы (*.txt)",
        };
        std::string path;
        if (!filters::files::ChooseSavePath(request, path)) return false;
        if (IsReadOnlyFile(path)) return false;
        return WriteFilterReport(path);
    } catch (...) {
        return false;
    }
}
