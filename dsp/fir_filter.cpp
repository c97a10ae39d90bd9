/*
 * Runs a direct-form FIR filter sample by sample and evaluates its frequency response from the
 * coefficients. CTapLine owns the coefficients and a doubled history buffer. CFIRFilter wraps one
 * CTapLine, forwards clocking, resizing and coefficient access to it, and computes magnitude,
 * phase and group delay by summing the coefficients against cos and sin of the tap index.
 * SetTapCount must come first, because it zeroes the coefficients and fixes the valid index range.
 */
#include "dsp/fir_filter.h"

#include <cmath>
#include <new>

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr int kMaxTaps = 1 << 24;  // 16 Mi taps: 384 MiB of arrays
}  // namespace

// ---- CTapLine ----

bool CTapLine::SetTapCount(int n) {
    if (n > kMaxTaps) return false;
    try {
        // Both arrays are built before either is swapped in, so on bad_alloc the old coefficients,
        // history and TapCount stay as they were. A negative n gives empty arrays and is stored as
        // TapCount, and Clock then returns 0.
        std::vector<double> coefficients(n > 0 ? static_cast<std::size_t>(n) : 0, 0.0);
        std::vector<double> history(n > 0 ? 2 * static_cast<std::size_t>(n) : 0, 0.0);
        Coefficients.swap(coefficients);
        History.swap(history);
    } catch (const std::bad_alloc&) {
        return false;
    }
    TapCount = n;
    Position = 0;
    ClockedCount = 0;
    HistoryFull = false;
    return true;
}

double CTapLine::Clock(double x) {
    if (TapCount <= 0) {
        LastOutput = 0.0;
        return LastOutput;
    }
    const auto n = static_cast<std::size_t>(TapCount);
    // Each sample is written twice, n apart, so History[Position .. Position+n-1] holds the last n
    // samples newest first without wrapping. For n = 3 the first sample lands at slots 2 and 5;
    // the window from 2 reads it, then slots 3 and 4, which are copies of slots 0 and 1.
    Position = Position == 0 ? n - 1 : Position - 1;
    History[Position] = x;
    History[Position + n] = x;
    if (!HistoryFull) {
        ++ClockedCount;
        HistoryFull = ClockedCount >= TapCount;
    }
    LastOutput = 0.0;
    // Output stays 0 until TapCount samples have been clocked since the last resize or Reset.
    if (HistoryFull) {
        const double* h = Coefficients.data();
        const double* v = History.data() + Position;
        for (std::size_t i = 0; i < n; ++i) LastOutput += h[i] * v[i];
    }
    return LastOutput;
}

void CTapLine::Reset() {
    std::fill(History.begin(), History.end(), 0.0);
    Position = 0;
    LastOutput = 0.0;
    ClockedCount = 0;
    HistoryFull = false;
}

// ---- CFIRFilter ----

CFIRFilter::CFIRFilter() = default;
CFIRFilter::CFIRFilter(const CFIRFilter& other) = default;
CFIRFilter::~CFIRFilter() = default;

CFIRFilter& CFIRFilter::operator=(const CFIRFilter& other) {
    if (this == &other) return *this;
    try {
        // The copy is made before the assignment, so a failed allocation leaves this filter's line
        // unchanged.
        CTapLine copy = other.m_line;
        m_line = std::move(copy);
    } catch (const std::bad_alloc&) {
    }
    return *this;
}

float CFIRFilter::Clock(float sample) { return static_cast<float>(m_line.Clock(sample)); }

bool CFIRFilter::ClockBlock(const float* in, float* out, std::size_t n) {
    if (n == 0) return true;
    if (in == nullptr || out == nullptr) return false;
    // Each in[i] is read before out[i] is written, so in and out may be the same array.
    for (std::size_t i = 0; i < n; ++i) out[i] = Clock(in[i]);
    return true;
}

void CFIRFilter::ResetHistory() { m_line.Reset(); }

namespace {
void Response(const CTapLine& line, double f, double& re, double& im) {
    const double w = kTwoPi * f;
    re = 0.0;
    im = 0.0;
    for (int k = 0; k < line.TapCount; ++k) {
        re += line.Coefficients[k] * std::cos(w * k);
        im += line.Coefficients[k] * std::sin(w * k);
    }
}
}  // namespace

bool CFIRFilter::GetMagnitudeResponse(double frequency, double& magnitude) const {
    if (m_line.TapCount <= 0) return false;
    double re = 0.0, im = 0.0;
    Response(m_line, frequency, re, im);
    magnitude = std::sqrt(re * re + im * im);
    return true;
}

bool CFIRFilter::GetPhaseResponse(double frequency, double& phase) const {
    if (m_line.TapCount <= 0) return false;
    double re = 0.0, im = 0.0;
    Response(m_line, frequency, re, im);
    if (re != 0.0) {
        phase = -std::atan(im / re);
    } else if (im == 0.0) {
        phase = 0.0;
    } else {
        phase = im < 0.0 ? -1.5707963267948966 : 1.5707963267948966;
    }
    return true;
}

bool CFIRFilter::GetGroupDelay(double frequency, double& delay, double step) const {
    double first = 0.0, second = 0.0;
    if (!GetPhaseResponse(frequency, first)) return false;
    if (!GetPhaseResponse(frequency + step, second)) return false;
    // Forward difference: the delay is the negated slope of the phase between frequency and
    // frequency + step.
    delay = (second - first) * -1.0 / step;
    return true;
}

int CFIRFilter::GetTapCount() const { return m_line.TapCount; }

double CFIRFilter::GetCoefficient(int index) const {
    // An out-of-range index reads as 0, the same as a zero tap.
    if (index < 0 || index >= m_line.TapCount) return 0.0;
    return m_line.Coefficients[index];
}

bool CFIRFilter::SetTapCount(int n) { return m_line.SetTapCount(n); }

void CFIRFilter::SetCoefficient(int index, double value) {
    if (index < 0 || index >= m_line.TapCount) return;
    m_line.Coefficients[index] = value;
}
