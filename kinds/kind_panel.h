// The seam between a filter kind and its parameter panel. The kinds stay free of any window
// system: the panel object (widgets, cell pointers) lives in the windows layer, which installs a
// maker when it is present. Without a maker every panel slot of a kind refuses.
#pragma once

#include <memory>

#include "platform/export.h"

class CFilterKind;
class QWidget;

class IKindPanel {
public:
    virtual ~IKindPanel() = default;
    // First call: builds the panel filling parent; every call: shows the kind's values, shows
    // and raises the panel. parent must stay the same until the panel is forgotten.
    virtual bool Create(QWidget* parent) = 0;
    virtual bool Hide() = 0;    // false when the panel has no window
    virtual bool Apply() = 0;   // the user's input, checked, designed and committed as a whole
};

// Makes the panel of a kind, or null when the kind has none. GUI thread only.
using PanelMaker = std::unique_ptr<IKindPanel> (*)(CFilterKind& kind);

namespace filters::kinds {
FILTERS_EXPORT void SetPanelMaker(PanelMaker maker);
FILTERS_EXPORT PanelMaker GetPanelMaker();
}  // namespace filters::kinds
