// A scratch INI file for the tests of the filter kinds and the filter set: written from UTF-8
// lines as Windows-1251 with CR LF line ends (as the settings store keeps its files), read back as
// UTF-8 lines. The file goes with its temporary directory.
#pragma once

#include <sstream>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "support/temp_dir.h"

namespace filters::testing {

class IniTextFile {
public:
    const std::string& Path() const { return m_path; }

    void Write(const std::vector<std::string>& utf8Lines) const {
        std::string bytes;
        for (const std::string& line : utf8Lines) bytes += text::Utf8ToCp1251(line) + "\r\n";
        WriteBytes(m_path, bytes);
    }

    std::string Bytes() const { return ReadBytes(m_path); }

    // The lines of the file in UTF-8, without their line ends.
    std::vector<std::string> Lines() const { return LinesOf(Bytes()); }

    // The lines of Windows-1251 bytes in UTF-8, without their line ends.
    static std::vector<std::string> LinesOf(const std::string& bytes) {
        std::vector<std::string> lines;
        std::istringstream text(text::Cp1251ToUtf8(bytes));
        for (std::string line; std::getline(text, line);) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            lines.push_back(line);
        }
        return lines;
    }

    // The "key=value" lines of one section, in file order (blank lines left out).
    std::vector<std::string> Section(const std::string& section) const {
        std::vector<std::string> entries;
        bool inside = false;
        for (const std::string& line : Lines()) {
            if (!line.empty() && line.front() == '[') {
                inside = line == "[" + section + "]";
            } else if (inside && !line.empty()) {
                entries.push_back(line);
            }
        }
        return entries;
    }

private:
    TempDir m_dir;
    std::string m_path = m_dir.File("settings.ini");
};

}  // namespace filters::testing
