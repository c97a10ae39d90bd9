#include "dsp/spectral/interpolation.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <vector>

#include "dsp/iir/butterworth_cascade.h"
#include "support/vector_widths.h"

namespace {

constexpr float kSentinel = -12345.0f;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

Interpolation Table(const std::vector<float>& taps, float step, float start) {
    Interpolation table;
    table.SetFunctionTaps(taps, step, start);
    return table;
}

std::vector<float> SlowSine(int count, double cyclesPerPoint) {
    std::vector<float> values(count);
    for (int i = 0; i < count; ++i)
        values[i] = static_cast<float>(std::sin(6.283185307179586 * cyclesPerPoint * i));
    return values;
}

// What the resampler must produce: the cubic at i*h, with the given low-pass applied afterwards.
std::vector<float> Filtered(std::vector<float> values, double cutoff) {
    CButterworthCascade filter;
    EXPECT_TRUE(filter.Design(cutoff, 2, 10.0));
    for (float& v : values) v = filter.Process(v);
    return values;
}

std::vector<float> PlainValues(const Interpolation& table, float h, int count) {
    std::vector<float> values(count);
    for (int i = 0; i < count; ++i)
        EXPECT_TRUE(table.GetFunctionValue(static_cast<float>(i) * h, values[i]));
    return values;
}

TEST(GetMaxPowOfTwo, IsTheSmallestPowerOfTwoNotBelowN) {
    const struct {
        int n, expected;
    } cases[] = {{0, 1},
                 {1, 1},
                 {2, 2},
                 {3, 4},
                 {5, 8},
                 {8, 8},
                 {1024, 1024},
                 {1025, 2048},
                 {-7, 1},
                 {1 << 30, 1 << 30},
                 {(1 << 30) + 1, 0},
                 {INT_MAX, 0}};  // 0: no such power in an int
    for (const auto& c : cases)
        EXPECT_EQ(Interpolation::GetMaxPowOfTwo(c.n), c.expected) << "n = " << c.n;
}

TEST(GetFunctionValue, IsTheCubicThroughTheFourNeighbours) {
    // A quadratic is reproduced exactly.
    const Interpolation squares = Table({0, 1, 4, 9, 16}, 1.0f, 0.0f);
    float value = kSentinel;
    ASSERT_TRUE(squares.GetFunctionValue(2.5f, value));
    EXPECT_EQ(value, 6.25f);
    ASSERT_TRUE(squares.GetFunctionValue(0.0f, value));
    EXPECT_EQ(value, 0.0f);

    // An impulse at index 3, start -2, step 0.5: the window of four is shifted up in the first
    // interval and down in the last, which the values below tell apart.
    const Interpolation impulse = Table({0, 0, 0, 1, 0, 0}, 0.5f, -2.0f);
    const struct {
        float x, expected;
    } cases[] = {
        {-2.0f + 0.25f, 0.0625f},   // indices 0 .. 3
        {-2.0f + 1.25f, 0.5625f},   // indices 1 .. 4
        {-2.0f + 2.25f, -0.3125f},  // indices 2 .. 5
        {-2.0f + 1.5f, 1.0f},       // on the node of the impulse
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(impulse.GetFunctionValue(c.x, value)) << "x = " << c.x;
        EXPECT_EQ(value, c.expected) << "x = " << c.x;
    }
}

TEST(GetFunctionValue, RefusesOutsideTheUsableRangeAndLeavesValueAlone) {
    const std::vector<float> five = {0, 1, 4, 9, 16};
    const struct {
        const char* name;
        std::vector<float> taps;
        float step, start, x;
    } cases[] = {
        {"three values", {0, 1, 4}, 1.0f, 0.0f, 0.5f},
        {"below start", five, 1.0f, 0.0f, -0.001f},
        {"on the last value", five, 1.0f, 0.0f, 4.0f},
        {"past the last value", five, 1.0f, 0.0f, 7.0f},
        {"NaN", five, 1.0f, 0.0f, kNaN},
        {"infinity", five, 1.0f, 0.0f, kInf},
        {"huge", five, 1.0f, 0.0f, 3e38f},
        {"huge over a tiny step", five, 1e-30f, 0.0f, 1e10f},
        {"step 0", five, 0.0f, 0.0f, 1.0f},
        {"negative step", five, -1.0f, 0.0f, -1.0f},
        {"NaN step", five, kNaN, 0.0f, 1.0f},
        {"infinite step", five, kInf, 0.0f, 1.0f},
        {"NaN start", five, 1.0f, kNaN, 1.0f},
        {"nodes that coincide in float", five, 1.0f, 1e9f, 1e9f},
    };
    for (const auto& c : cases) {
        float value = kSentinel;
        EXPECT_FALSE(Table(c.taps, c.step, c.start).GetFunctionValue(c.x, value)) << c.name;
        EXPECT_EQ(value, kSentinel) << c.name;
    }
}

TEST(GetInterpolatedFunction, MakingDenserFiltersTheResultAtTheOldNyquistFrequency) {
    // The spectrum analyzer's use: n values at step 1/rate stretched to m > n points.
    const int n = 40, m = 64;
    const float step = 0.01f;
    const Interpolation table = Table(SlowSine(n, 0.07), step, 0.0f);
    Interpolation resampler = table;
    std::vector<float> out;
    ASSERT_TRUE(resampler.GetInterpolatedFunction(0.0f, step * (n - 1), m, out));

    const float h = step * (n - 1) / m;
    const std::vector<float> plain = PlainValues(table, h, m);
    const double cutoff = (1.0 / step / 2) / (1.0 / h);
    EXPECT_EQ(out, Filtered(plain, cutoff));
    // The filter's warm-up: the first 15 values are the plain cubic ones, the 16th is filtered.
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 15),
              std::vector<float>(plain.begin(), plain.begin() + 15));
    EXPECT_NE(out[15], plain[15]);
}

TEST(GetInterpolatedFunction, ThinningOutFiltersTheTableAtTheNewNyquistFrequencyOnlyForTheCall) {
    const int n = 64, count = 16;
    const std::vector<float> taps = SlowSine(n, 0.02);
    Interpolation resampler = Table(taps, 1.0f, 0.0f);
    std::vector<float> out;
    ASSERT_TRUE(resampler.GetInterpolatedFunction(0.0f, 64.0f, count, out));  // h = 4

    const Interpolation filteredTable = Table(Filtered(taps, (1.0 / 4 / 2) / 1.0), 1.0f, 0.0f);
    EXPECT_EQ(out, PlainValues(filteredTable, 4.0f, count));
    // The table itself is as before.
    EXPECT_EQ(PlainValues(resampler, 0.5f, 100), PlainValues(Table(taps, 1.0f, 0.0f), 0.5f, 100));
}

TEST(GetInterpolatedFunction, FromEntersOnlyThroughTheSpacing) {
    Interpolation resampler = Table(SlowSine(30, 0.05), 1.0f, 0.0f);
    std::vector<float> fromZero, fromThree;
    ASSERT_TRUE(resampler.GetInterpolatedFunction(0.0f, 20.0f, 40, fromZero));
    ASSERT_TRUE(resampler.GetInterpolatedFunction(3.0f, 23.0f, 40, fromThree));
    EXPECT_EQ(fromZero, fromThree);
}

TEST(GetInterpolatedFunction, StopsAtTheFirstPointThatFails) {
    // Thinning 10 values at h = 2: points 0, 2, 4, 6, 8 exist, 10 does not.
    const std::vector<float> taps = SlowSine(10, 0.03);
    Interpolation resampler = Table(taps, 1.0f, 0.0f);
    std::vector<float> out = {7, 7};
    EXPECT_FALSE(resampler.GetInterpolatedFunction(0.0f, 20.0f, 10, out));
    ASSERT_EQ(out.size(), 10u);
    const std::vector<float> evaluated =
        PlainValues(Table(Filtered(taps, 0.25), 1.0f, 0.0f), 2.0f, 5);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + 5), evaluated);
    EXPECT_EQ(std::vector<float>(out.begin() + 5, out.end()), std::vector<float>(5, 0.0f));

    // A table of three values fails at the first point: count zeros.
    Interpolation three = Table({1, 2, 3}, 1.0f, 0.0f);
    EXPECT_FALSE(three.GetInterpolatedFunction(0.0f, 2.0f, 4, out));
    EXPECT_EQ(out, std::vector<float>(4, 0.0f));
}

TEST(GetInterpolatedFunction, RefusesBadRequestsWithOutAndTableUntouched) {
    const std::vector<float> taps = SlowSine(20, 0.05);
    const struct {
        const char* name;
        float step, from, to;
        int count;
    } cases[] = {
        {"negative count", 1.0f, 0.0f, 10.0f, -5},
        {"count too large for memory", 1.0f, 0.0f, 10.0f, INT_MAX},
        {"empty range", 1.0f, 5.0f, 5.0f, 8},
        {"reversed range", 1.0f, 10.0f, 0.0f, 8},
        {"NaN end", 1.0f, 0.0f, kNaN, 8},
        {"infinite end", 1.0f, 0.0f, kInf, 8},
        {"step 0", 0.0f, 0.0f, 10.0f, 8},
        {"negative step", -1.0f, 0.0f, 10.0f, 8},
        {"NaN step", kNaN, 0.0f, 10.0f, 8},
    };
    for (const auto& c : cases) {
        Interpolation resampler = Table(taps, c.step, 0.0f);
        std::vector<float> out = {7, 8, 9};
        EXPECT_FALSE(resampler.GetInterpolatedFunction(c.from, c.to, c.count, out)) << c.name;
        EXPECT_EQ(out, (std::vector<float>{7, 8, 9})) << c.name;
    }
}

TEST(GetInterpolatedFunction, CountZeroEmptiesOutAndSucceeds) {
    // No point is evaluated, so none fails, even on a table too short for any point.
    for (const std::vector<float>& taps : {SlowSine(20, 0.05), std::vector<float>{1, 2, 3}}) {
        Interpolation resampler = Table(taps, 1.0f, 0.0f);
        std::vector<float> out = {7, 8, 9};
        EXPECT_TRUE(resampler.GetInterpolatedFunction(0.0f, 10.0f, 0, out));
        EXPECT_TRUE(out.empty());
    }
}

TEST(Interpolation, CopiesAndAssignmentsCarryTableStartAndStep) {
    const Interpolation original = Table({3, 1, 4, 1, 5, 9, 2, 6}, 0.25f, -1.0f);
    Interpolation copy(original);
    Interpolation assigned = Table({1, 1, 1, 1}, 1.0f, 0.0f);
    assigned = original;
    Interpolation& self = assigned;
    assigned = self;
    for (const Interpolation* other : {&copy, &assigned}) {
        for (const float x : {-1.0f, -0.9f, -0.2f, 0.6f}) {
            float expected = 0.0f, value = 0.0f;
            ASSERT_TRUE(original.GetFunctionValue(x, expected));
            ASSERT_TRUE(other->GetFunctionValue(x, value));
            EXPECT_EQ(value, expected) << "x = " << x;
        }
        float value = 0.0f;
        EXPECT_FALSE(other->GetFunctionValue(-1.0f + 7 * 0.25f, value));
    }
    float value = 0.0f;
    EXPECT_FALSE(Interpolation().GetFunctionValue(0.0f, value));  // a new object has no table
}

}  // namespace

namespace {

// The cubic at x written out point by point, as an independent oracle for the batched kernels:
// nodes start + (first + a) * step in float, the Lagrange products in double in the order of a
// and b. Expects x inside the usable range.
float ReferenceCubic(const std::vector<float>& table, float start, float step, float x) {
    const float position = (x - start) / step;
    auto first = static_cast<long>(std::floor(position)) - 1;
    if (first < 0) first += 1;
    if (first + 3 > static_cast<long>(table.size()) - 1) first -= 1;
    float nodes[4];
    for (int a = 0; a < 4; ++a) nodes[a] = start + static_cast<float>(first + a) * step;
    double sum = 0.0;
    for (int a = 0; a < 4; ++a) {
        double basis = 1.0;
        for (int b = 0; b < 4; ++b) {
            if (b == a) continue;
            const double node = nodes[b];
            basis *= (x - node) / (nodes[a] - node);
        }
        sum += table[first + a] * basis;
    }
    return static_cast<float>(sum);
}

class CubicKernels : public filters::testing::EachVectorWidth {};
FILTERS_FOR_EACH_VECTOR_WIDTH(CubicKernels);

// Stretching as the spectrum analyzer does, to counts that are and are not whole batches.
TEST_P(CubicKernels, ResamplingEqualsThePointByPointCubicBitForBit) {
    const int n = 1000;
    const float step = 0.001f;
    const std::vector<float> taps = SlowSine(n, 0.013);
    for (int m : {1024, 1003, 1017}) {
        Interpolation resampler = Table(taps, step, 0.0f);
        std::vector<float> out;
        ASSERT_TRUE(resampler.GetInterpolatedFunction(0.0f, step * (n - 1), m, out));
        const float h = step * (n - 1) / m;
        std::vector<float> expected(m);
        for (int i = 0; i < m; ++i) expected[i] = ReferenceCubic(taps, 0.0f, step, i * h);
        EXPECT_EQ(out, Filtered(expected, (1.0 / step / 2) / (1.0 / h))) << m;
    }
}

// A point without a cubic inside a batch: the values before it, then zeros.
TEST_P(CubicKernels, AFailingPointInsideABatchStopsThereAsPointByPoint) {
    const std::vector<float> taps = SlowSine(30, 0.03);
    Interpolation resampler = Table(taps, 1.0f, 0.0f);
    std::vector<float> out;
    // h = 2.5: points 0 .. 11 lie below the last table point 29, point 12 does not.
    const float h = 2.5f;
    EXPECT_FALSE(resampler.GetInterpolatedFunction(0.0f, h * 21.0f, 21, out));
    ASSERT_EQ(out.size(), 21u);
    int evaluated = 0;
    while (evaluated < 21 && evaluated * h < 29.0f) ++evaluated;
    ASSERT_GT(evaluated, 8);  // at least one whole batch before the failure
    ASSERT_LT(evaluated, 16);  // and the failure inside the second
    // Thinning out: the table low-passed at the new Nyquist frequency, then the cubic.
    const std::vector<float> expected =
        PlainValues(Table(Filtered(taps, (1.0 / h / 2) / 1.0), 1.0f, 0.0f), h, evaluated);
    EXPECT_EQ(std::vector<float>(out.begin(), out.begin() + evaluated), expected);
    for (int i = evaluated; i < 21; ++i) EXPECT_EQ(out[i], 0.0f) << i;
}

}  // namespace
