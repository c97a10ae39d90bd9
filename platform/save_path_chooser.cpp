/*
 * Keeps one process-wide chooser in an atomic that each ChooseSavePath loads afresh, so installing
 * another chooser affects the next request.
 */
#include "platform/save_path_chooser.h"

#include <atomic>

namespace filters::files {
namespace {

std::atomic<SavePathChooser> g_chooser{nullptr};

}  // namespace

void SetSavePathChooser(SavePathChooser chooser) {
    g_chooser.store(chooser);
}

SavePathChooser GetSavePathChooser() {
    return g_chooser.load();
}

bool ChooseSavePath(const SaveRequest& request, std::string& path) {
    const SavePathChooser chooser = g_chooser.load();
    if (chooser == nullptr) return false;
    std::string chosen;
    try {
        // A chooser that throws, reports false or gives an empty path counts as no choice, and
        // path is then left untouched.
        if (!chooser(request, chosen) || chosen.empty()) return false;
    } catch (...) {
        return false;
    }
    path = std::move(chosen);
    return true;
}

}  // namespace filters::files
