// A designed filter for tests that need one: Remez, 31 taps unless told, pass band 0 .. 100 Hz,
// stop band 150 .. 500 Hz at 1000 Hz.
#pragma once

#include <gtest/gtest.h>

#include "dsp/design/symmetric_fir_filter.h"

namespace filters::testing {

inline CSymmetricFIRFilter RemezLowPass(int taps = 31) {
    CSymmetricFIRFilter filter;
    const double edges[] = {0, 100, 150, 500}, desired[] = {1, 0}, weights[] = {1, 1};
    EXPECT_TRUE(filter.InitByRemez(taps, 1000, 2, edges, desired, weights, 1));
    return filter;
}

}  // namespace filters::testing
