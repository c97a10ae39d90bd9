#include "dsp/spectral/fft.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "dsp/spectral/fft_stage.h"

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

int Log2(int n) {
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    return bits;
}

int Reversed(int value, int bits) {
    int reversed = 0;
    for (int b = 0; b < bits; ++b) reversed |= ((value >> b) & 1) << (bits - 1 - b);
    return reversed;
}

// The complex values of source, each placed at the bit-reversed position of its index in target
// (the two do not overlap). An index is split into kTileBits high bits, the middle bits and
// kTileBits low bits; reversing swaps and reverses the outer parts, so for each middle part a
// tile of 2^kTileBits short rows is read and another written, every cache line used whole.
constexpr int kTileBits = 3;
constexpr int kPrefetchTiles = 8;

void BitReversedCopy(const float* source, float* target, int n) {
    const int bits = Log2(n);
    const auto copy = [&](int from, int to) {
        target[2 * to] = source[2 * from];
        target[2 * to + 1] = source[2 * from + 1];
    };
    if (bits < 2 * kTileBits) {
        for (int i = 0; i < n; ++i) copy(i, Reversed(i, bits));
        return;
    }
    constexpr int kTile = 1 << kTileBits;
    int reversedLow[kTile];
    for (int d = 0; d < kTile; ++d) reversedLow[d] = Reversed(d, kTileBits);
    const int middleBits = bits - 2 * kTileBits;
    const int highShift = bits - kTileBits;
    for (int middle = 0; middle < (1 << middleBits); ++middle) {
        const int from = middle << kTileBits;
        const int to = Reversed(middle, middleBits) << kTileBits;
        // The rows of a later tile, fetched ahead: the strided rows defeat the prefetcher.
        if (middle + kPrefetchTiles < (1 << middleBits)) {
            const int ahead = from + (kPrefetchTiles << kTileBits);
            for (int high = 0; high < kTile; ++high) {
                __builtin_prefetch(source + 2 * ((high << highShift) | ahead));
            }
        }
        for (int high = 0; high < kTile; ++high) {
            for (int low = 0; low < kTile; ++low) {
                copy((high << highShift) | from | low,
                     (reversedLow[low] << highShift) | to | reversedLow[high]);
            }
        }
    }
}

// Stages whose blocks fit in a chunk of this many complex values (32 KiB of twiddles in double,
// 16 KiB of data) run chunk by chunk, all of them before the chunk leaves the cache.
constexpr int kChunk = 2048;

// The larger stages take their twiddles in runs of kTwiddleRun offsets, so that each run can be
// applied to the whole buffer in one contiguous sweep.
constexpr int kTwiddleRun = 64;

// Twiddles of one stage come from the recurrence w := w * wp from w = 1, offset by offset; each
// stage's step wp is the previous one's at half the angle. Every butterfly sees the very same w
// whatever the grouping, so the result depends neither on the chunk nor on the run length.
struct TwiddleStep {
    double wpr = -1.0;  // stage step for span 1: the angle pi
    double wpi = 0.0;
    double wr = 1.0;
    double wi = 0.0;

    void StartStage() {
        wr = 1.0;
        wi = 0.0;
    }
    // Stores count twiddles interleaved (re, im) and advances the recurrence past them.
    void Fill(double* twiddles, int count) {
        for (int m = 0; m < count; ++m) {
            twiddles[2 * m] = wr;
            twiddles[2 * m + 1] = wi;
            const double previous = wr;
            wr = wr * wpr - wi * wpi;
            wi = wi * wpr + previous * wpi;
        }
    }
    // Half the angle for the next stage.
    void NextStage(std::int16_t direction) {
        double sine = std::sqrt((1.0 - wpr) * 0.5);
        if (direction < 0) sine = -sine;
        wpr = std::sqrt((1.0 + wpr) * 0.5);
        wpi = sine;
    }
};

void Butterflies(float* data, int n, std::int16_t direction) {
    const detail::StageKernel stage = detail::SelectStageKernel();
    TwiddleStep step;
    const int chunk = std::min(n, kChunk);
    // Twiddles of every stage within a chunk, stage after stage: span s starts at 2*(s - 1).
    double chunkTwiddles[2 * kChunk];
    for (int span = 1; span < chunk; span *= 2) {
        step.StartStage();
        step.Fill(chunkTwiddles + 2 * (span - 1), span);
        step.NextStage(direction);
    }
    for (int start = 0; start < n; start += chunk) {
        for (int span = 1; span < chunk; span *= 2) {
            stage(data + 2 * start, chunk, span, 0, span, chunkTwiddles + 2 * (span - 1));
        }
    }
    double run[2 * kTwiddleRun];
    for (int span = chunk; span < n; span *= 2) {
        step.StartStage();
        for (int first = 0; first < span; first += kTwiddleRun) {
            const int count = std::min(kTwiddleRun, span - first);
            step.Fill(run, count);
            stage(data, n, span, first, count, run);
        }
        step.NextStage(direction);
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

namespace {

// The forward real transform of data, whose n complex values are already in bit-reversed order.
void ForwardRealFromReversed(float* data, int n) {
    double wpr = 0.0;
    double wpi = 0.0;
    HalfAngleFactors(n, wpr, wpi);
    Butterflies(data, n, 1);
    SplitPass(data, n, wpr, wpi, -0.5);
    const double d0 = data[0];
    const double d1 = data[1];
    data[0] = static_cast<float>(d0 + d1);
    data[1] = static_cast<float>(d0 - d1);
    const double scale = 1.0 / n;
    for (int i = 0; i < 2 * n; ++i) data[i] = static_cast<float>(data[i] * scale);
}

}  // namespace

void RealTransform(float* data, int n, std::int16_t direction) {
    if (data == nullptr || !IsPowerOfTwoOfAtLeast2(n)) return;
    if (direction >= 0) {
        BitReverse(data, n);
        ForwardRealFromReversed(data, n);
    } else {
        double wpr = 0.0;
        double wpi = 0.0;
        HalfAngleFactors(n, wpr, wpi);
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

    // The copy into work is the bit reversal of the transform.
    if (source == work) {
        BitReverse(work, half);
    } else {
        BitReversedCopy(source, work, half);
    }
    ForwardRealFromReversed(work, half);
    amplitudes[0] += work[0];  // signed: twice the mean
    amplitudes[half] += std::fabs(work[1]);
    if (work + count <= amplitudes || amplitudes + count <= work) {
        detail::SelectAmplitudeKernel()(work, amplitudes, 1, half);
    } else {
        for (int k = 1; k < half; ++k) {
            const double re = work[2 * k];
            const double im = work[2 * k + 1];
            amplitudes[k] = static_cast<float>(amplitudes[k] + std::sqrt(re * re + im * im));
        }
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
