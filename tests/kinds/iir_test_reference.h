// Oracles for the IIR section and cascade tests: the same difference equations and transfer
// functions evaluated directly in double precision, and a reproducible test signal.
#pragma once

#include <cmath>
#include <complex>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "kinds/iir_sections.h"

namespace filters::iir::test {

// Uniform noise in -1 .. 1, the same on every run.
inline std::vector<float> Noise(std::size_t count, unsigned seed = 7) {
    std::mt19937 engine(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> samples(count);
    for (float& sample : samples) sample = uniform(engine);
    return samples;
}

// H(e^jw) of (b0 + b1 z^-1 + b2 z^-2) / (1 + a1 z^-1 + a2 z^-2), w = 2 pi f.
inline std::complex<double> Response(const CBiquadSection& s, double f) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * f);
    const double b0 = s.b0, b1 = s.b1, b2 = s.b2, a1 = s.a1, a2 = s.a2;
    return (b0 + z1 * (b1 + z1 * b2)) / (1.0 + z1 * (a1 + z1 * a2));
}

// H(e^jw) of (1 + z^-1) / (1 - c z^-1).
inline std::complex<double> Response(const CFirstOrderSection& s, double f) {
    const std::complex<double> z1 = std::polar(1.0, -2.0 * std::numbers::pi * f);
    return (1.0 + z1) / (1.0 - s.c * z1);
}

// The sections' own difference equations with double state, starting from rest.
class ReferenceChain {
public:
    ReferenceChain(const std::vector<CBiquadSection>& sections, const CFirstOrderSection* firstOrder,
                   double gain)
        : biquads_(sections.begin(), sections.end()), gain_(gain) {
        if (firstOrder != nullptr) c_ = firstOrder->c;
    }

    double Process(double x) {
        double y = x;
        for (Biquad& s : biquads_) {
            const double out = s.b0 * y + s.b1 * s.x1 + s.b2 * s.x2 - s.a1 * s.y1 - s.a2 * s.y2;
            s.x2 = s.x1;
            s.x1 = y;
            s.y2 = s.y1;
            s.y1 = out;
            y = out;
        }
        if (c_) {
            const double out = *c_ * firstY_ + y + firstX_;
            firstX_ = y;
            firstY_ = out;
            y = out;
        }
        return y * gain_;
    }

private:
    struct Biquad {
        explicit Biquad(const CBiquadSection& s) : b0(s.b0), b1(s.b1), b2(s.b2), a1(s.a1), a2(s.a2) {}
        double b0, b1, b2, a1, a2;
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    };
    std::vector<Biquad> biquads_;
    std::optional<double> c_;
    double firstX_ = 0, firstY_ = 0;
    double gain_;
};

// Copies of a cascade's float sections run from rest, the output times gain: what the
// cascade returns once it is warm.
class SectionTwin {
public:
    SectionTwin(const std::vector<CBiquadSection>& sections, const CFirstOrderSection* firstOrder,
                double gain)
        : sections_(sections), hasFirst_(firstOrder != nullptr), gain_(gain) {
        if (hasFirst_) first_ = *firstOrder;
    }

    float Process(float x) {
        float y = x;
        for (CBiquadSection& s : sections_) y = s.Process(y);
        if (hasFirst_) y = first_.Process(y);
        return static_cast<float>(y * gain_);
    }

private:
    std::vector<CBiquadSection> sections_;
    CFirstOrderSection first_;
    bool hasFirst_;
    double gain_;
};

// A principal-value phase agrees with the true one up to a whole number of half turns.
inline double DistanceModuloPi(double phase, double reference) {
    return std::abs(std::remainder(phase - reference, std::numbers::pi));
}

}  // namespace filters::iir::test
