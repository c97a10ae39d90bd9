/*
 * Runs the shared IIR kind cases on CButterworthFilter through ButterworthTraits, and adds one
 * test of how the kind passes samples through after each design.
 */
#include "kinds/butterworth_filter.h"

#include <gtest/gtest.h>

#include "kinds/iir_kind_cases.h"

namespace filters::testing {
namespace {

struct ButterworthTraits {
    using Kind = CButterworthFilter;
    using Cascade = CButterworthCascade;
    static constexpr const char* kName = "Фильтр Баттерворта";
    static constexpr const char* kLevelKey = "Затухание";
    static float Level(const Kind& kind) { return kind.GetAttenuation(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Butterworth, IIRKindTest, ButterworthTraits);

// The warm-up starts again with every design: 4^(S+1) - 1 = 15 samples pass through for order 2.
TEST(ButterworthFilter, EveryDesignPassesItsFirstFifteenSamplesThrough) {
    // One kind serves both cut-offs, so the second design follows the first one's filtering.
    CButterworthFilter kind;
    const std::vector<float> input = TestSignal(16);
    for (float cutoff : {50.0f, 80.0f}) {
        ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, cutoff, 2, 10.0f));
        std::vector<float> out;
        ASSERT_TRUE(kind.FilterBlock(input, out));
        // Both designs must return the first 15 inputs unchanged and change the 16th.
        for (int i = 0; i < 15; ++i) EXPECT_EQ(out[i], input[i]) << "cut-off " << cutoff << ", " << i;
        EXPECT_NE(out[15], input[15]) << "cut-off " << cutoff;
    }
}

}  // namespace
}  // namespace filters::testing
