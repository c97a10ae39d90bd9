// The two sections the IIR low-pass cascades are built of. Samples and state are float.
// Frequencies f of the responses are normalised: cycles per sample, 0 .. 0.5.
#pragma once

#include "platform/export.h"

// y0 = b0*x0 + b1*x1 + b2*x2 - a1*y1 - a2*y2, x0 the newest input, y0 the newest output.
struct FILTERS_EXPORT CBiquadSection {
    float b0 = 1.0f, b1 = 2.0f, b2 = 1.0f;
    float a1 = 0.0f, a2 = 0.0f;
    float x2 = 0.0f, x1 = 0.0f, x0 = 0.0f;
    float y2 = 0.0f, y1 = 0.0f, y0 = 0.0f;

    float Process(float x);
    float Magnitude(float f) const;
    float Phase(float f) const;  // atan(Di/Dr) - atan(Ni/Nr), radians
    void SetDenominator(float a1Value, float a2Value);
};

// y = c*yPrevious + (x + xPrevious): transfer function (1 + z^-1) / (1 - c*z^-1).
struct FILTERS_EXPORT CFirstOrderSection {
    double c = 0.0;
    float y = 0.0f, yPrevious = 0.0f, xPrevious = 0.0f;

    float Process(float x);
    float Magnitude(float f) const;
    float Phase(float f) const;
    void SetCoefficient(double value);
};
