/*
 * Tests for CButterworthCascade, designed from a cutoff in cycles per sample, an order and an
 * attenuation in dB at that cutoff. The checks cover the magnitude response against that
 * specification, the split into order / 2 biquads plus a first-order section for odd orders, the
 * coefficients against an independent bilinear-transform oracle, and the warm-up in which input
 * passes through unchanged. Redesign, copying and refused designs must leave a predictable state.
 * Shared helpers from the reference header (Noise, SectionTwin, BadDesigns and the Expect
 * functions) supply the reference runs. A probe struct sets the warm-up counter directly so the
 * 2^32 limit can be reached without feeding billions of samples.
 */
#include "dsp/iir/butterworth_cascade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "dsp/iir/iir_test_reference.h"

// Reaches the warm-up counter, which no caller can move 2^32 samples ahead in a test.
struct CButterworthWarmUpProbe {
    // Writes the counter directly, putting the cascade a few samples before the end of a warm-up.
    static void SetSampleCount(CButterworthCascade& cascade, std::uint32_t count) {
        cascade.sampleCount = count;
    }
    static std::uint32_t SampleCount(const CButterworthCascade& cascade) { return cascade.sampleCount; }
};

namespace filters::iir::test {
namespace {

// EXPECT rather than ASSERT because the helper returns a value; a refused design is reported but
// the cascade is still returned.
CButterworthCascade Designed(double cutoff, int order, double attenuation) {
    CButterworthCascade cascade;
    EXPECT_TRUE(cascade.Design(cutoff, order, attenuation));
    return cascade;
}

// 2 tan(pi wc) / (10^(A/10) - 1)^(1/(2n)), written out here as an independent oracle.
double PrototypeRadius(double cutoff, int order, double attenuation) {
    // Worked example: order 2 at 10 dB gives e = 9^(1/4) = 1.732, and with tan(pi * 0.05) =
    // 0.15838 the radius is 0.31677 / 1.732 = 0.1829.
    const double e = std::pow(std::pow(10.0, attenuation / 10.0) - 1.0, 1.0 / (2.0 * order));
    return 2.0 * std::tan(std::numbers::pi * cutoff) / e;
}

TEST(ButterworthCascade, MeetsTheExampleDesign) {
    // 50 Hz at 1000 Hz, order 2, 10 dB down at the cut-off.
    const CButterworthCascade cascade = Designed(50.0 / 1000.0, 2, 10.0);
    EXPECT_NEAR(cascade.Magnitude(0.0f), 1.0f, 1e-6);
    EXPECT_NEAR(cascade.Magnitude(0.5f), 0.0f, 1e-7);
    // 10 dB down is a magnitude of 10^(-0.5) = 0.316228.
    EXPECT_NEAR(cascade.Magnitude(0.05f), std::pow(10.0, -10.0 / 20.0), 1e-6);
    EXPECT_EQ(cascade.Order(), 2);
    EXPECT_EQ(cascade.Sections().size(), 1u);
    EXPECT_EQ(cascade.FirstOrder(), nullptr);
}

TEST(ButterworthCascade, IsUnityAtZeroFrequencyAttenuatedAtTheCutoffAndFallsMonotonically) {
    struct Case {
        double cutoff;
        int order;
        double attenuation;
    };
    // 3.0103 dB is 10 log10(2), so e is 1 and the radius reduces to 2 tan(pi wc), the half-power
    // cutoff.
    const Case cases[] = {{0.05, 1, 3.0103}, {0.1, 3, 3.0},  {0.2, 4, 1.0},  {0.02, 5, 6.0},
                          {0.25, 6, 20.0},   {0.1, 7, 3.0},  {0.3, 8, 0.5},  {0.15, 11, 10.0},
                          {0.12, 16, 3.0},   {0.45, 2, 3.0}, {0.002, 1, 3.0},
                          {0.3, 65, 3.0},    {0.3, 100, 3.0}};  // any order, not only the usual
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cutoff " << c.cutoff << " order " << c.order);
        const CButterworthCascade cascade = Designed(c.cutoff, c.order, c.attenuation);
        EXPECT_NEAR(cascade.Magnitude(0.0f), 1.0, 1e-5);
        const double atCutoff = std::pow(10.0, -c.attenuation / 20.0);
        // Relative tolerance plus a floor: at 20 dB the target is 0.1 and the allowed error is
        // 2e-6 + 1e-6 = 3e-6.
        EXPECT_NEAR(cascade.Magnitude(static_cast<float>(c.cutoff)), atCutoff, 2e-5 * atCutoff + 1e-6);
        float previous = cascade.Magnitude(0.0f);
        // Steps from 0 up to exactly 0.5 at i = 999, so the final magnitude is taken at the
        // Nyquist frequency.
        for (int i = 1; i < 1000; ++i) {
            const float m = cascade.Magnitude(static_cast<float>(i / 999.0 * 0.5));
            ASSERT_LE(m, previous + 1e-5f) << i;  // float rounding in the pass band
            previous = m;
        }
        EXPECT_NEAR(previous, 0.0f, 1e-6);
    }
}

TEST(ButterworthCascade, HasHalfTheOrderInBiquadsAndAFirstOrderSectionForOddOrders) {
    // Order 7 must give 3 biquads and a first-order section; order 0 gives neither.
    for (int order : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 64, 65, 101}) {
        const CButterworthCascade cascade = Designed(0.1, order, 3.0);
        EXPECT_EQ(cascade.Sections().size(), static_cast<std::size_t>(order / 2)) << order;
        EXPECT_EQ(cascade.FirstOrder() != nullptr, order % 2 == 1) << order;
    }
    // Order 3: the real pole Omega0 maps to c = (2 - Omega0) / (2 + Omega0).
    const CButterworthCascade third = Designed(0.05, 3, 10.0);
    const double omega0 = PrototypeRadius(0.05, 3, 10.0);
    ASSERT_NE(third.FirstOrder(), nullptr);
    EXPECT_NEAR(third.FirstOrder()->c, (2.0 - omega0) / (2.0 + omega0), 1e-15);
    // The first-order section's own gain at zero frequency is 2 / (1 - c), so multiplying by (1 -
    // c) / 2 must give 1.
    EXPECT_NEAR(third.FirstOrder()->Magnitude(0.0f) * (1.0 - third.FirstOrder()->c) * 0.5, 1.0, 1e-6);
}

TEST(ButterworthCascade, SectionsHoldTheBilinearImagesOfThePrototypePoles) {
    // Order 2: one analog pole pair Omega0 e^(-+j pi/4); q = (2 + p) / (2 - p).
    const CButterworthCascade cascade = Designed(0.05, 2, 10.0);
    const std::complex<double> p = std::polar(PrototypeRadius(0.05, 2, 10.0), -std::numbers::pi / 4);
    // Bilinear map with a unit sample period, taken from the prototype pole at angle -pi/4.
    const std::complex<double> q = (2.0 + p) / (2.0 - p);
    const CBiquadSection& s = cascade.Sections()[0];
    // With a1 = -2 Re(q) / |q|^2 and a2 = 1 / |q|^2, the denominator's roots are 1 / q and its
    // conjugate.
    EXPECT_FLOAT_EQ(s.a1, static_cast<float>(-2.0 * q.real() / std::norm(q)));
    EXPECT_FLOAT_EQ(s.a2, static_cast<float>(1.0 / std::norm(q)));
    EXPECT_EQ(s.b0, 1.0f);
    EXPECT_EQ(s.b1, 2.0f);
    EXPECT_EQ(s.b2, 1.0f);
    // This equals (1 + a1 + a2) / (b0 + b1 + b2), the factor that makes the response 1 at zero
    // frequency.
    EXPECT_NEAR(cascade.Gain(), (std::norm(q) - 2.0 * q.real() + 1.0) / (4.0 * std::norm(q)), 1e-15);
}

TEST(ButterworthCascade, ResponsesMatchTheProductOfTheSectionTransferFunctions) {
    for (int order : {3, 4, 7}) {
        SCOPED_TRACE(order);
        ExpectResponsesMatchSections(Designed(0.13, order, 3.0), {0.01, 0.1, 0.13, 0.2, 0.35});
    }
}

TEST(ButterworthCascade, PassesTheWarmUpThroughThenFiltersAndScalesByGain) {
    struct Case {
        int order;
        // Order 3: S = 2, so 4^3 - 1 = 63 samples pass unchanged.
        int passed;  // 4^(S+1) - 1, S = (order + 1) / 2
    };
    const std::vector<float> input = Noise(400);
    for (const Case c : {Case{1, 15}, Case{2, 15}, Case{3, 63}, Case{4, 63}, Case{5, 255}, Case{6, 255}}) {
        SCOPED_TRACE(c.order);
        EXPECT_EQ(CButterworthCascade::WarmUpSamples(c.order), static_cast<std::uint32_t>(c.passed));
        CButterworthCascade cascade = Designed(0.1, c.order, 3.0);
        SectionTwin twin(cascade.Sections(), cascade.FirstOrder(), cascade.Gain());
        for (int i = 0; i < static_cast<int>(input.size()); ++i) {
            // The twin filters every sample, so exact equality from the first warm sample means
            // the sections keep running on the input during the warm-up.
            const float expected = twin.Process(input[i]);
            const float out = cascade.Process(input[i]);
            if (i < c.passed) {
                ASSERT_EQ(out, input[i]) << i;
                ASSERT_FALSE(cascade.IsWarm()) << i;
            } else {
                ASSERT_EQ(out, expected) << i;
                ASSERT_TRUE(cascade.IsWarm()) << i;
            }
        }
    }
}

TEST(ButterworthCascade, EveryDesignRestartsTheWarmUpFromRest) {
    CButterworthCascade cascade = Designed(0.1, 2, 3.0);
    for (float x : Noise(100)) cascade.Process(x);
    ASSERT_TRUE(cascade.IsWarm());
    // A new design while warm must clear the warm flag.
    ASSERT_TRUE(cascade.Design(0.2, 2, 3.0));
    EXPECT_FALSE(cascade.IsWarm());
    const CButterworthCascade fresh = Designed(0.2, 2, 3.0);
    CButterworthCascade freshRun = fresh;
    // Matching a fresh copy sample for sample shows the section states are zeroed as well as the
    // counter.
    for (float x : Noise(40, 3)) EXPECT_EQ(cascade.Process(x), freshRun.Process(x));
    EXPECT_EQ(cascade.Sections()[0].y0, freshRun.Sections()[0].y0);
}

TEST(ButterworthCascade, FollowsTheDifferenceEquationsInDouble) {
    for (int order : {2, 4, 5, 8}) {
        SCOPED_TRACE(order);
        // A double-precision run of the same equations over 3000 samples must agree within 2e-5.
        ExpectFollowsDoubleReference(Designed(0.15, order, 3.0), Noise(3000), 2e-5);
    }
}

TEST(ButterworthCascade, CopiesCarryDesignAndStateAlike) {
    ExpectCopiesRunAlike(Designed(0.1, 5, 3.0), Designed(0.3, 2, 1.0), Noise(600), 300);
}

TEST(ButterworthCascade, OrderZeroPassesSamplesUnchanged) {
    CButterworthCascade cascade = Designed(0.1, 0, 3.0);
    ExpectPassThrough(cascade, Noise(50));
}

TEST(ButterworthCascade, RefusesBadDesignsAndLeavesAPassThrough) {
    const std::vector<float> input = Noise(100);
    for (const BadDesign& c : BadDesigns()) {
        SCOPED_TRACE(c.what);
        CButterworthCascade cascade = Designed(0.1, 3, 3.0);
        for (float x : input) cascade.Process(x);
        // The cascade has been running before the refused design, so the pass-through check shows
        // no earlier design or state survives.
        EXPECT_FALSE(cascade.Design(c.cutoff, c.order, c.decibels));
        ExpectPassThrough(cascade, input);
    }
}

TEST(ButterworthCascade, AcceptsTheEdgesOfTheCutoffRange) {
    // Cutoff 0 makes the prototype radius 0 and cutoff 0.5 makes tan(pi / 2) enormous; gain and
    // output must still be finite.
    for (double cutoff : {0.0, 0.5}) {
        for (int order : {1, 2, 3, 64}) {
            SCOPED_TRACE(testing::Message() << cutoff << " " << order);
            CButterworthCascade cascade = Designed(cutoff, order, 3.0);
            EXPECT_TRUE(std::isfinite(cascade.Gain()));
            for (float x : Noise(300)) ASSERT_TRUE(std::isfinite(cascade.Process(x)));
        }
    }
}

TEST(ButterworthCascade, WarmUpEndsForEveryOrderAndItsCounterNeverWraps) {
    constexpr std::uint32_t kLast = std::numeric_limits<std::uint32_t>::max();
    // From order 29 on, 4^(S+1) is 2^32 or more: the warm-up ends when the counter is full.
    for (int order : {29, 30, 64}) {
        SCOPED_TRACE(order);
        CButterworthCascade cascade = Designed(0.2, order, 3.0);
        // From 2^32 - 3 one more sample passes unchanged and the next is filtered, so the counter
        // ends at 2^32 - 1 without wrapping.
        CButterworthWarmUpProbe::SetSampleCount(cascade, kLast - 2);
        EXPECT_EQ(cascade.Process(0.5f), 0.5f);
        EXPECT_FALSE(cascade.IsWarm());
        EXPECT_NE(cascade.Process(0.5f), 0.5f);
        EXPECT_TRUE(cascade.IsWarm());
    }
    // Order 27 (S = 14) still has its exact 4^15 samples.
    CButterworthCascade below = Designed(0.2, 27, 3.0);
    // The counter starts one sample before the last passed index, 2^30 - 1, so the second sample
    // is the first one filtered.
    CButterworthWarmUpProbe::SetSampleCount(below, (std::uint32_t{1} << 30) - 2);
    EXPECT_EQ(below.Process(0.5f), 0.5f);
    EXPECT_NE(below.Process(0.5f), 0.5f);
    // Once warm the counter stands still.
    for (int i = 0; i < 10; ++i) below.Process(0.5f);
    // The counter stopped at 2^30 although ten more samples were processed.
    EXPECT_EQ(CButterworthWarmUpProbe::SampleCount(below), std::uint32_t{1} << 30);
}

}  // namespace
}  // namespace filters::iir::test
