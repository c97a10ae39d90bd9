/*
 * Tests CFilterSet, which holds three filter kinds at indices 0 .. 2, a current index and a
 * set-wide sample rate, and saves and loads them all in one file. Configure moves every kind away
 * from its defaults. The result is matched byte for byte against the fixture
 * tests/data/filter_set_saved.ini, both on save and after a load followed by another save. The
 * load tests edit a saved file and check how far a failing load got: which kinds were read, and
 * whether the index and the rate changed.
 */
#include "manager/filter_set.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "kinds/butterworth_filter.h"
#include "kinds/chebyshev_filter.h"
#include "kinds/symmetric_fir_kind.h"
#include "support/ini_text_file.h"
#include "support/kind_checks.h"

namespace filters::testing {
namespace {

// KindAt returns the base kind; these helpers rely on the fixed order checked in the first test to
// cast down to each kind's own setters.
CButterworthFilter& Butterworth(CFilterSet& set) {
    return *static_cast<CButterworthFilter*>(set.KindAt(0));
}
CChebyshevFilter& Chebyshev(CFilterSet& set) {
    return *static_cast<CChebyshevFilter*>(set.KindAt(1));
}
CSymmetricFIRKind& SymmetricFIR(CFilterSet& set) {
    return *static_cast<CSymmetricFIRKind*>(set.KindAt(2));
}

// The configuration of tests/data/filter_set_saved.ini: every kind away from its defaults, the
// Chebyshev kind at a rate of its own, the FIR kind current.
void Configure(CFilterSet& set) {
    // Chebyshev is given 2000 Hz while the set is at 1000, so the file must hold each kind's own
    // rate as well as the set's.
    ASSERT_TRUE(set.SetSampleRate(1000.0f));
    ASSERT_TRUE(Butterworth(set).SetParamsAndSynthesize(1000.0f, 125.5f, 4, 3.0f));
    ASSERT_TRUE(Chebyshev(set).SetParamsAndSynthesize(2000.0f, 300.0f, 3, 0.1f));
    ASSERT_TRUE(SymmetricFIR(set).SetParamsAndSynthesize(
        1000.0f, 33, AM_FOURIER_ROW, WND_KAISER, 0.25, 5.5, 3,
        {{0, 50, 0, 2}, {80, 160, 1, 1}, {200, 500, 0, 3}}));
    set.SetCurrentIndex(2);
}

// FILTERS_TEST_DATA names the directory of checked-in test data.
std::string Fixture() { return ReadBytes(std::string(FILTERS_TEST_DATA) + "/filter_set_saved.ini"); }

// Type ids are 0, 1 and 3 for the three kinds, and indices outside 0 .. 2 give null.
// SetCurrentIndex(3) is ignored, so the index stays 2.
TEST(FilterSet, HoldsTheThreeKindsInTheirOrder) {
    CFilterSet set;
    struct Row {
        int index, typeId;
        const char* name;
    };
    for (const Row& row : {Row{0, 0, "Фильтр Баттерворта"}, Row{1, 1, "Фильтр Чебышева"},
                           Row{2, 3, "Фильтр с симметричной КИХ"}}) {
        ASSERT_NE(set.KindAt(row.index), nullptr);
        EXPECT_EQ(set.KindAt(row.index)->GetTypeId(), row.typeId);
        EXPECT_EQ(set.KindAt(row.index)->GetName(), row.name);
    }
    EXPECT_EQ(set.KindAt(-1), nullptr);
    EXPECT_EQ(set.KindAt(3), nullptr);
    EXPECT_EQ(set.GetCurrentIndex(), 0);
    EXPECT_EQ(set.CurrentKind(), set.KindAt(0));
    EXPECT_EQ(set.GetSampleRate(), -1.0f);

    set.SetCurrentIndex(2);
    EXPECT_EQ(set.CurrentKind(), set.KindAt(2));
    set.SetCurrentIndex(3);
    EXPECT_EQ(set.GetCurrentIndex(), 2);
    EXPECT_EQ(set.RunDialog(nullptr), -1);  // no windows layer in this program
}

// Setting a rate equal to the current one changes nothing, so every kind's previous rate is still
// -1 after two calls with 1000. A new rate of 60 brings Butterworth's 50 Hz cutoff down to 30,
// half the new rate, and the kind stays designed.
TEST(FilterSet, SetSampleRateTellsEveryKindOfANewRateOnly) {
    CFilterSet set;
    EXPECT_TRUE(set.SetSampleRate(1000.0f));
    EXPECT_TRUE(set.SetSampleRate(1000.0f));
    for (int i = 0; i < CFilterSet::kKindCount; ++i) {
        EXPECT_EQ(set.KindAt(i)->GetSampleRate(), 1000.0f) << i;
        EXPECT_EQ(set.KindAt(i)->GetPreviousSampleRate(), -1.0f) << i;
    }
    ASSERT_TRUE(Butterworth(set).SetParamsAndSynthesize(1000.0f, 50.0f, 2, 10.0f));
    EXPECT_TRUE(set.SetSampleRate(60.0f));
    EXPECT_EQ(set.GetSampleRate(), 60.0f);
    EXPECT_EQ(Butterworth(set).GetPreviousSampleRate(), 1000.0f);
    EXPECT_EQ(Butterworth(set).GetCutoff(), 30.0f);
    EXPECT_TRUE(Butterworth(set).IsSynthesized());
}

// Zero, negative and non-finite rates are refused, and neither the set's rate nor any kind's rate
// changes.
TEST(FilterSet, SetSampleRateRefusesRatesNotAboveZero) {
    const float inf = std::numeric_limits<float>::infinity();
    for (float rate : {0.0f, -5.0f, std::numeric_limits<float>::quiet_NaN(), inf, -inf}) {
        CFilterSet set;
        ASSERT_TRUE(set.SetSampleRate(500.0f));
        EXPECT_FALSE(set.SetSampleRate(rate)) << rate;
        EXPECT_EQ(set.GetSampleRate(), 500.0f) << rate;
        for (int i = 0; i < CFilterSet::kKindCount; ++i) {
            EXPECT_EQ(set.KindAt(i)->GetSampleRate(), 500.0f) << rate;
        }
    }
}

// Compared with the fixture as raw bytes, so key order, line endings and text encoding all count.
TEST(FilterSet, SavesTheWholeConfigurationByteForByte) {
    CFilterSet set;
    Configure(set);
    IniTextFile file;
    ASSERT_TRUE(SaveTo(set, file.Path()));  // the store is gone: marker written, file flushed
    EXPECT_EQ(file.Bytes(), Fixture());
}

TEST(FilterSet, LoadsEveryValueBackAndDesignsTheCurrentKind) {
    CFilterSet original;
    // The configured set is kept only to compare FIR tables and taps; what is loaded is the
    // fixture itself.
    Configure(original);
    IniTextFile file;
    WriteBytes(file.Path(), Fixture());

    CFilterSet set;
    ASSERT_TRUE(LoadFrom(set, file.Path()));
    EXPECT_EQ(set.GetCurrentIndex(), 2);
    EXPECT_EQ(set.GetSampleRate(), 1000.0f);

    const CButterworthFilter& b = Butterworth(set);
    EXPECT_EQ(b.GetSampleRate(), 1000.0f);
    EXPECT_EQ(b.GetCutoff(), 125.5f);
    EXPECT_EQ(b.GetOrder(), 4.0f);
    EXPECT_EQ(b.GetAttenuation(), 3.0f);
    const CChebyshevFilter& c = Chebyshev(set);
    EXPECT_EQ(c.GetSampleRate(), 2000.0f);
    EXPECT_EQ(c.GetCutoff(), 300.0f);
    EXPECT_EQ(c.GetOrder(), 3.0f);
    EXPECT_EQ(c.GetRipple(), 0.1f);
    const CSymmetricFIRKind& f = SymmetricFIR(set);
    const CSymmetricFIRKind& expected = SymmetricFIR(original);
    EXPECT_EQ(f.GetSampleRate(), 1000.0f);
    EXPECT_EQ(f.GetTaps(), 33);
    EXPECT_EQ(f.GetBands(), 3);
    EXPECT_EQ(f.GetMethod(), AM_FOURIER_ROW);
    EXPECT_EQ(f.GetWindow(), WND_KAISER);
    EXPECT_EQ(f.GetAlpha(), 0.25f);
    EXPECT_EQ(f.GetBeta(), 5.5f);
    EXPECT_EQ(f.GetEdges(), expected.GetEdges());
    EXPECT_EQ(f.GetDesired(), expected.GetDesired());
    EXPECT_EQ(f.GetWeights(), expected.GetWeights());

    // Only the current kind is designed; it designs what the saved one had.
    EXPECT_FALSE(b.IsSynthesized());
    EXPECT_FALSE(c.IsSynthesized());
    ASSERT_TRUE(f.IsSynthesized());
    ASSERT_EQ(f.GetFilter().GetTapCount(), expected.GetFilter().GetTapCount());
    for (int i = 0; i < f.GetFilter().GetTapCount(); ++i) {
        EXPECT_EQ(f.GetFilter().GetCoefficient(i), expected.GetFilter().GetCoefficient(i)) << i;
    }

    // And saving the loaded set gives the same file again.
    IniTextFile again;
    ASSERT_TRUE(SaveTo(set, again.Path()));
    EXPECT_EQ(again.Bytes(), Fixture());
}

// Save, load into a fresh set, save again: the same bytes, for a set never configured (its FIR
// kind's empty tables go out fitted to its 2 bands) and with each kind current in turn.
TEST(FilterSet, SavingWhatWasLoadedWritesTheSameBytes) {
    // For the fresh set, LoadFrom returns false because no kind gets designed, yet what was loaded
    // still saves back to the same bytes.
    struct Row {
        const char* what;
        int current;  // -1: the fresh set
    };
    for (const Row& row : {Row{"fresh set", -1}, Row{"Butterworth current", 0}, Row{"Chebyshev current", 1},
                           Row{"FIR current", 2}}) {
        CFilterSet set;
        if (row.current >= 0) {
            Configure(set);
            set.SetCurrentIndex(row.current);
        }
        IniTextFile first, second;
        ASSERT_TRUE(SaveTo(set, first.Path())) << row.what;
        CFilterSet loaded;
        EXPECT_EQ(LoadFrom(loaded, first.Path()), row.current >= 0) << row.what;  // a fresh set designs nothing
        ASSERT_TRUE(SaveTo(loaded, second.Path())) << row.what;
        EXPECT_EQ(second.Bytes(), first.Bytes()) << row.what;
    }
}

// An empty file fails and leaves index 0 and rate -1; Load and Save with null fail too.
TEST(FilterSet, LoadOfAnEmptyFileFailsAndKeepsTheSet) {
    IniTextFile file;
    file.Write({});
    CFilterSet set;
    EXPECT_FALSE(LoadFrom(set, file.Path()));
    EXPECT_EQ(set.GetCurrentIndex(), 0);
    EXPECT_EQ(set.GetSampleRate(), -1.0f);
    EXPECT_FALSE(set.Load(nullptr));
    EXPECT_FALSE(set.Save(nullptr));
}

// Each out-of-range stored index fails the load before the set's rate or index changes. The set is
// first put at index 1 to show the index is kept, not reset to 0.
TEST(FilterSet, LoadRefusesAStoredIndexOutsideTheKinds) {
    for (const char* index : {"3", "-1", "2000000000"}) {
        CFilterSet original;
        Configure(original);
        IniTextFile file;
        ASSERT_TRUE(SaveTo(original, file.Path()));
        std::vector<std::string> lines = file.Lines();
        for (std::string& line : lines) {
            if (line == "Текущий фильтр=2") line = std::string("Текущий фильтр=") + index;
        }
        file.Write(lines);

        CFilterSet set;
        set.SetCurrentIndex(1);
        EXPECT_FALSE(LoadFrom(set, file.Path())) << index;
        EXPECT_EQ(set.GetCurrentIndex(), 1) << index;
        EXPECT_EQ(set.GetSampleRate(), -1.0f) << index;
    }
}

TEST(FilterSet, LoadStopsAtTheFirstKindThatFails) {
    std::vector<std::string> lines;
    bool chebyshev = false;
    // Drops the whole Chebyshev section: every line from its header up to the next header is
    // skipped.
    for (const std::string& line : IniTextFile::LinesOf(Fixture())) {
        if (!line.empty() && line.front() == '[') chebyshev = line == "[Фильтр Чебышева]";
        if (!chebyshev) lines.push_back(line);
    }
    IniTextFile file;
    file.Write(lines);

    CFilterSet set;
    // Butterworth, read before the missing section, keeps its loaded cutoff. The FIR kind, never
    // reached, keeps its default 21 taps, and the index and rate keep their defaults as well.
    EXPECT_FALSE(LoadFrom(set, file.Path()));
    EXPECT_EQ(Butterworth(set).GetCutoff(), 125.5f);  // loaded before the failure
    EXPECT_EQ(SymmetricFIR(set).GetTaps(), 21);       // never loaded
    EXPECT_EQ(set.GetCurrentIndex(), 0);
    EXPECT_EQ(set.GetSampleRate(), -1.0f);
}

}  // namespace
}  // namespace filters::testing
