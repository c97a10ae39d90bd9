// The window functions a designed impulse response can be shaped with.
#pragma once

#include "platform/export.h"

// Fixed to int so that any int a host passes is a value of the type (AddWindow refuses those
// outside the enumerators) rather than undefined.
enum WND_TYPE : int {
    WND_NONE = 0,
    WND_HAMMING = 1,
    WND_HANNING = 2,
    WND_BLACKMAN = 3,
    WND_KAISER = 4,
    WND_BLACKMANN_HARRIS = 5,
    WND_BARTLETTE = 6,
    WND_PARSIEN = 7,
    WND_FLATTOP = 8,
    WND_RIESS = 9,
    WND_CAUCHY = 10,
    WND_RIEMANN = 11,
    WND_GAUSS = 12,
};

// Window parameters; each window reads only the ones it takes (see AddWindow).
struct FILTERS_EXPORT WND_PARAMS {
    WND_PARAMS() = default;
    double Alpha = 0.0;
    double Beta = 0.0;
};

// Which parameters a window reads: Alpha for Hamming, Cauchy and Gauss; Beta for Hamming and
// Kaiser; nothing for the others (and for values outside the enumerators).
constexpr bool WindowTakesAlpha(WND_TYPE type) {
    return type == WND_HAMMING || type == WND_CAUCHY || type == WND_GAUSS;
}
constexpr bool WindowTakesBeta(WND_TYPE type) { return type == WND_HAMMING || type == WND_KAISER; }
