/*
 * Turns a low-pass prototype into a cascade of float sections by the bilinear transform, then runs
 * and evaluates that cascade. Build places the analog poles and gives the odd order's real pole to
 * a first-order section and each remaining pole to one biquad. It multiplies into gain each
 * section's factor that sets its response to 1 at zero frequency. IsStable, Magnitude and Phase
 * read the finished sections. RunSectionsBlock streams samples through them, keeping the state in
 * a local copy for up to four biquads. MakePassThrough is the state that refused designs and
 * failed allocations fall back to.
 */
#include "dsp/iir/bilinear_cascade.h"

#include <array>
#include <cmath>
#include <new>

namespace filters::iir {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kMinusHalfPi = -1.5707963267948966;

// |z|^2 as re^2 + im^2, the sum spelled out.
double SquaredMagnitude(std::complex<double> z) { return z.real() * z.real() + z.imag() * z.imag(); }

// (2 + p) / (2 - p) written out with T = 2; 0 where the denominator vanishes (p = 2).
std::complex<double> BilinearImage(std::complex<double> p) {
    constexpr double t = 2.0;
    const double normP = SquaredMagnitude(p);
    // d = |2 - p|^2, and the result is (2 + p)(2 - conj p) / d expanded: p = 1 gives 3, and p = 2i
    // gives 0 + 1i.
    const double d = normP + t * t - 2.0 * t * p.real();
    if (d == 0.0) return {0.0, 0.0};
    return {(t * t - normP) / d, (2.0 * t * p.imag()) / d};
}

}  // namespace

double ShapeFactor(double decibels, int order) {
    return std::pow(std::pow(10.0, decibels / 10.0) - 1.0, 1.0 / (2.0 * order));
}

double AnalogRadius(double cutoff, double e) { return 2.0 * std::tan(kPi * cutoff) / e; }

}  // namespace filters::iir

bool CBilinearCascade::IsStable() const {
    if (!std::isfinite(gain) || !(gain >= kMinGain)) return false;
    for (const CBiquadSection& s : sections) {
        if (!std::isfinite(s.b0) || !std::isfinite(s.b1) || !std::isfinite(s.b2) || !std::isfinite(s.a1) ||
            !std::isfinite(s.a2))
            return false;
        // 1 + a1 z^-1 + a2 z^-2 has both roots inside the unit circle exactly when
        // |a2| < 1 and |a1| < 1 + a2.
        if (!(std::fabs(s.a2) < 1.0f) || !(std::fabs(s.a1) < 1.0f + s.a2)) return false;
    }
    // The first-order section's denominator is 1 - c z^-1, so its pole is c and must have
    // magnitude below 1.
    return !firstOrder || std::fabs(firstOrder->c) < 1.0;
}

float CBilinearCascade::Magnitude(float f) const {
    float product = 1.0f;
    for (const CBiquadSection& section : sections) product *= section.Magnitude(f);
    if (firstOrder) product *= firstOrder->Magnitude(f);
    return static_cast<float>(product * gain);
}

float CBilinearCascade::Phase(float f) const {
    float sum = 0.0f;
    for (const CBiquadSection& section : sections) sum += section.Phase(f);
    if (firstOrder) sum += firstOrder->Phase(f);
    return sum;
}

bool CBilinearCascade::InputsValid(double cutoff, int n, double decibels) {
    // The negated range test also refuses a NaN cut-off, since every comparison with NaN is false.
    if (n < 0 || n > filters::iir::kMaxOrder || !(cutoff >= 0.0 && cutoff <= 0.5)) return false;
    // The shape factor e needs 10^(dB/10) - 1 finite and above 0; then e is too, the analog
    // radius is finite and not negative, every pole lies in the right half-plane, its bilinear
    // image has |q| >= 1, and every coefficient is finite.
    const double base = std::pow(10.0, decibels / 10.0) - 1.0;
    return std::isfinite(base) && base > 0.0;
}

bool CBilinearCascade::MakePassThrough() {
    order = odd = poleCount = 0;
    poles.clear();
    sections.clear();
    firstOrder.reset();
    gain = 1.0;
    // Returns false so that a design can report failure by returning this call.
    return false;
}

bool CBilinearCascade::Build(int n, double radius, double realScale, double imaginaryScale) {
    gain = 1.0;
    order = n;
    // Each conjugate pair needs one stored pole, and for odd n the extra real pole is poles[0].
    // Order 5 gives 3 poles, odd 1 and 2 biquads.
    poleCount = (n + 1) / 2;
    odd = n % 2;
    firstOrder.reset();
    try {
        poles.assign(static_cast<std::size_t>(poleCount), {});
        // For odd n, k starts at 0, so theta = 0 puts poles[0] on the real axis. For example, n =
        // 3 uses theta 0 and -pi/3, and n = 4 uses -pi/8 and -3pi/8.
        int k = odd ? 0 : 1;
        for (std::complex<double>& pole : poles) {
            const double theta = k * filters::iir::kMinusHalfPi / n;
            pole = {radius * (realScale * std::cos(theta)), radius * (imaginaryScale * std::sin(theta))};
            k += 2;
        }

        if (odd) {
            const double p = poles[0].real();
            // The section's z-plane pole is c = -r. Multiplying gain by (1 + r) / 2, that is (1 -
            // c) / 2, cancels the section's zero-frequency gain of 2 / (1 - c).
            const double r = (p - 2.0) / (p + 2.0);
            firstOrder.emplace().SetCoefficient(-r);
            gain = gain * (1.0 + r) * 0.5;
        }

        sections.assign(static_cast<std::size_t>(n / 2), CBiquadSection{});
        for (int i = odd; i < poleCount; ++i) {
            const std::complex<double> q = filters::iir::BilinearImage(poles[i]);
            poles[i] = q;
            const double normQ = filters::iir::SquaredMagnitude(q);
            // The stored image q has |q| >= 1 and the z-plane pole is 1/q. The denominator (1 -
            // z^-1/q)(1 - z^-1/conj q) expands to a1 = -2 Re q / |q|^2 and a2 = 1 / |q|^2.
            sections[i - odd].SetDenominator(static_cast<float>(-2.0 * q.real() / normQ),
                                             static_cast<float>(1.0 / normQ));
            // The factor equals (1 + a1 + a2) / 4, the denominator's sum over the numerator's sum
            // 1 + 2 + 1, so each biquad has gain 1 at zero frequency.
            gain = gain * (normQ - 2.0 * q.real() + 1.0) / (4.0 * normQ);
        }
    } catch (const std::bad_alloc&) {
        // Clears whatever was partly assigned, so a pass-through remains rather than a half-built
        // design.
        return MakePassThrough();
    }

    return true;
}

namespace {

// The state a biquad's Process needs from the previous sample; x2 and y2 follow from x1, y1.
struct BiquadState {
    float b0, b1, b2, a1, a2;
    float x1, x0, y1, y0;
};

// RunSectionsBlock for exactly Sections biquads (and the first-order section when given): the
// same expressions as CBiquadSection::Process and CFirstOrderSection::Process, in registers.
template <std::size_t Sections>
void RunFixedSections(CBiquadSection* sections, CFirstOrderSection* firstOrder, double gain,
                      const float* in, float* out, std::size_t n) {
    std::array<BiquadState, Sections> s;
    for (std::size_t k = 0; k < Sections; ++k) {
        const CBiquadSection& q = sections[k];
        s[k] = {q.b0, q.b1, q.b2, q.a1, q.a2, q.x1, q.x0, q.y1, q.y0};
    }
    const double c = firstOrder ? firstOrder->c : 0.0;
    float yPrevious = firstOrder ? firstOrder->yPrevious : 0.0f;
    float xPrevious = firstOrder ? firstOrder->xPrevious : 0.0f;
    // Each x2 and y2 is only the previous x1 and y1, so they are held apart from the state array
    // and written back at the end.
    std::array<float, Sections> x2, y2;
    for (std::size_t k = 0; k < Sections; ++k) {
        x2[k] = sections[k].x2;
        y2[k] = sections[k].y2;
    }
    for (std::size_t i = 0; i < n; ++i) {
        float y = in[i];
        for (std::size_t k = 0; k < Sections; ++k) {
            BiquadState& q = s[k];
            x2[k] = q.x1;
            q.x1 = q.x0;
            q.x0 = y;
            y2[k] = q.y1;
            q.y1 = q.y0;
            q.y0 = q.b0 * q.x0 + q.b1 * q.x1 + q.b2 * x2[k] - q.a1 * q.y1 - q.a2 * y2[k];
            y = q.y0;
        }
        if (firstOrder) {
            const float x = y;
            y = static_cast<float>(yPrevious * c + (x + xPrevious));
            yPrevious = y;
            xPrevious = x;
        }
        out[i] = static_cast<float>(y * gain);
    }
    for (std::size_t k = 0; k < Sections; ++k) {
        CBiquadSection& q = sections[k];
        q.x2 = x2[k];
        q.x1 = s[k].x1;
        q.x0 = s[k].x0;
        q.y2 = y2[k];
        q.y1 = s[k].y1;
        q.y0 = s[k].y0;
    }
    if (firstOrder) {
        // y is set to yPrevious because Process leaves the two equal after each sample.
        firstOrder->y = yPrevious;
        firstOrder->yPrevious = yPrevious;
        firstOrder->xPrevious = xPrevious;
    }
}

}  // namespace

void CBilinearCascade::RunSectionsBlock(const float* in, float* out, std::size_t n) {
    if (n == 0) return;
    CBiquadSection* biquads = sections.data();
    CFirstOrderSection* first = firstOrder ? &*firstOrder : nullptr;
    switch (sections.size()) {
        // Sections is a compile-time size, so the per-section loops have a fixed count. More than
        // four biquads take the per-sample path below.
        case 0: return RunFixedSections<0>(biquads, first, gain, in, out, n);
        case 1: return RunFixedSections<1>(biquads, first, gain, in, out, n);
        case 2: return RunFixedSections<2>(biquads, first, gain, in, out, n);
        case 3: return RunFixedSections<3>(biquads, first, gain, in, out, n);
        case 4: return RunFixedSections<4>(biquads, first, gain, in, out, n);
        default: break;
    }
    for (std::size_t i = 0; i < n; ++i) out[i] = static_cast<float>(RunSections(in[i]) * gain);
}
