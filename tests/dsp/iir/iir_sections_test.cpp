#include "dsp/iir/iir_sections.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/iir/iir_test_reference.h"

namespace filters::iir::test {
namespace {

// A biquad with poles at radius*e^(+-j angle): a1 = -2 r cos(angle), a2 = r^2.
CBiquadSection Resonator(double radius, double angle) {
    CBiquadSection s;
    s.SetDenominator(static_cast<float>(-2.0 * radius * std::cos(angle)),
                     static_cast<float>(radius * radius));
    return s;
}

CFirstOrderSection FirstOrder(double c) {
    CFirstOrderSection s;
    s.SetCoefficient(c);
    return s;
}

const std::vector<CBiquadSection> kBiquads = {
    CBiquadSection{},  // no feedback: a plain 1, 2, 1 smoother
    Resonator(0.5, 0.3),
    Resonator(0.9, 1.2),
    Resonator(0.97, 0.05),
    Resonator(0.8, 2.9),
};
const std::vector<double> kFirstOrderCoefficients = {0.0, 0.5, 0.95, -0.7};
const std::vector<double> kFrequencies = {0.0, 0.01, 0.05, 0.1, 0.2, 0.25, 0.3, 0.4, 0.45, 0.49};

TEST(BiquadSection, NewSectionRespondsToAnImpulseWithItsNumerator) {
    CBiquadSection s;
    EXPECT_EQ(s.Process(1.0f), 1.0f);
    EXPECT_EQ(s.Process(0.0f), 2.0f);
    EXPECT_EQ(s.Process(0.0f), 1.0f);
    EXPECT_EQ(s.Process(0.0f), 0.0f);
}

TEST(BiquadSection, SumsItsTermsLeftToRightInFloat) {
    // 1e8 + 1 rounds back to 1e8 in float: (1 + 1e8) - 1e8 is 0, any other order gives 1.
    CBiquadSection feedForward;
    feedForward.b1 = 1.0f;
    feedForward.b2 = 1.0f;
    feedForward.Process(-1e8f);
    feedForward.Process(1e8f);
    EXPECT_EQ(feedForward.Process(1.0f), 0.0f);  // x0 + x1 + x2 = 1 + 1e8 - 1e8

    CBiquadSection feedBack;
    feedBack.SetDenominator(-1.0f, 1.0f);
    feedBack.y0 = 1e8f;  // becomes y1
    feedBack.y1 = 1e8f;  // becomes y2
    EXPECT_EQ(feedBack.Process(1.0f), 0.0f);  // 1 - (-1)(1e8) - 1e8
}

TEST(BiquadSection, ProcessFollowsTheDifferenceEquationInDouble) {
    const std::vector<float> input = Noise(2000);
    for (const CBiquadSection& design : kBiquads) {
        CBiquadSection s = design;
        ReferenceChain reference({design}, nullptr, 1.0);
        // Float rounding, fed back, grows with the section's gain at zero frequency.
        const double tolerance = 1e-5 * std::abs(Response(design, 0.0)) + 1e-3;
        for (float x : input) ASSERT_NEAR(s.Process(x), reference.Process(x), tolerance);
        EXPECT_EQ(s.x0, input.back());
        EXPECT_EQ(s.x1, input[input.size() - 2]);
    }
}

TEST(BiquadSection, ResponsesMatchTheTransferFunction) {
    for (const CBiquadSection& s : kBiquads) {
        for (double f : kFrequencies) {
            const std::complex<double> h = Response(s, f);
            EXPECT_NEAR(s.Magnitude(static_cast<float>(f)), std::abs(h), 1e-5 * std::abs(h) + 1e-6) << f;
            // atan of each part gives the phase only up to half turns.
            EXPECT_LT(DistanceModuloPi(s.Phase(static_cast<float>(f)), std::arg(h)), 1e-5) << f;
        }
    }
}

TEST(BiquadSection, SettlesAtItsGainAtZeroFrequency) {
    for (const CBiquadSection& design : kBiquads) {
        CBiquadSection s = design;
        const double dcGain = 4.0 / (1.0 + s.a1 + s.a2);
        EXPECT_NEAR(s.Magnitude(0.0f), dcGain, 1e-5 * dcGain);
        float y = 0.0f;
        for (int i = 0; i < 5000; ++i) y = s.Process(1.0f);
        EXPECT_NEAR(y, dcGain, 1e-4 * dcGain);
    }
}

TEST(BiquadSection, PhaseIsMadeOfPrincipalArctangents) {
    // No feedback: H = (1 + z^-1)^2 has phase -w; at f = 0.3 that is -0.6 pi, but
    // -atan(Ni/Nr) = -atan(tan(0.6 pi)) gives 0.4 pi, half a turn away.
    EXPECT_NEAR(CBiquadSection{}.Phase(0.3f), 0.4 * std::numbers::pi, 1e-6);
}

TEST(BiquadSection, NumeratorZeroAtNyquistHasNoPhase) {
    const CBiquadSection s = Resonator(0.5, 0.3);
    EXPECT_EQ(s.Magnitude(0.5f), 0.0f);
    EXPECT_TRUE(std::isnan(s.Phase(0.5f)));  // Ni/Nr is 0/0 there
}

TEST(FirstOrderSection, ProcessFollowsTheDifferenceEquationInDouble) {
    const std::vector<float> input = Noise(2000);
    for (double c : kFirstOrderCoefficients) {
        CFirstOrderSection s = FirstOrder(c);
        ReferenceChain reference({}, &s, 1.0);
        const double tolerance = 1e-5 * 2.0 / (1.0 - std::abs(c));
        for (float x : input) ASSERT_NEAR(s.Process(x), reference.Process(x), tolerance) << c;
        EXPECT_EQ(s.xPrevious, input.back());
        EXPECT_EQ(s.yPrevious, s.y);
    }
}

TEST(FirstOrderSection, ResponsesMatchTheTransferFunction) {
    for (double c : kFirstOrderCoefficients) {
        const CFirstOrderSection s = FirstOrder(c);
        for (double f : kFrequencies) {
            const std::complex<double> h = Response(s, f);
            EXPECT_NEAR(s.Magnitude(static_cast<float>(f)), std::abs(h), 1e-6 * std::abs(h) + 1e-6);
            EXPECT_LT(DistanceModuloPi(s.Phase(static_cast<float>(f)), std::arg(h)), 1e-6);
        }
        EXPECT_NEAR(s.Magnitude(0.0f), 2.0 / (1.0 - c), 1e-6 * 2.0 / (1.0 - c));
        EXPECT_NEAR(s.Magnitude(0.5f), 0.0f, 1e-6);
    }
}

}  // namespace
}  // namespace filters::iir::test
