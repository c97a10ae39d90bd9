// filters spectrum --rate FS [FILE]: the amplitude spectrum of a list of samples, or with --welch
// the averaged power spectral density; --db gives either in decibels.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/help_texts.h"
#include "app/host_limits.h"
#include "app/sample_file.h"
#include "app/window_names.h"
#include "dsp/spectral/spectrum_analyzer.h"
#include "dsp/spectral/welch_spectrum.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

// An empty message prints only the usage text. Otherwise the message goes out through Fail and the
// usage follows it, both returning kExitUsage.
int UsageError(const std::string& message) {
    if (!message.empty()) Fail(kExitUsage, message);
    std::fprintf(stderr, "%s\n", kSpectrumUsage);
    return kExitUsage;
}

std::string Number(double value) { return text::FormatGeneral(value, 9); }

// Decibels of an amplitude (20 log10) or a power (10 log10); 0 gives "-inf".
std::string Decibels(double value, double factor) {
    // Any value not above zero prints as "-inf". An amplitude of 0.1 with factor 20 gives -20, and
    // a power of 0.01 with factor 10 also gives -20.
    return value > 0.0 ? Number(factor * std::log10(value)) : std::string("-inf");
}

// Words that take no value: --welch and --db.
struct Flags {
    bool welch = false;
    bool db = false;
};

// Only the first --welch and the first --db are consumed, and a repeat stays among the words for
// Arguments. argv[0] is kept so Parse sees the usual shape.
std::vector<char*> TakeFlags(int argc, char** argv, Flags& flags) {
    std::vector<char*> words;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--welch") == 0 && !flags.welch) {
            flags.welch = true;
        } else if (std::strcmp(argv[i], "--db") == 0 && !flags.db) {
            flags.db = true;
        } else {
            words.push_back(argv[i]);
        }
    }
    return words;
}

// The averaging of --welch as given on the command line.
struct WelchOptions {
    // Without --segment, the segment length is 256, and without --overlap the overlap is 50 %. The
    // window is chosen in Run.
    int segment = 256;
    double overlap = 50.0;
    const WindowName* window = nullptr;
    WND_PARAMS params;
};

int WelchSpectrum(const std::vector<float>& samples, double rate, const WelchOptions& welch, bool db) {
    // Welch averaging needs at least one full segment, so a shorter signal is refused before
    // Compute is called.
    if (samples.size() < static_cast<std::size_t>(welch.segment))
        return Fail(kExitRejected, "need at least one segment of " + text::FormatInt(welch.segment) +
                                       " samples (got " + text::FormatInt(static_cast<long long>(samples.size())) + ")");
    CWelchSpectrum spectrum;
    // Compute gets the rate as a double, as given, not the float the single-spectrum path uses.
    if (!spectrum.Compute(samples.data(), samples.size(), rate, welch.segment, welch.overlap, welch.window->type,
                          welch.params))
        return Fail(kExitRejected, std::string("the ") + welch.window->name +
                                       " window could not be applied with these parameters");
    std::string out;
    out += "# rate " + Number(rate) + " Hz (" + text::FormatInt(static_cast<long long>(samples.size())) +
           " samples)\n";
    out += "# resolution " + Number(spectrum.Resolution()) + " Hz, " + text::FormatInt(spectrum.SegmentsAveraged()) +
           " segments of " + text::FormatInt(welch.segment) + " samples, overlap " + Number(welch.overlap) +
           " %, window " + welch.window->name + "\n";
    out += db ? "# power spectral density in dB (10 log10 of units^2/Hz)\n"
              : "# power spectral density in units^2/Hz\n";
    const std::vector<double>& density = spectrum.Density();
    // Bin k lies at k times the resolution, starting from 0 Hz.
    for (std::size_t k = 0; k < density.size(); ++k) {
        out += Number(static_cast<double>(k) * spectrum.Resolution());
        out += ' ';
        out += db ? Decibels(density[k], 10.0) : Number(density[k]);
        out += '\n';
    }
    return WriteToStandardOutput(out);
}

int Run(int argc, char** argv) {
    if (PrintHelpIfAsked(argc, argv, kSpectrumHelp)) return kExitOk;
    Flags flags;
    std::vector<char*> words = TakeFlags(argc, argv, flags);
    Arguments args;
    if (!args.Parse(static_cast<int>(words.size()), words.data())) return UsageError(args.Error());
    OptionReader options(args);
    const auto rateValue = options.Positive("rate", kMaxRate, " Hz");
    WelchOptions welch;
    if (flags.welch) {
        // The Welch options are read only under --welch.
        const auto segment = options.Int("segment", kMinWelchSegment, kMaxWelchSegment, kWelchSegmentRule);
        const auto overlap = options.Double("overlap", 0.0, kMaxWelchOverlap, " %");
        const auto windowName = options.Text("window");
        welch.window = FindWindow(windowName.value_or("hanning"));
        // The window is checked only when no earlier option failed. Without --window the default
        // is "hanning".
        if (!options.Failed() && welch.window == nullptr)
            return UsageError("--window must be " + WindowNameList() + " (got " + Shown(*windowName) + ")");
        // Alpha and beta are read only for windows that take them, and default to 0 when absent.
        if (welch.window != nullptr && WindowTakesAlpha(welch.window->type))
            welch.params.Alpha = options.Double("alpha", -DBL_MAX, DBL_MAX, "").value_or(0.0);
        if (welch.window != nullptr && WindowTakesBeta(welch.window->type))
            welch.params.Beta = options.Double("beta", -DBL_MAX, DBL_MAX, "").value_or(0.0);
        // x & (x - 1) is zero only for a power of two: 256 & 255 is 0, but 300 & 299 is 296, which
        // is refused.
        if (segment && (*segment & (*segment - 1)) != 0)
            options.Refuse("--segment must be " + std::string(kWelchSegmentRule) + " (got " +
                           text::FormatInt(*segment) + ")");
        welch.segment = static_cast<int>(segment.value_or(welch.segment));
        welch.overlap = overlap.value_or(welch.overlap);
    }
    // Option errors are reported before a missing --rate, an unknown option or an extra word.
    if (options.Failed()) return options.Code();
    if (!rateValue) return UsageError("missing --rate");
    if (!args.Unused().empty()) return UsageError("unknown option " + Shown(args.Unused().front()));
    if (args.Positional().size() > 1) return UsageError("unexpected word " + Shown(args.Positional()[1]));
    // The analyzer takes a float, so the rate is narrowed here. The double *rateValue is kept for
    // messages and for Welch.
    auto rate = static_cast<float>(*rateValue);

    // With no file word, the input is standard input.
    const std::string path = args.Positional().empty() ? "-" : args.Positional()[0];
    Samples samples = ReadSampleFile(path);
    if (!samples.error.empty()) return Fail(kExitRejected, samples.error);
    // The Welch path skips SpectrumInputProblem and checks only for one full segment.
    if (flags.welch) return WelchSpectrum(samples.values, *rateValue, welch, flags.db);
    const std::size_t count = samples.values.size();
    if (const std::string problem = SpectrumInputProblem(count, rate, *rateValue); !problem.empty())
        return Fail(kExitRejected, problem);

    CSpectrumAnalyzer analyzer;
    std::vector<float> spectrum;
    float resolution = 0.0f;
    float mainFrequency = 0.0f;
    // The three analyzer calls are chained with ||, so the first refusal skips the rest and gives
    // one shared message.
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
        // The bin frequency is float times float, the same precision the analyzer used for the
        // resolution.
        out += Number(static_cast<float>(k) * resolution);
        out += ' ';
        out += flags.db ? Decibels(spectrum[k], 20.0) : Number(spectrum[k]);
        out += '\n';
    }
    return WriteToStandardOutput(out);
}

}  // namespace

int SpectrumCommand(int argc, char** argv) {
    // A bad_alloc anywhere in Run, from reading the samples to building the output, becomes a
    // rejection with a one-line message.
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        return Fail(kExitRejected, "not enough memory for this input");
    }
}

}  // namespace filters::app
