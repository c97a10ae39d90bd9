/*
 * Gives the fuzz targets a scratch folder of their own, whole-file reads and writes, escaping of
 * bytes for reports, and the abort on a broken invariant. The folder is made lazily: the first
 * ScratchPath call builds TheScratch's static Scratch and records it in g_scratch, so that Broken
 * can delete it before std::abort, which runs no destructors. Broken writes to g_reportFd, which
 * is standard error until KeepReportChannel replaces it with a duplicate that it also hands to the
 * sanitizers.
 */
#include "support/fuzz_support.h"

#include <sanitizer/common_interface_defs.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace filters::fuzz {
namespace {

// Descriptor that Broken writes to; after KeepReportChannel it is a duplicate, so closing or
// redirecting descriptor 2 later does not silence reports.
int g_reportFd = STDERR_FILENO;

// Null or empty counts as unusable, so an unset TMPDIR falls through; write and search permission
// are both needed to create a folder inside.
bool IsWritableDir(const char* path) {
    return path != nullptr && *path != '\0' && ::access(path, W_OK | X_OK) == 0;
}

// The rest of a scratch folder's name is the process id, which RemoveOrphanedScratch parses back.
constexpr std::string_view kScratchPrefix = "filters-fuzz-";

// Scratch folders of fuzzer processes that are gone: libFuzzer ends many runs (timeouts, crashes,
// the jobs of -fork) without running destructors.
void RemoveOrphanedScratch(const std::filesystem::path& base) {
    std::error_code ignored;
    // The error_code overload makes an unreadable base an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(base, ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(kScratchPrefix, 0) != 0) continue;
        // strtol stops at the first non-digit; a name like "filters-fuzz-x" gives 0 and is skipped
        // by the pid > 0 test.
        const long pid = std::strtol(name.c_str() + kScratchPrefix.size(), nullptr, 10);
        // Signal 0 only checks that the process exists; just ESRCH removes the folder, so a live
        // process of another user (EPERM) keeps its own, e.g. a folder ending in 4242 goes once
        // process 4242 has ended.
        if (pid > 0 && ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            std::filesystem::remove_all(entry.path(), ignored);
    }
}

// The scratch folder of this process, named by its id, removed with everything in it when the
// process exits or reports.
class Scratch {
public:
    // The base is TMPDIR, else /dev/shm, else /tmp, which is taken without a check; if no folder
    // can be made m_path stays empty and TheScratch reports it.
    Scratch() {
        const char* base = std::getenv("TMPDIR");
        if (!IsWritableDir(base)) base = IsWritableDir("/dev/shm") ? "/dev/shm" : "/tmp";
        RemoveOrphanedScratch(base);
        std::error_code ignored;
        const std::filesystem::path path =
            std::filesystem::path(base) / (std::string(kScratchPrefix) + std::to_string(::getpid()));
        std::filesystem::remove_all(path, ignored);  // left by an earlier process of the same id
        // The same path was removed just before, so false here means it could not be created.
        if (std::filesystem::create_directory(path, ignored)) m_path = path.string();
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    ~Scratch() { Remove(); }

    const std::string& Path() const { return m_path; }
    // Const because it only deletes files; called both by the destructor at normal exit and by
    // Broken, and a no-op while m_path is empty.
    void Remove() const {
        std::error_code ignored;
        if (!m_path.empty()) std::filesystem::remove_all(m_path, ignored);
    }

private:
    std::string m_path;
};

// Stays null until a scratch folder exists, so a Broken before that deletes nothing.
const Scratch* g_scratch = nullptr;  // once made, for Broken to remove

// The static is built once, on the first call; when it has no path every call goes to Broken, and
// g_scratch is never set.
const Scratch& TheScratch() {
    static const Scratch scratch;
    if (scratch.Path().empty()) Broken("scratch folder", "cannot make one");
    g_scratch = &scratch;
    return scratch;
}

}  // namespace

// If dup fails, reports keep going to standard error itself; the sanitizer API takes the
// descriptor cast to a pointer.
void KeepReportChannel() {
    const int fd = ::dup(STDERR_FILENO);
    if (fd < 0) return;
    g_reportFd = fd;
    __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<std::intptr_t>(fd)));
}

std::string ScratchPath(std::string_view name) { return TheScratch().Path() + "/" + std::string(name); }

// close flushes, so the stream's state afterwards also covers a failed flush; an existing file is
// truncated.
bool WriteWholeFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return static_cast<bool>(out);
}

// Null when the file cannot be opened or a read fails; an empty file gives an empty string.
std::optional<std::string> ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

void RemoveFile(const std::string& path) { std::remove(path.c_str()); }

// Length of the well-formed UTF-8 sequence of two to four bytes at the start of s, or 0.
std::size_t Utf8SequenceLength(std::string_view s) {
    // F0..F4 lead four bytes, E0..EF three, C2..DF two; ASCII, continuation bytes, C0, C1 and F5
    // and above give 0. s must not be empty. "C3 A9" gives 2, "C3 41" gives 0, since 0x41 & 0xC0
    // is 0x40.
    const auto lead = static_cast<unsigned char>(s[0]);
    const std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (length == 0 || s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return 0;
    }
    return length;
}

// The limit is tested before each unit, so output may pass it by one escape or sequence before
// "..." is added: limit 2 on "abc" gives "ab...".
std::string Printable(std::string_view bytes, std::size_t limit) {
    std::string out;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (out.size() >= limit) {
            out += "...";
            break;
        }
        const char c = bytes[i];
        const auto b = static_cast<unsigned char>(c);
        // A whole UTF-8 sequence is copied and i moves to its last byte; a lone byte of 0x80 or
        // above gets a hex escape.
        if (const std::size_t length = b >= 0x80 ? Utf8SequenceLength(bytes.substr(i)) : 0; length > 0) {
            out.append(bytes.substr(i, length));
            i += length - 1;
        } else if (b == '\\' || b == '"') {
            out += '\\';
            out += c;
        } else if (b >= 0x20 && b < 0x7F) {
            out += c;
        } else if (b == '\n') {
            out += "\\n";
        } else if (b == '\r') {
            out += "\\r";
        } else if (b == '\t') {
            out += "\\t";
        } else {
            // Five bytes: backslash, x, two hex digits and the terminator.
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", b);
            out += hex;
        }
    }
    return out;
}

void Broken(std::string_view invariant, std::string_view detail) {
    const std::string text = "\n== broken invariant: " + std::string(invariant) + "\n   " +
                             std::string(detail) + "\n";
    std::size_t done = 0;
    // write may write part of the text; the loop goes on from where it stopped and gives up on an
    // error or a zero count.
    while (done < text.size()) {
        const ssize_t n = ::write(g_reportFd, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // The scratch folder is removed here because abort skips static destructors; libFuzzer takes
    // the abort as a crash and keeps the input.
    if (g_scratch != nullptr) g_scratch->Remove();
    std::abort();
}

}  // namespace filters::fuzz
