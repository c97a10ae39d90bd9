// Demo section: the example low-pass designed by every method, with its measured band errors.
#include <cmath>
#include <ostream>
#include <string>

#include "app/commands.h"
#include "dsp/design/symmetric_fir_filter.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

// fs 1000 Hz, pass band 0-100 Hz (gain 1), stop band 150-500 Hz (gain 0), 31 taps.
constexpr int kTaps = 31;
constexpr double kRate = 1000.0;
constexpr double kPassEdge = 100.0;
constexpr double kStopEdge = 150.0;
constexpr double kEdges[] = {0.0, kPassEdge, kStopEdge, kRate / 2};
constexpr double kDesired[] = {1.0, 0.0};
constexpr double kWeights[] = {1.0, 1.0};
// The interval method reads the same four edges as three contiguous intervals: the transition is
// an interval of its own, aimed at 0.5 and weighted so lightly that it hardly counts.
constexpr double kIntervalDesired[] = {1.0, 0.5, 0.0};
constexpr double kIntervalWeights[] = {1.0, 0.001, 1.0};

struct Design {
    const char* label;
    bool (*run)(CSymmetricFIRFilter&);
};

const Design kDesigns[] = {
    {"Remez exchange",
     [](CSymmetricFIRFilter& f) {
         return f.InitByRemez(kTaps, kRate, 2, kEdges, kDesired, kWeights, 1);
     }},
    {"least squares",
     [](CSymmetricFIRFilter& f) {
         return f.InitByNewLMS(kTaps, kRate, 2, kEdges, kDesired, kWeights);
     }},
    {"least squares, intervals",
     [](CSymmetricFIRFilter& f) {
         return f.InitByLMS(kTaps, kRate, 3, kEdges, kIntervalDesired, kIntervalWeights);
     }},
    {"frequency sampling",
     [](CSymmetricFIRFilter& f) { return f.InitByFreqSel(kTaps, kRate, 2, kEdges, kDesired); }},
    {"Fourier series",
     [](CSymmetricFIRFilter& f) { return f.InitByFourierRow(kTaps, kRate, 2, kEdges, kDesired); }},
};

// Peak errors on a grid of 2001 points from 0 to rate/2: max |H(f) - 1| over the pass band and
// max |H(f)| over the stop band.
struct BandErrors {
    double pass = 0.0;
    double stop = 0.0;
};

BandErrors Measure(const CFIRFilter& filter) {
    constexpr int kPoints = 2001;
    BandErrors errors;
    for (int i = 0; i < kPoints; ++i) {
        const double hz = (kRate / 2) * i / (kPoints - 1);
        double magnitude = 0.0;
        filter.GetMagnitudeResponse(hz / kRate, magnitude);
        if (hz <= kPassEdge) errors.pass = std::fmax(errors.pass, std::fabs(magnitude - 1.0));
        if (hz >= kStopEdge) errors.stop = std::fmax(errors.stop, magnitude);
    }
    return errors;
}

std::string Column(const std::string& text, std::size_t width) {
    return text.size() >= width ? text + " " : text + std::string(width - text.size(), ' ');
}

std::string Decibels(double value) {
    return text::FormatFixed(20.0 * std::log10(value), 1);
}

}  // namespace

bool DemoFirDesigns(std::ostream& out) {
    out << "FIR designs: low-pass, fs 1000 Hz, pass band 0-100 Hz, stop band 150-500 Hz, " << kTaps
        << " taps\n";
    out << Column("method", 26) << Column("pass max|H-1|", 15) << Column("dB", 8)
        << Column("stop max|H|", 13) << "dB\n";
    bool ok = true;
    for (const Design& design : kDesigns) {
        CSymmetricFIRFilter filter;
        if (!design.run(filter)) {
            out << Column(design.label, 26) << "design refused\n";
            ok = false;
            continue;
        }
        const BandErrors e = Measure(filter);
        out << Column(design.label, 26) << Column(text::FormatFixed(e.pass, 6), 15)
            << Column(Decibels(e.pass), 8) << Column(text::FormatFixed(e.stop, 6), 13)
            << Decibels(e.stop) << '\n';
    }
    return ok;
}

}  // namespace filters::app
