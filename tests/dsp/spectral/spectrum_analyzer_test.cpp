/*
 * Tests CSpectrumAnalyzer, whose GetSignalSpectrum takes a signal and its sample rate by
 * reference. A length that is a power of two is analysed as it is. Any other length of at least
 * four is first resampled through the analyzer's Interpolation to the power of two above, with the
 * rate raised so that the same time span is covered. The amplitudes come from the fft block
 * routine without the Nyquist slot, so P samples give P / 2 values. The resolution and
 * main-frequency queries use only such a spectrum and a rate, with P taken as twice the spectrum's
 * length. Refused calls leave every argument as it was, and the resampler keeps the original
 * signal as its table, which copies and assignments carry along.
 */
#include "dsp/spectral/spectrum_analyzer.h"

#include "dsp/spectral/fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

constexpr double kPi = 3.141592653589793;
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Samples amplitude * cos(2 pi f j) with f in cycles per sample; 1 / 8 puts exactly one cycle in 8
// samples, so all the energy lands on bin 1 of an 8-point block.
std::vector<float> Cosine(int count, double cyclesPerSample, float amplitude = 1.0f) {
    std::vector<float> values(count);
    for (int j = 0; j < count; ++j) {
        values[j] = static_cast<float>(amplitude * std::cos(2 * kPi * cyclesPerSample * j));
    }
    return values;
}

// The size check is fatal, but inside a helper it only returns from here; the calling test goes
// on.
void ExpectNear(const std::vector<float>& got, const std::vector<float>& expected,
                float tolerance) {
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t k = 0; k < got.size(); ++k)
        EXPECT_NEAR(got[k], expected[k], tolerance) << "k = " << k;
}

TEST(GetSignalSpectrum, CosineOnABinOfAPowerOfTwoSignal) {
    CSpectrumAnalyzer analyzer;
    std::vector<float> signal = Cosine(8, 1.0 / 8);
    const std::vector<float> original = signal;
    float rate = 8.0f;
    std::vector<float> spectrum = {5, 5};
    // Eight values are already a power of two, so neither the rate nor the signal changes, and the
    // two placeholder values are replaced by 8 / 2 amplitudes.
    ASSERT_TRUE(analyzer.GetSignalSpectrum(signal, rate, spectrum));
    EXPECT_EQ(rate, 8.0f);
    EXPECT_EQ(signal, original);
    ExpectNear(spectrum, {0, 1, 0, 0}, 1e-6f);

    float resolution = 0.0f, frequency = 0.0f;
    ASSERT_TRUE(analyzer.GetSpectrumResolutionByFrequency(spectrum, rate, resolution));
    EXPECT_EQ(resolution, 1.0f);  // rate / P: 8 / 8
    ASSERT_TRUE(analyzer.GetSpectrumMainFrequency(spectrum, rate, frequency));
    EXPECT_EQ(frequency, 1.0f);  // the cosine's own frequency, one cycle per 8 samples at 8 Hz
}

TEST(GetSignalSpectrum, ConstantSignal) {
    CSpectrumAnalyzer analyzer;
    std::vector<float> signal(16, -0.75f);
    float rate = 32.0f;
    std::vector<float> spectrum;
    ASSERT_TRUE(analyzer.GetSignalSpectrum(signal, rate, spectrum));
    std::vector<float> expected(8, 0.0f);
    // The first value is twice the mean, as the block routine reports bin 0: -0.75 gives -1.5.
    expected[0] = -1.5f;
    ExpectNear(spectrum, expected, 1e-6f);
    // All values after the first are equal: the first of them wins.
    float resolution = 0.0f, frequency = 0.0f;
    ASSERT_TRUE(analyzer.GetSpectrumResolutionByFrequency(spectrum, rate, resolution));
    ASSERT_TRUE(analyzer.GetSpectrumMainFrequency(spectrum, rate, frequency));
    EXPECT_EQ(frequency, resolution);
}

TEST(GetSignalSpectrum, StretchesOtherLengthsToThePowerOfTwoAbove) {
    CSpectrumAnalyzer analyzer;
    const std::vector<float> original = {0.5f, 1.0f, -0.25f, 2.0f, 0.0f};
    std::vector<float> signal = original;
    float rate = 100.0f;
    std::vector<float> spectrum;
    ASSERT_TRUE(analyzer.GetSignalSpectrum(signal, rate, spectrum));
    EXPECT_EQ(rate, 175.0f);  // 8 values over the 4 steps of 10 ms: 7 steps of 40/7 ms
    ASSERT_EQ(signal.size(), 8u);
    EXPECT_EQ(spectrum.size(), 4u);

    // The stretched signal is the resampling of the original over its own time span (all 8 values
    // are inside the filter's warm-up, so they are the plain cubic ones).
    Interpolation expected;
    expected.SetFunctionTaps(original, 1.0f / 100.0f, 0.0f);
    std::vector<float> resampled;
    // The expected values come from a fresh table over the same 5 samples at step 0.01 s, asked
    // for 8 points from 0 to the last node at 0.04 s.
    ASSERT_TRUE(expected.GetInterpolatedFunction(0.0f, (1.0f / 100.0f) * 4, 8, resampled));
    EXPECT_EQ(signal, resampled);
    EXPECT_EQ(signal[0], original[0]);

    // The analyzer keeps the signal as it was, as its resampler's table.
    for (int i = 0; i < 4; ++i) {
        float value = 0.0f;
        // Only the first four nodes are read, because the cubic refuses x on the last node at 0.04
        // s.
        ASSERT_TRUE(analyzer.GetResampler().GetFunctionValue(i * (1.0f / 100.0f), value));
        EXPECT_EQ(value, original[i]);
    }
}

TEST(GetSignalSpectrum, IsTheBlockRoutinesAmplitudesWithoutTheNyquistSlot) {
    std::vector<float> alternating(8);
    for (int j = 0; j < 8; ++j) alternating[j] = j % 2 ? -1.0f : 1.0f;
    std::vector<float> ramp(11);
    for (int j = 0; j < 11; ++j) ramp[j] = static_cast<float>(std::sin(0.7 * j) + 0.05 * j);
    for (const std::vector<float>& original : {alternating, ramp}) {
        CSpectrumAnalyzer analyzer;
        std::vector<float> signal = original;
        float rate = 50.0f;
        std::vector<float> spectrum;
        ASSERT_TRUE(analyzer.GetSignalSpectrum(signal, rate, spectrum));
        // The analyzer's call on the signal and rate it returns: mode 4, low 0, high rate / 2.
        const int m = static_cast<int>(signal.size());
        std::vector<float> work(m), amplitudes(m);
        // With step 1 / rate, the high edge rate / 2 falls on packed position 2 * (rate / 2) * (1
        // / rate) * m = m, the block's end, and low 0 cuts nothing under mode 4, so nothing is
        // band-limited here. The ramp's 11 values come back as 16, which is why m is read from the
        // returned signal.
        ASSERT_EQ(filters::fft::RunBlockSpectrum(filters::fft::kBandLimitKeepMean, signal.data(),
                                                 m, work.data(), amplitudes.data(), 0.0f,
                                                 rate / 2, 1.0f / rate, 1),
                  m / 2);
        EXPECT_EQ(spectrum, std::vector<float>(amplitudes.begin(), amplitudes.begin() + m / 2));
    }
    // The alternating signal lies wholly in the Nyquist slot, which is left out.
    CSpectrumAnalyzer analyzer;
    std::vector<float> signal = alternating;
    float rate = 8.0f;
    std::vector<float> spectrum;
    ASSERT_TRUE(analyzer.GetSignalSpectrum(signal, rate, spectrum));
    // The block routine puts the alternating signal's amplitude 2 in slot 4 of 8, which is exactly
    // the slot the analyzer drops, so four zeros remain.
    ExpectNear(spectrum, {0, 0, 0, 0}, 1e-6f);
}

TEST(GetSignalSpectrum, FindsBothTonesOfAStretchedSignal) {
    // 1000 samples at 1000 Hz: 50 Hz of amplitude 1 and 120 Hz of amplitude 0.5.
    std::vector<float> signal(1000);
    for (int j = 0; j < 1000; ++j) {
        signal[j] = static_cast<float>(std::sin(2 * kPi * 50 * j / 1000.0) +
                                       0.5 * std::sin(2 * kPi * 120 * j / 1000.0));
    }
    CSpectrumAnalyzer analyzer;
    float rate = 1000.0f;
    std::vector<float> spectrum;
    ASSERT_TRUE(analyzer.GetSignalSpectrum(signal, rate, spectrum));
    // 999 steps of 1 ms span 0.999 s, and 1024 values need 1023 steps over that span, so the rate
    // becomes 1023 / 0.999 Hz, about 1024.02.
    EXPECT_EQ(rate, static_cast<float>(1000.0 * 1023 / 999));
    ASSERT_EQ(spectrum.size(), 512u);
    float resolution = 0.0f, frequency = 0.0f;
    ASSERT_TRUE(analyzer.GetSpectrumResolutionByFrequency(spectrum, rate, resolution));
    ASSERT_TRUE(analyzer.GetSpectrumMainFrequency(spectrum, rate, frequency));
    EXPECT_NEAR(frequency, 50.0f, 2 * resolution);
    // Resampling shifts each tone a little off its bin and the low-pass takes a little off.
    const auto peakNear = [&](double hz) {
        // The search covers two bins either side of the nearest one, because resampling moves each
        // tone slightly off its bin; at about 1.00002 Hz per bin, 50 Hz rounds to bin 50 and 120
        // Hz to bin 120.
        const int centre = static_cast<int>(std::lround(hz / resolution));
        float peak = 0.0f;
        for (int k = centre - 2; k <= centre + 2; ++k) peak = std::max(peak, spectrum[k]);
        return peak;
    };
    EXPECT_NEAR(peakNear(50), 1.0f, 0.03f);
    EXPECT_NEAR(peakNear(120), 0.5f, 0.03f);
}

TEST(GetSignalSpectrum, NanSamplesGiveNanSpectraWithoutHarm) {
    // A count of 8 takes the direct path and a count of 5 the stretched one. In both, the NaN
    // spreads to bin 0, and the main-frequency query still succeeds on a spectrum holding NaN.
    for (const int count : {8, 5}) {
        CSpectrumAnalyzer analyzer;
        std::vector<float> signal(count, 1.0f);
        signal[2] = kNaN;
        float rate = 10.0f;
        std::vector<float> spectrum;
        ASSERT_TRUE(analyzer.GetSignalSpectrum(signal, rate, spectrum)) << count;
        EXPECT_TRUE(std::isnan(spectrum[0])) << count;
        float frequency = 0.0f;
        EXPECT_TRUE(analyzer.GetSpectrumMainFrequency(spectrum, rate, frequency));
    }
}

TEST(GetSignalSpectrum, RefusesAndLeavesEverythingAlone) {
    const struct {
        const char* name;
        std::vector<float> signal;
        float rate;
    } cases[] = {
        {"empty signal", {}, 10.0f},
        {"one value", {1}, 10.0f},
        {"two values", {1, 2}, 10.0f},
        {"three values: no cubic", {1, 2, 3}, 10.0f},
        {"n * rate below 1", std::vector<float>(10, 1.0f), 0.05f},
        {"rate 0", std::vector<float>(8, 1.0f), 0.0f},
        {"negative rate", std::vector<float>(8, 1.0f), -8.0f},
        {"NaN rate", std::vector<float>(8, 1.0f), kNaN},
        {"infinite rate", std::vector<float>(8, 1.0f), kInf},
        {"infinite rate, stretched", std::vector<float>(5, 1.0f), kInf},
        {"rate stretched past the float limit", std::vector<float>(5, 1.0f), 3.4e38f},
    };
    // Fewer than four values leave no cubic. Ten values at 0.05 Hz give n * rate = 0.5. The rate
    // must be positive and finite. Five values stretched to eight would need a rate of 3.4e38 * 7
    // / 4, about 5.95e38, which is beyond the largest float.
    for (const auto& c : cases) {
        CSpectrumAnalyzer analyzer;
        std::vector<float> signal = c.signal;
        float rate = c.rate;
        std::vector<float> spectrum = {4, 2};
        EXPECT_FALSE(analyzer.GetSignalSpectrum(signal, rate, spectrum)) << c.name;
        EXPECT_EQ(signal, c.signal) << c.name;
        // NaN never equals itself, so an untouched NaN rate is recognised by isnan on both sides.
        EXPECT_TRUE(rate == c.rate || (std::isnan(rate) && std::isnan(c.rate))) << c.name;
        EXPECT_EQ(spectrum, (std::vector<float>{4, 2})) << c.name;
    }
}

TEST(GetSignalSpectrum, RefusesASignalTooLargeForMemory) {
    CSpectrumAnalyzer analyzer;
    // 2^26 + 1 is just above a power of two, so the stretched length doubles to 2^27; after the
    // refusal the rate and the empty spectrum are as they were.
    std::vector<float> signal((std::size_t{1} << 26) + 1, 0.0f);  // stretched: 2^27 values
    float rate = 1.0f;
    std::vector<float> spectrum;
    EXPECT_FALSE(analyzer.GetSignalSpectrum(signal, rate, spectrum));
    EXPECT_EQ(rate, 1.0f);
    EXPECT_TRUE(spectrum.empty());
}

TEST(SpectrumQueries, ResolutionAndMainFrequency) {
    CSpectrumAnalyzer analyzer;
    float resolution = 0.0f;
    // The resolution is rate / P with P twice the spectrum's length: 10 / (2 * 2) = 2.5.
    ASSERT_TRUE(analyzer.GetSpectrumResolutionByFrequency({3, 1}, 10.0f, resolution));
    EXPECT_EQ(resolution, 2.5f);  // P = 4

    // Value 0 is never the main one, and a tie goes to the lower frequency.
    std::vector<float> spectrum = {100, 1, 3, 2, 3};
    float frequency = 0.0f;
    // Five values give P = 10 and 1.6 Hz per bin; the 100 at index 0 is skipped, and the 3 at
    // index 2 wins over the equal 3 at index 4, so the result is 2 * 1.6.
    ASSERT_TRUE(analyzer.GetSpectrumMainFrequency(spectrum, 16.0f, frequency));
    EXPECT_EQ(frequency, 2 * 1.6f);  // P = 10
}

// A tone exactly on a bin reads its own frequency: 100 Hz in 1024 samples at 1024 Hz (it read
// 100.196 Hz while the axis was stretched by P / (P - 2)), and a stretched signal's tone on the
// bin of its new rate as well.
TEST(SpectrumQueries, AToneOnABinReadsItsTrueFrequency) {
    struct Row {
        int samples;
        double rate, hz;
    };
    // Both tones sit exactly on a bin: 100 Hz at 1 Hz per bin is bin 100, and 250 Hz at 1000 /
    // 4096 Hz per bin is bin 1024, so the frequency must come back as an exact float.
    for (const Row& row : {Row{1024, 1024.0, 100.0}, Row{4096, 1000.0, 250.0}}) {
        CSpectrumAnalyzer analyzer;
        std::vector<float> signal = Cosine(row.samples, row.hz / row.rate);
        float rate = static_cast<float>(row.rate);
        std::vector<float> spectrum;
        ASSERT_TRUE(analyzer.GetSignalSpectrum(signal, rate, spectrum));
        float frequency = 0.0f;
        ASSERT_TRUE(analyzer.GetSpectrumMainFrequency(spectrum, rate, frequency));
        EXPECT_EQ(frequency, static_cast<float>(row.hz)) << row.samples;
    }
    // 1000 samples at 1000 Hz become 1024 at 1000 * 1023 / 999 Hz over the same second; 50 Hz
    // falls within half a bin of its line.
    CSpectrumAnalyzer analyzer;
    std::vector<float> signal = Cosine(1000, 50.0 / 1000.0);
    float rate = 1000.0f;
    std::vector<float> spectrum;
    ASSERT_TRUE(analyzer.GetSignalSpectrum(signal, rate, spectrum));
    float frequency = 0.0f, resolution = 0.0f;
    ASSERT_TRUE(analyzer.GetSpectrumMainFrequency(spectrum, rate, frequency));
    ASSERT_TRUE(analyzer.GetSpectrumResolutionByFrequency(spectrum, rate, resolution));
    // Half a bin is about 0.5 Hz here, so the line nearest 50 Hz must win.
    EXPECT_NEAR(frequency, 50.0f, resolution / 2);
}

TEST(SpectrumQueries, RefuseWithTheResultUntouched) {
    const struct {
        const char* name;
        std::vector<float> spectrum;
        float rate;
    } cases[] = {
        {"empty spectrum", {}, 10.0f}, {"one value", {1}, 10.0f},
        {"rate 0", {1, 2, 3}, 0.0f},   {"negative rate", {1, 2, 3}, -1.0f},
        {"NaN rate", {1, 2, 3}, kNaN}, {"infinite rate", {1, 2, 3}, kInf},
    };
    // Both queries refuse a spectrum of fewer than two values and any rate that is not positive
    // and finite, leaving the -1 results as they were set.
    for (const auto& c : cases) {
        CSpectrumAnalyzer analyzer;
        std::vector<float> spectrum = c.spectrum;
        float resolution = -1.0f, frequency = -1.0f;
        EXPECT_FALSE(analyzer.GetSpectrumResolutionByFrequency(spectrum, c.rate, resolution))
            << c.name;
        EXPECT_FALSE(analyzer.GetSpectrumMainFrequency(spectrum, c.rate, frequency)) << c.name;
        EXPECT_EQ(resolution, -1.0f) << c.name;
        EXPECT_EQ(frequency, -1.0f) << c.name;
    }
}

TEST(CSpectrumAnalyzer, CopiesAndAssignmentsCarryTheResamplerTable) {
    CSpectrumAnalyzer analyzer;
    const std::vector<float> original = {1, -2, 3, -4, 5, -6};
    std::vector<float> signal = original;
    float rate = 4.0f;
    std::vector<float> spectrum;
    // Six values at 4 Hz are stretched to eight, but the resampler's table stays the original six
    // at step 0.25 s.
    ASSERT_TRUE(analyzer.GetSignalSpectrum(signal, rate, spectrum));

    const CSpectrumAnalyzer copy(analyzer);
    CSpectrumAnalyzer assigned;
    assigned = analyzer;
    const CSpectrumAnalyzer* const others[] = {&copy, &assigned};
    for (const CSpectrumAnalyzer* other : others) {
        for (int i = 0; i < 5; ++i) {
            float value = 0.0f;
            // Five of the six nodes are checked, because the cubic refuses the last one at 1.25 s.
            ASSERT_TRUE(other->GetResampler().GetFunctionValue(i * 0.25f, value));
            EXPECT_EQ(value, original[i]);
        }
    }
}

}  // namespace
