// Everything a host program uses, in one include: FIR filtering and design, windows, spectra,
// interpolation, averaged power spectra, tap-count estimates, IIR cascades, the DSP bundle, the
// configurable filter from the factory and the hook that chooses where PrintFilterParams saves.
#pragma once

#include "dsp/design/symmetric_fir_filter.h"
#include "dsp/design/tap_estimate.h"
#include "dsp/fir/fir_filter.h"
#include "dsp/fir/tap_line.h"
#include "dsp/fir/window_types.h"
#include "dsp/fir/window_values.h"
#include "dsp/iir/butterworth_cascade.h"
#include "dsp/iir/chebyshev_cascade.h"
#include "dsp/iir/iir_sections.h"
#include "dsp/spectral/dsp.h"
#include "dsp/spectral/interpolation.h"
#include "dsp/spectral/spectrum_analyzer.h"
#include "dsp/spectral/welch_spectrum.h"
#include "kinds/fir_band.h"
#include "manager/filter_factory.h"
#include "manager/ifilter.h"
#include "platform/save_path_chooser.h"
