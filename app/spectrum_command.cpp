// filters spectrum --rate FS [FILE]: the amplitude spectrum of a list of samples.
#include <cmath>
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/help_texts.h"
#include "app/host_limits.h"
#include "app/word_reader.h"
#include "dsp/spectral/spectrum_analyzer.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

int UsageError(const std::string& message) {
    if (!message.empty()) Fail(kExitUsage, message);
    std::fprintf(stderr, "%s\n", kSpectrumUsage);
    return kExitUsage;
}

std::string Number(double value) { return text::FormatGeneral(value, 9); }

// The samples of a text, or the one-line reason it has none usable.
struct Samples {
    std::vector<float> values;
    std::string error;
};

Samples ReadSamples(std::FILE* in) {
    Samples result;
    WordReader words(in);
    while (const auto sample = words.NextSample(result.error)) {
        if (static_cast<long long>(result.values.size()) == kMaxSpectrumSamples) {
            result.error = "too many samples (at most " + text::FormatInt(kMaxSpectrumSamples) + ")";
            return result;
        }
        result.values.push_back(*sample);
    }
    return result;
}

int Run(int argc, char** argv) {
    if (PrintHelpIfAsked(argc, argv, kSpectrumHelp)) return kExitOk;
    Arguments args;
    if (!args.Parse(argc, argv)) return UsageError(args.Error());
    OptionReader options(args);
    const auto rateValue = options.Positive("rate", kMaxRate, " Hz");
    if (options.Failed()) return options.Code();
    if (!rateValue) return UsageError("missing --rate");
    if (!args.Unused().empty()) return UsageError("unknown option " + Shown(args.Unused().front()));
    if (args.Positional().size() > 1) return UsageError("unexpected word " + Shown(args.Positional()[1]));
    auto rate = static_cast<float>(*rateValue);

    const std::string path = args.Positional().empty() ? "-" : args.Positional()[0];
    Samples samples;
    if (path == "-") {
        samples = ReadSamples(stdin);
    } else {
        std::FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) return Fail(kExitRejected, "cannot open " + Shown(path));
        samples = ReadSamples(file);
        std::fclose(file);
    }
    if (!samples.error.empty()) return Fail(kExitRejected, samples.error);
    const std::size_t count = samples.values.size();
    if (static_cast<long long>(count) < kMinSpectrumSamples)
        return Fail(kExitRejected, "need at least " + text::FormatInt(kMinSpectrumSamples) + " samples (got " +
                                       text::FormatInt(static_cast<long long>(count)) + ")");
    if (!(static_cast<double>(count) * rate >= 1.0))
        return Fail(kExitRejected, "samples times rate must be at least 1 (" +
                                       text::FormatInt(static_cast<long long>(count)) + " samples at " +
                                       Number(*rateValue) + " Hz)");

    std::size_t stretched = 1;
    while (stretched < count) stretched *= 2;
    if (!(static_cast<double>(stretched) / static_cast<double>(count) * rate <= kMaxRate))
        return Fail(kExitRejected, "the rate after stretching " + text::FormatInt(static_cast<long long>(count)) +
                                       " samples to " + text::FormatInt(static_cast<long long>(stretched)) +
                                       " would pass the largest float (" + Number(kMaxRate) + " Hz)");

    CSpectrumAnalyzer analyzer;
    std::vector<float> spectrum;
    float resolution = 0.0f;
    float mainFrequency = 0.0f;
    if (!analyzer.GetSignalSpectrum(samples.values, rate, spectrum) ||
        !analyzer.GetSpectrumResolutionByFrequency(spectrum, rate, resolution) ||
        !analyzer.GetSpectrumMainFrequency(spectrum, rate, mainFrequency)) {
        return Fail(kExitRejected, "the spectrum of " + text::FormatInt(static_cast<long long>(count)) +
                                       " samples at " + Number(*rateValue) +
                                       " Hz was refused by the analyzer");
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
    if (std::fwrite(out.data(), 1, out.size(), stdout) != out.size() || std::fflush(stdout) != 0)
        return Fail(kExitRejected, "cannot write to standard output");
    return kExitOk;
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
