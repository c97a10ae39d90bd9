/*
 * Checks the text report of CFIRFilter::WriteFilterReport with CR LF line breaks: Windows-1251
 * bytes, the order line, the impulse response, and 50 magnitude and 50 phase points at w = 0.00 to
 * 0.49. Each test gets a TempDir of its own and uses the support helpers to read and write raw
 * bytes and to run a call under a file-size limit. Beyond the layout, the tests check that an
 * existing file is replaced whole, keeps its mode and stays reachable through a symbolic link.
 * They also check that a refusal or a failed write leaves the old content and no extra entry.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "dsp/fir/fir_filter.h"
#include "platform/cp1251.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using filters::testing::ReadBytes;
using filters::testing::TempDir;
using filters::testing::WithFileSizeLimit;
using filters::testing::WriteBytes;

class TestFilter : public CFIRFilter {
public:
    explicit TestFilter(const std::vector<double>& taps) {
        SetTapCount(static_cast<int>(taps.size()));
        for (std::size_t i = 0; i < taps.size(); ++i) SetCoefficient(static_cast<int>(i), taps[i]);
    }
};

// A fresh directory per test, removed afterwards.
class FilterReport : public ::testing::Test {
protected:
    // An empty path means there is no directory to work in, so the test stops here before any file
    // is written.
    void SetUp() override { ASSERT_FALSE(dir_.Path().empty()) << "no temporary directory"; }

    // The lines of a Windows text file: every one ends in CR LF, and no CR or LF stands alone.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::string::size_type start = 0;
        // Splits at each CR LF pair; the pair is two characters long, so the next line starts two
        // past it.
        for (auto end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
            lines.push_back(text.substr(start, end - start));
            // A CR or LF still inside a line is a line break that is not CR LF.
            EXPECT_EQ(lines.back().find_first_of("\r\n"), std::string::npos) << "line " << lines.size();
            start = end + 2;
        }
        EXPECT_EQ(start, text.size()) << "text must end with CR LF";
        return lines;
    }
    // Held by value, so each test's directory lives exactly as long as its fixture.
    const TempDir dir_;
};

TEST_F(FilterReport, ThreeTapLowPassGivesTheDocumentedLines) {
    const TestFilter filter({0.224155, 0.25, 0.224155});
    // A Cyrillic name, which the report writer must accept as a path string.
    const std::string path = dir_.File("Фильтр.txt");
    ASSERT_TRUE(filter.WriteFilterReport(path));

    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xCF);  // "П" in Windows-1251
    const std::vector<std::string> lines = Lines(filters::text::Cp1251ToUtf8(bytes));
    const std::vector<std::string> head = {
        "Порядок фильтра N = 3",
        "",
        "",
        "Импульсная характеристика:",
        "h0 = 0.224155",
        "h1 = 0.250000",
        "h2 = 0.224155",
        "",
        "Амплитудно - частотная характеристика:",
        "При w = 0.000000 |АЧХ| = 0.698310",
        "При w = 0.010000 |АЧХ| = 0.697425",
    };
    // A 9-line head for 3 taps, 50 magnitude points, a blank line and a heading, then 50 phase
    // points: 111 lines.
    ASSERT_EQ(lines.size(), 9u + 50u + 2u + 50u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
    EXPECT_EQ(lines[58].rfind("При w = 0.490000 |АЧХ| = ", 0), 0u);
    EXPECT_EQ(lines[59], "");
    EXPECT_EQ(lines[60], "Фазо - частотная характеристика:");
    EXPECT_EQ(lines[61], "При w = 0.000000 |ФЧХ| = -0.000000");  // -atan(+0), printed as %f does
    EXPECT_EQ(lines[62], "При w = 0.010000 |ФЧХ| = -0.062832");
    // 2 pi 0.49 lies past pi/2, so the principal arctangent gives 2 pi 0.49 - pi, and the phase
    // has the opposite sign to the one at 0.01.
    EXPECT_EQ(lines[110], "При w = 0.490000 |ФЧХ| = 0.062832");
}

TEST_F(FilterReport, OneTapHasOneCoefficientLineAndFiftyPointsPerResponse) {
    const TestFilter filter({-2.0});
    const std::string path = dir_.File("one.txt");
    ASSERT_TRUE(filter.WriteFilterReport(path));
    const std::vector<std::string> lines = Lines(filters::text::Cp1251ToUtf8(ReadBytes(path)));
    // One coefficient line leaves 7 head lines.
    ASSERT_EQ(lines.size(), 7u + 50u + 2u + 50u);
    EXPECT_EQ(lines[0], "Порядок фильтра N = 1");
    EXPECT_EQ(lines[4], "h0 = -2.000000");
    EXPECT_EQ(lines[5], "");
    for (int i = 0; i < 50; ++i) {
        const std::string w =
            "При w = 0." + std::string(i < 10 ? "0" : "") + std::to_string(i) + "0000 |";
        // A single tap of -2 gives magnitude 2 at every point.
        EXPECT_EQ(lines[7 + i], w + "АЧХ| = 2.000000");
        EXPECT_EQ(lines[59 + i], w + "ФЧХ| = 0.000000") << "the negative real part folds";
    }
}

TEST_F(FilterReport, ReplacesAnExistingFileWhole) {
    const std::string path = dir_.File("report.txt");
    // 100000 bytes, more than the report, so leftovers from an in-place overwrite would show.
    WriteBytes(path, std::string(100000, 'x'));
    ASSERT_TRUE(TestFilter({1.0, 2.0}).WriteFilterReport(path));
    const std::string text = filters::text::Cp1251ToUtf8(ReadBytes(path));
    EXPECT_EQ(text.find('x'), std::string::npos);
    EXPECT_EQ(dir_.Entries().size(), 1u);  // no temporary file left beside it
}

TEST_F(FilterReport, ExistingFileKeepsItsModeAndALinkStaysALink) {
    const std::string path = dir_.File("report.txt");
    const std::string link = dir_.File("link.txt");
    WriteBytes(path, "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A relative target, resolved in the test directory; the report is written through the link.
    fs::create_symlink("report.txt", link);
    ASSERT_TRUE(TestFilter({1.0}).WriteFilterReport(link));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(filters::text::Cp1251ToUtf8(ReadBytes(path)).rfind("Порядок фильтра N = 1\r\n", 0), 0u);
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The file and the link, and nothing else.
    EXPECT_EQ(dir_.Entries().size(), 2u);
}

TEST_F(FilterReport, RefusalsWriteNothing) {
    const std::string file = dir_.File("existing.txt");
    WriteBytes(file, "old");
    struct Case {
        const char* what;
        std::vector<double> taps;
        std::string path;
    };
    const Case cases[] = {
        {"filter without taps", {}, file},
        {"missing directory", {1.0}, dir_.File("missing/report.txt")},
        {"a file as directory", {1.0}, file + "/report.txt"},
        {"target is a directory", {1.0}, dir_.Path()},
        {"empty path", {1.0}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(TestFilter(c.taps).WriteFilterReport(c.path)) << c.what;
        EXPECT_EQ(ReadBytes(file), "old") << c.what;
        // Entries gives bare names here, so the listing must be exactly the one file.
        EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"existing.txt"}) << c.what;
    }
}

// Tests run as root, where directory permissions do not stop a write; a file-size limit makes
// the write itself fail half way instead.
TEST_F(FilterReport, FailedWriteLeavesTheOldFileIntact) {
    const std::string file = dir_.File("report.txt");
    WriteBytes(file, "old report");
    const TestFilter filter({0.224155, 0.25, 0.224155});
    // 200 bytes is below the size of the three-tap report, so the write fails part way; the
    // lambda's result is what must come back false.
    EXPECT_FALSE(WithFileSizeLimit(200, [&] { return filter.WriteFilterReport(file); }));
    EXPECT_EQ(ReadBytes(file), "old report");
    EXPECT_EQ(dir_.Entries(), std::vector<std::string>{"report.txt"});
}

}  // namespace
