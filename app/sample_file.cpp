/*
 * Reads a text signal for the spectrum commands and checks whether the analyzer can take it.
 * ReadSampleFile opens the path, or uses standard input for "-", and hands the stream to
 * ReadSamples. ReadSamples pulls one number at a time from a WordReader and stops at the first
 * error or at the sample limit. SpectrumInputProblem then checks the count and the rate, both as
 * given and after the analyzer stretches the count to a power of two.
 */
#include "app/sample_file.h"

#include <cstdio>

#include "app/arguments.h"
#include "app/host_limits.h"
#include "app/word_reader.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

Samples ReadSamples(std::FILE* in) {
    Samples result;
    WordReader words(in);
    // The loop ends when NextSample returns nothing; any error it reports is already in
    // result.error.
    while (const auto sample = words.NextSample(result.error)) {
        // The limit is checked before each push, so the refusal comes at the first sample beyond
        // kMaxSpectrumSamples.
        if (static_cast<long long>(result.values.size()) == kMaxSpectrumSamples) {
            result.error = "too many samples (at most " + text::FormatInt(kMaxSpectrumSamples) + ")";
            return result;
        }
        result.values.push_back(*sample);
    }
    return result;
}

std::string Number(double value) { return text::FormatGeneral(value, 9); }

}  // namespace

Samples ReadSampleFile(const std::string& path) {
    if (path == "-") return ReadSamples(stdin);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return {{}, "cannot open " + Shown(path)};
    Samples samples = ReadSamples(file);
    std::fclose(file);
    return samples;
}

std::string SpectrumInputProblem(std::size_t count, float rate, double rateAsGiven) {
    const std::string samples = text::FormatInt(static_cast<long long>(count));
    if (static_cast<long long>(count) < kMinSpectrumSamples)
        return "need at least " + text::FormatInt(kMinSpectrumSamples) + " samples (got " + samples + ")";
    // The negated test also refuses a NaN product. For example, 3 samples at 0.2 Hz gives 0.6,
    // which is refused.
    if (!(static_cast<double>(count) * rate >= 1.0))
        return "samples times rate must be at least 1 (" + samples + " samples at " + Number(rateAsGiven) + " Hz)";
    // stretched becomes the smallest power of two not below count: 1000 samples give 1024, and
    // 1024 stays 1024.
    std::size_t stretched = 1;
    while (stretched < count) stretched *= 2;
    // Stretching scales the rate by stretched / count. For 1000 samples at rate r, the stretched
    // rate is 1.024 r, and it must stay within kMaxRate.
    if (!(static_cast<double>(stretched) / static_cast<double>(count) * rate <= kMaxRate))
        return "the rate after stretching " + samples + " samples to " +
               text::FormatInt(static_cast<long long>(stretched)) + " would pass the largest float (" +
               Number(kMaxRate) + " Hz)";
    return {};
}

}  // namespace filters::app
