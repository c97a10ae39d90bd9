// Whether a block of float samples holds only finite values: one NaN or infinity fed to a
// recursive filter stays in its state for good, so blocks are checked before they are filtered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace filters::dsp {

// One branch-free pass over the bit patterns (NaN and the infinities are the values whose exponent
// bits are all set), which the compiler vectorises; no floating-point compare, so no FP flags.
inline bool AllFinite(const float* samples, std::size_t count) {
    constexpr std::uint32_t kExponent = 0x7f800000u;
    std::uint32_t nonFinite = 0;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, samples + i, sizeof bits);
        nonFinite |= static_cast<std::uint32_t>((bits & kExponent) == kExponent);
    }
    return nonFinite == 0;
}

}  // namespace filters::dsp
