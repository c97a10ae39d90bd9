#include "dsp/design/normal_equations.h"

#include <gtest/gtest.h>

#include <vector>

#include "dsp/design/least_squares_reference.h"
#include "support/vector_widths.h"

namespace filters::lsq {
namespace {

DenseMatrix MatrixOf(const std::vector<std::vector<double>>& rows) {
    DenseMatrix m(static_cast<int>(rows.size()), static_cast<int>(rows[0].size()));
    for (int i = 0; i < m.Rows(); ++i) {
        for (int j = 0; j < m.Columns(); ++j) m(i, j) = rows[i][j];
    }
    return m;
}

std::vector<double> Times(const std::vector<std::vector<double>>& a, const std::vector<double>& x) {
    std::vector<double> b(a.size(), 0.0);
    for (std::size_t i = 0; i < a.size(); ++i) {
        for (std::size_t j = 0; j < x.size(); ++j) b[i] += a[i][j] * x[j];
    }
    return b;
}

struct LinearSystemCase {
    const char* name;
    std::vector<std::vector<double>> a;
    std::vector<double> x;
    std::vector<int> pivots;
};

TEST(LUDecomposition, SolvesSystemsAndRecordsThePivotRows) {
    const LinearSystemCase cases[] = {
        {"no exchange needed", {{4, 1}, {2, 3}}, {1, -2}, {0, 1}},
        {"zero on the diagonal", {{0, 2, 1}, {1, 1, 1}, {2, 1, 3}}, {1, 2, 3}, {2, 2, 2}},
        {"tie keeps the upper row", {{1, 2}, {-1, 3}}, {0.5, 4}, {0, 1}},
        {"right-hand side starts with zeros",
         {{2, 0, 0}, {0, 3, 0}, {1, 1, 5}}, {0, 0, 1}, {0, 1, 2}},
        {"1 x 1", {{8}}, {-0.25}, {0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DenseMatrix lu = MatrixOf(c.a);
        std::vector<int> pivots(7, -1);  // resized to the row count
        ASSERT_TRUE(DecomposeLU(lu, pivots));
        EXPECT_EQ(pivots, c.pivots);
        std::vector<double> b = Times(c.a, c.x);
        SubstituteLU(lu, pivots, b);
        ASSERT_EQ(b.size(), c.x.size());
        for (std::size_t i = 0; i < b.size(); ++i) EXPECT_NEAR(b[i], c.x[i], 1e-14) << i;
    }
}

// A 3 x 3 system whose values round, written out step by step: multipliers by division, updates
// as Q[i][k] - Q[i][j] * Q[j][k], whole rows exchanged in both columns, then the substitutions in
// order. Bit for bit, so a reciprocal multiply or a reordered sum shows.
TEST(LUDecomposition, FollowsTheEliminationStepByStep) {
    DenseMatrix lu = MatrixOf({{0.7, 0.3, 0.2}, {0.9, 0.1, 0.4}, {0.5, 0.6, 0.8}});
    std::vector<int> pivots;
    ASSERT_TRUE(DecomposeLU(lu, pivots));
    ASSERT_EQ(pivots, (std::vector<int>{1, 2, 2}));
    // Column 0: row 1 (0.9) is the pivot.
    const double l10 = 0.7 / 0.9, l20 = 0.5 / 0.9;
    const double a11 = 0.3 - l10 * 0.1, a12 = 0.2 - l10 * 0.4;
    const double a21 = 0.6 - l20 * 0.1, a22 = 0.8 - l20 * 0.4;
    // Column 1: a21 (about 0.54) beats a11 (about 0.22), so rows 1 and 2 change places, their
    // multipliers with them; the last column is not divided.
    const double l21 = a11 / a21;
    const double u22 = a12 - l21 * a22;
    const std::vector<std::vector<double>> expected = {
        {0.9, 0.1, 0.4}, {l20, a21, a22}, {l10, l21, u22}};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) EXPECT_EQ(lu(i, j), expected[i][j]) << i << "," << j;
    }

    std::vector<double> b = {1.0, 2.0, 0.7};
    SubstituteLU(lu, pivots, b);
    // Forward through the recorded exchanges: b becomes {2, 1, 0.7}, then {2, 0.7, 1}.
    const double y0 = 2.0;
    const double y1 = 0.7 - l20 * y0;
    const double y2 = 1.0 - l10 * y0 - l21 * y1;
    const double x2 = y2 / u22;
    const double x1 = (y1 - a22 * x2) / a21;
    const double x0 = (y0 - 0.1 * x1 - 0.4 * x2) / 0.9;
    EXPECT_EQ(b, (std::vector<double>{x0, x1, x2}));
}

TEST(LUDecomposition, FailsOnAnExactlyZeroPivot) {
    const std::vector<std::vector<double>> singular[] = {
        {{0, 1}, {0, 2}},                   // first column all zero
        {{1, 2}, {2, 4}},                   // second pivot cancels to exactly 0
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}},  // last pivot 0
    };
    for (const auto& a : singular) {
        DenseMatrix lu = MatrixOf(a);
        std::vector<int> pivots;
        EXPECT_FALSE(DecomposeLU(lu, pivots));
    }
}

TEST(SymmetricImpulseResponse, HalvesTheCosineCoefficientsAroundTheMiddleTap) {
    EXPECT_EQ(SymmetricImpulseResponse({3.0}), (std::vector<double>{3.0}));
    EXPECT_EQ(SymmetricImpulseResponse({1.0, 2.0, 4.0}),
              (std::vector<double>{2.0, 1.0, 1.0, 1.0, 2.0}));
}

TEST(IntegrateTrapezoid, EvaluatesBothEndsOfEveryStepAsFormed) {
    std::vector<double> points;
    const double integral = IntegrateTrapezoid([&](double f) {
        points.push_back(f);
        return f;
    });
    ASSERT_EQ(points.size(), 2000u);
    for (int j = 0; j < kIntegrationSteps; ++j) {
        EXPECT_EQ(points[2 * j], j * kIntegrationStep + 0.0);
        EXPECT_EQ(points[2 * j + 1], points[2 * j] + kIntegrationStep);
    }
    // The end of step 9 is not the start of step 10 in floating point.
    EXPECT_NE(points[2 * 9 + 1], points[2 * 10]);
    EXPECT_EQ(points.back(), 0.5);
    EXPECT_NEAR(integral, 0.125, 1e-15);  // exact for a linear integrand but for rounding
}

// A target with a weight and a desired value that vary at every point, and a stretch that does
// not count, to exercise every path of the tabulated builder.
class VaryingTarget final : public WeightedTarget {
public:
    bool At(double f, double& weight, double& desired) const override {
        if (f > 0.31 && f < 0.37) return false;
        weight = 1.0 + 3.0 * f;
        desired = f < 0.2 ? 1.0 - f * f : -0.3 * f;
        return true;
    }
};

// Each vector width against the direct rule. Orders 0 .. 9 lie on both sides of every row block
// size; order 40 (41 columns padded to 44) takes a full tile of the widest kernel, a single pack
// and single columns.
class NormalEquationKernels : public filters::testing::EachVectorWidth {};
FILTERS_FOR_EACH_VECTOR_WIDTH(NormalEquationKernels);

TEST_P(NormalEquationKernels, EqualTheDirectIntegralsBitForBit) {
    const VaryingTarget target;
    for (int order : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 40}) {
        SCOPED_TRACE(order);
        DenseMatrix fast(order + 1, order + 1);
        DenseMatrix direct(order + 1, order + 1);
        std::vector<double> fastB(order + 1, 0.0);
        std::vector<double> directB(order + 1, 0.0);
        BuildNormalEquations(order, target, fast, fastB);
        BuildNormalEquationsDirectly(order, target, direct, directB);
        for (int i = 0; i <= order; ++i) {
            EXPECT_EQ(fastB[i], directB[i]) << i;
            for (int j = 0; j <= order; ++j) EXPECT_EQ(fast(i, j), direct(i, j)) << i << "," << j;
        }
    }
}

TEST(WorkingMemory, CapsTheDesignBelowTheBudget) {
    EXPECT_TRUE(FitsWorkingMemory(21243, 4));
    EXPECT_FALSE(FitsWorkingMemory(21245, 4));
    EXPECT_FALSE(FitsWorkingMemory(2147483647, 4));
    EXPECT_FALSE(FitsWorkingMemory(31, 1LL << 40));
    EXPECT_LT(WorkingBytes(31, 4), WorkingBytes(33, 4));
}

}  // namespace
}  // namespace filters::lsq
