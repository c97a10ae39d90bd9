#include "dsp/spectral/interpolation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <new>

#include "dsp/design/design_limits.h"
#include "dsp/iir/butterworth_cascade.h"
#include "platform/vector_width.h"

namespace {

// The anti-alias low-pass: second order, 10 dB down at the lower Nyquist frequency.
constexpr int kAntiAliasOrder = 2;
constexpr double kAntiAliasAttenuationDb = 10.0;

bool IsUsableStep(float step) { return step > 0.0f && std::isfinite(step); }

// What the cubic at x takes from the table: x, the four nodes and their table values, widened
// to double as the evaluation uses them.
struct CubicPoint {
    double x;
    double nodes[4];
    double values[4];
};

// Finds the four table points around x (see GetFunctionValue); false where there is no cubic.
[[gnu::always_inline]] inline bool PrepareCubic(const std::vector<float>& table, float start,
                                                float step, float x, CubicPoint& point) {
    if (!IsUsableStep(step)) return false;
    const std::size_t size = table.size();
    if (size < 4) return false;
    if (x < start) return false;
    // Compared before any conversion to an index: NaN and positions at or past the last table
    // point fail here.
    const float position = (x - start) / step;
    if (!(position < static_cast<double>(size - 1))) return false;

    // Indices k-1 .. k+2, shifted up at the first interval and down at the last one.
    auto first = static_cast<std::ptrdiff_t>(std::floor(position)) - 1;
    if (first < 0) first += 1;
    if (first + 3 > static_cast<std::ptrdiff_t>(size) - 1) first -= 1;

    float nodes[4];
    for (int a = 0; a < 4; ++a) nodes[a] = start + static_cast<float>(first + a) * step;
    // A step too small for the magnitude of start makes float nodes coincide: no cubic exists.
    for (int a = 1; a < 4; ++a) {
        if (!(nodes[a] > nodes[a - 1])) return false;
    }
    point.x = x;
    for (int a = 0; a < 4; ++a) {
        point.nodes[a] = nodes[a];
        point.values[a] = table[first + a];
    }
    return true;
}

// The Lagrange form: sum over a of value[a] times the product over b != a of
// (x - node[b]) / (node[a] - node[b]), in double, in the order of a and b. Lanes are points: each
// point gets exactly these operations, so any width gives the same floats.
template <int Width>
struct DoublePack {
    typedef double Type __attribute__((vector_size(Width * sizeof(double))));
};

template <int Width>
[[gnu::always_inline]] inline void EvaluateCubics(const CubicPoint* points, float* values) {
    using Pack = typename DoublePack<Width>::Type;
    double xs[Width], nodeLanes[4][Width], valueLanes[4][Width];
    for (int lane = 0; lane < Width; ++lane) {
        xs[lane] = points[lane].x;
        for (int a = 0; a < 4; ++a) {
            nodeLanes[a][lane] = points[lane].nodes[a];
            valueLanes[a][lane] = points[lane].values[a];
        }
    }
    Pack x, nodes[4], tableValues[4];
    std::memcpy(&x, xs, sizeof x);
    std::memcpy(nodes, nodeLanes, sizeof nodes);
    std::memcpy(tableValues, valueLanes, sizeof tableValues);
    Pack sum = {};
    for (int a = 0; a < 4; ++a) {
        Pack basis = {};
        basis += 1.0;
        for (int b = 0; b < 4; ++b) {
            if (b == a) continue;
            basis *= (x - nodes[b]) / (nodes[a] - nodes[b]);
        }
        sum += tableValues[a] * basis;
    }
    double sums[Width];
    std::memcpy(sums, &sum, sizeof sums);
    for (int lane = 0; lane < Width; ++lane) values[lane] = static_cast<float>(sums[lane]);
}

[[gnu::always_inline]] inline bool CubicAt(const std::vector<float>& table, float start, float step,
                                           float x, float& value) {
    CubicPoint points[2];
    if (!PrepareCubic(table, start, step, x, points[0])) return false;
    points[1] = points[0];  // the narrowest pack holds two points
    float values[2];
    EvaluateCubics<2>(points, values);
    value = values[0];
    return true;
}

// Points evaluated together by the vector kernels.
constexpr int kBatch = 8;

// values[i] = the cubic at i*h for i = 0 .. count-1, kBatch points at a time in packs of Width.
// False at the first point without a cubic, the values before it filled in.
template <int Width>
[[gnu::always_inline]] inline bool EvaluateGrid(const std::vector<float>& table, float start,
                                                float step, float h, int count, float* values) {
    CubicPoint points[kBatch];
    int i = 0;
    for (; i + kBatch <= count; i += kBatch) {
        bool all = true;
        for (int k = 0; k < kBatch && all; ++k) {
            all = PrepareCubic(table, start, step, static_cast<float>(i + k) * h, points[k]);
        }
        if (!all) break;  // the point by point loop below stops at the failing one
        for (int k = 0; k < kBatch; k += Width) EvaluateCubics<Width>(points + k, values + i + k);
    }
    for (; i < count; ++i) {
        if (!CubicAt(table, start, step, static_cast<float>(i) * h, values[i])) return false;
    }
    return true;
}

using GridKernel = bool (*)(const std::vector<float>&, float, float, float, int, float*);

bool EvaluateGridBaseline(const std::vector<float>& table, float start, float step, float h,
                          int count, float* values) {
    return EvaluateGrid<2>(table, start, step, h, count, values);
}

#if defined(__x86_64__) || defined(__i386__)
[[gnu::target("avx2")]] bool EvaluateGridAvx2(const std::vector<float>& table, float start,
                                              float step, float h, int count, float* values) {
    return EvaluateGrid<4>(table, start, step, h, count, values);
}

[[gnu::target("avx512f")]] bool EvaluateGridAvx512(const std::vector<float>& table, float start,
                                                   float step, float h, int count,
                                                   float* values) {
    return EvaluateGrid<8>(table, start, step, h, count, values);
}
#endif

GridKernel SelectGridKernel() {
#if defined(__x86_64__) || defined(__i386__)
    return filters::simd::ForCurrentWidth(EvaluateGridBaseline, EvaluateGridAvx2, EvaluateGridAvx512);
#else
    return EvaluateGridBaseline;
#endif
}

}  // namespace

Interpolation::Interpolation() = default;
Interpolation::Interpolation(const Interpolation& other) = default;
Interpolation::~Interpolation() = default;

Interpolation& Interpolation::operator=(const Interpolation& other) {
    if (this == &other) return *this;
    try {
        std::vector<float> taps = other.m_taps;
        m_taps.swap(taps);
    } catch (const std::bad_alloc&) {
        return *this;
    }
    m_start = other.m_start;
    m_step = other.m_step;
    return *this;
}

void Interpolation::SetFunctionTaps(const std::vector<float>& taps, float step, float start) {
    try {
        std::vector<float> copy = taps;
        m_taps.swap(copy);
    } catch (const std::bad_alloc&) {
        std::vector<float>().swap(m_taps);
    }
    m_step = step;
    m_start = start;
}

bool Interpolation::GetFunctionValue(float x, float& value) const {
    return CubicAt(m_taps, m_start, m_step, x, value);
}

bool Interpolation::GetInterpolatedFunction(float from, float to, int count,
                                            std::vector<float>& out) {
    if (count == 0) {  // no point to evaluate, so none can fail, whatever the table
        out.clear();
        return true;
    }
    if (count < 0 || !IsUsableStep(m_step)) return false;
    const float h = (to - from) / static_cast<float>(count);
    if (!(h > 0.0f) || !std::isfinite(h)) return false;
    const double newRate = 1.0 / h;
    const double oldRate = 1.0 / m_step;
    const double cutoff = std::min(1.0 / m_step / 2, 1.0 / h / 2);  // Hz-like: per unit of abscissa
    const bool thinning = newRate < oldRate;

    const std::size_t filteredTable = thinning ? m_taps.size() : 0;
    if (static_cast<std::size_t>(count) + filteredTable >
        filters::design::kMaxWorkingBytes / sizeof(float)) {
        return false;
    }
    // Thinning out filters the table at the new Nyquist frequency before evaluating; making
    // denser filters the result at the old one.
    CButterworthCascade antiAlias;
    if (!antiAlias.Design(cutoff / (thinning ? oldRate : newRate), kAntiAliasOrder,
                          kAntiAliasAttenuationDb)) {
        return false;
    }
    try {
        std::vector<float> filtered;
        if (thinning) {
            filtered = m_taps;
            antiAlias.ProcessBlock(filtered.data(), filtered.data(), filtered.size());
        }
        const std::vector<float>& table = thinning ? filtered : m_taps;
        std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
        if (!SelectGridKernel()(table, m_start, m_step, h, count, values.data())) {
            out.swap(values);
            return false;
        }
        if (!thinning) antiAlias.ProcessBlock(values.data(), values.data(), values.size());
        out.swap(values);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

int Interpolation::GetMaxPowOfTwo(int n) {
    if (n > (1 << 30)) return 0;
    int p = 1;
    while (p < n) p *= 2;
    return p;
}
