/*
 * Designs and runs a Chebyshev low-pass on the shared bilinear cascade, spreading the poles by
 * cosh and sinh of asinh(1/e)/n. It keeps e for E(). Its warm-up counts from construction and is
 * never restarted by Design.
 */
#include "dsp/iir/chebyshev_cascade.h"

#include <cmath>

CChebyshevCascade::CChebyshevCascade() = default;
CChebyshevCascade::CChebyshevCascade(const CChebyshevCascade&) = default;
CChebyshevCascade& CChebyshevCascade::operator=(const CChebyshevCascade&) = default;
CChebyshevCascade::~CChebyshevCascade() = default;

double CChebyshevCascade::PoleSpread(double e, int order) {
    const double x = 1.0 / e;
    return std::log(x + std::sqrt(x * x + 1.0)) / order;
}

bool CChebyshevCascade::Design(double cutoff, int n, double ripple) {
    if (!InputsValid(cutoff, n, ripple)) {
        e = 0.0;
        return MakePassThrough();
    }
    e = filters::iir::ShapeFactor(ripple, n);
    // Order 0 is handled before PoleSpread, which divides by the order.
    if (n == 0) return Build(0, 0.0, 0.0, 0.0);  // no poles to place
    const double a = PoleSpread(e, n);
    return Build(n, filters::iir::AnalogRadius(cutoff, e), std::cosh(a), -std::sinh(a));
}

float CChebyshevCascade::Process(float x) {
    const float y = RunSections(x);
    if (!warm) {
        ++sampleCount;
        // Order 4 has S = 2, so warm is set on the 24th sample and 23 samples pass through.
        warm = sampleCount >= 8 * poleCount + 8;
        if (!warm) return x;
    }
    return static_cast<float>(y * gain);
}

double CChebyshevCascade::E() const { return e; }

void CChebyshevCascade::ProcessBlock(const float* in, float* out, std::size_t n) {
    std::size_t i = 0;
    for (; i < n && !warm; ++i) out[i] = Process(in[i]);
    RunSectionsBlock(in + i, out + i, n - i);
}

bool CChebyshevCascade::IsWarm() const { return warm; }
