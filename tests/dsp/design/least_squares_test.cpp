#include <gtest/gtest.h>

#include <limits>
#include <thread>
#include <vector>

#include "dsp/design/least_squares_reference.h"
#include "dsp/design/least_squares_test_support.h"
#include "dsp/design/symmetric_fir_filter.h"

namespace filters::lsq::test {
namespace {

// Contiguous intervals: edges[k] .. edges[k + 1] in Hz.
using IntervalSpec = BandLayout;

bool Design(CSymmetricFIRFilter& filter, int taps, const IntervalSpec& s) {
    return test::Design(filter, &CSymmetricFIRFilter::InitByLMS, taps, s);
}

const IntervalSpec kLowPass{1000.0, {0, 100, 150, 500}, {1, 0.5, 0}, {1, 0.01, 10}};
const IntervalSpec kLowPassNoTransition{1000.0, {0, 100, 100, 500}, {1, 0.5, 0}, {1, 1, 1}};
const IntervalSpec kBandPassFreeBelow{8000.0, {300, 1000, 2500, 3400}, {0, 1, 0}, {2, 1, 3}};
const IntervalSpec kWholeAxis{1000.0, {0, 500}, {1}, {1}};

TEST(InitByLMS, ThreeTapsHaveTheSymmetricCosineForm) {
    CSymmetricFIRFilter filter;
    ASSERT_TRUE(Design(filter, 3, kLowPass));
    const std::vector<double> h = CoefficientsOf(filter);
    ASSERT_EQ(h.size(), 3u);
    EXPECT_EQ(h[0], h[2]);
    // (a1/2, a0, a1/2): a low-pass leans on cos(2πf), so a1 > 0; a0 lifts the pass band.
    EXPECT_GT(h[1], 0.0);
    EXPECT_GT(h[0], 0.0);
}

// On the trapezoid grid the cosines up to order M are orthogonal over 0 .. 0.5, and the point
// f = 0.5, which lies at the last edge and so does not count, removes the same rank-one term from
// both sides of the equations: the solution is an impulse but for rounding.
TEST(InitByLMS, TheWholeAxisAtOneIsAnImpulse) {
    CSymmetricFIRFilter filter;
    ASSERT_TRUE(Design(filter, 11, kWholeAxis));
    const std::vector<double> h = CoefficientsOf(filter);
    ASSERT_EQ(h.size(), 11u);
    for (std::size_t i = 0; i < h.size(); ++i) EXPECT_NEAR(h[i], i == 5 ? 1.0 : 0.0, 1e-12) << i;
}

// Interval k holds edge k <= f < edge k + 1; the first holding interval wins, so an empty interval
// never does, and nothing holds the last edge or what lies outside.
TEST(IntervalProblem, AFrequencyBelongsToTheIntervalItOpens) {
    const double desired[] = {1.0, 2.0, 3.0};
    const double weights[] = {4.0, 5.0, 6.0};
    IntervalProblem problem;
    problem.intervals = 3;
    problem.edges = {0.1, 0.2, 0.2, 0.4};
    problem.desired = desired;
    problem.weights = weights;
    struct Point {
        double f;
        int interval;  // -1: none
    };
    const Point points[] = {{0.05, -1}, {0.1, 0}, {0.15, 0}, {0.2, 2},
                            {0.3, 2},   {0.4, -1}, {0.45, -1}};
    for (const Point& p : points) {
        double weight = -1.0;
        double value = -1.0;
        ASSERT_EQ(problem.At(p.f, weight, value), p.interval >= 0) << p.f;
        EXPECT_EQ(weight, p.interval >= 0 ? weights[p.interval] : -1.0) << p.f;
        EXPECT_EQ(value, p.interval >= 0 ? desired[p.interval] : -1.0) << p.f;
    }
}

// Only the edges in Hz are held to rate / 2. Half of three times the smallest subnormal rounds up
// to twice it, so the last edge passes there and normalises to 2/3: the design is then the whole
// axis with f = 0.5 counted, an impulse.
TEST(InitByLMS, AcceptsALastEdgeThatPassesInHertzButNormalisesAbove0p5) {
    const double unit = std::numeric_limits<double>::denorm_min();
    ASSERT_EQ(3.0 * unit / 2.0, 2.0 * unit);
    CSymmetricFIRFilter filter;
    ASSERT_TRUE(Design(filter, 7, {3.0 * unit, {0.0, 2.0 * unit}, {1}, {1}}));
    const std::vector<double> h = CoefficientsOf(filter);
    for (std::size_t i = 0; i < h.size(); ++i) EXPECT_NEAR(h[i], i == 3 ? 1.0 : 0.0, 1e-12) << i;
}

TEST(InitByLMS, LowPassIsSymmetricAndMeetsItsIntervals) {
    CSymmetricFIRFilter filter;
    ASSERT_TRUE(Design(filter, 31, kLowPass));  // stop band weighted 10 times the pass band
    const std::vector<double> h = CoefficientsOf(filter);
    for (std::size_t i = 0; i < h.size(); ++i) EXPECT_EQ(h[i], h[h.size() - 1 - i]) << i;
    EXPECT_LT(WorstError(filter, 0.0, 0.1, 1.0), 0.1);
    EXPECT_LT(WorstError(filter, 0.15, 0.5, 0.0), 0.04);
}

TEST(InitByLMS, AcceptsTheLastEdgeAtHalfTheRateAndEqualNeighbouringEdges) {
    CSymmetricFIRFilter filter;
    EXPECT_TRUE(Design(filter, 7, kWholeAxis));
    EXPECT_TRUE(Design(filter, 7, kLowPassNoTransition));  // 100 .. 100 is an empty interval
    EXPECT_TRUE(Design(filter, 7, kBandPassFreeBelow));    // nothing wanted below 300 Hz
    EXPECT_EQ(filter.GetTapCount(), 7);
}

// The tabulated normal equations give exactly the coefficients of the direct integrals.
TEST(InitByLMS, EqualsTheDirectIntegralsBitForBit) {
    for (const IntervalSpec* layout :
         {&kLowPass, &kLowPassNoTransition, &kBandPassFreeBelow, &kWholeAxis}) {
        for (int taps : {3, 7, 15, 31}) {
            SCOPED_TRACE(testing::Message() << "edges " << layout->edges[1] << ", taps " << taps);
            ExpectEqualsReference(&CSymmetricFIRFilter::InitByLMS, ReferenceDesignByIntervals,
                                  taps, *layout);
        }
    }
}

TEST(InitByLMS, ConcurrentDesignsEqualSerialOnes) {
    const int taps = 63;
    CSymmetricFIRFilter serialA, serialB;
    ASSERT_TRUE(Design(serialA, taps, kLowPass));
    ASSERT_TRUE(Design(serialB, taps, kBandPassFreeBelow));

    CSymmetricFIRFilter parallelA, parallelB;
    bool doneA = false, doneB = false;
    std::thread a([&] {
        for (int round = 0; round < 3; ++round) doneA = Design(parallelA, taps, kLowPass);
    });
    std::thread b([&] {
        for (int round = 0; round < 3; ++round) doneB = Design(parallelB, taps, kBandPassFreeBelow);
    });
    a.join();
    b.join();
    ASSERT_TRUE(doneA);
    ASSERT_TRUE(doneB);
    EXPECT_EQ(CoefficientsOf(parallelA), CoefficientsOf(serialA));
    EXPECT_EQ(CoefficientsOf(parallelB), CoefficientsOf(serialB));
}

TEST(InitByLMS, DesignsAtTheTapLimit) {
    CSymmetricFIRFilter filter;
    ASSERT_TRUE(Design(filter, kMaxLeastSquaresTaps, kLowPass));
    EXPECT_EQ(filter.GetTapCount(), kMaxLeastSquaresTaps);
}

TEST(InitByLMS, RefusalsLeaveTheFilterUntouched) {
    const Refusal refusals[] = {
        {"one tap", 1, kLowPass},
        {"even taps", 8, kLowPass},
        {"negative taps", -3, kLowPass},
        {"zero rate", 7, {0.0, {0, 100, 150, 500}, {1, 0.5, 0}, {1, 1, 1}}},
        {"negative rate", 7, {-1000.0, {0, -100, -150, -500}, {1, 0.5, 0}, {1, 1, 1}}},
        {"no interval", 7, {1000.0, {0}, {}, {}}},
        {"null edges", 7, kLowPass, true},
        {"null desired", 7, kLowPass, false, true},
        {"null weights", 7, kLowPass, false, false, true},
        {"negative desired", 7, {1000.0, {0, 100, 500}, {1, -0.5}, {1, 1}}},
        {"equal neighbouring desired", 7, {1000.0, {0, 100, 500}, {1, 1}, {1, 1}}},
        {"zero weight", 7, {1000.0, {0, 100, 500}, {1, 0}, {1, 0}}},
        {"negative weight", 7, {1000.0, {0, 500}, {1}, {-1}}},
        {"negative edge", 7, {1000.0, {-1, 500}, {1}, {1}}},
        {"falling edges", 7, {1000.0, {0, 200, 100, 500}, {1, 0.5, 0}, {1, 1, 1}}},
        {"last edge above half the rate", 7, {1000.0, {0, 100, 500.001}, {1, 0}, {1, 1}}},
        {"NaN rate", 7, {kNaN, {0, 100, 500}, {1, 0}, {1, 1}}},
        {"infinite rate", 7, {kInf, {0, 100, 500}, {1, 0}, {1, 1}}},
        {"NaN edge", 7, {1000.0, {0, kNaN, 500}, {1, 0}, {1, 1}}},
        {"NaN desired", 7, {1000.0, {0, 500}, {kNaN}, {1}}},
        {"infinite desired", 7, {1000.0, {0, 100, 500}, {kInf, 0}, {1, 1}}},
        {"infinite weight", 7, {1000.0, {0, 100, 500}, {1, 0}, {kInf, 1}}},
        {"empty intervals only: singular", 7, {1000.0, {100, 100}, {1}, {1}}},
        {"one past the tap limit", kMaxLeastSquaresTaps + 2, kLowPass},
        {"beyond the working memory", 40001, kLowPass},
        {"largest odd int", 2147483647, kLowPass},
    };
    for (const Refusal& r : refusals) {
        ExpectRefusedAndUntouched(&CSymmetricFIRFilter::InitByLMS, kLowPass, r);
    }
}

}  // namespace
}  // namespace filters::lsq::test
