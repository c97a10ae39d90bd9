// A filter with fixed pseudo-random taps in [-1, 1], for the benchmarks.
#pragma once

#include <random>

#include "dsp/fir/fir_filter.h"

class RandomFilter : public CFIRFilter {
public:
    explicit RandomFilter(int taps) {
        std::mt19937 random(1);
        std::uniform_real_distribution<double> value(-1.0, 1.0);
        SetTapCount(taps);
        for (int i = 0; i < taps; ++i) SetCoefficient(i, value(random));
    }
};
