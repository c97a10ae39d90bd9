/*
 * Definitions of CFIRFilter's members, nearly all forwarding to the CTapLine in m_line. Clocking,
 * reset and tap access go straight to the tap line. The frequency queries evaluate the response by
 * direct summation over the coefficients and refuse a filter without taps. Copying duplicates the
 * whole tap line and swallows allocation failure.
 */
#include "dsp/fir/fir_filter.h"

#include <cmath>
#include <new>

namespace {
constexpr double kTwoPi = 6.283185307179586;
constexpr double kHalfPi = 1.5707963267948966;

// Re and Im of the response at f (cycles per sample), each summed over k = 0 .. N-1 in order;
// the response itself is Re - j*Im.
void Response(const CTapLine& line, double f, double& re, double& im) {
    // At f = 0 every cosine is 1 and every sine 0, so re is the sum of the coefficients and im is
    // 0.
    const double w = kTwoPi * f;
    re = 0.0;
    im = 0.0;
    for (int k = 0; k < line.TapCount; ++k) {
        re += line.Coefficients[k] * std::cos(w * k);
        im += line.Coefficients[k] * std::sin(w * k);
    }
}

double MagnitudeOf(double re, double im) { return std::sqrt(re * re + im * im); }

// The principal value of the phase of Re - j*Im.
double PhaseOf(double re, double im) {
    // atan keeps the result within -pi/2 .. pi/2, so a negative re shifts it by pi: re = -1, im =
    // 1 gives pi/4, as re = 1, im = -1 does.
    if (re != 0.0) return -std::atan(im / re);
    // Re and Im both zero: the phase is undefined and reported as 0.
    if (im == 0.0) return 0.0;
    return im < 0.0 ? -kHalfPi : kHalfPi;
}

}  // namespace

CFIRFilter::CFIRFilter() = default;

// A copy that cannot get its arrays is left without taps rather than throwing.
CFIRFilter::CFIRFilter(const CFIRFilter& other) {
    try {
        m_line = other.m_line;
    } catch (const std::bad_alloc&) {
        m_line = CTapLine();
    }
}

CFIRFilter::~CFIRFilter() = default;

CFIRFilter& CFIRFilter::operator=(const CFIRFilter& other) {
    if (this == &other) return *this;
    try {
        // Copying into a local first means a bad_alloc is thrown before m_line is touched, so the
        // old state survives.
        CTapLine copy = other.m_line;
        m_line = std::move(copy);
    } catch (const std::bad_alloc&) {
    }
    return *this;
}

float CFIRFilter::Clock(float sample) { return static_cast<float>(m_line.Clock(sample)); }

bool CFIRFilter::ClockBlock(const float* in, float* out, std::size_t n) {
    // An empty block succeeds before the pointers are checked, so null pointers with n == 0 are
    // accepted.
    if (n == 0) return true;
    if (in == nullptr || out == nullptr) return false;
    m_line.ClockBlock(in, out, n);
    return true;
}

void CFIRFilter::ResetHistory() { m_line.Reset(); }

bool CFIRFilter::GetMagnitudeResponse(double frequency, double& magnitude) const {
    if (m_line.TapCount <= 0) return false;
    double re = 0.0, im = 0.0;
    Response(m_line, frequency, re, im);
    magnitude = MagnitudeOf(re, im);
    return true;
}

bool CFIRFilter::GetPhaseResponse(double frequency, double& phase) const {
    if (m_line.TapCount <= 0) return false;
    double re = 0.0, im = 0.0;
    Response(m_line, frequency, re, im);
    phase = PhaseOf(re, im);
    return true;
}

bool CFIRFilter::GetMagnitudeAndPhaseResponse(double frequency, double& magnitude,
                                              double& phase) const {
    if (m_line.TapCount <= 0) return false;
    double re = 0.0, im = 0.0;
    Response(m_line, frequency, re, im);
    magnitude = MagnitudeOf(re, im);
    phase = PhaseOf(re, im);
    return true;
}

bool CFIRFilter::GetGroupDelay(double frequency, double& delay, double step) const {
    double first = 0.0, second = 0.0;
    if (!GetPhaseResponse(frequency, first)) return false;
    if (!GetPhaseResponse(frequency + step, second)) return false;
    // Phases 0.1 at f and 0.09 at f + 0.01 give -(0.09 - 0.1) / 0.01 = 1.
    delay = (second - first) * -1.0 / step;
    return true;
}

int CFIRFilter::GetTapCount() const { return m_line.TapCount; }

double CFIRFilter::GetCoefficient(int index) const {
    // Out-of-range indexes read as 0 instead of touching the vector.
    if (index < 0 || index >= m_line.TapCount) return 0.0;
    return m_line.Coefficients[index];
}

bool CFIRFilter::SetTapCount(int n) { return m_line.SetTapCount(n); }

void CFIRFilter::SetCoefficient(int index, double value) {
    if (index < 0 || index >= m_line.TapCount) return;
    m_line.Coefficients[index] = value;
}
