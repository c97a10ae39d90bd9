// Random and damaged INI files through the file layer and the settings store, with a fixed seed and
// a fixed number of rounds. Every read must survive; every accepted write must read back, and must
// leave every other setting as it was.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/cp1251.h"
#include "platform/ini_file.h"
#include "platform/number_text.h"
#include "platform/settings_store.h"
#include "support/temp_dir.h"

namespace filters::ini {
namespace {

using filters::testing::ReadBytes;
using filters::testing::TempDir;
using filters::testing::WriteBytes;

// Each round gets a new random file; with the fixed seed, a failing round fails again on every
// run.
constexpr int kRounds = 200;
// 2^24 = 16,777,216 characters, far beyond the longest line RandomFile builds (100,000 bytes), so
// these reads never cut a value short.
constexpr std::size_t kAll = std::size_t{1} << 24;

class Random {
public:
    explicit Random(std::uint64_t seed) : m_engine(seed) {}
    // Takes the remainder of one engine draw, in [0, n); n == 0 yields 0 instead of dividing by
    // zero.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(m_engine() % n); }
    bool OneIn(std::size_t n) { return Below(n) == 0; }
    template <class T>
    const T& Pick(const std::vector<T>& items) { return items[Below(items.size())]; }
    // Any of the 256 byte values, NUL included.
    char Byte() { return static_cast<char>(Below(256)); }

private:
    std::mt19937_64 m_engine;
};

// Names that the file's lookups take for the same one share a group (letter case, outer blanks).
struct Name {
    std::string text;
    int group;
};

// Seven groups of spellings, among them an empty name, a 3000-character name and the store's
// marker.
const std::vector<Name>& Sections() {
    static const std::vector<Name> names = {
        {"Фильтр Баттерворта", 0}, {"ФИЛЬТР баттерворта", 0}, {" фильтр Баттерворта\t", 0},
        {"Диспетчер фильтров", 1}, {"a", 2}, {"A", 2}, {"ёЁ", 3}, {"ЁЁ", 3}, {"", 4},
        {std::string(3000, 'S'), 5}, {CSettingsStore::kMarker, 6},
    };
    return names;
}

const std::vector<Name>& Keys() {
    static const std::vector<Name> names = {
        {"Порядок", 0}, {"порядок", 0}, {"ПОРЯДОК ", 0}, {"k", 1}, {"K", 1},
        {"Частота среза", 2}, {"", 3}, {"x y", 4}, {CSettingsStore::kMarker, 5},
    };
    return names;
}

// The first name of each group stands for the group when reading.
std::vector<const Name*> Representatives(const std::vector<Name>& names) {
    // Keeps the first spelling met in each group, e.g. six names for Keys(); the pointers refer
    // into the static lists and stay valid.
    std::vector<const Name*> firsts;
    for (const Name& name : names) {
        bool seen = false;
        for (const Name* first : firsts) seen = seen || first->group == name.group;
        if (!seen) firsts.push_back(&name);
    }
    return firsts;
}

// Strips spaces and tabs at both ends only, so a leading \x01 or a trailing ';' stays.
std::string Trimmed(std::string s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!s.empty() && blank(s.back())) s.pop_back();
    std::size_t start = 0;
    while (start < s.size() && blank(s[start])) ++start;
    return s.substr(start);
}

std::string RandomValue(Random& rng) {
    static const std::vector<std::string> pieces = {"0", "7", "-", ".", "e", " ", "\t", "Ж", "ё", "=",
                                                    "[", "]", ";", "x", "\x01", "№"};
    std::string value;
    // One value in 20 has 2000 pieces and the rest have 0 to 11, so values may be empty.
    const std::size_t length = rng.OneIn(20) ? 2000 : rng.Below(12);
    for (std::size_t i = 0; i < length; ++i) value += rng.Pick(pieces);
    return value;
}

// One line's bytes: mostly built from the names above, in the file's code page; or raw bytes.
std::string RandomLine(Random& rng) {
    std::string line;
    // Cases 7 and 8 fall to the default, so two lines in nine are raw bytes.
    switch (rng.Below(9)) {
        case 0: line = "[" + rng.Pick(Sections()).text + (rng.OneIn(10) ? "" : "]"); break;
        case 1: line = "[" + std::string(rng.OneIn(8) ? 6000 : rng.Below(20), 'h') + "]"; break;
        case 2: line = rng.Pick(Keys()).text + (rng.OneIn(8) ? "" : "=") + RandomValue(rng); break;
        case 3: line = "; " + RandomValue(rng); break;
        case 4: line = std::string(rng.Below(4), ' '); break;
        case 5: line = std::string(rng.Below(300), 'l'); break;
        case 6: line = rng.Pick(Keys()).text + std::string(1, '\0') + "=" + RandomValue(rng); break;
        default:
            // Returned before the conversion, which would turn bytes that are not valid UTF-8 into
            // '?'.
            for (std::size_t i = rng.Below(40); i > 0; --i) line += rng.Byte();
            return line;
    }
    return text::Utf8ToCp1251(line);
}

// One file in five is 0 to 2999 raw bytes; the rest are up to 59 lines with mixed endings,
// followed by up to three damaged bytes.
std::string RandomFile(Random& rng) {
    std::string bytes;
    if (rng.OneIn(5)) {
        for (std::size_t i = rng.Below(3000); i > 0; --i) bytes += rng.Byte();
        return bytes;
    }
    static const std::vector<std::string> endings = {"\r\n", "\n", "\r", "\r\n", "\n"};
    const std::string& usual = rng.Pick(endings);
    const std::size_t lines = rng.Below(60);
    // Setting the index to lines matches no line, so nine files in ten have no long line: lines =
    // 5 and longLine = 5 leave all five short.
    const std::size_t longLine = rng.OneIn(10) ? rng.Below(lines + 1) : lines;  // one line of 100,000
    for (std::size_t i = 0; i < lines; ++i) {
        bytes += i == longLine ? std::string(100000, 'L') : RandomLine(rng);
        bytes += rng.OneIn(10) ? rng.Pick(endings) : usual;
    }
    for (std::size_t i = rng.Below(4); i > 0 && !bytes.empty(); --i) {  // damage a few bytes
        const std::size_t at = rng.Below(bytes.size());
        switch (rng.Below(3)) {
            case 0: bytes[at] = rng.Byte(); break;
            case 1: bytes.insert(at, 1, rng.Byte()); break;
            default: bytes.erase(at, 1); break;
        }
    }
    return bytes;
}

// Every group pair's value, as the file's lookups see it.
using Snapshot = std::map<std::pair<int, int>, std::optional<std::string>>;

// Reads seven representative sections by six representative keys, 42 values, so comparing
// snapshots compares every setting these names reach.
Snapshot Take(const std::string& path) {
    Snapshot snapshot;
    for (const Name* section : Representatives(Sections())) {
        for (const Name* key : Representatives(Keys()))
            snapshot[{section->group, key->group}] = ReadValue(path, section->text, key->text, kAll);
    }
    return snapshot;
}

// Reads through the store must not fail where the file has the key exactly as spelled.
void ReadThroughStore(const std::string& path, Random& rng) {
    CSettingsStore store;
    ASSERT_TRUE(store.SetFileName(path.c_str()));
    for (int i = 0; i < 6; ++i) {
        const std::string& section = rng.Pick(Sections()).text;
        const std::string& key = rng.Pick(Keys()).text;
        bool found = false;
        ASSERT_TRUE(store.KeyExists(section.c_str(), key.c_str(), found));
        int asInt = 0;
        float asFloat = 0.0f;
        EXPECT_EQ(store.ReadInt(section.c_str(), key.c_str(), &asInt), found);
        // Unchecked, because an empty value makes ReadFloat fail even when the key exists.
        store.ReadFloat(section.c_str(), key.c_str(), &asFloat);
    }
}

// Each round writes a random file and reads it through both layers. It then makes one file-layer
// write and checks that the write changed only its own setting. Finally it writes through the
// store and checks the marker the store's destructor leaves.
TEST(IniFuzz, RandomAndDamagedFilesReadSafelyAndTakeWrites) {
    const TempDir dir("/dev/shm");  // memory-backed where there is one: the syncs cost nothing
    const std::string path = dir.File("fuzz.ini");
    Random rng(20240611);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        WriteBytes(path, RandomFile(rng));
        for (const Name& section : Sections()) {
            std::vector<std::string> lines;
            // The buffer holds 32767 or 0 to 63 characters; small ones force truncation, and only
            // success is required.
            ASSERT_TRUE(ReadSection(path, section.text, rng.OneIn(2) ? 32767 : rng.Below(64), lines));
        }
        ReadThroughStore(path, rng);

        // One write through the file layer; now and then one it must refuse.
        const Name& section = rng.Pick(Sections());
        const Name& key = rng.Pick(Keys());
        std::string value = RandomValue(rng);
        std::string keyText = key.text;
        // One write in eight gets a break in its value and, half the time, an '=' in its key; the
        // file layer must refuse it.
        const bool refused = rng.OneIn(8);
        if (refused) {
            const char* breakers[] = {"\n", "\r", "\0"};
            // std::string(p, 1) copies exactly one byte, so the "\0" entry inserts a real NUL.
            value.insert(rng.Below(value.size() + 1), std::string(breakers[rng.Below(3)], 1));
            if (rng.OneIn(2)) keyText += "=";
        }
        const Snapshot before = Take(path);
        const std::string bytesBefore = ReadBytes(path);
        const bool written = WriteValue(path, section.text, keyText, value);
        ASSERT_EQ(written, !refused);
        Snapshot expected = before;
        // An accepted value reads back without its outer blanks and tabs, under every spelling in
        // its section and key groups.
        if (written) expected[{section.group, key.group}] = Trimmed(value);
        ASSERT_EQ(Take(path), expected);
        if (!written) {
            ASSERT_EQ(ReadBytes(path), bytesBefore);
        }

        // Writes through the store, then its marker.
        {
            CSettingsStore store;
            ASSERT_TRUE(store.SetFileName(path.c_str()));
            const Name& storeSection = rng.Pick(Sections());
            const Name& storeKey = rng.Pick(Keys());
            const int number = static_cast<int>(rng.Below(4000000)) - 2000000;
            float real = 0.0f;
            const std::uint32_t bits = static_cast<std::uint32_t>(rng.Below(0x7F800000u));
            std::memcpy(&real, &bits, sizeof real);  // any finite non-negative float
            ASSERT_TRUE(store.WriteInt(storeSection.text.c_str(), storeKey.text.c_str(), number));
            ASSERT_TRUE(store.WriteString(nullptr, nullptr, nullptr));  // the flush
            EXPECT_EQ(ReadValue(path, storeSection.text, storeKey.text, kAll), text::FormatInt(number));
            int readInt = 0;
            bool found = false;
            ASSERT_TRUE(store.KeyExists(storeSection.text.c_str(), storeKey.text.c_str(), found));
            // The store's lookup is case-sensitive in keys and sees only a limited section buffer,
            // so it can miss a key the file has; read-back is checked only when found.
            if (found) {
                ASSERT_TRUE(store.ReadInt(storeSection.text.c_str(), storeKey.text.c_str(), &readInt));
                EXPECT_EQ(readInt, number);
            }
            // Written after the flush, so it stays pending until the destructor runs at the end of
            // this block.
            ASSERT_TRUE(store.WriteFloat(storeSection.text.c_str(), storeKey.text.c_str(), real));
            float readFloat = -1.0f;
            if (found) {
                ASSERT_TRUE(store.ReadFloat(storeSection.text.c_str(), storeKey.text.c_str(), &readFloat));
                EXPECT_EQ(readFloat, real);
            }
        }
        // Left by the store's destructor.
        EXPECT_EQ(ReadValue(path, CSettingsStore::kMarker, CSettingsStore::kMarker, kAll), "0");
        // No temporary or backup file may remain beside the settings file.
        ASSERT_EQ(dir.Entries(), std::vector<std::string>{"fuzz.ini"});
    }
}

}  // namespace
}  // namespace filters::ini
