/*
 * Out-of-line defaulted special members of CPlainFIRFilter and DSP, and DSP's three spectrum
 * calls, each passing its arguments unchanged to the analyzer member and returning its result; any
 * writes to the reference arguments are the analyzer's.
 */
#include "dsp/spectral/dsp.h"

CPlainFIRFilter::~CPlainFIRFilter() = default;

DSP::DSP() = default;
DSP::DSP(const DSP& other) = default;
DSP& DSP::operator=(const DSP& other) = default;
DSP::~DSP() = default;

bool DSP::GetSignalSpectrum(std::vector<float>& signal, float& rate, std::vector<float>& spectrum) {
    return m_spectrumAnalyzer.GetSignalSpectrum(signal, rate, spectrum);
}

bool DSP::GetSpectrumResolutionByFrequency(const std::vector<float>& spectrum, float rate,
                                           float& resolution) {
    return m_spectrumAnalyzer.GetSpectrumResolutionByFrequency(spectrum, rate, resolution);
}

bool DSP::GetSpectrumMainFrequency(std::vector<float>& spectrum, float rate, float& frequency) {
    return m_spectrumAnalyzer.GetSpectrumMainFrequency(spectrum, rate, frequency);
}
