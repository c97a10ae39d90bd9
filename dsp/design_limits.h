// Limits and input checks shared by the FIR design methods.
#pragma once

#include <cmath>
#include <cstddef>

namespace filters::design {

// The most working memory one design may take; a larger design is refused before allocating
// (on Linux a huge allocation can succeed and the process die later when it touches the pages).
constexpr std::size_t kMaxWorkingBytes = std::size_t{1} << 30;

// True when all count values exist and are finite. A null array with count > 0 is not.
inline bool AllFinite(const double* values, long long count) {
    if (count <= 0) return true;
    if (values == nullptr) return false;
    for (long long i = 0; i < count; ++i) {
        if (!std::isfinite(values[i])) return false;
    }
    return true;
}

}  // namespace filters::design
