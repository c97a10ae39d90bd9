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
#include "app/sample_file.h"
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
    Samples samples = ReadSampleFile(path);
    if (!samples.error.empty()) return Fail(kExitRejected, samples.error);
    const std::size_t count = samples.values.size();
    if (const std::string problem = SpectrumInputProblem(count, rate, *rateValue); !problem.empty())
        return Fail(kExitRejected, problem);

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
