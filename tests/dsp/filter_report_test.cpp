/*
 * Checks the text report that CFIRFilter::WriteFilterReport writes: Windows-1251 bytes with LF
 * line breaks, an order line, the impulse response, then 50 magnitude and 50 phase points at w =
 * 0.00 to 0.49 in steps of 0.01. The FilterReport fixture gives each test an empty directory of
 * its own and reads files back as raw bytes. This lets the tests check how the file is written as
 * well: an existing file is replaced whole, its mode and a symbolic link to it survive, and a
 * refusal or a failed write leaves the old content and no other entry behind. TestFilter loads
 * taps through the setters of the base class.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "dsp/fir_filter.h"
#include "platform/cp1251.h"

namespace {

namespace fs = std::filesystem;

// Builds a filter straight from a list of coefficients, so a report can be checked against known
// taps.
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
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and the process id in the directory name keep runs in different processes
        // apart; leftovers from an earlier run are removed first.
        dir_ = fs::temp_directory_path() /
               (std::string("filter_report_") + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Binary mode returns the bytes exactly as written; a file that cannot be opened reads as an
    // empty string.
    static std::string ReadBytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Splits on LF only; text that does not end in LF is flagged, and its unterminated tail is not
    // returned.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::string::size_type start = 0;
        for (auto end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        EXPECT_EQ(start, text.size()) << "text must end with a line break";
        return lines;
    }
    // Lists the directory so tests can check that no temporary or stray file is left behind.
    std::vector<fs::path> Entries() const {
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(dir_)) entries.push_back(entry.path());
        return entries;
    }

    fs::path dir_;
};

TEST_F(FilterReport, ThreeTapLowPassGivesTheDocumentedLines) {
    const TestFilter filter({0.224155, 0.25, 0.224155});
    const fs::path path = dir_ / "Фильтр.txt";
    ASSERT_TRUE(filter.WriteFilterReport(path.string()));

    const std::string bytes = ReadBytes(path);
    EXPECT_EQ(static_cast<unsigned char>(bytes[0]), 0xCF);  // "П" in Windows-1251
    // Decoding to UTF-8 lets the expected lines be written as ordinary source literals.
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
    // For 3 taps the head is 9 lines: the order line, two blank lines, the heading, three
    // coefficient lines, a blank line and the next heading. Then come 50 magnitude points, a blank
    // line, the phase heading and 50 phase points, 111 lines in all.
    ASSERT_EQ(lines.size(), 9u + 50u + 2u + 50u);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + head.size()), head);
    // Index 58 is 9 + 49, the last magnitude point; its value is not pinned.
    EXPECT_EQ(lines[58].rfind("При w = 0.490000 |АЧХ| = ", 0), 0u);
    EXPECT_EQ(lines[59], "");
    EXPECT_EQ(lines[60], "Фазо - частотная характеристика:");
    EXPECT_EQ(lines[61], "При w = 0.000000 |ФЧХ| = -0.000000");  // -atan(+0), printed as %f does
    // Linear phase with one sample of delay: at w = 0.01 the phase is -2 pi 0.01 = -0.062832.
    EXPECT_EQ(lines[62], "При w = 0.010000 |ФЧХ| = -0.062832");
    // The angle 2 pi 0.49 lies past pi/2, where the principal arctangent gives 2 pi 0.49 - pi, so
    // the reported phase flips to +0.062832.
    EXPECT_EQ(lines[110], "При w = 0.490000 |ФЧХ| = 0.062832");
}

TEST_F(FilterReport, OneTapHasOneCoefficientLineAndFiftyPointsPerResponse) {
    const TestFilter filter({-2.0});
    const fs::path path = dir_ / "one.txt";
    ASSERT_TRUE(filter.WriteFilterReport(path.string()));
    const std::vector<std::string> lines = Lines(filters::text::Cp1251ToUtf8(ReadBytes(path)));
    // One coefficient line leaves 7 head lines instead of 9.
    ASSERT_EQ(lines.size(), 7u + 50u + 2u + 50u);
    EXPECT_EQ(lines[0], "Порядок фильтра N = 1");
    EXPECT_EQ(lines[4], "h0 = -2.000000");
    EXPECT_EQ(lines[5], "");
    for (int i = 0; i < 50; ++i) {
        // The w text for point i, for example 0.050000 for i = 5 and 0.230000 for i = 23.
        const std::string w =
            "При w = 0." + std::string(i < 10 ? "0" : "") + std::to_string(i) + "0000 |";
        // A single tap of -2 has magnitude 2 at every frequency.
        EXPECT_EQ(lines[7 + i], w + "АЧХ| = 2.000000");
        EXPECT_EQ(lines[59 + i], w + "ФЧХ| = 0.000000") << "the negative real part folds";
    }
}

TEST_F(FilterReport, ReplacesAnExistingFileWhole) {
    const fs::path path = dir_ / "report.txt";
    // The file is far longer than the report, so a write that only overwrote its start would leave
    // x characters behind.
    std::ofstream(path) << std::string(100000, 'x');
    ASSERT_TRUE(TestFilter({1.0, 2.0}).WriteFilterReport(path.string()));
    const std::string text = filters::text::Cp1251ToUtf8(ReadBytes(path));
    EXPECT_EQ(text.find('x'), std::string::npos);
    EXPECT_EQ(Entries().size(), 1u);  // no temporary file left beside it
}

TEST_F(FilterReport, ExistingFileKeepsItsModeAndALinkStaysALink) {
    const fs::path path = dir_ / "report.txt";
    const fs::path link = dir_ / "link.txt";
    std::ofstream(path) << "old";
    // A mode set on purpose, which the replaced file must still carry afterwards.
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A relative target, resolved inside the test directory; the report is written through the
    // link.
    fs::create_symlink(path.filename(), link);
    ASSERT_TRUE(TestFilter({1.0}).WriteFilterReport(link.string()));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(filters::text::Cp1251ToUtf8(ReadBytes(path)).rfind("Порядок фильтра N = 1\n", 0), 0u);
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // The file and the link, and nothing else.
    EXPECT_EQ(Entries().size(), 2u);
}

TEST_F(FilterReport, RefusalsWriteNothing) {
    const fs::path file = dir_ / "existing.txt";
    std::ofstream(file) << "old";
    struct Case {
        const char* what;
        std::vector<double> taps;
        std::string path;
    };
    const Case cases[] = {
        {"filter without taps", {}, file.string()},
        {"missing directory", {1.0}, (dir_ / "missing" / "report.txt").string()},
        {"a file as directory", {1.0}, (file / "report.txt").string()},
        {"target is a directory", {1.0}, dir_.string()},
        {"empty path", {1.0}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(TestFilter(c.taps).WriteFilterReport(c.path)) << c.what;
        // After every refusal the existing file keeps its bytes and stays the only entry.
        EXPECT_EQ(ReadBytes(file), "old") << c.what;
        EXPECT_EQ(Entries(), std::vector<fs::path>{file}) << c.what;
    }
}

// Tests run as root, where directory permissions do not stop a write; a file-size limit makes
// the write itself fail half way instead.
TEST_F(FilterReport, FailedWriteLeavesTheOldFileIntact) {
    const fs::path file = dir_ / "report.txt";
    std::ofstream(file) << "old report";
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that exceeding the size limit makes the write fail with an error
    // instead of ending the process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // 200 bytes is far less than the 111-line report needs, so the write fails part way through.
    small.rlim_cur = 200;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is checked only after the limit and the handler are restored, so a failed
    // expectation cannot leave them set for later tests.
    const bool written = TestFilter({0.224155, 0.25, 0.224155}).WriteFilterReport(file.string());
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    // The old content survives the failed write, and no temporary file remains beside it.
    EXPECT_EQ(ReadBytes(file), "old report");
    EXPECT_EQ(Entries(), std::vector<fs::path>{file});
}

}  // namespace
