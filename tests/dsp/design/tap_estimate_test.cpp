#include "dsp/design/tap_estimate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "dsp/design/symmetric_fir_filter.h"

namespace filters::design {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The ripple in dB whose pass-band deviation is delta.
double RippleDbFor(double delta) { return 20.0 * std::log10((1.0 + delta) / (1.0 - delta)); }

TEST(TapEstimate, DeviationsFromDecibels) {
    EXPECT_NEAR(PassBandDeviation(RippleDbFor(0.01)), 0.01, 1e-15);
    EXPECT_NEAR(StopBandDeviation(60.0), 0.001, 1e-18);
}

// Oppenheim and Schafer's Kaiser-window example: pass edge 0.4 pi, stop edge 0.6 pi,
// delta 0.001 (A = 60 dB) gives beta 5.653 and order 37.
TEST(TapEstimate, KaiserWindowTextbookExample) {
    KaiserWindowEstimate e;
    ASSERT_TRUE(EstimateKaiserWindow(60.0, 0.1, e));
    EXPECT_EQ(e.taps, 38);
    EXPECT_NEAR(e.beta, 5.653, 5e-4);
    EXPECT_DOUBLE_EQ(e.windowBeta, e.beta / 6.283185307179586);
    // Each branch of the beta formula.
    ASSERT_TRUE(EstimateKaiserWindow(30.0, 0.1, e));
    EXPECT_NEAR(e.beta, 0.5842 * std::pow(9.0, 0.4) + 0.07886 * 9.0, 1e-12);
    ASSERT_TRUE(EstimateKaiserWindow(20.0, 0.1, e));
    EXPECT_EQ(e.beta, 0.0);
}

// The same book's equiripple example: delta pass 0.01, delta stop 0.001 over 0.2 pi gives order
// 26 by Kaiser's formula (27 taps). Herrmann-Rabiner-Chan, worked by hand: Dinf = 2.541192,
// f = 11.52461, N = 25.4119 - 1.1525 + 1 = 25.26, so 26 taps.
TEST(TapEstimate, EquirippleTextbookExample) {
    int taps = 0;
    ASSERT_TRUE(EstimateKaiserEquirippleTaps(RippleDbFor(0.01), 60.0, 0.1, taps));
    EXPECT_EQ(taps, 27);
    ASSERT_TRUE(EstimateEquirippleTaps(RippleDbFor(0.01), 60.0, 0.1, taps));
    EXPECT_EQ(taps, 26);
}

TEST(TapEstimate, RefusesWhatItCannotEstimate) {
    struct Case {
        double ripple, attenuation, width;
    };
    const Case cases[] = {{0.0, 40, 0.05},  {-1, 40, 0.05},  {kNaN, 40, 0.05}, {1, 0, 0.05},
                          {1, kInf, 0.05},  {1, 40, 0.0},    {1, 40, 0.5},     {1, 40, kNaN},
                          {1, 40, -0.1},    {1, 1e300, 1e-300}};
    for (const Case& c : cases) {
        int taps = -7;
        EXPECT_FALSE(EstimateEquirippleTaps(c.ripple, c.attenuation, c.width, taps));
        EXPECT_FALSE(EstimateKaiserEquirippleTaps(c.ripple, c.attenuation, c.width, taps));
        EXPECT_EQ(taps, -7);
    }
    KaiserWindowEstimate e;
    EXPECT_FALSE(EstimateKaiserWindow(kNaN, 0.1, e));
    EXPECT_FALSE(EstimateKaiserWindow(60.0, 0.0, e));
    EXPECT_FALSE(EstimateKaiserWindow(1e300, 1e-300, e));
    EXPECT_EQ(e.taps, 0);
}

struct Achieved {
    double rippleDb;
    double attenuationDb;
};

// Ripple and attenuation of a Remez low-pass (pass 0 .. fp, stop fs .. 0.5, normalised) weighted
// for the asked deviations, measured on a fine grid.
Achieved DesignLowPass(int taps, double fp, double fs, double rippleDb, double attenuationDb) {
    CSymmetricFIRFilter filter;
    const double edges[] = {0.0, fp, fs, 0.5};
    const double desired[] = {1.0, 0.0};
    const double weights[] = {1.0, PassBandDeviation(rippleDb) / StopBandDeviation(attenuationDb)};
    EXPECT_TRUE(filter.InitByRemez(taps, 1.0, 2, edges, desired, weights, 1));
    double lo = 1e9, hi = 0.0, stop = 0.0;
    for (int i = 0; i <= 4000; ++i) {
        const double f = 0.5 * i / 4000;
        double m = 0.0;
        filter.GetMagnitudeResponse(f, m);
        if (f <= fp) {
            lo = std::min(lo, m);
            hi = std::max(hi, m);
        } else if (f >= fs) {
            stop = std::max(stop, m);
        }
    }
    return {20.0 * std::log10(hi / lo), -20.0 * std::log10(stop)};
}

// The estimate is where the designs meet the figures: a design a few taps longer meets both,
// one a few taps shorter misses. (The formula runs low by more for pass bands close to 0 or
// Nyquist, e.g. 56 against the 65 taps needed for 0.05/0.10 at 0.5 dB and 80 dB.)
TEST(TapEstimate, EquirippleEstimateMatchesRemezDesigns) {
    struct Case {
        double fp, fs, ripple, attenuation;
    };
    const Case cases[] = {{0.10, 0.15, 1.0, 40.0}, {0.20, 0.23, 0.1, 60.0}, {0.15, 0.20, 0.5, 80.0},
                          {0.25, 0.30, 0.2, 70.0}};
    for (const Case& c : cases) {
        int taps = 0;
        ASSERT_TRUE(EstimateEquirippleTaps(c.ripple, c.attenuation, c.fs - c.fp, taps));
        const int odd = taps | 1;
        const Achieved longer = DesignLowPass(odd + 6, c.fp, c.fs, c.ripple, c.attenuation);
        EXPECT_LE(longer.rippleDb, c.ripple) << "taps " << odd + 6;
        EXPECT_GE(longer.attenuationDb, c.attenuation) << "taps " << odd + 6;
        const Achieved shorter = DesignLowPass(odd - 6, c.fp, c.fs, c.ripple, c.attenuation);
        EXPECT_TRUE(shorter.rippleDb > c.ripple || shorter.attenuationDb < c.attenuation)
            << "taps " << odd - 6;
    }
}

}  // namespace
}  // namespace filters::design
