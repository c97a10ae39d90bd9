// filters run: streams samples through a filter configured in a settings file.
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/filter_handle.h"
#include "app/help_texts.h"
#include "app/host_limits.h"
#include "app/settings_file.h"
#include "app/word_reader.h"
#include "manager/filter_set.h"
#include "platform/atomic_file.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file != stdin) std::fclose(file);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// f32 streams are little-endian: on a big-endian machine each sample's bytes are reversed (both
// ways, as the swap undoes itself); elsewhere nothing is done.
void SwapIfBigEndian(std::vector<float>& samples) {
    if constexpr (std::endian::native == std::endian::big) {
        for (float& v : samples) v = std::bit_cast<float>(__builtin_bswap32(std::bit_cast<std::uint32_t>(v)));
    }
}

// Reads up to count samples; false with error set when the input holds something else. A sample
// that is not finite would leave the filter's state NaN for good, so it is refused by number.
class SampleReader {
public:
    SampleReader(std::FILE* in, bool binary) : m_in(in), m_binary(binary), m_words(in) {}

    bool Read(std::size_t count, std::vector<float>& block, std::string& error) {
        block.clear();
        return m_binary ? ReadBinary(count, block, error) : ReadText(count, block, error);
    }
    bool AtEnd() const { return m_end; }

private:
    bool ReadBinary(std::size_t count, std::vector<float>& block, std::string& error) {
        // Read bytes, not floats: fread would drop a trailing fragment of a float unseen.
        block.resize(count);
        const std::size_t bytes = std::fread(block.data(), 1, count * sizeof(float), m_in);
        block.resize(bytes / sizeof(float));
        if (bytes < count * sizeof(float)) {
            m_end = true;
            if (std::ferror(m_in)) {
                error = "cannot read the input";
                return false;
            }
            if (bytes % sizeof(float) != 0) {
                error = "the f32 input ends inside a sample";
                return false;
            }
        }
        SwapIfBigEndian(block);
        for (std::size_t i = 0; i < block.size(); ++i) {
            if (!std::isfinite(block[i])) {
                error = "sample " + text::FormatInt(m_samples + static_cast<long long>(i) + 1) + " is not finite";
                return false;
            }
        }
        m_samples += static_cast<long long>(block.size());
        return true;
    }

    bool ReadText(std::size_t count, std::vector<float>& block, std::string& error) {
        while (block.size() < count) {
            const auto sample = m_words.NextSample(error);
            if (!sample) {
                m_end = true;
                return error.empty();
            }
            block.push_back(*sample);
        }
        return true;
    }

    std::FILE* m_in;
    bool m_binary;
    WordReader m_words;
    bool m_end = false;
    long long m_samples = 0;  // f32 samples read before this block
};

// Where the filtered samples go: standard output as they come, or a file that appears whole at
// the end (through a temporary file beside it), so a refused or failed run leaves no partial
// output and an older output as it was.
class SampleWriter {
public:
    explicit SampleWriter(const std::optional<std::string>& path) {
        if (path) m_file = std::make_unique<files::ReplacementFile>(*path);
    }
    bool Ok() const { return !m_file || m_file->Ok(); }

    // In f32 the block's bytes are put in file order in place (the next block is filtered into it
    // afresh), so no block is copied.
    bool Write(std::vector<float>& block, bool binary) {
        if (binary) {
            SwapIfBigEndian(block);
            return Put({reinterpret_cast<const char*>(block.data()), block.size() * sizeof(float)});
        }
        m_text.clear();
        for (const float v : block) {
            m_text += text::FormatGeneral(v, 9);
            m_text += '\n';
        }
        return Put(m_text);
    }

    bool Finish() {
        if (m_file) return m_file->Commit();
        return std::fflush(stdout) == 0 && !std::ferror(stdout);
    }

private:
    bool Put(std::string_view bytes) {
        if (m_file) return m_file->Write(bytes);
        return std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    }

    std::unique_ptr<files::ReplacementFile> m_file;
    std::string m_text;
};

// The file behind a path or an open stream, to tell when two names are one file.
struct FileId {
    dev_t device = 0;
    ino_t inode = 0;
    bool operator==(const FileId&) const = default;
};
std::optional<FileId> IdOf(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}
std::optional<FileId> IdOf(std::FILE* stream) {
    struct stat st {};
    if (fstat(fileno(stream), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

// Writing the output over the input (through a link or not) would destroy the input before it is
// read, and over the settings file would lose the configuration: named and refused.
std::string SameFileProblem(const std::string& settings, std::FILE* in, const std::optional<std::string>& out) {
    const std::optional<FileId> input = IdOf(in);
    const std::optional<FileId> output = out ? IdOf(*out) : IdOf(stdout);
    const std::string name = out ? "the output " + Shown(*out) : std::string("standard output");
    if (!output) return {};
    if (input && *input == *output) return name + " is the input file";
    if (IdOf(settings) == output) return name + " is the settings file";
    return {};
}

}  // namespace

int RunCommand(int argc, char** argv) {
    if (PrintHelpIfAsked(argc, argv, kRunHelp)) return kExitOk;
    Arguments args;
    if (!args.Parse(argc, argv)) return Fail(kExitUsage, args.Error() + "\n" + kRunUsage);
    OptionReader options(args);
    const auto settings = options.Text("settings");
    const auto rate = options.Positive("rate", kMaxRate, " Hz");
    const auto blockSize = options.Int("block", 1, kMaxBlock);
    const std::string format = options.Text("format").value_or("text");
    if (options.Failed()) return options.Code();
    if (!settings || !args.Unused().empty() || args.Positional().size() > 2)
        return Fail(kExitUsage, kRunUsage);
    if (format != "text" && format != "f32")
        return Fail(kExitUsage, "--format must be text or f32 (got " + Shown(format) + ")");
    const long long block = blockSize.value_or(4096);
    const bool binary = format == "f32";

    std::string error;
    FilterHandle filter = OpenSettings(*settings, MissingFile::kRefuse, error);
    if (!filter) return Fail(kExitRejected, error);
    if (rate && !filter->SetSampleRate(static_cast<float>(*rate)))
        return Fail(kExitRejected, "--rate " + Num(*rate) + " was refused by the filter");
    std::vector<float> probe;
    if (!filter->Filter({}, probe)) {
        CFilterSet set;
        const SettingsCheck check = LoadSettingsFile(*settings, set);
        return Fail(kExitRejected, check.state != SettingsState::kLoadable
                                       ? check.problem
                                       : "the settings file " + Shown(*settings) + " holds no designed current filter");
    }

    const auto& positional = args.Positional();
    const bool fromFile = !positional.empty() && positional[0] != "-";
    File in(fromFile ? std::fopen(positional[0].c_str(), "rb") : stdin);
    if (!in) return Fail(kExitRejected, "cannot open the input " + Shown(positional[0]));
    std::optional<std::string> outPath;
    if (positional.size() == 2 && positional[1] != "-") outPath = positional[1];
    if (const std::string problem = SameFileProblem(*settings, in.get(), outPath); !problem.empty())
        return Fail(kExitRejected, problem);
    // An existing output is replaced by renaming, which its own permissions would not stop: a
    // file the user may not write is refused as opening it for writing would be.
    if (outPath && access(outPath->c_str(), F_OK) == 0 && access(outPath->c_str(), W_OK) != 0)
        return Fail(kExitRejected, "cannot write the output " + Shown(*outPath));
    SampleWriter out(outPath);
    if (!out.Ok()) return Fail(kExitRejected, "cannot create the output " + Shown(*outPath));

    const std::string cannotWrite =
        outPath ? "cannot write the output " + Shown(*outPath) : std::string("cannot write to standard output");
    SampleReader reader(in.get(), binary);
    std::vector<float> samples, filtered;
    while (!reader.AtEnd()) {
        if (!reader.Read(static_cast<std::size_t>(block), samples, error)) return Fail(kExitRejected, error);
        if (samples.empty()) break;
        if (!filter->Filter(samples, filtered)) return Fail(kExitRejected, "the filter refused a block");
        if (!out.Write(filtered, binary)) return Fail(kExitRejected, cannotWrite);
    }
    if (!out.Finish()) return Fail(kExitRejected, cannotWrite);
    return kExitOk;
}

}  // namespace filters::app
