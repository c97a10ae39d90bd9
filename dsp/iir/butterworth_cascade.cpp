/*
 * Designs and runs a Butterworth low-pass on the shared bilinear cascade. It passes the input
 * through unfiltered until a warm-up count derived from the pole count is reached. Design restarts
 * the warm-up on every call, valid or not, and Build gives fresh zero-state sections.
 */
#include "dsp/iir/butterworth_cascade.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// 4^(S+1) samples, capped where the 32-bit counter can still reach it (orders 29 and above).
double WarmUpLength(int poleCount) {
    // Order 4 has S = 2, so the length is 4^3 = 64: warm is set on the 64th sample and 63 samples
    // pass through, as WarmUpSamples reports.
    return std::min(std::ldexp(1.0, 2 * (poleCount + 1)),
                    static_cast<double>(std::numeric_limits<std::uint32_t>::max()));
}

}  // namespace

CButterworthCascade::CButterworthCascade() = default;
CButterworthCascade::CButterworthCascade(const CButterworthCascade&) = default;
CButterworthCascade& CButterworthCascade::operator=(const CButterworthCascade&) = default;
CButterworthCascade::~CButterworthCascade() = default;

bool CButterworthCascade::Design(double cutoff, int n, double attenuation) {
    sampleCount = 0;
    warm = false;
    if (!InputsValid(cutoff, n, attenuation)) return MakePassThrough();
    const double e = filters::iir::ShapeFactor(attenuation, n);
    return Build(n, filters::iir::AnalogRadius(cutoff, e), 1.0, 1.0);
}

float CButterworthCascade::Process(float x) {
    // The sections run during the warm-up too, so their state already follows the input when
    // filtered output begins.
    const float y = RunSections(x);
    if (!warm) {
        ++sampleCount;
        warm = WarmUpLength(poleCount) <= static_cast<double>(sampleCount);
        if (!warm) return x;
    }
    return static_cast<float>(y * gain);
}

void CButterworthCascade::ProcessBlock(const float* in, float* out, std::size_t n) {
    std::size_t i = 0;
    for (; i < n && !warm; ++i) out[i] = Process(in[i]);
    RunSectionsBlock(in + i, out + i, n - i);
}

bool CButterworthCascade::IsWarm() const { return warm; }

std::uint32_t CButterworthCascade::WarmUpSamples(int order) {
    if (order < 0) return 0;
    return static_cast<std::uint32_t>(WarmUpLength((order + 1) / 2)) - 1;
}
