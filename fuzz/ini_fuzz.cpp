// INI files: no file breaks the readers; whatever WriteValue accepts reads back through ReadValue,
// every other setting reads as before, the rest of the file stays byte for byte, and what it
// refuses leaves the file untouched.
//
// The input is a file as it lies on disk (Windows-1251), optionally followed by two NUL bytes and
// write requests: section, key and value fields separated by one NUL each (three fields a
// request). A field is Windows-1251 text, or raw bytes handed over as UTF-8 when its first byte is
// 0x01. Without requests the target writes into the file's first and last entries and into a new
// section.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/cp1251.h"
#include "platform/ini_file.h"
#include "support/fuzz_support.h"

namespace {

using filters::fuzz::Broken;
using filters::fuzz::Printable;
namespace ini = filters::ini;
namespace text = filters::text;

constexpr std::size_t kAll = std::size_t{1} << 24;
constexpr std::size_t kMaxSections = 12;
constexpr std::size_t kMaxEntries = 32;
constexpr std::size_t kMaxRequests = 3;

struct Request {
    std::string section, key, value;  // UTF-8, as a caller passes them
};

struct Entry {
    std::string section, key;  // UTF-8
};

// ---- Names as the file's lookups see them: trimmed, letter case folded -----------------------

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// What a write stores and a read gives back for a UTF-8 text: characters outside the code page
// become '?'.
std::string ThroughCodePage(std::string_view utf8) { return text::Cp1251ToUtf8(text::Utf8ToCp1251(utf8)); }

// The value a read gives back after writing value: through the code page, trimmed of blanks.
std::string StoredValue(std::string_view value) {
    return text::Cp1251ToUtf8(TrimBlanks(text::Utf8ToCp1251(value)));
}

// Code points of a UTF-8 name, trimmed, with the capitals of Latin and Cyrillic (those the code
// page has) made small: an oracle apart from the library's byte table.
std::vector<char32_t> FoldedName(std::string_view utf8) {
    const std::string normal = ThroughCodePage(utf8);
    const std::string_view s = TrimBlanks(normal);
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        char32_t c = b;
        std::size_t length = 1;
        if (b >= 0xE0 && i + 2 < s.size()) {
            c = ((b & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
            length = 3;
        } else if (b >= 0xC0 && i + 1 < s.size()) {
            c = ((b & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
            length = 2;
        }
        if (c >= U'A' && c <= U'Z') c += 0x20;
        else if (c >= 0x410 && c <= 0x42F) c += 0x20;
        else if (c >= 0x400 && c <= 0x40F) c += 0x50;
        else if (c == 0x490) c = 0x491;
        out.push_back(c);
        i += length;
    }
    return out;
}

bool SameName(std::string_view a, std::string_view b) { return FoldedName(a) == FoldedName(b); }

// A name the lookups cannot be given back: byte 0x98 reads as U+FFFD, which writes as '?'.
bool HasLostCharacter(std::string_view utf8) { return utf8.find("\xEF\xBF\xBD") != std::string_view::npos; }

// ---- The input -----------------------------------------------------------------------------

std::vector<std::string_view> SplitOnNul(std::string_view s) {
    std::vector<std::string_view> fields;
    for (;;) {
        const std::size_t nul = s.find('\0');
        fields.push_back(s.substr(0, nul));
        if (nul == std::string_view::npos) return fields;
        s.remove_prefix(nul + 1);
    }
}

std::string FieldText(std::string_view field) {
    if (!field.empty() && field.front() == '\x01') return std::string(field.substr(1));
    return text::Cp1251ToUtf8(field);
}

// Sections and "key=" lines of a file, found by a plain scan (first of each name kept, names
// with a lost character left out); the readers do the real parsing.
void ScanNames(std::string_view file, std::vector<std::string>& sections, std::vector<Entry>& entries) {
    std::string section;
    bool inSection = false;
    std::size_t pos = 0;
    while (pos < file.size() && entries.size() < kMaxEntries) {
        const std::size_t end = std::min(file.find_first_of("\r\n", pos), file.size());
        std::string_view line = file.substr(pos, end - pos);
        pos = end + 1;
        line = TrimBlanks(line.substr(0, line.find('\0')));
        if (line.empty() || line.front() == ';') continue;
        if (line.front() == '[') {
            line.remove_prefix(1);
            section = text::Cp1251ToUtf8(line.substr(0, line.find(']')));
            inSection = !HasLostCharacter(section);
            if (inSection && sections.size() < kMaxSections) sections.push_back(section);
            continue;
        }
        const std::size_t eq = line.find('=');
        if (!inSection || eq == std::string_view::npos) continue;
        const std::string key = text::Cp1251ToUtf8(line.substr(0, eq));
        if (!HasLostCharacter(key)) entries.push_back({section, key});
    }
}

std::vector<Request> Requests(std::string_view tail, const std::vector<Entry>& entries, std::uint32_t seed) {
    std::vector<Request> requests;
    if (tail.data() != nullptr) {
        const auto fields = SplitOnNul(tail);
        for (std::size_t i = 0; i < fields.size() && requests.size() < kMaxRequests; i += 3) {
            Request r;
            r.section = FieldText(fields[i]);
            if (i + 1 < fields.size()) r.key = FieldText(fields[i + 1]);
            if (i + 2 < fields.size()) r.value = FieldText(fields[i + 2]);
            requests.push_back(std::move(r));
        }
        return requests;
    }
    const std::string value = " " + std::to_string(seed % 100000) + ".25 ";
    if (!entries.empty()) requests.push_back({entries.front().section, entries.front().key, value});
    if (!entries.empty()) requests.push_back({entries.back().section, entries.back().key, ""});
    requests.push_back({"Новый раздел", "Ключ", value});
    return requests;
}

// ---- Invariants ----------------------------------------------------------------------------

bool HasLineBreakOrNul(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos; }

// The refusals WriteValue documents; everything else must be written.
bool IsWritable(const Request& r) {
    const std::string section = text::Utf8ToCp1251(r.section);
    const std::string key = text::Utf8ToCp1251(r.key);
    const std::string value = text::Utf8ToCp1251(r.value);
    if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value)) return false;
    if (section.find(']') != std::string::npos || key.find('=') != std::string::npos) return false;
    const std::string_view trimmed = TrimBlanks(key);
    return trimmed.empty() || (trimmed.front() != '[' && trimmed.front() != ';');
}

std::string Describe(const Request& r) {
    return "[" + Printable(r.section) + "] \"" + Printable(r.key) + "\" = \"" + Printable(r.value) + "\"";
}

std::string Show(const std::optional<std::string>& value) {
    return value ? "\"" + Printable(*value) + "\"" : "(none)";
}

std::size_t CountLineEnds(std::string_view s) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\n' || (s[i] == '\r' && (i + 1 == s.size() || s[i + 1] != '\n'))) ++count;
    }
    return count;
}

// A write changes at most one line in place, or adds at most its entry with a new section header
// and a terminator for an unterminated last line.
void CheckEditIsLocal(std::string_view before, std::string_view after, const Request& r) {
    const std::size_t shorter = std::min(before.size(), after.size());
    std::size_t prefix = 0;
    while (prefix < shorter && before[prefix] == after[prefix]) ++prefix;
    std::size_t suffix = 0;
    while (suffix < shorter - prefix && before[before.size() - 1 - suffix] == after[after.size() - 1 - suffix])
        ++suffix;
    const std::string_view removed = before.substr(prefix, before.size() - prefix - suffix);
    const std::string_view added = after.substr(prefix, after.size() - prefix - suffix);
    if (removed.find_first_of("\r\n") != std::string_view::npos || CountLineEnds(added) > 3)
        Broken("a write touches only its own line",
               Describe(r) + " removed \"" + Printable(removed) + "\" and added \"" + Printable(added) + "\"");
}

void CheckReaders(const std::string& path, const std::vector<std::string>& sections, std::size_t smallBuffer) {
    for (const std::string& section : sections) {
        std::vector<std::string> whole;
        if (!ini::ReadSection(path, section, kAll, whole)) Broken("ReadSection reads", "[" + Printable(section) + "]");
        // Each name's first line is the value ReadValue gives.
        std::vector<std::vector<char32_t>> seen;
        for (const std::string& line : whole) {
            const std::size_t eq = line.find('=');
            if (eq == std::string::npos || HasLostCharacter(line.substr(0, eq))) continue;
            const std::string key = line.substr(0, eq);
            const auto folded = FoldedName(key);
            if (std::find(seen.begin(), seen.end(), folded) != seen.end()) continue;
            seen.push_back(folded);
            const auto value = ini::ReadValue(path, section, key, kAll);
            if (!value || *value != line.substr(eq + 1))
                Broken("ReadValue gives the value ReadSection lists",
                       "[" + Printable(section) + "] line \"" + Printable(line) + "\", ReadValue " + Show(value));
            for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{3}}) {
                const auto cut = ini::ReadValue(path, section, key, limit);
                const std::string full = text::Utf8ToCp1251(*value);
                if (!cut || text::Utf8ToCp1251(*cut) != full.substr(0, std::min(limit, full.size())))
                    Broken("ReadValue cuts a value to maxChars", "[" + Printable(section) + "] \"" +
                                                                     Printable(key) + "\" limit " +
                                                                     std::to_string(limit) + ": " + Show(cut));
            }
        }
        // A small buffer holds a prefix of the lines, the last one perhaps cut, and fits.
        for (std::size_t limit : {std::size_t{0}, std::size_t{1}, std::size_t{2}, smallBuffer}) {
            std::vector<std::string> cut;
            if (!ini::ReadSection(path, section, limit, cut)) Broken("ReadSection reads", "small buffer");
            std::size_t used = 1;
            for (std::size_t i = 0; i < cut.size(); ++i) {
                const std::string bytes = text::Utf8ToCp1251(cut[i]);
                used += bytes.size() + 1;
                if (i >= whole.size() || text::Utf8ToCp1251(whole[i]).compare(0, bytes.size(), bytes) != 0 ||
                    (i + 1 < cut.size() && cut[i] != whole[i]))
                    Broken("ReadSection with a small buffer gives a prefix of the lines",
                           "[" + Printable(section) + "] limit " + std::to_string(limit) + ", line " +
                               std::to_string(i) + " \"" + Printable(cut[i]) + "\"");
            }
            if (!cut.empty() && used > limit)
                Broken("ReadSection fits its buffer", "[" + Printable(section) + "] needs " +
                                                          std::to_string(used) + " of " + std::to_string(limit));
        }
    }
}

void CheckWrite(const std::string& path, const Request& r, const std::vector<Entry>& entries) {
    const std::string before = filters::fuzz::ReadWholeFile(path).value_or("");
    std::vector<std::optional<std::string>> old;
    for (const Entry& e : entries) old.push_back(ini::ReadValue(path, e.section, e.key, kAll));

    const bool written = ini::WriteValue(path, r.section, r.key, r.value);
    const std::string after = filters::fuzz::ReadWholeFile(path).value_or("");
    if (!written) {
        if (after != before) Broken("a refused write leaves the file untouched", Describe(r));
        if (IsWritable(r)) Broken("WriteValue writes what it does not document as refused", Describe(r));
        return;
    }
    if (!IsWritable(r)) Broken("WriteValue refuses what cannot read back", Describe(r));

    const std::string wanted = StoredValue(r.value);
    const auto back = ini::ReadValue(path, r.section, r.key, kAll);
    if (!back || *back != wanted)
        Broken("what WriteValue accepts reads back through ReadValue",
               Describe(r) + " reads back " + Show(back) + "; file now \"" + Printable(after, 400) + "\"");

    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const bool same = SameName(e.section, r.section) && SameName(e.key, r.key);
        const auto now = ini::ReadValue(path, e.section, e.key, kAll);
        if (!same && now != old[i])
            Broken("a write leaves every other key as it was",
                   Describe(r) + " changed [" + Printable(e.section) + "] \"" + Printable(e.key) + "\" from " +
                       Show(old[i]) + " to " + Show(now));
    }
    CheckEditIsLocal(before, after, r);

    if (!ini::WriteValue(path, r.section, r.key, r.value) ||
        filters::fuzz::ReadWholeFile(path).value_or("") != after)
        Broken("writing the same value again leaves the same bytes", Describe(r));
}

// A missing file is created with the one entry, CR LF ended.
void CheckNewFile(const Request& r) {
    const std::string path = filters::fuzz::ScratchPath("new.ini");
    filters::fuzz::RemoveFile(path);
    const bool written = ini::WriteValue(path, r.section, r.key, r.value);
    if (written != IsWritable(r)) Broken("a new file takes exactly the writable entries", Describe(r));
    if (!written) return;
    const std::string wanted = StoredValue(r.value);
    const auto back = ini::ReadValue(path, r.section, r.key, kAll);
    if (!back || *back != wanted) Broken("a new file reads back", Describe(r) + " reads " + Show(back));
    filters::fuzz::RemoveFile(path);
}

// Line breaks and NUL in any field are refused and leave the file alone.
void CheckRefusals(const std::string& path, const Request& r) {
    for (const std::string_view bad : {std::string_view("\r"), std::string_view("\n"), std::string_view("\0", 1)}) {
        for (int field = 0; field < 3; ++field) {
            Request broken = r;
            std::string& target = field == 0 ? broken.section : field == 1 ? broken.key : broken.value;
            target.insert(target.size() / 2, bad);
            const std::string before = filters::fuzz::ReadWholeFile(path).value_or("");
            if (ini::WriteValue(path, broken.section, broken.key, broken.value) ||
                filters::fuzz::ReadWholeFile(path).value_or("") != before)
                Broken("a name or value with CR, LF or NUL is refused", Describe(broken));
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    filters::fuzz::KeepReportChannel();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find(std::string_view("\0\0", 2));
    const std::string_view file = input.substr(0, split);
    const std::string_view tail = split == std::string_view::npos ? std::string_view() : input.substr(split + 2);

    const std::string path = filters::fuzz::ScratchPath("settings.ini");
    if (!filters::fuzz::WriteWholeFile(path, file)) Broken("scratch file", path);

    std::vector<std::string> sections;
    std::vector<Entry> entries;
    ScanNames(file, sections, entries);
    const std::uint32_t seed = static_cast<std::uint32_t>(size * 2654435761u);
    CheckReaders(path, sections, 2 + seed % 64);

    const std::vector<Request> requests = Requests(tail, entries, seed);
    for (const Request& r : requests) {
        entries.push_back({r.section, r.key});
        CheckWrite(path, r, entries);
    }
    if (!requests.empty()) {
        CheckNewFile(requests.front());
        CheckRefusals(path, requests.front());
    }
    sections.clear();
    entries.clear();
    ScanNames(filters::fuzz::ReadWholeFile(path).value_or(""), sections, entries);
    CheckReaders(path, sections, 2 + seed % 64);
    return 0;
}
