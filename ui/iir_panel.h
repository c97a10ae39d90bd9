// The parameter panel of the Butterworth and Chebyshev kinds: a 4 x 2 grid of labels and values
// (sample rate, read-only; cut-off; order; attenuation or ripple) inside the dialog's parameter
// area. The panel reads the kind through a locked snapshot and hands the input over as a whole.
#pragma once

#include <memory>

#include "kinds/kind_panel.h"

class CButterworthFilter;
class CChebyshevFilter;

namespace filters::ui {

std::unique_ptr<IKindPanel> MakeIIRPanel(CButterworthFilter& kind);
std::unique_ptr<IKindPanel> MakeIIRPanel(CChebyshevFilter& kind);

// The panel maker the windows layer installs: IIR panels for the two IIR kinds, the symmetric FIR
// panel for that kind.
std::unique_ptr<IKindPanel> MakeKindPanel(CFilterKind& kind);

}  // namespace filters::ui
