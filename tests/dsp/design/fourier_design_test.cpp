/*
 * Tests the Fourier integral design. Each tap is twice the trapezoid-rule integral, over 0 .. 0.5
 * on a 0.0005 grid, of the desired response times the cosine of 2π(mid - k)f. Known low-pass and
 * high-pass taps are checked, along with the centre tap as the response area, bit-for-bit
 * agreement with an independent term-by-term sum, and symmetry. Refused specifications must leave
 * the caller's vector alone.
 */
#include "dsp/design/fourier_design.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

const std::vector<double> kEdges = {0.0, 0.1, 0.15, 0.5};  // 0-100 / 150-500 Hz at fs = 1000

// The band count is taken from the number of desired values, and every call is expected to
// succeed.
std::vector<double> Design(int taps, const std::vector<double>& edges,
                           const std::vector<double>& desired) {
    CFourierDesign engine;
    std::vector<double> h;
    EXPECT_TRUE(engine.Design(taps, static_cast<int>(desired.size()), edges, desired, h));
    return h;
}

// The coefficient as the method states it, term by term: both ends of every trapezoid evaluated
// afresh, every tap (mirror half included) integrated on its own.
double ReferenceCoefficient(const CFourierDesign& engine, int taps, int k) {
    const int mid = taps / 2;
    // A mirror-half tap folds onto its partner, because only the distance from mid matters. With 5
    // taps, k = 4 folds to 0, giving the cosine of 2 · 2π f.
    const int folded = k > mid ? taps - 1 - k : k;
    auto g = [&](double f) {
        double d = 0.0;
        EXPECT_TRUE(engine.DesiredResponse(f, d));
        // At the centre the cosine factor is 1, so the desired value is returned directly.
        if (folded == mid) return d;
        return d * std::cos(((mid - folded) * 6.283185307179586) * f);
    };
    const double step = 0.5 / 1000;
    double sum = 0.0;
    // The step is 0.0005, and i stops at 998, so the last interval ends at 999 · 0.0005 = 0.4995.
    // The last sliver up to 0.5 is never integrated.
    for (int i = 0; i <= 998; ++i) sum += (g(i * step) + g((i + 1) * step)) * step / 2;
    return 2 * sum;
}

TEST(FourierDesign, GivesTheKnownCoefficients) {
    struct Case {
        std::string name;
        std::vector<double> desired;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {"low-pass N=5", {1.0, 0.0}, {0.156550, 0.224155, 0.25, 0.224155, 0.156550}},
        {"low-pass N=3", {1.0, 0.0}, {0.224155, 0.25, 0.224155}},
        // 0.749, not 0.75: the last 0.0005 below Nyquist is not integrated.
        {"high-pass N=3", {0.0, 1.0}, {-0.223155, 0.749, -0.223155}},
    };
    for (const Case& c : cases) {
        const std::vector<double> h =
            Design(static_cast<int>(c.expected.size()), kEdges, c.desired);
        ASSERT_EQ(h.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < h.size(); ++i)
            EXPECT_NEAR(h[i], c.expected[i], 5e-7) << c.name << " h[" << i << "]";
    }
}

// The area is 0.1 for the pass band plus 0.05 · 1 / 2 for the transition, which is 0.125, and
// twice that is 0.25. The corners 0.1 and 0.15 fall on grid points 200 and 300.
TEST(FourierDesign, CentreTapIsTwiceTheAreaUnderTheDesiredResponse) {
    // The trapezoid rule is exact for a piecewise-linear response whose corners lie on the grid.
    EXPECT_NEAR(Design(31, kEdges, {1.0, 0.0})[15], 2 * (0.1 + 0.025), 1e-14);
}

// EXPECT_EQ demands identical doubles. The third case puts edge 0.2003 off the grid, so rounding
// inside the transitions is exercised too.
TEST(FourierDesign, EqualsTheTermByTermIntegralBitForBitAndIsSymmetric) {
    struct Case {
        int taps;
        std::vector<double> edges;
        std::vector<double> desired;
    };
    const Case cases[] = {
        {31, kEdges, {1.0, 0.0}},
        {21, {0.0, 0.1, 0.15, 0.25, 0.3, 0.5}, {0.0, 1.0, 0.2}},
        {7, {0.0, 0.2003, 0.31, 0.5}, {0.3, 1.7}},
    };
    for (const Case& c : cases) {
        CFourierDesign engine;
        std::vector<double> h;
        ASSERT_TRUE(
            engine.Design(c.taps, static_cast<int>(c.desired.size()), c.edges, c.desired, h));
        ASSERT_EQ(h.size(), static_cast<std::size_t>(c.taps));
        for (int k = 0; k < c.taps; ++k) {
            EXPECT_EQ(h[k], ReferenceCoefficient(engine, c.taps, k))
                << c.taps << " taps, h[" << k << "]";
            EXPECT_EQ(h[k], h[c.taps - 1 - k]) << c.taps << " taps, h[" << k << "]";
        }
    }
}

TEST(FourierDesign, RefusesWhatDoesNotValidate) {
    CFourierDesign engine;
    std::vector<double> h{9.0};
    EXPECT_FALSE(engine.Design(4, 2, kEdges, {1.0, 0.0}, h));
    EXPECT_FALSE(engine.Design(5, 1, {0.0, 0.5}, {1.0}, h));
    // Compute is called directly here and still refuses, which shows that it does not trust the
    // stored layout either.
    EXPECT_FALSE(engine.Compute());  // Design left an invalid band layout behind
    EXPECT_EQ(h, std::vector<double>{9.0});
}

}  // namespace
