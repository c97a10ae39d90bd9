// Chebyshev (type I) low-pass by the bilinear transform, sections as the Butterworth cascade.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "kinds/iir_sections.h"
#include "platform/export.h"

class FILTERS_EXPORT CChebyshevCascade {
public:
    CChebyshevCascade();
    CChebyshevCascade(const CChebyshevCascade&);
    CChebyshevCascade& operator=(const CChebyshevCascade&);
    virtual ~CChebyshevCascade();

    // cutoff: cycles per sample, 0 .. 0.5; ripple: pass-band ripple in dB, above 0.
    // The warm-up (8*S + 7 samples passed through) happens once in the cascade's life: a
    // re-design does not restart it.
    bool Design(double cutoff, int order, double ripple);
    float Process(float x);
    float Magnitude(float f) const;
    float Phase(float f) const;

    int Order() const;
    double Gain() const;
    double E() const;  // (10^(R/10) - 1)^(1/(2n)) of the last design
    const std::vector<CBiquadSection>& Sections() const;
    const CFirstOrderSection* FirstOrder() const;
    bool IsWarm() const;

private:
    // (filled in by the implementation)
};
