/*
 * Turns a FIR filter, a filter kind's own curves, or a list of samples into a ResponseCurve: float
 * values evenly spaced from `from` to `to` in Hz. Decibels and the unwrapped phase step are shared
 * helpers. Group delay is derived from phase differences and given in milliseconds. Each function
 * returns false, leaving the curve untouched, when its input cannot give at least two points.
 */
#include "app/response_curves.h"

#include <cmath>
#include <numbers>

#include "dsp/fir/fir_filter.h"
#include "dsp/spectral/spectrum_analyzer.h"
#include "kinds/filter_kind.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Step of the group delay's phase difference, in cycles per sample.
constexpr double kDelayStep = 1e-6;

float Decibels(double magnitude) {
    // Zero and negative magnitudes go straight to kDecibelFloor, and anything lower is clamped to
    // it. For example, 0.1 gives -20 dB.
    const double level = magnitude > 0.0 ? 20.0 * std::log10(magnitude) : kDecibelFloor;
    return static_cast<float>(std::max(level, kDecibelFloor));
}

// A phase difference between neighbouring frequencies brought into -pi/2 .. pi/2: phases are
// known up to whole turns, and the kinds' section phases (arctangents) and a FIR filter's phase
// at the zeros of its amplitude jump by half turns.
double Unwrapped(double difference) { return std::remainder(difference, std::numbers::pi); }

}  // namespace

bool FirResponse(const CFIRFilter& filter, double rate, Response response, int points, ResponseCurve& curve) {
    if (filter.GetTapCount() == 0 || points < 2 || !(rate > 0.0) || !std::isfinite(rate)) return false;
    std::vector<float> values(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
        // Frequencies are in cycles per sample, from 0 to 0.5. With 5 points they are 0, 0.125,
        // 0.25, 0.375 and 0.5, which map to 0 to rate/2 in Hz.
        const double f = 0.5 * (static_cast<double>(i) / (points - 1));
        double result = 0.0;
        switch (response) {
            case Response::kMagnitude: filter.GetMagnitudeResponse(f, result); break;
            case Response::kDecibels:
                filter.GetMagnitudeResponse(f, result);
                result = Decibels(result);
                break;
            case Response::kPhase: filter.GetPhaseResponse(f, result); break;
            case Response::kGroupDelay: {
                double slope = 0.0;
                filter.GetGroupDelay(f, slope, kDelayStep);
                // The slope times the step gives a phase difference, which is unwrapped and
                // divided by 2*pi*step to get samples. Dividing by the rate and scaling by 1000
                // gives milliseconds. For example, 10 samples at 1000 Hz is 10 ms.
                const double samples = -Unwrapped(-slope * kDelayStep) / (kTwoPi * kDelayStep);
                result = samples / rate * 1000.0;
                break;
            }
        }
        values[static_cast<std::size_t>(i)] = static_cast<float>(result);
    }
    curve.values = std::move(values);
    curve.from = 0.0;
    curve.to = rate / 2;
    return true;
}

bool KindResponse(const CFilterKind& kind, Response response, ResponseCurve& curve) {
    std::vector<float> values;
    float from = 0.0f, to = 0.0f;
    const bool magnitude = response == Response::kMagnitude || response == Response::kDecibels;
    if (!(magnitude ? kind.GetMagnitudeCurve(values, from, to) : kind.GetPhaseCurve(values, from, to)))
        return false;
    // At least two values over a rising range are needed for a step between points.
    if (values.size() < 2 || !(to > from)) return false;
    if (response == Response::kDecibels) {
        for (float& v : values) v = Decibels(v);
    } else if (response == Response::kGroupDelay) {
        // Minus the phase slope between neighbouring points, placed half way between them. Where
        // the phase is undefined (a zero of the response) the delay holds its previous value.
        const double step = (static_cast<double>(to) - from) / static_cast<double>(values.size() - 1);
        std::vector<float> delay(values.size() - 1);
        float previous = 0.0f;
        for (std::size_t i = 0; i + 1 < values.size(); ++i) {
            const double ms = -Unwrapped(static_cast<double>(values[i + 1]) - values[i]) / (kTwoPi * step) * 1000.0;
            // A non-finite delay repeats the last finite one. Before any finite value, it is 0.
            delay[i] = previous = std::isfinite(ms) ? static_cast<float>(ms) : previous;
        }
        curve.values = std::move(delay);
        // There is one delay per neighbouring pair, so the curve is one shorter and moved in by
        // half a step at each end. In the example above, it spans 0.5 to 99.5 Hz.
        curve.from = from + step / 2;
        curve.to = to - step / 2;
        return true;
    }
    curve.values = std::move(values);
    curve.from = from;
    curve.to = to;
    return true;
}

bool SpectrumCurve(std::vector<float> samples, float rate, Response response, ResponseCurve& curve,
                   std::string& error) {
    CSpectrumAnalyzer analyzer;
    const std::size_t count = samples.size();
    std::vector<float> spectrum;
    float resolution = 0.0f;
    if (!analyzer.GetSignalSpectrum(samples, rate, spectrum) ||
        !analyzer.GetSpectrumResolutionByFrequency(spectrum, rate, resolution)) {
        error = "the spectrum of " + text::FormatInt(static_cast<long long>(count)) +
                " samples was refused (at least 4 samples, and samples times rate at least 1)";
        return false;
    }
    if (response == Response::kDecibels) {
        for (float& v : spectrum) v = Decibels(v);
    }
    curve.values = std::move(spectrum);
    curve.from = 0.0;
    // Spectrum values lie one resolution apart starting at 0 Hz, so the last one sits at
    // resolution times (count - 1).
    curve.to = static_cast<double>(resolution) * static_cast<double>(curve.values.size() - 1);
    return true;
}

}  // namespace filters::app
