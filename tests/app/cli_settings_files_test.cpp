// Settings files from the outside world: whatever a save writes loads back the same and saves
// alike, and no value in a file stalls the host or is converted unchecked.
#include <gtest/gtest.h>

#include <string>

#include "platform/cp1251.h"
#include "platform/number_text.h"
#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace {

using filters::testing::HostResult;
using filters::testing::ReadBytes;
using filters::testing::RunHost;
using filters::testing::Says;
using filters::testing::TempDir;
using filters::testing::WriteBytes;
using filters::text::FormatGeneral;
using filters::text::Utf8ToCp1251;

std::string Fixture(const std::string& name) { return ReadBytes(std::string(FILTERS_TEST_DATA) + "/" + name); }

// bytes with the first from replaced by to (both UTF-8, compared in Windows-1251).
std::string Replaced(std::string bytes, const std::string& from, const std::string& to) {
    const std::string old = Utf8ToCp1251(from);
    const std::size_t at = bytes.find(old);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos) bytes.replace(at, old.size(), Utf8ToCp1251(to));
    return bytes;
}

const char* const kConfigureIir =
    " --kind butterworth --rate 1000 --cutoff 100 --order 4 --attenuation 3";

// The Butterworth kind current with "Порядок=1e30". No order the kinds do not design is converted
// or designed: show and run refuse the file by its section at once (an order of 100000 designed
// for seconds, 30000000 took most of a gigabyte, 1e30 was undefined behaviour).
TEST(HostSettingsFiles, AnOrderTheKindsDoNotDesignIsRefused) {
    const TempDir dir;
    const std::string path = dir.File("order.ini");
    const std::string input = dir.File("in.txt");
    WriteBytes(input, "1 2 3\n");
    const std::string fixture = Fixture("butterworth_order_1e30.ini");
    for (const char* order : {"1e30", "nan", "-nan", "inf", "1e19", "-1e30", "100000", "1000000", "30000000", "65", "-1"}) {
        WriteBytes(path, Replaced(fixture, "Порядок=1e30", std::string("Порядок=") + order));
        const HostResult shown = RunHost("show --settings " + path);
        EXPECT_EQ(shown.code, 2) << order << "\n" << shown.out;
        EXPECT_TRUE(Says(shown, "[Фильтр Баттерворта]")) << order << "\n" << shown.out;
        EXPECT_EQ(RunHost("run --settings " + path + " " + input).code, 2) << order;
    }
    // The highest order the kinds design is shown; at this cut-off the float sections cannot
    // carry it, so it is not designed.
    WriteBytes(path, Replaced(fixture, "Порядок=1e30", "Порядок=64"));
    const HostResult shown = RunHost("show --settings " + path);
    EXPECT_EQ(shown.code, 0) << shown.out;
    EXPECT_TRUE(Says(shown, "order:               64\n")) << shown.out;
    EXPECT_TRUE(Says(shown, "designed:            no\n")) << shown.out;
}

// Running the same configuration twice leaves the file as the first run wrote it, byte for byte.
TEST(HostSettingsFiles, ConfiguringAgainWritesTheSameBytes) {
    const TempDir dir;
    const std::string path = dir.File("twice.ini");
    const std::string commands[] = {
        "configure-iir --settings " + path + kConfigureIir,
        "configure-fir --settings " + path + " --rate 1000 --taps 31 --bands \"0 100 1 1; 150 500 0 1\"",
        "configure-iir --settings " + path + " --kind chebyshev --rate 1000 --cutoff 100 --order 3 --ripple 0.5",
    };
    for (const std::string& command : commands) {
        ASSERT_EQ(RunHost(command).code, 0) << command;
        const std::string first = ReadBytes(path);
        ASSERT_EQ(RunHost(command).code, 0) << command;
        EXPECT_EQ(ReadBytes(path), first) << command;
    }
}

// 600 bands with ten-digit edges: a section far longer than 32767 characters still loads whole,
// so the filter configure-fir designed is there for run.
TEST(HostSettingsFiles, ManyBandsLoadBackWhole) {
    const TempDir dir;
    const std::string path = dir.File("bands.ini");
    const std::string input = dir.File("in.txt");
    WriteBytes(input, "1 0 0 0 0\n");
    std::string bands;
    for (int i = 0; i < 600; ++i) {
        // From 0 to rate/2 with narrow gaps between the bands, as the Fourier method wants them.
        const double low = i == 0 ? 0.0 : i * 40.0 + 0.1234567, high = i == 599 ? 24000.0 : i * 40.0 + 39.8765432;
        bands += (i > 0 ? "; " : "") + FormatGeneral(low, 10) + " " + FormatGeneral(high, 10) + " " +
                 (i % 2 == 0 ? "1" : "0") + " 1";
    }
    const HostResult configured = RunHost("configure-fir --settings " + path +
                                          " --method fourier --rate 48000 --taps 101 --bands \"" + bands + "\"");
    ASSERT_EQ(configured.code, 0) << configured.out.substr(0, 300);
    EXPECT_GT(ReadBytes(path).size(), 32767u);
    const HostResult shown = RunHost("show --settings " + path);
    EXPECT_EQ(shown.code, 0) << shown.out.substr(0, 300);
    EXPECT_TRUE(Says(shown, "bands:               600\n"));
    EXPECT_TRUE(Says(shown, "designed:            yes\n"));
    EXPECT_TRUE(Says(shown, "23960.12 ..   24000.00 Hz")) << "the last band, as written";
    const HostResult run = RunHost("run --settings " + path + " " + input);
    EXPECT_EQ(run.code, 0) << run.out;
}

// "порядок=4" in lower case: the kinds read only the exact spelling, so run refuses the file;
// configuring writes the key in its own spelling in that line, and run then finds it.
TEST(HostSettingsFiles, ConfiguringRepairsAKeyWrittenInAnotherCase) {
    const TempDir dir;
    const std::string path = dir.File("lower.ini");
    const std::string input = dir.File("in.txt");
    WriteBytes(input, "1 2 3\n");
    WriteBytes(path, Fixture("butterworth_order_in_lower_case.ini"));
    EXPECT_EQ(RunHost("run --settings " + path + " " + input).code, 2);
    ASSERT_EQ(RunHost("configure-iir --settings " + path + kConfigureIir).code, 0);
    const std::string repaired = ReadBytes(path);
    EXPECT_NE(repaired.find(Utf8ToCp1251("\nПорядок=4\r\n")), std::string::npos);
    EXPECT_EQ(repaired.find(Utf8ToCp1251("порядок")), std::string::npos);
    const HostResult run = RunHost("run --settings " + path + " " + input);
    EXPECT_EQ(run.code, 0) << run.out;
    EXPECT_EQ(run.out, "1\n2\n3\n");  // within the warm-up
}

// A '+' before a minus sign is no number, in options as in samples.
TEST(HostSettingsFiles, APlusBeforeASignIsNoNumber) {
    const TempDir dir;
    const std::string path = dir.File("plus.ini");
    for (const std::string& options : {std::string(" --kind butterworth --rate +-1000 --cutoff 100 --order 4 --attenuation 3"),
                                       std::string(" --kind butterworth --rate 1000 --cutoff 100 --order +-4 --attenuation 3")}) {
        const HostResult r = RunHost("configure-iir --settings " + path + options);
        EXPECT_EQ(r.code, 64) << options << "\n" << r.out;
        EXPECT_TRUE(Says(r, "(got \"+-")) << r.out;
    }
    EXPECT_EQ(RunHost("configure-iir --settings " + path + " --kind butterworth --rate +1000 --cutoff +100 --order +4 --attenuation +3").code, 0);
}

}  // namespace
