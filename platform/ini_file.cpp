#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "platform/atomic_file.h"
#include "platform/cp1251.h"
#include "platform/ini_document.h"

namespace filters::ini {
namespace {

// ---- The file on disk --------------------------------------------------------------------------

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int Get() const { return m_fd; }

private:
    int m_fd;
};

// The whole regular file (a symbolic link followed), refusing anything above kMaxFileBytes.
ReadOutcome ReadRegularFile(const std::string& path, std::string& bytes) {
    bytes.clear();
    // O_NONBLOCK: opening a FIFO must not hang; it is refused below as not a regular file.
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (fd.Get() < 0) return errno == ENOENT ? ReadOutcome::kMissing : ReadOutcome::kFailed;
    struct stat st {};
    if (::fstat(fd.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return ReadOutcome::kFailed;
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) > kMaxFileBytes)
        return ReadOutcome::kFailed;
    bytes.resize(static_cast<std::size_t>(st.st_size) + 1);  // one more shows a file that grew
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd.Get(), bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return ReadOutcome::kFailed;
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
        if (got > kMaxFileBytes) return ReadOutcome::kFailed;
        if (got == bytes.size()) bytes.resize(std::min(bytes.size() * 2, kMaxFileBytes + 1));
    }
    bytes.resize(got);
    return ReadOutcome::kRead;
}

// Text of the file for reading: empty when missing or unreadable.
std::string ReadForLookup(const std::string& path) {
    std::string bytes;
    if (ReadWholeFile(path, bytes) != ReadOutcome::kRead) bytes.clear();
    return bytes;
}

}  // namespace

ReadOutcome ReadWholeFile(const std::string& path, std::string& bytes) {
    try {
        const ReadOutcome outcome = ReadRegularFile(path, bytes);
        if (outcome != ReadOutcome::kRead) bytes.clear();
        return outcome;
    } catch (const std::bad_alloc&) {
        bytes.clear();
        return ReadOutcome::kFailed;
    }
}

bool ReadSectionIn(std::string_view bytes, std::string_view section, std::size_t maxChars,
                   std::vector<std::string>& lines) {
    lines.clear();
    try {
        const IniDocument document(bytes);
        // Room for the lines and their terminators, less the final terminator.
        std::size_t room = maxChars > 0 ? maxChars - 1 : 0;
        for (std::string& line : document.SectionLines(text::Utf8ToCp1251(section))) {
            if (room <= 1) break;
            if (line.size() + 1 > room) line.resize(room - 1);
            room -= line.size() + 1;
            lines.push_back(text::Cp1251ToUtf8(line));
        }
        return true;
    } catch (const std::bad_alloc&) {
        lines.clear();
        return false;
    }
}

bool ReadSection(const std::string& path, std::string_view section, std::size_t maxChars,
                 std::vector<std::string>& lines) {
    lines.clear();
    try {
        return ReadSectionIn(ReadForLookup(path), section, maxChars, lines);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

std::optional<std::string> ReadValueIn(std::string_view bytes, std::string_view section,
                                       std::string_view key, std::size_t maxChars) {
    try {
        const std::optional<std::string> value =
            IniDocument(bytes).Value(text::Utf8ToCp1251(section), text::Utf8ToCp1251(key));
        if (!value) return std::nullopt;
        return text::Cp1251ToUtf8(std::string_view(*value).substr(0, maxChars));
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

std::optional<std::string> ReadValue(const std::string& path, std::string_view section,
                                     std::string_view key, std::size_t maxChars) {
    try {
        return ReadValueIn(ReadForLookup(path), section, key, maxChars);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

bool EditValue(std::string& bytes, std::string_view section, std::string_view key, std::string_view value) {
    try {
        IniDocument document(bytes);
        bool changed = false;
        if (!document.Set(text::Utf8ToCp1251(section), text::Utf8ToCp1251(key), text::Utf8ToCp1251(value),
                          kMaxFileBytes, changed))
            return false;
        if (changed) bytes = document.Bytes();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool MayWrite(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

bool WriteValue(const std::string& path, std::string_view section, std::string_view key,
                std::string_view value) {
    try {
        std::string bytes;
        const ReadOutcome outcome = ReadWholeFile(path, bytes);
        if (outcome == ReadOutcome::kFailed) return false;
        // A file we may not write to stays as it is, although its directory would let us replace it.
        if (outcome == ReadOutcome::kRead && !MayWrite(path)) return false;
        if (!EditValue(bytes, section, key, value)) return false;
        return files::ReplaceFileContents(path, bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

bool ClearReadOnly(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if ((st.st_mode & S_IWUSR) != 0) return true;
    return ::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool Flush(const std::string& /*path*/) {
    return true;  // every write has already synced the file and its directory entry
}

}  // namespace filters::ini
