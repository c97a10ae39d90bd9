#include "dsp/fir/window_values.h"

#include <new>

#include "dsp/fir/fir_filter.h"

namespace filters::window {
namespace {

// A filter whose coefficients are all 1: windowing it leaves the window's own values, since
// 1 * w is w exactly.
class CUnitCoefficients final : public CFIRFilter {
public:
    bool Load(int n) {
        if (!SetTapCount(n)) return false;
        for (int i = 0; i < n; ++i) SetCoefficient(i, 1.0);
        return true;
    }
};

}  // namespace

bool WindowValues(WND_TYPE type, const WND_PARAMS& params, int n, std::vector<double>& values) {
    if (n < 1) return false;
    try {
        CUnitCoefficients unit;
        if (!unit.Load(n) || !unit.AddWindow(type, params)) return false;
        std::vector<double> result(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) result[i] = unit.GetCoefficient(i);
        values.swap(result);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace filters::window
