// Oracles for the IIR section and cascade tests: the same difference equations and transfer
// functions evaluated directly in double precision, a reproducible test signal, and the checks
// both cascades must pass.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <optional>
#include <random>
#include <vector>

#include "dsp/iir/bilinear_cascade.h"
#include "dsp/iir/iir_sections.h"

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

// Gain times the product of the section transfer functions.
template <class Cascade>
std::complex<double> CascadeResponse(const Cascade& cascade, double f) {
    std::complex<double> h = cascade.Gain();
    for (const CBiquadSection& s : cascade.Sections()) h *= Response(s, f);
    if (cascade.FirstOrder() != nullptr) h *= Response(*cascade.FirstOrder(), f);
    return h;
}

template <class Cascade>
void ExpectResponsesMatchSections(const Cascade& cascade, std::initializer_list<double> frequencies) {
    for (double f : frequencies) {
        const std::complex<double> h = CascadeResponse(cascade, f);
        EXPECT_NEAR(cascade.Magnitude(static_cast<float>(f)), std::abs(h), 1e-5 * std::abs(h) + 1e-7) << f;
        EXPECT_LT(DistanceModuloPi(cascade.Phase(static_cast<float>(f)), std::arg(h)), 1e-5) << f;
    }
}

// Once warm, the cascade's float output follows its difference equations run in double.
template <class Cascade>
void ExpectFollowsDoubleReference(Cascade cascade, const std::vector<float>& input, double tolerance) {
    ReferenceChain reference(cascade.Sections(), cascade.FirstOrder(), cascade.Gain());
    for (std::size_t i = 0; i < input.size(); ++i) {
        const float out = cascade.Process(input[i]);
        const double expected = reference.Process(input[i]);
        if (cascade.IsWarm()) {
            ASSERT_NEAR(out, expected, tolerance) << "sample " << i;
        }
    }
}

// A copy and an assignment made after `split` samples continue exactly as the original.
template <class Cascade>
void ExpectCopiesRunAlike(Cascade original, Cascade assigned, const std::vector<float>& input,
                          std::size_t split) {
    for (std::size_t i = 0; i < split; ++i) original.Process(input[i]);
    Cascade copy(original);
    assigned = original;
    EXPECT_EQ(copy.Order(), original.Order());
    EXPECT_EQ(assigned.Gain(), original.Gain());
    for (std::size_t i = split; i < input.size(); ++i) {
        const float expected = original.Process(input[i]);
        ASSERT_EQ(copy.Process(input[i]), expected) << i;
        ASSERT_EQ(assigned.Process(input[i]), expected) << i;
    }
}

// Designs both cascades refuse; decibels is the attenuation or the ripple.
struct BadDesign {
    const char* what;
    double cutoff;
    int order;
    double decibels;
};

inline std::vector<BadDesign> BadDesigns() {
    constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    return {
        {"negative order", 0.1, -1, 3.0},
        {"most negative order", 0.1, std::numeric_limits<int>::min(), 3.0},
        {"order above the largest", 0.1, kMaxOrder + 1, 3.0},
        {"largest order", 0.1, std::numeric_limits<int>::max(), 3.0},
        {"cut-off just below 0", -1e-9, 2, 3.0},
        {"cut-off above Nyquist", 0.5001, 2, 3.0},
        {"cut-off NaN", kNaN, 2, 3.0},
        {"cut-off infinite", kInf, 2, 3.0},
        {"cut-off minus infinity", -kInf, 2, 3.0},
        {"decibels 0", 0.1, 2, 0.0},
        {"decibels negative", 0.1, 2, -3.0},
        {"decibels NaN", 0.1, 2, kNaN},
        {"decibels infinite", 0.1, 2, kInf},
        {"decibels too small to shape", 0.1, 2, 1e-300},
        {"decibels too large to shape", 0.1, 2, 1e10},
    };
}

// What a refused design leaves: order 0, no sections, gain 1, every sample returned as it came.
template <class Cascade>
void ExpectPassThrough(Cascade& cascade, const std::vector<float>& input) {
    EXPECT_EQ(cascade.Order(), 0);
    EXPECT_EQ(cascade.Gain(), 1.0);
    EXPECT_TRUE(cascade.Sections().empty());
    EXPECT_EQ(cascade.FirstOrder(), nullptr);
    EXPECT_EQ(cascade.Magnitude(0.2f), 1.0f);
    EXPECT_EQ(cascade.Phase(0.2f), 0.0f);
    for (float x : input) ASSERT_EQ(cascade.Process(x), x);
}

}  // namespace filters::iir::test
