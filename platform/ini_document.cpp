/*
 * Holds an INI text as a list of sections, each keeping its raw lines with their terminators, plus
 * two maps: folded section name to the first section of that name, and folded key to the positions
 * of its "key=" lines in that section. The constructor splits the bytes into lines, records the
 * first terminator seen and opens a new Section at each header. AddLine keeps each section's key
 * map and last non-blank position current. Lookups reparse the stored lines on demand, Set edits
 * or inserts lines, and m_size always equals the length Bytes() would return, so Set can check
 * maxBytes without rebuilding the text.
 */
#include "platform/ini_document.h"

#include <utility>

namespace filters::ini {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front())) s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back())) s.remove_suffix(1);
    return s;
}

// Lower-case partner of a Windows-1251 letter: ASCII, А-Я, Ё and the other Cyrillic capitals.
unsigned char FoldCase(unsigned char b) {
    if (b >= 'A' && b <= 'Z') return static_cast<unsigned char>(b + 0x20);
    // Windows-1251 capitals А-Я sit 0x20 below their small letters, for example 0xC0 folds to
    // 0xE0.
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

// The name as lookups compare it: trimmed, every letter folded to lower case.
std::string Folded(std::string_view name) {
    // Trimming first makes " Key " and "KEY" both fold to "key".
    name = Trim(name);
    std::string folded(name);
    for (char& c : folded) c = static_cast<char>(FoldCase(static_cast<unsigned char>(c)));
    return folded;
}

enum class LineKind { kBlank, kComment, kSection, kEntry };

struct ParsedLine {
    LineKind kind = LineKind::kBlank;
    std::string_view name;   // section name or key, trimmed
    std::string_view value;  // trimmed; entries only
    bool hasEquals = false;
};

// The text of a line held with its terminator.
std::string_view TextOf(std::string_view line) { return line.substr(0, line.find_first_of("\r\n")); }
// For "a=1\r\n" this gives "\r\n"; a final line without a terminator gives an empty view, which
// Set uses to spot an unended text.
std::string_view TerminatorOf(std::string_view line) { return line.substr(TextOf(line).size()); }

ParsedLine ParseLine(std::string_view line) {
    std::string_view text = TextOf(line);
    // The text is cut at a NUL before trimming, so "a=1\0junk" reads as "a=1".
    text = Trim(text.substr(0, text.find('\0')));
    ParsedLine parsed;
    if (text.empty()) return parsed;
    if (text.front() == ';') {
        parsed.kind = LineKind::kComment;
    } else if (text.front() == '[') {
        parsed.kind = LineKind::kSection;
        text.remove_prefix(1);
        // The name runs to the first ']', or to the end of the line when there is none, so "[Main"
        // names "Main".
        parsed.name = Trim(text.substr(0, text.find(']')));
    } else {
        parsed.kind = LineKind::kEntry;
        const std::size_t eq = text.find('=');
        parsed.hasEquals = eq != std::string_view::npos;
        // Without '=', eq is npos and the whole trimmed text becomes the name; hasEquals stays
        // false, so AddLine does not index the line.
        parsed.name = Trim(text.substr(0, eq));
        if (parsed.hasEquals) parsed.value = Trim(text.substr(eq + 1));
    }
    return parsed;
}

bool HasLineBreakOrNul(std::string_view s) {
    // The explicit length 3 puts the NUL in the set; a plain literal would end before it.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// Names and values that would not read back as written.
bool IsWritable(std::string_view section, std::string_view key, std::string_view value) {
    if (HasLineBreakOrNul(section) || HasLineBreakOrNul(key) || HasLineBreakOrNul(value)) return false;
    if (section.find(']') != std::string_view::npos) return false;
    if (key.find('=') != std::string_view::npos) return false;
    const std::string_view trimmedKey = Trim(key);
    // A key starting with '[' or ';' would read back as a header or a comment; an empty key is
    // allowed.
    return trimmedKey.empty() || (trimmedKey.front() != '[' && trimmedKey.front() != ';');
}

}  // namespace

IniDocument::IniDocument(std::string_view bytes) {
    // Section 0 holds the lines before the first header and exists even for empty bytes.
    m_sections.emplace_back();
    bool eolFound = false;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            end = bytes.size();
        } else {
            // CR LF counts as one terminator, so for "a\r\nb" end moves from 1 to 3; a CR that is
            // the last byte ends its line alone.
            end += bytes[end] == '\r' && end + 1 < bytes.size() && bytes[end + 1] == '\n' ? 2 : 1;
        }
        std::string line(bytes.substr(pos, end - pos));
        // Only the first terminator sets m_eol; a text without any keeps the default CR LF.
        if (!eolFound && !TerminatorOf(line).empty()) {
            m_eol = std::string(TerminatorOf(line));
            eolFound = true;
        }
        const ParsedLine parsed = ParseLine(line);
        if (parsed.kind == LineKind::kSection) {
            // try_emplace keeps the first section of a name; a later duplicate still gets its own
            // Section, which Bytes writes out but lookups never reach.
            m_sectionIndex.try_emplace(Folded(parsed.name), m_sections.size());
            m_sections.emplace_back();
        }
        // A header line becomes lines[0] of the section it opens.
        AddLine(m_sections.back(), std::move(line));
        pos = end;
    }
    m_size = bytes.size();
}

void IniDocument::AddLine(Section& section, std::string line) {
    const ParsedLine parsed = ParseLine(line);
    const std::size_t index = section.lines.size();
    // Comment lines also move lastNonBlank, so a new key lands after a trailing comment.
    if (parsed.kind == LineKind::kEntry && parsed.hasEquals) section.entries[Folded(parsed.name)].push_back(index);
    if (parsed.kind != LineKind::kBlank) section.lastNonBlank = index;
    section.lines.push_back(std::move(line));
}

std::string IniDocument::Bytes() const {
    std::string bytes;
    bytes.reserve(m_size);
    for (const Section& section : m_sections) {
        for (const std::string& line : section.lines) bytes += line;
    }
    return bytes;
}

const IniDocument::Section* IniDocument::FindSection(std::string_view name) const {
    const auto found = m_sectionIndex.find(Folded(name));
    return found == m_sectionIndex.end() ? nullptr : &m_sections[found->second];
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (s == nullptr) return std::nullopt;
    const auto found = s->entries.find(Folded(key));
    // An index entry whose list holds no positions counts as a missing key.
    if (found == s->entries.end() || found->second.empty()) return std::nullopt;
    return std::string(ParseLine(s->lines[found->second.front()]).value);
}

bool IniDocument::HasKeySpelled(std::string_view section, std::string_view key) const {
    const Section* s = FindSection(section);
    if (s == nullptr) return false;
    const auto found = s->entries.find(Folded(key));
    if (found == s->entries.end()) return false;
    for (const std::size_t index : found->second) {
        // Folded lookup finds all spellings; only an exact byte match of the trimmed key counts
        // here.
        if (ParseLine(s->lines[index]).name == Trim(key)) return true;
    }
    return false;
}

std::vector<std::string> IniDocument::SectionLines(std::string_view section) const {
    std::vector<std::string> lines;
    const Section* s = FindSection(section);
    if (s == nullptr) return lines;
    // Index 0 is the header; FindSection never returns section 0, since indexed sections always
    // sit at position 1 or above.
    for (std::size_t i = 1; i < s->lines.size(); ++i) {
        const ParsedLine parsed = ParseLine(s->lines[i]);
        if (parsed.kind != LineKind::kEntry) continue;
        std::string line(parsed.name);
        if (parsed.hasEquals) line.append("=").append(parsed.value);
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string* IniDocument::LastLine() {
    // Only section 0 can be empty, so the search backs over at most that one.
    for (auto s = m_sections.rbegin(); s != m_sections.rend(); ++s) {
        if (!s->lines.empty()) return &s->lines.back();
    }
    return nullptr;
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value,
                      std::size_t maxBytes, bool& changed) {
    changed = false;
    if (!IsWritable(section, key, value)) return false;
    // A default-constructed document has no sections; adding section 0 keeps named sections at
    // index 1 or above.
    if (m_sections.empty()) m_sections.emplace_back();
    std::string entry = std::string(key).append("=").append(value);

    const auto sectionFound = m_sectionIndex.find(Folded(section));
    if (sectionFound != m_sectionIndex.end()) {
        Section& s = m_sections[sectionFound->second];
        const auto keyFound = s.entries.find(Folded(key));
        if (keyFound != s.entries.end()) {
            std::string& line = s.lines[keyFound->second.front()];
            entry += TerminatorOf(line);
            // Checked before any change, for example m_size 100 with "a=1\r\n" (5 bytes) becoming
            // "a=22\r\n" (7 bytes) gives 102 against maxBytes.
            if (m_size - line.size() + entry.size() > maxBytes) return false;
            // Identical bytes return true with changed left false.
            if (entry == line) return true;
            m_size = m_size - line.size() + entry.size();
            // The old line's terminator was appended to entry, so only the key spelling and value
            // change.
            line.swap(entry);
            changed = true;
            return true;
        }
        // After the section's last non-blank line; only blank lines follow it.
        const bool unended = TerminatorOf(s.lines[s.lastNonBlank]).empty();  // the text's last line
        entry += m_eol;
        const std::size_t grown = m_size + entry.size() + (unended ? m_eol.size() : 0);
        if (grown > maxBytes) return false;
        const std::size_t index = s.lastNonBlank + 1;
        // If the last non-blank line ends the text without a terminator, it gets m_eol so the new
        // entry starts on its own line.
        std::string endedLine = s.lines[s.lastNonBlank] + (unended ? m_eol : std::string());
        std::vector<std::size_t>& keyLines = s.entries[Folded(key)];
        try {
            // Reserving first means the later push_back cannot throw; if the insert throws, an
            // index entry just created empty is erased, leaving the document as it was.
            keyLines.reserve(keyLines.size() + 1);
            // Only blank, unindexed lines follow lastNonBlank, so inserting here shifts no stored
            // key position.
            s.lines.insert(s.lines.begin() + static_cast<std::ptrdiff_t>(index), std::move(entry));
        } catch (...) {
            if (keyLines.empty()) s.entries.erase(Folded(key));
            throw;
        }
        s.lines[index - 1].swap(endedLine);
        keyLines.push_back(index);
        s.lastNonBlank = index;
        m_size = grown;
        changed = true;
        return true;
    }

    std::string* last = LastLine();
    const bool unended = last != nullptr && TerminatorOf(*last).empty();
    std::string endedLine = unended ? *last + m_eol : std::string();
    std::string header = std::string("[").append(section).append("]").append(m_eol);
    entry += m_eol;
    // endedLine replaces the last line, for example a last line "x=1" (3 bytes) with eol "\r\n"
    // adds 5 - 3 = 2 bytes.
    const std::size_t grown = m_size + endedLine.size() - (unended ? last->size() : 0) + header.size() + entry.size();
    if (grown > maxBytes) return false;
    Section added;
    AddLine(added, std::move(header));
    AddLine(added, std::move(entry));
    m_sections.reserve(m_sections.size() + 1);
    last = LastLine();  // the reserve may have moved the sections
    m_sectionIndex.emplace(Folded(section), m_sections.size());
    m_sections.push_back(std::move(added));  // room reserved: does not throw
    // The old last line is swapped only after every step that may throw has succeeded, so a
    // bad_alloc leaves the text unchanged.
    if (unended) last->swap(endedLine);
    m_size = grown;
    changed = true;
    return true;
}

}  // namespace filters::ini
