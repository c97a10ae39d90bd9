// The sample readers of the filters host, through its commands. The input is a sample file; a
// sample is a word (white space between words) that is one plain number and finite as a float.
// - "filters run" (text) must refuse any other word and otherwise write exactly what a filter set
//   up as the settings say makes of the samples; it may also refuse a word of
//   WordReader::kMaxWordBytes bytes or more;
// - "filters run --format f32" must refuse a stream that ends inside a sample or holds a sample
//   that is not finite, and otherwise write what the filter makes of the raw floats;
// - "filters spectrum" must refuse any other word and fewer than 4 samples, and otherwise print
//   what it prints for the same samples written one per line.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/commands.h"
#include "app/word_reader.h"
#include "app/filter_handle.h"
#include "manager/filter_factory.h"
#include "platform/cp1251.h"
#include "platform/number_text.h"
#include "support/fuzz_support.h"
#include "support/number_grammar.h"

namespace {

using filters::app::FilterHandle;
using filters::fuzz::Broken;
using filters::fuzz::Printable;
using filters::fuzz::ScratchPath;
namespace text = filters::text;

constexpr int kExitOk = 0;
constexpr int kExitRejected = 2;
constexpr std::size_t kLongWord = filters::app::WordReader::kMaxWordBytes;
constexpr const char* kBlock = "7";  // odd, so blocks split the input unevenly

// A second-order Butterworth low-pass at 1 kHz, current; the other kinds complete but idle, the
// FIR kind without bands (every command of the host loads the file, and the tables cost most).
constexpr const char* kSettings =
    "[Фильтр Баттерворта]\r\nЧастота дискретизации=1000\r\nЧастота среза=125.5\r\nПорядок=2\r\n"
    "Затухание=3\r\n[Фильтр Чебышева]\r\nЧастота дискретизации=1000\r\nЧастота среза=300\r\n"
    "Порядок=3\r\nКолебание=0.5\r\n[Фильтр с симметричной КИХ]\r\nЧастота дискретизации=1000\r\n"
    "Число отсчетов ИХ=33\r\nЧисло полос=0\r\nМетод аппроксимации=0\r\nТип окна=0\r\nАльфа=0\r\n"
    "Бета=0\r\nКоличество частот=0\r\nКоличество АЧХ=0\r\nКоличество весов=0\r\n"
    "[Диспетчер фильтров]\r\nТекущий фильтр=0\r\nЧастота дискритизации=1000\r\n";

std::string SettingsPath() { return ScratchPath("settings.ini"); }

// What a fresh filter set up as the settings say makes of the samples. Set up by parameters, which
// is much cheaper than a load; LLVMFuzzerInitialize checks that both filter alike.
std::vector<float> Filtered(const std::vector<float>& samples) {
    FilterHandle filter(CFilterFactory::NewFilter());
    std::vector<float> out;
    if (!filter || !filter->SetIIRFilter(1000.0f, 125.5f, 2, 3.0f, 0) || !filter->Filter(samples, out))
        Broken("the reference filter", "the Butterworth parameters were refused");
    return out;
}

void CheckReferenceFilter() {
    const std::vector<float> probe = {1.0f, 0.0f, -0.5f, 0.25f, 3.0f, 0.0f, 0.0f, 1e-3f};
    FilterHandle loaded(CFilterFactory::NewFilter());
    std::vector<float> out;
    if (!loaded || !loaded->LoadSettings(SettingsPath()) || !loaded->Filter(probe, out) ||
        std::memcmp(out.data(), Filtered(probe).data(), out.size() * sizeof(float)) != 0)
        Broken("the reference filter", "the settings file and the parameters give different filters");
}

// Runs a command of the host with the words given; its standard output goes to outPath when one
// is named.
int Host(int (*command)(int, char**), std::initializer_list<std::string> words, const std::string& outPath = {}) {
    std::vector<std::string> storage(words);
    std::vector<char*> argv;
    for (std::string& word : storage) argv.push_back(word.data());
    argv.push_back(nullptr);
    int saved = -1;
    if (!outPath.empty()) {
        std::fflush(stdout);
        saved = ::dup(STDOUT_FILENO);
        const int fd = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        if (saved < 0 || fd < 0) Broken("capturing standard output", outPath);
        ::dup2(fd, STDOUT_FILENO);
        ::close(fd);
    }
    const int code = command(static_cast<int>(storage.size()), argv.data());
    if (saved >= 0) {
        std::fflush(stdout);
        ::dup2(saved, STDOUT_FILENO);
        ::close(saved);
    }
    return code;
}

bool SameSamples(const std::vector<float>& a, const std::vector<float>& b, std::size_t& firstDifference) {
    for (firstDifference = 0; firstDifference < a.size() && firstDifference < b.size(); ++firstDifference) {
        const float x = a[firstDifference], y = b[firstDifference];
        const bool same = (std::isnan(x) && std::isnan(y)) || std::memcmp(&x, &y, sizeof x) == 0;
        if (!same) return false;
    }
    return a.size() == b.size();
}

std::string SampleAt(const std::vector<float>& v, std::size_t i) {
    return i < v.size() ? text::FormatGeneral(v[i], 9) : "(none)";
}

// ---- The samples of a text ------------------------------------------------------------------------

struct TextSamples {
    bool accepted = true;
    std::size_t longestWord = 0;
    std::string badWord;  // the first word refused
    std::vector<float> values;
};

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

TextSamples ReadWords(std::string_view input) {
    TextSamples result;
    std::size_t i = 0;
    while (i < input.size()) {
        if (IsSpace(input[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < input.size() && !IsSpace(input[end])) ++end;
        const std::string_view word = input.substr(i, end - i);
        i = end;
        result.longestWord = std::max(result.longestWord, word.size());
        const auto value = filters::fuzz::IsPlainDecimal(word) ? text::ParseDouble(word) : std::nullopt;
        if (!value || !std::isfinite(static_cast<float>(*value))) {
            if (result.accepted) result.badWord = std::string(word);
            result.accepted = false;
            continue;  // the longest word still counts
        }
        result.values.push_back(static_cast<float>(*value));
    }
    return result;
}

// ---- filters run, text ---------------------------------------------------------------------------

std::vector<float> ReadOutputLines(const std::string& path) {
    std::vector<float> values;
    const std::string out = filters::fuzz::ReadWholeFile(path).value_or("");
    std::size_t pos = 0;
    while (pos < out.size()) {
        const std::size_t end = std::min(out.find('\n', pos), out.size());
        const auto value = text::ParseDouble(std::string_view(out).substr(pos, end - pos));
        if (!value) Broken("run writes one number per line", "\"" + Printable(out.substr(pos, end - pos)) + "\"");
        values.push_back(static_cast<float>(*value));
        pos = end + 1;
    }
    return values;
}

void CheckRunText(std::string_view input, const std::string& in) {
    const std::string out = ScratchPath("run.out");
    const int code = Host(filters::app::RunCommand, {"--settings", SettingsPath(), "--block", kBlock, in, out});
    const TextSamples expected = ReadWords(input);
    if (!expected.accepted) {
        if (code != kExitRejected)
            Broken("run refuses a word that is not one finite number",
                   "\"" + Printable(expected.badWord) + "\" gave exit " + std::to_string(code));
        return;
    }
    if (code == kExitRejected && expected.longestWord >= kLongWord) return;
    if (code != kExitOk)
        Broken("run reads every word that is a finite number",
               "exit " + std::to_string(code) + " for " + std::to_string(expected.values.size()) + " samples");
    const std::vector<float> want = Filtered(expected.values);
    const std::vector<float> got = ReadOutputLines(out);
    std::size_t at = 0;
    if (!SameSamples(want, got, at))
        Broken("run never changes a number",
               std::to_string(got.size()) + " outputs for " + std::to_string(want.size()) + " samples; output " +
                   std::to_string(at) + " is " + SampleAt(got, at) + ", the samples give " + SampleAt(want, at) +
                   (at < expected.values.size() ? " (sample " + SampleAt(expected.values, at) + ")" : ""));
}

// ---- filters run, f32 -------------------------------------------------------------------------------

void CheckRunF32(std::string_view input, const std::string& in) {
    const std::string out = ScratchPath("run.f32");
    const int code =
        Host(filters::app::RunCommand, {"--settings", SettingsPath(), "--block", kBlock, "--format", "f32", in, out});
    if (input.size() % sizeof(float) != 0) {
        if (code != kExitRejected)
            Broken("run refuses an f32 stream that ends inside a sample", "exit " + std::to_string(code));
        return;
    }
    std::vector<float> samples(input.size() / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), input.data(), input.size());
    if (!std::all_of(samples.begin(), samples.end(), [](float v) { return std::isfinite(v); })) {
        if (code != kExitRejected) Broken("run refuses an f32 sample that is not finite", "exit " + std::to_string(code));
        return;
    }
    if (code != kExitOk) Broken("run reads every whole f32 stream of finite samples", "exit " + std::to_string(code));
    const std::vector<float> want = Filtered(samples);
    const std::string bytes = filters::fuzz::ReadWholeFile(out).value_or("");
    std::vector<float> got(bytes.size() / sizeof(float));
    if (!got.empty()) std::memcpy(got.data(), bytes.data(), got.size() * sizeof(float));
    std::size_t at = 0;
    if (bytes.size() % sizeof(float) != 0 || !SameSamples(want, got, at))
        Broken("run in f32 writes what the filter makes of the samples",
               std::to_string(bytes.size()) + " bytes out; output " + std::to_string(at) + " is " +
                   SampleAt(got, at) + ", expected " + SampleAt(want, at));
}

// ---- filters spectrum ------------------------------------------------------------------------------

void CheckSpectrum(std::string_view input, const std::string& in) {
    const std::string out = ScratchPath("spectrum.out");
    const int code = Host(filters::app::SpectrumCommand, {"--rate", "1000", in}, out);
    const TextSamples expected = ReadWords(input);
    if (!expected.accepted || expected.values.size() < 4) {
        if (code != kExitRejected)
            Broken("spectrum refuses a word that is not one finite number, and fewer than 4 samples",
                   "exit " + std::to_string(code) + " with " + std::to_string(expected.values.size()) +
                       " samples, first bad word \"" + Printable(expected.badWord) + "\"");
        return;
    }
    if (code == kExitRejected && expected.longestWord >= kLongWord) return;
    std::string canonical;
    for (const float v : expected.values) canonical += text::FormatGeneral(v, 9) + "\n";
    const std::string canonicalIn = ScratchPath("spectrum.canonical");
    const std::string canonicalOut = ScratchPath("spectrum.canonical.out");
    filters::fuzz::WriteWholeFile(canonicalIn, canonical);
    const int canonicalCode = Host(filters::app::SpectrumCommand, {"--rate", "1000", canonicalIn}, canonicalOut);
    const std::string got = filters::fuzz::ReadWholeFile(out).value_or("");
    const std::string want = filters::fuzz::ReadWholeFile(canonicalOut).value_or("");
    if (code != canonicalCode || got != want)
        Broken("spectrum reads the samples as they are written one per line",
               "exit " + std::to_string(code) + " against " + std::to_string(canonicalCode) + "; output \"" +
                   Printable(got, 120) + "\" against \"" + Printable(want, 120) + "\"");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    filters::fuzz::KeepReportChannel();
    if (!filters::fuzz::WriteWholeFile(SettingsPath(), text::Utf8ToCp1251(kSettings)))
        Broken("scratch file", SettingsPath());
    CheckReferenceFilter();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string in = ScratchPath("samples");
    if (!filters::fuzz::WriteWholeFile(in, input)) Broken("scratch file", in);
    CheckRunText(input, in);
    CheckRunF32(input, in);
    CheckSpectrum(input, in);
    return 0;
}
