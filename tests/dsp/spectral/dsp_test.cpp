/*
 * Checks that DSP gives the same spectrum, resolution and main frequency as a separate
 * CSpectrumAnalyzer, including how each call rewrites the signal and rate it is handed. It also
 * checks that copies and assignments of a DSP keep the resampling table built from the signal
 * before it was stretched.
 */
#include "dsp/spectral/dsp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<float> Wave(int count) {
    std::vector<float> values(count);
    // sin(0.37 j) + 0.1 j, giving the same values on every call with the same count.
    for (int j = 0; j < count; ++j) values[j] = static_cast<float>(std::sin(0.37 * j) + 0.1 * j);
    return values;
}

TEST(DSP, SpectrumOperationsEqualThoseOfASeparateAnalyzer) {
    const struct {
        const char* name;
        std::vector<float> signal;
        float rate;
    } cases[] = {
        {"power of two", Wave(64), 8.0f},
        {"stretched", Wave(37), 100.0f},
        {"refused", Wave(10), 0.05f},
    };
    for (const auto& c : cases) {
        DSP dsp;
        CSpectrumAnalyzer analyzer;
        std::vector<float> dspSignal = c.signal, analyzerSignal = c.signal;
        float dspRate = c.rate, analyzerRate = c.rate;
        std::vector<float> dspSpectrum, analyzerSpectrum;
        const bool done =
            analyzer.GetSignalSpectrum(analyzerSignal, analyzerRate, analyzerSpectrum);
        EXPECT_EQ(dsp.GetSignalSpectrum(dspSignal, dspRate, dspSpectrum), done) << c.name;
        // Signal and rate are in/out arguments, so both must come back alike, even when the
        // spectrum is refused.
        EXPECT_EQ(dspSignal, analyzerSignal) << c.name;
        EXPECT_EQ(dspRate, analyzerRate) << c.name;
        EXPECT_EQ(dspSpectrum, analyzerSpectrum) << c.name;
        if (!done) continue;

        float dspValue = 0.0f, analyzerValue = 0.0f;
        ASSERT_TRUE(dsp.GetSpectrumResolutionByFrequency(dspSpectrum, dspRate, dspValue));
        ASSERT_TRUE(analyzer.GetSpectrumResolutionByFrequency(analyzerSpectrum, analyzerRate,
                                                              analyzerValue));
        EXPECT_EQ(dspValue, analyzerValue) << c.name;
        ASSERT_TRUE(dsp.GetSpectrumMainFrequency(dspSpectrum, dspRate, dspValue));
        ASSERT_TRUE(
            analyzer.GetSpectrumMainFrequency(analyzerSpectrum, analyzerRate, analyzerValue));
        EXPECT_EQ(dspValue, analyzerValue) << c.name;
    }
}

TEST(DSP, CopiesAndAssignmentsCarryTheUnstretchedSignal) {
    const std::vector<float> original = Wave(37);
    DSP dsp;
    std::vector<float> signal = original;
    float rate = 100.0f;
    std::vector<float> spectrum;
    ASSERT_TRUE(dsp.GetSignalSpectrum(signal, rate, spectrum));
    // The 37 samples come back stretched to 64.
    ASSERT_EQ(signal.size(), 64u);

    const DSP copy(dsp);
    DSP assigned;
    assigned = dsp;
    const DSP* const others[] = {&copy, &assigned};
    for (const DSP* other : others) {
        // The table is keyed by time, with sample i at i / 100 for rate 100, and must return the
        // original values, not the stretched ones.
        const Interpolation& table = other->GetSpectrumAnalyzer().GetResampler();
        for (int i = 0; i < 36; ++i) {
            float value = 0.0f;
            ASSERT_TRUE(table.GetFunctionValue(i * (1.0f / 100.0f), value)) << i;
            EXPECT_EQ(value, original[i]) << i;
        }
        float value = 0.0f;
        // 36.5 / 100 lies after sample 36, the last of 37, so the lookup is refused.
        EXPECT_FALSE(table.GetFunctionValue(36.5f * (1.0f / 100.0f), value));  // past the last
    }
}

}  // namespace
