// Chebyshev (type I) low-pass by the bilinear transform, sections as the Butterworth cascade.
// One object is used by one thread at a time.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "dsp/iir/bilinear_cascade.h"
#include "dsp/iir/iir_sections.h"
#include "platform/export.h"

class FILTERS_EXPORT CChebyshevCascade : private CBilinearCascade {
public:
    CChebyshevCascade();
    CChebyshevCascade(const CChebyshevCascade&);             // copies design, state and warm-up
    CChebyshevCascade& operator=(const CChebyshevCascade&);  // same
    virtual ~CChebyshevCascade();

    // cutoff: cycles per sample, 0 .. 0.5; order: 0 .. filters::iir::kMaxOrder (high orders at
    // low cut-offs overflow the float sections and responses); ripple: pass-band ripple in dB,
    // above 0. The warm-up (8*S + 7 samples passed through, S = (order+1)/2) happens once in
    // the cascade's life: a re-design does not restart it, so after one the output is filtered
    // from the first sample on, from zero section state.
    // Returns false and leaves a pass-through design (order 0, no sections, gain 1, E() 0) for
    // a negative or absurd order, a cut-off outside 0 .. 0.5 or not a number, and a ripple not
    // above 0, not a number, or so small or large that (10^(R/10) - 1) rounds to 0 or
    // overflows. The warm-up is left as it was.
    bool Design(double cutoff, int order, double ripple);
    // One sample in, one out: the input itself during the warm-up, then the sections' output
    // times gain.
    float Process(float x);
    // n calls of Process, bit for bit and with the same state afterwards; faster once warm.
    // in and out may be the same array.
    void ProcessBlock(const float* in, float* out, std::size_t n);
    using CBilinearCascade::Magnitude;  // f: cycles per sample, 0 .. 0.5
    using CBilinearCascade::Phase;      // radians, not unwrapped

    using CBilinearCascade::IsStable;
    using CBilinearCascade::Order;
    using CBilinearCascade::Gain;
    double E() const;  // (10^(R/10) - 1)^(1/(2n)) of the last design
    using CBilinearCascade::Sections;
    using CBilinearCascade::FirstOrder;  // null for even orders
    bool IsWarm() const;

    // a = asinh(1/e) / n, computed as ln(x + sqrt(x^2 + 1)) / n with x = 1/e: the spread of
    // the poles; their real parts scale by cosh(a), their imaginary parts by sinh(a).
    static double PoleSpread(double e, int order);

private:
    friend struct CChebyshevWarmUpProbe;  // lets tests move the counter near its end

    // order, odd, poleCount, poles, sections, firstOrder, gain: in CBilinearCascade.
    double e = 0.0;
    std::int32_t sampleCount = 0;  // samples since construction; stops once warm
    bool warm = false;
};
