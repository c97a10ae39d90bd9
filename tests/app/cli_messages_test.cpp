// What the filters host says: its help, its refusals of settings files it cannot load, of output it
// cannot write and of words it cannot read, and the FIR kind's four methods through configure-fir.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace {

using filters::testing::HostResult;
using filters::testing::ReadBytes;
using filters::testing::RunHost;
using filters::testing::Says;
using filters::testing::TempDir;
using filters::testing::WriteBytes;

TEST(HostHelp, ListsTheCommandsOneLineEach) {
    // Help is asked for in three ways: no arguments, --help, and help. Each must exit 0.
    for (const char* asked : {"", "--help", "help"}) {
        const HostResult r = RunHost(asked);
        EXPECT_EQ(r.code, 0) << asked;
        for (const char* command : {"design", "spectrum", "configure-iir", "configure-fir", "show", "run", "demo"})
            EXPECT_TRUE(Says(r, std::string("\n  ") + command + " ")) << asked << ": " << command << "\n" << r.out;
    }
}

// Each command's help names each of its options with what a user cannot guess.
TEST(HostHelp, EveryCommandExplainsEachOption) {
    const struct {
        const char* command;
        std::vector<std::string> says;
    } cases[] = {
        {"design",
         {"--method", "--taps", "--rate FS", "in Hz", "--bands", "--desired", "--weights", "--type",
          "differentiator", "Hilbert", "--window", "Kaiser's beta divided by 2*pi", "4.639", "--alpha", "--report",
          "3 to 2001 taps", "2 to 8192 taps", "3 to 8191 taps"}},
        {"spectrum", {"--rate FS", "in Hz", "any white space", "16777216"}},
        {"configure-iir",
         {"--settings", "--kind", "--rate", "--cutoff FC", "cut-off frequency in Hz", "--order N", "1 to 64",
          "--attenuation", "--ripple", "dB", "pass through unfiltered", "4^(S+1)-1", "8*S+7"}},
        {"configure-fir",
         {"--settings", "--rate", "--method", "lms", "freqsel", "fourier", "--taps", "--bands", "1 to 4096 bands",
          "--window", "Kaiser's beta divided by 2*pi", "4.639"}},
        {"show", {"--settings", "--all"}},
        {"run",
         {"--settings", "--rate FS", "for this run only", "--block N", "1 to 16777216", "output is the same",
          "--format", "f32", "warms up"}},
        {"demo", {"usage: filters demo", "Takes no options"}},
    };
    for (const auto& c : cases) {
        const HostResult r = RunHost(std::string(c.command) + " --help");
        EXPECT_EQ(r.code, 0) << c.command;
        // The usage line must come first in the output, since rfind at position 0 tests a prefix.
        EXPECT_EQ(r.out.rfind(std::string("usage: filters ") + c.command, 0), 0u) << r.out;
        for (const std::string& text : c.says) EXPECT_TRUE(Says(r, text)) << c.command << ": " << text;
    }
}

// Output that cannot be written is a failure, whatever the command: a full disk here.
TEST(HostOutput, AFullDiskIsReportedByEveryCommand) {
    const TempDir dir;
    const std::string settings = dir.File("s.ini");
    const std::string samples = dir.File("samples.txt");
    ASSERT_EQ(RunHost("configure-iir --settings " + settings +
                      " --kind butterworth --rate 1000 --cutoff 50 --order 4 --attenuation 3")
                  .code,
              0);
    {
        std::ofstream out(samples);
        // The 5000 lines cycle through the digits 0 to 9 and serve as input for both spectrum and
        // run.
        for (int i = 0; i < 5000; ++i) out << i % 10 << '\n';
    }
    // Every command appears once here, help included, so each output path is tested for reporting
    // a failed write.
    const std::string lines[] = {
        "help",
        "design --help",
        "design --method fourier --taps 31 --rate 1000 --bands \"0 100 150 500\" --desired \"1 0\"",
        "spectrum --rate 1000 " + samples,
        "show --settings " + settings + " --all",
        "run --settings " + settings + " " + samples,
        "demo",
    };
    for (const std::string& line : lines) {
        // Standard error is captured and standard output goes to /dev/full, where writes fail as
        // if the disk were full. The host must notice the failure, print the message and exit 2.
        const HostResult r = RunHost(line, " 2>&1 >/dev/full");
        EXPECT_EQ(r.code, 2) << line << "\n" << r.out;
        EXPECT_TRUE(Says(r, "cannot write to standard output")) << line << "\n" << r.out;
    }
}

// A settings file that cannot be loaded whole is named with the reason, never shown as defaults.
TEST(HostShow, NamesWhyASettingsFileCannotBeLoaded) {
    const TempDir dir;
    const std::string good = dir.File("good.ini");
    ASSERT_EQ(RunHost("configure-iir --settings " + good +
                      " --kind chebyshev --rate 1000 --cutoff 50 --order 2 --ripple 1")
                  .code,
              0);
    const std::string text = ReadBytes(good);
    // Only the first occurrence of the key is replaced. If the key is missing, the EXPECT records
    // it and the unchanged text is returned, so the case still runs and fails visibly.
    const auto withLine = [&](const std::string& from, const std::string& to) {
        std::string changed = text;
        const std::size_t at = changed.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) changed.replace(at, from.size(), to);
        return changed;
    };
    // The set's keys as the file holds them, in Windows-1251.
    const std::string current = "\xd2\xe5\xea\xf3\xf9\xe8\xe9 \xf4\xe8\xeb\xfc\xf2\xf0=1";  // Текущий фильтр=1
    // The rate key ends in "=". Replacing it with "x=" removes the key while keeping the line,
    // which is the "has no" case.
    const std::string rate = "\xd7\xe0\xf1\xf2\xee\xf2\xe0 \xe4\xe8\xf1\xea\xf0\xe8\xf2\xe8\xe7\xe0\xf6\xe8\xe8=";
    const struct {
        const char* what;
        std::string bytes;
        std::string says;
    } cases[] = {
        {"binary garbage", std::string("\x7f" "ELF\x02\x01\x01\0\0\0garbage\xff\xfe", 20), "is not a settings file"},
        {"current index 7", withLine(current, current.substr(0, current.size() - 1) + "7"),
         "names current filter 7; the filters are numbered 0 to 2"},
        {"current index -1", withLine(current, current.substr(0, current.size() - 1) + "-1"), "names current filter -1"},
        {"no rate", withLine(rate, "x="), "has no"},
        {"an empty file", "", "is empty"},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File("case.ini");
        WriteBytes(path, c.bytes);
        const HostResult r = RunHost("show --settings " + path);
        EXPECT_EQ(r.code, 2) << c.what << "\n" << r.out;
        EXPECT_TRUE(Says(r, c.says)) << c.what << "\n" << r.out;
        // The whole message must be one line: the first newline is the output's last character.
        EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << c.what << ": one line: " << r.out;
    }

    // Larger than any settings file: refused without reading it.
    const std::string large = dir.File("large.ini");
    WriteBytes(large, text);
    // 16 << 20 is 16777216, so the file becomes one byte over the limit named in the expected
    // message. truncate extends it without the test writing those bytes.
    ASSERT_EQ(::truncate(large.c_str(), (16 << 20) + 1), 0);
    const HostResult r = RunHost("show --settings " + large);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_TRUE(Says(r, "is too large (16777217 bytes; at most 16777216)")) << r.out;
    // configure never writes into a file that is not a settings file.
    WriteBytes(dir.File("notes.txt"), "my notes\n");
    // notes.txt is not a settings file. configure must refuse it (code 2) and leave its bytes
    // exactly as written.
    const HostResult configured = RunHost("configure-iir --settings " + dir.File("notes.txt") +
                                          " --kind butterworth --rate 1000 --cutoff 50 --order 4 --attenuation 3");
    EXPECT_EQ(configured.code, 2) << configured.out;
    EXPECT_EQ(ReadBytes(dir.File("notes.txt")), "my notes\n");
}

TEST(HostShow, AllShowsTheThreeKindsAndTheWarmUp) {
    const TempDir dir;
    const std::string settings = dir.File("all.ini");
    ASSERT_EQ(RunHost("configure-fir --settings " + settings + " --rate 1000 --taps 31 --bands \"0 100 1 1; 150 500 0 1\"").code, 0);
    ASSERT_EQ(RunHost("configure-iir --settings " + settings +
                      " --kind butterworth --rate 1000 --cutoff 50 --order 4 --attenuation 3")
                  .code,
              0);
    // Without --all only the current filter is shown. After configure-iir that is the IIR filter,
    // so no FIR "taps" line may appear.
    HostResult r = RunHost("show --settings " + settings);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(Says(r, "63 samples pass unfiltered")) << r.out;  // order 4: 4^3 - 1
    EXPECT_FALSE(Says(r, "taps")) << r.out;
    r = RunHost("show --all --settings " + settings);
    ASSERT_EQ(r.code, 0) << r.out;
    // --all lists all three numbered filters, with the FIR's taps and the ripple and attenuation
    // fields.
    for (const char* kind : {"(0)", "(1)", "(2)", "taps:", "ripple:", "attenuation:"}) EXPECT_TRUE(Says(r, kind)) << kind << "\n" << r.out;
}

// configure-fir designs by the method asked for, through the FIR kind: an impulse run through the
// configured filter gives the coefficients "design" prints for the same method.
TEST(HostConfigureFir, DesignsByEachOfTheKindsMethods) {
    const TempDir dir;
    const std::string settings = dir.File("fir.ini");
    const std::string impulse = dir.File("impulse.txt");
    constexpr int kTaps = 21;
    {
        std::ofstream in(impulse);
        // The impulse sits at index kTaps - 1 = 20 of 42 samples. The FIR's response to it is its
        // coefficients delayed by 20, so outputs[20 + k] should equal tap k.
        for (int i = 0; i < 2 * kTaps; ++i) in << (i == kTaps - 1 ? 1 : 0) << '\n';
    }
    for (const char* method : {"remez", "lms", "freqsel", "fourier"}) {
        SCOPED_TRACE(method);
        // Each method rewrites the same settings file. Every iteration therefore runs the filter
        // just configured by that method.
        HostResult r = RunHost(std::string("configure-fir --method ") + method + " --settings " + settings +
                               " --rate 1000 --taps 21 --bands \"0 100 1 1; 150 500 0 1\"");
        ASSERT_EQ(r.code, 0) << r.out;
        r = RunHost("show --settings " + settings);
        // show must name the method configured in this iteration.
        EXPECT_TRUE(Says(r, std::string("method:              ") + method)) << r.out;
        const HostResult designed = RunHost(std::string("design --method ") + method +
                                            " --taps 21 --rate 1000 --bands \"0 100 150 500\" --desired \"1 0\"");
        ASSERT_EQ(designed.code, 0) << designed.out;
        r = RunHost("run --settings " + settings + " " + impulse);
        ASSERT_EQ(r.code, 0) << r.out;
        std::istringstream run(r.out), design(designed.out);
        std::vector<double> outputs, taps;
        for (double v = 0; run >> v;) outputs.push_back(v);
        for (double v = 0; design >> v;) taps.push_back(v);
        // run must print one output per input sample, 42 in all, while design prints exactly the
        // 21 taps.
        ASSERT_EQ(outputs.size(), 2u * kTaps);
        ASSERT_EQ(taps.size(), static_cast<std::size_t>(kTaps));
        for (int k = 0; k < kTaps; ++k) EXPECT_NEAR(outputs[kTaps - 1 + k], taps[k], 1e-6) << k;
    }
    // lms-intervals is not one of the FIR kind's four methods, so it is an option error (64).
    const HostResult r = RunHost("configure-fir --method lms-intervals --settings " + settings +
                                 " --rate 1000 --taps 21 --bands \"0 100 1 1; 150 500 0 1\"");
    EXPECT_EQ(r.code, 64);
    EXPECT_TRUE(Says(r, "--method must be remez|lms|freqsel|fourier")) << r.out;
}

// Refusals name the real limits in the same words in every command, and show the user's word short.
TEST(HostMessages, SayTheRealLimitsTheSameWayEverywhere) {
    const TempDir dir;
    const std::string settings = dir.File("s.ini");
    const std::string five = dir.File("five.txt");
    WriteBytes(five, "1 2 3 4 5\n");
    const std::string fir = " --settings " + settings + " --rate 1000 --bands \"0 100 1 1; 150 500 0 1\"";
    const std::string design = " --rate 1000 --bands \"0 100 150 500\" --desired \"1 0\"";
    const struct {
        std::string arguments;
        int code;
        std::string says;
    } cases[] = {
        {"configure-fir --taps 8193" + fir, 2, "--taps must be 2 to 8192, for remez (got 8193)"},
        {"design --method remez --taps 8193" + design, 2, "--taps must be 2 to 8192, for remez (got 8193)"},
        {"configure-fir --taps 2147483647" + fir, 2, "--taps must be 2 to 8192, for remez (got 2147483647)"},
        {"configure-fir --method lms --taps 8191" + fir, 2, "--taps must be 3 to 2001, odd, for lms (got 8191)"},
        {"design --method lms --taps 8191" + design, 2, "--taps must be 3 to 2001, odd, for lms (got 8191)"},
        {"configure-fir --method fourier --taps 20" + fir, 2, "--taps must be 3 to 8191, odd, for fourier (got 20)"},
        {"configure-fir --method parks --taps 21" + fir, 64, "--method must be remez|lms|freqsel|fourier (got \"parks\")"},
        {"design --method fourier --taps 31 --rate 1e400 --bands \"0 100 150 500\" --desired \"1 0\"", 2,
         "--rate is out of range (got \"1e400\")"},
        {"run --settings " + settings + " --rate 1e400", 2, "--rate is out of range"},
        {"design --method fourier --taps 31 --rate 1000 --bands \"0 100 150 1e400\" --desired \"1 0\"", 2,
         "--bands holds a number out of range"},
        {"spectrum --rate " + std::string(5000, '7') + "x", 64, "--rate must be a number (got \"7777777777"},
        {"spectrum --rate 3.4e38 " + five, 2, "the rate after stretching 5 samples to 8 would pass the largest float"},
        {"configure-fir --taps 21 --settings " + settings +
             " --rate 1000 --bands \"0 60 1e308 1; 100 500 0 1\"",
         2, "band 1: 1e+308 is beyond a float"},
    };
    for (const auto& c : cases) {
        const HostResult r = RunHost(c.arguments);
        EXPECT_EQ(r.code, c.code) << c.arguments.substr(0, 200) << "\n" << r.out;
        EXPECT_TRUE(Says(r, c.says)) << c.arguments.substr(0, 200) << "\n" << r.out;
        // Every refusal stays short, including the one quoting the 5000-character argument.
        EXPECT_LT(r.out.size(), 300u) << r.out;
    }
    // This test never configures successfully, so a file at this path could only come from a
    // refused command.
    EXPECT_FALSE(std::ifstream(settings).good()) << "no refused configuration wrote the file";
}

}  // namespace
