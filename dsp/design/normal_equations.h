// Normal equations of a weighted least-squares FIR design, shared by the two least-squares methods.
//
// An odd-length symmetric filter of N = 2M + 1 taps has the amplitude response
//   A(f) = a[0] + a[1]·cos(2πf) + ... + a[M]·cos(2πMf),   f in cycles per sample.
// Minimising the integral over 0 .. 0.5 of w(f)·(A(f) - d(f))² leads to Q·a = b with
//   Q[i][j] = ∫ w(f)·cos(2πf·i)·cos(2πf·j) df,   b[i] = ∫ w(f)·d(f)·cos(2πf·i) df,
// every integral taken by the trapezoid rule on 1000 equal steps. The results of both methods are
// fixed bit for bit by the order of these sums, so every sum here keeps its order.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace filters::lsq {

inline constexpr double kTwoPi = 6.283185307179586;
inline constexpr int kIntegrationSteps = 1000;
inline constexpr double kIntegrationStep = 0.5 / kIntegrationSteps;  // in cycles per sample
// The most taps a least-squares design takes. The rule samples the axis at the 1001 frequencies
// j·s, where cos(2πf·i) and cos(2πf·(2000 - i)) agree: beyond M = 1000 (N = 2001) two columns of
// Q coincide and the equations are singular, so a longer design could only fail after its work.
// At this bound a design takes well under a second.
inline constexpr int kMaxLeastSquaresTaps = 2 * kIntegrationSteps + 1;

// The two ends of integration step j, formed as the rule forms them: start = j·s + 0 and
// end = start + s. The end of step j need not equal the start of step j + 1 in floating point.
inline double StepStart(int j) { return j * kIntegrationStep + 0.0; }
inline double StepEnd(double start) { return start + kIntegrationStep; }

// cos(2πf·i), the i-th basis function of the amplitude model at normalised frequency f.
inline double CosineTerm(double f, int i) { return std::cos(kTwoPi * f * i); }

// Trapezoid rule over 0 .. 0.5: the sum over j = 0 .. 999 of (g(x) + g(x')) / 2 · s, both ends of
// every step evaluated afresh.
template <class Integrand>
double IntegrateTrapezoid(const Integrand& g) {
    double sum = 0.0;
    for (int j = 0; j < kIntegrationSteps; ++j) {
        const double start = StepStart(j);
        const double end = StepEnd(start);
        sum += (g(start) + g(end)) / 2.0 * kIntegrationStep;
    }
    return sum;
}

// What a design wants: the error weight w(f) and the desired amplitude d(f) at a normalised
// frequency. False where the frequency does not count; both integrands are 0 there.
class WeightedTarget {
public:
    virtual bool At(double f, double& weight, double& desired) const = 0;

protected:
    ~WeightedTarget() = default;
};

// A dense row-major matrix of doubles, indexed from 0.
class DenseMatrix {
public:
    DenseMatrix(int rows, int columns);
    int Rows() const { return m_rows; }
    int Columns() const { return m_columns; }
    double& operator()(int row, int column) { return m_values[Index(row, column)]; }
    double operator()(int row, int column) const { return m_values[Index(row, column)]; }
    double* Row(int row) { return m_values.data() + Index(row, 0); }

private:
    std::size_t Index(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns) +
               static_cast<std::size_t>(column);
    }

    int m_rows;
    int m_columns;
    std::vector<double> m_values;
};

// In-place LU decomposition with partial pivoting. For each column the pivot is the row with the
// largest magnitude on or below the diagonal, the first such row on ties; pivots[j] records it
// (pivots is resized to the row count). False when a pivot is exactly 0; the matrix is then
// partly decomposed.
bool DecomposeLU(DenseMatrix& lu, std::vector<int>& pivots);

// Solves L·U·x = P·b in place after DecomposeLU: forward substitution (which starts its sums at
// the first non-zero element) and back substitution. b holds x afterwards.
void SubstituteLU(const DenseMatrix& lu, const std::vector<int>& pivots, std::vector<double>& b);

// The symmetric impulse response of 2M + 1 taps whose amplitude response has the cosine
// coefficients a[0 .. M]: h[M] = a[0], h[M - k] = h[M + k] = a[k] / 2.
std::vector<double> SymmetricImpulseResponse(const std::vector<double>& a);

// Fills Q ((M+1) x (M+1)) and b (M+1 values) for the model of order M.
using NormalEquationsBuilder = void (*)(int order, const WeightedTarget& target, DenseMatrix& q,
                                        std::vector<double>& b);

// The fast builder: tabulates the cosines, weights and weighted desired values at both ends of
// every step once, then forms every integral from the tables with the same operations in the
// same order as the direct integrand, so the results are bit for bit those of the direct rule.
void BuildNormalEquations(int order, const WeightedTarget& target, DenseMatrix& q,
                          std::vector<double>& b);

// Designs taps (odd, >= 3) coefficients: builds the normal equations, decomposes, substitutes and
// forms the impulse response into h. False, h untouched, on a zero pivot or a non-finite result.
bool SolveLeastSquares(int taps, const WeightedTarget& target, NormalEquationsBuilder build,
                       std::vector<double>& h);

// Bytes a design of taps coefficients takes (matrix, tables, vectors) plus specValues doubles
// of band layout; saturates instead of overflowing.
std::size_t WorkingBytes(int taps, long long specValues);

// The largest design within filters::design::kMaxWorkingBytes has 21 243 taps (with a short band
// band layout); larger ones are refused before anything is allocated.
bool FitsWorkingMemory(int taps, long long specValues);

}  // namespace filters::lsq
