// The shared library as a host loads it: its windows are installed when it loads, with no call
// from the host, and in a process without an application or a display a window entry point
// refuses instead of letting Qt end the host. Runs with every display variable unset.
#include <gtest/gtest.h>

#include <cstdlib>

#include "dsp/design/symmetric_fir_filter.h"
#include "platform/save_path_chooser.h"

namespace {

TEST(SharedLibrary, InstallsTheSaveDialogWhenLoaded) {
    EXPECT_NE(filters::files::GetSavePathChooser(), nullptr);
}

TEST(SharedLibrary, WithoutADisplayTheReportDialogRefusesAndTheHostLives) {
    ASSERT_EQ(std::getenv("DISPLAY"), nullptr);
    ASSERT_EQ(std::getenv("QT_QPA_PLATFORM"), nullptr);
    CSymmetricFIRFilter filter;
    const double edges[] = {0, 100, 150, 500}, desired[] = {1, 0}, weights[] = {1, 1};
    ASSERT_TRUE(filter.InitByRemez(31, 1000, 2, edges, desired, weights, 1));
    EXPECT_FALSE(filter.PrintFilterParams());
}

}  // namespace
