// Every numeric option of every host command at its bounds: 0, 1, the largest value accepted and
// one past it; and every command refusing an option given twice.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace {

using filters::testing::HostResult;
using filters::testing::RunHost;
using filters::testing::TempDir;

// What a row expects of the host.
enum class Outcome {
    kAccepted,  // exit 0
    kRefused,   // exit 2 with the option's own refusal, which names the option
    kNotByTheBound,  // the option's bound lets it through; the design itself may still be refused
};

// One command line and what its option's bound must do to it; Check runs each row against a
// settings file of its own.
struct BoundRow {
    std::string option;     // the option under test, as the refusal names it
    std::string arguments;  // the command line; SETTINGS, FIR and IN stand for the fixture's files
    Outcome outcome;
};

// The largest finite float; the float options accept it, and kPastFltMax above it is the first
// value refused.
constexpr const char* kFltMax = "3.4028234663852886e38";
// Half of kFltMax, used as the top band edge so that the bands still end at rate/2 when the rate
// is kFltMax.
constexpr const char* kFltMaxHalf = "1.7014117331926443e38";
constexpr const char* kPastFltMax = "3.5e38";

// Passes 0 to 100 and stops 150 to 500, which ends at rate/2 for Design's default rate of 1000.
const std::string kLowPass = " --bands \"0 100 150 500\" --desired \"1 0\"";
// For Remez at its longest: equal desired values, refused at once by a later check than the taps'.
const std::string kRemezQuickRefusal = " --rate 1000 --bands \"0 100 400 500\" --desired \"1 1\"";
// The same low pass with a wider transition, 100 to 400, used where a Remez design must succeed.
const std::string kRemezLowPass = " --rate 1000 --bands \"0 100 400 500\" --desired \"1 0\"";

// A design command line; rest supplies the rate, bands and desired values and defaults to rate
// 1000 with kLowPass.
std::string Design(const std::string& method, const std::string& taps, const std::string& rest = " --rate 1000" + kLowPass) {
    return "design --method " + method + " --taps " + taps + rest;
}
// A Butterworth configure-iir line; level goes to --attenuation and defaults to 3.
std::string Iir(const std::string& rate, const std::string& cutoff, const std::string& order,
                const std::string& level = "3") {
    return "configure-iir --settings SETTINGS --kind butterworth --rate " + rate + " --cutoff " + cutoff +
           " --order " + order + " --attenuation " + level;
}
// bands holds ';'-separated groups of four numbers, whose third is the desired value (as
// kFirQuickRefusal shows); rest is appended unchanged.
std::string Fir(const std::string& rate, const std::string& taps, const std::string& bands,
                const std::string& rest = "") {
    return "configure-fir --settings SETTINGS --rate " + rate + " --taps " + taps + " --bands \"" + bands + "\"" + rest;
}
const std::string kFirBands = "0 100 1 1; 150 500 0 1";
const std::string kFirRemezBands = "0 100 1 1; 400 500 0 1";
const std::string kFirQuickRefusal = "0 100 1 1; 400 500 1 1";  // equal desired values

// The search resumes after the inserted text, so a replacement that itself contains word is not
// replaced again.
std::string Replaced(std::string text, const std::string& word, const std::string& by) {
    for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + by.size()))
        text.replace(at, word.size(), by);
    return text;
}

// count narrow bands, 0.1 Hz apart, with alternating desired values.
std::string ManyBands(int count) {
    // Example: count 3 gives "0.000000 0.050000 1 1; 0.100000 0.150000 0 1; 0.200000 0.250000 1
    // 1", since std::to_string prints six decimals.
    std::string bands;
    for (int i = 0; i < count; ++i) {
        if (i > 0) bands += "; ";
        bands += std::to_string(i * 0.1) + " " + std::to_string(i * 0.1 + 0.05) + (i % 2 ? " 0 1" : " 1 1");
    }
    return bands;
}

class HostBounds : public ::testing::Test {
protected:
    // Each test starts with an eight-sample input file and a valid 31-tap FIR settings file, which
    // the run rows use as IN and FIR.
    void SetUp() override {
        std::ofstream(m_dir.File("in.txt")) << "1 2 3 4 5 6 7 8\n";
        // ASSERT ends the test when the FIR settings file cannot be made, since every run row
        // depends on it.
        ASSERT_EQ(RunHost("configure-fir --settings " + m_dir.File("fir.ini") + " --rate 1000 --taps 31 --bands \"" +
                          kFirBands + "\"").code, 0);
    }

    void Check(const BoundRow& row) {
        // Each row gets a settings file of its own, so accepted rows do not feed later ones.
        const std::string settings = m_dir.File("row" + std::to_string(m_rows++) + ".ini");
        // SETTINGS is replaced first, then FIR and IN, each by a path in the test's temporary
        // directory.
        std::string arguments = Replaced(row.arguments, "SETTINGS", settings);
        arguments = Replaced(arguments, "FIR", m_dir.File("fir.ini"));
        arguments = Replaced(arguments, "IN", m_dir.File("in.txt"));
        // The trace is cut to 300 characters because the many-band rows run to tens of kilobytes
        // of arguments.
        SCOPED_TRACE(arguments.substr(0, 300));
        // As shell redirection, this points stderr at the captured output and sends stdout to
        // /dev/null, so r.out holds only the messages.
        const HostResult r = RunHost(arguments, " 2>&1 >/dev/null");
        // Example: the --taps rows look for "--taps must be"; a kNotByTheBound row passes only
        // when that text is absent.
        const std::string refusal = row.option + " must be";
        switch (row.outcome) {
            case Outcome::kAccepted:
                EXPECT_EQ(r.code, 0) << r.out;
                break;
            case Outcome::kRefused:
                EXPECT_EQ(r.code, 2) << r.out;
                EXPECT_NE(r.out.find(refusal), std::string::npos) << r.out;
                // The refusal must be a single line: its only newline is the last character.
                EXPECT_EQ(r.out.find('\n'), r.out.size() - 1) << "one line: " << r.out;
                break;
            // The exit code is not checked here, since the design may still be refused for other
            // reasons.
            case Outcome::kNotByTheBound:
                EXPECT_EQ(r.out.find(refusal), std::string::npos) << r.out;
                break;
        }
    }

    TempDir m_dir;
    // Counts the rows across the whole test, so each row gets a distinct file name.
    int m_rows = 0;
};

TEST_F(HostBounds, DesignOptions) {
    // kPastFltMax is a char pointer; held as a std::string it can be joined with literals by +.
    const std::string past = kPastFltMax;
    // Fourier needs an odd tap count from 3 to 8191, LMS accepts up to 2001, and Remez accepts 2
    // up to 8192; a 20-digit count must be refused, not wrapped.
    const BoundRow rows[] = {
        {"--taps", Design("fourier", "0"), Outcome::kRefused},
        {"--taps", Design("fourier", "1"), Outcome::kRefused},
        {"--taps", Design("fourier", "3"), Outcome::kAccepted},
        {"--taps", Design("fourier", "8191"), Outcome::kAccepted},
        {"--taps", Design("fourier", "8193"), Outcome::kRefused},
        {"--taps", Design("fourier", "4"), Outcome::kRefused},  // even
        {"--taps", Design("lms", "0"), Outcome::kRefused},
        {"--taps", Design("lms", "1"), Outcome::kRefused},
        {"--taps", Design("lms", "2001"), Outcome::kAccepted},
        {"--taps", Design("lms", "2003"), Outcome::kRefused},
        {"--taps", Design("remez", "0", kRemezLowPass), Outcome::kRefused},
        {"--taps", Design("remez", "1", kRemezLowPass), Outcome::kRefused},
        {"--taps", Design("remez", "2", kRemezLowPass), Outcome::kAccepted},
        {"--taps", Design("remez", "8192", kRemezQuickRefusal), Outcome::kNotByTheBound},
        {"--taps", Design("remez", "8193", kRemezQuickRefusal), Outcome::kRefused},
        {"--taps", Design("remez", "99999999999999999999", kRemezLowPass), Outcome::kRefused},
        {"--type", Design("remez", "31") + " --type 0", Outcome::kRefused},
        {"--type", Design("remez", "31") + " --type 1", Outcome::kAccepted},
        {"--type", Design("remez", "31", " --rate 1000 --bands \"50 450\" --desired 1 --type 3"), Outcome::kAccepted},
        {"--type", Design("remez", "31") + " --type 4", Outcome::kRefused},
        {"--rate", Design("fourier", "31", " --rate 0" + kLowPass), Outcome::kRefused},
        {"--rate", Design("fourier", "31", " --rate 1 --bands \"0 0.1 0.15 0.5\" --desired \"1 0\""), Outcome::kAccepted},
        {"--rate", Design("fourier", "31", std::string(" --rate ") + kFltMax + " --bands \"0 1e37 2e37 " + kFltMaxHalf +
                                               "\" --desired \"1 0\""),
         Outcome::kAccepted},
        {"--rate", Design("fourier", "31", " --rate " + past + kLowPass), Outcome::kRefused},
    };
    for (const BoundRow& row : rows) Check(row);
}

TEST_F(HostBounds, ConfigureIirOptions) {
    const std::string max = kFltMax, past = kPastFltMax;
    // The cutoff's bound is 0 to rate/2: at rate 1000, 500 gets through and 500.001 is refused;
    // order runs 1 to 64; attenuation and ripple refuse 0 and accept up to 3000.
    const BoundRow rows[] = {
        {"--rate", Iir("0", "0", "4"), Outcome::kRefused},
        {"--rate", Iir("1", "0.25", "4"), Outcome::kAccepted},
        {"--rate", Iir(max, "1e37", "4"), Outcome::kAccepted},
        {"--rate", Iir(past, "250", "4"), Outcome::kRefused},
        {"--cutoff", Iir("1000", "0", "4"), Outcome::kNotByTheBound},
        {"--cutoff", Iir("1000", "1", "4"), Outcome::kAccepted},
        {"--cutoff", Iir("1000", "500", "4"), Outcome::kNotByTheBound},
        {"--cutoff", Iir("1000", "500.001", "4"), Outcome::kRefused},
        {"--order", Iir("1000", "250", "0"), Outcome::kRefused},
        {"--order", Iir("1000", "250", "1"), Outcome::kAccepted},
        {"--order", Iir("1000", "250", "64"), Outcome::kAccepted},
        {"--order", Iir("1000", "250", "65"), Outcome::kRefused},
        {"--attenuation", Iir("1000", "250", "4", "0"), Outcome::kRefused},
        {"--attenuation", Iir("1000", "250", "4", "1"), Outcome::kAccepted},
        {"--attenuation", Iir("1000", "250", "4", "3000"), Outcome::kNotByTheBound},
        {"--attenuation", Iir("1000", "250", "4", "3000.001"), Outcome::kRefused},
        {"--ripple", "configure-iir --settings SETTINGS --kind chebyshev --rate 1000 --cutoff 250 --order 4 --ripple 0",
         Outcome::kRefused},
        {"--ripple", "configure-iir --settings SETTINGS --kind chebyshev --rate 1000 --cutoff 250 --order 4 --ripple 1",
         Outcome::kAccepted},
        {"--ripple",
         "configure-iir --settings SETTINGS --kind chebyshev --rate 1000 --cutoff 250 --order 4 --ripple 3000",
         Outcome::kNotByTheBound},
        {"--ripple",
         "configure-iir --settings SETTINGS --kind chebyshev --rate 1000 --cutoff 250 --order 4 --ripple 3001",
         Outcome::kRefused},
    };
    for (const BoundRow& row : rows) Check(row);
}

TEST_F(HostBounds, ConfigureFirOptions) {
    const std::string max = kFltMax, past = kPastFltMax;
    // The usual Hamming coefficients, 0.54 and 0.46, as the ordinary case of the --alpha rows.
    const std::string hamming = " --window hamming --alpha 0.54 --beta 0.46";
    // Rows without --method use the Remez bands so that 2 taps can succeed; kFirQuickRefusal keeps
    // the 8192-tap row from running a long design.
    const BoundRow rows[] = {
        {"--rate", Fir("0", "31", kFirBands), Outcome::kRefused},
        {"--rate", Fir("1", "31", "0 0.1 1 1; 0.15 0.5 0 1"), Outcome::kAccepted},
        {"--rate", Fir(max, "31", std::string("0 1e37 1 1; 2e37 ") + kFltMaxHalf + " 0 1"), Outcome::kAccepted},
        {"--rate", Fir(past, "31", kFirBands), Outcome::kRefused},
        {"--taps", Fir("1000", "0", kFirRemezBands), Outcome::kRefused},
        {"--taps", Fir("1000", "1", kFirRemezBands), Outcome::kRefused},
        {"--taps", Fir("1000", "2", kFirRemezBands), Outcome::kAccepted},
        {"--taps", Fir("1000", "8192", kFirQuickRefusal), Outcome::kNotByTheBound},
        {"--taps", Fir("1000", "8193", kFirQuickRefusal), Outcome::kRefused},
        {"--taps", Fir("1000", "2001", "0 100 1 1; 150 500 0 1", " --method lms"), Outcome::kAccepted},
        {"--taps", Fir("1000", "2003", "0 100 1 1; 150 500 0 1", " --method lms"), Outcome::kRefused},
        {"--taps", Fir("1000", "1", kFirBands, " --method fourier"), Outcome::kRefused},
        {"--taps", Fir("1000", "3", kFirBands, " --method fourier"), Outcome::kAccepted},
        {"--taps", Fir("1000", "8191", kFirBands, " --method fourier"), Outcome::kAccepted},
        {"--taps", Fir("1000", "8193", kFirBands, " --method fourier"), Outcome::kRefused},
        // The most bands, with the last edge past rate/2 so the row is refused at once by the edge check
        // and not by the count.
        {"--bands", Fir("1000", "21", ManyBands(4095) + "; 600 700 0 1"), Outcome::kNotByTheBound},
        {"--bands", Fir("1000", "21", ManyBands(4096) + "; 600 700 1 1"), Outcome::kRefused},
        {"--alpha", Fir("1000", "31", kFirBands, " --window hamming --alpha 0 --beta 0.46"), Outcome::kAccepted},
        {"--alpha", Fir("1000", "31", kFirBands, hamming), Outcome::kAccepted},
        {"--alpha", Fir("1000", "31", kFirBands, " --window hamming --alpha " + max + " --beta 0"),
         Outcome::kNotByTheBound},
        {"--alpha", Fir("1000", "31", kFirBands, " --window hamming --alpha " + past + " --beta 0"), Outcome::kRefused},
        {"--beta", Fir("1000", "31", kFirBands, " --window kaiser --beta 0"), Outcome::kAccepted},
        {"--beta", Fir("1000", "31", kFirBands, " --window kaiser --beta 1"), Outcome::kAccepted},
        {"--beta", Fir("1000", "31", kFirBands, " --window kaiser --beta " + max), Outcome::kNotByTheBound},
        {"--beta", Fir("1000", "31", kFirBands, " --window kaiser --beta " + past), Outcome::kRefused},
    };
    for (const BoundRow& row : rows) Check(row);
}

TEST_F(HostBounds, RunAndSpectrumOptions) {
    const std::string max = kFltMax, past = kPastFltMax;
    // --block accepts 1 to 16777216 (2^24) and refuses -1; spectrum's largest rate is marked
    // kNotByTheBound, so only the absence of a --rate refusal is checked there.
    const BoundRow rows[] = {
        {"--block", "run --settings FIR --block 0 IN", Outcome::kRefused},
        {"--block", "run --settings FIR --block 1 IN", Outcome::kAccepted},
        {"--block", "run --settings FIR --block 16777216 IN", Outcome::kAccepted},
        {"--block", "run --settings FIR --block 16777217 IN", Outcome::kRefused},
        {"--block", "run --settings FIR --block -1 IN", Outcome::kRefused},
        {"--rate", "run --settings FIR --rate 0 IN", Outcome::kRefused},
        {"--rate", "run --settings FIR --rate 1 IN", Outcome::kAccepted},
        {"--rate", "run --settings FIR --rate " + max + " IN", Outcome::kAccepted},
        {"--rate", "run --settings FIR --rate " + past + " IN", Outcome::kRefused},
        {"--rate", "spectrum --rate 0 IN", Outcome::kRefused},
        {"--rate", "spectrum --rate 1 IN", Outcome::kAccepted},
        {"--rate", "spectrum --rate " + max + " IN", Outcome::kNotByTheBound},
        {"--rate", "spectrum --rate " + past + " IN", Outcome::kRefused},
    };
    for (const BoundRow& row : rows) Check(row);
}

// The block size changes how the samples are handed over, never the output: the filter's state
// carries from block to block.
TEST_F(HostBounds, RunGivesTheSameOutputForEveryBlockSize) {
    const std::string input = m_dir.File("long.txt");
    {
        std::ofstream in(input);
        // The values cycle through -3 to 3, in lines of three, so the block boundaries fall at
        // different points within the lines.
        for (int i = 0; i < 500; ++i) in << (i % 7) - 3 << (i % 3 ? ' ' : '\n');
    }
    const std::string run = "run --settings " + m_dir.File("fir.ini") + " " + input + " --block ";
    // The largest block, 16777216, takes all 500 samples at once, and its output is the reference.
    const HostResult whole = RunHost(run + "16777216");
    ASSERT_EQ(whole.code, 0) << whole.out;
    // 1 and 7 split the input many times, 7 unevenly; 499 leaves one sample for a second block;
    // 500 matches the length exactly.
    for (const char* block : {"1", "7", "499", "500"}) {
        const HostResult r = RunHost(run + block);
        EXPECT_EQ(r.code, 0) << r.out;
        EXPECT_EQ(r.out, whole.out) << "--block " << block;
    }
}

// A repeated option is bad syntax in every command, even with the same value twice.
TEST(HostArguments, EveryCommandRefusesARepeatedOption) {
    // x.ini and y.ini are never created; every row must still end with exit 64 and a "given twice"
    // message.
    const char* lines[] = {
        "design --method fourier --taps 5 --taps 7 --rate 1000 --bands \"0 100 150 500\" --desired \"1 0\"",
        "design --method fourier --taps 5 --rate 1000 --rate 1000 --bands \"0 100 150 500\" --desired \"1 0\"",
        "spectrum --rate 100 --rate 100 /dev/null",
        "configure-iir --settings x.ini --settings x.ini --kind butterworth --rate 1000 --cutoff 50 --order 4 "
        "--attenuation 3",
        "configure-iir --settings x.ini --kind butterworth --rate 1000 --cutoff 50 --order 4 --order 4 "
        "--attenuation 3",
        "configure-fir --settings x.ini --rate 1000 --taps 31 --taps 31 --bands \"0 100 1 1; 150 500 0 1\"",
        "configure-fir --settings x.ini --rate 1000 --taps 31 --bands \"0 100 1 1; 150 500 0 1\" --method lms "
        "--method lms",
        "show --settings x.ini --settings y.ini",
        "run --settings x.ini --block 5 --block 5",
        "run --settings x.ini --format text --format f32",
    };
    for (const char* line : lines) {
        const HostResult r = RunHost(line);
        // Exit 64 differs from the bound refusals' exit 2, so a repeated option stays distinct
        // from a value out of range.
        EXPECT_EQ(r.code, 64) << line << "\n" << r.out;
        EXPECT_NE(r.out.find("given twice"), std::string::npos) << line << "\n" << r.out;
    }
}

}  // namespace
