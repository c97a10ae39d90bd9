#include "dsp/spectral/spectrum_analyzer.h"

#include <cmath>
#include <cstddef>
#include <new>

#include "dsp/spectral/fft.h"

namespace {

// 2^26 samples: with the resampled copy, the transform buffers and the spectrum about 1 GiB.
constexpr std::size_t kMaxTransformLength = std::size_t{1} << 26;

bool IsUsableRate(float rate) { return rate > 0.0f && std::isfinite(rate); }

}  // namespace

CSpectrumAnalyzer::CSpectrumAnalyzer() = default;
// The working buffers are not carried over: they hold nothing between calls.
CSpectrumAnalyzer::CSpectrumAnalyzer(const CSpectrumAnalyzer& other)
    : m_resampler(other.m_resampler) {}

CSpectrumAnalyzer& CSpectrumAnalyzer::operator=(const CSpectrumAnalyzer& other) {
    m_resampler = other.m_resampler;
    return *this;
}
CSpectrumAnalyzer::~CSpectrumAnalyzer() = default;

bool CSpectrumAnalyzer::GetSignalSpectrum(std::vector<float>& signal, float& rate,
                                          std::vector<float>& spectrum) {
    const std::size_t size = signal.size();
    if (!std::isfinite(rate) || static_cast<double>(size) * rate < 1.0) return false;
    // One or two values would need a transform shorter than 4 samples.
    if (size < 3 || size > kMaxTransformLength) return false;
    const int n = static_cast<int>(size);
    const int m = Interpolation::GetMaxPowOfTwo(n);
    if (m <= 0 || static_cast<std::size_t>(m) > kMaxTransformLength) return false;

    try {
        std::vector<float> stretched;
        if (m > n) {
            const float step = 1.0f / rate;
            m_resampler.SetFunctionTaps(signal, step, 0.0f);
            if (!m_resampler.GetInterpolatedFunction(0.0f, step * static_cast<float>(n - 1), m,
                                                     stretched)) {
                return false;
            }
        }
        // The m resampled values span the n - 1 sample steps of the original, so they lie
        // (n - 1) / ((m - 1) * rate) seconds apart.
        const float newRate = m > n ? static_cast<float>(static_cast<double>(rate) * (m - 1) / (n - 1)) : rate;
        if (!std::isfinite(newRate)) return false;  // a rate near the float limit stretched past it

        // Only the amplitudes are wanted: mode 0 gives the same amplitudes as the band-limiting
        // modes without transforming the block back. The working buffers stay with the analyzer
        // from call to call: fresh ones of this size would be zeroed and faulted in every time.
        if (m_work.size() < static_cast<std::size_t>(m)) m_work.resize(m);
        if (m_amplitudes.size() < static_cast<std::size_t>(m)) m_amplitudes.resize(m);
        spectrum.reserve(static_cast<std::size_t>(m / 2));  // the assign below cannot throw then
        const std::vector<float>& block = m > n ? stretched : signal;
        filters::fft::RunBlockSpectrum(filters::fft::kAmplitudesOnly, block.data(), m,
                                       m_work.data(), m_amplitudes.data(), 0.0f, newRate / 2,
                                       1.0f / newRate, 1);
        spectrum.assign(m_amplitudes.begin(), m_amplitudes.begin() + m / 2);

        if (m > n) signal.swap(stretched);
        rate = newRate;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool CSpectrumAnalyzer::GetSpectrumResolutionByFrequency(const std::vector<float>& spectrum,
                                                         float rate, float& resolution) {
    if (spectrum.size() < 2 || !IsUsableRate(rate)) return false;
    resolution = rate / static_cast<float>(2 * spectrum.size());  // P = 2 * size
    return true;
}

bool CSpectrumAnalyzer::GetSpectrumMainFrequency(std::vector<float>& spectrum, float rate,
                                                 float& frequency) {
    float resolution = 0.0f;
    if (!GetSpectrumResolutionByFrequency(spectrum, rate, resolution)) return false;
    std::size_t strongest = 1;  // value 0, the zero-frequency term, is never chosen
    for (std::size_t i = 2; i < spectrum.size(); ++i) {
        if (spectrum[i] > spectrum[strongest]) strongest = i;
    }
    frequency = static_cast<float>(strongest) * resolution;
    return true;
}
