// ProcessBlock of both cascades against sample-by-sample Process: every output and the whole
// state afterwards bit for bit, for orders with no biquad up to more than the register path
// holds, odd and even, with blocks that end inside and after the warm-up, in place too.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "dsp/iir/butterworth_cascade.h"
#include "dsp/iir/chebyshev_cascade.h"

namespace {

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

template <class Cascade>
class CascadeBlock : public ::testing::Test {};

using Cascades = ::testing::Types<CButterworthCascade, CChebyshevCascade>;
TYPED_TEST_SUITE(CascadeBlock, Cascades);

TYPED_TEST(CascadeBlock, EqualsProcessSampleBySampleWithTheSameStateAfterwards) {
    std::mt19937 random(8);
    std::uniform_real_distribution<float> value(-1.0f, 1.0f);
    std::vector<float> x(5000);  // past the longest warm-up here (order 9: 4096)
    for (float& v : x) v = value(random);
    for (int order = 0; order <= 11; ++order) {
        for (std::size_t block : {1u, 7u, 100u, 5000u}) {
            TypeParam reference, blocked;
            ASSERT_TRUE(reference.Design(0.12, order, 3.0) || order == 0);
            ASSERT_TRUE(blocked.Design(0.12, order, 3.0) || order == 0);
            std::vector<float> out = x;  // in place
            for (std::size_t start = 0; start < x.size(); start += block) {
                const std::size_t n = std::min(block, x.size() - start);
                blocked.ProcessBlock(out.data() + start, out.data() + start, n);
            }
            for (std::size_t i = 0; i < x.size(); ++i) {
                ASSERT_TRUE(SameBits(out[i], reference.Process(x[i])))
                    << "order " << order << ", block " << block << ", sample " << i;
            }
            EXPECT_EQ(blocked.IsWarm(), reference.IsWarm());
            // Same state: the next samples agree, one at a time.
            for (float probe : {0.25f, -0.5f, 1.0f}) {
                EXPECT_TRUE(SameBits(blocked.Process(probe), reference.Process(probe))) << order;
            }
        }
    }
}

}  // namespace
