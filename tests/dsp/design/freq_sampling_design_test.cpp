/*
 * Tests the frequency-sampling design. Desired values are sampled at k / N into Amplitudes with
 * mirrored upper indices, paired with Phases, and combined into complex Samples that must be
 * conjugate-symmetric, so that the inverse transform yields real, symmetric taps. Known designs,
 * refusals, the default Variant and Clear are checked.
 */
#include "dsp/design/freq_sampling_design.h"

#include <gtest/gtest.h>

#include <complex>
#include <string>
#include <vector>

namespace {

const std::vector<double> kEdges = {0.0, 0.1, 0.15, 0.5};  // 0-100 / 150-500 Hz at fs = 1000

TEST(FreqSamplingDesign, GivesTheKnownCoefficients) {
    struct Case {
        std::string name;
        std::vector<double> edges;
        std::vector<double> desired;
        std::vector<double> amplitudes;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"low-pass N=5", kEdges, {1.0, 0.0}, {1, 0, 0, 0, 0}, {0.2, 0.2, 0.2, 0.2, 0.2}},
        {"high-pass N=5", kEdges, {0.0, 1.0}, {0, 1, 1, 1, 1}, {-0.2, -0.2, 0.8, -0.2, -0.2}},
        // The sample at 2/7 falls in the transition 0.2 .. 0.3 and takes 0.142857.
        {"low-pass N=7",
         {0.0, 0.2, 0.3, 0.5},
         {1.0, 0.0},
         {1, 1, 1.0 / 7, 0, 0, 1.0 / 7, 1},
         {-0.089114, 0.042505, 0.311915, 0.469388, 0.311915, 0.042505, -0.089114}},
    };
    for (const Case& c : cases) {
        CFreqSamplingDesign engine;
        std::vector<double> h;
        ASSERT_TRUE(engine.Design(static_cast<int>(c.expected.size()), 2, c.edges, c.desired, h))
            << c.name;
        ASSERT_EQ(h.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < h.size(); ++i) {
            EXPECT_NEAR(engine.Amplitudes[i], c.amplitudes[i], 1e-15)
                << c.name << " A[" << i << "]";
            EXPECT_NEAR(h[i], c.expected[i], 5e-7) << c.name << " h[" << i << "]";
        }
    }
}

TEST(FreqSamplingDesign, SamplesAreConjugateSymmetricAndTheResponseSymmetric) {
    CFreqSamplingDesign engine;
    std::vector<double> h;
    ASSERT_TRUE(engine.Design(31, 3, {0.0, 0.1, 0.15, 0.25, 0.3, 0.5}, {0.0, 1.0, 0.2}, h));
    ASSERT_EQ(h.size(), 31u);
    ASSERT_EQ(engine.Samples.size(), 31u);
    // A zero phase at k = 0 keeps the DC sample real.
    EXPECT_EQ(engine.Phases[0], 0.0);
    for (int k = 1; k < 31; ++k) {
        EXPECT_EQ(engine.Amplitudes[k], engine.Amplitudes[31 - k]) << k;
        EXPECT_EQ(engine.Phases[k], -engine.Phases[31 - k]) << k;
        EXPECT_EQ(engine.Samples[k], std::conj(engine.Samples[31 - k])) << k;
    }
    // The inverse transform rounds, so the symmetry of the taps is only checked to within 1e-14.
    for (int n = 0; n < 31; ++n) EXPECT_NEAR(h[n], h[30 - n], 1e-14) << n;
    EXPECT_EQ(engine.Result, h);
}

TEST(FreqSamplingDesign, RefusesWhatDoesNotValidate) {
    CFreqSamplingDesign engine;
    std::vector<double> h{9.0};
    EXPECT_FALSE(engine.Design(6, 2, kEdges, {1.0, 0.0}, h));
    EXPECT_FALSE(engine.Design(5, 1, {0.0, 0.5}, {1.0}, h));
    // The equal edges 0.1 and 0.1 form a transition of zero width, and this is refused alongside
    // the even tap count and the single band.
    EXPECT_FALSE(engine.Design(5, 2, {0.0, 0.1, 0.1, 0.5}, {1.0, 0.0}, h));
    EXPECT_EQ(h, std::vector<double>{9.0});
}

TEST(FreqSamplingDesign, StartsWithSchemeOneAndClearEmptiesItsVectors) {
    CFreqSamplingDesign engine;
    // Variant is 1 from construction, before any Design call.
    EXPECT_EQ(engine.Variant, 1);
    std::vector<double> h;
    ASSERT_TRUE(engine.Design(5, 2, kEdges, {1.0, 0.0}, h));
    engine.Clear();
    EXPECT_EQ(engine.Taps, 0);
    EXPECT_TRUE(engine.Amplitudes.empty());
    EXPECT_TRUE(engine.Phases.empty());
    EXPECT_TRUE(engine.Samples.empty());
    EXPECT_TRUE(engine.Result.empty());
}

}  // namespace
