// An INI text held as its lines, indexed by section and key, so that a lookup or an edit costs
// about the length of the names involved and not the length of the file: a settings file with
// thousands of keys is read and written key by key in linear time overall.
//
// The rules are those of platform/ini_file.h: a line is ended by CR LF, LF or a lone CR; a NUL
// byte ends the readable text of its line; blank lines and lines starting with ';' are skipped;
// section names and keys are trimmed of spaces and tabs, and so are values; lookups ignore letter
// case, Cyrillic included; the first section of a name and the first key of a name win; lines
// before the first section belong to none. Every name and value here is Windows-1251 bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace filters::ini {

class IniDocument {
public:
    IniDocument() = default;
    // May throw std::bad_alloc.
    explicit IniDocument(std::string_view bytes);

    // The text as the edits so far leave it; untouched lines byte for byte.
    std::string Bytes() const;
    std::size_t Size() const { return m_size; }

    // The trimmed value of the first "key=value" line of the section; nullopt when there is none.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    // Whether the section holds a "key=value" line whose key is spelled exactly as key (trimmed).
    bool HasKeySpelled(std::string_view section, std::string_view key) const;
    // Every line of the section that holds more than white space or a comment, as "key=value"
    // (a line without '=' as its trimmed text), in file order.
    std::vector<std::string> SectionLines(std::string_view section) const;

    // Sets key to value: the first matching line is rewritten in place with the key as given here
    // (so a line spelled in another letter case takes this spelling), a missing key goes after the
    // last non-blank line of the section, a missing section goes at the end. New lines end as the
    // first line of the text ends (CR LF for a text without any). Refused (false, nothing
    // changed): a name or value with CR, LF or NUL, a section name with ']', a key with '=' or
    // starting with '[' or ';', or a text that would grow above maxBytes. changed tells whether
    // the text differs afterwards. May throw std::bad_alloc (then nothing is changed).
    bool Set(std::string_view section, std::string_view key, std::string_view value,
             std::size_t maxBytes, bool& changed);

private:
    struct Section {
        std::vector<std::string> lines;  // each with its terminator; [0] is the header, but for the lines before any
        std::unordered_map<std::string, std::vector<std::size_t>> entries;  // folded key -> "key=" lines
        std::size_t lastNonBlank = 0;
    };

    const Section* FindSection(std::string_view name) const;
    void AddLine(Section& section, std::string line);
    // The last line of the text, or null for an empty text.
    std::string* LastLine();

    std::vector<Section> m_sections;  // [0]: the lines before the first section header
    std::unordered_map<std::string, std::size_t> m_sectionIndex;  // folded name -> first section
    std::string m_eol = "\r\n";
    std::size_t m_size = 0;
};

}  // namespace filters::ini
