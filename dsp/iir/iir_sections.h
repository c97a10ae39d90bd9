// The two sections the IIR low-pass cascades are built of. Samples and state are float.
// Frequencies f of the responses are normalised: cycles per sample, 0 .. 0.5.
// A section is a plain value: copying it copies its coefficients and its state.
#pragma once

#include "platform/export.h"

// y0 = b0*x0 + b1*x1 + b2*x2 - a1*y1 - a2*y2, x0 the newest input, y0 the newest output.
// Transfer function (b0 + b1*z^-1 + b2*z^-2) / (1 + a1*z^-1 + a2*z^-2).
// A new section has the numerator 1, 2, 1, no feedback and zero state.
struct FILTERS_EXPORT CBiquadSection {
    float b0 = 1.0f, b1 = 2.0f, b2 = 1.0f;
    float a1 = 0.0f, a2 = 0.0f;
    float x2 = 0.0f, x1 = 0.0f, x0 = 0.0f;
    float y2 = 0.0f, y1 = 0.0f, y0 = 0.0f;

    // Inline: the cascades call it once per section and sample. Summed in the order written
    // above, in float.
    float Process(float x) {
        x2 = x1;
        x1 = x0;
        x0 = x;
        y2 = y1;
        y1 = y0;
        y0 = b0 * x0 + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        return y0;
    }
    float Magnitude(float f) const;
    float Phase(float f) const;  // atan(Di/Dr) - atan(Ni/Nr), radians, principal values: not unwrapped
    void SetDenominator(float a1Value, float a2Value);
};

// y = c*yPrevious + (x + xPrevious): transfer function (1 + z^-1) / (1 - c*z^-1).
// A new section has c = 0 and zero state.
struct FILTERS_EXPORT CFirstOrderSection {
    double c = 0.0;
    float y = 0.0f, yPrevious = 0.0f, xPrevious = 0.0f;

    // Inline for the same reason as the biquad's; the product is taken in double.
    float Process(float x) {
        y = static_cast<float>(yPrevious * c + (x + xPrevious));
        yPrevious = y;
        xPrevious = x;
        return y;
    }
    float Magnitude(float f) const;
    float Phase(float f) const;  // radians, principal values
    void SetCoefficient(double value);
};
