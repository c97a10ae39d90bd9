// filters run: streams samples through a filter configured in a settings file.
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/arguments.h"
#include "app/commands.h"
#include "app/filter_handle.h"
#include "app/settings_file.h"
#include "platform/number_text.h"

namespace filters::app {
namespace {

constexpr const char* kUsage =
    "usage: filters run --settings FILE [--rate FS] [--block N] [--format text|f32] [IN [OUT]]";
constexpr long long kMaxBlock = 1 << 24;

struct FileCloser {
    void operator()(std::FILE* file) const {
        if (file != stdin && file != stdout) std::fclose(file);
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

// Reads up to count samples; false with error set when the input holds something else.
class SampleReader {
public:
    SampleReader(std::FILE* in, bool binary) : m_in(in), m_binary(binary) {}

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
        return true;
    }

    bool ReadText(std::size_t count, std::vector<float>& block, std::string& error) {
        std::string line;
        while (block.size() < count) {
            if (!NextLine(line)) {
                m_end = true;
                if (!std::ferror(m_in)) return true;
                error = "cannot read the input";
                return false;
            }
            ++m_line;
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank line
            const auto value = text::ParseDouble(line);
            if (!value) {
                error = "line " + std::to_string(m_line) + " is not a number: \"" + line + "\"";
                return false;
            }
            block.push_back(static_cast<float>(*value));
        }
        return true;
    }

    bool NextLine(std::string& line) {
        line.clear();
        int c = 0;
        while ((c = std::fgetc(m_in)) != EOF && c != '\n') {
            if (line.size() < 4096) line.push_back(static_cast<char>(c));  // a sample is short
        }
        return c != EOF || !line.empty();
    }

    std::FILE* m_in;
    bool m_binary;
    bool m_end = false;
    long long m_line = 0;
};

// Writes a filtered block; in f32 the block's bytes are put in file order in place (the next
// block is filtered into it afresh), so no block is copied.
bool WriteBlock(std::FILE* out, std::vector<float>& block, bool binary) {
    if (binary) {
        SwapIfBigEndian(block);
        return std::fwrite(block.data(), sizeof(float), block.size(), out) == block.size();
    }
    std::string text;
    text.reserve(block.size() * 16);
    for (const float v : block) {
        text += text::FormatGeneral(v, 9);
        text += '\n';
    }
    return std::fwrite(text.data(), 1, text.size(), out) == text.size();
}

}  // namespace

int RunCommand(int argc, char** argv) {
    if (PrintHelpIfAsked(argc, argv, kUsage)) return kExitOk;
    Arguments args;
    if (!args.Parse(argc, argv)) return Fail(kExitUsage, args.Error() + "\n" + kUsage);
    bool bad = false;
    const auto settings = args.Take("settings");
    const auto rate = TakeDouble(args, "rate", bad);
    const auto blockSize = TakeInt(args, "block", bad);
    const std::string format = args.Take("format").value_or("text");
    if (bad) return kExitUsage;
    if (!settings || !args.Unused().empty() || args.Positional().size() > 2)
        return Fail(kExitUsage, kUsage);
    if (format != "text" && format != "f32")
        return Fail(kExitUsage, "--format must be text or f32 (got \"" + format + "\")");
    const long long block = blockSize.value_or(4096);
    if (block < 1 || block > kMaxBlock)
        return Fail(kExitUsage, "--block must be 1 to " + std::to_string(kMaxBlock) +
                                    " (got " + std::to_string(block) + ")");
    const bool binary = format == "f32";

    std::string error;
    FilterHandle filter = OpenSettings(*settings, MissingFile::kRefuse, error);
    if (!filter) return Fail(kExitRejected, error);
    if (rate && !filter->SetSampleRate(static_cast<float>(*rate)))
        return Fail(kExitRejected, "--rate must be a number above 0 (got " + text::FormatGeneral(*rate, 10) + ")");
    std::vector<float> probe;
    if (!filter->Filter({}, probe))
        return Fail(kExitRejected, "the settings file \"" + *settings + "\" holds no designed current filter");

    const auto& positional = args.Positional();
    File in(positional.empty() || positional[0] == "-" ? stdin
                                                       : std::fopen(positional[0].c_str(), "rb"));
    if (!in) return Fail(kExitRejected, "cannot open the input \"" + positional[0] + "\"");
    File out(positional.size() < 2 || positional[1] == "-" ? stdout
                                                           : std::fopen(positional[1].c_str(), "wb"));
    if (!out) return Fail(kExitRejected, "cannot create the output \"" + positional[1] + "\"");

    SampleReader reader(in.get(), binary);
    std::vector<float> samples, filtered;
    while (!reader.AtEnd()) {
        if (!reader.Read(static_cast<std::size_t>(block), samples, error)) return Fail(kExitRejected, error);
        if (samples.empty()) break;
        if (!filter->Filter(samples, filtered)) return Fail(kExitRejected, "the filter refused a block");
        if (!WriteBlock(out.get(), filtered, binary)) return Fail(kExitRejected, "cannot write the output");
    }
    if (std::fflush(out.get()) != 0) return Fail(kExitRejected, "cannot write the output");
    return kExitOk;
}

}  // namespace filters::app
