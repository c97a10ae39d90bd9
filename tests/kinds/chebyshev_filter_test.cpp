#include "kinds/chebyshev_filter.h"

#include <gtest/gtest.h>

#include "kinds/iir_kind_cases.h"

namespace filters::testing {
namespace {

struct ChebyshevTraits {
    using Kind = CChebyshevFilter;
    using Cascade = CChebyshevCascade;
    static constexpr const char* kName = "Фильтр Чебышева";
    static constexpr const char* kLevelKey = "Колебание";
    static float Level(const Kind& kind) { return kind.GetRipple(); }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Chebyshev, IIRKindTest, ChebyshevTraits);

// The cascade warms up once in its life: 8*S + 7 = 15 samples for order 2, and a second design
// filters from the very next sample.
TEST(ChebyshevFilter, OnlyTheFirstDesignPassesSamplesThrough) {
    CChebyshevFilter kind;
    const std::vector<float> input = TestSignal(16);
    ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 50.0f, 2, 10.0f));
    std::vector<float> out;
    ASSERT_TRUE(kind.FilterBlock(input, out));
    for (int i = 0; i < 15; ++i) EXPECT_EQ(out[i], input[i]) << i;
    EXPECT_NE(out[15], input[15]);

    ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 80.0f, 2, 10.0f));
    ASSERT_TRUE(kind.FilterBlock({input[0]}, out));
    EXPECT_NE(out[0], input[0]);
}

}  // namespace
}  // namespace filters::testing
