/*
 * Checks the run-time behaviour of CFIRFilter and its CTapLine: clocking one sample at a time,
 * clocking in blocks, the response queries and copies. Clock must give exactly zero until the
 * delay line is full. After that it gives the double sum of taps times samples, taken from zero in
 * tap order, which the tests recompute and compare by bit pattern. The response queries are
 * checked against Re and Im sums at w = 2 pi f, ClockBlock against a run of Clock for every vector
 * width the fixture provides, and copies against the filter they were taken from. Seeded
 * generators make each random case repeat exactly.
 */
#include "dsp/fir/fir_filter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "support/vector_widths.h"

namespace {

// Loads taps the way the design methods do.
class TestFilter : public CFIRFilter {
public:
    TestFilter() = default;
    // The result of Load is dropped here; tests that need it call Load themselves.
    explicit TestFilter(std::initializer_list<double> taps) { Load(std::vector<double>(taps)); }
    // The tap count is set first, and if it is refused the method returns false before any
    // coefficient is written; otherwise one coefficient is set per index.
    bool Load(const std::vector<double>& taps) {
        if (!SetTapCount(static_cast<int>(taps.size()))) return false;
        for (std::size_t i = 0; i < taps.size(); ++i) SetCoefficient(static_cast<int>(i), taps[i]);
        return true;
    }
    using CFIRFilter::SetTapCount;
};

// Uniform taps in [-1, 1); the generator is passed in so that one seed drives a whole test.
std::vector<double> RandomTaps(int count, std::mt19937& random) {
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    std::vector<double> taps(static_cast<std::size_t>(count));
    for (double& tap : taps) tap = value(random);
    return taps;
}

std::vector<float> RandomSamples(std::size_t count, std::mt19937& random) {
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> samples(count);
    for (float& sample : samples) sample = value(random);
    return samples;
}

// Bit patterns, so that -0.0 and 0.0 (and NaN payloads) count as different outputs.
bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The direct convolution, with the same order of summation as the filter.
double DirectOutput(const std::vector<double>& h, const std::vector<float>& x, std::size_t n) {
    // Needs n >= h.size() - 1, since it reads samples from x[n] back to x[n - h.size() + 1].
    double sum = 0.0;
    for (std::size_t i = 0; i < h.size(); ++i) sum += h[i] * static_cast<double>(x[n - i]);
    return sum;
}

TEST(FirClock, FirstNMinusOneOutputsAreExactlyZeroThenTheFullConvolution) {
    const std::vector<double> h = {0.5, -0.25, 0.125, 2.0, -1.0};
    TestFilter filter;
    ASSERT_TRUE(filter.Load(h));
    const std::vector<float> x = {1.0f, 2.0f, -3.0f, 4.0f, 5.0f, -6.0f, 7.0f};
    for (std::size_t n = 0; n < x.size(); ++n) {
        const float y = filter.Clock(x[n]);
        // Five taps: the first four outputs are zero, compared by bit pattern, so -0.0 would fail.
        if (n < 4) {
            EXPECT_TRUE(SameBits(y, 0.0f)) << "sample " << n;
        } else {
            // From the fifth sample on, the full sum rounded to float.
            EXPECT_EQ(y, static_cast<float>(DirectOutput(h, x, n))) << "sample " << n;
        }
    }
}

TEST(FirClock, OneTapScalesFromTheFirstSample) {
    TestFilter filter{-0.75};
    // One tap needs no warm-up, so every output is the scaled input, 3.0e6f included.
    for (float x : {1.0f, -2.5f, 3.0e6f}) EXPECT_EQ(filter.Clock(x), static_cast<float>(-0.75 * x));
}

TEST(FirClock, FilterWithoutTapsGivesZero) {
    TestFilter filter;
    EXPECT_EQ(filter.Clock(1.0f), 0.0f);
    float out[3] = {9.0f, 9.0f, 9.0f};
    const float in[3] = {1.0f, 2.0f, 3.0f};
    // A filter without taps still accepts a block and writes zeros over the 9.0 markers.
    EXPECT_TRUE(filter.ClockBlock(in, out, 3));
    for (float y : out) EXPECT_EQ(y, 0.0f);
    ASSERT_TRUE(filter.SetTapCount(3));
    ASSERT_TRUE(filter.SetTapCount(0));  // taps released again
    EXPECT_EQ(filter.Clock(1.0f), 0.0f);
    EXPECT_EQ(filter.GetTapCount(), 0);
}

TEST(FirClock, ResetAndReloadBringBackTheWarmUpAndForgetOldSamples) {
    TestFilter filter{1.0, 1.0, 1.0};
    // Four samples fill the three-tap line before the reset.
    for (float x : {5.0f, 6.0f, 7.0f, 8.0f}) filter.Clock(x);
    filter.ResetHistory();
    EXPECT_EQ(filter.Clock(1.0f), 0.0f);
    EXPECT_EQ(filter.Clock(1.0f), 0.0f);
    // The third sample after the reset gives 1 + 1 + 1.
    EXPECT_EQ(filter.Clock(1.0f), 3.0f);  // no trace of 5..8

    // Reloading with two taps restarts the warm-up: one zero output, then 2 + 2 = 4.
    ASSERT_TRUE(filter.Load({1.0, 1.0}));
    EXPECT_EQ(filter.Clock(2.0f), 0.0f);
    EXPECT_EQ(filter.Clock(2.0f), 4.0f);
    EXPECT_EQ(filter.GetCoefficient(1), 1.0);
}

// The float outputs hide almost every last-bit difference of the double sums, so this and the
// vector-lane test below read the sums of the tap line itself.
TEST(FirClock, SumsInDoubleFromZeroInTheOrderOfTheTaps) {
    std::mt19937 random(11);
    for (int taps : {1, 2, 7, 64}) {
        // The tap line on its own: Coefficients is set directly, and Clock returns the double sum
        // before any rounding to float.
        CTapLine line;
        ASSERT_TRUE(line.SetTapCount(taps));
        line.Coefficients = RandomTaps(taps, random);
        const std::vector<float> x = RandomSamples(200, random);
        for (std::size_t n = 0; n < x.size(); ++n) {
            const double y = line.Clock(x[n]);
            double expected = 0.0;
            // The expected output stays zero during warm-up, that is while n + 1 < taps.
            if (n + 1 >= static_cast<std::size_t>(taps)) {
                // Summed from 0.0 in tap order, with each float sample widened to double.
                for (int i = 0; i < taps; ++i) expected += line.Coefficients[i] * double{x[n - i]};
            }
            ASSERT_TRUE(SameBits(y, expected)) << taps << " taps, sample " << n;
        }
    }
}

// At f = 0 the response is the sum of the taps, 0.25 - 0.5 + 1.5 + 0.75 = 2. At f = 0.5 every odd
// tap changes sign, giving 0.25 + 0.5 + 1.5 - 0.75 = 1.5.
TEST(FirResponse, MagnitudeAtZeroAndNyquistIsTheSumAndTheAlternatingSum) {
    TestFilter filter{0.25, -0.5, 1.5, 0.75};
    double magnitude = 0.0;
    ASSERT_TRUE(filter.GetMagnitudeResponse(0.0, magnitude));
    EXPECT_DOUBLE_EQ(magnitude, 2.0);
    ASSERT_TRUE(filter.GetMagnitudeResponse(0.5, magnitude));
    EXPECT_NEAR(magnitude, std::abs(0.25 + 0.5 + 1.5 - 0.75), 1e-12);
}

TEST(FirResponse, PhaseIsThePrincipalValueWithExactZeroCases) {
    struct Case {
        std::vector<double> taps;
        double frequency;
        double phase;
    };
    const Case cases[] = {
        {{0.0, 1.0}, 0.125, -0.7853981633974483},  // one-sample delay
        {{1.0, -1.0}, 0.0, 0.0},                   // Re and Im exactly 0
        {{-1.0}, 0.0, 0.0},                        // negative real part folded, not pi
        {{0.0, 1.0}, 0.0, 0.0},
        // At f = 0.25: Re = 1 + 0 + cos(pi) is exactly 0, Im = sin(pi) is a tiny positive value.
        {{1.0, 0.0, 1.0}, 0.25, 1.5707963267948966},
        {{-1.0, 0.0, -1.0}, 0.25, -1.5707963267948966},
        {{0.224155, 0.25, 0.224155}, 0.01, -0.06283185307179587},
        {{0.224155, 0.25, 0.224155}, 0.49, 0.06283185307179587},
    };
    for (const Case& c : cases) {
        TestFilter filter;
        ASSERT_TRUE(filter.Load(c.taps));
        // If a call left the value unchanged, the marker 99 would show.
        double phase = 99.0;
        ASSERT_TRUE(filter.GetPhaseResponse(c.frequency, phase));
        EXPECT_NEAR(phase, c.phase, 1e-12) << c.taps.size() << " taps at f = " << c.frequency;
    }
}

TEST(FirResponse, GroupDelayOfALinearPhaseFilterIsItsDelayTimesTwoPi) {
    // The taps are symmetric about the middle tap, so the delay is 2 samples; the phase falls by 4
    // pi per unit of f, which GetGroupDelay reports as 2 times 2 pi.
    TestFilter filter{0.1, 0.2, 0.4, 0.2, 0.1};
    double delay = 0.0;
    // The last argument is the step of the difference, here 0.001.
    ASSERT_TRUE(filter.GetGroupDelay(0.05, delay, 0.001));
    EXPECT_NEAR(delay / 6.283185307179586, 2.0, 1e-9);
}

// Re and Im summed from 0 in the order of the taps at w = 2 pi f, and the four queries formed
// from them, bit for bit.
TEST(FirResponse, QueriesAreFormedFromTheInOrderSums) {
    std::mt19937 random(17);
    const std::vector<double> h = RandomTaps(24, random);
    TestFilter filter;
    ASSERT_TRUE(filter.Load(h));
    const auto responseAt = [&](double f) {
        // w = 2 pi f, with f in units of the sampling rate.
        const double w = 6.283185307179586 * f;
        double re = 0.0, im = 0.0;
        for (std::size_t k = 0; k < h.size(); ++k) {
            re += h[k] * std::cos(w * static_cast<double>(k));
            im += h[k] * std::sin(w * static_cast<double>(k));
        }
        return std::pair{re, im};
    };
    // 1.7 lies past 0.5; the sums are formed all the same and must still match.
    for (double f : {0.013, 0.2, 0.37, 1.7}) {
        const auto [re, im] = responseAt(f);
        double magnitude = 0.0, phase = 0.0;
        ASSERT_TRUE(filter.GetMagnitudeResponse(f, magnitude));
        ASSERT_TRUE(filter.GetPhaseResponse(f, phase));
        EXPECT_EQ(magnitude, std::sqrt(re * re + im * im)) << f;
        // The phase is minus the principal arctangent of Im / Re, so it stays within -pi/2 .. pi/2
        // and never reaches pi.
        EXPECT_EQ(phase, -std::atan(im / re)) << f;
        double both[2] = {-1.0, -1.0};
        ASSERT_TRUE(filter.GetMagnitudeAndPhaseResponse(f, both[0], both[1]));
        EXPECT_EQ(both[0], magnitude) << f;
        EXPECT_EQ(both[1], phase) << f;

        const auto [re2, im2] = responseAt(f + 0.003);
        double delay = 0.0;
        ASSERT_TRUE(filter.GetGroupDelay(f, delay, 0.003));
        // Group delay is the forward difference of the phase over the given step, negated: the
        // phase at f + 0.003 minus the phase at f, times -1, over 0.003.
        EXPECT_EQ(delay, (-std::atan(im2 / re2) - -std::atan(im / re)) * -1.0 / 0.003) << f;
    }
}

TEST(FirResponse, QueriesOnAFilterWithoutTapsFailAndLeaveTheOutput) {
    // A default filter has no taps; each query fails and must leave its outputs at the 42 and 43
    // markers.
    const TestFilter filter;
    double value = 42.0;
    EXPECT_FALSE(filter.GetMagnitudeResponse(0.1, value));
    EXPECT_FALSE(filter.GetPhaseResponse(0.1, value));
    EXPECT_FALSE(filter.GetGroupDelay(0.1, value, 0.01));
    double other = 43.0;
    EXPECT_FALSE(filter.GetMagnitudeAndPhaseResponse(0.1, value, other));
    EXPECT_EQ(value, 42.0);
    EXPECT_EQ(other, 43.0);
    EXPECT_EQ(filter.GetTapCount(), 0);
    // Reading a coefficient of a filter without taps gives 0.0.
    EXPECT_EQ(filter.GetCoefficient(0), 0.0);
}

TEST(FirCopy, CopyAndAssignmentCarryTheDelayLineAndStayIndependent) {
    std::mt19937 random(7);
    const std::vector<double> h = RandomTaps(6, random);
    const std::vector<float> x = RandomSamples(20, random);
    TestFilter original;
    ASSERT_TRUE(original.Load(h));
    // Four samples into six taps, so the copies must carry the warm-up count as well as the
    // samples.
    for (int n = 0; n < 4; ++n) original.Clock(x[n]);  // still warming up

    TestFilter copy(original);
    // Different taps and a clocked sample, all of which the assignment must replace.
    TestFilter assigned{1.0, 2.0, 3.0};
    assigned.Clock(5.0f);
    assigned = original;
    CFIRFilter& self = assigned;
    self = assigned;  // self-assignment keeps everything

    // From the fifth sample on, all three filters must agree bit for bit, including the zero
    // outputs before the line is full.
    for (std::size_t n = 4; n < x.size(); ++n) {
        const float y = original.Clock(x[n]);
        EXPECT_TRUE(SameBits(copy.Clock(x[n]), y)) << n;
        EXPECT_TRUE(SameBits(assigned.Clock(x[n]), y)) << n;
    }
    // Changing the copy leaves the original alone.
    copy.ResetHistory();
    ASSERT_TRUE(copy.Load({9.0}));
    EXPECT_EQ(original.GetTapCount(), 6);
    EXPECT_EQ(original.GetCoefficient(5), h[5]);
    EXPECT_NE(original.Clock(1.0f), 0.0f);
}

// ClockBlock equals a run of Clock bit for bit for every filter length and block split, with each
// vector width the processor has (SSE2, AVX2, AVX-512).
class FirClockBlockKernels : public filters::testing::EachVectorWidth {};
FILTERS_FOR_EACH_VECTOR_WIDTH(FirClockBlockKernels);

TEST_P(FirClockBlockKernels, MatchesClockBitForBitAcrossLengthsAndBlockSizes) {
    std::mt19937 random(2024);
    // Tap counts and block sizes that fall both on and off the lane counts; 2600 samples leave a
    // short last block for most block sizes, for example 2600 - 2 * 1000 = 600.
    for (int taps : {1, 2, 5, 31, 255}) {
        for (std::size_t block : {1u, 3u, 4u, 7u, 64u, 1000u}) {
            const std::vector<double> h = RandomTaps(taps, random);
            const std::vector<float> x = RandomSamples(2600, random);
            TestFilter reference, blocked;
            ASSERT_TRUE(reference.Load(h));
            ASSERT_TRUE(blocked.Load(h));
            // The value -7 marks any output that a block failed to write.
            std::vector<float> out(x.size(), -7.0f);
            for (std::size_t start = 0; start < x.size(); start += block) {
                // The final block is shorter when the block size does not divide the sample count.
                const std::size_t n = std::min(block, x.size() - start);
                ASSERT_TRUE(blocked.ClockBlock(x.data() + start, out.data() + start, n));
            }
            for (std::size_t n = 0; n < x.size(); ++n) {
                ASSERT_TRUE(SameBits(out[n], reference.Clock(x[n])))
                    << taps << " taps, block " << block << ", sample " << n;
            }
            // The state after the blocks is the state after the calls.
            const float probe = 0.375f;
            // One more Clock on both filters shows that the delay line after the blocks matches
            // the one after single calls.
            EXPECT_TRUE(SameBits(blocked.Clock(probe), reference.Clock(probe)));
        }
    }
}

TEST_P(FirClockBlockKernels, InPlaceUnevenBlocksAfterAResetMatchClock) {
    std::mt19937 random(99);
    const std::vector<double> h = RandomTaps(31, random);
    const std::vector<float> x = RandomSamples(3000, random);
    TestFilter reference, blocked;
    ASSERT_TRUE(reference.Load(h));
    ASSERT_TRUE(blocked.Load(h));
    std::vector<float> buffer = x;
    // Splits straddling the end of the warm-up (30 zeros), then a reset in the middle.
    const std::size_t splits[] = {0, 17, 29, 30, 31, 40, 1500, 1501, 3000};
    for (std::size_t s = 0; s + 1 < std::size(splits); ++s) {
        // Both filters are reset at the same sample, which is also a block boundary.
        if (splits[s] == 1500) {
            blocked.ResetHistory();
            reference.ResetHistory();
        }
        float* block = buffer.data() + splits[s];
        // In place: the same buffer serves as input and output.
        ASSERT_TRUE(blocked.ClockBlock(block, block, splits[s + 1] - splits[s]));
    }
    for (std::size_t n = 0; n < x.size(); ++n) {
        if (n == 1500) reference.ResetHistory();
        ASSERT_TRUE(SameBits(buffer[n], reference.Clock(x[n]))) << "sample " << n;
    }
}

// Blocks whose length is a multiple of every kernel's lane count end on a vector-lane output, so
// LastOutput after each block is a sum of the vector path: a fused multiply-add or a reordered sum
// there changes its last bits, which the float outputs would almost never show.
TEST_P(FirClockBlockKernels, VectorLanesGiveTheDoubleSumsOfClock) {
    std::mt19937 random(31);
    for (int taps : {3, 40, 255}) {
        for (std::size_t block : {32u, 128u, 1024u}) {
            CTapLine blocked;
            ASSERT_TRUE(blocked.SetTapCount(taps));
            blocked.Coefficients = RandomTaps(taps, random);
            // A copy made before any clocking, so both lines start with equal taps and an empty
            // history.
            CTapLine reference = blocked;
            const std::vector<float> x = RandomSamples(4096, random);
            std::vector<float> out(block);
            for (std::size_t start = 0; start < x.size(); start += block) {
                // Each block's outputs overwrite the previous block's; only LastOutput is
                // compared.
                blocked.ClockBlock(x.data() + start, out.data(), block);
                double last = 0.0;
                // The reference output for the block's last sample.
                for (std::size_t k = 0; k < block; ++k) last = reference.Clock(x[start + k]);
                ASSERT_TRUE(SameBits(blocked.LastOutput, last))
                    << taps << " taps, block " << block << " at " << start;
            }
        }
    }
}

TEST(FirClockBlock, CopiesOfABlockClockedFilterCarryOnAlike) {
    std::mt19937 random(5);
    TestFilter blocked;
    // 255 taps and 700 samples in a single call, so the block runs well past the warm-up.
    ASSERT_TRUE(blocked.Load(RandomTaps(255, random)));
    TestFilter reference(blocked);
    const std::vector<float> x = RandomSamples(700, random);
    std::vector<float> out(x.size());
    ASSERT_TRUE(blocked.ClockBlock(x.data(), out.data(), x.size()));
    for (float sample : x) reference.Clock(sample);
    // Copied after block clocking, so the copy must take over whatever state ClockBlock left.
    TestFilter copy(blocked);
    for (float sample : RandomSamples(300, random)) {
        const float y = reference.Clock(sample);
        EXPECT_TRUE(SameBits(copy.Clock(sample), y));
        EXPECT_TRUE(SameBits(blocked.Clock(sample), y));
    }
}

TEST(FirClockBlock, RefusesNullBuffersAndLeavesTheFilter) {
    TestFilter filter{1.0, 1.0};
    filter.Clock(1.0f);
    float buffer[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // A null input or output with samples to process is refused.
    EXPECT_FALSE(filter.ClockBlock(nullptr, buffer, 4));
    EXPECT_FALSE(filter.ClockBlock(buffer, nullptr, 4));
    // A count of zero is accepted even with null buffers.
    EXPECT_TRUE(filter.ClockBlock(nullptr, nullptr, 0));
    EXPECT_EQ(filter.Clock(1.0f), 2.0f);  // second sample: the warm-up ends here, as if untouched
}

TEST(FirClockBlock, NonFiniteSamplesPropagateAsInClock) {
    TestFilter reference{1.0, -1.0, 0.5}, blocked{1.0, -1.0, 0.5};
    std::vector<float> x(40, 1.0f);
    // An infinity and a NaN in the input; with three taps each one reaches the three outputs whose
    // sums include it, and both paths must agree bit for bit there.
    x[10] = std::numeric_limits<float>::infinity();
    x[20] = std::numeric_limits<float>::quiet_NaN();
    std::vector<float> out(x.size());
    ASSERT_TRUE(blocked.ClockBlock(x.data(), out.data(), x.size()));
    for (std::size_t n = 0; n < x.size(); ++n)
        EXPECT_TRUE(SameBits(out[n], reference.Clock(x[n]))) << n;
}

}  // namespace
