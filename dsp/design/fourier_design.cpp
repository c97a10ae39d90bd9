#include "dsp/design/fourier_design.h"

#include <cmath>
#include <cstddef>

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kGridPoints = 1000;     // f_i = i * kStep, i = 0 .. 999
constexpr double kStep = 0.5 / 1000;  // 0.0005 cycles per sample

}  // namespace

CFourierDesign::CFourierDesign() = default;

CFourierDesign::~CFourierDesign() = default;

bool CFourierDesign::Compute() {
    if (!Validate()) return false;
    Result.assign(static_cast<std::size_t>(Taps), 0.0);

    // D(f_i) does not depend on the tap, and the taps k and N-1-k share one integral: evaluating
    // each once gives the same values, bit for bit, as evaluating them afresh for every term.
    std::vector<double> desiredOnGrid(kGridPoints);
    for (int i = 0; i < kGridPoints; ++i) {
        if (!DesiredResponse(i * kStep, desiredOnGrid[i])) return false;
    }
    const int mid = Taps / 2;
    for (int k = 0; k <= mid; ++k) {
        const double h = Coefficient(mid - k, desiredOnGrid);
        Result[k] = h;
        Result[Taps - 1 - k] = h;
    }
    return true;
}

double CFourierDesign::Coefficient(int distance, const std::vector<double>& desiredOnGrid) {
    // g(f) = D(f) * cos(((mid - k) * 2pi) * f); the centre tap integrates D itself.
    auto g = [&](int i) {
        if (distance == 0) return desiredOnGrid[i];
        return desiredOnGrid[i] * std::cos((distance * kTwoPi) * (i * kStep));
    };
    double sum = 0.0;
    double left = g(0);
    for (int i = 0; i < kGridPoints - 1; ++i) {
        const double right = g(i + 1);
        sum += (left + right) * kStep / 2;
        left = right;
    }
    return 2 * sum;
}

bool filters::design::DesignByFourierSeries(int taps, double rate, int bands, const double* edges,
          const double* desired, std::vector<double>& h) {
    CFourierDesign engine;
    return DesignWithBandEngine(engine, taps, rate, bands, edges, desired, h);
}
