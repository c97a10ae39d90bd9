// filters spectrum --rate FS [FILE]: the amplitude spectrum of a list of samples.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <new>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/commands.h"
#include "dsp/spectral/spectrum_analyzer.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

constexpr const char* kUsage =
    "usage: filters spectrum --rate FS [FILE]\n"
    "  Reads samples (numbers separated by white space or new lines) from FILE, or from standard\n"
    "  input when FILE is absent or \"-\", and prints the sample rate after stretching to a power\n"
    "  of two, the frequency resolution and the main frequency (lines beginning with \"#\"), then\n"
    "  one line per spectrum value: frequency in Hz and amplitude.\n"
    "  --rate FS  sample rate of the input in Hz";

// The analyzer works on at most 2^26 samples (after stretching to a power of two).
constexpr std::size_t kMaxSamples = std::size_t{1} << 26;

int UsageError(const std::string& message) {
    if (!message.empty()) Fail(kExitUsage, message);
    std::fprintf(stderr, "usage: filters spectrum --rate FS [FILE] (filters spectrum --help)\n");
    return kExitUsage;
}

std::string Number(double value) { return text::FormatGeneral(value, 9); }

// The samples of a text, line by line, or the one-line reason it has none usable.
struct Samples {
    std::vector<float> values;
    std::string error;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

Samples ReadSamples(std::istream& in) {
    Samples result;
    std::string text;
    for (long long line = 1; std::getline(in, text); ++line) {
        std::size_t i = 0;
        while (i < text.size()) {
            if (IsSpace(text[i])) {
                ++i;
                continue;
            }
            std::size_t end = i;
            while (end < text.size() && !IsSpace(text[end])) ++end;
            const std::string word = text.substr(i, end - i);
            i = end;
            const std::string where = "line " + text::FormatInt(line) + ": \"" + word + "\" ";
            const auto value = text::ParseDouble(word);
            if (!value) {
                result.error = where + "is not a number";
                return result;
            }
            const auto sample = static_cast<float>(*value);
            if (!std::isfinite(sample)) {
                result.error = where + "is not a finite single-precision sample";
                return result;
            }
            if (result.values.size() == kMaxSamples) {
                result.error = "too many samples (at most " + text::FormatInt(kMaxSamples) + ")";
                return result;
            }
            result.values.push_back(sample);
        }
    }
    if (in.bad()) result.error = "the input could not be read";
    return result;
}

int Run(int argc, char** argv) {
    if (PrintHelpIfAsked(argc, argv, kUsage)) return kExitOk;
    Arguments args;
    if (!args.Parse(argc, argv)) return UsageError(args.Error());
    bool failed = false;
    const auto rateValue = TakeDouble(args, "rate", failed);
    if (failed) return UsageError("");
    if (!rateValue) return UsageError("missing --rate");
    if (!args.Unused().empty()) return UsageError("unknown option " + args.Unused().front());
    if (args.Positional().size() > 1)
        return UsageError("unexpected word \"" + args.Positional()[1] + "\"");

    auto rate = static_cast<float>(*rateValue);
    if (!(rate > 0.0f) || !std::isfinite(rate))
        return Fail(kExitRejected,
                    "--rate must be a positive number of Hz (got " + Number(*rateValue) + ")");

    const std::string path = args.Positional().empty() ? "-" : args.Positional()[0];
    Samples samples;
    if (path == "-") {
        samples = ReadSamples(std::cin);
    } else {
        std::ifstream file(path);
        if (!file) return Fail(kExitRejected, "cannot open \"" + path + "\"");
        samples = ReadSamples(file);
    }
    if (!samples.error.empty()) return Fail(kExitRejected, samples.error);
    const std::size_t count = samples.values.size();
    if (count < 4)
        return Fail(kExitRejected, "need at least 4 samples (got " +
                                       text::FormatInt(static_cast<long long>(count)) + ")");

    CSpectrumAnalyzer analyzer;
    std::vector<float> spectrum;
    float resolution = 0.0f;
    float mainFrequency = 0.0f;
    if (!analyzer.GetSignalSpectrum(samples.values, rate, spectrum) ||
        !analyzer.GetSpectrumResolutionByFrequency(spectrum, rate, resolution) ||
        !analyzer.GetSpectrumMainFrequency(spectrum, rate, mainFrequency)) {
        return Fail(kExitRejected, "the spectrum of " +
                                       text::FormatInt(static_cast<long long>(count)) +
                                       " samples at " + Number(*rateValue) +
                                       " Hz was refused (samples times rate must be at least 1)");
    }

    std::string out;
    out += "# rate " + Number(rate) + " Hz (" +
           text::FormatInt(static_cast<long long>(samples.values.size())) + " samples)\n";
    out += "# resolution " + Number(resolution) + " Hz\n";
    out += "# main frequency " + Number(mainFrequency) + " Hz\n";
    for (std::size_t k = 0; k < spectrum.size(); ++k) {
        out += Number(static_cast<float>(k) * resolution);
        out += ' ';
        out += Number(spectrum[k]);
        out += '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return std::fflush(stdout) == 0 ? kExitOk : Fail(kExitRejected, "cannot write the spectrum");
}

}  // namespace

int SpectrumCommand(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        return Fail(kExitRejected, "not enough memory for this input");
    }
}

}  // namespace filters::app
