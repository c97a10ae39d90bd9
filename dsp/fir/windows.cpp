// Window functions: each multiplies the coefficients of a CFIRFilter in place by its value at
// every tap, computed in full first. Nothing is renormalised; the delay line is not touched.
#include <cmath>
#include <cstdlib>
#include <new>
#include <vector>

#include "dsp/fir/fir_filter.h"

namespace {

constexpr double kTwoPi = 6.283185307179586;
// Multiples of 2 pi for the harmonics of the cosine windows, each its own constant.
constexpr double kFourPi = 12.566370614359172;
constexpr double kSixPi = 18.84955592153876;
constexpr double kEightPi = 25.132741228718345;

// Position of tap n in the cosine windows (angle = 2 pi x / N): symmetric about the middle tap
// for odd N, the periodic form with its peak at N/2 for even N.
double CosinePosition(int n, int taps) { return taps % 2 != 0 ? n + 0.5 : n; }

// Position of tap n in the centred windows: -(N-1)/2 .. (N-1)/2 for odd N, -N/2 .. N/2-1 for even
// N. Every value is a whole or half number, so this equals stepping from -N/2 by 1.0 exactly.
double CentredPosition(int n, int taps) {
    const double t = -taps / 2.0 + n;
    return taps % 2 != 0 ? t + 0.5 : t;
}

// Modified Bessel function of the first kind, order zero, by its power series: at most 19 terms
// after the leading 1, ending once a squared term falls below 1e-8 of the sum.
double BesselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k <= 19; ++k) {
        term = term * (x / 2.0) / k;
        const double square = term * term;
        sum = sum + square;
        if (sum * 1e-8 - square > 0.0) break;
    }
    return sum;
}

// value(n, N) for n = 0 .. N-1 into a temporary array, then multiplied into the coefficients.
// Extreme parameters (a Kaiser beta of 1e10, a Cauchy alpha of 1e308) make values or products
// that are not finite: the window is then refused and the coefficients stay as they were.
template <class WindowValue>
bool MultiplyByWindow(std::vector<double>& coefficients, int taps, WindowValue value) {
    if (taps < 1) return false;
    std::vector<double> window;
    try {
        window.resize(static_cast<std::size_t>(taps));
    } catch (const std::bad_alloc&) {
        return false;
    }
    for (int n = 0; n < taps; ++n) window[n] = value(n, taps);
    for (int n = 0; n < taps; ++n) {
        window[n] = coefficients[n] * window[n];  // a value that is not finite makes no finite product
        if (!std::isfinite(window[n])) return false;
    }
    for (int n = 0; n < taps; ++n) coefficients[n] = window[n];
    return true;
}

}  // namespace

bool CFIRFilter::AddWindow(WND_TYPE type, const WND_PARAMS& params) {
    switch (type) {
        case WND_NONE: return true;
        case WND_HAMMING: return AddHammingWnd(params.Alpha, params.Beta);
        case WND_HANNING: return AddHanningWnd();
        case WND_BLACKMAN: return AddBlackmanWnd();
        case WND_KAISER: return AddKaiserWnd(params.Beta);
        case WND_BLACKMANN_HARRIS: return AddBlackmannHarrisWnd();
        case WND_BARTLETTE: return AddBartletteWnd();
        case WND_PARSIEN: return AddParsienWnd();
        case WND_FLATTOP: return AddFlatTopWnd();
        case WND_RIESS: return AddRiessWnd();
        case WND_CAUCHY: return AddCauchyWnd(params.Alpha);
        case WND_RIEMANN: return AddRiemannWnd();
        case WND_GAUSS: return AddGaussWnd(params.Alpha);
    }
    return false;
}

bool CFIRFilter::AddHammingWnd(double alpha, double beta) {
    return MultiplyByWindow(m_line.Coefficients, m_line.TapCount, [=](int n, int taps) {
        const double x = CosinePosition(n, taps);
        return alpha - beta * std::cos(kTwoPi * x / taps);
    });
}

bool CFIRFilter::AddHanningWnd() {
    return MultiplyByWindow(m_line.Coefficients, m_line.TapCount, [](int n, int taps) {
        const double x = CosinePosition(n, taps);
        return (1.0 - std::cos(kTwoPi * x / taps)) * 0.5;
    });
}

bool CFIRFilter::AddBlackmanWnd() {
    return MultiplyByWindow(m_line.Coefficients, m_line.TapCount, [](int n, int taps) {
        const double x = CosinePosition(n, taps);
        return 0.42 - 0.5 * std::cos(kTwoPi * x / taps) + 0.08 * std::cos(kFourPi * x / taps);
    });
}

bool CFIRFilter::AddBlackmannHarrisWnd() {
    return MultiplyByWindow(m_line.Coefficients, m_line.TapCount, [](int n, int taps) {
        const double x = CosinePosition(n, taps);
        return 0.3587 - 0.4883 * std::cos(kTwoPi * x / taps) +
               0.1413 * std::cos(kFourPi * x / taps) - 0.0117 * std::cos(kSixPi * x / taps);
    });
}

// Not normalised: 4.639 at the peak and negative near the ends, so it raises the gain.
bool CFIRFilter::AddFlatTopWnd() {
    return MultiplyByWindow(m_line.Coefficients, m_line.TapCount, [](int n, int taps) {
        const double x = CosinePosition(n, taps);
        return 1.0 - 1.933 * std::cos(kTwoPi * x / taps) + 1.286 * std::cos(kFourPi * x / taps) -
               0.388 * std::cos(kSixPi * x / taps) + 0.032 * std::cos(kEightPi * x / taps);
    });
}

// beta is the classical Kaiser parameter divided by 2 pi.
bool CFIRFilter::AddKaiserWnd(double beta) {
    const double scaledBeta = kTwoPi * beta;
    const double inverseI0 = 1.0 / BesselI0(scaledBeta);
    return MultiplyByWindow(m_line.Coefficients, m_line.TapCount, [=](int n, int taps) {
        const double t = CentredPosition(n, taps);
        // N squared in 64 bits: it leaves int range above 46340 taps.
        const auto tapsSquared = static_cast<double>(static_cast<long long>(taps) * taps);
        return BesselI0(scaledBeta * std::sqrt(1.0 - 4.0 * t * t / tapsSquared)) * inverseI0;
    });
}

bool CFIRFilter::AddBartletteWnd() {
    return MultiplyByWindow(m_line.Coefficients, m_line.TapCount, [](int n, int taps) {
        const int halfLength = taps / 2;  // truncating
        if (halfLength == 0) return 1.0;  // one tap: its only value is the peak
        return 1.0 - std::abs(CentredPosition(n, taps)) / halfLength;
    });
}

bool CFIRFilter::AddParsienWnd() {
    return MultiplyByWindow(m_line.Coefficients, m_line.TapCount, [](int n, int taps) {
        const double t = CentredPosition(n, taps);
        const double u = std::abs(t / taps);
        if (std::abs(t) <= taps / 4.0) {
            return 1.0 - 24.0 * std::pow(u, 2.0) + 48.0 * std::pow(u, 3.0);
        }
        return 2.0 * std::pow(1.0 - 2.0 * u, 3.0);
    });
}

bool CFIRFilter::AddRiessWnd() {
    return MultiplyByWindow(m_line.Coefficients, m_line.TapCount, [](int n, int taps) {
        const double t = CentredPosition(n, taps);
        return 1.0 - std::pow(2.0 * t / taps, 2.0);
    });
}

bool CFIRFilter::AddCauchyWnd(double alpha) {
    return MultiplyByWindow(m_line.Coefficients, m_line.TapCount, [=](int n, int taps) {
        const double t = CentredPosition(n, taps);
        return 1.0 / (std::pow(2.0 * alpha * t / taps, 2.0) + 1.0);
    });
}

bool CFIRFilter::AddRiemannWnd() {
    return MultiplyByWindow(m_line.Coefficients, m_line.TapCount, [](int n, int taps) {
        const double t = CentredPosition(n, taps);
        if (t == 0.0) return 1.0;
        const double x = kTwoPi * t / taps;
        return std::sin(x) / x;
    });
}

bool CFIRFilter::AddGaussWnd(double alpha) {
    return MultiplyByWindow(m_line.Coefficients, m_line.TapCount, [=](int n, int taps) {
        const double t = CentredPosition(n, taps);
        return std::exp(-2.0 * std::pow(alpha * t / taps, 2.0));
    });
}
