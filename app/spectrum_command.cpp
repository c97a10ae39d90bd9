// filters spectrum --rate FS [FILE]: the amplitude spectrum of a list of samples.
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/sample_text.h"
#include "dsp/spectrum_analyzer.h"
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

int UsageError(const std::string& message) {
    if (!message.empty()) Fail(kExitUsage, message);
    std::fprintf(stderr, "usage: filters spectrum --rate FS [FILE] (filters spectrum --help)\n");
    return kExitUsage;
}

std::string Number(double value) { return text::FormatGeneral(value, 9); }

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
    Samples samples = ReadSamplesFrom(path);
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
