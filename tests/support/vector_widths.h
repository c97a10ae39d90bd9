// Runs a parameterised test once per vector width this processor supports, with the kernels capped
// at that width, so each narrower path is checked against the scalar reference too.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/vector_width.h"

namespace filters::testing {

class EachVectorWidth : public ::testing::TestWithParam<filters::simd::Width> {
protected:
    void SetUp() override { filters::simd::SetCap(GetParam()); }
    void TearDown() override { filters::simd::SetCap(filters::simd::Widest()); }
};

inline std::string VectorWidthName(const ::testing::TestParamInfo<filters::simd::Width>& info) {
    switch (info.param) {
        case filters::simd::Width::kAvx512: return "Avx512";
        case filters::simd::Width::kAvx2: return "Avx2";
        case filters::simd::Width::kSse2: break;
    }
    return "Sse2";
}

}  // namespace filters::testing

// Instantiates the suite for every supported width.
#define FILTERS_FOR_EACH_VECTOR_WIDTH(Suite)                                             \
    INSTANTIATE_TEST_SUITE_P(Widths, Suite,                                             \
                             ::testing::ValuesIn(filters::simd::Supported()),           \
                             filters::testing::VectorWidthName)
