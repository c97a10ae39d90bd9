// The curves filters-gui plots: responses of designs and kinds, and spectra.
#include "app/response_curves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "dsp/design/symmetric_fir_filter.h"
#include "kinds/butterworth_filter.h"
#include "support/remez_low_pass.h"

namespace {

using filters::app::FirResponse;
using filters::app::KindResponse;
using filters::app::Response;
using filters::app::ResponseCurve;
using filters::app::SpectrumCurve;
using filters::testing::RemezLowPass;

// A linear-phase filter of N taps delays every frequency by (N - 1) / 2 samples: 15 ms for 31
// taps at 1000 Hz, also where the principal phase wraps; only its zeros may differ.
TEST(ResponseCurves, LinearPhaseDelayIsHalfTheLength) {
    const CSymmetricFIRFilter filter = RemezLowPass(31);
    ResponseCurve curve;
    ASSERT_TRUE(FirResponse(filter, 1000.0, Response::kGroupDelay, 1000, curve));
    ASSERT_EQ(curve.values.size(), 1000u);
    EXPECT_EQ(curve.from, 0.0);
    EXPECT_EQ(curve.to, 500.0);
    int exact = 0;
    for (const float ms : curve.values) exact += std::abs(ms - 15.0f) < 1e-3f ? 1 : 0;
    EXPECT_GE(exact, 990);
}

TEST(ResponseCurves, DecibelsAreTheMagnitudeOnALogScaleWithAFloor) {
    const CSymmetricFIRFilter filter = RemezLowPass(31);
    ResponseCurve linear, decibels;
    ASSERT_TRUE(FirResponse(filter, 1000.0, Response::kMagnitude, 200, linear));
    ASSERT_TRUE(FirResponse(filter, 1000.0, Response::kDecibels, 200, decibels));
    for (std::size_t i = 0; i < linear.values.size(); ++i) {
        const double expected = std::max(20.0 * std::log10(static_cast<double>(linear.values[i])), filters::app::kDecibelFloor);
        EXPECT_NEAR(decibels.values[i], expected, 1e-3) << i;
    }
}

TEST(ResponseCurves, RefusesWhatHasNoResponse) {
    ResponseCurve curve;
    EXPECT_FALSE(FirResponse(CSymmetricFIRFilter(), 1000.0, Response::kMagnitude, 100, curve));
    const CSymmetricFIRFilter filter = RemezLowPass(11);
    EXPECT_FALSE(FirResponse(filter, 1000.0, Response::kMagnitude, 1, curve));
    EXPECT_FALSE(FirResponse(filter, 0.0, Response::kMagnitude, 100, curve));
    EXPECT_FALSE(FirResponse(filter, std::nan(""), Response::kMagnitude, 100, curve));
    EXPECT_FALSE(KindResponse(CButterworthFilter(), Response::kMagnitude, curve));  // not synthesized
    EXPECT_TRUE(curve.values.empty());
    std::string error;
    EXPECT_FALSE(SpectrumCurve({1.0f, 2.0f}, 1000.0f, Response::kMagnitude, curve, error));
    EXPECT_FALSE(error.empty());
}

// The kind's own curves; its delay, from the phase differences, sits half way between points.
TEST(ResponseCurves, KindCurvesAndDelay) {
    CButterworthFilter kind;
    ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 50.0f, 4, 3.0f));
    ResponseCurve magnitude, delay;
    ASSERT_TRUE(KindResponse(kind, Response::kMagnitude, magnitude));
    ASSERT_TRUE(KindResponse(kind, Response::kGroupDelay, delay));
    std::vector<float> values;
    float from = 0.0f, to = 0.0f;
    ASSERT_TRUE(kind.GetMagnitudeCurve(values, from, to));
    EXPECT_EQ(magnitude.values, values);
    ASSERT_EQ(delay.values.size(), values.size() - 1);
    const double step = 500.0 / 999.0;
    EXPECT_NEAR(delay.from, step / 2, 1e-9);
    EXPECT_NEAR(delay.to, 500.0 - step / 2, 1e-4);
    // A fourth-order low-pass at 50 Hz delays low frequencies by a few milliseconds, never less than 0.
    EXPECT_GT(delay.values[0], 4.0f);
    EXPECT_LT(delay.values[0], 15.0f);
    for (const float ms : delay.values) EXPECT_GE(ms, -1e-3f);
}

TEST(ResponseCurves, SpectrumPeaksAtTheSignalsFrequency) {
    std::vector<float> samples(1024);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<float>(std::sin(2.0 * std::numbers::pi * 125.0 * static_cast<double>(i) / 1000.0));
    ResponseCurve curve;
    std::string error;
    ASSERT_TRUE(SpectrumCurve(samples, 1000.0f, Response::kMagnitude, curve, error)) << error;
    // Bin k lies at k * rate / 1024 Hz: the values end one bin below half the rate.
    ASSERT_EQ(curve.values.size(), 512u);
    EXPECT_EQ(curve.from, 0.0);
    EXPECT_NEAR(curve.to, 511.0 * 1000.0 / 1024.0, 1e-3);
    std::size_t peak = 1;
    for (std::size_t k = 1; k < curve.values.size(); ++k) {
        if (curve.values[k] > curve.values[peak]) peak = k;
    }
    const double hz = curve.to * static_cast<double>(peak) / static_cast<double>(curve.values.size() - 1);
    EXPECT_NEAR(hz, 125.0, 1e-3);  // bin 128 exactly
}

}  // namespace
