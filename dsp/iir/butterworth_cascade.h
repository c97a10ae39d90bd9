// Butterworth low-pass by the bilinear transform, run as second-order sections plus one
// first-order section for odd orders. One object is used by one thread at a time.
#pragma once

#include <complex>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "dsp/iir/bilinear_cascade.h"
#include "dsp/iir/iir_sections.h"
#include "platform/export.h"

class FILTERS_EXPORT CButterworthCascade : private CBilinearCascade {
public:
    CButterworthCascade();
    CButterworthCascade(const CButterworthCascade&);             // copies design and state
    CButterworthCascade& operator=(const CButterworthCascade&);  // same
    virtual ~CButterworthCascade();

    // cutoff: cycles per sample, 0 .. 0.5; order: 0 .. filters::iir::kMaxOrder (0 passes
    // samples unchanged; high orders at low cut-offs overflow the float sections and responses);
    // attenuation: dB down at the cut-off, above 0. Restarts the warm-up: the first
    // 4^(S+1) - 1 samples (S = (order+1)/2) pass through unfiltered, at most 2^32 - 2 of them.
    // Returns false and leaves a pass-through design (order 0, no sections, gain 1) for a
    // negative or absurd order, a cut-off outside 0 .. 0.5 or not a number, and an attenuation
    // not above 0, not a number, or so small or large that (10^(A/10) - 1) rounds to 0 or
    // overflows.
    bool Design(double cutoff, int order, double attenuation);
    // One sample in, one out: the input itself during the warm-up, then the sections' output
    // times gain.
    float Process(float x);
    // n calls of Process, bit for bit and with the same state afterwards; faster once warm.
    // in and out may be the same array.
    void ProcessBlock(const float* in, float* out, std::size_t n);
    using CBilinearCascade::Magnitude;  // f: cycles per sample, 0 .. 0.5
    using CBilinearCascade::Phase;      // radians, not unwrapped

    // Read access for the kind, the response plots and tests.
    using CBilinearCascade::IsStable;
    using CBilinearCascade::Order;
    using CBilinearCascade::Gain;
    using CBilinearCascade::Sections;
    using CBilinearCascade::FirstOrder;  // null for even orders
    bool IsWarm() const;
    // The samples a fresh design of this order passes through unfiltered: 4^(S+1) - 1.
    static std::uint32_t WarmUpSamples(int order);

private:
    friend struct CButterworthWarmUpProbe;  // lets tests move the counter near its end

    // order, odd, poleCount, poles, sections, firstOrder, gain: in CBilinearCascade.
    std::uint32_t sampleCount = 0;  // samples since the last design; stops once warm
    bool warm = false;
};
