// Which vector instructions the numeric kernels may use. Every kernel gives the same results with
// any width (lane by lane arithmetic, never fused, sums in their fixed order); only the speed
// differs. The kernels take the widest width the processor has unless a cap is set, which tests
// use to run every narrower path too and benchmarks to compare them.
#pragma once

#include <vector>

namespace filters::simd {

// Doubles per vector register: SSE2 (baseline x86-64), AVX2, AVX-512.
enum class Width { kSse2 = 2, kAvx2 = 4, kAvx512 = 8 };

// The widest width the processor and the operating system support.
Width Widest();
// The width kernels use now: the widest, or the cap when that is narrower.
Width Current();
// Caps the width for the whole process (Widest() lifts the cap). Thread-safe.
void SetCap(Width cap);
// Every width this processor can run, narrowest first.
std::vector<Width> Supported();
const char* Name(Width width);

// The one of three kernels that matches Current(): the baseline, AVX2 and AVX-512 ones.
template <class Kernel>
Kernel ForCurrentWidth(Kernel baseline, Kernel avx2, Kernel avx512) {
    switch (Current()) {
        case Width::kAvx512: return avx512;
        case Width::kAvx2: return avx2;
        case Width::kSse2: break;
    }
    return baseline;
}

}  // namespace filters::simd
