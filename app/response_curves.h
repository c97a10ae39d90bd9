// The curves filters-gui plots: the responses of a FIR design or of a filter kind, and
// the amplitude spectrum of a signal, each as values equally spaced over a span in Hz.
#pragma once

#include <string>
#include <vector>

class CFIRFilter;
class CFilterKind;

namespace filters::app {

enum class Response {
    kMagnitude,   // linear
    kDecibels,    // 20 log10 of the magnitude, not below kDecibelFloor
    kPhase,       // radians, principal value
    kGroupDelay,  // milliseconds
};

// Zeros of the response would be minus infinity in dB; they are drawn at this level instead.
constexpr double kDecibelFloor = -150.0;

struct ResponseCurve {
    std::vector<float> values;
    double from = 0.0;  // Hz
    double to = 0.0;
};

// points values of the filter's response over 0 .. rate / 2 Hz; false for a filter without taps,
// fewer than 2 points or a rate that is not positive and finite.
bool FirResponse(const CFIRFilter& filter, double rate, Response response, int points, ResponseCurve& curve);

// The kind's own curves (1000 points over 0 .. rate / 2); the group delay from the differences of
// its phase curve. False while the kind is not synthesized.
bool KindResponse(const CFilterKind& kind, Response response, ResponseCurve& curve);

// The amplitude spectrum of samples at rate Hz, linear or in dB; false with error set to a
// one-line reason when the analyzer refuses the signal.
bool SpectrumCurve(std::vector<float> samples, float rate, Response response, ResponseCurve& curve,
                   std::string& error);

}  // namespace filters::app
