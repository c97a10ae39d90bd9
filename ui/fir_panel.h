// The parameter panel of the symmetric FIR kind: a 10 x 4 grid with the rate, the method list,
// the band count with "Установить", the tap count, the window list with alpha and beta, and below
// them the band table of the chosen method (edges, desired magnitudes and, for the Remez and
// least-squares methods, weights). The panel reads the kind through a locked snapshot and hands
// the input over as a whole.
#pragma once

#include <memory>

#include "kinds/kind_panel.h"

class CSymmetricFIRKind;

namespace filters::ui {

std::unique_ptr<IKindPanel> MakeFIRPanel(CSymmetricFIRKind& kind);

}  // namespace filters::ui
