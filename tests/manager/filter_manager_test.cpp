/*
 * Tests the filter handed out by CFilterFactory through its IFilter interface. It covers choosing
 * a kind by index with SetIIRFilter, designing the FIR kind with SetFIRFilter, filtering blocks,
 * setting the rate, and saving and loading settings. Results are compared with a twin filter set
 * up the same way, so a refused call is shown to leave both the design and the running state
 * untouched. One test holds the Chebyshev design from another thread to show that Filter waits for
 * SetIIRFilter to finish.
 */
#include "manager/filter_factory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "kinds/chebyshev_filter.h"
#include "platform/cp1251.h"
#include "support/temp_dir.h"

namespace {

// Hands each filter back through the factory's DestroyFilter, so a FilterHandle ends through the
// factory's own release path.
struct FilterDeleter {
    void operator()(IFilter* filter) const { CFilterFactory::DestroyFilter(filter); }
};
using FilterHandle = std::unique_ptr<IFilter, FilterDeleter>;

FilterHandle NewFilter() { return FilterHandle(CFilterFactory::NewFilter()); }

// A sine at 0.05 radians per sample. The same n always gives the same block, so a filter and its
// twin can be fed identical input.
std::vector<float> Ramp(std::size_t n) {
    std::vector<float> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = std::sin(0.05f * static_cast<float>(i));
    return v;
}

const std::vector<FIR_BAND> kLowPass = {{0, 100, 1, 1}, {150, 500, 0, 1}};

// A new filter refuses to filter and leaves out untouched, its rate is -1, and DestroyFilter
// accepts null.
TEST(FilterManager, FiltersNothingUntilAKindIsCurrent) {
    auto filter = NewFilter();
    ASSERT_TRUE(filter);
    std::vector<float> out = {7.0f};
    EXPECT_FALSE(filter->Filter(Ramp(10), out));
    EXPECT_EQ(out, std::vector<float>{7.0f});
    EXPECT_EQ(filter->GetSampleRate(), -1.0f);
    CFilterFactory::DestroyFilter(nullptr);  // ignored
}

TEST(FilterManager, ButterworthByParameters) {
    auto filter = NewFilter();
    // The last argument picks the kind: 0 here; the other tests use 1 for Chebyshev and 2 for the
    // FIR kind.
    ASSERT_TRUE(filter->SetIIRFilter(1000.0f, 100.0f, 4, 3.0f, 0));
    EXPECT_EQ(filter->GetSampleRate(), 1000.0f);
    std::vector<float> out;
    ASSERT_TRUE(filter->Filter(Ramp(300), out));
    EXPECT_EQ(out.size(), 300u);
}

// A refused SetIIRFilter still makes its kind current. After 600 Hz at rate 1000 is refused,
// Filter fails because that kind was never designed. After a good design, a refused ripple of 0
// leaves the old design running.
TEST(FilterManager, RefusedParametersLeaveTheKindCurrentWithItsOldDesign) {
    auto filter = NewFilter();
    EXPECT_FALSE(filter->SetIIRFilter(1000.0f, 600.0f, 4, 3.0f, 0));  // above rate/2
    std::vector<float> out;
    EXPECT_FALSE(filter->Filter(Ramp(10), out));  // current, never designed

    ASSERT_TRUE(filter->SetIIRFilter(1000.0f, 100.0f, 2, 3.0f, 1));
    EXPECT_FALSE(filter->SetIIRFilter(1000.0f, 100.0f, 2, 0.0f, 1));  // ripple 0
    EXPECT_TRUE(filter->Filter(Ramp(10), out));                       // old design still runs
}

// The NaN block is refused whole, so the next block's output must equal that of a twin that never
// saw it.
TEST(FilterManager, BlockWithANaNIsRefusedAndTheNextBlockFiltersAsIfItHadNotCome) {
    auto filter = NewFilter(), twin = NewFilter();
    ASSERT_TRUE(filter->SetIIRFilter(1000.0f, 50.0f, 4, 3.0f, 1));
    ASSERT_TRUE(twin->SetIIRFilter(1000.0f, 50.0f, 4, 3.0f, 1));
    std::vector<float> bad = Ramp(300), out{9.0f}, twinOut;
    bad[150] = std::nanf("");
    EXPECT_FALSE(filter->Filter(bad, out));
    EXPECT_EQ(out, std::vector<float>{9.0f});
    ASSERT_TRUE(filter->Filter(Ramp(300), out));
    ASSERT_TRUE(twin->Filter(Ramp(300), twinOut));
    EXPECT_EQ(out, twinOut);
}

// The Chebyshev kind's design is held on a latch while SetIIRFilter makes it current. A block
// filtered meanwhile must wait for the design, not run through the kind half set up.
std::promise<void>* g_designEntered = nullptr;
// Shared, so the hook on the configuring thread can wait on it while the test thread keeps the
// promise that releases it.
std::shared_future<void> g_designReleased;

// Runs inside the Chebyshev design: it tells the test that the design has started, then blocks
// until the test releases it.
void HoldTheDesign() {
    g_designEntered->set_value();
    g_designReleased.wait();
}

TEST(FilterManager, FilterWaitsForAKindToBeMadeCurrentAndDesigned) {
    auto filter = NewFilter(), twin = NewFilter();
    ASSERT_TRUE(filter->SetIIRFilter(1000.0f, 100.0f, 2, 3.0f, 0));
    ASSERT_TRUE(twin->SetIIRFilter(1000.0f, 80.0f, 3, 1.0f, 1));
    std::vector<float> expected;
    // The expected output comes from the same Chebyshev parameters designed on a twin with no hook
    // installed.
    ASSERT_TRUE(twin->Filter(Ramp(200), expected));

    std::promise<void> entered, release;
    g_designEntered = &entered;
    g_designReleased = release.get_future().share();
    // Installed only after the earlier designs, so only the threaded SetIIRFilter is held.
    CChebyshevFilter::SetDesignHookForTests(&HoldTheDesign);
    bool designed = false;
    std::thread configure([&] { designed = filter->SetIIRFilter(1000.0f, 80.0f, 3, 1.0f, 1); });
    // Waits until the configuring thread is inside the design, so the Filter call below starts
    // while the design is held.
    entered.get_future().wait();

    std::vector<float> out;
    std::promise<bool> filtered;
    std::future<bool> result = filtered.get_future();
    std::thread host([&] { filtered.set_value(filter->Filter(Ramp(200), out)); });
    // Correct code never lets the block through while the design is held; a block that gets
    // through shows up within this grace period (waiting longer only slows the test).
    const bool ranDuringTheDesign = result.wait_for(std::chrono::milliseconds(200)) == std::future_status::ready;
    // Releasing before the joins lets both threads finish even when the block was wrongly let
    // through; otherwise the joins would wait forever.
    release.set_value();
    configure.join();
    host.join();
    // Removed before the expectations, so a failed expectation cannot leave later designs blocked
    // on the hook.
    CChebyshevFilter::SetDesignHookForTests(nullptr);

    EXPECT_FALSE(ranDuringTheDesign);
    EXPECT_TRUE(designed);
    EXPECT_TRUE(result.get());
    // Equality with the twin shows the block ran through the finished new design, not the old one.
    EXPECT_EQ(out, expected);
}

TEST(FilterManager, KindIndexOutsideTheSetChangesNothing) {
    auto filter = NewFilter();
    ASSERT_TRUE(filter->SetIIRFilter(1000.0f, 100.0f, 2, 3.0f, 0));
    // Indices -1, 3 and 1000 are refused before anything changes: the rate stays 1000 although
    // 2000 was passed, and the old kind still filters.
    for (int kind : {-1, 3, 1000}) EXPECT_FALSE(filter->SetIIRFilter(2000.0f, 100.0f, 2, 3.0f, kind));
    EXPECT_EQ(filter->GetSampleRate(), 1000.0f);
    std::vector<float> out;
    EXPECT_TRUE(filter->Filter(Ramp(10), out));
}

TEST(FilterManager, IndexTwoOnlyMakesTheFirKindCurrent) {
    auto filter = NewFilter();
    EXPECT_TRUE(filter->SetIIRFilter(1000.0f, 100.0f, 2, 3.0f, 2));
    std::vector<float> out;
    EXPECT_FALSE(filter->Filter(Ramp(10), out));  // the FIR kind was never designed
    ASSERT_TRUE(filter->SetFIRFilter(1000.0f, 31, 0, 0.0, 0.0, 2, kLowPass));
    ASSERT_TRUE(filter->Filter(Ramp(64), out));
    EXPECT_EQ(out.size(), 64u);
}

// A rate of zero or NaN is refused; NAN is the macro from cmath.
TEST(FilterManager, SampleRateIsRefusedUnlessPositive) {
    auto filter = NewFilter();
    EXPECT_FALSE(filter->SetSampleRate(0.0f));
    EXPECT_FALSE(filter->SetSampleRate(NAN));
    EXPECT_TRUE(filter->SetSampleRate(48000.0f));
    EXPECT_EQ(filter->GetSampleRate(), 48000.0f);
}

TEST(FilterManager, DialogIsCancelledWithoutAUserInterface) {
    auto filter = NewFilter();
    ASSERT_TRUE(filter->SetIIRFilter(1000.0f, 100.0f, 2, 3.0f, 0));
    EXPECT_FALSE(filter->ShowSettingsDialog(nullptr));
    std::vector<float> out;
    EXPECT_TRUE(filter->Filter(Ramp(10), out));  // current kind unchanged
}

// Settings saved by one filter and loaded by another filter the same way, block for block.
TEST(FilterManager, SavedSettingsFilterTheSameAfterLoading) {
    const filters::testing::TempDir dir;
    const std::string path = dir.File("settings.ini");
    // Kinds 0 and 1 are set through SetIIRFilter and kind 2 through SetFIRFilter with window 1,
    // alpha 0.54 and beta 0.46; the file is overwritten on each pass.
    for (int kind = 0; kind < 3; ++kind) {
        auto first = NewFilter();
        if (kind < 2) {
            ASSERT_TRUE(first->SetIIRFilter(1000.0f, 80.0f, 3, 2.0f, kind));
        } else {
            ASSERT_TRUE(first->SetFIRFilter(1000.0f, 31, 1, 0.54, 0.46, 2, kLowPass));
        }
        ASSERT_TRUE(first->SaveSettings(path));
        auto second = NewFilter();
        ASSERT_TRUE(second->LoadSettings(path)) << "kind " << kind;
        EXPECT_EQ(second->GetSampleRate(), 1000.0f);

        // The saved filter has already run no samples, so both start from the same state.
        std::vector<float> a, b;
        ASSERT_TRUE(first->Filter(Ramp(500), a));
        ASSERT_TRUE(second->Filter(Ramp(500), b));
        EXPECT_EQ(a, b) << "kind " << kind;
    }
}

TEST(FilterManager, FailedLoadKeepsTheCurrentKind) {
    auto filter = NewFilter();
    ASSERT_TRUE(filter->SetIIRFilter(1000.0f, 100.0f, 2, 3.0f, 0));
    EXPECT_FALSE(filter->LoadSettings("/nonexistent/dir/settings.ini"));
    std::vector<float> out;
    EXPECT_TRUE(filter->Filter(Ramp(10), out));
}

// A file that names the FIR kind as current and fails only after the index has been read (the
// set's rate is missing): the Butterworth kind stays current and filters on from its state.
TEST(FilterManager, LoadThatFailsLateKeepsTheCurrentKindAndItsOutput) {
    // Saves a file with the FIR kind current, then deletes the set's rate line, which follows the
    // current-index line. The file is in CP1251, so it is converted to UTF-8 for the edit and back
    // again.
    const filters::testing::TempDir dir;
    const std::string path = dir.File("settings.ini");
    {
        auto source = NewFilter();
        ASSERT_TRUE(source->SetFIRFilter(1000.0f, 31, 0, 0, 0, 2, kLowPass));
        ASSERT_TRUE(source->SaveSettings(path));
    }
    std::string text = filters::text::Cp1251ToUtf8(filters::testing::ReadBytes(path));
    const std::string rateLine = "Частота дискритизации=1000\r\n";  // the set's own rate key
    // Checks that the expected pair of lines is present, so the erase below cannot act on a
    // missing line.
    ASSERT_NE(text.find("Текущий фильтр=2\r\n" + rateLine), std::string::npos) << text;
    text.erase(text.find(rateLine), rateLine.size());
    filters::testing::WriteBytes(path, filters::text::Utf8ToCp1251(text));

    auto filter = NewFilter(), twin = NewFilter();
    ASSERT_TRUE(filter->SetIIRFilter(1000.0f, 100.0f, 2, 3.0f, 0));
    ASSERT_TRUE(twin->SetIIRFilter(1000.0f, 100.0f, 2, 3.0f, 0));
    std::vector<float> out, twinOut;
    ASSERT_TRUE(filter->Filter(Ramp(100), out));
    ASSERT_TRUE(twin->Filter(Ramp(100), twinOut));
    // The failed load must neither switch to the FIR kind nor reset the Butterworth state. The
    // next 300 samples continue from the first 100, as the twin's do.
    EXPECT_FALSE(filter->LoadSettings(path));
    ASSERT_TRUE(filter->Filter(Ramp(300), out));
    ASSERT_TRUE(twin->Filter(Ramp(300), twinOut));
    EXPECT_EQ(out, twinOut);
}

// A path through a directory that does not exist fails, and nothing is created in the temporary
// directory.
TEST(FilterManager, SaveThatCannotReachTheDiskFails) {
    const filters::testing::TempDir dir;
    auto filter = NewFilter();
    ASSERT_TRUE(filter->SetIIRFilter(1000.0f, 100.0f, 2, 3.0f, 0));
    EXPECT_FALSE(filter->SaveSettings(dir.File("missing-directory/settings.ini")));
    EXPECT_TRUE(dir.Entries().empty());
}

}  // namespace
