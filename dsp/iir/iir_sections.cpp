#include "dsp/iir/iir_sections.h"

#include <cmath>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kFourPi = 12.566370614359172;

// Numerator N and denominator D of a biquad at w = 2*pi*f, evaluated in double and kept in float.
struct BiquadParts {
    float nr, ni, dr, di;
};

BiquadParts PartsAt(const CBiquadSection& s, float f) {
    const double w = kTwoPi * f;
    const double w2 = kFourPi * f;
    const double cosW = std::cos(w), sinW = std::sin(w);
    const double cosW2 = std::cos(w2), sinW2 = std::sin(w2);
    return {static_cast<float>(s.b0 + s.b1 * cosW + s.b2 * cosW2),
            static_cast<float>(s.b1 * sinW + s.b2 * sinW2),
            static_cast<float>(1.0 + s.a1 * cosW + s.a2 * cosW2),
            static_cast<float>(s.a1 * sinW + s.a2 * sinW2)};
}

}  // namespace

float CBiquadSection::Magnitude(float f) const {
    const BiquadParts p = PartsAt(*this, f);
    const float nr2 = p.nr * p.nr, ni2 = p.ni * p.ni;
    const float dr2 = p.dr * p.dr, di2 = p.di * p.di;
    return std::sqrt((nr2 + ni2) / (dr2 + di2));
}

// At a zero of the numerator (f = 0.5 for b = 1, 2, 1) Ni/Nr is 0/0 and the phase is NaN:
// the phase of a zero response is undefined.
float CBiquadSection::Phase(float f) const {
    const BiquadParts p = PartsAt(*this, f);
    return static_cast<float>(std::atan(p.di / p.dr) - std::atan(p.ni / p.nr));
}

void CBiquadSection::SetDenominator(float a1Value, float a2Value) {
    a1 = a1Value;
    a2 = a2Value;
}

float CFirstOrderSection::Magnitude(float f) const {
    const double w = kTwoPi * f;
    const double nr = 1.0 + std::cos(w), ni = std::sin(w);
    const double dr = 1.0 - c * std::cos(w), di = c * std::sin(w);
    return static_cast<float>(std::sqrt((nr * nr + ni * ni) / (dr * dr + di * di)));
}

float CFirstOrderSection::Phase(float f) const {
    const double w = kTwoPi * f;
    return static_cast<float>(std::atan((-c * std::sin(w)) / (1.0 - c * std::cos(w))) -
                              std::atan(std::sin(w) / (1.0 + std::cos(w))));
}

void CFirstOrderSection::SetCoefficient(double value) { c = value; }
