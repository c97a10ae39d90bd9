// Demo section: a configured filter through IFilter, shown by the spectrum before and after.
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/filter_handle.h"
#include "app/spectrum_peak.h"
#include "dsp/iir/butterworth_cascade.h"
#include "dsp/spectral/spectrum_analyzer.h"
#include "manager/filter_factory.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

constexpr float kRate = 1000.0f;
constexpr int kOrder = 4;
// Each filter is given three seconds; the first two cover its warm-up and its transient, and the
// spectra are of the last second, where the output has settled.
constexpr std::size_t kSettling = 2000;
constexpr std::size_t kMeasured = 1000;

// 50 Hz at amplitude 1 plus 120 Hz at amplitude 0.5 at 1000 Hz.
std::vector<float> TwoTones() {
    std::vector<float> signal(kSettling + kMeasured);
    for (std::size_t i = 0; i < signal.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        signal[i] = static_cast<float>(std::sin(2 * M_PI * 50 * t) + 0.5 * std::sin(2 * M_PI * 120 * t));
    }
    return signal;
}

struct SpectrumSummary {
    float mainFrequency = 0.0f;
    float at50 = 0.0f;
    float at120 = 0.0f;
};

// The spectrum of the settled part, the last kMeasured samples.
bool Summarise(const std::vector<float>& whole, SpectrumSummary& summary) {
    std::vector<float> signal(whole.end() - static_cast<std::ptrdiff_t>(kMeasured), whole.end());
    CSpectrumAnalyzer analyzer;
    float rate = kRate;
    float resolution = 0.0f;
    std::vector<float> spectrum;
    if (!analyzer.GetSignalSpectrum(signal, rate, spectrum) ||
        !analyzer.GetSpectrumResolutionByFrequency(spectrum, rate, resolution) ||
        !analyzer.GetSpectrumMainFrequency(spectrum, rate, summary.mainFrequency))
        return false;
    summary.at50 = PeakNear(spectrum, resolution, 50.0).amplitude;
    summary.at120 = PeakNear(spectrum, resolution, 120.0).amplitude;
    return true;
}

std::string F(float value, int decimals) { return text::FormatFixed(value, decimals); }

// The amplitudes, and the filter's gains as output over input at the same lines of the same
// analysis (the analysis's own small losses cancel).
void PrintRow(std::ostream& out, const std::string& label, const SpectrumSummary& s, const SpectrumSummary& input) {
    char line[200];
    std::snprintf(line, sizeof line, "  %-34s %10s Hz %10s %10s %10s %10s\n", label.c_str(),
                  F(s.mainFrequency, 2).c_str(), F(s.at50, 4).c_str(), F(s.at120, 4).c_str(),
                  F(s.at50 / input.at50, 3).c_str(), F(s.at120 / input.at120, 3).c_str());
    out << line;
}

// Saves the filter's settings to a temporary file and filters the signal through a second
// filter loaded from it, as a host that keeps its configuration would.
bool FilterThroughSettings(IFilter& configured, const std::vector<float>& in, std::vector<float>& out) {
    char path[] = "/tmp/filters-demo-XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return false;
    close(fd);
    FilterHandle loaded(CFilterFactory::NewFilter());
    const bool ok = configured.SaveSettings(path) && loaded && loaded->LoadSettings(path) &&
                    loaded->Filter(in, out);
    std::remove(path);
    return ok;
}

}  // namespace

bool DemoConfiguredFilter(std::ostream& out) {
    out << "Configured filters through IFilter: 50 Hz (amplitude 1) + 120 Hz (amplitude 0.5)\n";
    const std::vector<float> signal = TwoTones();
    SpectrumSummary before;
    if (!Summarise(signal, before)) return false;
    char header[200];
    std::snprintf(header, sizeof header, "  %-34s %13s %10s %10s %10s %10s\n", "", "main freq", "at 50 Hz",
                  "at 120 Hz", "gain 50", "gain 120");
    out << header;
    PrintRow(out, "input", before, before);

    FilterHandle butterworth(CFilterFactory::NewFilter());
    FilterHandle fir(CFilterFactory::NewFilter());
    if (!butterworth || !fir) return false;
    // Butterworth low-pass: cut-off 50 Hz, order 4, 3 dB down at the cut-off (gain 0.708).
    bool ok = butterworth->SetIIRFilter(kRate, 50.0f, kOrder, 3.0f, 0);
    // Symmetric FIR low-pass by Remez exchange: pass 0-60 Hz, stop 100-500 Hz, 61 taps.
    ok = fir->SetFIRFilter(kRate, 61, 0, 0.0, 0.0, 2, {{0, 60, 1, 1}, {100, 500, 0, 1}}) && ok;
    if (!ok) {
        out << "  (a filter refused its parameters)\n";
        return false;
    }

    std::vector<float> filtered;
    SpectrumSummary after;
    if (!FilterThroughSettings(*butterworth, signal, filtered) || !Summarise(filtered, after)) return false;
    PrintRow(out, "Butterworth, 50 Hz, order 4, 3 dB", after, before);
    if (!FilterThroughSettings(*fir, signal, filtered) || !Summarise(filtered, after)) return false;
    PrintRow(out, "FIR Remez, 61 taps, pass 60 Hz", after, before);
    out << "  " << kSettling + kMeasured << " samples went through each filter; the spectra are of the last "
        << kMeasured << ", once settled.\n  The first " << kSettling << " covered the warm-up (the order-" << kOrder
        << " Butterworth filter passes its first " << CButterworthCascade::WarmUpSamples(kOrder)
        << " samples through unfiltered;\n  the 61-tap FIR fills its delay line in 60) and the transient.\n";
    return true;
}

}  // namespace filters::app
