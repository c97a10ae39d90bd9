#include "dsp/spectral/interpolation.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <new>

#include "dsp/design/design_limits.h"
#include "dsp/iir/butterworth_cascade.h"

namespace {

// The anti-alias low-pass: second order, 10 dB down at the lower Nyquist frequency.
constexpr int kAntiAliasOrder = 2;
constexpr double kAntiAliasAttenuationDb = 10.0;

bool IsUsableStep(float step) { return step > 0.0f && std::isfinite(step); }

// The cubic through the four table points around x (see GetFunctionValue).
bool CubicAt(const std::vector<float>& table, float start, float step, float x, float& value) {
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
    value = static_cast<float>(sum);
    return true;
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
            for (float& v : filtered) v = antiAlias.Process(v);
        }
        const std::vector<float>& table = thinning ? filtered : m_taps;
        std::vector<float> values(static_cast<std::size_t>(count), 0.0f);
        for (int i = 0; i < count; ++i) {
            if (!CubicAt(table, m_start, m_step, static_cast<float>(i) * h, values[i])) {
                out.swap(values);
                return false;
            }
        }
        if (!thinning) {
            for (float& v : values) v = antiAlias.Process(v);
        }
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
