// How many taps a low-pass (or any two-band) FIR design needs, before designing it.
//
// Inputs: the pass-band ripple in dB (peak-to-peak: the pass band stays within ±rippleDb/2 of
// its gain on a dB scale), the stop-band attenuation in dB (above 0), and the transition width in
// cycles per sample (transition in Hz divided by the sample rate, above 0 and below 0.5).
// Each estimate returns false, outputs untouched, for values that are not finite or outside
// those ranges, and for an estimate beyond int. The estimates are starting points: a design of
// that length lands near the asked figures, and may miss them by a tap or two.
#pragma once

#include "platform/export.h"

namespace filters::design {

// The band deviations the figures mean: delta pass = (10^(r/20) - 1) / (10^(r/20) + 1),
// delta stop = 10^(-a/20).
FILTERS_EXPORT double PassBandDeviation(double rippleDb);
FILTERS_EXPORT double StopBandDeviation(double attenuationDb);

// Equiripple (Remez) length by the formula of Herrmann, Rabiner and Chan ("Practical design
// rules for optimum finite impulse response low-pass digital filters", Bell System Technical
// Journal 52, 1973): N = Dinf(dp, ds) / df - f(dp, ds) * df + 1, rounded up.
FILTERS_EXPORT bool EstimateEquirippleTaps(double rippleDb, double attenuationDb,
                                           double transitionWidth, int& taps);

// Equiripple length by Kaiser's simpler formula (Kaiser, "Nonrecursive digital filter design
// using the I0-sinh window function", Proc. IEEE ISCAS 1974):
// N = (-20 log10(sqrt(dp ds)) - 13) / (14.6 df) + 1, rounded up.
FILTERS_EXPORT bool EstimateKaiserEquirippleTaps(double rippleDb, double attenuationDb,
                                                 double transitionWidth, int& taps);

// A Kaiser-window design for a stop-band attenuation of attenuationDb (the pass-band deviation of a
// window design equals the stop band's). From Kaiser's empirical formulas as given in Oppenheim and
// Schafer, "Discrete-Time Signal Processing" (the Kaiser window method): with A = attenuationDb,
//   beta = 0.1102 (A - 8.7) above 50 dB, 0.5842 (A - 21)^0.4 + 0.07886 (A - 21) from 21 to 50 dB,
//   0 below 21 dB; order M = (A - 8) / (2.285 * 2 pi df), rounded up; taps = M + 1.
struct KaiserWindowEstimate {
    int taps = 0;
    double beta = 0.0;        // the classical Kaiser parameter
    double windowBeta = 0.0;  // beta / 2 pi: the value AddKaiserWnd and WND_PARAMS::Beta take
};
FILTERS_EXPORT bool EstimateKaiserWindow(double attenuationDb, double transitionWidth,
                                         KaiserWindowEstimate& estimate);

}  // namespace filters::design
