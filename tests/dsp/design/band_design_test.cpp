/*
 * Tests the shared band-design base through a subclass whose Compute writes the ramp 0 .. Taps-1
 * and counts its calls, so each test can see whether and when Compute ran. Validate is checked
 * against a valid low-pass and against copies that each break one rule. DesiredResponse is checked
 * for flat bands and linear transitions. Design is checked to store the specification, validate
 * it, and only then compute and copy Result out. Clear is checked to empty every field.
 */
#include "dsp/design/band_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// NaN fails every comparison, so the tests use it to check that a NaN edge or frequency is refused
// rather than slipping through the range checks.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// An engine whose Compute records that it ran and returns a ramp.
class RampDesign : public CBandDesign {
public:
    // Writing a ramp makes the copy into Design's output visible, and computeCalls shows whether
    // Design reached Compute at all.
    bool Compute() override {
        ++computeCalls;
        Result.clear();
        for (int i = 0; i < Taps; ++i) Result.push_back(i);
        return true;
    }
    int computeCalls = 0;
};

// The low-pass of the examples at fs = 1000: pass band 0-100 Hz, stop band 150-500 Hz.
RampDesign LowPass() {
    // Edges are normalised to the sample rate and taken in pairs per band: 100 / 1000 = 0.1 and
    // 150 / 1000 = 0.15, so the axis runs from 0 to 0.5.
    RampDesign d;
    d.Taps = 5;
    d.Bands = 2;
    d.Edges = {0.0, 0.1, 0.15, 0.5};
    d.Desired = {1.0, 0.0};
    return d;
}

TEST(BandDesignValidate, AcceptsACompleteRisingSpecification) {
    EXPECT_TRUE(LowPass().Validate());
    RampDesign bandPass = LowPass();
    bandPass.Bands = 3;
    bandPass.Edges = {0.0, 0.1, 0.15, 0.25, 0.3, 0.5};
    bandPass.Desired = {0.0, 1.0, 0.0};
    EXPECT_TRUE(bandPass.Validate());
}

// Each case starts from the valid low-pass and breaks exactly one rule, so a false result can be
// traced to that rule alone.
TEST(BandDesignValidate, RefusesEachBrokenRule) {
    struct Case {
        std::string name;
        void (*spoil)(RampDesign&);
    };
    const Case cases[] = {
        {"even taps", [](RampDesign& d) { d.Taps = 4; }},
        {"one tap", [](RampDesign& d) { d.Taps = 1; }},
        {"negative odd taps", [](RampDesign& d) { d.Taps = -3; }},
        {"one band",
         [](RampDesign& d) {
             // The edge and desired counts are kept consistent with one band, so only the
             // band-count rule is broken.
             d.Bands = 1;
             d.Edges = {0.0, 0.5};
             d.Desired = {1.0};
         }},
        {"edge count", [](RampDesign& d) { d.Edges.push_back(0.5); }},
        {"desired count", [](RampDesign& d) { d.Desired.pop_back(); }},
        {"first edge above 0", [](RampDesign& d) { d.Edges[0] = 1e-12; }},
        {"last edge short of 0.5", [](RampDesign& d) { d.Edges[3] = 0.499999; }},
        {"equal edges", [](RampDesign& d) { d.Edges[2] = 0.1; }},
        {"falling edges", [](RampDesign& d) { d.Edges[1] = 0.2; }},
        {"NaN edge", [](RampDesign& d) { d.Edges[1] = kNaN; }},
    };
    for (const Case& c : cases) {
        RampDesign d = LowPass();
        c.spoil(d);
        EXPECT_FALSE(d.Validate()) << c.name;
    }
}

// At 0.125, midway between 0.1 (value 1) and 0.15 (value 0), the interpolation gives 0.5. These
// values come out exact, so EXPECT_EQ is used.
TEST(BandDesignDesiredResponse, IsFlatInBandsAndLinearAcrossTransitions) {
    const RampDesign d = LowPass();
    struct Case {
        double f;
        double expected;
    };
    // Exact values: pass band, its edge, the transition's ends and middle, stop band.
    const Case cases[] = {{0.0, 1.0},  {0.05, 1.0}, {0.1, 1.0}, {0.125, 0.5},
                          {0.15, 0.0}, {0.3, 0.0},  {0.5, 0.0}};
    for (const Case& c : cases) {
        // The sentinel -7 proves that a successful call really writes the output.
        double value = -7.0;
        ASSERT_TRUE(d.DesiredResponse(c.f, value)) << c.f;
        EXPECT_EQ(value, c.expected) << c.f;
    }
}

TEST(BandDesignDesiredResponse, WalksSeveralBandsWithTheRightValues) {
    RampDesign d = LowPass();
    d.Bands = 3;
    d.Edges = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5};
    d.Desired = {0.0, 1.0, 0.25};
    const double frequencies[] = {0.05, 0.15, 0.25, 0.35, 0.45};
    // For example, at 0.35 the transition runs from 0.3 (value 1) to 0.4 (value 0.25), giving 1 +
    // (0.25 - 1) * 0.5 = 0.625. Interpolation may round, hence EXPECT_NEAR.
    const double expected[] = {0.0, 0.5, 1.0, 0.625, 0.25};
    for (int i = 0; i < 5; ++i) {
        double value = -7.0;
        ASSERT_TRUE(d.DesiredResponse(frequencies[i], value)) << frequencies[i];
        EXPECT_NEAR(value, expected[i], 1e-15) << frequencies[i];
    }
}

TEST(BandDesignDesiredResponse, RefusesFrequenciesOffTheAxisAndLeavesTheOutput) {
    const RampDesign d = LowPass();
    // The frequencies lie just below 0, just above 0.5, well off the axis, and NaN. Each must be
    // refused without touching the output.
    for (const double f : {-1e-12, 0.5000001, 1.0, kNaN}) {
        double value = -7.0;
        EXPECT_FALSE(d.DesiredResponse(f, value)) << f;
        EXPECT_EQ(value, -7.0) << f;
    }
    // With one desired value short, the layout no longer matches Bands, and DesiredResponse
    // refuses it instead of answering.
    RampDesign mismatched = LowPass();
    mismatched.Desired.pop_back();
    double value = -7.0;
    EXPECT_FALSE(mismatched.DesiredResponse(0.05, value));
    EXPECT_EQ(value, -7.0);
}

TEST(BandDesignDesign, ValidatesComputesAndCopiesTheResult) {
    RampDesign d;
    std::vector<double> result;
    // A default-constructed engine is used, so the fields checked afterwards can only have come
    // from Design.
    ASSERT_TRUE(d.Design(5, 2, {0.0, 0.1, 0.15, 0.5}, {1.0, 0.0}, result));
    EXPECT_EQ(result, (std::vector<double>{0, 1, 2, 3, 4}));
    EXPECT_EQ(d.Taps, 5);
    EXPECT_EQ(d.Bands, 2);
    EXPECT_EQ(d.Edges, (std::vector<double>{0.0, 0.1, 0.15, 0.5}));
    EXPECT_EQ(d.computeCalls, 1);
}

TEST(BandDesignDesign, DoesNotComputeAnInvalidSpecificationAndLeavesTheResult) {
    RampDesign d;
    std::vector<double> result{42.0};
    // Four taps is even, so validation fails before Compute and the caller's vector keeps 42.
    EXPECT_FALSE(d.Design(4, 2, {0.0, 0.1, 0.15, 0.5}, {1.0, 0.0}, result));
    EXPECT_EQ(d.computeCalls, 0);
    EXPECT_EQ(result, std::vector<double>{42.0});
}

TEST(BandDesignClear, EmptiesEverything) {
    RampDesign d = LowPass();
    // Result is made non-empty so that Clear's effect on it can be seen.
    d.Result = {1.0};
    d.Clear();
    EXPECT_EQ(d.Taps, 0);
    EXPECT_EQ(d.Bands, 0);
    EXPECT_TRUE(d.Edges.empty());
    EXPECT_TRUE(d.Desired.empty());
    EXPECT_TRUE(d.Result.empty());
}

}  // namespace
