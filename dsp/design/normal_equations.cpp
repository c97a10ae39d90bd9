#include "dsp/design/normal_equations.h"

#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "dsp/design/design_limits.h"
#include "platform/vector_width.h"

namespace filters::lsq {

namespace {

// Rows of Q filled together: they share every load of the cosine tables.
constexpr int kRowBlock = 4;

int PaddedSize(int size) { return (size + kRowBlock - 1) / kRowBlock * kRowBlock; }

// The integrands at one end of every step: w, w·d, and cos(2πf·i) for i = 0 .. stride-1 (zero
// beyond the model order, so padded rows and columns add nothing but zeros).
struct EndSamples {
    std::vector<double> weight;
    std::vector<double> weighted;  // w·d
    std::vector<double> cosines;   // step-major: cosines[j * stride + i]
};

void SampleAt(double f, int size, const WeightedTarget& target, double& weight, double& weighted,
              double* cosines) {
    double w = 0.0;
    double d = 0.0;
    if (target.At(f, w, d)) {
        weight = w;
        weighted = w * d;
    } else {
        weight = 0.0;  // 0·cos·cos sums exactly like the 0 of a frequency that does not count
        weighted = 0.0;
    }
    for (int i = 0; i < size; ++i) cosines[i] = CosineTerm(f, i);
}

// Samples the starts and the ends of all steps. An end that equals the next start bit for bit
// (most of them) takes that start's values instead of recomputing them.
void SampleGrid(int size, int stride, const WeightedTarget& target, EndSamples& starts,
                EndSamples& ends) {
    for (EndSamples* samples : {&starts, &ends}) {
        samples->weight.assign(kIntegrationSteps, 0.0);
        samples->weighted.assign(kIntegrationSteps, 0.0);
        samples->cosines.assign(static_cast<std::size_t>(kIntegrationSteps) * stride, 0.0);
    }
    for (int j = 0; j < kIntegrationSteps; ++j) {
        SampleAt(StepStart(j), size, target, starts.weight[j], starts.weighted[j],
                 &starts.cosines[static_cast<std::size_t>(j) * stride]);
    }
    for (int j = 0; j < kIntegrationSteps; ++j) {
        const double end = StepEnd(StepStart(j));
        double* cosines = &ends.cosines[static_cast<std::size_t>(j) * stride];
        if (j + 1 < kIntegrationSteps && end == StepStart(j + 1)) {
            ends.weight[j] = starts.weight[j + 1];
            ends.weighted[j] = starts.weighted[j + 1];
            const double* same = &starts.cosines[static_cast<std::size_t>(j + 1) * stride];
            std::copy(same, same + size, cosines);
        } else {
            SampleAt(end, size, target, ends.weight[j], ends.weighted[j], cosines);
        }
    }
}

// Q[first + r][column + c] for Rows rows and the columns of one tile, every sum in registers over
// all steps. scales holds, per step j, w(x)·cos(2πx·i) at the start x and at the end x' of the
// step for the rows i = first .. first + Rows - 1: start at [2 * Rows * j + r], end Rows further.
// Each term is ((w·cos_i)·cos_k at x + the same at x') / 2 · s, the direct integrand's order, and
// each cell adds its terms in the order of the steps. Columns are taken Width at a time (one
// vector), Vectors vectors per tile; lanes never mix.
template <int Width, int Vectors, int Rows>
[[gnu::always_inline]] inline void AccumulateTile(const EndSamples& starts, const EndSamples& ends,
                                                  const double* scales, int stride, int column,
                                                  double* tile) {
    typedef double Pack __attribute__((vector_size(Width * sizeof(double))));
    typedef double Unaligned
        __attribute__((vector_size(Width * sizeof(double)), aligned(sizeof(double)), may_alias));
    Pack acc[Rows][Vectors] = {};
    const double* startCosines = starts.cosines.data() + column;
    const double* endCosines = ends.cosines.data() + column;
    for (int j = 0; j < kIntegrationSteps; ++j) {
        Pack cs[Vectors];
        Pack ce[Vectors];
        const std::size_t row = static_cast<std::size_t>(j) * stride;
        for (int v = 0; v < Vectors; ++v) {
            cs[v] = *reinterpret_cast<const Unaligned*>(startCosines + row + v * Width);
            ce[v] = *reinterpret_cast<const Unaligned*>(endCosines + row + v * Width);
        }
        const double* s = scales + static_cast<std::size_t>(j) * 2 * Rows;
        const double* e = s + Rows;
        for (int r = 0; r < Rows; ++r) {
            for (int v = 0; v < Vectors; ++v) {
                acc[r][v] += (s[r] * cs[v] + e[r] * ce[v]) / 2.0 * kIntegrationStep;
            }
        }
    }
    std::memcpy(tile, acc, sizeof acc);  // tile[(r * Vectors + v) * Width + lane]
}

// All of Q, Rows rows at a time; within them tiles of Vectors packs, then single packs, then
// single columns. Rows past the model order get zero factors and are not stored.
template <int Width, int Vectors, int Rows>
[[gnu::always_inline]] inline void AccumulateMatrix(const EndSamples& starts,
                                                    const EndSamples& ends, int size, int stride,
                                                    DenseMatrix& q) {
    std::vector<double> scales(static_cast<std::size_t>(kIntegrationSteps) * 2 * Rows);
    double tile[Rows * Width * Vectors];
    for (int first = 0; first < size; first += Rows) {
        const int rows = std::min(Rows, size - first);
        for (int j = 0; j < kIntegrationSteps; ++j) {
            const std::size_t at = static_cast<std::size_t>(j) * stride + first;
            double* s = &scales[static_cast<std::size_t>(j) * 2 * Rows];
            for (int r = 0; r < Rows; ++r) {
                s[r] = r < rows ? starts.weight[j] * starts.cosines[at + r] : 0.0;
                s[Rows + r] = r < rows ? ends.weight[j] * ends.cosines[at + r] : 0.0;
            }
        }
        const auto store = [&](int column, int columns) {
            for (int r = 0; r < rows; ++r) {
                for (int c = 0; c < columns && column + c < size; ++c) {
                    q(first + r, column + c) = tile[r * columns + c];
                }
            }
        };
        int column = 0;
        for (; column + Width * Vectors <= stride; column += Width * Vectors) {
            AccumulateTile<Width, Vectors, Rows>(starts, ends, scales.data(), stride, column, tile);
            store(column, Width * Vectors);
        }
        for (; column + Width <= stride; column += Width) {
            AccumulateTile<Width, 1, Rows>(starts, ends, scales.data(), stride, column, tile);
            store(column, Width);
        }
        for (; column < stride; ++column) {
            AccumulateTile<1, 1, Rows>(starts, ends, scales.data(), stride, column, tile);
            store(column, 1);
        }
    }
}

using MatrixKernel = void (*)(const EndSamples&, const EndSamples&, int, int, DenseMatrix&);

// Baseline x86-64 has too few registers to hold a tile's sums: the sums of kRowBlock rows stay in
// memory, block[k * kRowBlock + r] for Q[first + r][k], each step adding its terms to all of them
// (the same terms, in the same order of the steps).
void AccumulateStep(double* __restrict block, int stride, const double* __restrict startCosines,
                    const double* __restrict endCosines, const double* __restrict startScale,
                    const double* __restrict endScale) {
    const double s0 = startScale[0], s1 = startScale[1], s2 = startScale[2], s3 = startScale[3];
    const double e0 = endScale[0], e1 = endScale[1], e2 = endScale[2], e3 = endScale[3];
    for (int k = 0; k < stride; ++k) {
        const double cs = startCosines[k];
        const double ce = endCosines[k];
        double* cell = block + static_cast<std::size_t>(k) * kRowBlock;
        cell[0] += (s0 * cs + e0 * ce) / 2.0 * kIntegrationStep;
        cell[1] += (s1 * cs + e1 * ce) / 2.0 * kIntegrationStep;
        cell[2] += (s2 * cs + e2 * ce) / 2.0 * kIntegrationStep;
        cell[3] += (s3 * cs + e3 * ce) / 2.0 * kIntegrationStep;
    }
}

void AccumulateMatrixBaseline(const EndSamples& starts, const EndSamples& ends, int size,
                              int stride, DenseMatrix& q) {
    static_assert(kRowBlock == 4);
    std::vector<double> block(static_cast<std::size_t>(stride) * kRowBlock);
    for (int first = 0; first < size; first += kRowBlock) {
        std::fill(block.begin(), block.end(), 0.0);
        for (int j = 0; j < kIntegrationSteps; ++j) {
            const double* startCosines = &starts.cosines[static_cast<std::size_t>(j) * stride];
            const double* endCosines = &ends.cosines[static_cast<std::size_t>(j) * stride];
            double startScale[kRowBlock];
            double endScale[kRowBlock];
            for (int r = 0; r < kRowBlock; ++r) {
                startScale[r] = starts.weight[j] * startCosines[first + r];
                endScale[r] = ends.weight[j] * endCosines[first + r];
            }
            AccumulateStep(block.data(), stride, startCosines, endCosines, startScale, endScale);
        }
        const int rows = std::min(kRowBlock, size - first);
        for (int r = 0; r < rows; ++r) {
            for (int k = 0; k < size; ++k) {
                q(first + r, k) = block[static_cast<std::size_t>(k) * kRowBlock + r];
            }
        }
    }
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2")]] void AccumulateMatrixAvx2(const EndSamples& starts, const EndSamples& ends,
                                                  int size, int stride, DenseMatrix& q) {
    AccumulateMatrix<4, 2, 5>(starts, ends, size, stride, q);
}

// Thirty-two registers: twenty-four accumulators and the cosine packs.
[[gnu::target("avx512f")]] void AccumulateMatrixAvx512(const EndSamples& starts,
                                                       const EndSamples& ends, int size,
                                                       int stride, DenseMatrix& q) {
    AccumulateMatrix<8, 2, 12>(starts, ends, size, stride, q);
}
#endif

MatrixKernel SelectMatrixKernel() {
#if defined(__x86_64__) || defined(__i386__)
    return simd::ForCurrentWidth(AccumulateMatrixBaseline, AccumulateMatrixAvx2, AccumulateMatrixAvx512);
#else
    return AccumulateMatrixBaseline;
#endif
}

}  // namespace

DenseMatrix::DenseMatrix(int rows, int columns)
    : m_rows(rows),
      m_columns(columns),
      m_values(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns), 0.0) {}

bool DecomposeLU(DenseMatrix& lu, std::vector<int>& pivots) {
    const int n = lu.Rows();
    const int m = lu.Columns();
    if (pivots.size() != static_cast<std::size_t>(n)) pivots.resize(static_cast<std::size_t>(n));
    const int columns = std::min(n, m);
    for (int j = 0; j < columns; ++j) {
        int pivot = j;
        double largest = std::fabs(lu(j, j));
        for (int i = j + 1; i < n; ++i) {
            const double magnitude = std::fabs(lu(i, j));
            if (magnitude > largest) {
                largest = magnitude;
                pivot = i;
            }
        }
        pivots[j] = pivot;
        if (lu(pivot, j) == 0.0) return false;
        if (pivot != j) std::swap_ranges(lu.Row(pivot), lu.Row(pivot) + m, lu.Row(j));
        if (j < n - 1) {
            for (int i = j + 1; i < n; ++i) lu(i, j) /= lu(j, j);
        }
        if (j < columns - 1) {
            for (int i = j + 1; i < n; ++i) {
                for (int k = j + 1; k < m; ++k) lu(i, k) -= lu(i, j) * lu(j, k);
            }
        }
    }
    return true;
}

void SubstituteLU(const DenseMatrix& lu, const std::vector<int>& pivots, std::vector<double>& b) {
    const int n = static_cast<int>(b.size());
    int first = -1;  // first row with a non-zero right-hand side; the sums start there
    for (int i = 0; i < n; ++i) {
        const int row = pivots[i];
        double sum = b[row];
        b[row] = b[i];
        if (first >= 0) {
            for (int k = first; k < i; ++k) sum -= lu(i, k) * b[k];
        } else if (sum != 0.0) {
            first = i;
        }
        b[i] = sum;
    }
    for (int i = n - 1; i >= 0; --i) {
        double sum = b[i];
        for (int k = i + 1; k < n; ++k) sum -= lu(i, k) * b[k];
        b[i] = sum / lu(i, i);
    }
}

std::vector<double> SymmetricImpulseResponse(const std::vector<double>& a) {
    const int order = static_cast<int>(a.size()) - 1;
    const int taps = 2 * order + 1;
    std::vector<double> h(static_cast<std::size_t>(taps), 0.0);
    h[order] = a[0];
    for (int k = 1; k <= order; ++k) h[order - k] = a[k] / 2.0;
    for (int i = 0; i <= order; ++i) h[taps - 1 - i] = h[i];
    return h;
}

void BuildNormalEquations(int order, const WeightedTarget& target, DenseMatrix& q,
                          std::vector<double>& b) {
    const int size = order + 1;
    const int stride = PaddedSize(size);
    EndSamples starts;
    EndSamples ends;
    SampleGrid(size, stride, target, starts, ends);

    SelectMatrixKernel()(starts, ends, size, stride, q);

    b.assign(static_cast<std::size_t>(size), 0.0);
    for (int i = 0; i < size; ++i) {
        double sum = 0.0;
        for (int j = 0; j < kIntegrationSteps; ++j) {
            const std::size_t at = static_cast<std::size_t>(j) * stride + i;
            sum += (starts.weighted[j] * starts.cosines[at] + ends.weighted[j] * ends.cosines[at]) /
                   2.0 * kIntegrationStep;
        }
        b[i] = sum;
    }
}

bool SolveLeastSquares(int taps, const WeightedTarget& target, NormalEquationsBuilder build,
                       std::vector<double>& h) {
    const int order = (taps - 1) / 2;
    DenseMatrix q(order + 1, order + 1);
    std::vector<double> b(static_cast<std::size_t>(order) + 1, 0.0);
    build(order, target, q, b);

    std::vector<int> pivots;
    if (!DecomposeLU(q, pivots)) return false;
    SubstituteLU(q, pivots, b);

    std::vector<double> response = SymmetricImpulseResponse(b);
    // Finite weights and desired values can still overflow the sums of a nearly singular system.
    if (!design::AllFinite(response.data(), static_cast<long long>(response.size()))) return false;
    h.swap(response);
    return true;
}

std::size_t WorkingBytes(int taps, long long specValues) {
    constexpr std::size_t kSaturated = static_cast<std::size_t>(-1);
    constexpr long long kLargestSize = 1LL << 24;  // far beyond any budget; keeps sums in range
    const long long size = taps >= 1 ? (static_cast<long long>(taps) - 1) / 2 + 1 : 1;
    if (size > kLargestSize || specValues < 0 || specValues > kLargestSize * kLargestSize) {
        return kSaturated;
    }
    const long long stride = PaddedSize(static_cast<int>(size));
    const long long doubles = size * size                         // Q
                              + 2 * stride * kIntegrationSteps    // cosine tables
                              + 4LL * kIntegrationSteps           // weights, weighted desired
                              + stride * kRowBlock                // row factors, budgeted as before
                              + 2 * size                          // b, pivots
                              + 3 * (2 * size - 1)                // h, its copy, the coefficients
                              + specValues;
    return static_cast<std::size_t>(doubles) * sizeof(double);
}

bool FitsWorkingMemory(int taps, long long specValues) {
    return WorkingBytes(taps, specValues) <= design::kMaxWorkingBytes;
}

}  // namespace filters::lsq
