// One thread filters without pause while another reconfigures the same filter; run under
// ThreadSanitizer in CI.
#include "manager/filter_factory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "support/temp_dir.h"

namespace {

constexpr auto kDuration = std::chrono::milliseconds(1500);

// Every call that filters gives one output per input while the design, the rate and the
// settings file change under it.
TEST(FilterManagerStress, FilteringWhileReconfiguring) {
    const filters::testing::TempDir dir;
    ASSERT_FALSE(dir.Path().empty());
    const std::string path = dir.File("settings.ini");
    IFilter* filter = CFilterFactory::NewFilter();
    ASSERT_NE(filter, nullptr);
    ASSERT_TRUE(filter->SetIIRFilter(1000.0f, 100.0f, 4, 3.0f, 0));

    std::atomic<bool> stop{false};
    std::atomic<long> blocks{0}, refused{0}, badSizes{0};
    std::thread filtering([&] {
        std::vector<float> in(256), out;
        for (std::size_t i = 0; i < in.size(); ++i) in[i] = std::sin(0.1f * static_cast<float>(i));
        while (!stop.load()) {
            if (filter->Filter(in, out)) {
                if (out.size() != in.size()) ++badSizes;
                ++blocks;
            } else {
                ++refused;
            }
            (void)filter->GetSampleRate();
        }
    });

    const std::vector<FIR_BAND> bands = {{0, 100, 1, 1}, {150, 500, 0, 1}};
    const auto end = std::chrono::steady_clock::now() + kDuration;
    for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
        switch (round % 6) {
            case 0: filter->SetIIRFilter(1000.0f, 50.0f + round % 50, 2 + round % 6, 3.0f, 0); break;
            case 1: filter->SetIIRFilter(1000.0f, 120.0f, 3, 1.0f, 1); break;
            case 2: filter->SetFIRFilter(1000.0f, 21 + 2 * (round % 5), 0, 0.0, 0.0, 2, bands); break;
            case 3: filter->SetSampleRate(round % 2 ? 1000.0f : 2000.0f); break;
            case 4: filter->SaveSettings(path); break;
            case 5: filter->LoadSettings(path); break;
        }
    }
    stop = true;
    filtering.join();
    CFilterFactory::DestroyFilter(filter);

    EXPECT_EQ(badSizes.load(), 0);
    EXPECT_GT(blocks.load(), 0);
}

// A block is never filtered half with one design and half with another. Two FIR designs that
// differ in pass-band gain (about 1 and about 2) alternate; on a constant input every block must
// show one design: its warm-up zeros first, then values of one level only.
TEST(FilterManagerStress, EveryBlockIsFilteredByOneDesign) {
    IFilter* filter = CFilterFactory::NewFilter();
    ASSERT_NE(filter, nullptr);
    const std::vector<FIR_BAND> gainOne = {{0, 100, 1, 1}, {150, 500, 0, 1}};
    const std::vector<FIR_BAND> gainTwo = {{0, 100, 2, 1}, {150, 500, 0, 1}};
    ASSERT_TRUE(filter->SetFIRFilter(1000.0f, 31, 0, 0.0, 0.0, 2, gainOne));

    std::atomic<bool> stop{false};
    std::atomic<long> mixed{0}, blocks{0};
    std::thread filtering([&] {
        const std::vector<float> ones(64, 1.0f);
        std::vector<float> out;
        while (!stop.load()) {
            if (!filter->Filter(ones, out)) continue;
            ++blocks;
            int level = 0;  // 0 none yet, 1 or 2
            for (float v : out) {
                if (v == 0.0f) {
                    if (level != 0) ++mixed;  // a fresh design's warm-up inside the block
                    continue;
                }
                const int here = v < 1.5f ? 1 : 2;
                if (level != 0 && here != level) ++mixed;
                level = here;
            }
        }
    });
    const auto end = std::chrono::steady_clock::now() + kDuration / 2;
    for (int round = 0; std::chrono::steady_clock::now() < end; ++round) {
        filter->SetFIRFilter(1000.0f, 31, 0, 0.0, 0.0, 2, round % 2 ? gainOne : gainTwo);
    }
    stop = true;
    filtering.join();
    CFilterFactory::DestroyFilter(filter);
    EXPECT_EQ(mixed.load(), 0);
    EXPECT_GT(blocks.load(), 0);
}

}  // namespace
