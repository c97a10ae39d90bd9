// The filters host as a person runs it: exit codes, one-line errors, outputs.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace {

using filters::testing::ReadBytes;
using filters::testing::TempDir;

using Result = filters::testing::HostResult;
using filters::testing::RunHost;

// Exit code 64 marks a command line the host cannot parse. Here that is an unknown command, a
// --settings with no value, an unknown --format, and a Butterworth configuration that omits
// --attenuation.
TEST(FiltersHost, UnknownCommandAndBadSyntaxAreUsageErrors) {
    EXPECT_EQ(RunHost("frobnicate").code, 64);
    EXPECT_EQ(RunHost("run --settings").code, 64);
    EXPECT_EQ(RunHost("run --settings x --format wav").code, 64);
    EXPECT_EQ(RunHost("configure-iir --settings x --kind butterworth --rate 1000 --cutoff 50 --order 4").code, 64);
}

// rfind with position 0 only matches at the start, so each help text must begin with "usage:
// filters <command>", not merely contain it.
TEST(FiltersHost, EveryCommandExplainsItself) {
    for (const char* command : {"design", "spectrum", "configure-iir", "configure-fir", "show", "run"}) {
        const Result r = RunHost(std::string(command) + " --help");
        EXPECT_EQ(r.code, 0) << command << "\n" << r.out;
        EXPECT_EQ(r.out.rfind("usage: filters " + std::string(command), 0), 0u) << r.out;
    }
}

TEST(FiltersHost, ASettingsPathThatIsNotAFileIsRefused) {
    const TempDir dir;
    // The settings path is the temporary directory itself. Both show and run must refuse it with
    // exit 2 as unreadable, not as a usage error; /dev/null gives run an input it can open.
    for (const std::string& command : {"show --settings " + dir.Path(), "run --settings " + dir.Path() + " /dev/null"}) {
        const Result r = RunHost(command);
        EXPECT_EQ(r.code, 2) << command << "\n" << r.out;
        EXPECT_NE(r.out.find("cannot read the settings file"), std::string::npos) << r.out;
    }
}

// Each refusal is one line naming what was wrong, with its exit code.
TEST(FiltersHost, DesignAndSpectrumNameWhatTheyRefuse) {
    // Band edges 0–100 and 150–500 with rate 1000 end exactly at rate/2, so this low-pass is
    // valid; each case below changes one thing to provoke one refusal.
    const std::string lowPass = " --rate 1000 --bands \"0 100 150 500\" --desired \"1 0\"";
    struct Case {
        std::string arguments;
        int code;
        std::string says;
    } cases[] = {
        {"design --method fourier --taps 4" + lowPass, 2, "--taps must be 3 to 8191, odd, for fourier (got 4)"},
        {"design --method freqsel --taps 5 --rate 1000 --bands \"0 100 150 400\" --desired \"1 0\"", 2,
         "end at rate/2"},
        {"design --method remez --taps 5 --rate 1000 --bands \"0 100 150 500\" --desired \"1 x\"", 64,
         "--desired"},
        {"design --method parks --taps 5" + lowPass, 64, "parks"},
        {"design --method remez --taps 31" + lowPass + " --window kaiser", 64, "--beta"},
        {"design --method remez --taps 31 --rate 1000 --bands \"100 600\" --desired 1 --type 3", 2,
         "must not pass rate/2"},
        // Designed, but the exchange ran out of iterations: said on standard error, exit 0.
        {"design --method remez --taps 1001 --rate 1000 --bands \"0 10 11 500\" --desired \"1 0\"", 0,
         "warning: the Remez exchange did not converge in 10 iterations"},
        {"spectrum --rate 0 /dev/null", 2, "rate"},
        {"spectrum --rate 100 /nonexistent/samples.txt", 2, "samples.txt"},
    };
    // Exit 2 is a refused design or input and 64 an unparseable option. The freqsel case ends its
    // bands at 400 instead of 500, and the Remez case with 1001 taps is the only one that succeeds
    // while still warning.
    for (const Case& c : cases) {
        const Result r = RunHost(c.arguments);
        EXPECT_EQ(r.code, c.code) << c.arguments << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.arguments << "\n" << r.out;
    }
}

TEST(FiltersHost, ConfigureIirNamesTheHighestUsableOrder) {
    const TempDir dir;
    // The string ends in "--order ", so each case appends just the order to test. For the last
    // case says is empty, and find("") returns 0, so only its exit code is really checked.
    const std::string settings = " --settings " + dir.File("s.ini") + " --rate 1000 --cutoff 50 --order ";
    struct Case {
        std::string arguments;
        int code;
        std::string says;
    } cases[] = {
        {"configure-iir --kind chebyshev --ripple 3" + settings + "36", 2, "at most 26"},
        {"configure-iir --kind butterworth --attenuation 3" + settings + "35", 2, "at most 34"},
        {"configure-iir --kind chebyshev --ripple 3" + settings + "26", 0, ""},
    };
    for (const Case& c : cases) {
        const Result r = RunHost(c.arguments);
        EXPECT_EQ(r.code, c.code) << c.arguments << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.arguments << "\n" << r.out;
    }
}

// The demo's figures agree with the designs: the 3 dB Butterworth filter passes 0.708 at its
// cut-off once settled, and a 50 Hz tone is found at 50 Hz.
TEST(FiltersHost, DemoShowsSettledGainsAndTrueFrequencies) {
    const Result r = RunHost("demo");
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_NE(r.out.find("filters-gui settings --settings FILE"), std::string::npos) << "says how to open the dialog";
    // The row is found by its title, then cut at the next newline; if there is none, npos makes
    // substr take the rest of the output.
    const std::size_t row = r.out.find("Butterworth, 50 Hz, order 4, 3 dB");
    ASSERT_NE(row, std::string::npos) << r.out;
    const std::string line = r.out.substr(row, r.out.find('\n', row) - row);
    // Reading starts after the row's "dB". Five whitespace-separated fields are read in order, and
    // the first and fifth are compared. 0.708 is 10^(-3/20), the linear gain of the 3 dB
    // attenuation at cut-off.
    std::istringstream fields(line.substr(line.find("dB") + 2));
    std::string mainFrequency, hz, at50, at120, gain50;
    fields >> mainFrequency >> hz >> at50 >> at120 >> gain50;
    EXPECT_EQ(mainFrequency, "50.00") << line;
    EXPECT_EQ(gain50, "0.708") << line;
    EXPECT_NE(r.out.find("main frequency: 50.00"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("passes its first 63 samples through unfiltered"), std::string::npos) << r.out;
}

TEST(FiltersHost, DesignPrintsEveryCoefficientAtFullPrecision) {
    const Result r = RunHost("design --method fourier --taps 5 --rate 1000 --bands \"0 100 150 500\" "
                             "--desired \"1 0\"");
    ASSERT_EQ(r.code, 0) << r.out;
    std::istringstream lines(r.out);
    std::vector<double> taps;
    std::string line;
    while (std::getline(lines, line)) taps.push_back(std::stod(line));
    ASSERT_EQ(taps.size(), 5u);
    EXPECT_NEAR(taps[0], 0.156550, 5e-7);
    EXPECT_NEAR(taps[2], 0.25, 1e-12);
    EXPECT_EQ(taps[0], taps[4]);  // %.17g reads back exactly
}

TEST(FiltersHost, SpectrumOfAStretchedSignal) {
    const TempDir dir;
    const std::string input = dir.File("five.txt");
    {
        std::ofstream in(input);
        in << "1 2\n3\n\n4 5\n";
    }
    const Result r = RunHost("spectrum --rate 100 " + input);
    ASSERT_EQ(r.code, 0) << r.out;
    // Five samples at 100 Hz span 4 intervals, 0.04 s; eight samples over the same span give 7
    // intervals, so 7 / 0.04 = 175 Hz.
    EXPECT_NE(r.out.find("rate 175"), std::string::npos) << r.out;  // 5 samples stretched to 8 over the same span
    std::istringstream lines(r.out);
    std::string line;
    int values = 0;
    while (std::getline(lines, line)) values += line.rfind("#", 0) == 0 ? 0 : 1;
    EXPECT_EQ(values, 4);
}

TEST(FiltersHost, ConfigureThenRunTextStream) {
    const TempDir dir;
    const std::string settings = dir.File("iir.ini");
    const std::string input = dir.File("in.txt");
    Result r = RunHost("configure-iir --settings " + settings +
                   " --kind butterworth --rate 1000 --cutoff 50 --order 4 --attenuation 3");
    ASSERT_EQ(r.code, 0) << r.out;
    {
        std::ofstream in(input);
        // Even indices write -0.5 and odd ones 1.5, so the stream opens "-0.5, 1.5, -0.5".
        for (int i = 0; i < 100; ++i) in << (i % 2 ? "1.5\n" : "-0.5\n");
    }
    // 100 samples in blocks of 7 leave a final block of 2 (14 × 7 = 98). A count of 100 lines
    // shows that the short block is written too.
    r = RunHost("run --settings " + settings + " --block 7 " + input);
    ASSERT_EQ(r.code, 0) << r.out;
    std::istringstream lines(r.out);
    std::string line;
    int count = 0;
    while (std::getline(lines, line)) ++count;
    EXPECT_EQ(count, 100);
    // The first 63 samples of an order-4 design pass unchanged.
    EXPECT_EQ(r.out.substr(0, 10), "-0.5\n1.5\n-");

    r = RunHost("show --settings " + settings);
    EXPECT_EQ(r.code, 0) << r.out;
    // show names the kind in the same Russian section title the settings file uses.
    EXPECT_NE(r.out.find("Фильтр Баттерворта"), std::string::npos) << r.out;
}

TEST(FiltersHost, RefusedParametersLeaveTheSettingsFileAsItWas) {
    const TempDir dir;
    const std::string settings = dir.File("keep.ini");
    ASSERT_EQ(RunHost("configure-iir --settings " + settings +
                  " --kind chebyshev --rate 1000 --cutoff 50 --order 2 --ripple 1").code, 0);
    const std::string before = ReadBytes(settings);
    Result r = RunHost("configure-iir --settings " + settings +
                   " --kind chebyshev --rate 1000 --cutoff 700 --order 2 --ripple 1");
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("--cutoff"), std::string::npos) << r.out;
    // The first newline being the last character means the refusal is exactly one line.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
    // This band set ends at 600, past rate/2, so the FIR configuration is refused as well. After
    // both refusals the file must still match the bytes saved before them.
    r = RunHost("configure-fir --settings " + settings +
            " --rate 1000 --taps 31 --bands \"0 100 1 1; 150 600 0 1\"");
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_EQ(ReadBytes(settings), before);
}

TEST(FiltersHost, RunReportsWhatItCannotUse) {
    const TempDir dir;
    const std::string settings = dir.File("run.ini");
    const std::string input = dir.File("bad.txt");
    // A settings file that does not exist is a runtime refusal (2), not a usage error (64).
    EXPECT_EQ(RunHost("run --settings /nonexistent/settings.ini /dev/null").code, 2);

    ASSERT_EQ(RunHost("configure-fir --settings " + settings +
                  " --rate 1000 --taps 31 --bands \"0 100 1 1; 150 500 0 1\" --window hamming "
                  "--alpha 0.54 --beta 0.46").code, 0);
    {
        std::ofstream in(input);
        in << "1\n2\nthree\n4\n";
    }
    const Result r = RunHost("run --settings " + settings + " " + input);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("line 3"), std::string::npos) << r.out;
    // The single newline at the end shows that samples 1 and 2, read before the bad word, were not
    // printed ahead of the error.
    EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "nothing of the unfiltered block: " << r.out;
}

TEST(FiltersHost, RunStreamsRawFloats) {
    const TempDir dir;
    const std::string settings = dir.File("f32.ini");
    const std::string input = dir.File("in.f32");
    const std::string output = dir.File("out.f32");
    ASSERT_EQ(RunHost("configure-iir --settings " + settings +
                  " --kind butterworth --rate 1000 --cutoff 100 --order 2 --attenuation 3").code, 0);
    {
        std::ofstream in(input, std::ios::binary);
        // 1000 native-endian floats cycling 0 to 9 make a 4000-byte input. The output must have
        // the same 4000 bytes, one float per sample.
        for (int i = 0; i < 1000; ++i) {
            const float v = static_cast<float>(i % 10);
            in.write(reinterpret_cast<const char*>(&v), sizeof v);
        }
    }
    const Result r = RunHost("run --settings " + settings + " --format f32 --rate 2000 " + input + " " + output);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(ReadBytes(output).size(), 4000u);

    // Two bytes more are no sample: refused, and the whole samples before them still come out.
    {
        std::ofstream in(input, std::ios::binary | std::ios::app);
        // Two extra bytes make the file 4002 bytes long, not a multiple of sizeof(float).
        in.write("\0\0", 2);
    }
    // The same output path is reused, and the refusal must name the torn final sample.
    const Result torn = RunHost("run --settings " + settings + " --format f32 " + input + " " + output);
    EXPECT_EQ(torn.code, 2) << torn.out;
    EXPECT_NE(torn.out.find("ends inside a sample"), std::string::npos) << torn.out;
}

}  // namespace
