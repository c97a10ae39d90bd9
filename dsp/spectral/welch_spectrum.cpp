/*
 * Validates everything first, then sums the squared FFT magnitudes of each mean-removed, windowed
 * segment into a local array, and scales that sum to a density. m_density, m_resolution and
 * m_segments change only at the end of a successful Compute, so every refusal or allocation
 * failure keeps the previous result.
 */
#include "dsp/spectral/welch_spectrum.h"

#include <climits>
#include <cmath>
#include <new>

#include "dsp/fir/window_values.h"
#include "dsp/spectral/fft.h"

namespace {

constexpr int kMinSegment = 8;
constexpr int kMaxSegment = 1 << 24;

bool PowerOfTwo(int n) { return n > 0 && (n & (n - 1)) == 0; }

// Scans every sample without stopping at the first non-finite one.
bool AllFinite(const float* samples, std::size_t count) {
    bool finite = true;
    for (std::size_t i = 0; i < count; ++i) finite &= std::isfinite(samples[i]);
    return finite;
}

}  // namespace

CWelchSpectrum::CWelchSpectrum() = default;
CWelchSpectrum::~CWelchSpectrum() = default;

bool CWelchSpectrum::Compute(const float* samples, std::size_t count, double rate, int segment,
                             double overlapPercent, WND_TYPE window, const WND_PARAMS& params) {
    if (samples == nullptr || !(rate > 0.0) || !std::isfinite(rate)) return false;
    if (segment < kMinSegment || segment > kMaxSegment || !PowerOfTwo(segment)) return false;
    if (!(overlapPercent >= 0.0 && overlapPercent < 100.0)) return false;
    const auto n = static_cast<std::size_t>(segment);
    if (count < n || !AllFinite(samples, count)) return false;

    // Example: N = 256 at 50 % gives overlap 128 and step 128, so 1000 samples make (1000 - 256) /
    // 128 + 1 = 6 segments.
    const auto overlap = static_cast<std::size_t>(std::floor(segment * overlapPercent / 100.0));
    const std::size_t step = n - overlap;  // at least 1: overlap stays below N
    const std::size_t segments = (count - n) / step + 1;
    if (segments > static_cast<std::size_t>(INT_MAX)) return false;

    try {
        std::vector<double> w;
        if (!filters::window::WindowValues(window, params, segment, w)) return false;
        double windowPower = 0.0;
        for (double v : w) windowPower += v * v;
        if (!std::isfinite(windowPower) || !(windowPower > 0.0)) return false;

        std::vector<double> sum(n / 2 + 1, 0.0);
        m_work.resize(n);
        for (std::size_t s = 0; s < segments; ++s) {
            const float* x = samples + s * step;
            double mean = 0.0;
            // Subtracting each segment's own mean keeps its zero-frequency term near zero.
            for (std::size_t i = 0; i < n; ++i) mean += x[i];
            mean /= static_cast<double>(n);
            for (std::size_t i = 0; i < n; ++i) {
                m_work[i] = static_cast<float>((x[i] - mean) * w[i]);
            }
            // The packed transform is scaled by 2/N: bin k's magnitude is N/2 times the packed one.
            filters::fft::RealTransform(m_work.data(), segment / 2, 1);
            const double scale = n / 2.0;
            // The packed result holds the real zero-frequency term in slot 0 and the real N/2 term
            // in slot 1; bins 1 .. N/2-1 follow as re, im pairs from slot 2.
            const double dc = m_work[0] * scale;
            const double nyquist = m_work[1] * scale;
            sum[0] += dc * dc;
            sum[n / 2] += nyquist * nyquist;
            for (std::size_t k = 1; k < n / 2; ++k) {
                const double re = m_work[2 * k] * scale;
                const double im = m_work[2 * k + 1] * scale;
                sum[k] += re * re + im * im;
            }
        }

        // Divides by the segment count, fs and sum w^2, which turns the summed squared magnitudes
        // into the averaged density.
        const double norm = 1.0 / (static_cast<double>(segments) * rate * windowPower);
        for (std::size_t k = 0; k < sum.size(); ++k) {
            // Bins 0 and N/2 have no mirrored negative-frequency twin, so only the inner bins are
            // doubled.
            const double sides = (k == 0 || k == n / 2) ? 1.0 : 2.0;
            sum[k] *= sides * norm;
        }
        m_density.swap(sum);
        m_resolution = rate / segment;
        m_segments = static_cast<int>(segments);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}
