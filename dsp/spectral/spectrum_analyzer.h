// One-sided amplitude spectrum of a sampled signal by FFT, its frequency resolution and its main
// frequency. The whole signal is one block: no window, no averaging.
//
// A spectrum of a transform length P holds P/2 values: value 0 is twice the mean of the signal
// (signed), value k the amplitude of the component at k*rate/P Hz, in the units of the signal (a
// sinusoid of amplitude A exactly on a bin shows as A). One object is used by one thread at a
// time; its resampler and transform buffers are working storage.
#pragma once

#include <vector>

#include "dsp/spectral/interpolation.h"
#include "platform/export.h"

class FILTERS_EXPORT CSpectrumAnalyzer {
public:
    CSpectrumAnalyzer();
    CSpectrumAnalyzer(const CSpectrumAnalyzer& other);
    CSpectrumAnalyzer& operator=(const CSpectrumAnalyzer& other);
    virtual ~CSpectrumAnalyzer();

    // rate: Hz, in and out. A signal whose length n is not a power of two is first resampled to
    // the next power of two m over the same time span (low-passed at its old Nyquist frequency);
    // signal is then replaced by the m resampled values and rate by rate*(m-1)/(n-1), the rate
    // at which they lie, and the resampler keeps the signal as it was as its table. spectrum
    // receives m/2 values.
    // False, with signal, rate and spectrum untouched, for fewer than 3 values, n*rate < 1, a rate
    // that is not finite before or after stretching, a signal longer than 2^26 values after
    // stretching, or when the resampling fails (always for 3 values) or memory runs out.
    bool GetSignalSpectrum(std::vector<float>& signal, float& rate, std::vector<float>& spectrum);

    // rate / P Hz, P = 2 * size the transform length: value k lies at k * rate / P, so a tone on
    // a bin reads its true frequency. False, resolution untouched, for fewer than 2 values or a
    // rate that is not positive and finite.
    bool GetSpectrumResolutionByFrequency(const std::vector<float>& spectrum, float rate,
                                          float& resolution);

    // The frequency in Hz of the largest value after value 0 (the lowest on a tie), position
    // times the resolution. spectrum is only read. False, frequency untouched, as for the
    // resolution.
    bool GetSpectrumMainFrequency(std::vector<float>& spectrum, float rate, float& frequency);

    // Read access for hosts and tests: the last signal that had to be stretched, unstretched,
    // with step 1/rate from 0 s.
    const Interpolation& GetResampler() const { return m_resampler; }

private:
    Interpolation m_resampler;
    // Transform and amplitude buffers kept between calls; their contents mean nothing.
    std::vector<float> m_work;
    std::vector<float> m_amplitudes;
};
