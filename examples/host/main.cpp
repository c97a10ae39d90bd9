// A minimal host: obtain a configurable filter, make it a Butterworth low-pass and filter a block.
#include <cmath>
#include <cstdio>
#include <vector>

#include "filters/filters.h"

int main() {
    IFilter* filter = CFilterFactory::NewFilter();
    if (filter == nullptr) return 1;

    // 1000 Hz sampling, cut-off 50 Hz, order 4, 3 dB down at the cut-off.
    if (!filter->SetIIRFilter(1000.0f, 50.0f, 4, 3.0f, 0)) {
        std::fprintf(stderr, "the filter refused its parameters\n");
        CFilterFactory::DestroyFilter(filter);
        return 1;
    }

    // A 10 Hz tone with a 200 Hz disturbance; the low-pass keeps the tone.
    std::vector<float> in(2000), out;
    for (std::size_t i = 0; i < in.size(); ++i) {
        const double t = static_cast<double>(i) / 1000.0;
        in[i] = static_cast<float>(std::sin(2 * M_PI * 10 * t) + 0.5 * std::sin(2 * M_PI * 200 * t));
    }
    const bool ok = filter->Filter(in, out);
    CFilterFactory::DestroyFilter(filter);
    if (!ok || out.size() != in.size()) return 1;

    double peak = 0.0;  // over the last second, once the filter has settled
    for (std::size_t i = 1000; i < out.size(); ++i) peak = std::fmax(peak, std::fabs(out[i]));
    std::printf("filtered %zu samples, peak output %.3f\n", out.size(), peak);
    return 0;
}
