/*
 * Tests reading and writing INI files stored in Windows-1251, with the text given in UTF-8 and
 * converted through Utf8ToCp1251 and Cp1251ToUtf8. Reads match sections and keys without regard to
 * case, Cyrillic included. The first match wins, results are cut to a buffer size, malformed or
 * unreadable input reads as empty, and reads never fail. Writes edit one line in place, keep the
 * file's own line endings, and refuse values that would not read back. A failed write leaves the
 * old file and its mode and links untouched. ClearReadOnly and Flush are checked at the end.
 */
#include "platform/ini_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/cp1251.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"
#include "support/unprivileged.h"

namespace filters::ini {
namespace {

using filters::testing::ReadBytes;
using filters::testing::TempDir;
using filters::testing::WithFileSizeLimit;
using filters::testing::WriteBytes;
using text::Cp1251ToUtf8;
using text::Utf8ToCp1251;

// 1 << 20 = 1048576, more than any value here, including the 100000-character long line, so reads
// with kAll are never cut.
constexpr std::size_t kAll = 1 << 20;

// Unlike lstat, stat follows links. A failed call is ignored and gives mode 0.
mode_t ModeOf(const std::string& path) {
    struct stat st {};
    ::stat(path.c_str(), &st);
    return st.st_mode & 07777;
}

// ---- Reading ------------------------------------------------------------------------------------

class IniRead : public ::testing::Test {
protected:
    // The sample has a comment, a key before any section, a key and value padded with spaces, a
    // line without '=', an empty key, a commented-out key and a blank line. It also has a padded
    // header, two keys that differ only in case, and a later header that repeats the first one in
    // other case.
    void SetUp() override {
        WriteBytes(m_path, Utf8ToCp1251(
            "; настройки\r\n"
            "top=before any section\r\n"
            "[Фильтр Баттерворта]\r\n"
            "  Порядок = 3  \r\n"
            "Частота среза=50\r\n"
            "без знака равенства\r\n"
            "=empty key\r\n"
            "; Порядок=7\r\n"
            "\r\n"
            "[ Second ]\r\n"
            "a=1\r\n"
            "A=2\r\n"
            "[фильтр БАТТЕРВОРТА]\r\n"
            "Порядок=99\r\n"));
    }
    TempDir m_dir;
    // m_path must be declared after m_dir, because its initializer calls m_dir.File and members
    // are initialized in declaration order.
    std::string m_path = m_dir.File("settings.ini");
};

TEST_F(IniRead, LooksUpSectionsAndKeysIgnoringCaseFirstOneWins) {
    struct Case {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    const Case cases[] = {
        {"Фильтр Баттерворта", "Порядок", "3"},      // trimmed around key and value
        {"ФИЛЬТР баттерворта", "ПОРЯДОК", "3"},      // Cyrillic folds; the first section wins
        {" фильтр баттерворта ", "частота СРЕЗА", "50"},
        {"Фильтр Баттерворта", "", "empty key"},
        {"second", "a", "1"},                         // the first of two keys that differ in case
        {"Second", "A", "1"},
        {"Фильтр Баттерворта", "без знака равенства", std::nullopt},  // no '=': no value
        {"Фильтр Баттерворта", "; Порядок", std::nullopt},            // comments are not keys
        {"Фильтр Баттерворта", "a", std::nullopt},   // a key of another section
        {"Фильтр Баттерворта", "top", std::nullopt}, // lines before the first section
        {"Missing", "a", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.section) + " / " + c.key);
        // ReadValue returns nullopt when no line in the first matching section has the key before
        // an '='.
        EXPECT_EQ(ReadValue(m_path, c.section, c.key, kAll), c.value);
    }
}

TEST_F(IniRead, SectionListsItsLinesInFileOrder) {
    // The stale entry shows that ReadSection replaces the vector's contents instead of appending
    // to them.
    std::vector<std::string> lines{"stale"};
    // Lines come back trimmed, as in "Порядок=3" from "  Порядок = 3  ". Comments and blank lines
    // are dropped, and only the first of the two matching sections is read, so "Порядок=99" is
    // absent.
    ASSERT_TRUE(ReadSection(m_path, "фильтр баттерворта", 32767, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"Порядок=3", "Частота среза=50", "без знака равенства",
                                               "=empty key"}));
    // A missing section is not an error: the call succeeds with an empty list.
    ASSERT_TRUE(ReadSection(m_path, "Missing", 32767, lines));
    EXPECT_TRUE(lines.empty());
}

TEST_F(IniRead, ValuesAndSectionsAreCutToTheBufferInCharactersNotBytes) {
    // A size of 1 keeps one character of "50". Below, a size of 2 keeps two Cyrillic letters,
    // which take four bytes in UTF-8.
    EXPECT_EQ(ReadValue(m_path, "Фильтр Баттерворта", "Частота среза", 1), "5");
    WriteBytes(m_path, Utf8ToCp1251("[s]\na=1\nb=Ёжик\n"));
    EXPECT_EQ(ReadValue(m_path, "s", "b", 2), "Ёж");
    // A buffer of 8: "a=1" and its terminator, then "b=" cut to fit before the final terminator.
    std::vector<std::string> lines;
    // Traced: "a=1" and its terminator use 4 of the 8, leaving 4. The next line needs its own
    // terminator and the list's final one, so 2 characters remain, and "b=Ёжик" becomes "b=".
    ASSERT_TRUE(ReadSection(m_path, "s", 8, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"a=1", "b="}));
    // A size of 0 leaves room for nothing, so the list is empty but the call still succeeds.
    ASSERT_TRUE(ReadSection(m_path, "s", 0, lines));
    EXPECT_TRUE(lines.empty());
}

TEST(IniFold, EveryCyrillicCapitalOfTheCodePageMatchesItsSmallLetter) {
    const TempDir dir;
    const std::string path = dir.File("fold.ini");
    const std::string capitals = "ЂЃЉЊЌЋЏЎЈҐЁЄЇІЅАБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯQZ";
    const std::string smalls = "ђѓљњќћџўјґёєїіѕабвгдежзийклмнопрстуфхцчшщъыьэюяqz";
    // The section is spelled in capitals and the key in small letters, and the lookup swaps the
    // two. Each pair, the two Latin ones included, must therefore fold in both directions.
    WriteBytes(path, Utf8ToCp1251("[" + capitals + "]\r\n" + smalls + "=1\r\n"));
    EXPECT_EQ(ReadValue(path, smalls, capitals, kAll), "1");
    // Letters that are not case partners stay apart.
    EXPECT_EQ(ReadValue(path, "Ї" + capitals.substr(2), capitals, kAll), std::nullopt);
}

TEST(IniMalformed, ReadsReportWhatTheyFindAndNeverFail) {
    const TempDir dir;
    const std::string path = dir.File("odd.ini");
    struct Case {
        const char* name;
        std::string bytes;
        std::optional<std::string> value;  // of key k in section s
    };
    // 100000 characters is below kAll, so the long-line case expects the value back uncut.
    const std::string longValue(100000, 'x');
    const Case cases[] = {
        {"empty file", "", std::nullopt},
        {"LF only", "[s]\nk=1\n", "1"},
        {"lone CR", "[s]\rk=1\r", "1"},
        {"no terminator at the end", "[s]\r\nk=1", "1"},
        {"NUL ends the text of its line", std::string("[s]\nk=1\0junk\n", 13), "1"},
        {"NUL before the equals sign", std::string("[s]\nk\0=1\nk=2\n", 13), "2"},
        {"unclosed header", "[s\nk=3\n", "3"},
        {"bytes of no text", "[s]\nk=\x98\xff\x01\n", "\xEF\xBF\xBD" "я\x01"},
        {"duplicate keys", "[s]\nk=1\nk=2\n", "1"},
        {"duplicate sections", "[s]\nx=0\n[s]\nk=2\n", std::nullopt},
        {"missing equals signs", "[s]\nk\nkk\n", std::nullopt},
        {"long line", "[s]\nk=" + longValue + "\n", longValue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, c.bytes);
        EXPECT_EQ(ReadValue(path, "s", "k", kAll), c.value);
        std::vector<std::string> lines;
        // Whatever the bytes, ReadSection must report success.
        EXPECT_TRUE(ReadSection(path, "s", 32767, lines));
    }
}

TEST(IniMalformed, WhatCannotBeReadReadsAsEmpty) {
    const TempDir dir;
    const std::string missing = dir.File("missing.ini");
    const std::string huge = dir.File("huge.ini");
    WriteBytes(huge, "[s]\nk=1\n");
    // The file is one byte past kMaxFileBytes. Reads treat it as empty, and WriteValue refuses it
    // without changing its size.
    std::filesystem::resize_file(huge, kMaxFileBytes + 1);  // sparse: costs no disk
    // A missing file, a directory and an oversized file must all read as an empty section and an
    // absent value.
    for (const std::string& path : {missing, dir.Path(), huge}) {
        SCOPED_TRACE(path);
        std::vector<std::string> lines{"stale"};
        EXPECT_TRUE(ReadSection(path, "s", 32767, lines));
        EXPECT_TRUE(lines.empty());
        EXPECT_EQ(ReadValue(path, "s", "k", kAll), std::nullopt);
    }
    EXPECT_FALSE(WriteValue(huge, "s", "k", "2"));
    EXPECT_EQ(std::filesystem::file_size(huge), kMaxFileBytes + 1);
}

// ---- Writing ------------------------------------------------------------------------------------

TEST(IniWrite, NewFileIsWindows1251WithCrLf) {
    const TempDir dir;
    const std::string path = dir.File("new.ini");
    // The first write creates the file and the section. The second appends its key after the first
    // one.
    ASSERT_TRUE(WriteValue(path, "Фильтр Баттерворта", "Порядок", "3"));
    ASSERT_TRUE(WriteValue(path, "Фильтр Баттерворта", "Затухание", "10"));
    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(Cp1251ToUtf8(bytes), "[Фильтр Баттерворта]\r\nПорядок=3\r\nЗатухание=10\r\n");
    // "Порядок" as the code page spells it, one byte a letter.
    EXPECT_EQ(bytes.substr(bytes.find("\r\n") + 2, 7), "\xCF\xEE\xF0\xFF\xE4\xEE\xEA");
    // umask can only be read by setting it, so the lambda sets 0 and at once puts the old mask
    // back. A new file is expected to have 0666 less that mask.
    EXPECT_EQ(ModeOf(path), 0666 & ~[] { const mode_t m = ::umask(0); ::umask(m); return m; }());
}

TEST(IniWrite, EditsInPlaceAndKeepsTheFileLineEndings) {
    struct Case {
        const char* name;
        const char* before;
        const char* section;
        const char* key;
        const char* value;
        const char* after;
    };
    // When a file has no line ending to copy, as in the header-only and empty cases, CRLF is used.
    // A replaced line loses the spaces around key and value but keeps the key's own spelling.
    const Case cases[] = {
        {"replace keeps the key's spelling and place", "[a]\nКлюч = 1 \nz=2\n", "A", "ключ", "5",
         "[a]\nКлюч=5\nz=2\n"},
        {"only the first of duplicate keys", "[a]\nk=1\nk=2\n", "a", "k", "3", "[a]\nk=3\nk=2\n"},
        {"only the first of duplicate sections", "[a]\n[a]\nk=2\n", "a", "k", "3", "[a]\nk=3\n[a]\nk=2\n"},
        {"new key after the section's last line, LF", "[a]\nx=1\n\n[b]\ny=2\n", "a", "z", "3",
         "[a]\nx=1\nz=3\n\n[b]\ny=2\n"},
        {"new key after the section's last line, CRLF", "[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n", "a", "z", "3",
         "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n"},
        {"new key in the last section, lone CR", "[a]\rx=1\r", "a", "z", "3", "[a]\rx=1\rz=3\r"},
        {"new section at the end, LF", "[a]\nx=1\n", "b", "k", "v", "[a]\nx=1\n[b]\nk=v\n"},
        {"new section at the end, CRLF", "[a]\r\nx=1\r\n", "b", "k", "v", "[a]\r\nx=1\r\n[b]\r\nk=v\r\n"},
        {"file without a final terminator", "[a]\r\nx=1", "a", "y", "2", "[a]\r\nx=1\r\ny=2\r\n"},
        {"new section after an unterminated line", "[a]\nx=1", "b", "k", "v", "[a]\nx=1\n[b]\nk=v\n"},
        {"header as the last line", "[a]", "a", "k", "v", "[a]\r\nk=v\r\n"},
        {"empty file", "", "a", "k", "", "[a]\r\nk=\r\n"},
        {"comments and lines without '=' stay", "; c\n[a]\nk\n;k=0\n", "a", "k", "1",
         "; c\n[a]\nk\n;k=0\nk=1\n"},
    };
    const TempDir dir;
    const std::string path = dir.File("edit.ini");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(path, Utf8ToCp1251(c.before));
        ASSERT_TRUE(WriteValue(path, c.section, c.key, c.value));
        EXPECT_EQ(Cp1251ToUtf8(ReadBytes(path)), c.after);
        // Every edit must also read back as the value just written.
        EXPECT_EQ(ReadValue(path, c.section, c.key, kAll), c.value);
    }
}

TEST(IniWrite, RefusesWhatWouldNotReadBackAndLeavesTheFile) {
    struct Case {
        const char* name;
        std::string section;
        std::string key;
        std::string value;
    };
    // Each value would break the line structure on reading back. A newline would start a new line
    // or header, ']' would end the header early, '=' would split the key, and a leading ';' or '['
    // would turn the line into a comment or a header.
    const Case cases[] = {
        {"LF in the value", "a", "k", "1\n[b]"},
        {"CR in the value", "a", "k", "1\r"},
        {"NUL in the value", "a", "k", std::string("1\0", 2)},
        {"LF in the key", "a", "k\nx", "1"},
        {"LF in the section", "a\nb", "k", "1"},
        {"']' in the section", "a]b", "k", "1"},
        {"'=' in the key", "a", "k=x", "1"},
        {"key read as a comment", "a", " ;k", "1"},
        {"key read as a header", "a", "[k", "1"},
    };
    const TempDir dir;
    const std::string path = dir.File("refuse.ini");
    const std::string before = "[a]\r\nk=0\r\n";
    WriteBytes(path, before);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(WriteValue(path, c.section, c.key, c.value));
        // The file is byte-for-byte unchanged, and the entry check after the loop shows that no
        // temporary file was left.
        EXPECT_EQ(ReadBytes(path), before);
    }
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"refuse.ini"});
}

TEST(IniWrite, KeepsPermissionBitsAndWritesThroughSymbolicLinks) {
    const TempDir dir;
    const std::string path = dir.File("kept.ini");
    WriteBytes(path, "[a]\nk=0\n");
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(WriteValue(path, "a", "k", "1"));
    // The replacement file takes over the 0640 mode of the file it replaces.
    EXPECT_EQ(ModeOf(path), 0640u);

    const std::string link = dir.File("link.ini");
    std::filesystem::create_symlink(path, link);
    ASSERT_TRUE(WriteValue(link, "a", "k", "2"));
    // The link itself is not replaced by a regular file; the edit lands in the file it points to.
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadBytes(path), "[a]\nk=2\n");
}

TEST(IniWrite, FailedWriteLeavesTheOldFileWhole) {
    const TempDir dir;
    const std::string before = "[a]\r\nk=0\r\n";

    // The target is a directory: the finished temporary file cannot be renamed over it.
    const std::string target = dir.File("target.ini");
    std::filesystem::create_directory(target);
    EXPECT_FALSE(WriteValue(target, "a", "k", "1"));
    // The directory stays empty, so nothing was created inside it on the way to the failed rename.
    EXPECT_TRUE(std::filesystem::is_empty(target));

    // No directory to put the file in.
    EXPECT_FALSE(WriteValue(dir.File("absent/settings.ini"), "a", "k", "1"));

    // The disk fills half-way through the new file: a file size limit makes the write fail.
    const std::string path = dir.File("settings.ini");
    WriteBytes(path, before);
    // The 200-character value cannot fit under a 64-byte limit, so the new file fails part-way.
    EXPECT_FALSE(
        WithFileSizeLimit(64, [&] { return WriteValue(path, "a", "k", std::string(200, '1')); }));
    EXPECT_EQ(ReadBytes(path), before);
    // No temporary files and no "absent" directory were left behind.
    EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"settings.ini", "target.ini"}));
}

// As root the checks run in a child that has given up root, so that the permissions bind.
TEST(IniWrite, FailsWhereTheUserMayNotWrite) {
    const TempDir dir;
    const std::string path = dir.File("settings.ini");
    const std::string before = "[a]\nk=0\n";
    WriteBytes(path, before);
    // The directory starts writable, so each refusal below comes only from the one mode the child
    // changes.
    ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
    filters::testing::RunUnprivileged({dir.Path(), path}, [&] {
        // With the directory writable but the file read-only, the write must still fail, so a
        // read-only file is not replaced by renaming a new file over it.
        ASSERT_EQ(::chmod(path.c_str(), 0444), 0);  // the file: it is not replaced either
        EXPECT_FALSE(WriteValue(path, "a", "k", "1"));
        ASSERT_EQ(::chmod(path.c_str(), 0644), 0);

        // Mode 0555 stops a new file being created in the directory, so the write fails even
        // though the file itself is writable again.
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0555), 0);  // the directory: no room for the new file
        EXPECT_FALSE(WriteValue(path, "a", "k", "1"));
        ASSERT_EQ(::chmod(dir.Path().c_str(), 0755), 0);
        // It writes "0", the value already there, so the file still matches the original bytes
        // that are checked after the child returns.
        EXPECT_TRUE(WriteValue(path, "a", "k", "0"));  // and it was the permissions that refused
    });
    EXPECT_EQ(ReadBytes(path), before);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"settings.ini"});
}

TEST(IniAttributes, ClearingReadOnlyGivesTheOwnerWriteAndNothingElse) {
    const TempDir dir;
    const std::string path = dir.File("ro.ini");
    WriteBytes(path, "");
    const struct {
        mode_t before;
        mode_t after;
    } cases[] = {{0444, 0644}, {0400, 0600}, {0455, 0655}, {0500, 0700}, {0640, 0640}};
    for (const auto& c : cases) {
        ASSERT_EQ(::chmod(path.c_str(), c.before), 0);
        EXPECT_TRUE(ClearReadOnly(path));
        EXPECT_EQ(ModeOf(path), c.after) << std::oct << c.before;
    }
    // A missing file cannot have its mode changed, so the call reports failure.
    EXPECT_FALSE(ClearReadOnly(dir.File("missing.ini")));
    EXPECT_TRUE(Flush(path));
}

}  // namespace
}  // namespace filters::ini
