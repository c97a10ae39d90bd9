#include "platform/ini_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

#include "platform/atomic_file.h"
#include "platform/cp1251.h"

namespace filters::ini {
namespace {

// ---- Text of the file, in Windows-1251 bytes ------------------------------------------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Lower-case partner of a Windows-1251 letter: ASCII, А-Я, Ё and the other Cyrillic capitals.
unsigned char FoldCase(unsigned char b) {
    if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 0x20);
    if (b >= 0xC0 && b <= 0xDF) return static_cast<unsigned char>(b + 0x20);
    switch (b) {
        case 0x80: return 0x90;  // Ђ ђ
        case 0x81: return 0x83;  // Ѓ ѓ
        case 0x8A: return 0x9A;  // Љ љ
        case 0x8C: return 0x9C;  // Њ њ
        case 0x8D: return 0x9D;  // Ќ ќ
        case 0x8E: return 0x9E;  // Ћ ћ
        case 0x8F: return 0x9F;  // Џ џ
        case 0xA1: return 0xA2;  // Ў ў
        case 0xA3: return 0xBC;  // Ј ј
        case 0xA5: return 0xB4;  // Ґ ґ
        case 0xA8: return 0xB8;  // Ё ё
        case 0xAA: return 0xBA;  // Є є
        case 0xAF: return 0xBF;  // Ї ї
        case 0xB2: return 0xB3;  // І і
        case 0xBD: return 0xBE;  // Ѕ ѕ
        default: return b;
    }
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(static_cast<unsigned char>(a[i])) != FoldCase(static_cast<unsigned char>(b[i])))
            return false;
    }
    return true;
}

// One line of the file: bytes [begin, end) are its text, [end, next) its terminator.
struct LineSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
    std::size_t next = 0;
};

LineSpan LineAt(std::string_view bytes, std::size_t pos) {
    LineSpan line;
    line.begin = pos;
    const char* const data = bytes.data();
    const char* p = data + pos;
    const char* const stop = data + bytes.size();
    while (p != stop && *p != '\n' && *p != '\r') ++p;
    pos = static_cast<std::size_t>(p - data);
    line.end = pos;
    if (pos < bytes.size()) {
        if (bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n') ++pos;
        ++pos;
    }
    line.next = pos;
    return line;
}

enum class LineKind { kBlank, kComment, kSection, kEntry };

struct ParsedLine {
    LineKind kind = LineKind::kBlank;
    std::string_view name;   // section name or key, trimmed
    std::string_view value;  // trimmed; entries only
    bool hasEquals = false;
};

ParsedLine ParseLine(std::string_view text) {
    text = text.substr(0, text.find('\0'));
    text = Trim(text);
    ParsedLine parsed;
    if (text.empty()) return parsed;
    if (text.front() == ';') {
        parsed.kind = LineKind::kComment;
    } else if (text.front() == '[') {
        parsed.kind = LineKind::kSection;
        text.remove_prefix(1);
        parsed.name = Trim(text.substr(0, text.find(']')));
    } else {
        parsed.kind = LineKind::kEntry;
        const std::size_t eq = text.find('=');
        parsed.hasEquals = eq != std::string_view::npos;
        parsed.name = Trim(text.substr(0, eq));
        if (parsed.hasEquals) parsed.value = Trim(text.substr(eq + 1));
    }
    return parsed;
}

// Lookups over the file's bytes, line by line, without copying them.
class IniText {
public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    explicit IniText(std::string_view bytes) : m_bytes(bytes) {}

    LineSpan Line(std::size_t pos) const { return LineAt(m_bytes, pos); }
    ParsedLine Parse(const LineSpan& line) const {
        return ParseLine(m_bytes.substr(line.begin, line.end - line.begin));
    }

    // Start of the header line of the first section named name, or npos.
    std::size_t FindSection(std::string_view name) const {
        for (LineSpan line = Line(0); line.begin < m_bytes.size(); line = Line(line.next)) {
            const ParsedLine parsed = Parse(line);
            if (parsed.kind == LineKind::kSection && EqualIgnoringCase(parsed.name, name)) return line.begin;
        }
        return npos;
    }

    // Start of the next section's header after the one at header, or the end of the file.
    std::size_t SectionEnd(std::size_t header) const {
        LineSpan line = Line(Line(header).next);
        while (line.begin < m_bytes.size() && Parse(line).kind != LineKind::kSection) line = Line(line.next);
        return line.begin;
    }

    // Start of the first "key=value" line named key among the lines in [first, last), or npos.
    std::size_t FindEntry(std::size_t first, std::size_t last, std::string_view key) const {
        for (LineSpan line = Line(first); line.begin < last; line = Line(line.next)) {
            const ParsedLine parsed = Parse(line);
            if (parsed.kind == LineKind::kEntry && parsed.hasEquals && EqualIgnoringCase(parsed.name, key))
                return line.begin;
        }
        return npos;
    }

    // The terminator of the first line that has one; CR LF for a file without any.
    std::string_view LineEnding() const {
        const std::size_t pos = m_bytes.find_first_of("\r\n");
        if (pos == std::string_view::npos) return "\r\n";
        const LineSpan terminator = Line(pos);  // an empty line at pos: just the terminator
        return m_bytes.substr(terminator.end, terminator.next - terminator.end);
    }

private:
    std::string_view m_bytes;
};

// The file's bytes with key set to value in section (all three already Windows-1251).
std::string EditedText(std::string_view bytes, std::string_view section, std::string_view key,
                       std::string_view value) {
    const IniText text(bytes);
    const std::string eol(text.LineEnding());
    const std::size_t header = text.FindSection(Trim(section));
    std::string out;
    out.reserve(bytes.size() + section.size() + key.size() + value.size() + 4 + 3 * eol.size());
    if (header == IniText::npos) {
        out.append(bytes);
        if (!out.empty() && out.back() != '\n' && out.back() != '\r') out += eol;
        out.append("[").append(section).append("]").append(eol);
        out.append(key).append("=").append(value).append(eol);
        return out;
    }
    const std::size_t last = text.SectionEnd(header);
    const std::size_t entry = text.FindEntry(text.Line(header).next, last, Trim(key));
    if (entry != IniText::npos) {
        const LineSpan line = text.Line(entry);
        out.append(bytes.substr(0, line.begin));
        out.append(text.Parse(line).name).append("=").append(value);
        out.append(bytes.substr(line.end));
        return out;
    }
    LineSpan after = text.Line(header);  // the new line follows the section's last non-blank line
    for (LineSpan line = text.Line(after.next); line.begin < last; line = text.Line(line.next)) {
        if (text.Parse(line).kind != LineKind::kBlank) after = line;
    }
    out.append(bytes.substr(0, after.next));
    if (after.next == after.end) out += eol;  // the last line of the file had no terminator
    out.append(key).append("=").append(value).append(eol);
    out.append(bytes.substr(after.next));
    return out;
}

bool HasLineBreakOrNul(std::string_view s) {
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Names and values that would not read back as written.
bool IsWritable(std::string_view section, std::string_view key, std::string_view value) {
    if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value)) return false;
    if (section.find(']') != std::string_view::npos) return false;
    if (key.find('=') != std::string_view::npos) return false;
    const std::string_view trimmedKey = Trim(key);
    return trimmedKey.empty() || (trimmedKey.front() != '[' && trimmedKey.front() != ';');
}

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
        const IniText text(bytes);
        const std::size_t header = text.FindSection(Trim(text::Utf8ToCp1251(section)));
        if (header == IniText::npos) return true;
        // Room for the lines and their terminators, less the final terminator.
        std::size_t room = maxChars > 0 ? maxChars - 1 : 0;
        const std::size_t last = text.SectionEnd(header);
        for (LineSpan span = text.Line(text.Line(header).next); span.begin < last && room > 1;
             span = text.Line(span.next)) {
            const ParsedLine parsed = text.Parse(span);
            if (parsed.kind != LineKind::kEntry) continue;
            std::string line(parsed.name);
            if (parsed.hasEquals) line.append("=").append(parsed.value);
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
        const IniText text(bytes);
        const std::size_t header = text.FindSection(Trim(text::Utf8ToCp1251(section)));
        if (header == IniText::npos) return std::nullopt;
        const std::size_t entry = text.FindEntry(text.Line(header).next, text.SectionEnd(header),
                                                 Trim(text::Utf8ToCp1251(key)));
        if (entry == IniText::npos) return std::nullopt;
        return text::Cp1251ToUtf8(text.Parse(text.Line(entry)).value.substr(0, maxChars));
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
        const std::string sectionBytes = text::Utf8ToCp1251(section);
        const std::string keyBytes = text::Utf8ToCp1251(key);
        const std::string valueBytes = text::Utf8ToCp1251(value);
        if (!IsWritable(sectionBytes, keyBytes, valueBytes)) return false;
        std::string edited = EditedText(bytes, sectionBytes, keyBytes, valueBytes);
        if (edited.size() > kMaxFileBytes) return false;
        bytes.swap(edited);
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
