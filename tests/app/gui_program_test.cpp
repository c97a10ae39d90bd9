// filters-gui as a person runs it on a machine without a display: the report saved to a given
// path (the same file as "filters design --report"), the save dialog and the grid grabbed to
// pictures, and the refusals.
#include <gtest/gtest.h>

#include <string>

#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace {

using filters::testing::ReadBytes;
using filters::testing::RunProgram;
using filters::testing::TempDir;

constexpr const char* kDesign =
    " --method remez --taps 31 --rate 1000 --bands '0 100 150 500' --desired '1 0'";

// No display of any kind: the program must choose offscreen itself.
filters::testing::HostResult RunGui(const std::string& arguments) {
    return RunProgram("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(FILTERS_GUI) +
                      " " + arguments);
}

// The size of a PNG from its header; {0, 0} when the file is not one.
std::pair<int, int> PngSize(const std::string& bytes) {
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    const auto at = [&](std::size_t i) {
        return (static_cast<unsigned char>(bytes[i]) << 24) | (static_cast<unsigned char>(bytes[i + 1]) << 16) |
               (static_cast<unsigned char>(bytes[i + 2]) << 8) | static_cast<unsigned char>(bytes[i + 3]);
    };
    return {at(16), at(20)};
}

TEST(GuiProgram, ReportWithAGivenPathEqualsTheHostsReport) {
    const TempDir dir;
    const auto r = RunGui(std::string("report") + kDesign + " --output " + dir.File("gui.txt"));
    ASSERT_EQ(r.code, 0) << r.out;
    const auto host = RunProgram(std::string(FILTERS_CLI) + " design" + kDesign + " --report " + dir.File("cli.txt"));
    ASSERT_EQ(host.code, 0) << host.out;
    EXPECT_EQ(ReadBytes(dir.File("gui.txt")), ReadBytes(dir.File("cli.txt")));
}

TEST(GuiProgram, ReportRefusesWhatItCannotDo) {
    const TempDir dir;
    // Nobody to ask where to save.
    auto r = RunGui(std::string("report") + kDesign);
    EXPECT_EQ(r.code, 64) << r.out;
    EXPECT_NE(r.out.find("filters-gui: no display"), std::string::npos) << r.out;
    // A design the method refuses, named like the host names it.
    r = RunGui("report --method remez --taps 1 --rate 1000 --bands '0 100 150 500' --desired '1 0' --output " +
               dir.File("x.txt"));
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_NE(r.out.find("filters-gui: --taps must be 2 to 8192, for remez (got 1)"), std::string::npos) << r.out;
    r = RunGui("report --taps 31");
    EXPECT_EQ(r.code, 64) << r.out;
    EXPECT_NE(r.out.find("missing --method"), std::string::npos) << r.out;
    EXPECT_TRUE(dir.Entries().empty());
    EXPECT_EQ(RunGui("").code, 64);
    EXPECT_EQ(RunGui("--help").code, 0);
    EXPECT_EQ(RunGui("report --help").code, 0);
    EXPECT_EQ(RunGui("frobnicate").code, 64);
    EXPECT_EQ(RunGui("grid-demo --screenshot").code, 64);
}

TEST(GuiProgram, ScreenshotsOfTheSaveDialogAndTheGrid) {
    const TempDir dir;
    auto r = RunGui(std::string("report") + kDesign + " --screenshot " + dir.File("save.png"));
    EXPECT_EQ(r.code, 0) << r.out;
    const auto dialog = PngSize(ReadBytes(dir.File("save.png")));
    EXPECT_GT(dialog.first, 300);
    EXPECT_GT(dialog.second, 200);

    r = RunGui("grid-demo --screenshot " + dir.File("grid.png"));
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(PngSize(ReadBytes(dir.File("grid.png"))), std::make_pair(400, 300 + 22)) << "with its title bar";
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"grid.png", "save.png"})) << "no report written";
}

}  // namespace
