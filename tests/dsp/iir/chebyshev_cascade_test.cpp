/*
 * Checks the Chebyshev cascade in several ways: against a worked order-2 design at cut-off 0.05
 * with 10 dB ripple, against pole positions and transfer functions recomputed in double, and
 * against its warm-up rule. Under that rule, for the first 8S + 7 samples (S = (order + 1) / 2)
 * Process returns its input, and after that it returns the sections' output. Designed builds a
 * cascade, and TwinOf copies its float sections to predict the warm output sample for sample.
 * CChebyshevWarmUpProbe reads and writes the private counter, which survives both a redesign and a
 * refused design.
 */
#include "dsp/iir/chebyshev_cascade.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

#include "dsp/iir/iir_test_reference.h"

// Reaches the warm-up counter, which no caller can move 2^31 samples ahead in a test.
struct CChebyshevWarmUpProbe {
    static void SetWarmUp(CChebyshevCascade& cascade, std::int32_t count, bool warm) {
        cascade.sampleCount = count;
        cascade.warm = warm;
    }
    static std::int32_t SampleCount(const CChebyshevCascade& cascade) { return cascade.sampleCount; }
};

namespace filters::iir::test {
namespace {

// EXPECT rather than ASSERT: a refused design is reported, but the test goes on with the
// pass-through cascade a refusal leaves.
CChebyshevCascade Designed(double cutoff, int order, double ripple) {
    CChebyshevCascade cascade;
    EXPECT_TRUE(cascade.Design(cutoff, order, ripple));
    return cascade;
}

// The twin copies the sections with whatever state they hold, so it predicts the cascade only when
// taken before the first sample or right after a Design.
SectionTwin TwinOf(const CChebyshevCascade& cascade) {
    return SectionTwin(cascade.Sections(), cascade.FirstOrder(), cascade.Gain());
}

TEST(ChebyshevCascade, MeetsTheExampleDesign) {
    // 50 Hz at 1000 Hz, order 2, 10 dB ripple.
    const CChebyshevCascade cascade = Designed(50.0 / 1000.0, 2, 10.0);
    // √3 is 9^(1/4); the order-3 check below uses 9^(1/6), so E falls as the order rises for the
    // same ripple.
    EXPECT_NEAR(cascade.E(), std::sqrt(3.0), 1e-15);
    // The radius is 2 tan(0.05 π) / E: 0.31677 / 1.73205 = 0.18289, the same form the order-3
    // check builds by hand.
    EXPECT_NEAR(AnalogRadius(0.05, cascade.E()), 0.18289, 5e-6);
    // asinh(1 / √3) = 0.54931, divided by the order 2, gives 0.27465.
    EXPECT_NEAR(CChebyshevCascade::PoleSpread(cascade.E(), 2), 0.27465, 5e-6);
    EXPECT_NEAR(CChebyshevCascade::PoleSpread(cascade.E(), 2), std::asinh(1.0 / std::sqrt(3.0)) / 2, 1e-15);

    EXPECT_NEAR(cascade.Magnitude(0.0f), 1.0f, 1e-5);
    EXPECT_NEAR(cascade.Magnitude(0.05f), 0.164, 5e-4);
    EXPECT_NEAR(cascade.Magnitude(0.1f), 0.044, 5e-4);
    // Over 1000 evenly spaced frequencies from 0 to Nyquist (i = 999 lands exactly on 0.5), each
    // magnitude must be strictly below the one before.
    float previous = cascade.Magnitude(0.0f);
    for (int i = 1; i < 1000; ++i) {
        const float m = cascade.Magnitude(static_cast<float>(i / 999.0 * 0.5));
        ASSERT_LT(m, previous) << i;
        previous = m;
    }
    EXPECT_NEAR(previous, 0.0f, 1e-7);
}

TEST(ChebyshevCascade, PlacesThePolesOnTheEllipseOfTheExample) {
    // Order 2: p = Omega (cosh a cos t - j sinh a sin t), t = -pi/4, from the example's values.
    const CChebyshevCascade cascade = Designed(0.05, 2, 10.0);
    const double omega = 0.18288660, a = 0.27465307, t = -std::numbers::pi / 4;
    // The expected coefficients belong to the pole pair 1 / q and its conjugate: a1 = -2 Re(1/q)
    // and a2 = |1/q|^2, since Re(1/q) = Re(q) / |q|^2.
    const std::complex<double> p(omega * std::cosh(a) * std::cos(t), -omega * std::sinh(a) * std::sin(t));
    const std::complex<double> q = (2.0 + p) / (2.0 - p);
    ASSERT_EQ(cascade.Sections().size(), 1u);
    EXPECT_NEAR(cascade.Sections()[0].a1, -2.0 * q.real() / std::norm(q), 1e-6);
    EXPECT_NEAR(cascade.Sections()[0].a2, 1.0 / std::norm(q), 1e-6);

    // Order 3: the real pole Omega cosh(a) maps to c = (2 - p) / (2 + p).
    const CChebyshevCascade third = Designed(0.05, 3, 10.0);
    const double e3 = std::pow(9.0, 1.0 / 6.0);
    const double real = 2.0 * std::tan(std::numbers::pi * 0.05) / e3 * std::cosh(std::asinh(1.0 / e3) / 3.0);
    ASSERT_NE(third.FirstOrder(), nullptr);
    EXPECT_EQ(third.Sections().size(), 1u);
    EXPECT_NEAR(third.FirstOrder()->c, (2.0 - real) / (2.0 + real), 1e-14);
}

TEST(ChebyshevCascade, IsUnityAtZeroFrequencyForEveryOrder) {
    // Order 0 is included; each order splits into order / 2 biquads, plus one first-order section
    // when the order is odd, so 7 gives 3 and one.
    for (int order = 0; order <= 12; ++order) {
        for (double ripple : {0.5, 3.0, 10.0}) {
            const CChebyshevCascade cascade = Designed(0.1, order, ripple);
            EXPECT_NEAR(cascade.Magnitude(0.0f), 1.0, 2e-5) << order << " " << ripple;
            EXPECT_EQ(cascade.Sections().size(), static_cast<std::size_t>(order / 2));
            EXPECT_EQ(cascade.FirstOrder() != nullptr, order % 2 == 1);
        }
    }
}

TEST(ChebyshevCascade, ResponsesMatchTheProductOfTheSectionTransferFunctions) {
    for (int order : {2, 5, 8}) {
        SCOPED_TRACE(order);
        ExpectResponsesMatchSections(Designed(0.12, order, 1.0), {0.01, 0.08, 0.12, 0.2, 0.4});
    }
}

TEST(ChebyshevCascade, WarmsUpOnceInItsLife) {
    struct Case {
        int order;
        int passed;  // 8 S + 7, S = (order + 1) / 2
    };
    const std::vector<float> input = Noise(60);
    // Order 1 gives S = 1 and 15 passed samples, order 3 gives S = 2 and 23, order 6 gives S = 3
    // and 31, so odd and even orders with the same S share a count.
    for (const Case c : {Case{1, 15}, Case{2, 15}, Case{3, 23}, Case{4, 23}, Case{6, 31}}) {
        SCOPED_TRACE(c.order);
        CChebyshevCascade cascade = Designed(0.1, c.order, 1.0);
        SectionTwin twin = TwinOf(cascade);
        // The twin sees every sample from the start, so equality at the first filtered sample
        // shows the cascade's sections ran through the warm-up as well; IsWarm turns true on that
        // same sample.
        for (int i = 0; i < static_cast<int>(input.size()); ++i) {
            const float expected = twin.Process(input[i]);
            const float out = cascade.Process(input[i]);
            ASSERT_EQ(out, i < c.passed ? input[i] : expected) << i;
            ASSERT_EQ(cascade.IsWarm(), i >= c.passed) << i;
        }

        // A second design starts from rest but filters from its very first sample.
        ASSERT_TRUE(cascade.Design(0.2, c.order + 1, 3.0));
        EXPECT_TRUE(cascade.IsWarm());
        SectionTwin redesigned = TwinOf(cascade);
        for (float x : input) ASSERT_EQ(cascade.Process(x), redesigned.Process(x));
    }
}

TEST(ChebyshevCascade, DesignsOrdersBeyondTheUsualOnes) {
    // Order 65 (S = 33): 8 * 33 + 7 samples pass through, then the sections' output.
    CChebyshevCascade cascade = Designed(0.3, 65, 1.0);
    // 65 / 2 = 32 biquads, plus the first-order section of the odd order.
    EXPECT_EQ(cascade.Sections().size(), 32u);
    ASSERT_NE(cascade.FirstOrder(), nullptr);
    EXPECT_NEAR(cascade.Magnitude(0.0f), 1.0, 1e-4);
    ExpectResponsesMatchSections(cascade, {0.05, 0.2, 0.3, 0.4});
    SectionTwin twin = TwinOf(cascade);
    const std::vector<float> input = Noise(400);
    for (int i = 0; i < static_cast<int>(input.size()); ++i) {
        const float expected = twin.Process(input[i]);
        const float out = cascade.Process(input[i]);
        ASSERT_TRUE(std::isfinite(out)) << i;
        ASSERT_EQ(out, i < 271 ? input[i] : expected) << i;
    }
}

TEST(ChebyshevCascade, WarmUpCountsFromConstructionAcrossDesigns) {
    CChebyshevCascade cascade = Designed(0.1, 2, 1.0);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(cascade.Process(0.25f), 0.25f);
    // Order 4 needs 24 samples in all; 10 are counted already.
    ASSERT_TRUE(cascade.Design(0.1, 4, 1.0));
    // 10 + 13 = 23 samples pass, which is 8 * 2 + 7 for order 4, and the 24th is filtered: the
    // counter kept the 10 from the first design.
    for (int i = 0; i < 13; ++i) EXPECT_EQ(cascade.Process(0.25f), 0.25f);
    EXPECT_NE(cascade.Process(0.25f), 0.25f);
    EXPECT_TRUE(cascade.IsWarm());
}

TEST(ChebyshevCascade, FollowsTheDifferenceEquationsInDouble) {
    for (int order : {2, 3, 6}) {
        SCOPED_TRACE(order);
        // The helper compares only samples produced once IsWarm holds; the earlier ones pass
        // through unfiltered.
        ExpectFollowsDoubleReference(Designed(0.15, order, 1.0), Noise(3000), 5e-5);
    }
}

TEST(ChebyshevCascade, CopiesCarryDesignStateAndWarmUpAlike) {
    // Split mid warm-up: the copies must pass the same samples through.
    ExpectCopiesRunAlike(Designed(0.1, 3, 1.0), CChebyshevCascade{}, Noise(200), 10);
}

TEST(ChebyshevCascade, RefusesBadDesignsAndLeavesAPassThrough) {
    const std::vector<float> input = Noise(100);
    for (const BadDesign& c : BadDesigns()) {
        for (int warmUp : {5, 100}) {  // refused mid warm-up and after it
            SCOPED_TRACE(testing::Message() << c.what << " after " << warmUp);
            CChebyshevCascade cascade = Designed(0.1, 3, 1.0);
            for (int i = 0; i < warmUp; ++i) cascade.Process(input[i]);
            const bool wasWarm = cascade.IsWarm();
            EXPECT_FALSE(cascade.Design(c.cutoff, c.order, c.decibels));
            EXPECT_EQ(cascade.IsWarm(), wasWarm);
            // For order 3 the counter stops at 24 = 8 * 2 + 8, so it reads 24 after 100 samples
            // and 5 after 5; the refusal leaves it and the warm flag as they were.
            EXPECT_EQ(CChebyshevWarmUpProbe::SampleCount(cascade), std::min(warmUp, 24));
            EXPECT_EQ(cascade.E(), 0.0);
            ExpectPassThrough(cascade, input);
        }
    }
}

TEST(ChebyshevCascade, WarmUpCounterStopsOnceWarm) {
    constexpr std::int32_t kLast = std::numeric_limits<std::int32_t>::max();
    CChebyshevCascade cascade = Designed(0.1, 64, 1.0);
    // Order 64: 8 * 32 + 8 samples.
    for (int i = 0; i < 263; ++i) ASSERT_EQ(cascade.Process(0.5f), 0.5f);
    EXPECT_NE(cascade.Process(0.5f), 0.5f);
    for (int i = 0; i < 100; ++i) cascade.Process(0.5f);
    // The counter stopped at 264 when the cascade warmed and stayed there over the 100 later
    // samples.
    EXPECT_EQ(CChebyshevWarmUpProbe::SampleCount(cascade), 264);
    // Even a counter at its end would not move (and overflow) while warm.
    CChebyshevWarmUpProbe::SetWarmUp(cascade, kLast, true);
    for (int i = 0; i < 10; ++i) cascade.Process(0.5f);
    EXPECT_EQ(CChebyshevWarmUpProbe::SampleCount(cascade), kLast);
}

}  // namespace
}  // namespace filters::iir::test
