/*
 * Exercises CSettingsStore against real files in a temporary directory. Binding reads the file
 * once into a copy, and reads and writes work on that copy. The disk sees pending writes only at a
 * flush (WriteString with three nulls, or WriteMarkerAndFlush) or when the store is destroyed,
 * which also leaves a marker section. Key lookup is case-sensitive and limited to a
 * 32767-character section buffer. Values convert as atoi and atof in the C locale, and refused or
 * failing calls leave their output arguments unchanged.
 */
#include "platform/settings_store.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cfloat>
#include <clocale>
#include <cmath>
#include <limits>
#include <string>

#include "platform/cp1251.h"
#include "platform/ini_file.h"
#include "support/temp_dir.h"

namespace {

using filters::testing::ReadBytes;
using filters::testing::TempDir;
using filters::testing::WriteBytes;
using filters::text::Cp1251ToUtf8;
using filters::text::Utf8ToCp1251;

const char* const kSection = "Фильтр Баттерворта";

// Each test gets its own directory; m_path is initialized from m_dir, so m_dir must stay declared
// first.
class SettingsStore : public ::testing::Test {
protected:
    // Writes the file as UTF-8 text converted to the code page, and binds the store to it.
    void Bind(const std::string& text) {
        WriteBytes(m_path, Utf8ToCp1251(text));
        // Binding loads the file, so the file must be written before this call.
        ASSERT_TRUE(m_store.SetFileName(m_path.c_str()));
    }

    TempDir m_dir;
    std::string m_path = m_dir.File("settings.ini");
    CSettingsStore m_store;
};

TEST_F(SettingsStore, ReadsTheKeyExactlyAsSpelled) {
    // The same key appears in two sections, with a capital in one and in lower case in the other.
    Bind("[Фильтр Баттерворта]\r\nПорядок=3\r\n[Другой]\r\nпорядок=3\r\n");
    int order = -1;
    float orderAsFloat = -1.0f;
    EXPECT_TRUE(m_store.ReadInt(kSection, "Порядок", &order));
    EXPECT_TRUE(m_store.ReadFloat(kSection, "Порядок", &orderAsFloat));
    EXPECT_EQ(order, 3);
    EXPECT_EQ(orderAsFloat, 3.0f);

    // The store's own lookup is case-sensitive, although the file's lookups are not.
    bool found = true;
    EXPECT_TRUE(m_store.KeyExists("Другой", "Порядок", found));
    EXPECT_FALSE(found);
    order = -1;
    EXPECT_FALSE(m_store.ReadInt("Другой", "Порядок", &order));
    // A failed read leaves the destination as it was.
    EXPECT_EQ(order, -1);
    EXPECT_TRUE(m_store.KeyExists("Другой", "порядок", found));
    EXPECT_TRUE(found);
    EXPECT_TRUE(m_store.KeyExists("ДРУГОЙ", "порядок", found));  // sections still fold
    EXPECT_TRUE(found);
}

TEST_F(SettingsStore, KeyLookupSkipsLinesWithoutEqualsAndSeesOnlyTheSectionBuffer) {
    // 4000 lines of 12 characters overflow the 32767-character section buffer.
    std::string text = "[s]\nПорядок\nfirst=1\n";
    for (int i = 0; i < 4000; ++i) {
        text += 'k';
        text += std::to_string(10000 + i);
        text += "=value\n";
    }
    // Comes after the 48,000 characters of the k lines, so it lies beyond the section buffer.
    text += "last=2\n";
    Bind(text);
    bool found = false;
    EXPECT_TRUE(m_store.KeyExists("s", "first", found));
    EXPECT_TRUE(found);
    EXPECT_TRUE(m_store.KeyExists("s", "Порядок", found));
    // The line holding only the key name has no '=', so it names no key.
    EXPECT_FALSE(found);
    EXPECT_TRUE(m_store.KeyExists("s", "last", found));
    EXPECT_FALSE(found);
    int last = -1;
    EXPECT_FALSE(m_store.ReadInt("s", "last", &last));
    EXPECT_EQ(last, -1);
    EXPECT_EQ(filters::ini::ReadValue(m_path, "s", "last", 31), "2");  // the file has it
}

TEST_F(SettingsStore, EmptyValueKeepsTheDestinationButOnlyReadIntSucceeds) {
    // A value of three blanks counts as empty, like k=.
    Bind("[s]\nk=\nspaces=   \n");
    for (const char* key : {"k", "spaces"}) {
        int i = 7;
        float f = 7.5f;
        EXPECT_TRUE(m_store.ReadInt("s", key, &i));
        EXPECT_FALSE(m_store.ReadFloat("s", key, &f));
        EXPECT_EQ(i, 7);
        EXPECT_EQ(f, 7.5f);
    }
}

TEST_F(SettingsStore, ConvertsValuesAsAtoiAndAtof) {
    // Integers are read from the first 31 characters, which are 30 zeros and a 1, so cut reads as
    // 1 while its float is 1234.
    const std::string zeros31(30, '0');
    // A 1 and 1022 zeros fill the 1023 characters a float read takes, cutting off e-1020. The
    // float sees 1e1022 and becomes infinity; the int sees 1e30 and saturates at INT_MAX.
    const std::string digits1023 = "1" + std::string(1022, '0');
    Bind("[s]\n"
         "text=abc\n"
         "sign=-17 apples\n"
         "fraction=2.75\n"
         "cut=" + zeros31 + "1234\n"                 // 31 characters read: "000...01"
         "cutFloat=" + digits1023 + "e-1020\n");     // 1023 characters read: 1e1022, beyond float
    const struct {
        const char* key;
        int asInt;
        float asFloat;
    } cases[] = {
        {"text", 0, 0.0f},
        {"sign", -17, -17.0f},
        {"fraction", 2, 2.75f},
        {"cut", 1, 1234.0f},
        {"cutFloat", std::numeric_limits<int>::max(), std::numeric_limits<float>::infinity()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        int i = -1;
        float f = -1.0f;
        EXPECT_TRUE(m_store.ReadInt("s", c.key, &i));
        EXPECT_TRUE(m_store.ReadFloat("s", c.key, &f));
        EXPECT_EQ(i, c.asInt);
        EXPECT_EQ(f, c.asFloat);
    }
}

TEST_F(SettingsStore, FloatsRoundTripExactlyInTenDigits) {
    ASSERT_TRUE(m_store.SetFileName(m_path.c_str()));
    // Extremes, the smallest subnormal, negative zero and infinity must all survive a write and a
    // read.
    const float values[] = {0.1f, 3.0f, -0.0f, 1.0f / 3.0f, 123456.789f, FLT_MAX, -FLT_MAX, FLT_MIN,
                            FLT_TRUE_MIN, 1e-7f, 44100.0f, std::numeric_limits<float>::infinity()};
    for (const float value : values) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(m_store.WriteFloat("Диспетчер фильтров", "Частота дискритизации", value));
        float back = 0.5f;
        ASSERT_TRUE(m_store.ReadFloat("Диспетчер фильтров", "Частота дискритизации", &back));
        // -0.0f equals 0.0f, so the sign is checked separately.
        EXPECT_EQ(std::signbit(back), std::signbit(value));
        EXPECT_EQ(back, value);
    }
    const struct {
        float value;
        const char* text;
    } forms[] = {{0.1f, "0.1000000015"}, {3.0f, "3"}, {1e-7f, "1.000000012e-07"}, {44100.0f, "44100"}};
    for (const auto& form : forms) {
        ASSERT_TRUE(m_store.WriteFloat("s", "f", form.value));
        // The flush puts the copy on disk so that the file layer can see it.
        ASSERT_TRUE(m_store.WriteString(nullptr, nullptr, nullptr));
        EXPECT_EQ(filters::ini::ReadValue(m_path, "s", "f", 1023), form.text);
    }
    float nan = 0.0f;
    ASSERT_TRUE(m_store.WriteFloat("s", "nan", std::numeric_limits<float>::quiet_NaN()));
    ASSERT_TRUE(m_store.ReadFloat("s", "nan", &nan));
    // NaN compares unequal to itself, so isnan checks it.
    EXPECT_TRUE(std::isnan(nan));
}

TEST_F(SettingsStore, WritesIntegersAndStringsAsText) {
    ASSERT_TRUE(m_store.SetFileName(m_path.c_str()));
    ASSERT_TRUE(m_store.WriteInt("Диспетчер фильтров", "Текущий фильтр", 2));
    // INT_MIN has no positive counterpart and is written as -2147483648.
    ASSERT_TRUE(m_store.WriteInt("s", "min", std::numeric_limits<int>::min()));
    ASSERT_TRUE(m_store.WriteString("s", "text", "Окно Кайзера"));
    // The rewrite keeps the key's place, ahead of section s.
    ASSERT_TRUE(m_store.WriteInt("Диспетчер фильтров", "Текущий фильтр", 0));  // replaced in place
    ASSERT_TRUE(m_store.WriteString(nullptr, nullptr, nullptr));
    // The flush writes CRLF lines in the code page, with sections and keys in the order they were
    // first written.
    EXPECT_EQ(Cp1251ToUtf8(ReadBytes(m_path)),
              "[Диспетчер фильтров]\r\nТекущий фильтр=0\r\n"
              "[s]\r\nmin=-2147483648\r\ntext=Окно Кайзера\r\n");
    int min = 0;
    EXPECT_TRUE(m_store.ReadInt("s", "min", &min));
    EXPECT_EQ(min, std::numeric_limits<int>::min());
}

// The file is read once, when bound: the writes change the store's copy, which its reads see, and
// the disk sees all of them at once at the flush.
TEST_F(SettingsStore, WritesReachTheFileTogetherAtTheFlush) {
    const std::string before = "[s]\r\nk=1\r\n";
    Bind(before);
    ASSERT_TRUE(m_store.WriteInt("s", "k", 2));
    ASSERT_TRUE(m_store.WriteFloat("t", "f", 0.5f));
    int k = 0;
    float f = 0.0f;
    EXPECT_TRUE(m_store.ReadInt("s", "k", &k));
    EXPECT_TRUE(m_store.ReadFloat("t", "f", &f));
    EXPECT_EQ(k, 2);
    EXPECT_EQ(f, 0.5f);
    // The disk is untouched until the flush.
    EXPECT_EQ(ReadBytes(m_path), before);

    ASSERT_TRUE(m_store.WriteString(nullptr, nullptr, nullptr));
    const std::string after = "[s]\r\nk=2\r\n[t]\r\nf=0.5\r\n";
    EXPECT_EQ(ReadBytes(m_path), after);

    // Forgotten writes never reach the disk; the copy is the file again.
    ASSERT_TRUE(m_store.WriteInt("s", "k", 3));
    // Drops pending writes and reloads the copy from the file.
    ASSERT_TRUE(m_store.DiscardWrites());
    EXPECT_TRUE(m_store.ReadInt("s", "k", &k));
    EXPECT_EQ(k, 2);
    ASSERT_TRUE(m_store.WriteString(nullptr, nullptr, nullptr));
    // Nothing is pending, so the file stays the same byte for byte.
    EXPECT_EQ(ReadBytes(m_path), after);
}

TEST_F(SettingsStore, FlushReportsAFileThatCannotBeWritten) {
    // The parent directory does not exist, so binding works but no flush can.
    const std::string lost = m_dir.File("missing-directory/settings.ini");
    CSettingsStore store;
    ASSERT_TRUE(store.SetFileName(lost.c_str()));
    EXPECT_TRUE(store.WriteInt("s", "k", 1));  // the copy takes it
    EXPECT_FALSE(store.WriteMarkerAndFlush());
    // The failed flush keeps the write pending, so the next flush fails again.
    EXPECT_FALSE(store.WriteString(nullptr, nullptr, nullptr));  // still pending, still failing
    EXPECT_EQ(m_dir.Entries(), std::vector<std::string>{});
}

TEST_F(SettingsStore, DestructorLeavesTheMarkerOnce) {
    const std::string marker = std::string("[") + CSettingsStore::kMarker + "]\r\n" +
                               CSettingsStore::kMarker + "=0\r\n";
    // Two stores run in turn, neither flushed by hand. Each destructor writes its change and the
    // marker, and the second replaces the marker instead of adding another.
    for (int round = 0; round < 2; ++round) {
        CSettingsStore store;
        ASSERT_TRUE(store.SetFileName(m_path.c_str()));
        ASSERT_TRUE(store.WriteInt("s", "k", round));
    }
    EXPECT_EQ(ReadBytes(m_path), "[s]\r\nk=1\r\n" + marker);

    const std::string fresh = m_dir.File("fresh.ini");
    { CSettingsStore store; ASSERT_TRUE(store.SetFileName(fresh.c_str())); }
    EXPECT_EQ(ReadBytes(fresh), marker);

    { CSettingsStore unbound; }
    EXPECT_EQ(m_dir.Entries(), (std::vector<std::string>{"fresh.ini", "settings.ini"}));
}

TEST_F(SettingsStore, BindingGivesTheOwnerWriteOnly) {
    WriteBytes(m_path, "[s]\nk=1\n");
    // Read-only for everyone before binding.
    ASSERT_EQ(::chmod(m_path.c_str(), 0444), 0);
    ASSERT_TRUE(m_store.SetFileName(m_path.c_str()));
    struct stat st {};
    ASSERT_EQ(::stat(m_path.c_str(), &st), 0);
    // Binding set the mode to 0644: write for the owner, read for all.
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    EXPECT_TRUE(m_store.WriteInt("s", "k", 2));

    // A file that does not exist yet binds too; the first write creates it.
    const std::string later = m_dir.File("later.ini");
    CSettingsStore store;
    EXPECT_TRUE(store.SetFileName(later.c_str()));
    EXPECT_TRUE(store.IsOpen());
    // Binding alone creates nothing.
    EXPECT_FALSE(std::filesystem::exists(later));
}

TEST_F(SettingsStore, WritesFailWhereTheFileCannotBeReplaced) {
    const std::string directory = m_dir.File("dir.ini");
    // A directory sits at the path: binding succeeds, but every write fails.
    std::filesystem::create_directory(directory);
    CSettingsStore store;
    ASSERT_TRUE(store.SetFileName(directory.c_str()));
    EXPECT_FALSE(store.WriteInt("s", "k", 1));
    EXPECT_FALSE(store.WriteFloat("s", "k", 1.0f));
    EXPECT_FALSE(store.WriteString("s", "k", "1"));
    bool found = true;
    // KeyExists still succeeds and reports the key absent.
    EXPECT_TRUE(store.KeyExists("s", "k", found));
    EXPECT_FALSE(found);
}

TEST_F(SettingsStore, NumbersIgnoreACommaDecimalLocale) {
    // Kept so the process locale can be restored on every exit.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    bool comma = false;
    // The empty name takes the locale from the environment; the first one with a decimal comma
    // wins.
    for (const char* name : {"", "ru_RU.UTF-8", "ru_RU.utf8", "de_DE.UTF-8", "fr_FR.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr && *std::localeconv()->decimal_point == ',') {
            comma = true;
            break;
        }
    }
    // FAIL returns from the test, so the locale is restored first.
    if (!comma) {
        std::setlocale(LC_ALL, previous.c_str());
        FAIL() << "no locale with a decimal comma on this machine: scripts/setup generates ru_RU.UTF-8";
    }
    Bind("[s]\nread=2.5\n");
    float read = 0.0f;
    EXPECT_TRUE(m_store.ReadFloat("s", "read", &read));
    EXPECT_EQ(read, 2.5f);
    EXPECT_TRUE(m_store.WriteFloat("s", "written", 0.25f));
    EXPECT_TRUE(m_store.WriteString(nullptr, nullptr, nullptr));
    // Written with a point despite the comma locale.
    EXPECT_EQ(filters::ini::ReadValue(m_path, "s", "written", 1023), "0.25");
    std::setlocale(LC_ALL, previous.c_str());
}

TEST(SettingsStoreRefusals, BadBindingsLeaveTheStoreAsItWas) {
    const TempDir dir;
    const std::string path = dir.File("settings.ini");
    CSettingsStore store;
    EXPECT_FALSE(store.SetFileName(nullptr));
    EXPECT_FALSE(store.IsOpen());
    // kMaxPath characters of name alone, plus the directory, make the path too long.
    const std::string tooLong = dir.Path() + "/" + std::string(CSettingsStore::kMaxPath, 'x');
    EXPECT_FALSE(store.SetFileName(tooLong.c_str()));
    EXPECT_FALSE(store.IsOpen());

    ASSERT_TRUE(store.SetFileName(path.c_str()));
    ASSERT_TRUE(store.WriteInt("s", "k", 5));
    // Failed rebinds keep the first binding and its pending write.
    EXPECT_FALSE(store.SetFileName(nullptr));
    EXPECT_FALSE(store.SetFileName(tooLong.c_str()));
    int k = 0;
    EXPECT_TRUE(store.ReadInt("s", "k", &k));  // still bound to the first file
    EXPECT_EQ(k, 5);

    std::string longest = dir.Path() + "/";
    longest += std::string(CSettingsStore::kMaxPath - 1 - longest.size(), 'y');  // 259 + terminator
    CSettingsStore other;
    EXPECT_TRUE(other.SetFileName(longest.c_str()));
}

TEST(SettingsStoreRefusals, EveryOperationRefusesUnboundOrNullArguments) {
    const TempDir dir;
    const std::string path = dir.File("settings.ini");
    WriteBytes(path, "[s]\nk=1\n");
    CSettingsStore unbound;
    CSettingsStore bound;
    ASSERT_TRUE(bound.SetFileName(path.c_str()));
    // Each case makes every operation fail: an unbound store, a null section or a null key.
    const struct {
        const char* name;
        CSettingsStore* store;
        const char* section;
        const char* key;
    } cases[] = {
        {"unbound", &unbound, "s", "k"},
        {"null section", &bound, nullptr, "k"},
        {"null key", &bound, "s", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool found = true;
        int i = 42;
        float f = 4.5f;
        EXPECT_FALSE(c.store->KeyExists(c.section, c.key, found));
        EXPECT_FALSE(c.store->ReadInt(c.section, c.key, &i));
        EXPECT_FALSE(c.store->ReadFloat(c.section, c.key, &f));
        EXPECT_FALSE(c.store->WriteInt(c.section, c.key, 2));
        EXPECT_FALSE(c.store->WriteFloat(c.section, c.key, 2.0f));
        EXPECT_FALSE(c.store->WriteString(c.section, c.key, "2"));
        // No refused call touched its output.
        EXPECT_TRUE(found);
        EXPECT_EQ(i, 42);
        EXPECT_EQ(f, 4.5f);
    }
    EXPECT_FALSE(unbound.WriteString(nullptr, nullptr, nullptr));
    // Null destinations are refused too.
    EXPECT_FALSE(bound.ReadInt("s", "k", nullptr));
    EXPECT_FALSE(bound.ReadFloat("s", "k", nullptr));
    EXPECT_FALSE(bound.WriteString("s", "k", nullptr));
    EXPECT_TRUE(bound.WriteString(nullptr, nullptr, nullptr));  // the flush alone
    // The line ends are still LF, so the lone flush did not rewrite the file.
    EXPECT_EQ(ReadBytes(path), "[s]\nk=1\n");
}

TEST(SettingsStoreRefusals, MissingKeysAndSectionsLeaveDestinations) {
    const TempDir dir;
    const std::string path = dir.File("settings.ini");
    WriteBytes(path, "[s]\nk=1\n");
    CSettingsStore store;
    ASSERT_TRUE(store.SetFileName(path.c_str()));
    const struct {
        const char* section;
        const char* key;
    } cases[] = {{"s", "missing"}, {"missing", "k"}, {"s", "K"}};
    for (const auto& c : cases) {
        bool found = true;
        int i = 42;
        float f = 4.5f;
        EXPECT_TRUE(store.KeyExists(c.section, c.key, found));
        EXPECT_FALSE(found);
        EXPECT_FALSE(store.ReadInt(c.section, c.key, &i));
        EXPECT_FALSE(store.ReadFloat(c.section, c.key, &f));
        EXPECT_EQ(i, 42);
        EXPECT_EQ(f, 4.5f);
    }
    CSettingsStore missingFile;
    // Binding an absent file succeeds; reads then fail.
    ASSERT_TRUE(missingFile.SetFileName(dir.File("none.ini").c_str()));
    int i = 42;
    EXPECT_FALSE(missingFile.ReadInt("s", "k", &i));
    EXPECT_EQ(i, 42);
}

}  // namespace
