#include "dsp/spectral/fft.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace filters::fft {
namespace {

bool IsPowerOfTwoOfAtLeast2(int n) { return n >= 2 && (n & (n - 1)) == 0; }

// Puts complex element i at the bit-reversed position of i (log2(n) bits).
void BitReverse(float* data, int n) {
    int j = 0;
    for (int i = 1; i <= n - 2; ++i) {
        int m = n / 2;
        while (m >= 1 && j >= m) {
            j -= m;
            m /= 2;
        }
        j += m;
        if (j > i) {
            std::swap(data[2 * i], data[2 * j]);
            std::swap(data[2 * i + 1], data[2 * j + 1]);
        }
    }
}

// Twiddles of one stage are produced by the recurrence w := w * wp, offset by offset. They are
// taken in runs of kTwiddleRun offsets so that each run can be applied to the whole buffer in one
// contiguous sweep; every butterfly still sees the very same w, so the result does not depend on
// the run length.
constexpr int kTwiddleRun = 64;

void Butterflies(float* data, int n, std::int16_t direction) {
    double wpr = -1.0;  // stage step for span 1: the angle pi
    double wpi = 0.0;
    double wr = 1.0;
    double wi = 0.0;
    double runR[kTwiddleRun];
    double runI[kTwiddleRun];
    for (int span = 1; span < n; span *= 2) {
        wr = 1.0;
        wi = 0.0;
        for (int first = 0; first < span; first += kTwiddleRun) {
            const int run = std::min(kTwiddleRun, span - first);
            for (int m = 0; m < run; ++m) {
                runR[m] = wr;
                runI[m] = wi;
                const double previous = wr;
                wr = wr * wpr - wi * wpi;
                wi = wi * wpr + previous * wpi;
            }
            for (int block = 0; block < n; block += 2 * span) {
                float* lower = data + 2 * (block + first);
                float* upper = lower + 2 * span;
                for (int m = 0; m < run; ++m) {
                    const double ur = upper[2 * m];
                    const double ui = upper[2 * m + 1];
                    const double tr = runR[m] * ur - runI[m] * ui;
                    const double ti = runR[m] * ui + runI[m] * ur;
                    const double lr = lower[2 * m];
                    const double li = lower[2 * m + 1];
                    upper[2 * m] = static_cast<float>(lr - tr);
                    upper[2 * m + 1] = static_cast<float>(li - ti);
                    lower[2 * m] = static_cast<float>(lr + tr);
                    lower[2 * m + 1] = static_cast<float>(li + ti);
                }
            }
        }
        // Half the angle for the next stage.
        double sine = std::sqrt((1.0 - wpr) * 0.5);
        if (direction < 0) sine = -sine;
        wpr = std::sqrt((1.0 + wpr) * 0.5);
        wpi = sine;
    }
}

// cos(pi/n) - 1 and sin(pi/n) by log2(n) half-angle steps down from the angle pi.
void HalfAngleFactors(int n, double& cosMinusOne, double& sine) {
    cosMinusOne = -2.0;
    sine = 0.0;
    for (int steps = 1; steps < n; steps *= 2) {
        sine = std::sqrt(-cosMinusOne * 0.5);
        cosMinusOne = std::sqrt(cosMinusOne * 0.5 + 1.0) - 1.0;
    }
}

// Separates (forward) or rejoins (inverse) the spectra of the even and odd samples held as one
// complex transform of n points; c2 is -0.5 forward and +0.5 inverse.
void SplitPass(float* data, int n, double wpr, double wpi, double c2) {
    double wr = 1.0 + wpr;
    double wi = wpi;
    for (int k = 1; k <= n / 2 - 1; ++k) {
        float* pair = data + 2 * k;
        float* mirror = data + 2 * (n - k);
        const double a = pair[0], b = pair[1], c = mirror[0], d = mirror[1];
        const double h1r = 0.5 * (a + c);
        const double h1i = 0.5 * (b - d);
        const double h2r = -c2 * (b + d);
        const double h2i = c2 * (a - c);
        pair[0] = static_cast<float>(h1r + wr * h2r - wi * h2i);
        pair[1] = static_cast<float>(h1i + wr * h2i + wi * h2r);
        mirror[0] = static_cast<float>(h1r - wr * h2r + wi * h2i);
        mirror[1] = static_cast<float>(-h1i + wr * h2i + wi * h2r);
        const double previous = wr;
        wr = wr * wpr - wi * wpi + wr;
        wi = wi * wpr + previous * wpi + wi;
    }
}

// A packed position 2*f*interval*count, truncated as an int would be. Only whether it is above 0
// and below count matters, so NaN and anything not above 0 give 0, anything past count gives
// count + 1 (no out-of-range conversion).
int TruncatedPosition(double position, int count) {
    if (!(position > 0.0)) return 0;
    if (position >= count + 1.0) return count + 1;
    return static_cast<int>(position);
}

void BandLimit(std::int16_t mode, float* work, int count, float lowHz, float highHz,
               float interval) {
    const int low = TruncatedPosition(2.0 * lowHz * interval * count, count);
    const int high = TruncatedPosition(2.0 * highHz * interval * count, count);
    const int from = mode == kBandLimitAll ? 0 : 1;
    if (low > 0 && from < low) std::fill(work + from, work + std::min(low, count), 0.0f);
    if (high > 0 && high < count) std::fill(work + high, work + count, 0.0f);
    RealTransform(work, count / 2, -1);
}

}  // namespace

void ComplexTransform(float* data, int n, std::int16_t direction) {
    if (data == nullptr || !IsPowerOfTwoOfAtLeast2(n)) return;
    BitReverse(data, n);
    Butterflies(data, n, direction);
}

void RealTransform(float* data, int n, std::int16_t direction) {
    if (data == nullptr || !IsPowerOfTwoOfAtLeast2(n)) return;
    double wpr = 0.0;
    double wpi = 0.0;
    HalfAngleFactors(n, wpr, wpi);
    if (direction >= 0) {
        ComplexTransform(data, n, 1);
        SplitPass(data, n, wpr, wpi, -0.5);
        const double d0 = data[0];
        const double d1 = data[1];
        data[0] = static_cast<float>(d0 + d1);
        data[1] = static_cast<float>(d0 - d1);
        const double scale = 1.0 / n;
        for (int i = 0; i < 2 * n; ++i) data[i] = static_cast<float>(data[i] * scale);
    } else {
        SplitPass(data, n, wpr, -wpi, 0.5);
        const double d0 = data[0];
        const double d1 = data[1];
        data[0] = static_cast<float>(0.5 * (d0 + d1));
        data[1] = static_cast<float>(0.5 * (d0 - d1));
        ComplexTransform(data, n, -1);
    }
}

int BlockSpectrum(std::int16_t mode, const float* source, int count, float* work, float* amplitudes,
                  float lowHz, float highHz, float interval) {
    if (source == nullptr || work == nullptr || amplitudes == nullptr) return 0;
    if (count < 4 || !IsPowerOfTwoOfAtLeast2(count)) return 0;
    const int half = count / 2;
    std::fill(amplitudes, amplitudes + count, 0.0f);
    if (mode != kAmplitudesOnly && mode != kBandLimitAll && mode != kBandLimitKeepMean) return half;

    std::copy(source, source + count, work);
    RealTransform(work, half, 1);
    amplitudes[0] += work[0];  // signed: twice the mean
    amplitudes[half] += std::fabs(work[1]);
    for (int k = 1; k < half; ++k) {
        const double re = work[2 * k];
        const double im = work[2 * k + 1];
        amplitudes[k] = static_cast<float>(amplitudes[k] + std::sqrt(re * re + im * im));
    }
    if (mode != kAmplitudesOnly) BandLimit(mode, work, count, lowHz, highHz, interval);
    return half;
}

int RunBlockSpectrum(std::int16_t mode, const float* source, int count, float* work,
                     float* amplitudes, float lowHz, float highHz, float interval, int selector) {
    if (selector != 1 && selector != 2) return 0;
    return BlockSpectrum(mode, source, count, work, amplitudes, lowHz, highHz, interval);
}

}  // namespace filters::fft
