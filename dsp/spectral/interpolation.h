// A tabulated function on an equally spaced grid, evaluated between the table points by cubic
// Lagrange interpolation over four neighbours, and resampled onto a new grid with a second-order
// Butterworth low-pass against aliasing.
//
// The abscissa is in the caller's unit (the spectrum analyzer uses seconds); "rate" means table
// points per unit. One object is used by one thread at a time.
#pragma once

#include <vector>

#include "platform/export.h"

class FILTERS_EXPORT Interpolation {
public:
    Interpolation();  // empty table, start 0, step 0
    Interpolation(const Interpolation& other);
    Interpolation& operator=(const Interpolation& other);  // on allocation failure *this is kept
    virtual ~Interpolation();

    // Table value taps[i] belongs to the abscissa start + i*step. The step must be positive and
    // finite for the reads below to answer; a bad step is stored but every read refuses. If the
    // table cannot be copied for lack of memory it is left empty, so every read refuses.
    void SetFunctionTaps(const std::vector<float>& taps, float step, float start);

    // The cubic through the four table points around x. Usable range: start <= x <
    // start + (size-1)*step. False, value untouched, outside it, for NaN, for fewer than 4 table
    // values and for a bad step.
    bool GetFunctionValue(float x, float& value) const;

    // count values at the abscissae i*h, i = 0 .. count-1, h = (to - from)/count (from enters only
    // through h), low-pass filtered at the lower of the two Nyquist frequencies: the table before
    // evaluation when thinning out, the result when making denser. The first 15 filtered values
    // pass the filter unchanged (its warm-up). The table is the same after the call.
    // count 0 empties out and succeeds. False with out untouched for a negative count, a count
    // too large for memory, h not positive and finite, or a bad step; false with out holding
    // count values, those before the first point that could not be evaluated filled in and the
    // rest 0, when a point fails.
    bool GetInterpolatedFunction(float from, float to, int count, std::vector<float>& out);

    // The smallest power of two not below n: 1 for n <= 1, 8 for 5 and for 8.
    // 0 for n above 2^30, which has no such power in an int; callers treat 0 as a refusal.
    static int GetMaxPowOfTwo(int n);

private:
    std::vector<float> m_taps;
    float m_start = 0.0f;
    float m_step = 0.0f;
};
