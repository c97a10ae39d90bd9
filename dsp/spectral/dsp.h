// One object of each of the library's signal-processing building blocks, with the spectrum
// operations of its analyzer under its own name. The other members are only carried along:
// constructed, copied, assigned and destroyed with it. One object is used by one thread at a time.
#pragma once

#include <vector>

#include "dsp/design/symmetric_fir_filter.h"
#include "dsp/fir/fir_filter.h"
#include "dsp/iir/butterworth_cascade.h"
#include "dsp/iir/chebyshev_cascade.h"
#include "dsp/iir/iir_sections.h"
#include "dsp/spectral/interpolation.h"
#include "dsp/spectral/spectrum_analyzer.h"
#include "platform/export.h"

// A FIR filter with no design methods: CFIRFilter with a virtual destructor of its own.
class FILTERS_EXPORT CPlainFIRFilter : public CFIRFilter {
public:
    CPlainFIRFilter() = default;
    CPlainFIRFilter(const CPlainFIRFilter&) = default;
    CPlainFIRFilter& operator=(const CPlainFIRFilter&) = default;
    ~CPlainFIRFilter() override;
};

class FILTERS_EXPORT DSP {
public:
    DSP();
    DSP(const DSP& other);             // every member copied, in declaration order
    DSP& operator=(const DSP& other);  // every member assigned, in declaration order
    virtual ~DSP();

    // The operations of CSpectrumAnalyzer on the analyzer member; see there.
    bool GetSignalSpectrum(std::vector<float>& signal, float& rate, std::vector<float>& spectrum);
    bool GetSpectrumResolutionByFrequency(const std::vector<float>& spectrum, float rate,
                                          float& resolution);
    bool GetSpectrumMainFrequency(std::vector<float>& spectrum, float rate, float& frequency);

    // Read access for hosts and tests.
    const CSpectrumAnalyzer& GetSpectrumAnalyzer() const { return m_spectrumAnalyzer; }

private:
    CSpectrumAnalyzer m_spectrumAnalyzer;
    Interpolation m_interpolation;  // separate from the analyzer's own resampler
    CSymmetricFIRFilter m_symmetricFilter;
    CPlainFIRFilter m_plainFilter;
    CButterworthCascade m_butterworth;  // never designed: no arrays
    CChebyshevCascade m_chebyshev;      // never designed: no arrays
    CFirstOrderSection m_firstOrder;
    CBiquadSection m_biquad;
};
