// A finite impulse response filter: coefficients, delay line, clocking and frequency responses.
//
// Frequencies of the response queries are normalised: cycles per sample, 0.5 is Nyquist.
// One object is used by one thread at a time.
#pragma once

#include <cstddef>
#include <string>

#include "dsp/fir/tap_line.h"
#include "dsp/fir/window_types.h"
#include "platform/export.h"

class FILTERS_EXPORT CFIRFilter {
public:
    CFIRFilter();
    // Deep copy, delay line and clocking state too; a copy that cannot get its arrays has no taps.
    CFIRFilter(const CFIRFilter& other);
    // The same; an allocation failure leaves *this as it was.
    CFIRFilter& operator=(const CFIRFilter& other);
    virtual ~CFIRFilter();

    // Pushes one sample; returns 0 until TapCount samples have entered since the last reset or
    // design, then the full convolution sum of h[i] * x[n-i], i = 0 .. N-1, in double.
    // A filter without taps returns 0.
    float Clock(float sample);

    // Exactly n calls of Clock, bit for bit (outputs, delay line, clocking state), several outputs
    // at a time. in and out may be the same buffer (not otherwise overlapping); null pointers with
    // n > 0 give false, filter untouched.
    bool ClockBlock(const float* in, float* out, std::size_t n);

    void ResetHistory();

    // False, output untouched, when the filter has no taps.
    bool GetMagnitudeResponse(double frequency, double& magnitude) const;
    bool GetPhaseResponse(double frequency, double& phase) const;  // principal value, radians
    // Both of the above from one evaluation of the response: the very same two values, for half
    // the work of the separate queries.
    bool GetMagnitudeAndPhaseResponse(double frequency, double& magnitude, double& phase) const;
    // Minus the forward-difference slope of the phase between f and f + step, in radians per unit
    // of f (divide by 2 pi for samples). A step of 0 divides by zero.
    bool GetGroupDelay(double frequency, double& delay, double step) const;

    // Window members: multiply the coefficients in place by the window value at each tap; the
    // delay line and clocking state stay. False, coefficients unchanged, when the filter has no
    // taps, the window's array cannot be had, or a window value or windowed coefficient is not
    // finite (extreme parameters: a Kaiser beta of 1e10, a Cauchy alpha of 1e308). AddWindow: WND_NONE is true and changes nothing;
    // Hamming takes Alpha and Beta, Kaiser Beta (the classical beta / 2 pi), Cauchy and Gauss
    // Alpha; a value outside the enumeration is false.
    bool AddWindow(WND_TYPE type, const WND_PARAMS& params);
    bool AddHammingWnd(double alpha, double beta);
    bool AddHanningWnd();
    bool AddBlackmanWnd();
    bool AddKaiserWnd(double beta);
    bool AddBlackmannHarrisWnd();
    bool AddBartletteWnd();
    bool AddParsienWnd();
    bool AddFlatTopWnd();
    bool AddRiessWnd();
    bool AddCauchyWnd(double alpha);
    bool AddRiemannWnd();
    bool AddGaussWnd(double alpha);

    // Writes the text report (length, coefficients, magnitude and phase at 0, 0.01, ..., 0.49) to
    // path in Windows-1251. False when the file cannot be written or the filter has no taps (then
    // nothing is written). The text goes to a new file beside path that is renamed over it, so a
    // failure leaves the old file as it was and no partial file behind; an existing file keeps its
    // permissions, and a symbolic link at path stays a link to the rewritten file.
    bool WriteFilterReport(const std::string& path) const;
    // The same report where the user chooses: asks the installed save-path chooser (the library's
    // modal save dialog "Сохранение параметров фильтра в файле", default name "Фильтр.txt") and
    // writes there. False when the user cancels, no chooser can be shown (no display, or a library
    // built without windows), the chosen file exists but is read-only or not writable (it stays as
    // it was), or the report cannot be written.
    bool PrintFilterParams() const;

    // Read access for hosts and tests.
    int GetTapCount() const;
    double GetCoefficient(int index) const;  // 0 for an index outside 0 .. TapCount-1

protected:
    // Used by the design methods: SetTapCount(N) then SetCoefficient(i, h[i]) for every tap.
    // SetTapCount returns false (filter unchanged) when the arrays cannot be had.
    bool SetTapCount(int n);
    void SetCoefficient(int index, double value);  // ignored outside 0 .. TapCount-1

private:
    CTapLine m_line;
};
