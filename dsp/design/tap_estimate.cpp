/*
 * Estimates FIR lengths from ripple, attenuation and transition-width figures before any design is
 * run. Each public estimate first checks its figures with the shared helpers. It then turns dB
 * figures into linear deviations, evaluates its empirical formula and rounds the result through
 * WholeTaps. WholeTaps also refuses a non-finite or oversized length, so outputs are written only
 * after every check has passed.
 */
#include "dsp/design/tap_estimate.h"

#include <climits>
#include <cmath>

namespace filters::design {
namespace {

constexpr double kTwoPi = 6.283185307179586;

bool FiguresAccepted(double attenuationDb, double transitionWidth) {
    return std::isfinite(attenuationDb) && attenuationDb > 0.0 && std::isfinite(transitionWidth) &&
           transitionWidth > 0.0 && transitionWidth < 0.5;
}

bool RippleAccepted(double rippleDb) { return std::isfinite(rippleDb) && rippleDb > 0.0; }

// Rounds a length estimate up to whole taps; false when it does not fit an int.
bool WholeTaps(double length, int& taps) {
    if (!std::isfinite(length) || length > static_cast<double>(INT_MAX)) return false;
    // A small or negative estimate becomes one tap. For example, 6 dB ripple and 1 dB attenuation
    // make the Kaiser equiripple formula give about -4.3.
    taps = length < 1.0 ? 1 : static_cast<int>(std::ceil(length));
    return true;
}

}  // namespace

double PassBandDeviation(double rippleDb) {
    const double gain = std::pow(10.0, rippleDb / 20.0);
    // For example, 1 dB ripple gives a gain of 1.122 and a deviation of 0.122 / 2.122, about
    // 0.0575.
    return (gain - 1.0) / (gain + 1.0);
}

double StopBandDeviation(double attenuationDb) { return std::pow(10.0, -attenuationDb / 20.0); }

bool EstimateEquirippleTaps(double rippleDb, double attenuationDb, double transitionWidth,
                            int& taps) {
    if (!RippleAccepted(rippleDb) || !FiguresAccepted(attenuationDb, transitionWidth)) return false;
    const double lp = std::log10(PassBandDeviation(rippleDb));
    const double ls = std::log10(StopBandDeviation(attenuationDb));
    const double dInfinity = (0.005309 * lp * lp + 0.07114 * lp - 0.4761) * ls -
                             (0.00266 * lp * lp + 0.5941 * lp + 0.4278);
    const double f = 11.01217 + 0.51244 * (lp - ls);
    return WholeTaps(dInfinity / transitionWidth - f * transitionWidth + 1.0, taps);
}

bool EstimateKaiserEquirippleTaps(double rippleDb, double attenuationDb, double transitionWidth,
                                  int& taps) {
    if (!RippleAccepted(rippleDb) || !FiguresAccepted(attenuationDb, transitionWidth)) return false;
    const double product = PassBandDeviation(rippleDb) * StopBandDeviation(attenuationDb);
    // For example, 1 dB ripple, 60 dB and df 0.05 give a product of 5.75e-5, so (42.4 - 13) / 0.73
    // + 1 = 41.3, which rounds up to 42 taps.
    return WholeTaps((-10.0 * std::log10(product) - 13.0) / (14.6 * transitionWidth) + 1.0, taps);
}

bool EstimateKaiserWindow(double attenuationDb, double transitionWidth,
                          KaiserWindowEstimate& estimate) {
    if (!FiguresAccepted(attenuationDb, transitionWidth)) return false;
    const double a = attenuationDb;
    double beta = 0.0;
    // Attenuation from 21 to 50 dB inclusive takes the middle formula; below 21 dB beta stays 0.
    if (a > 50.0) {
        beta = 0.1102 * (a - 8.7);
    } else if (a >= 21.0) {
        beta = 0.5842 * std::pow(a - 21.0, 0.4) + 0.07886 * (a - 21.0);
    }
    int order = 0;
    // An order of INT_MAX is refused because taps = order + 1 would overflow int.
    if (!WholeTaps((a - 8.0) / (2.285 * kTwoPi * transitionWidth), order) || order == INT_MAX) {
        return false;
    }
    estimate.taps = order + 1;
    estimate.beta = beta;
    estimate.windowBeta = beta / kTwoPi;
    return true;
}

}  // namespace filters::design
