#include "dsp/iir/bilinear_cascade.h"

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
    return false;
}

bool CBilinearCascade::Build(int n, double radius, double realScale, double imaginaryScale) {
    gain = 1.0;
    order = n;
    poleCount = (n + 1) / 2;
    odd = n % 2;
    firstOrder.reset();
    try {
        poles.assign(static_cast<std::size_t>(poleCount), {});
        int k = odd ? 0 : 1;
        for (std::complex<double>& pole : poles) {
            const double theta = k * filters::iir::kMinusHalfPi / n;
            pole = {radius * (realScale * std::cos(theta)), radius * (imaginaryScale * std::sin(theta))};
            k += 2;
        }

        if (odd) {
            const double p = poles[0].real();
            const double r = (p - 2.0) / (p + 2.0);
            firstOrder.emplace().SetCoefficient(-r);
            gain = gain * (1.0 + r) * 0.5;
        }

        sections.assign(static_cast<std::size_t>(n / 2), CBiquadSection{});
        for (int i = odd; i < poleCount; ++i) {
            const std::complex<double> q = filters::iir::BilinearImage(poles[i]);
            poles[i] = q;
            const double normQ = filters::iir::SquaredMagnitude(q);
            sections[i - odd].SetDenominator(static_cast<float>(-2.0 * q.real() / normQ),
                                             static_cast<float>(1.0 / normQ));
            gain = gain * (normQ - 2.0 * q.real() + 1.0) / (4.0 * normQ);
        }
    } catch (const std::bad_alloc&) {
        return MakePassThrough();
    }

    return true;
}
