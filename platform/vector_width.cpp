/*
 * Detects the widest vector width once, on first use, and combines it with a process-wide cap held
 * in an atomic. Current gives the narrower of the two by comparing the enum values, which count
 * doubles per register.
 */
#include "platform/vector_width.h"

#include <atomic>

namespace filters::simd {
namespace {

Width Detect() {
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx512f")) return Width::kAvx512;
    if (__builtin_cpu_supports("avx2")) return Width::kAvx2;
#endif
    return Width::kSse2;
}

// Starts at the widest enum value, so until SetCap is called Current equals Widest.
std::atomic<Width> cap{Width::kAvx512};

}  // namespace

Width Widest() {
    static const Width widest = Detect();
    return widest;
}

Width Current() {
    const Width limit = cap.load(std::memory_order_relaxed);
    const Width widest = Widest();
    // Example: a cap of kAvx2 (4) on an AVX-512 machine (8) gives kAvx2, and a cap of kAvx512 on
    // an AVX2 machine gives kAvx2.
    return static_cast<int>(limit) < static_cast<int>(widest) ? limit : widest;
}

void SetCap(Width width) { cap.store(width, std::memory_order_relaxed); }

std::vector<Width> Supported() {
    std::vector<Width> widths;
    for (Width w : {Width::kSse2, Width::kAvx2, Width::kAvx512}) {
        if (static_cast<int>(w) <= static_cast<int>(Widest())) widths.push_back(w);
    }
    return widths;
}

const char* Name(Width width) {
    switch (width) {
        case Width::kAvx512: return "AVX-512";
        case Width::kAvx2: return "AVX2";
        case Width::kSse2: break;
    }
    return "SSE2";
}

}  // namespace filters::simd
