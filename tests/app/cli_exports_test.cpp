// The host's sized designs, coefficient formats and averaged spectra, checked against the library
// they come from.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "dsp/design/band_figures.h"
#include "dsp/design/symmetric_fir_filter.h"
#include "dsp/design/tap_estimate.h"
#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace {

using filters::testing::HostResult;
using filters::testing::RunHost;
using filters::testing::TempDir;

const std::string kLowPass = "--rate 1000 --bands \"0 100 150 500\" --desired \"1 0\"";

// Every number of a text that matches the pattern's first group.
std::vector<double> Numbers(const std::string& text, const std::string& pattern) {
    std::vector<double> values;
    const std::regex re(pattern);
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        values.push_back(std::stod((*it)[1]));
    return values;
}

const char* kLine = R"((-?[0-9][0-9.e+-]*)\n)";

// The fewest taps: the chosen design meets both figures, the one two taps shorter (same weights)
// does not.
TEST(HostExports, AutoTapsPicksTheFewestThatMeetTheFigures) {
    // Only standard output is captured here, and standard error is dropped, so the host's summary
    // line cannot mix with the one-number-per-line coefficients.
    const HostResult r = RunHost("design --method remez --taps auto --ripple 0.5 --attenuation 60 " + kLowPass +
                                 " 2>/dev/null");
    ASSERT_EQ(r.code, 0) << r.out;
    const std::vector<double> h = Numbers(r.out, kLine);
    // The redirections run left to right: 2>&1 first points standard error at the captured pipe,
    // then >/dev/null discards standard output, so only the summary line is read. Swapping the two
    // would send both streams to /dev/null.
    const HostResult said = RunHost("design --method remez --taps auto --ripple 0.5 --attenuation 60 " + kLowPass,
                                    " 2>&1 >/dev/null");
    std::smatch m;
    // The summary names the chosen length and the estimate the search started from. The checks
    // below hold the chosen length to the printed coefficient count, to odd, and to no fewer than
    // the estimate.
    ASSERT_TRUE(std::regex_search(said.out, m, std::regex(R"((\d+) taps \(estimate (\d+)\))"))) << said.out;
    const int taps = std::stoi(m[1]);
    EXPECT_EQ(static_cast<int>(h.size()), taps);
    EXPECT_EQ(taps % 2, 1);
    EXPECT_GE(taps, std::stoi(m[2]));

    const double edges[] = {0, 100, 150, 500}, desired[] = {1, 0};
    // The stop band's weight is the pass-band deviation divided by the stop-band deviation for the
    // requested figures. Both designs below then weigh the bands the same way the test expects the
    // host's search to.
    const double stopWeight = filters::design::PassBandDeviation(0.5) / filters::design::StopBandDeviation(60.0);
    const double weights[] = {1, stopWeight};
    // Minimality is checked from both sides. The chosen length must meet both figures, and the
    // next odd length down must fail at least one of them.
    for (const int n : {taps, taps - 2}) {
        CSymmetricFIRFilter filter;
        ASSERT_TRUE(filter.InitByRemez(n, 1000, 2, edges, desired, weights, 1));
        filters::design::BandFigures figures;
        ASSERT_TRUE(filters::design::MeasureBandFigures(filter, 1000, 2, edges, desired, figures));
        // These are the same thresholds passed to the host as --ripple 0.5 and --attenuation 60.
        const bool meets = figures.rippleDb <= 0.5 && figures.attenuationDb >= 60.0;
        EXPECT_EQ(meets, n == taps) << n << " taps: " << figures.rippleDb << " dB, " << figures.attenuationDb;
    }
}

TEST(HostExports, AutoTapsRefusals) {
    // Code 64 marks option combinations the host refuses outright: auto with lms, auto without
    // --ripple, and --ripple without auto. Code 2 marks values it parses but cannot satisfy: a
    // zero ripple, a single band with no stop band, and a 1 Hz transition at 0.001 dB and 200 dB.
    const struct {
        std::string args;
        int code;
    } cases[] = {
        {"--method lms --taps auto --ripple 1 --attenuation 40 " + kLowPass, 64},
        {"--method remez --taps auto --attenuation 40 " + kLowPass, 64},
        {"--method remez --taps auto --ripple 0 --attenuation 40 " + kLowPass, 2},
        {"--method remez --taps auto --ripple 1 --attenuation 40 --rate 1000 --bands \"0 500\" --desired 1", 2},
        {"--method remez --taps auto --ripple 0.001 --attenuation 200 --rate 1000 --bands \"0 100 101 500\" "
         "--desired \"1 0\"", 2},
        {"--method remez --taps 31 --ripple 1 " + kLowPass, 64},
    };
    for (const auto& c : cases) EXPECT_EQ(RunHost("design " + c.args).code, c.code) << c.args;
}

// Every format holds the same numbers as the text form, to the last digit.
TEST(HostExports, EveryFormatCarriesTheSameCoefficients) {
    const std::string design = "design --method remez --taps 21 --window kaiser --beta 0.5 " + kLowPass;
    // The text form is the reference. Standard error is dropped so only coefficient lines match
    // kLine.
    const HostResult text = RunHost(design, " 2>/dev/null");
    ASSERT_EQ(text.code, 0);
    const std::vector<double> h = Numbers(text.out, kLine);
    ASSERT_EQ(h.size(), 21u);

    const HostResult csv = RunHost(design + " --format csv");
    // rfind with position 0 is a starts-with test, so the header row must be the very first line.
    EXPECT_EQ(csv.out.rfind("index,coefficient\n", 0), 0u);
    // The header row does not match because "index" is not digits. The parsed doubles must compare
    // exactly equal, so the CSV must print the same digits as the text form.
    EXPECT_EQ(Numbers(csv.out, R"(\n\d+,([^\n]+))"), h);

    const HostResult json = RunHost(design + " --format json");
    EXPECT_NE(json.out.find("\"window\": \"kaiser beta 0.5\""), std::string::npos) << json.out;
    // Matching starts at the "coefficients" key so that earlier four-space-indented fields cannot
    // match. If the key is absent, find returns npos and substr throws, which fails the test.
    const std::string array = json.out.substr(json.out.find("\"coefficients\""));
    // Each array element sits on its own line indented four spaces. The capture stops before the
    // comma, so the last element, which has none, still matches.
    EXPECT_EQ(Numbers(array, R"(\n    ([^,\n]+))"), h);

    const HostResult header = RunHost(design + " --format c-header");
    // This pattern demands a comma after every entry, the last one included. A header whose final
    // entry lacked the comma would yield 20 numbers and fail the comparison.
    EXPECT_EQ(Numbers(header.out, R"(\n    ([^,\n]+),)"), h);
    EXPECT_NE(header.out.find("band edges (Hz): 0 100 150 500"), std::string::npos);
    // The header is C a compiler takes.
    const TempDir dir;
    // The appended main reads fir_coefficients[0], so the header must declare an array of that
    // name that C can index.
    std::ofstream(dir.File("fir.h")) << header.out << "int main(void) { return fir_coefficients[0] > 1; }\n";
    // -x c compiles the .h file as C source. -Werror turns any warning into a failure, and
    // -fsyntax-only stops before producing output.
    EXPECT_EQ(std::system(("cc -x c -std=c99 -Wall -Werror -fsyntax-only " + dir.File("fir.h")).c_str()), 0);

    // An unknown format, and --report combined with a non-text format, are both option errors
    // (64).
    EXPECT_EQ(RunHost(design + " --format xml").code, 64);
    EXPECT_EQ(RunHost(design + " --format csv --report " + dir.File("r.txt")).code, 64);
}

TEST(HostExports, ShowCoefficientsOfTheConfiguredFir) {
    const TempDir dir;
    const std::string settings = dir.File("s.ini");
    // These bands give the same edges and desired values as kLowPass with unit weights. The
    // configured filter, with no --method given, must therefore match design --method remez at 15
    // taps.
    ASSERT_EQ(RunHost("configure-fir --settings " + settings +
                      " --rate 1000 --taps 15 --bands \"0 100 1 1; 150 500 0 1\"").code, 0);
    const HostResult shown = RunHost("show --settings " + settings + " --coefficients --format csv");
    ASSERT_EQ(shown.code, 0) << shown.out;
    const HostResult designed = RunHost("design --method remez --taps 15 " + kLowPass);
    EXPECT_EQ(Numbers(shown.out, R"(\n\d+,([^\n]+))"), Numbers(designed.out, kLine));

    // --format without --coefficients, and --coefficients with --all, are refused as option
    // errors.
    EXPECT_EQ(RunHost("show --settings " + settings + " --format csv").code, 64);
    EXPECT_EQ(RunHost("show --settings " + settings + " --coefficients --all").code, 64);
    // Configuring the IIR kind in the same file makes it the current filter. Asking for
    // coefficients then fails with code 2 instead of printing the stored FIR.
    ASSERT_EQ(RunHost("configure-iir --settings " + settings +
                      " --kind butterworth --rate 1000 --cutoff 50 --order 4 --attenuation 3").code, 0);
    const HostResult iir = RunHost("show --settings " + settings + " --coefficients");
    EXPECT_EQ(iir.code, 2);
    EXPECT_NE(iir.out.find("not the FIR filter"), std::string::npos) << iir.out;
}

TEST(HostExports, WelchSpectrumOfATone) {
    const TempDir dir;
    const std::string input = dir.File("tone.txt");
    {
        std::ofstream out(input);
        // An amplitude-2 tone at 125 Hz sampled at 1000 Hz falls exactly on bin 32 of a 256-point
        // segment, since the bins are 1000/256 = 3.90625 Hz apart. Its power is A²/2 = 2.
        for (int i = 0; i < 4096; ++i) out << 2.0 * std::sin(2 * M_PI * 125.0 * i / 1000.0) << "\n";
    }
    const HostResult linear = RunHost("spectrum --rate 1000 --welch --segment 256 --overlap 50 " + input);
    ASSERT_EQ(linear.code, 0) << linear.out;
    // At 50% overlap the hop is 128, so 4096 samples give (4096 - 256) / 128 + 1 = 31 segments.
    EXPECT_NE(linear.out.find("31 segments of 256 samples"), std::string::npos) << linear.out;
    const std::vector<double> density = Numbers(linear.out, R"(\n[0-9.e+-]+ ([^\n]+))");
    // A one-sided spectrum of a 256-sample segment has 256/2 + 1 = 129 bins.
    ASSERT_EQ(density.size(), 129u);
    double power = 0.0;  // the tone's A^2 / 2 lies in its main lobe around bin 32
    // Multiplying by the 3.90625 Hz bin width turns density into power. Summing bins 28 to 36
    // collects the window's spread of the tone around bin 32.
    for (int k = 28; k <= 36; ++k) power += density[k] * 1000.0 / 256.0;
    EXPECT_NEAR(power, 2.0, 1e-3);

    const HostResult db = RunHost("spectrum --rate 1000 --welch --segment 256 --overlap 50 --db " + input);
    // Decibel values can be negative, so the capture allows a leading minus sign.
    const std::vector<double> decibels = Numbers(db.out, R"(\n[0-9.e+-]+ (-?[0-9][^\n]*))");
    ASSERT_EQ(decibels.size(), 129u);
    EXPECT_NEAR(decibels[32], 10.0 * std::log10(density[32]), 1e-6);

    // Each of these values is parsed but refused with code 2. 8192, for one, is longer than the
    // 4096 samples written.
    for (const std::string bad : {"--segment 100", "--segment 4", "--segment 33554432", "--overlap 100",
                                  "--overlap -1", "--segment 8192"}) {
        EXPECT_EQ(RunHost("spectrum --rate 1000 --welch " + bad + " " + input).code, 2) << bad;
    }
    // --segment without --welch, and an unknown window name, are option errors (64).
    EXPECT_EQ(RunHost("spectrum --rate 1000 --segment 256 " + input).code, 64);
    EXPECT_EQ(RunHost("spectrum --rate 1000 --welch --window nope " + input).code, 64);
}

}  // namespace
