// filters run: nothing lost and nothing spoilt. The output never overwrites the input, appears whole
// or not at all, and a sample that would spoil the filter's state is named and refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using filters::testing::HostResult;
using filters::testing::ReadBytes;
using filters::testing::RunHost;
using filters::testing::TempDir;
using filters::testing::WriteBytes;

class HostRun : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(RunHost("configure-iir --settings " + m_settings +
                          " --kind butterworth --rate 1000 --cutoff 100 --order 2 --attenuation 3")
                      .code,
                  0);
    }

    HostResult Run(const std::string& rest) { return RunHost("run --settings " + m_settings + " " + rest); }

    static std::string Floats(const std::vector<float>& values) {
        return std::string(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(float));
    }

    TempDir m_dir;
    std::string m_settings = m_dir.File("run.ini");
};

// The input named again as the output, by the same name, a symbolic link or a hard link, and the
// settings file as the output: refused before anything is written, every file as it was.
TEST_F(HostRun, RefusesAnOutputThatIsTheInputOrTheSettings) {
    const std::string input = m_dir.File("x.txt");
    WriteBytes(input, "1\n2\n3\n");
    fs::create_symlink(input, m_dir.File("link.txt"));
    fs::create_hard_link(input, m_dir.File("hard.txt"));
    fs::create_symlink(m_settings, m_dir.File("settings-link.ini"));
    const std::string settingsBefore = ReadBytes(m_settings);
    const struct {
        std::string arguments;
        std::string says;
        std::string redirection = " 2>&1";
    } cases[] = {
        {input + " " + input, "is the input file"},
        {input + " " + m_dir.File("link.txt"), "is the input file"},
        {m_dir.File("link.txt") + " " + input, "is the input file"},
        {input + " " + m_dir.File("hard.txt"), "is the input file"},
        {"- " + input + " < " + input, "is the input file"},
        {input, "standard output is the input file", " 2>&1 >>" + input},
        {input + " " + m_settings, "is the settings file"},
        {input + " " + m_dir.File("settings-link.ini"), "is the settings file"},
    };
    const std::vector<std::string> entries = m_dir.Entries();
    for (const auto& c : cases) {
        const HostResult r = RunHost("run --settings " + m_settings + " " + c.arguments, c.redirection);
        EXPECT_EQ(r.code, 2) << c.arguments << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.arguments << "\n" << r.out;
        EXPECT_EQ(ReadBytes(input), "1\n2\n3\n") << c.arguments;
        EXPECT_EQ(ReadBytes(m_settings), settingsBefore) << c.arguments;
        EXPECT_EQ(m_dir.Entries(), entries) << c.arguments;
    }
}

// A run refused half way (a sample that is no number, or not finite) leaves an older output as it
// was and no temporary file; a run that succeeds replaces it whole.
TEST_F(HostRun, TheOutputAppearsWholeOrNotAtAll) {
    const std::string input = m_dir.File("in.txt");
    const std::string output = m_dir.File("out.txt");
    WriteBytes(output, "old output\n");
    std::string text;
    for (int i = 1; i <= 300; ++i) text += i == 150 ? "nan\n" : "1\n";
    WriteBytes(input, text);
    const std::vector<std::string> entries = m_dir.Entries();
    HostResult r = Run("--block 16 " + input + " " + output);
    EXPECT_EQ(r.code, 2) << r.out;
    EXPECT_EQ(ReadBytes(output), "old output\n");
    EXPECT_EQ(m_dir.Entries(), entries);

    WriteBytes(input, "1\n2\n3\n");
    r = Run("--block 2 " + input + " " + output);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(ReadBytes(output), "1\n2\n3\n");  // the warm-up passes samples through
    EXPECT_EQ(m_dir.Entries(), entries);
}

// One sample that is not finite would make every later output NaN: the first is named by its
// number (from 1), in text and in f32, and no output file appears, not even the blocks before it.
TEST_F(HostRun, NamesTheFirstSampleThatIsNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* what;
        std::string text;  // the text input, or empty for the f32 one
        std::vector<float> f32;
        std::string says;
    } cases[] = {
        {"NaN in text", "1 2\n3 nan 5\n", {}, "sample 4 is not finite (line 2, column 3: \"nan\")"},
        {"inf in text", "-inf\n", {}, "sample 1 is not finite"},
        {"beyond a float in text", "1\n2\n1e39\n", {}, "sample 3 is not finite"},
        {"NaN in f32", "", {1, 2, nan, 4}, "sample 3 is not finite"},
        {"inf in the second block of f32", "", {1, 2, 3, 4, 5, -inf, 7}, "sample 6 is not finite"},
    };
    for (const auto& c : cases) {
        const bool binary = c.text.empty();
        const std::string input = m_dir.File(binary ? "in.f32" : "in.txt");
        WriteBytes(input, binary ? Floats(c.f32) : c.text);
        const std::string output = m_dir.File("out");
        const HostResult r = Run(std::string(binary ? "--format f32 " : "") + "--block 5 " + input + " " + output);
        EXPECT_EQ(r.code, 2) << c.what << "\n" << r.out;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << c.what << "\n" << r.out;
        EXPECT_FALSE(fs::exists(output)) << c.what;
    }
}

// Text input is words separated by any white space; a bad word is pointed at by line and column,
// in run and in spectrum alike, and shown short.
TEST_F(HostRun, TextIsWordsAndABadWordIsPointedAt) {
    const std::string input = m_dir.File("words.txt");
    WriteBytes(input, "1\t2  3\r\n4\v5\f6\n\n   7 8");
    HostResult r = Run(input);
    ASSERT_EQ(r.code, 0) << r.out;
    EXPECT_EQ(r.out, "1\n2\n3\n4\n5\n6\n7\n8\n");  // within the warm-up: samples pass unchanged

    // Lines of any length: a number after thousands of blanks is read whole, none is dropped.
    WriteBytes(input, std::string(4093, ' ') + "1.25\n" + std::string(4096, ' ') + "7\n" +
                          std::string(100000, '\t') + "-2.5 " + std::string(70000, ' ') + "3");
    r = Run(input);
    ASSERT_EQ(r.code, 0) << r.out.substr(0, 300);
    EXPECT_EQ(r.out, "1.25\n7\n-2.5\n3\n");

    const std::string longWord(100000, '\x01');
    const struct {
        std::string text;
        std::string says;
    } cases[] = {
        {"1 2\n3 x4 5\n", "line 2, column 3: \"x4\" is not a number"},
        {"1\n\t\t1,5\n", "line 2, column 3: \"1,5\" is not a number"},
        {"1 1e400\n", "line 1, column 3: \"1e400\" is out of range"},
        {"1 +-5\n", "line 1, column 3: \"+-5\" is not a number"},
        {"1 +-1e400\n", "line 1, column 3: \"+-1e400\" is not a number"},
        {"2 " + longWord + "\n", "line 1, column 3: \"\\x01\\x01"},
    };
    for (const auto& c : cases) {
        WriteBytes(input, c.text);
        for (const std::string& command : {"run --settings " + m_settings + " " + input, "spectrum --rate 100 " + input}) {
            r = RunHost(command);
            EXPECT_EQ(r.code, 2) << command << "\n" << r.out;
            EXPECT_NE(r.out.find(c.says), std::string::npos) << command << "\n" << r.out.substr(0, 300);
            EXPECT_LT(r.out.size(), 300u) << "a bad word is shown short";
        }
    }
}

}  // namespace
