/*
 * Checks the least-squares building blocks. These are LU decomposition with row exchanges and its
 * refusal of an exact zero pivot, cosine coefficients turned into a symmetric impulse response,
 * and the points the trapezoid rule evaluates. The file also checks that the tabulated
 * normal-equation builder matches the direct integrals bit for bit, and the working-memory limit.
 * MatrixOf and Times turn row lists into a matrix and a right-hand side A·x, so each solve must
 * give back the chosen x.
 */
#include "dsp/normal_equations.h"

#include <gtest/gtest.h>

#include <vector>

#include "dsp/least_squares_reference.h"

namespace filters::lsq {
namespace {

// The column count comes from the first row, so rows must be non-empty and of equal length.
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
    // The row, in the matrix as already exchanged, that each step swaps up. For the zero-diagonal
    // case, step 0 picks row 2 (the 2 in column 0), step 1 picks row 2 again (2 beats 0.5), and
    // the last step has only row 2.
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

TEST(LUDecomposition, FailsOnAnExactlyZeroPivot) {
    // In the second case elimination pivots on the 2, and 2 - 0.5 · 4 leaves exactly 0.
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

// The middle tap keeps the first coefficient, and each other one is halved and mirrored to both
// sides, so n values give 2n - 1 taps: 4 / 2 = 2 at both ends.
TEST(SymmetricImpulseResponse, HalvesTheCosineCoefficientsAroundTheMiddleTap) {
    EXPECT_EQ(SymmetricImpulseResponse({3.0}), (std::vector<double>{3.0}));
    EXPECT_EQ(SymmetricImpulseResponse({1.0, 2.0, 4.0}),
              (std::vector<double>{2.0, 1.0, 1.0, 1.0, 2.0}));
}

// Each step calls the integrand at its own start j · step and again at start + step, ending
// exactly at 0.5; the integral of f over 0 to 0.5 is 0.125.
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
    // Outside 0.31 .. 0.37 the weight rises with f, and the desired value jumps at 0.2 from 0.96
    // to -0.06.
    bool At(double f, double& weight, double& desired) const override {
        if (f > 0.31 && f < 0.37) return false;
        weight = 1.0 + 3.0 * f;
        desired = f < 0.2 ? 1.0 - f * f : -0.3 * f;
        return true;
    }
};

TEST(BuildNormalEquations, EqualsTheDirectIntegralsBitForBit) {
    const VaryingTarget target;
    for (int order = 0; order <= 9; ++order) {  // both sides of every row block size
        SCOPED_TRACE(order);
        DenseMatrix fast(order + 1, order + 1);
        DenseMatrix direct(order + 1, order + 1);
        std::vector<double> fastB(order + 1, 0.0);
        std::vector<double> directB(order + 1, 0.0);
        BuildNormalEquations(order, target, fast, fastB);
        BuildNormalEquationsDirectly(order, target, direct, directB);
        for (int i = 0; i <= order; ++i) {
            // Exact equality, not a tolerance, so any change in how the sums are formed shows.
            EXPECT_EQ(fastB[i], directB[i]) << i;
            for (int j = 0; j <= order; ++j) EXPECT_EQ(fast(i, j), direct(i, j)) << i << "," << j;
        }
    }
}

TEST(WorkingMemory, CapsTheDesignBelowTheBudget) {
    // With the same second argument, 21243 is accepted and 21245 refused; the largest int and a
    // second argument of 2^40 are also refused.
    EXPECT_TRUE(FitsWorkingMemory(21243, 4));
    EXPECT_FALSE(FitsWorkingMemory(21245, 4));
    EXPECT_FALSE(FitsWorkingMemory(2147483647, 4));
    EXPECT_FALSE(FitsWorkingMemory(31, 1LL << 40));
    EXPECT_LT(WorkingBytes(31, 4), WorkingBytes(33, 4));
}

}  // namespace
}  // namespace filters::lsq
