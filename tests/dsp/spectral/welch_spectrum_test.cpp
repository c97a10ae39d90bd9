/*
 * Checks CWelchSpectrum::Compute against closed-form results and a reference file. A tone's band
 * power must equal A²/2, white noise must integrate to its variance, and densities must agree bin
 * by bin with stored values. A last test makes one good call, then feeds invalid arguments; each
 * must return false and leave Density() as the good call set it.
 */
#include "dsp/spectral/welch_spectrum.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Samples amplitude·sin(2π·frequency·i/rate) for i = 0..count-1; with rate 1024 and frequency 64,
// each 1024-sample segment holds exactly 64 cycles.
std::vector<float> Tone(std::size_t count, double rate, double frequency, double amplitude) {
    std::vector<float> x(count);
    for (std::size_t i = 0; i < count; ++i) {
        x[i] = static_cast<float>(amplitude * std::sin(kTwoPi * frequency * i / rate));
    }
    return x;
}

// Band power as a rectangle sum: the densities of bins from through to, both included, times the
// bin width. Bins 54..74 at 1 Hz add 21 densities.
double Integral(const CWelchSpectrum& s, std::size_t from, std::size_t to) {
    double sum = 0.0;
    for (std::size_t k = from; k <= to; ++k) sum += s.Density()[k];
    return sum * s.Resolution();
}

// A tone of amplitude A on a bin puts A^2 / 2 into its main lobe, whatever the window.
TEST(WelchSpectrum, ToneOfKnownAmplitude) {
    const std::vector<float> x = Tone(1 << 14, 1024.0, 64.0, 2.0);  // bin 64 of 1024
    for (WND_TYPE window : {WND_NONE, WND_HANNING, WND_BLACKMAN, WND_FLATTOP}) {
        CWelchSpectrum s;
        // Segments of 1024 with 50% overlap step by 512, so 16384 samples give (16384 − 1024) /
        // 512 + 1 = 31 segments, 1024 / 2 + 1 = 513 bins and 1024 Hz / 1024 = 1 Hz per bin.
        ASSERT_TRUE(s.Compute(x.data(), x.size(), 1024.0, 1024, 50.0, window, WND_PARAMS{}));
        ASSERT_EQ(s.Density().size(), 513u);
        EXPECT_DOUBLE_EQ(s.Resolution(), 1.0);
        EXPECT_EQ(s.SegmentsAveraged(), 31);
        // A = 2 gives A²/2 = 2, summed over ten bins either side of bin 64.
        EXPECT_NEAR(Integral(s, 54, 74), 2.0, 2e-4) << "window " << window;
        EXPECT_LT(s.Density()[200], 1e-6 * s.Density()[64]);
    }
}

// White noise of variance s^2: the density integrates to s^2 and is flat at s^2 / (fs / 2).
TEST(WelchSpectrum, WhiteNoiseIntegratesToItsVariance) {
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, 0.5);
    std::vector<float> x(1 << 18);
    for (float& v : x) v = static_cast<float>(noise(random));
    CWelchSpectrum s;
    // σ = 0.5 gives a variance of 0.25. At 2000 Hz with 512-sample segments the 257 bins run from
    // 0 to 1000 Hz, so bins 0..256 cover the whole one-sided band.
    ASSERT_TRUE(s.Compute(x.data(), x.size(), 2000.0, 512, 50.0, WND_HANNING, WND_PARAMS{}));
    EXPECT_NEAR(Integral(s, 0, 256), 0.25, 0.25 * 0.01);
    const double flat = 0.25 / 1000.0;
    // A single bin scatters more than the whole sum, hence 15% here against 1% above.
    EXPECT_NEAR(s.Density()[100], flat, flat * 0.15);
}

// The same densities as scipy.signal.welch (tests/data/make_welch_reference.py writes them).
TEST(WelchSpectrum, AgreesWithTheReferenceImplementation) {
    std::ifstream in(std::string(FILTERS_TEST_DATA) + "/welch_reference.txt");
    ASSERT_TRUE(in.good());
    std::string line, word;
    std::getline(in, line);  // comment
    std::size_t count = 0;
    in >> word >> count;
    ASSERT_EQ(word, "samples");
    std::vector<float> x(count);
    for (float& v : x) in >> v;

    std::string name;
    int segment = 0;
    double overlap = 0.0;
    std::size_t bins = 0;
    int cases = 0;
    while (in >> word >> name >> segment >> overlap >> bins) {
        ASSERT_EQ(word, "case");
        std::vector<double> reference(bins);
        for (double& v : reference) in >> v;
        // Any window name other than hanning runs with WND_NONE.
        const WND_TYPE window = name == "hanning" ? WND_HANNING : WND_NONE;
        CWelchSpectrum s;
        ASSERT_TRUE(s.Compute(x.data(), x.size(), 1000.0, segment, overlap, window, WND_PARAMS{}));
        ASSERT_EQ(s.Density().size(), bins);
        double peak = 0.0;
        for (double v : reference) peak = std::fmax(peak, v);
        for (std::size_t k = 0; k < bins; ++k) {
            // The tolerance mixes 1e-5 of the case's peak, which covers bins far below it, with
            // 1e-4 of the bin's own value.
            EXPECT_NEAR(s.Density()[k], reference[k], 1e-5 * peak + 1e-4 * reference[k])
                << name << " bin " << k;
        }
        ++cases;
    }
    // Exactly two cases must be read; a file that stops early or holds more fails here.
    EXPECT_EQ(cases, 2);
}

TEST(WelchSpectrum, RefusesAndKeepsThePreviousResult) {
    const std::vector<float> x = Tone(4096, 1000.0, 50.0, 1.0);
    std::vector<float> withNaN = x;
    withNaN[3000] = std::numeric_limits<float>::quiet_NaN();
    CWelchSpectrum s;
    ASSERT_TRUE(s.Compute(x.data(), x.size(), 1000.0, 256, 50.0, WND_HANNING, WND_PARAMS{}));
    // The good result that every refusal below must leave in place.
    const std::vector<double> before = s.Density();

    struct Case {
        const float* data;
        std::size_t count;
        double rate;
        int segment;
        double overlap;
        WND_TYPE window;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    WND_PARAMS hugeKaiser;
    hugeKaiser.Beta = 1e300;
    // In order: null data, fewer samples than one segment, a NaN sample, zero and NaN rates,
    // segments of 4 and of 300, overlaps of 100, −1 and NaN, and window value 13.
    const Case cases[] = {
        {nullptr, 4096, 1000, 256, 50, WND_HANNING},
        {x.data(), 255, 1000, 256, 50, WND_HANNING},
        {withNaN.data(), 4096, 1000, 256, 50, WND_HANNING},
        {x.data(), 4096, 0, 256, 50, WND_HANNING},
        {x.data(), 4096, nan, 256, 50, WND_HANNING},
        {x.data(), 4096, 1000, 4, 50, WND_HANNING},
        {x.data(), 4096, 1000, 300, 50, WND_HANNING},
        {x.data(), 4096, 1000, 256, 100, WND_HANNING},
        {x.data(), 4096, 1000, 256, -1, WND_HANNING},
        {x.data(), 4096, 1000, 256, nan, WND_HANNING},
        {x.data(), 4096, 1000, 256, 50, static_cast<WND_TYPE>(13)},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(
            s.Compute(c.data, c.count, c.rate, c.segment, c.overlap, c.window, WND_PARAMS{}));
        EXPECT_EQ(s.Density(), before);
    }
    EXPECT_FALSE(s.Compute(x.data(), x.size(), 1000.0, 256, 50.0, WND_KAISER, hugeKaiser));
    EXPECT_EQ(s.Density(), before);
}

}  // namespace
