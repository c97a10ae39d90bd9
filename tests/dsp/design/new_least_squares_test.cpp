#include <gtest/gtest.h>

#include <vector>

#include "dsp/design/least_squares_reference.h"
#include "dsp/design/least_squares_test_support.h"
#include "dsp/design/new_least_squares.h"
#include "dsp/design/symmetric_fir_filter.h"

namespace filters::lsq::test {
namespace {

// Bands edges[2b] .. edges[2b + 1] in Hz, transitions between them.
using BandSpec = BandLayout;

bool Design(CSymmetricFIRFilter& filter, int taps, const BandSpec& s) {
    return test::Design(filter, &CSymmetricFIRFilter::InitByNewLMS, taps, s);
}

const BandSpec kLowPass{1000.0, {0, 100, 150, 500}, {1, 0}, {1, 1}};
const BandSpec kWeightedBandPass{8000.0, {0, 500, 900, 2000, 2600, 4000}, {0, 1, 0}, {5, 1, 20}};
const BandSpec kHighPass{48000.0, {0, 6000, 9000, 24000}, {0, 1}, {0.5, 2}};

TEST(NewLeastSquaresSolver, DesiredValueRunsLinearlyAcrossTransitions) {
    // Bands 0 .. 0.2 and 0.3 .. 0.5, desired 1 and 0, weights 2 and 4.
    CNewLeastSquaresSolver solver;
    std::vector<double> h;
    ASSERT_TRUE(solver.Solve(3, 2, {0.0, 0.2, 0.3, 0.5}, {1.0, 0.0}, {2.0, 4.0},
                             BuildNormalEquations, h));
    struct Point {
        double f;
        double desired;
        double weight;
    };
    const Point points[] = {
        {0.0, 1.0, 2.0},  {0.1, 1.0, 2.0},   {0.2, 1.0, 2.0},  // the band's value on its edge
        {0.25, 0.5, 3.0},                                      // middle of the transition
        {0.3, 0.0, 4.0},  {0.4, 0.0, 4.0},   {0.5, 0.0, 4.0},  // next band's value at its edge
    };
    for (const Point& p : points) {
        double desired = -1.0;
        double weight = -1.0;
        ASSERT_TRUE(solver.DesiredAt(p.f, desired)) << p.f;
        ASSERT_TRUE(solver.WeightAt(p.f, weight)) << p.f;
        EXPECT_NEAR(desired, p.desired, 1e-15) << p.f;
        EXPECT_NEAR(weight, p.weight, 1e-14) << p.f;
    }
    double value = 7.0;
    EXPECT_FALSE(solver.DesiredAt(-0.001, value));
    EXPECT_FALSE(solver.WeightAt(0.5001, value));
    EXPECT_EQ(value, 7.0);
}

// On the edge between a transition and the band above it the transition, the lower segment,
// gives the value: its interpolation at its upper end, which here misses the band's value by one
// unit in the last place.
TEST(NewLeastSquaresSolver, AnEdgeTakesTheValueOfTheSegmentBelowIt) {
    CNewLeastSquaresSolver solver;
    std::vector<double> h;
    ASSERT_TRUE(solver.Solve(3, 2, {0.0, 0.1, 0.3, 0.5}, {1.0, 0.3}, {1.0, 0.3},
                             BuildNormalEquations, h));
    const double atUpperEnd = (0.3 - 0.1) * (0.3 - 1.0) / (0.3 - 0.1) + 1.0;
    ASSERT_NE(atUpperEnd, 0.3);  // the case tells the two segments apart
    double desired = 0.0;
    double weight = 0.0;
    ASSERT_TRUE(solver.DesiredAt(0.3, desired));
    ASSERT_TRUE(solver.WeightAt(0.3, weight));
    EXPECT_EQ(desired, atUpperEnd);
    EXPECT_EQ(weight, atUpperEnd);
}

// A refused layout stays in the solver; its short tables must not be read past their ends.
TEST(NewLeastSquaresSolver, ALayoutWithTooFewValuesAnswersNothing) {
    CNewLeastSquaresSolver solver;
    std::vector<double> h{42.0};
    EXPECT_FALSE(solver.Solve(3, 2, {0.0, 0.2, 0.3, 0.5}, {1.0}, {1.0}, BuildNormalEquations, h));
    EXPECT_EQ(h, std::vector<double>{42.0});
    for (const double f : {0.1, 0.25, 0.4}) {
        double value = 7.0;
        EXPECT_FALSE(solver.DesiredAt(f, value)) << f;
        EXPECT_FALSE(solver.WeightAt(f, value)) << f;
        EXPECT_EQ(value, 7.0) << f;
    }
}

TEST(InitByNewLMS, LowPassMeetsItsBands) {
    CSymmetricFIRFilter filter;
    ASSERT_TRUE(Design(filter, 31, kLowPass));
    const std::vector<double> h = CoefficientsOf(filter);
    ASSERT_EQ(h.size(), 31u);
    for (std::size_t i = 0; i < h.size(); ++i) EXPECT_EQ(h[i], h[h.size() - 1 - i]) << i;
    EXPECT_LT(WorstError(filter, 0.0, 0.1, 1.0), 0.06);
    EXPECT_LT(WorstError(filter, 0.15, 0.5, 0.0), 0.06);  // -24 dB
}

// The tabulated normal equations give exactly the coefficients of the direct integrals.
TEST(InitByNewLMS, EqualsTheDirectIntegralsBitForBit) {
    for (const BandSpec* layout : {&kLowPass, &kWeightedBandPass, &kHighPass}) {
        for (int taps : {3, 7, 15, 31}) {
            SCOPED_TRACE(testing::Message() << "rate " << layout->rate << ", taps " << taps);
            ExpectEqualsReference(&CSymmetricFIRFilter::InitByNewLMS, ReferenceDesignByBands,
                                  taps, *layout);
        }
    }
}

TEST(InitByNewLMS, AcceptsAnyDesiredValuesAndWeights) {
    CSymmetricFIRFilter filter;
    EXPECT_TRUE(Design(filter, 9, {1000.0, {0, 100, 150, 500}, {1, 1}, {1, 1}}));
    EXPECT_TRUE(Design(filter, 9, {1000.0, {0, 100, 150, 500}, {-1, 2}, {1, 0}}));
    EXPECT_TRUE(Design(filter, 9, {1000.0, {0, 100, 150, 500}, {1, 0}, {-1, -2}}));
}

// The longest design the integration grid determines is accepted; one tap pair more is refused
// (a row of the table below) before any work.
TEST(InitByNewLMS, DesignsAtTheTapLimit) {
    CSymmetricFIRFilter filter;
    ASSERT_TRUE(Design(filter, kMaxLeastSquaresTaps, kLowPass));
    EXPECT_EQ(filter.GetTapCount(), kMaxLeastSquaresTaps);
}

TEST(InitByNewLMS, RefusalsLeaveTheFilterUntouched) {
    const Refusal refusals[] = {
        {"one tap", 1, kLowPass},
        {"even taps", 8, kLowPass},
        {"negative taps", -3, kLowPass},
        {"one band over the whole axis", 7, {1000.0, {0, 500}, {1}, {1}}},
        {"no band", 7, {1000.0, {}, {}, {}}},
        {"null edges", 7, kLowPass, true},
        {"null desired", 7, kLowPass, false, true},
        {"null weights", 7, kLowPass, false, false, true},
        {"first edge above 0", 7, {1000.0, {1, 100, 150, 500}, {1, 0}, {1, 1}}},
        {"last edge below half the rate", 7, {1000.0, {0, 100, 150, 499.999}, {1, 0}, {1, 1}}},
        {"last edge above half the rate", 7, {1000.0, {0, 100, 150, 500.001}, {1, 0}, {1, 1}}},
        {"transition of zero width", 7, {1000.0, {0, 100, 100, 500}, {1, 0}, {1, 1}}},
        {"band of zero width", 7, {1000.0, {0, 0, 150, 500}, {1, 0}, {1, 1}}},
        {"falling edges", 7, {1000.0, {0, 200, 150, 500}, {1, 0}, {1, 1}}},
        {"zero rate", 7, {0.0, {0, 100, 150, 500}, {1, 0}, {1, 1}}},
        {"zero weights: singular", 7, {1000.0, {0, 100, 150, 500}, {1, 0}, {0, 0}}},
        {"NaN rate", 7, {kNaN, {0, 100, 150, 500}, {1, 0}, {1, 1}}},
        {"NaN edge", 7, {1000.0, {0, kNaN, 150, 500}, {1, 0}, {1, 1}}},
        {"NaN desired", 7, {1000.0, {0, 100, 150, 500}, {kNaN, 0}, {1, 1}}},
        {"infinite desired", 7, {1000.0, {0, 100, 150, 500}, {1, kInf}, {1, 1}}},
        {"infinite weight", 7, {1000.0, {0, 100, 150, 500}, {1, 0}, {1, -kInf}}},
        {"one past the tap limit", kMaxLeastSquaresTaps + 2, kLowPass},
        {"beyond the working memory", 40001, kLowPass},
        {"largest odd int", 2147483647, kLowPass},
    };
    for (const Refusal& r : refusals) {
        ExpectRefusedAndUntouched(&CSymmetricFIRFilter::InitByNewLMS, kLowPass, r);
    }
}

}  // namespace
}  // namespace filters::lsq::test
