/*
 * Keeps the installed panel maker in one atomic, which SetPanelMaker replaces and GetPanelMaker
 * reads.
 */
#include "kinds/kind_panel.h"

#include <atomic>

namespace filters::kinds {
namespace {
std::atomic<PanelMaker> g_panelMaker{nullptr};
}

void SetPanelMaker(PanelMaker maker) { g_panelMaker.store(maker); }

PanelMaker GetPanelMaker() { return g_panelMaker.load(); }
}  // namespace filters::kinds
