/*
 * Tests the symmetric FIR kind against the filter library itself. Each design the kind makes is
 * compared tap for tap with a CSymmetricFIRFilter built directly through InitFilter and AddWindow
 * from the same tables. Block filtering is compared with clocking a copy of the designed filter
 * one sample at a time. Saved sections are read back through IniTextFile as key=value lines, and
 * loads are driven by a hand-written section with one line replaced per row. Each test builds its
 * own kind, so no state passes between tests.
 */
#include "kinds/symmetric_fir_kind.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "support/ini_text_file.h"
#include "support/kind_checks.h"

namespace filters::testing {
namespace {

// The section name under which the kind saves and loads; the first test also checks that GetName
// returns it.
constexpr const char* kSection = "Фильтр с симметричной КИХ";

// Low-pass 0 .. 100 Hz, stop band 150 .. 500 Hz at 1000 Hz.
const std::vector<FIR_BAND> kLowPass = {{0, 100, 1, 1}, {150, 500, 0, 1}};

// The three tables the kind hands to its design. Edges hold two entries per band, the band's low
// and high frequency, while desired and weights hold one entry per band, as the expected values
// below show (kLowPass gives edges 0, 100, 150, 500, desired 1, 0 and weights 1, 1).
struct Tables {
    std::vector<double> edges, desired, weights;
};

// Copies the kind's tables into one value, so two kinds, or one kind before and after a call,
// compare with a single ==.
Tables TablesOf(const CSymmetricFIRKind& kind) {
    return {kind.GetEdges(), kind.GetDesired(), kind.GetWeights()};
}

// Compares all three vectors element by element, with doubles compared exactly; the tests fill
// both sides from the same inputs, so any difference means a table was changed.
bool operator==(const Tables& a, const Tables& b) {
    return a.edges == b.edges && a.desired == b.desired && a.weights == b.weights;
}

// What the kind must have designed: InitFilter, then AddWindow with the window's parameters.
CSymmetricFIRFilter Reference(int method, int taps, double rate, const Tables& t, int window,
                              float alpha, float beta) {
    // Builds the oracle design: the band count handed to InitFilter is desired.size(), and the
    // three tables go in as raw pointers in the same one-edge-pair-per-band layout as Tables.
    CSymmetricFIRFilter filter;
    // EXPECT rather than ASSERT, because gtest's fatal assertions only compile in functions
    // returning void; a failed design is still reported and the filter is returned as it stands.
    EXPECT_TRUE(filter.InitFilter(static_cast<APPROXIMATION_METHOD>(method), taps, rate,
                                  static_cast<int>(t.desired.size()), t.edges.data(),
                                  t.desired.data(), t.weights.data()));
    // Alpha and Beta are set whatever the window; callers that pass WND_NONE give 0 for both.
    WND_PARAMS params;
    params.Alpha = alpha;
    params.Beta = beta;
    EXPECT_TRUE(filter.AddWindow(static_cast<WND_TYPE>(window), params));
    return filter;
}

// Exact float equality: the kind must run the very same design, not merely a close one. ASSERT
// stops at the first differing tap, so a wrong design reports only one line.
void ExpectSameTaps(const CFIRFilter& actual, const CFIRFilter& expected) {
    ASSERT_EQ(actual.GetTapCount(), expected.GetTapCount());
    for (int i = 0; i < expected.GetTapCount(); ++i) {
        ASSERT_EQ(actual.GetCoefficient(i), expected.GetCoefficient(i)) << "tap " << i;
    }
}

// Deterministic input in -1 .. 1 with no random engine. (i * 7919) mod 101 takes values 0 .. 100,
// which are divided by 50 and shifted down by 1. For example, i = 1 gives 7919 mod 101 = 41, and
// 41 / 50 - 1 = -0.18.
std::vector<float> Signal(std::size_t n) {
    std::vector<float> x(n);
    for (std::size_t i = 0; i < n; ++i) {
        x[i] = static_cast<float>((i * 7919u) % 101u) / 50.0f - 1.0f;
    }
    return x;
}

// The section's "key=value" lines after Save of kind.
std::vector<std::string> SavedSection(CSymmetricFIRKind& kind) {
    // Saves into a fresh IniTextFile and returns only the lines under kSection, so the other
    // sections cannot affect the comparison.
    IniTextFile file;
    EXPECT_TRUE(SaveTo(kind, file.Path()));
    return file.Section(kSection);
}

// A fresh kind has its default parameters, no tables and no design, and both CreateControls with a
// null parent and ApplyInput are expected to fail.
TEST(SymmetricFIRKind, StartsWithDefaultsAndTheWindowList) {
    CSymmetricFIRKind kind;
    EXPECT_EQ(kind.GetName(), kSection);
    EXPECT_EQ(kind.GetTaps(), 21);
    EXPECT_EQ(kind.GetBands(), 2);
    EXPECT_EQ(kind.GetMethod(), AM_REMEZ);
    EXPECT_EQ(kind.GetWindow(), WND_NONE);
    EXPECT_TRUE(kind.GetEdges().empty());
    EXPECT_FALSE(kind.IsSynthesized());
    EXPECT_FALSE(kind.CreateControls(nullptr));
    EXPECT_FALSE(kind.ApplyInput());

    const std::vector<WND_CHOICE>& windows = kind.GetWindows();
    // Thirteen window choices at indices 0 .. 12. The rows sample the first, a few in the middle
    // and the last, and check which of Alpha and Beta each window uses.
    ASSERT_EQ(windows.size(), 13u);
    struct Row {
        int index;
        const char* name;
        bool alpha, beta;
    };
    for (const Row& row : {Row{0, "Нет", false, false}, Row{1, "Хэмминга", true, true},
                           Row{4, "Кайзера", false, true}, Row{10, "Коши", true, false},
                           Row{12, "Гаусса", true, false}}) {
        EXPECT_EQ(windows[row.index].name, row.name);
        EXPECT_EQ(windows[row.index].usesAlpha, row.alpha) << row.name;
        EXPECT_EQ(windows[row.index].usesBeta, row.beta) << row.name;
    }
    // No window choice carries an edit control or a stored Alpha until a panel exists.
    for (const WND_CHOICE& w : windows) {
        EXPECT_EQ(w.alphaEdit, nullptr);
        EXPECT_EQ(w.alpha, 0.0f);
    }
}

// A fresh save writes -1 for the unset rate and 0 for every table count. Because whole vectors are
// compared, a key written out of order fails the test just as a wrong value does.
TEST(SymmetricFIRKind, FreshSaveWritesTheDefaultsInKeyOrder) {
    CSymmetricFIRKind kind;
    const std::vector<std::string> expected = {
        "Частота дискретизации=-1", "Число отсчетов ИХ=21", "Число полос=2",
        "Метод аппроксимации=0",    "Тип окна=0",           "Альфа=0",
        "Бета=0",                   "Количество частот=0",  "Количество АЧХ=0",
        "Количество весов=0",
    };
    EXPECT_EQ(SavedSection(kind), expected);
}

// Runs every approximation method, 0 .. 3, on the same bands. The previous rate stays -1 after the
// first SetParamsAndSynthesize, because no earlier rate existed.
TEST(SymmetricFIRKind, SetParamsFillsTheTablesAndDesignsByEveryMethod) {
    // kLowPass flattened: each band's low and high edge, then one desired value and one weight per
    // band.
    const Tables expected = {{0, 100, 150, 500}, {1, 0}, {1, 1}};
    for (int method = 0; method < 4; ++method) {
        CSymmetricFIRKind kind;
        ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 21, method, WND_NONE, 0, 0, 2, kLowPass))
            << "method " << method;
        EXPECT_TRUE(kind.IsSynthesized());
        EXPECT_TRUE(TablesOf(kind) == expected);
        EXPECT_EQ(kind.GetSampleRate(), 1000.0f);
        EXPECT_EQ(kind.GetPreviousSampleRate(), -1.0f);
        EXPECT_EQ(kind.GetMethod(), method);
        ExpectSameTaps(kind.GetFilter(), Reference(method, 21, 1000, expected, WND_NONE, 0, 0));
    }
}

// A Fourier-row design shaped by four windows, each given the parameters it uses. Alpha and beta
// enter as double and are kept as float, so both the expectations and the reference cast them.
TEST(SymmetricFIRKind, ShapesTheDesignWithTheChosenWindowAndItsParameters) {
    struct Row {
        int window;
        double alpha, beta;
    };
    const Tables tables = {{0, 100, 150, 500}, {1, 0}, {1, 1}};
    for (const Row& row : {Row{WND_HAMMING, 0.54, 0.46}, Row{WND_KAISER, 0, 5.5},
                           Row{WND_GAUSS, 2.5, 0}, Row{WND_BLACKMAN, 0, 0}}) {
        CSymmetricFIRKind kind;
        ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 31, AM_FOURIER_ROW, row.window, row.alpha,
                                                row.beta, 2, kLowPass));
        EXPECT_EQ(kind.GetAlpha(), static_cast<float>(row.alpha));
        EXPECT_EQ(kind.GetBeta(), static_cast<float>(row.beta));
        ExpectSameTaps(kind.GetFilter(),
                       Reference(AM_FOURIER_ROW, 31, 1000, tables, row.window,
                                 static_cast<float>(row.alpha), static_cast<float>(row.beta)));
    }
}

// Each row starts from a good Kaiser design (rate 1000, 21 taps, beta 4), then tries new values
// (rate 2000, 41 taps) with exactly one bad value among them. The whole call must be refused, so
// no parameter, table or tap may change.
TEST(SymmetricFIRKind, SetParamsRefusesOutOfRangeValuesAndChangesNothing) {
    const std::vector<FIR_BAND> tooMany(CSymmetricFIRKind::kMaxBands + 1, FIR_BAND{0, 1, 1, 1});
    const double huge = 1e308, nan = std::numeric_limits<double>::quiet_NaN();
    const double floatOverflow = 3.5e38;  // finite as a double, an infinity as a float
    const std::vector<FIR_BAND> hugeDesired = {{0, 60, huge, 1}, {100, 500, 0, 1}};
    const std::vector<FIR_BAND> nanEdge = {{0, nan, 1, 1}, {100, 500, 0, 1}};
    const std::vector<FIR_BAND> bigWeight = {{0, 60, 1, 1}, {100, 500, 0, floatOverflow}};
    const std::vector<FIR_BAND> infEdge = {{0, 60, 1, 1}, {100, -std::numeric_limits<double>::infinity(), 0, 1}};
    struct Row {
        const char* what;
        int method, window, bands;
        const std::vector<FIR_BAND>* records;
        // The defaults of 9 are finite and fit in a float, so only the rows that set alpha or beta
        // explicitly test those values.
        double alpha = 9, beta = 9;
    };
    // Method -1 and 4 fall just outside 0 .. 3, and window -1 and 13 just outside 0 .. 12. The
    // record count is checked on its own, apart from the band count. 1e308 and 3.5e38 are both
    // finite doubles but exceed the largest float, so each table value and window parameter is
    // checked after it is narrowed to float.
    const Row rows[] = {
        {"method -1", -1, 0, 2, &kLowPass},
        {"method 4", 4, 0, 2, &kLowPass},
        {"window -1", 0, -1, 2, &kLowPass},
        {"window 13", 0, 13, 2, &kLowPass},
        {"bands -1", 0, 0, -1, &kLowPass},
        {"bands above the limit", 0, 0, CSymmetricFIRKind::kMaxBands + 1, &kLowPass},
        {"records above the limit", 0, 0, 2, &tooMany},
        {"desired 1e308", 0, 0, 2, &hugeDesired},
        {"edge NaN", 0, 0, 2, &nanEdge},
        {"edge -inf", 0, 0, 2, &infEdge},
        {"weight beyond float", 0, 0, 2, &bigWeight},
        {"alpha beyond float", 0, WND_CAUCHY, 2, &kLowPass, floatOverflow, 1},
        {"beta NaN", 0, WND_KAISER, 2, &kLowPass, 1, nan},
    };
    for (const Row& row : rows) {
        CSymmetricFIRKind kind;
        ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 21, AM_FREQ_SEL, WND_KAISER, 1, 4, 2,
                                                kLowPass));
        const CSymmetricFIRFilter before = kind.GetFilter();
        const Tables tables = TablesOf(kind);

        EXPECT_FALSE(kind.SetParamsAndSynthesize(2000.0f, 41, row.method, row.window, row.alpha, row.beta,
                                                 row.bands, *row.records))
            << row.what;
        EXPECT_EQ(kind.GetSampleRate(), 1000.0f) << row.what;
        EXPECT_EQ(kind.GetTaps(), 21) << row.what;
        EXPECT_EQ(kind.GetMethod(), AM_FREQ_SEL) << row.what;
        EXPECT_EQ(kind.GetWindow(), WND_KAISER) << row.what;
        EXPECT_EQ(kind.GetBeta(), 4.0f) << row.what;
        EXPECT_EQ(kind.GetBands(), 2) << row.what;
        EXPECT_TRUE(TablesOf(kind) == tables) << row.what;
        EXPECT_TRUE(kind.IsSynthesized()) << row.what;
        ExpectSameTaps(kind.GetFilter(), before);
    }
    // With no earlier design, an infinite or NaN rate is refused and the rate keeps its unset
    // value of -1.
    for (const float rate : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN()}) {
        CSymmetricFIRKind kind;
        EXPECT_FALSE(kind.SetParamsAndSynthesize(rate, 21, AM_REMEZ, WND_NONE, 0, 0, 2, kLowPass)) << rate;
        EXPECT_EQ(kind.GetSampleRate(), -1.0f);
    }
}

// The tables always end up with the band count's lengths, as the panel fits them, so no design
// reads past a table's end.
TEST(SymmetricFIRKind, SetParamsBringsTheRecordsToTheBandCount) {
    // Three records for two bands: the third record is dropped, and the first two are kept,
    // weights 1 and 2 included.
    const std::vector<FIR_BAND> three = {{0, 100, 1, 1}, {150, 300, 0, 2}, {350, 500, 0, 3}};
    CSymmetricFIRKind fewer;
    EXPECT_TRUE(fewer.SetParamsAndSynthesize(1000.0f, 21, AM_REMEZ, WND_NONE, 0, 0, 2, three));
    EXPECT_TRUE(TablesOf(fewer) == (Tables{{0, 100, 150, 500}, {1, 0}, {1, 2}}));

    CSymmetricFIRKind more;
    // Two records for three bands: the missing band is padded with edges 0 and 500, desired 0 and
    // weight 1. Whether such tables design is not pinned here, only that IsSynthesized agrees with
    // the return value.
    const bool designed =
        more.SetParamsAndSynthesize(1000.0f, 21, AM_REMEZ, WND_NONE, 0, 0, 3, kLowPass);
    EXPECT_TRUE(TablesOf(more) == (Tables{{0, 100, 150, 500, 0, 500}, {1, 0, 0}, {1, 1, 1}}));
    EXPECT_EQ(more.IsSynthesized(), designed);

    // Zero bands with no records is refused and leaves nothing designed.
    CSymmetricFIRKind none;
    EXPECT_FALSE(none.SetParamsAndSynthesize(1000.0f, 21, AM_REMEZ, WND_NONE, 0, 0, 0, {}));
    EXPECT_FALSE(none.IsSynthesized());
}

// Configuring a second kind with three bands must leave the first kind's tables alone, and
// redesigning the first must still give the reference taps.
TEST(SymmetricFIRKind, TwoKindsKeepTheirOwnTables) {
    CSymmetricFIRKind first, second;
    ASSERT_TRUE(first.SetParamsAndSynthesize(1000.0f, 21, AM_REMEZ, WND_NONE, 0, 0, 2, kLowPass));
    ASSERT_TRUE(second.SetParamsAndSynthesize(
        1000.0f, 21, AM_REMEZ, WND_NONE, 0, 0, 3, {{0, 50, 0, 1}, {100, 200, 1, 1}, {250, 500, 0, 1}}));
    EXPECT_TRUE(TablesOf(first) == (Tables{{0, 100, 150, 500}, {1, 0}, {1, 1}}));
    ASSERT_TRUE(first.Synthesize());
    ExpectSameTaps(first.GetFilter(),
                   Reference(AM_REMEZ, 21, 1000, TablesOf(first), WND_NONE, 0, 0));
}

// Before any design, FilterBlock fails and leaves the output vector as it was. After a design, an
// empty input succeeds and empties the output.
TEST(SymmetricFIRKind, FilterBlockRefusesUntilDesignedAndEmptiesOnEmptyInput) {
    CSymmetricFIRKind kind;
    std::vector<float> out{1.0f, 2.0f};
    EXPECT_FALSE(kind.FilterBlock({0.5f, 0.25f}, out));
    EXPECT_EQ(out, (std::vector<float>{1.0f, 2.0f}));

    ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 21, AM_REMEZ, WND_NONE, 0, 0, 2, kLowPass));
    EXPECT_TRUE(kind.FilterBlock({}, out));
    EXPECT_TRUE(out.empty());
}

// A block holding one non-finite sample is refused whole. Neither the output nor the delay line
// changes, so the next block continues exactly where the first good block ended.
TEST(SymmetricFIRKind, FilterBlockRefusesANonFiniteSampleAndKeepsTheDelayLine) {
    const std::vector<float> input = Signal(200);
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                            -std::numeric_limits<float>::infinity()}) {
        CSymmetricFIRKind kind;
        ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 21, AM_REMEZ, WND_NONE, 0, 0, 2, kLowPass));
        // A copy of the filter as designed, clocked by hand as the oracle; it sees only the
        // samples the kind accepted.
        CSymmetricFIRFilter reference = kind.GetFilter();
        std::vector<float> block(input.begin(), input.begin() + 100);
        std::vector<float> out;
        ASSERT_TRUE(kind.FilterBlock(block, out));
        for (std::size_t i = 0; i < 100; ++i) reference.Clock(input[i]);

        // The bad value goes at sample 60, after 60 good ones. If any of those had reached the
        // delay line, the outputs compared below would differ.
        block[60] = bad;
        std::vector<float> untouched{3.0f};
        EXPECT_FALSE(kind.FilterBlock(block, untouched)) << bad;
        EXPECT_EQ(untouched, std::vector<float>{3.0f});
        ASSERT_TRUE(kind.FilterBlock(std::vector<float>(input.begin() + 100, input.end()), out));
        // out holds only the second block, so out[i] pairs with input[100 + i].
        for (std::size_t i = 0; i < 100; ++i) ASSERT_EQ(out[i], reference.Clock(input[100 + i])) << bad;
    }
}

TEST(SymmetricFIRKind, FilterBlockEqualsClockingSampleBySampleWhateverTheBlockSize) {
    const std::vector<float> input = Signal(500);
    // The blockings given to FilterInBlocks: the whole input at once, single samples, blocks of 5,
    // and a mix of 20, 1, 64 and 3. Every one must match clocking sample by sample, bit for bit.
    const std::vector<std::vector<std::size_t>> blockings = {{500}, {1}, {5}, {20, 1, 64, 3}};
    for (const auto& blocks : blockings) {
        CSymmetricFIRKind kind;
        ASSERT_TRUE(
            kind.SetParamsAndSynthesize(1000.0f, 31, AM_REMEZ, WND_HANNING, 0, 0, 2, kLowPass));
        CSymmetricFIRFilter reference = kind.GetFilter();
        const std::vector<float> output = FilterInBlocks(kind, input, blocks);
        ASSERT_EQ(output.size(), input.size());
        for (std::size_t i = 0; i < input.size(); ++i) {
            ASSERT_EQ(output[i], reference.Clock(input[i])) << "sample " << i;
        }
    }
}

// CurvesOf takes 1000 points. Each point must equal the filter's own magnitude and phase at
// CurvePointFrequency(i), narrowed to float.
TEST(SymmetricFIRKind, CurvesSampleTheDesignFromZeroToHalfTheRate) {
    CSymmetricFIRKind kind;
    ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 21, AM_NEW_LMS, WND_NONE, 0, 0, 2, kLowPass));
    const Curves curves = CurvesOf(kind, 1000);
    for (int i = 0; i < 1000; ++i) {
        const float f = CurvePointFrequency(i);
        double m = 0, p = 0;
        ASSERT_TRUE(kind.GetFilter().GetMagnitudeResponse(f, m));
        ASSERT_TRUE(kind.GetFilter().GetPhaseResponse(f, p));
        ASSERT_EQ(curves.magnitude[i], static_cast<float>(m)) << i;
        ASSERT_EQ(curves.phase[i], static_cast<float>(p)) << i;
    }
}

// With no panel, changing the rate from 1000 to 2000 keeps the edges in hertz and keeps the
// existing taps unchanged.
TEST(SymmetricFIRKind, RateChangeWithoutAPanelKeepsTheEdgesAndTheDesign) {
    CSymmetricFIRKind kind;
    ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 21, AM_REMEZ, WND_NONE, 0, 0, 2, kLowPass));
    const CSymmetricFIRFilter before = kind.GetFilter();
    kind.SetSampleRate(2000.0f);
    EXPECT_TRUE(kind.OnSampleRateChanged());
    EXPECT_EQ(kind.GetEdges(), (std::vector<double>{0, 100, 150, 500}));
    EXPECT_TRUE(kind.IsSynthesized());
    ExpectSameTaps(kind.GetFilter(), before);
}

// A round trip through a file restores every parameter and table, but Load alone does not design;
// Synthesize afterwards gives the saved kind's taps. Save and Load with a null argument fail.
TEST(SymmetricFIRKind, SaveAndLoadCarryEveryParameter) {
    CSymmetricFIRKind saved;
    const std::vector<FIR_BAND> bands = {{0, 50, 0, 2}, {80, 160, 1, 1}, {200, 400, 0, 3}};
    ASSERT_TRUE(saved.SetParamsAndSynthesize(800.0f, 33, AM_NEW_LMS, WND_KAISER, 0.25, 5.5, 3, bands));
    IniTextFile file;
    ASSERT_TRUE(SaveTo(saved, file.Path()));
    CSymmetricFIRKind loaded;
    ASSERT_TRUE(LoadFrom(loaded, file.Path()));
    EXPECT_EQ(loaded.GetSampleRate(), 800.0f);
    EXPECT_EQ(loaded.GetTaps(), 33);
    EXPECT_EQ(loaded.GetBands(), 3);
    EXPECT_EQ(loaded.GetMethod(), AM_NEW_LMS);
    EXPECT_EQ(loaded.GetWindow(), WND_KAISER);
    EXPECT_EQ(loaded.GetAlpha(), 0.25f);
    EXPECT_EQ(loaded.GetBeta(), 5.5f);
    EXPECT_TRUE(TablesOf(loaded) == TablesOf(saved));
    EXPECT_FALSE(loaded.IsSynthesized());
    ASSERT_TRUE(loaded.Synthesize());
    ExpectSameTaps(loaded.GetFilter(), saved.GetFilter());
    EXPECT_FALSE(loaded.Load(nullptr));
    EXPECT_FALSE(loaded.Save(nullptr));
}

// One complete section; each row replaces one line and says what Load must make of it.
TEST(SymmetricFIRKind, LoadRefusesBadValuesButReadsEveryKey) {
    // A valid one-band section with window 4 (Kaiser) and beta 3. The header is at index 0, so the
    // row indices below point at bands (3), method (4), window (5), edge count (8) and the second
    // edge (10).
    const std::vector<std::string> complete = {
        "[Фильтр с симметричной КИХ]", "Частота дискретизации=1000", "Число отсчетов ИХ=31",
        "Число полос=1",  "Метод аппроксимации=2", "Тип окна=4",      "Альфа=0",
        "Бета=3",         "Количество частот=2",   "Частота №0=0",    "Частота №1=500",
        "Количество АЧХ=1", "Желаемая АЧХ №0=1",   "Количество весов=1", "Вес №0=1",
    };
    struct Row {
        const char* what;
        int line;  // index into complete, or -1 for none
        std::string replacement;
        bool ok;
        int method, window, bands;
        Tables tables;
    };
    // plain is what the complete section loads to. defaultBands is what a refused band count
    // leaves: the default 2 bands, with the one band read padded by a band with edges 0 and 500,
    // desired 0 and weight 1.
    const Tables plain = {{0, 500}, {1}, {1}};
    const Tables defaultBands = {{0, 500, 0, 500}, {1, 0}, {1, 1}};
    // The most bands a file may hold: the one band read, the rest added as the panel adds them.
    Tables mostBands = {std::vector<double>(2 * CSymmetricFIRKind::kMaxBands, 0.0),
                        std::vector<double>(CSymmetricFIRKind::kMaxBands, 0.0),
                        std::vector<double>(CSymmetricFIRKind::kMaxBands, 1.0)};
    // The one band read fills the front; every added band has zero edges, desired 0 and weight 1,
    // except the very last edge, which is 500.
    mostBands.edges[1] = 500;
    mostBands.edges.back() = 500;
    mostBands.desired[0] = 1;
    // The band limit itself is accepted and one past it is refused, both written as text on the
    // same key.
    const std::string bandsAtLimit = "Число полос=" + std::to_string(CSymmetricFIRKind::kMaxBands);
    const std::string bandsPastLimit = "Число полос=" + std::to_string(CSymmetricFIRKind::kMaxBands + 1);
    // A refused method or window fails the load while the other keys still load, and the refused
    // value falls back to 0; for example, window 13 leaves method 2. A refused band count keeps
    // the default 2. A bad edge count fails with the tables still plain. A missing edge key reads
    // as 0.
    const Row rows[] = {
        {"complete", -1, "", true, 2, 4, 1, plain},
        {"method 3, the last", 4, "Метод аппроксимации=3", true, 3, 4, 1, plain},
        {"method 4, one past", 4, "Метод аппроксимации=4", false, 0, 4, 1, plain},
        {"method -1", 4, "Метод аппроксимации=-1", false, 0, 4, 1, plain},
        {"method 7", 4, "Метод аппроксимации=7", false, 0, 4, 1, plain},
        {"window 12, the last", 5, "Тип окна=12", true, 2, 12, 1, plain},
        {"window 13, one past", 5, "Тип окна=13", false, 2, 0, 1, plain},
        {"window -1", 5, "Тип окна=-1", false, 2, 0, 1, plain},
        {"bands at the limit", 3, bandsAtLimit, true, 2, 4, CSymmetricFIRKind::kMaxBands, mostBands},
        {"bands one past the limit", 3, bandsPastLimit, false, 2, 4, 2, defaultBands},
        {"bands -1", 3, "Число полос=-1", false, 2, 4, 2, defaultBands},
        {"bands absurd", 3, "Число полос=2000000000", false, 2, 4, 2, defaultBands},
        {"negative edge count", 8, "Количество частот=-2", false, 2, 4, 1, plain},
        {"absurd edge count", 8, "Количество частот=2000000000", false, 2, 4, 1, plain},
        {"edge count above the bands", 8, "Количество частот=4", false, 2, 4, 1, plain},
        {"missing edge", 10, "Частота №9=7", false, 2, 4, 1, {{0, 0}, {1}, {1}}},
    };
    for (const Row& row : rows) {
        std::vector<std::string> lines = complete;
        if (row.line >= 0) lines[row.line] = row.replacement;
        IniTextFile file;
        file.Write(lines);
        CSymmetricFIRKind kind;
        // Taps stays 31 in every row, because its line precedes every line that the rows replace.
        EXPECT_EQ(LoadFrom(kind, file.Path()), row.ok) << row.what;
        EXPECT_EQ(kind.GetTaps(), 31) << row.what;
        EXPECT_EQ(kind.GetMethod(), row.method) << row.what;
        EXPECT_EQ(kind.GetWindow(), row.window) << row.what;
        EXPECT_EQ(kind.GetBands(), row.bands) << row.what;
        EXPECT_TRUE(TablesOf(kind) == row.tables) << row.what;
        // Beta is checked only where the window is still Kaiser, the window that uses it.
        if (row.window == WND_KAISER) {
            EXPECT_EQ(kind.GetBeta(), 3.0f) << row.what;
        }
    }
}

}  // namespace
}  // namespace filters::testing
