// PrintFilterParams with the save-path chooser replaced, as a host without a display does: the
// request it makes, cancel, the report written, and the files it must leave alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "dsp/design/symmetric_fir_filter.h"
#include "platform/save_path_chooser.h"
#include "support/remez_low_pass.h"
#include "support/temp_dir.h"

namespace {

using filters::files::SaveRequest;
using filters::testing::ReadBytes;
using filters::testing::RemezLowPass;
using filters::testing::TempDir;
using filters::testing::WriteBytes;

// The chooser a test installs: records the request, answers with answer (empty: cancel).
struct Chooser {
    static inline SaveRequest asked;
    static inline int calls = 0;
    static inline std::string answer;
    static bool Choose(const SaveRequest& request, std::string& path) {
        asked = request;
        ++calls;
        if (answer.empty()) return false;
        path = answer;
        return true;
    }
};

class PrintFilterParams : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(dir_.Path().empty());
        previous_ = filters::files::GetSavePathChooser();
        filters::files::SetSavePathChooser(&Chooser::Choose);
        Chooser::calls = 0;
        Chooser::answer.clear();
    }
    void TearDown() override { filters::files::SetSavePathChooser(previous_); }

    const TempDir dir_;
    const CSymmetricFIRFilter filter_ = RemezLowPass();
    filters::files::SavePathChooser previous_ = nullptr;
};

TEST_F(PrintFilterParams, AsksWithTheReportDialogsTexts) {
    EXPECT_FALSE(filter_.PrintFilterParams());
    EXPECT_EQ(Chooser::calls, 1);
    EXPECT_EQ(Chooser::asked.title, "Сохранение параметров фильтра в файле");
    EXPECT_EQ(Chooser::asked.defaultName, "Фильтр");
    EXPECT_EQ(Chooser::asked.suffix, "txt");
    EXPECT_EQ(Chooser::asked.filter, "Текстовые файлы (*.txt)");
}

TEST_F(PrintFilterParams, CancelWritesNothing) {
    EXPECT_FALSE(filter_.PrintFilterParams());
    EXPECT_TRUE(dir_.Entries().empty());
}

TEST_F(PrintFilterParams, WritesTheReportToTheChosenPath) {
    Chooser::answer = dir_.File("Фильтр.txt");
    ASSERT_TRUE(filter_.PrintFilterParams());
    ASSERT_TRUE(filter_.WriteFilterReport(dir_.File("direct.txt")));
    EXPECT_EQ(ReadBytes(Chooser::answer), ReadBytes(dir_.File("direct.txt")));
}

TEST_F(PrintFilterParams, LeavesFilesItMustNotReplaceAsTheyWere) {
    const std::string old = "old report\n";
    Chooser::answer = dir_.File("report.txt");
    WriteBytes(Chooser::answer, old);

    // A filter without taps has no report: the old file stays.
    EXPECT_FALSE(CFIRFilter().PrintFilterParams());
    EXPECT_EQ(ReadBytes(Chooser::answer), old);

    // A read-only file is refused, though a rename could replace it.
    ASSERT_EQ(::chmod(Chooser::answer.c_str(), 0444), 0);
    EXPECT_FALSE(filter_.PrintFilterParams());
    EXPECT_EQ(ReadBytes(Chooser::answer), old);
    ASSERT_EQ(::chmod(Chooser::answer.c_str(), 0644), 0);
    EXPECT_TRUE(filter_.PrintFilterParams());
    EXPECT_NE(ReadBytes(Chooser::answer), old);
}

TEST_F(PrintFilterParams, WithoutAChooserRefuses) {
    filters::files::SetSavePathChooser(nullptr);
    EXPECT_FALSE(filter_.PrintFilterParams());
    EXPECT_EQ(Chooser::calls, 0);
}

}  // namespace
