// What the Butterworth and Chebyshev low-pass cascades share: the prototype's shape factor and
// analog radius, the turning of analog poles into sections by the bilinear transform (T = 2),
// running a sample through the sections, and the responses. The cascades differ only in where
// they place the analog poles and in their warm-up.
#pragma once

#include <complex>
#include <cstddef>
#include <optional>
#include <vector>

#include "dsp/design/design_limits.h"
#include "dsp/iir/iir_sections.h"
#include "platform/export.h"

namespace filters::iir {

// Orders above this are refused before allocating: every two orders take one section and one
// pole, and their arrays would outgrow the working memory one design may take (about 35.8
// million orders). Any lower order is designed, however little float sections make of it.
constexpr int kMaxOrder = static_cast<int>(
    2 * (filters::design::kMaxWorkingBytes / (sizeof(CBiquadSection) + sizeof(std::complex<double>))));

// e = (10^(dB/10) - 1)^(1/(2n)).
double ShapeFactor(double decibels, int order);
// 2*tan(pi*cutoff) / e: the pre-warped cut-off (cycles per sample) scaled by the shape factor.
double AnalogRadius(double cutoff, double e);

}  // namespace filters::iir

// Base of the two cascades, inherited privately; it holds their common fields in their order.
class FILTERS_EXPORT CBilinearCascade {
public:
    int Order() const { return order; }
    double Gain() const { return gain; }
    const std::vector<CBiquadSection>& Sections() const { return sections; }
    const CFirstOrderSection* FirstOrder() const { return firstOrder ? &*firstOrder : nullptr; }

    // Whether the design as the float sections hold it is usable: every coefficient finite, every
    // pole strictly inside the unit circle, and the gain at least kMinGain. The sections amplify
    // a constant input by about 1 / gain before the gain scales it back, and that amplification
    // grows steeply with the order, the more so the lower the cut-off; near the cut-off and in
    // transients the sections' resonance amplifies more still. kMinGain keeps samples of
    // magnitude up to 2^20 (about 10^6) finite with a further 2^10 for that resonance: below it
    // the float sections overflow and every later output is NaN.
    bool IsStable() const;
    static constexpr double kMinGain = 1073741824.0 / 3.4028234663852886e38;  // 2^30 / FLT_MAX

    // Product of the section magnitudes (accumulated in float) times gain; f in cycles per sample.
    float Magnitude(float f) const;
    // Sum of the section phases in radians, accumulated in float; not unwrapped.
    float Phase(float f) const;

protected:
    // True when order is 0 .. kMaxOrder, cutoff is within 0 .. 0.5 and 10^(decibels/10) - 1 is
    // finite and above 0 (decibels above 0, not so small that it rounds away, nor huge).
    // Anything else makes the design refuse.
    static bool InputsValid(double cutoff, int n, double decibels);

    // Places the analog poles (stored negated, in the right half-plane) of order n,
    //   poles[i] = (radius * (realScale * cos t), radius * (imaginaryScale * sin t)),
    //   t = k * (-pi/2) / n, k = 1, 3, 5, ... for even n and 0, 2, 4, ... for odd n,
    // then builds the first-order section (odd n) and the biquads from them, each with gain 1 at
    // zero frequency, and replaces the poles by their bilinear images. Expects InputsValid and a
    // finite radius and scales. Returns false, leaving a pass-through, when memory runs out.
    bool Build(int n, double radius, double realScale, double imaginaryScale);

    // Order 0: no sections, gain 1, so the sections return their input. Returns false.
    bool MakePassThrough();

    // n samples through the sections, each output times gain: out[i] = float(RunSections(in[i])
    // * gain) bit for bit, with the same section states afterwards. Up to four biquads (order 9)
    // keep their state in registers for the whole block. in and out may be the same.
    void RunSectionsBlock(const float* in, float* out, std::size_t n);

    // The sections in index order, then the first-order section; without gain.
    float RunSections(float x) {
        float y = x;
        for (CBiquadSection& section : sections) y = section.Process(y);
        if (firstOrder) y = firstOrder->Process(y);
        return y;
    }

    int order = 0;
    int odd = 0;        // order mod 2: 1 when the first-order section exists
    int poleCount = 0;  // S = (order + 1) / 2
    std::vector<std::complex<double>> poles;  // analog poles, then their bilinear images
    std::vector<CBiquadSection> sections;     // order / 2, applied in index order
    std::optional<CFirstOrderSection> firstOrder;
    double gain = 0.0;  // 0 until the first design
};
