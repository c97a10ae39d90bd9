#include "dsp/spectral/fft.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <random>
#include <vector>

#include "support/vector_widths.h"

namespace filters::fft {
namespace {

constexpr double kPi = 3.141592653589793;

std::vector<float> RandomFloats(std::size_t count, unsigned seed) {
    std::mt19937 generator(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> values(count);
    for (float& v : values) v = uniform(generator);
    return values;
}

// Direct DFT in double: X[k] = sum of x[j] * exp(sign * 2*pi*i*j*k/n).
std::vector<std::complex<double>> DirectDft(const std::vector<std::complex<double>>& x, int sign) {
    const std::size_t n = x.size();
    std::vector<std::complex<double>> result(n);
    for (std::size_t k = 0; k < n; ++k) {
        std::complex<double> sum = 0.0;
        for (std::size_t j = 0; j < n; ++j) {
            const double angle = sign * 2.0 * kPi * static_cast<double>((j * k) % n) / n;
            sum += x[j] * std::polar(1.0, angle);
        }
        result[k] = sum;
    }
    return result;
}

// The butterflies taken offset by offset with the twiddle recurrence applied between offsets:
// the fast routine regroups this loop and must give the same floats bit for bit.
void ReferenceComplexTransform(float* data, int n, int direction) {
    // Element i moves to the index with the log2(n) bits of i in reverse order.
    int bits = 0;
    while ((1 << bits) < n) ++bits;
    std::vector<float> permuted(2 * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        int reversed = 0;
        for (int b = 0; b < bits; ++b) reversed |= ((i >> b) & 1) << (bits - 1 - b);
        permuted[2 * reversed] = data[2 * i];
        permuted[2 * reversed + 1] = data[2 * i + 1];
    }
    std::copy(permuted.begin(), permuted.end(), data);
    double wpr = -1.0, wpi = 0.0;
    for (int span = 1; span < n; span *= 2) {
        double wr = 1.0, wi = 0.0;
        for (int m = 0; m < span; ++m) {
            for (int i = m; i < n; i += 2 * span) {
                const int k = i + span;
                const double ur = data[2 * k], ui = data[2 * k + 1];
                const double tr = wr * ur - wi * ui;
                const double ti = wr * ui + wi * ur;
                const double lr = data[2 * i], li = data[2 * i + 1];
                data[2 * k] = static_cast<float>(lr - tr);
                data[2 * k + 1] = static_cast<float>(li - ti);
                data[2 * i] = static_cast<float>(lr + tr);
                data[2 * i + 1] = static_cast<float>(li + ti);
            }
            const double previous = wr;
            wr = wr * wpr - wi * wpi;
            wi = wi * wpr + previous * wpi;
        }
        double sine = std::sqrt((1.0 - wpr) * 0.5);
        if (direction < 0) sine = -sine;
        wpr = std::sqrt((1.0 + wpr) * 0.5);
        wpi = sine;
    }
}

// Largest deviation of a float transform from the exact one, relative to the largest exact value.
double RelativeError(const std::vector<float>& interleaved,
                     const std::vector<std::complex<double>>& exact) {
    double worst = 0.0, largest = 0.0;
    for (std::size_t k = 0; k < exact.size(); ++k) {
        const std::complex<double> got(interleaved[2 * k], interleaved[2 * k + 1]);
        worst = std::max(worst, std::abs(got - exact[k]));
        largest = std::max(largest, std::abs(exact[k]));
    }
    return worst / largest;
}

TEST(ComplexTransform, MatchesTheDirectDftBothWays) {
    for (const int n : {2, 4, 8, 64, 512, 2048}) {
        for (const int direction : {1, -1}) {
            std::vector<float> data = RandomFloats(2 * static_cast<std::size_t>(n), n + direction);
            std::vector<std::complex<double>> x(n);
            for (int j = 0; j < n; ++j) x[j] = {data[2 * j], data[2 * j + 1]};
            ComplexTransform(data.data(), n, static_cast<std::int16_t>(direction));
            EXPECT_LT(RelativeError(data, DirectDft(x, direction)), 1e-6)
                << "n = " << n << ", direction " << direction;
        }
    }
}

// Each vector width against the offset-by-offset loop: sizes on both sides of the twiddle run
// length and of the chunk the small stages run in, up to spans of many runs.
class TransformKernels : public filters::testing::EachVectorWidth {};
FILTERS_FOR_EACH_VECTOR_WIDTH(TransformKernels);

TEST_P(TransformKernels, ComplexTransformEqualsTheOffsetByOffsetLoopBitForBit) {
    for (const int n : {2, 4, 8, 16, 128, 256, 1024, 2048, 8192, 65536}) {
        for (const int direction : {1, -1}) {
            std::vector<float> fast = RandomFloats(2 * static_cast<std::size_t>(n), 7 * n);
            std::vector<float> reference = fast;
            ComplexTransform(fast.data(), n, static_cast<std::int16_t>(direction));
            ReferenceComplexTransform(reference.data(), n, direction);
            EXPECT_EQ(0, std::memcmp(fast.data(), reference.data(), fast.size() * sizeof(float)))
                << "n = " << n << ", direction " << direction;
        }
    }
}

// The block routine reverses the bits while copying the block into work; the packed transform it
// leaves there is the in-place one bit for bit, for blocks below and above the copy's tile size.
TEST_P(TransformKernels, BlockSpectrumWorkIsTheInPlaceForwardTransform) {
    for (const int count : {4, 64, 256, 512, 4096, 1 << 17}) {
        const std::vector<float> source = RandomFloats(static_cast<std::size_t>(count), count + 5);
        std::vector<float> work(source.size()), amplitudes(source.size());
        ASSERT_EQ(count / 2, BlockSpectrum(kAmplitudesOnly, source.data(), count, work.data(),
                                           amplitudes.data(), 0.0f, 0.0f, 0.0f));
        std::vector<float> expected = source;
        RealTransform(expected.data(), count / 2, 1);
        EXPECT_EQ(0, std::memcmp(work.data(), expected.data(), work.size() * sizeof(float)))
            << count;
        // The source may be the work buffer itself.
        std::vector<float> same = source;
        BlockSpectrum(kAmplitudesOnly, same.data(), count, same.data(), amplitudes.data(), 0.0f,
                      0.0f, 0.0f);
        EXPECT_EQ(0, std::memcmp(same.data(), expected.data(), same.size() * sizeof(float)))
            << count;
    }
}

TEST(ComplexTransform, LeavesDataAloneWhenNIsNoPowerOfTwoOfAtLeastTwo) {
    for (const int n : {6, 0, 1, -4, 12}) {
        std::vector<float> data = RandomFloats(24, 3);
        const std::vector<float> before = data;
        ComplexTransform(data.data(), n, 1);
        EXPECT_EQ(data, before) << "n = " << n;
    }
    ComplexTransform(nullptr, 8, 1);  // must simply return
}

TEST(RealTransform, ForwardIsTheScaledPackedDft) {
    for (const int n : {2, 4, 32, 1024}) {
        const int length = 2 * n;
        std::vector<float> data = RandomFloats(length, 11 * n);
        std::vector<std::complex<double>> x(data.begin(), data.end());
        const std::vector<std::complex<double>> exact = DirectDft(x, 1);
        RealTransform(data.data(), n, 1);

        // Unpack: bins 0 and n are real and share the first pair.
        std::vector<std::complex<double>> expected(n + 1);
        std::vector<float> unpacked(2 * (static_cast<std::size_t>(n) + 1));
        for (int k = 0; k <= n; ++k) expected[k] = exact[k] * (2.0 / length);
        unpacked[0] = data[0];
        unpacked[2 * n] = data[1];
        for (int k = 1; k < n; ++k) {
            unpacked[2 * k] = data[2 * k];
            unpacked[2 * k + 1] = data[2 * k + 1];
        }
        EXPECT_LT(RelativeError(unpacked, expected), 1e-6) << "n = " << n;
    }
}

TEST(RealTransform, InverseUndoesForward) {
    for (const int n : {2, 8, 256, 4096}) {
        std::vector<float> data = RandomFloats(2 * static_cast<std::size_t>(n), 5 * n);
        const std::vector<float> original = data;
        RealTransform(data.data(), n, 1);
        RealTransform(data.data(), n, -1);
        for (std::size_t i = 0; i < data.size(); ++i) {
            ASSERT_NEAR(data[i], original[i], 1e-5) << "n = " << n << ", sample " << i;
        }
    }
}

TEST(RealTransform, LeavesDataAloneWhenNIsNoPowerOfTwoOfAtLeastTwo) {
    for (const int n : {1, 3, 6, 0}) {
        std::vector<float> data = RandomFloats(16, 9);
        const std::vector<float> before = data;
        RealTransform(data.data(), n, 1);
        RealTransform(data.data(), n, -1);
        EXPECT_EQ(data, before) << "n = " << n;
    }
}

struct BlockCase {
    const char* name;
    std::vector<float> signal;
    std::vector<float> amplitudes;  // all count of them
};

std::vector<float> Generate(int count, double (*f)(int)) {
    std::vector<float> values(count);
    for (int j = 0; j < count; ++j) values[j] = static_cast<float>(f(j));
    return values;
}

TEST(BlockSpectrum, AmplitudesOfKnownSignals) {
    const BlockCase cases[] = {
        {"constant 1.5", std::vector<float>(8, 1.5f), {3, 0, 0, 0, 0, 0, 0, 0}},
        {"negative constant", std::vector<float>(8, -0.25f), {-0.5f, 0, 0, 0, 0, 0, 0, 0}},
        {"cosine on bin 1",
         Generate(8, [](int j) { return std::cos(2 * kPi * j / 8); }),
         {0, 1, 0, 0, 0, 0, 0, 0}},
        {"sine of amplitude 3 on bin 2",
         Generate(8, [](int j) { return 3 * std::sin(2 * kPi * 2 * j / 8); }),
         {0, 0, 3, 0, 0, 0, 0, 0}},
        {"alternating signs: the Nyquist slot",
         Generate(8, [](int j) { return j % 2 ? -1.0 : 1.0; }),
         {0, 0, 0, 0, 2, 0, 0, 0}},
    };
    for (const BlockCase& c : cases) {
        for (const std::int16_t mode : {kAmplitudesOnly, kBandLimitAll, kBandLimitKeepMean}) {
            std::vector<float> work(8), amplitudes(8, 99.0f);
            EXPECT_EQ(4, RunBlockSpectrum(mode, c.signal.data(), 8, work.data(), amplitudes.data(),
                                          0.0f, 4.0f, 1.0f / 8, 1));
            for (int k = 0; k < 8; ++k) {
                EXPECT_NEAR(amplitudes[k], c.amplitudes[k], 1e-6)
                    << c.name << ", mode " << mode << ", k = " << k;
            }
        }
    }
}

// A block of 16 samples, one per second, whose packed spectrum is known part by part: position
// 0 carries the mean, 1 the Nyquist term, 2k and 2k + 1 the cosine and sine parts of bin k.
struct Tone {
    int bin;
    double amplitude, phase;
};
constexpr Tone kTones[] = {{1, 1.0, 0.7}, {3, 0.5, 0.3}, {6, 0.25, -1.0}};
constexpr double kMean = 0.5;
constexpr double kNyquist = 0.125;

// Sample j of that block rebuilt without the packed positions whose bits are set in zeroed.
double BlockSample(int j, unsigned zeroed) {
    const auto kept = [zeroed](int position) { return ((zeroed >> position) & 1u) == 0; };
    double x = 0.0;
    if (kept(0)) x += kMean;
    if (kept(1)) x += j % 2 ? -kNyquist : kNyquist;
    for (const Tone& t : kTones) {
        // A cos(theta + phase) = A cos(phase) cos(theta) - A sin(phase) sin(theta).
        const double theta = 2 * kPi * t.bin * j / 16;
        if (kept(2 * t.bin)) x += t.amplitude * std::cos(t.phase) * std::cos(theta);
        if (kept(2 * t.bin + 1)) x -= t.amplitude * std::sin(t.phase) * std::sin(theta);
    }
    return x;
}

// The packed positions from .. to - 1 as bits.
unsigned Positions(int from, int to) {
    unsigned bits = 0;
    for (int p = from; p < to; ++p) bits |= 1u << p;
    return bits;
}

TEST(BlockSpectrum, BandLimitZeroesPackedPositionsBelowTheLowAndFromTheHighEdge) {
    std::vector<float> source(16);
    for (int j = 0; j < 16; ++j) source[j] = static_cast<float>(BlockSample(j, 0));
    struct Case {
        std::int16_t mode;
        float lowHz, highHz;  // packed position 2 * f * 1 s * 16 = 32 f
        unsigned zeroed;
    };
    const Case cases[] = {
        // Whole bins: mode 4 keeps position 0 (the mean), mode 2 does not; both cut the Nyquist.
        {kBandLimitKeepMean, 4.0f / 32, 10.0f / 32, Positions(1, 4) | Positions(10, 16)},
        {kBandLimitAll, 4.0f / 32, 10.0f / 32, Positions(0, 4) | Positions(10, 16)},
        // Odd positions split a bin: the cosine part of bin 3 goes, the sine part of bin 6 too.
        {kBandLimitKeepMean, 7.0f / 32, 13.0f / 32, Positions(1, 7) | Positions(13, 16)},
        // Positions are truncated, not rounded: 6.98 is 6, 12.99 is 12.
        {kBandLimitAll, 6.98f / 32, 12.99f / 32, Positions(0, 6) | Positions(12, 16)},
        {kBandLimitAll, 1.0f / 32, 0.5f, Positions(0, 1)},  // high edge at 16: nothing above
        {kBandLimitKeepMean, 1.0f / 32, 0.5f, 0},           // from 1 up to 0: nothing
        {kBandLimitKeepMean, 1e30f, 0.0f, Positions(1, 16)},  // low edge clipped to the block
        {kBandLimitAll, 0.0f, 1.0f / 32, Positions(1, 16)},   // high edge at position 1
        {kBandLimitAll, 0.0f, 0.02f / 32, 0},                 // high edge truncated to 0
        {kBandLimitKeepMean, NAN, NAN, 0},                    // no usable edge: nothing cut
        {kBandLimitAll, -3.0f, 1e30f, 0},
    };
    for (const Case& c : cases) {
        std::vector<float> work(16), amplitudes(16);
        ASSERT_EQ(8, BlockSpectrum(c.mode, source.data(), 16, work.data(), amplitudes.data(),
                                   c.lowHz, c.highHz, 1.0f));
        for (int j = 0; j < 16; ++j) {
            EXPECT_NEAR(work[j], BlockSample(j, c.zeroed), 1e-6)
                << "mode " << c.mode << ", edges " << c.lowHz << " .. " << c.highHz
                << ", j = " << j;
        }
    }
}

TEST(BlockSpectrum, ModeZeroLeavesThePackedForwardTransformInWork) {
    const std::vector<float> source = RandomFloats(64, 21);
    std::vector<float> work(64), amplitudes(64);
    ASSERT_EQ(32, BlockSpectrum(kAmplitudesOnly, source.data(), 64, work.data(), amplitudes.data(),
                                0.0f, 0.0f, 0.0f));
    std::vector<float> expected = source;
    RealTransform(expected.data(), 32, 1);
    EXPECT_EQ(work, expected);
}

TEST(BlockSpectrum, AnotherModeOnlyClearsTheAmplitudes) {
    const std::vector<float> source = RandomFloats(8, 2);
    std::vector<float> work(8, 7.0f), amplitudes(8, 7.0f);
    EXPECT_EQ(4, BlockSpectrum(1, source.data(), 8, work.data(), amplitudes.data(), 0, 0, 1));
    EXPECT_EQ(amplitudes, std::vector<float>(8, 0.0f));
    EXPECT_EQ(work, std::vector<float>(8, 7.0f));
}

TEST(BlockSpectrum, RefusesBadBlocksAndWritesNothing) {
    const std::vector<float> source = RandomFloats(16, 4);
    struct Case {
        const char* name;
        int count;
        bool nullSource, nullWork, nullAmplitudes;
        int selector;
    };
    const Case cases[] = {
        {"count 0", 0, false, false, false, 1},
        {"count 2", 2, false, false, false, 1},
        {"count 3", 3, false, false, false, 1},
        {"count 6", 6, false, false, false, 1},
        {"count 12", 12, false, false, false, 2},
        {"negative count", -8, false, false, false, 1},
        {"null source", 8, true, false, false, 1},
        {"null work", 8, false, true, false, 1},
        {"null amplitudes", 8, false, false, true, 1},
        {"selector 3", 8, false, false, false, 3},
        {"selector 0", 8, false, false, false, 0},
        {"selector -1", 8, false, false, false, -1},
    };
    for (const Case& c : cases) {
        std::vector<float> work(16, 7.0f), amplitudes(16, 7.0f);
        const int result = RunBlockSpectrum(
            kBandLimitKeepMean, c.nullSource ? nullptr : source.data(), c.count,
            c.nullWork ? nullptr : work.data(), c.nullAmplitudes ? nullptr : amplitudes.data(),
            0.0f, 0.5f, 1.0f, c.selector);
        EXPECT_EQ(result, 0) << c.name;
        EXPECT_EQ(work, std::vector<float>(16, 7.0f)) << c.name;
        EXPECT_EQ(amplitudes, std::vector<float>(16, 7.0f)) << c.name;
    }
}

TEST(BlockSpectrum, NanSamplesPassThroughWithoutHarm) {
    std::vector<float> source(8, 1.0f);
    source[3] = NAN;
    std::vector<float> work(8), amplitudes(8);
    EXPECT_EQ(4, BlockSpectrum(kBandLimitKeepMean, source.data(), 8, work.data(), amplitudes.data(),
                               0.0f, 4.0f, 0.125f));
    EXPECT_TRUE(std::isnan(amplitudes[0]));
}

}  // namespace
}  // namespace filters::fft
