// Butterworth low-pass by the bilinear transform, run as second-order sections plus one
// first-order section for odd orders.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "kinds/iir_sections.h"
#include "platform/export.h"

class FILTERS_EXPORT CButterworthCascade {
public:
    CButterworthCascade();
    CButterworthCascade(const CButterworthCascade&);
    CButterworthCascade& operator=(const CButterworthCascade&);
    virtual ~CButterworthCascade();

    // cutoff: cycles per sample, 0 .. 0.5; attenuation: dB down at the cut-off. Restarts the
    // warm-up: the first 4^(S+1) - 1 samples (S = (order+1)/2) pass through unfiltered.
    // Returns false (and leaves a pass-through design) for a negative or absurd order or a
    // cut-off or attenuation that is not finite.
    bool Design(double cutoff, int order, double attenuation);
    float Process(float x);
    float Magnitude(float f) const;
    float Phase(float f) const;

    // Read access for the kind, the response plots and tests.
    int Order() const;
    double Gain() const;
    const std::vector<CBiquadSection>& Sections() const;
    const CFirstOrderSection* FirstOrder() const;  // null for even orders
    bool IsWarm() const;

private:
    // (filled in by the implementation)
};
