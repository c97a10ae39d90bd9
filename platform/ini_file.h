// Private-profile (INI) files: bracketed sections, "key=value" lines, Windows-1251 on disk and
// UTF-8 in every string passed here.
//
// Reading: a line is ended by CR LF, LF or a lone CR; a NUL byte ends the readable text of its
// line. Blank lines and lines starting with ';' are skipped. Section names (between '[' and the
// first ']') and keys (before the first '=') are trimmed of spaces and tabs, and so are values;
// names given to these functions are trimmed the same way. Section and key lookups ignore letter
// case, Cyrillic included. The first section of a name and the first key of a name win; lines
// before the first section belong to none.
//
// Writing: every write replaces the whole file through a temporary file beside it, renamed over it
// once complete, so the file on disk is always either the old or the new one (platform/atomic_file.h).
// The file keeps its line endings, permission bits and everything a write does not touch byte for
// byte; a symbolic link stays a link and the file it names is the one written; a new file gets CR LF.
//
// Files above kMaxFileBytes, and anything that is not a regular file, read as empty and refuse
// writes. No function throws.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace filters::ini {

inline constexpr std::size_t kMaxFileBytes = std::size_t{16} << 20;

// The lines of the section as "key=value" (a line without '=' as its trimmed text), in file order,
// cut to fit a buffer of maxChars characters holding each line with a terminator plus one final
// terminator (the last line that does not fit is truncated). A missing file or section gives no
// lines. False only when memory runs out; lines is then empty.
bool ReadSection(const std::string& path, std::string_view section, std::size_t maxChars,
                 std::vector<std::string>& lines);

// The value of the first "key=value" line of the section, at most maxChars characters (longer
// values are cut). nullopt: no such line, or the file cannot be read.
std::optional<std::string> ReadValue(const std::string& path, std::string_view section,
                                     std::string_view key, std::size_t maxChars);

// Sets key to value: the first matching line is rewritten in place (its key keeps its spelling), a
// missing key goes after the last non-blank line of the section, a missing section goes at the end
// of the file; a missing file is created. Refused (false, file untouched): a name or value with CR,
// LF or NUL; a section name with ']'; a key with '=' or starting with '[' or ';'; a file that cannot
// be read, may not be written or would grow above kMaxFileBytes; any failure to write the new file
// (its temporary file is removed).
bool WriteValue(const std::string& path, std::string_view section, std::string_view key,
                std::string_view value);

// ---- The same over a copy of the file held in memory (Windows-1251 bytes) ----------------------

enum class ReadOutcome { kRead, kMissing, kFailed };

// The whole regular file (a symbolic link followed) into bytes. kFailed: anything that is not a
// regular file, above kMaxFileBytes, or unreadable; bytes is then empty.
ReadOutcome ReadWholeFile(const std::string& path, std::string& bytes);

// ReadSection and ReadValue over bytes instead of a file.
bool ReadSectionIn(std::string_view bytes, std::string_view section, std::size_t maxChars,
                   std::vector<std::string>& lines);
std::optional<std::string> ReadValueIn(std::string_view bytes, std::string_view section,
                                       std::string_view key, std::size_t maxChars);

// WriteValue's edit applied to bytes; refused (false, bytes untouched) as WriteValue refuses a
// name or value, or when the text would grow above kMaxFileBytes.
bool EditValue(std::string& bytes, std::string_view section, std::string_view key, std::string_view value);

// Whether this process may write to the existing file at path.
bool MayWrite(const std::string& path);

// Clears the read-only state of a regular file: the owner gets write permission; group and other
// permissions stay as they are. False when the file is missing or its mode cannot be changed.
bool ClearReadOnly(const std::string& path);

// Flushing the file: nothing is held back, since every write syncs the file and its directory
// before it returns. Always true.
bool Flush(const std::string& path);

}  // namespace filters::ini
