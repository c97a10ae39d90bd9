#include "dsp/design/remez.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "dsp/design/symmetric_fir_filter.h"

namespace filters::design {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

struct Layout {
    int taps;
    double rate;
    std::vector<double> edges;  // Hz
    std::vector<double> desired;
    std::vector<double> weights;
    int type;
};

// The 31-tap low-pass: pass band 0-100 Hz, stop band 150-500 Hz at 1 kHz.
Layout LowPass(int taps = 31) { return {taps, 1000.0, {0, 100, 150, 500}, {1, 0}, {1, 1}, 1}; }

bool Design(CSymmetricFIRFilter& filter, const Layout& s) {
    return filter.InitByRemez(s.taps, s.rate, static_cast<int>(s.desired.size()), s.edges.data(),
                              s.desired.data(), s.weights.data(), s.type);
}

std::vector<double> Taps(const CFIRFilter& filter) {
    std::vector<double> h(static_cast<std::size_t>(filter.GetTapCount()));
    for (int i = 0; i < filter.GetTapCount(); ++i) h[i] = filter.GetCoefficient(i);
    return h;
}

std::vector<double> Normalised(const Layout& s) {
    std::vector<double> e;
    for (double edge : s.edges) e.push_back(edge / s.rate);
    return e;
}

// The amplitude of a linear-phase response: the zero-phase sum around the middle tap, a cosine
// sum for symmetric taps and a sine sum for antisymmetric ones.
double Amplitude(const std::vector<double>& h, double f, bool antisymmetric) {
    const double middle = (static_cast<double>(h.size()) - 1) / 2.0;
    double sum = 0.0;
    for (std::size_t n = 0; n < h.size(); ++n) {
        const double phase = 2.0 * kPi * f * (static_cast<double>(n) - middle);
        sum += h[n] * (antisymmetric ? std::sin(phase) : std::cos(phase));
    }
    return std::fabs(sum);
}

// Largest |amplitude - target| over [lo, hi], normalised frequencies.
double MaxDeviation(const std::vector<double>& h, double lo, double hi, double target,
                    bool antisymmetric = false) {
    double worst = 0.0;
    for (int i = 0; i <= 2000; ++i) {
        const double f = lo + (hi - lo) * i / 2000.0;
        worst = std::max(worst, std::fabs(Amplitude(h, f, antisymmetric) - target));
    }
    return worst;
}

void ExpectSymmetry(const std::vector<double>& h, double sign, double tolerance) {
    for (std::size_t n = 0; n < h.size(); ++n) {
        EXPECT_NEAR(h[n], sign * h[h.size() - 1 - n], tolerance) << "tap " << n;
    }
}

TEST(RemezDesign, AcceptsTheBoundaryCasesOfTheSpecification) {
    struct Case {
        std::string name;
        Layout layout;
    };
    const std::vector<Case> cases = {
        {"two taps", LowPass(2)},
        {"single band with a negative desired value", {11, 1000, {0, 500}, {-1}, {1}, 1}},
        {"equal neighbouring edges", {31, 1000, {0, 100, 100, 500}, {1, 0}, {1, 1}, 1}},
        {"zero-width middle band",
         {31, 1000, {0, 100, 200, 200, 300, 500}, {1, 0.5, 0}, {1, 1, 1}, 1}},
        {"zero-width first band", {31, 1000, {0, 0, 150, 500}, {1, 0}, {1, 1}, 1}},
        {"type 1 up to exactly fs/2", {31, 1000, {0, 100, 150, 500}, {1, 0}, {1, 1}, 1}},
        {"type 2 up to exactly fs/2", {32, 1000, {100, 450, 460, 500}, {1, 0}, {1, 1}, 2}},
        {"type 3 up to exactly fs/2", {30, 1000, {50, 450, 460, 500}, {1, 0}, {1, 1}, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSymmetricFIRFilter filter;
        ASSERT_TRUE(Design(filter, c.layout));
        const std::vector<double> h = Taps(filter);
        ASSERT_EQ(h.size(), static_cast<std::size_t>(c.layout.taps));
        EXPECT_TRUE(std::all_of(h.begin(), h.end(), [](double v) { return std::isfinite(v); }));
    }
    CSymmetricFIRFilter negative;
    ASSERT_TRUE(Design(negative, {11, 1000, {0, 500}, {-1}, {1}, 1}));
    EXPECT_NEAR(MaxDeviation(Taps(negative), 0.0, 0.5, 1.0), 0.0, 1e-9);
}

// The filter tells how the exchange behind its coefficients ended.
TEST(RemezDesign, TheFilterReportsHowTheExchangeEnded) {
    struct Case {
        const char* name;
        Layout layout;
        bool converged;
    };
    const Case cases[] = {
        {"31-tap low-pass", LowPass(), true},
        // A 1 Hz transition for 1001 taps: ten exchanges are not enough.
        {"1001 taps, 1 Hz transition", {1001, 1000, {0, 10, 11, 500}, {1, 0}, {1, 1}, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSymmetricFIRFilter filter;
        ASSERT_TRUE(Design(filter, c.layout));
        REMEZ_OUTCOME outcome;
        ASSERT_TRUE(filter.GetRemezOutcome(outcome));
        EXPECT_EQ(outcome.Converged, c.converged);
        EXPECT_GE(outcome.Iterations, 1);
        EXPECT_LE(outcome.Iterations, kRemezMaxIterations);
        if (!c.converged) {
            EXPECT_EQ(outcome.Iterations, kRemezMaxIterations);
        }
        EXPECT_GT(outcome.Ripple, 0.0);
        EXPECT_GE(outcome.LargestError, outcome.Ripple * (1 - 1e-9));
        if (c.converged) {
            EXPECT_NEAR(outcome.LargestError, outcome.Ripple, 1e-6 * outcome.Ripple);
            // The ripple is the design's: the pass band strays from 1 by it (weights 1), to within
            // what the grid between its points misses.
            EXPECT_NEAR(MaxDeviation(Taps(filter), 0.0, 0.1, 1.0), outcome.Ripple, 0.03 * outcome.Ripple);
        } else {
            EXPECT_GT(outcome.LargestError, 10 * outcome.Ripple);
        }
    }

    // The outcome belongs to the coefficients: a refused design keeps it, a copy carries it, a
    // design by another method has none.
    CSymmetricFIRFilter filter;
    REMEZ_OUTCOME outcome;
    EXPECT_FALSE(filter.GetRemezOutcome(outcome));
    ASSERT_TRUE(Design(filter, LowPass()));
    Layout refused = LowPass();
    refused.edges.back() = 600;
    EXPECT_FALSE(Design(filter, refused));
    const CSymmetricFIRFilter copy = filter;
    EXPECT_TRUE(copy.GetRemezOutcome(outcome));
    EXPECT_TRUE(outcome.Converged);
    const double edges[] = {0, 100, 150, 500}, desired[] = {1, 0};
    ASSERT_TRUE(filter.InitByFourierRow(31, 1000, 2, edges, desired));
    outcome.Iterations = -1;
    EXPECT_FALSE(filter.GetRemezOutcome(outcome));
    EXPECT_EQ(outcome.Iterations, -1);
}

TEST(RemezDesign, RefusesBadSpecificationsAndLeavesTheFilterAlone) {
    struct Case {
        std::string name;
        Layout layout;
        bool nullEdges = false;
        bool nullDesired = false;
        bool nullWeights = false;
    };
    const Layout good = LowPass();
    auto with = [&](auto change) {
        Layout s = good;
        change(s);
        return s;
    };
    const std::vector<Case> cases = {
        {"one tap", with([](Layout& s) { s.taps = 1; })},
        {"negative taps", with([](Layout& s) { s.taps = -5; })},
        {"more taps than the limit", with([](Layout& s) { s.taps = kRemezMaxTaps + 1; })},
        {"zero rate", with([](Layout& s) { s.rate = 0; })},
        {"negative rate", with([](Layout& s) { s.rate = -1000; })},
        {"NaN rate", with([](Layout& s) { s.rate = kNaN; })},
        {"infinite rate", with([](Layout& s) { s.rate = kInf; })},
        {"no bands", with([](Layout& s) { s.edges.clear(); s.desired.clear(); s.weights.clear(); })},
        {"type 0", with([](Layout& s) { s.type = 0; })},
        {"type 4", with([](Layout& s) { s.type = 4; })},
        {"null edges", good, true},
        {"null desired", good, false, true},
        {"null weights", good, false, false, true},
        {"same desired value in neighbouring bands", with([](Layout& s) { s.desired = {1, 1}; })},
        {"negative desired value", with([](Layout& s) { s.desired = {1, -0.5}; })},
        {"NaN desired value", with([](Layout& s) { s.desired = {1, kNaN}; })},
        {"NaN desired value in a single band", {31, 1000, {0, 500}, {kNaN}, {1}, 1}},
        {"zero weight", with([](Layout& s) { s.weights = {1, 0}; })},
        {"negative weight", with([](Layout& s) { s.weights = {-1, 1}; })},
        {"NaN weight", with([](Layout& s) { s.weights = {1, kNaN}; })},
        {"infinite weight", with([](Layout& s) { s.weights = {kInf, 1}; })},
        {"negative edge", with([](Layout& s) { s.edges[0] = -1; })},
        {"falling edges", with([](Layout& s) { s.edges = {0, 150, 100, 500}; })},
        {"NaN edge", with([](Layout& s) { s.edges[1] = kNaN; })},
        {"infinite edge", {31, 1000, {0, 100, 150, kInf}, {1, 0}, {1, 1}, 3}},
        {"type 1 above fs/2", with([](Layout& s) { s.edges[3] = 500.001; })},
        // Past fs/2 the response mirrors the bands below it: |H| reached 880 for a band to 600.
        {"type 2 above fs/2", {32, 1000, {100, 450, 460, 600}, {1, 0}, {1, 1}, 2}},
        {"type 3 above fs/2", {31, 1000, {100, 600}, {1}, {1}, 3}},
        {"type 3 just above fs/2", {31, 1000, {50, 450, 460, 500.001}, {1, 0}, {1, 1}, 3}},
        {"grid smaller than the extremal set", {101, 1000, {100, 101}, {1}, {1}, 1}},
        {"single grid point", {2, 1000, {0, 10}, {1}, {1}, 1}},
        {"type 3 grid left empty by the dropped upper edge", {2, 1000, {0, 20}, {1}, {1}, 3}},
        {"grid of 8e10 points", {31, 1000, {50, 1e12}, {1}, {1}, 3}},
        {"grid too large for the memory limit", {3, 1000, {0, 2.5e9}, {1}, {1}, 3}},
        {"too much work per iteration", {kRemezMaxTaps, 1000, {0, 10000}, {1}, {1}, 3}},
    };

    const std::vector<float> before = {0.5f, -1.0f, 0.25f, 2.0f, -0.75f, 1.5f, 0.125f};
    const std::vector<float> after = {1.0f, -2.0f, 0.5f, 0.0f, 3.0f, -1.0f, 0.25f, 0.5f, 1.0f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSymmetricFIRFilter filter;
        CSymmetricFIRFilter reference;
        ASSERT_TRUE(Design(filter, good));
        ASSERT_TRUE(Design(reference, good));
        for (float x : before) {
            filter.Clock(x);
            reference.Clock(x);
        }
        const Layout& s = c.layout;
        EXPECT_FALSE(filter.Initialization(
            s.taps, s.rate, static_cast<int>(s.desired.size()),
            c.nullEdges ? nullptr : s.edges.data(), c.nullDesired ? nullptr : s.desired.data(),
            c.nullWeights ? nullptr : s.weights.data(), s.type));
        EXPECT_EQ(Taps(filter), Taps(reference));
        // The delay line and the clocking state carry on as if nothing had happened.
        for (float x : after) EXPECT_EQ(filter.Clock(x), reference.Clock(x));
    }
}

TEST(RemezDesign, InitByRemezIsInitialization) {
    const Layout s = {31, 1000, {50, 450}, {1}, {1}, 3};
    CSymmetricFIRFilter direct;
    CSymmetricFIRFilter forwarded;
    ASSERT_TRUE(direct.Initialization(s.taps, s.rate, 1, s.edges.data(), s.desired.data(),
                                      s.weights.data(), s.type));
    ASSERT_TRUE(Design(forwarded, s));
    EXPECT_EQ(Taps(direct), Taps(forwarded));
}

TEST(RemezDesign, NewDesignStartsWithAColdDelayLine) {
    CSymmetricFIRFilter filter;
    ASSERT_TRUE(Design(filter, LowPass(5)));
    for (int i = 0; i < 10; ++i) filter.Clock(1.0f);
    ASSERT_TRUE(Design(filter, LowPass(7)));
    EXPECT_EQ(filter.GetTapCount(), 7);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(filter.Clock(1.0f), 0.0f);
    EXPECT_NE(filter.Clock(1.0f), 0.0f);
}

TEST(RemezGrid, InitialExtremalSetStopsShortOfTheEnd) {
    EXPECT_EQ(InitialExtremalSet(2, 81), (std::vector<int>{0, 20, 40}));
    EXPECT_EQ(InitialExtremalSet(3, 11), (std::vector<int>{0, 2, 4, 6}));
}

// The thinning of the extremal search done the slow way: rescan after every removal.
std::vector<int> ReferenceExtremals(const std::vector<double>& e, std::vector<int> ext) {
    const std::size_t g = e.size();
    std::vector<int> c;
    if ((e[0] > 0 && e[0] > e[1]) || (e[0] < 0 && e[0] < e[1])) c.push_back(0);
    for (std::size_t i = 1; i + 1 < g; ++i) {
        if ((e[i] >= e[i - 1] && e[i] > e[i + 1] && e[i] > 0) ||
            (e[i] <= e[i - 1] && e[i] < e[i + 1] && e[i] < 0)) {
            c.push_back(static_cast<int>(i));
        }
    }
    if ((e[g - 1] > 0 && e[g - 1] > e[g - 2]) || (e[g - 1] < 0 && e[g - 1] < e[g - 2])) {
        c.push_back(static_cast<int>(g - 1));
    }
    auto mag = [&](std::size_t j) { return std::fabs(e[c[j]]); };
    while (c.size() > ext.size()) {
        bool up = e[c[0]] > 0;
        std::size_t l = 0;
        bool alternating = true;
        for (std::size_t j = 1; j < c.size(); ++j) {
            if (mag(j) < mag(l)) l = j;
            if (up && e[c[j]] < 0) {
                up = false;
            } else if (!up && e[c[j]] > 0) {
                up = true;
            } else {
                alternating = false;
                l = mag(j - 1) <= mag(j) ? j - 1 : j;
                break;
            }
        }
        if (alternating && c.size() - ext.size() == 1) {
            l = mag(0) > mag(c.size() - 1) ? c.size() - 1 : 0;
        }
        c.erase(c.begin() + static_cast<std::ptrdiff_t>(l));
    }
    std::copy(c.begin(), c.end(), ext.begin());
    return ext;
}

TEST(RemezExchange, ThinsToAlternatingExtremaWithTheLargestErrors) {
    // Seven alternating extrema, four kept: the inner 0.5 goes first, then the smaller of its
    // neighbours -2 and -4, then the smaller end.
    std::vector<int> ext = {-1, -1, -1, -1};
    ExchangeExtremals({3, -2, 0.5, -4, 2, -3, 1}, ext);
    EXPECT_EQ(ext, (std::vector<int>{0, 3, 4, 5}));
    // The smallest member at an end goes; then of the two ends the first on a smaller end.
    ext = {-1, -1, -1, -1};
    ExchangeExtremals({1, -2, 3, -1, 2, -3}, ext);
    EXPECT_EQ(ext, (std::vector<int>{2, 3, 4, 5}));
    // Too few extrema: the members past them keep their values.
    ext = {7, 8, 9};
    ExchangeExtremals({0, 1, 0, 0}, ext);
    EXPECT_EQ(ext, (std::vector<int>{1, 8, 9}));
}

TEST(RemezExchange, OnePassThinningEqualsRescanningAfterEveryRemoval) {
    // Coarse integer errors give plateaus, zeros, equal sizes and runs of one sign.
    unsigned state = 12345;
    auto next = [&] {
        state = state * 1103515245u + 12345u;
        return (state >> 16) % 7;
    };
    for (int trial = 0; trial < 3000; ++trial) {
        std::vector<double> error(2 + next() * 9 + next());
        for (double& e : error) e = static_cast<double>(next()) - 3.0;
        std::vector<int> ext(2 + next());
        for (std::size_t i = 0; i < ext.size(); ++i) ext[i] = 1000 + static_cast<int>(i);
        const std::vector<int> expected = ReferenceExtremals(error, ext);
        ExchangeExtremals(error, ext);
        ASSERT_EQ(ext, expected) << "trial " << trial;
    }
}

TEST(RemezGrid, LowPassGridRunsBandByBandToTheExactEdges) {
    const Layout s = LowPass();  // r = 16: ceil(25.6) + ceil(89.6) points
    RemezGrid grid;
    ASSERT_TRUE(BuildRemezGrid(s.taps, s.type, Normalised(s), s.desired, s.weights, grid));
    ASSERT_EQ(grid.frequency.size(), 26u + 90u);
    EXPECT_EQ(grid.frequency[0], 0.0);
    EXPECT_EQ(grid.frequency[25], 0.1);
    EXPECT_EQ(grid.frequency[26], 0.15);
    EXPECT_EQ(grid.frequency.back(), 0.5);
    // Running sum of the spacing inside a band.
    double f = 0.15;
    const double spacing = (0.5 - 0.15) / 89;
    for (int i = 27; i < 115; ++i) {
        f += spacing;
        EXPECT_EQ(grid.frequency[i], f) << i;
    }
    // Odd N, type 1: the desired values and weights are those of the bands.
    for (std::size_t i = 0; i < grid.frequency.size(); ++i) {
        EXPECT_EQ(grid.desired[i], i < 26 ? 1.0 : 0.0);
        EXPECT_EQ(grid.weight[i], 1.0);
    }
}

TEST(RemezGrid, EvenTapsDivideByTheCosineFactor) {
    const Layout s = {30, 1000, {0, 100, 150, 400}, {2, 0.5}, {3, 1}, 1};
    RemezGrid grid;
    ASSERT_TRUE(BuildRemezGrid(s.taps, s.type, Normalised(s), s.desired, s.weights, grid));
    ASSERT_FALSE(grid.frequency.empty());
    for (std::size_t i = 0; i < grid.frequency.size(); ++i) {
        const bool pass = grid.frequency[i] <= 0.1;
        const double q = std::cos(kPi * grid.frequency[i]);
        EXPECT_EQ(grid.desired[i], (pass ? 2.0 : 0.5) / q);
        EXPECT_EQ(grid.weight[i], (pass ? 3.0 : 1.0) * q);
    }
}

TEST(RemezGrid, ZeroWidthBandsWriteNoPoints) {
    RemezGrid grid;
    // A middle band of zero width moves the last point of the band before it onto its edge.
    ASSERT_TRUE(BuildRemezGrid(31, 1, {0, 0.1, 0.2, 0.2, 0.3, 0.5}, {1, 0.5, 0}, {1, 1, 1}, grid));
    ASSERT_EQ(grid.frequency.size(), 26u + 52u);
    EXPECT_EQ(grid.frequency[25], 0.2);
    EXPECT_EQ(grid.desired[25], 1.0);
    EXPECT_EQ(grid.frequency[26], 0.3);
    // A first band of zero width writes nothing.
    ASSERT_TRUE(BuildRemezGrid(31, 1, {0, 0, 0.15, 0.5}, {1, 0}, {1, 1}, grid));
    ASSERT_EQ(grid.frequency.size(), 90u);
    EXPECT_EQ(grid.frequency[0], 0.15);
    // A band narrower than one grid step has its single point at its upper edge.
    ASSERT_TRUE(BuildRemezGrid(31, 1, {0, 0.1, 0.2, 0.202}, {0, 1}, {1, 1}, grid));
    ASSERT_EQ(grid.frequency.size(), 27u);
    EXPECT_EQ(grid.frequency.back(), 0.202);
}

TEST(RemezGrid, AntisymmetricTypesDropTheUpperEdgeAndAvoidZero) {
    RemezGrid grid;
    // Type 3, odd N (r = 15): [0.05, 0.45] has ceil(96) points, the last one dropped; the new
    // last point stays one spacing below 0.5 (it already is).
    ASSERT_TRUE(BuildRemezGrid(31, 3, {0.05, 0.45}, {1}, {1}, grid));
    ASSERT_EQ(grid.frequency.size(), 95u);
    EXPECT_EQ(grid.frequency[0], 0.05);
    for (std::size_t i = 0; i < grid.frequency.size(); ++i) {
        const double q = std::sin(2 * kPi * grid.frequency[i]);
        EXPECT_EQ(grid.desired[i], 1.0 / q);
        EXPECT_EQ(grid.weight[i], q);
    }
    // Type 3, odd N, band past 0.5: the last kept point is pulled back to 0.5 - spacing.
    ASSERT_TRUE(BuildRemezGrid(31, 3, {0.05, 0.7}, {1}, {1}, grid));
    const double spacing = (0.7 - 0.05) / (std::ceil(16.0 * 15 * (0.7 - 0.05)) - 1);
    EXPECT_EQ(grid.frequency.back(), 0.5 - spacing);
    // Type 2, even N (r = 16): a band from 0 starts one spacing above it; the weight of the
    // band with a desired value is divided by frequency, then every point takes q = sin(pi F).
    ASSERT_TRUE(BuildRemezGrid(32, 2, {0, 0.1, 0.2, 0.5}, {0, 1}, {1, 1}, grid));
    ASSERT_EQ(grid.frequency.size(), 25u + 77u - 1u);
    EXPECT_EQ(grid.frequency[0], 0.1 / 25);
    EXPECT_EQ(grid.frequency[24], 0.1);
    for (std::size_t i = 0; i < grid.frequency.size(); ++i) {
        const double f = grid.frequency[i];
        const double q = std::sin(kPi * f);
        EXPECT_GT(f, 0.0);
        EXPECT_EQ(grid.desired[i], (i < 25 ? 0.0 : 1.0) / q);
        EXPECT_EQ(grid.weight[i], (i < 25 ? 1.0 : 1.0 / f) * q);
    }
}

TEST(RemezGrid, RefusesMalformedBandsAndGridsTheExtremalSetDoesNotFit) {
    struct Case {
        std::string name;
        int taps;
        int type;
        std::vector<double> edges, desired, weights;
    };
    const std::vector<Case> cases = {
        {"fewer points than the extremal set", 101, 1, {0.1, 0.101}, {1}, {1}},
        {"one point", 2, 1, {0, 0.01}, {1}, {1}},
        {"no point", 2, 2, {0, 0.0}, {1}, {1}},
        {"falling band", 31, 1, {0.3, 0.1}, {1}, {1}},
        {"band below 0", 31, 1, {-0.1, 0.3}, {1}, {1}},
        {"NaN edge", 31, 1, {0, kNaN}, {1}, {1}},
        {"NaN desired value", 31, 1, {0, 0.5}, {kNaN}, {1}},
        {"zero weight", 31, 1, {0, 0.5}, {1}, {0}},
        {"edges and bands disagree", 31, 1, {0, 0.1, 0.2}, {1}, {1}},
        {"type 4", 31, 4, {0, 0.5}, {1}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemezGrid grid;
        grid.frequency = {0.25};
        EXPECT_FALSE(BuildRemezGrid(c.taps, c.type, c.edges, c.desired, c.weights, grid));
        EXPECT_TRUE(grid.frequency.empty());
        std::vector<double> h = {1.0};
        EXPECT_FALSE(DesignRemez(c.taps, c.type, c.edges, c.desired, c.weights, h));
        EXPECT_TRUE(h.empty());
    }
}

TEST(RemezResponse, ImpulseResponseHasTheSymmetryOfItsType) {
    struct Case {
        std::string name;
        Layout layout;
        double sign;
    };
    const std::vector<Case> cases = {
        {"type 1, odd", LowPass(31), 1.0},
        {"type 1, even", LowPass(30), 1.0},
        {"type 1, band-pass",
         {45, 1000, {0, 80, 120, 250, 300, 500}, {0, 1, 0}, {10, 1, 10}, 1},
         1.0},
        {"type 2, odd", {31, 1000, {50, 200, 250, 450}, {1, 0}, {1, 1}, 2}, -1.0},
        {"type 2, even, band from 0", {32, 1000, {0, 100, 200, 500}, {0, 1}, {1, 1}, 2}, -1.0},
        {"type 3, odd", {31, 1000, {50, 450}, {1}, {1}, 3}, -1.0},
        {"type 3, even, band from 0", {30, 1000, {0, 500}, {1}, {1}, 3}, -1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CSymmetricFIRFilter filter;
        ASSERT_TRUE(Design(filter, c.layout));
        const std::vector<double> h = Taps(filter);
        EXPECT_TRUE(std::all_of(h.begin(), h.end(), [](double v) { return std::isfinite(v); }));
        ExpectSymmetry(h, c.sign, 1e-12);
    }
}

TEST(RemezResponse, LowPassIsEquiripple) {
    // 31 taps, transition 0.05 of the sample rate: about 32 dB, a ripple near 0.025.
    for (int taps : {31, 30}) {
        SCOPED_TRACE(taps);
        CSymmetricFIRFilter filter;
        ASSERT_TRUE(Design(filter, LowPass(taps)));
        const std::vector<double> h = Taps(filter);
        const double pass = MaxDeviation(h, 0.0, 0.1, 1.0);
        const double stop = MaxDeviation(h, 0.15, 0.5, 0.0);
        EXPECT_LT(pass, 0.03);
        EXPECT_LT(stop, 0.03);
        EXPECT_GT(pass, 0.005);  // a real equiripple design, not a trivial one
        // Equal weights: equal ripple in both bands.
        EXPECT_NEAR(pass / stop, 1.0, 0.05);
    }
    // Weighting the stop band ten times trades ripple: the pass band gets about ten times more.
    CSymmetricFIRFilter weighted;
    Layout s = LowPass();
    s.weights = {1, 10};
    ASSERT_TRUE(Design(weighted, s));
    const std::vector<double> h = Taps(weighted);
    EXPECT_NEAR(MaxDeviation(h, 0.0, 0.1, 1.0) / MaxDeviation(h, 0.15, 0.5, 0.0), 10.0, 0.5);
}

TEST(RemezResponse, HilbertTransformerPassesItsBandWithUnitGain) {
    CSymmetricFIRFilter filter;
    ASSERT_TRUE(Design(filter, {31, 1000, {50, 450}, {1}, {1}, 3}));
    const std::vector<double> h = Taps(filter);
    EXPECT_LT(MaxDeviation(h, 0.05, 0.45, 1.0, true), 0.05);
    // A band symmetric about a quarter of the rate makes the taps at even distances from the
    // middle vanish.
    for (std::size_t n = 1; n < h.size(); n += 2) EXPECT_NEAR(h[n], 0.0, 1e-9) << n;
    EXPECT_EQ(h[15], 0.0);
}

TEST(RemezResponse, AntisymmetricHighPassFromZeroIsSound) {
    // Type 2 with a stop band that starts at 0, where q vanishes.
    CSymmetricFIRFilter filter;
    ASSERT_TRUE(Design(filter, {32, 1000, {0, 100, 200, 500}, {0, 1}, {1, 1}, 2}));
    const std::vector<double> h = Taps(filter);
    EXPECT_LT(MaxDeviation(h, 0.0, 0.1, 0.0, true), 0.02);
    EXPECT_LT(MaxDeviation(h, 0.2, 0.5, 1.0, true), 0.05);
}

}  // namespace
}  // namespace filters::design
