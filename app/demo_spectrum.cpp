// The spectrum section of "filters demo": a two-tone signal of a length that has to be stretched.
#include <cmath>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/spectrum_peak.h"
#include "dsp/spectral/spectrum_analyzer.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// 1000 samples at 1000 Hz make one second, so both tones, 50 and 120 Hz, complete whole periods in
// the record.
constexpr int kSampleCount = 1000;
constexpr float kSampleRate = 1000.0f;

struct Tone {
    double hz;
    double amplitude;
};
constexpr Tone kTones[] = {{50.0, 1.0}, {120.0, 0.5}};

std::string Fixed(double value, int decimals) { return text::FormatFixed(value, decimals); }

}  // namespace

bool DemoSpectrum(std::ostream& out) {
    out << "Spectrum of 50 Hz (amplitude 1) + 120 Hz (amplitude 0.5), " << kSampleCount
        << " samples at " << Fixed(kSampleRate, 1) << " Hz\n";
    std::vector<float> signal(kSampleCount);
    for (int j = 0; j < kSampleCount; ++j) {
        double x = 0.0;
        for (const Tone& tone : kTones) {
            // Each sample sums amplitude·sin(2π·f·j/fs): at j = 5 the 50 Hz term is sin(π/2) = 1
            // and the 120 Hz term is 0.5·sin(1.2π) ≈ −0.294, so x ≈ 0.706.
            x += tone.amplitude * std::sin(kTwoPi * tone.hz * j / kSampleRate);
        }
        signal[j] = static_cast<float>(x);
    }

    CSpectrumAnalyzer analyzer;
    // This is a variable rather than kSampleRate because it is handed to GetSignalSpectrum and
    // then printed as the rate after stretching.
    float rate = kSampleRate;
    std::vector<float> spectrum;
    float resolution = 0.0f;
    float mainFrequency = 0.0f;
    // The calls short-circuit in order. The resolution and the main frequency are read from the
    // spectrum the first call made, so any refusal ends the section.
    if (!analyzer.GetSignalSpectrum(signal, rate, spectrum) ||
        !analyzer.GetSpectrumResolutionByFrequency(spectrum, rate, resolution) ||
        !analyzer.GetSpectrumMainFrequency(spectrum, rate, mainFrequency)) {
        out << "  the spectrum was refused\n";
        return false;
    }
    out << "  rate after stretching to " << text::FormatInt(static_cast<long long>(signal.size()))
        << " samples: " << Fixed(rate, 1) << " Hz\n";
    out << "  resolution: " << Fixed(resolution, 4) << " Hz\n";
    out << "  main frequency: " << Fixed(mainFrequency, 3) << " Hz\n";
    for (const Tone& tone : kTones) {
        // Each tone's peak is printed beside the amplitude put in, so the two can be compared.
        const Peak peak = PeakNear(spectrum, resolution, tone.hz);
        out << "  amplitude near " << Fixed(tone.hz, 0) << " Hz: " << Fixed(peak.amplitude, 4)
            << " at " << Fixed(peak.hz, 3) << " Hz (put in: " << Fixed(tone.amplitude, 1) << ")\n";
    }
    return true;
}

}  // namespace filters::app
