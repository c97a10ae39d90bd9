// Cases every IIR low-pass kind must pass, run by the Butterworth and the Chebyshev kind tests
// with a traits type: Kind, Cascade, kName, kLevelKey and Level(kind).
// Oracle: a cascade of the kind's type designed with the same parameters, step for step; the kind
// must filter and sample its curves exactly as that cascade does.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "support/ini_text_file.h"
#include "support/kind_checks.h"

namespace filters::testing {

// Deterministic test input: sin(0.07·i) plus noise from a linear congruential generator seeded
// with 12345. Each call with the same n returns the same samples, and a shorter signal is a prefix
// of a longer one.
inline std::vector<float> TestSignal(std::size_t n) {
    std::vector<float> x(n);
    unsigned state = 12345u;
    for (std::size_t i = 0; i < n; ++i) {
        // Unsigned arithmetic wraps rather than overflowing, so the multiply is well defined.
        state = state * 1103515245u + 12345u;
        // Bits 16..30 give 0..32767; dividing by 32768 and subtracting 0.5 puts the noise in
        // [−0.5, 0.5).
        const float noise = static_cast<float>((state >> 16) & 0x7fff) / 32768.0f - 0.5f;
        x[i] = std::sin(0.07f * static_cast<float>(i)) + noise;
    }
    return x;
}

// Oracle design: the cut-off becomes a fraction of the rate in double (for example, 50 Hz at 1000
// Hz gives 0.05), and the order and level are passed as they are. Comparisons against it are
// exact, so the kind must reach its cascade through the same values.
template <class Cascade>
Cascade DesignedLike(float rate, float cutoff, int order, float level) {
    Cascade cascade;
    cascade.Design(static_cast<double>(cutoff) / static_cast<double>(rate), order,
                   static_cast<double>(level));
    return cascade;
}

// Typed fixture over a traits type; its static helpers compare a kind either with a second kind or
// with a cascade.
template <class Traits>
class IIRKindTest : public ::testing::Test {
protected:
    using Kind = typename Traits::Kind;
    using Cascade = typename Traits::Cascade;

    // Keeps what stands before the first '=' of each entry; an entry without one is kept whole,
    // since find returns npos.
    static std::vector<std::string> KeysOf(const std::vector<std::string>& entries) {
        std::vector<std::string> keys;
        for (const std::string& e : entries) keys.push_back(e.substr(0, e.find('=')));
        return keys;
    }

    // Designs kind and twin alike (cut-off 100 Hz, order 3, level 2 dB at rate) and feeds both
    // head; whatever is then done to the kind alone must leave it filtering on as the twin does.
    static void StartTwins(Kind& kind, Kind& twin, float rate, const std::vector<float>& head) {
        std::vector<float> out, twinOut;
        ASSERT_TRUE(kind.SetParamsAndSynthesize(rate, 100.0f, 3, 2.0f));
        ASSERT_TRUE(twin.SetParamsAndSynthesize(rate, 100.0f, 3, 2.0f));
        ASSERT_TRUE(kind.FilterBlock(head, out));
        ASSERT_TRUE(twin.FilterBlock(head, twinOut));
    }

    // Feeds the same tail to both kinds and demands identical vectors, so any state the kind alone
    // gained or lost since StartTwins shows up as a difference.
    static void ExpectTwinsAgree(Kind& kind, Kind& twin, const std::vector<float>& tail, const char* what) {
        std::vector<float> out, twinOut;
        ASSERT_TRUE(kind.FilterBlock(tail, out)) << what;
        ASSERT_TRUE(twin.FilterBlock(tail, twinOut)) << what;
        EXPECT_EQ(out, twinOut) << what;
    }

    // Bit for bit; a NaN of the cascade (the phase at f = 0.5 is atan(0/0)) must stay a NaN.
    static void ExpectCurvesOf(const Kind& kind, const Cascade& reference, float rate) {
        // Plain == fails for two NaNs, so a NaN on both sides counts as a match.
        const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        const Curves curves = CurvesOf(kind, rate);
        // Checks 1000 curve points, each against the cascade evaluated at CurvePointFrequency(i);
        // the first mismatch ends the check.
        for (int i = 0; i < 1000; ++i) {
            const float f = CurvePointFrequency(i);
            ASSERT_PRED2(same, curves.magnitude[i], reference.Magnitude(f)) << "point " << i;
            ASSERT_PRED2(same, curves.phase[i], reference.Phase(f)) << "point " << i;
        }
    }
};

TYPED_TEST_SUITE_P(IIRKindTest);

// Defaults before any design: cut-off 50, order 2, level 10 and sample rate −1, with nothing
// synthesized.
TYPED_TEST_P(IIRKindTest, StartsWithDefaultsAndNoDesign) {
    typename TypeParam::Kind kind;
    EXPECT_EQ(kind.GetName(), TypeParam::kName);
    EXPECT_EQ(kind.GetCutoff(), 50.0f);
    EXPECT_EQ(kind.GetOrder(), 2.0f);
    EXPECT_EQ(TypeParam::Level(kind), 10.0f);
    EXPECT_EQ(kind.GetSampleRate(), -1.0f);
    EXPECT_FALSE(kind.IsSynthesized());

    std::vector<float> values{7.0f};
    float from = 3.0f, to = 4.0f;
    // Without a design, the curve getters fail and leave values, from and to exactly as given.
    EXPECT_FALSE(kind.GetMagnitudeCurve(values, from, to));
    EXPECT_FALSE(kind.GetPhaseCurve(values, from, to));
    EXPECT_EQ(values, std::vector<float>{7.0f});
    EXPECT_EQ(from, 3.0f);
    EXPECT_EQ(to, 4.0f);

    std::vector<float> out{1.0f, 2.0f};
    // Filtering fails too, and out keeps its two old values instead of being resized.
    EXPECT_FALSE(kind.FilterBlock({0.5f, 0.25f, 0.125f}, out));
    EXPECT_EQ(out, (std::vector<float>{1.0f, 2.0f}));
    EXPECT_FALSE(kind.CreateControls(nullptr));
    EXPECT_FALSE(kind.ApplyInput());
}

TYPED_TEST_P(IIRKindTest, CurvesSampleTheDesignedCascadeFromZeroToHalfTheRate) {
    typename TypeParam::Kind kind;
    ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 50.0f, 2, 10.0f));
    EXPECT_TRUE(kind.IsSynthesized());
    // The first design records no previous rate; it stays at −1.
    EXPECT_EQ(kind.GetPreviousSampleRate(), -1.0f);
    // The cascade is designed with the same rate, cut-off, order and level, so every point must
    // match exactly.
    this->ExpectCurvesOf(kind, DesignedLike<typename TypeParam::Cascade>(1000, 50, 2, 10), 1000);

    const Curves curves = CurvesOf(kind, 1000);
    // A low-pass curve: gain 1 at the first point and 0 at the last, within 1e-5.
    EXPECT_NEAR(curves.magnitude.front(), 1.0f, 1e-5f);
    EXPECT_NEAR(curves.magnitude.back(), 0.0f, 1e-5f);
}

TYPED_TEST_P(IIRKindTest, FiltersLikeTheCascadeWhateverTheBlockSize) {
    const std::vector<float> input = TestSignal(600);
    // The same 600 samples are split in four ways; the output may not depend on the split.
    const std::vector<std::vector<std::size_t>> blockings = {{600}, {1}, {7}, {64, 1, 200, 3}};
    for (const auto& blocks : blockings) {
        typename TypeParam::Kind kind;
        ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 120.0f, 3, 1.5f));
        // A fresh kind and cascade per split, so no state carries from one split to the next.
        auto reference = DesignedLike<typename TypeParam::Cascade>(1000, 120, 3, 1.5f);

        const std::vector<float> output = FilterInBlocks(kind, input, blocks);
        ASSERT_EQ(output.size(), input.size());
        for (std::size_t i = 0; i < input.size(); ++i) {
            // Process is called in sample order, so the cascade's state advances alongside the
            // kind's across block borders.
            ASSERT_EQ(output[i], reference.Process(input[i])) << "sample " << i << ", first block "
                                                              << blocks[0];
        }
    }
}

TYPED_TEST_P(IIRKindTest, EmptyInputEmptiesTheOutput) {
    typename TypeParam::Kind kind;
    ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 50.0f, 2, 3.0f));
    std::vector<float> out{1.0f, 2.0f, 3.0f};
    // Empty input is a success that clears out, unlike the refusals, which leave out untouched.
    EXPECT_TRUE(kind.FilterBlock({}, out));
    EXPECT_TRUE(out.empty());
}

// A NaN or an infinity anywhere in a block would stay in the sections' state for good.
TYPED_TEST_P(IIRKindTest, BlockWithANonFiniteSampleIsRefusedAndLeavesTheState) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> input = TestSignal(300);
    // The first 100 samples start both twins; the bad value goes into a copy of the remaining 200.
    const std::vector<float> head(input.begin(), input.begin() + 100);
    const std::vector<float> tail(input.begin() + 100, input.end());
    struct Row {
        const char* what;
        std::size_t at;
        float value;
    };
    // -nan flips the sign bit of the NaN; every row must be caught.
    for (const Row& row : {Row{"NaN first", 0, nan}, Row{"NaN in the middle", 50, -nan},
                           Row{"+inf last", 99, inf}, Row{"-inf", 7, -inf}}) {
        typename TypeParam::Kind kind, twin;
        this->StartTwins(kind, twin, 1000.0f, head);
        std::vector<float> bad = tail;
        bad[row.at] = row.value;
        std::vector<float> untouched{4.0f, 5.0f};
        EXPECT_FALSE(kind.FilterBlock(bad, untouched)) << row.what;
        // A refused block writes nothing to out, not even a partial result.
        EXPECT_EQ(untouched, (std::vector<float>{4.0f, 5.0f})) << row.what;
        // The twin never saw the bad block, so equal output on the clean tail shows that no sample
        // of that block reached the sections.
        this->ExpectTwinsAgree(kind, twin, tail, row.what);
    }
}

TYPED_TEST_P(IIRKindTest, TakesCutoffsFromZeroUpToHalfTheRate) {
    struct Row {
        float cutoff;
        bool accepted;
    };
    // Exactly half the rate is accepted, and so is 0; 500.0001, just above 500 in float, is
    // refused.
    for (const Row& row : {Row{500.0f, true}, Row{0.0f, true}, Row{500.0001f, false}}) {
        typename TypeParam::Kind kind;
        EXPECT_EQ(kind.SetParamsAndSynthesize(1000.0f, row.cutoff, 2, 3.0f), row.accepted)
            << "cut-off " << row.cutoff;
        EXPECT_EQ(kind.IsSynthesized(), row.accepted);
        // A refused cut-off leaves the default of 50 and no design.
        EXPECT_EQ(kind.GetCutoff(), row.accepted ? row.cutoff : 50.0f);
    }
}

TYPED_TEST_P(IIRKindTest, RefusalsKeepTheParametersAndTheDesign) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Row {
        const char* what;
        float rate, cutoff;
        int order;
        float level;
    };
    // Each row breaks one argument, putting the rate, cut-off, order or level out of range, or
    // making it NaN or infinite. A cut-off of 600 lies above half of 1000, and INT_MAX stands for
    // an order no design could build.
    const Row rows[] = {
        {"rate 0", 0.0f, 10.0f, 2, 3.0f},           {"negative rate", -1000.0f, 10.0f, 2, 3.0f},
        {"NaN rate", nan, 10.0f, 2, 3.0f},          {"infinite rate", inf, 10.0f, 2, 3.0f},
        {"negative cut-off", 1000.0f, -1.0f, 2, 3.0f}, {"NaN cut-off", 1000.0f, nan, 2, 3.0f},
        {"infinite cut-off", 1000.0f, inf, 2, 3.0f}, {"cut-off above rate/2", 1000.0f, 600.0f, 2, 3.0f},
        {"negative order", 1000.0f, 10.0f, -1, 3.0f}, {"absurd order", 1000.0f, 10.0f, INT_MAX, 3.0f},
        {"level 0", 1000.0f, 10.0f, 2, 0.0f},       {"negative level", 1000.0f, 10.0f, 2, -3.0f},
        {"NaN level", 1000.0f, 10.0f, 2, nan},      {"infinite level", 1000.0f, 10.0f, 2, inf},
    };
    const std::vector<float> input = TestSignal(300);
    const std::vector<float> head(input.begin(), input.begin() + 100);
    const std::vector<float> tail(input.begin() + 100, input.end());
    for (const Row& row : rows) {
        typename TypeParam::Kind kind, twin;
        // Twins are designed at 800 Hz, 100 Hz, order 3 and level 2, then fed 100 samples; these
        // are the values each refusal must keep.
        this->StartTwins(kind, twin, 800.0f, head);

        EXPECT_FALSE(kind.SetParamsAndSynthesize(row.rate, row.cutoff, row.order, row.level))
            << row.what;
        EXPECT_EQ(kind.GetSampleRate(), 800.0f) << row.what;
        EXPECT_EQ(kind.GetCutoff(), 100.0f) << row.what;
        EXPECT_EQ(kind.GetOrder(), 3.0f) << row.what;
        EXPECT_EQ(TypeParam::Level(kind), 2.0f) << row.what;
        EXPECT_TRUE(kind.IsSynthesized()) << row.what;
        // The design and its state go on as if the call had not been made.
        this->ExpectTwinsAgree(kind, twin, tail, row.what);
    }
}

// Past the highest usable order the float sections overflow and filter to NaN: such a design is
// refused like any other, and the order below it filters large samples to finite outputs.
TYPED_TEST_P(IIRKindTest, OrdersTheFloatSectionsCannotCarryAreRefused) {
    struct Row {
        float rate, cutoff, level;
    };
    for (const Row& row : {Row{1000.0f, 50.0f, 3.0f}, Row{1000.0f, 1.0f, 0.5f}, Row{1000.0f, 250.0f, 10.0f}}) {
        SCOPED_TRACE(row.cutoff);
        // The fourth argument caps the search: at cap 1000 the result must lie in 2..999, and at
        // cap highest − 1 the call returns the cap itself.
        const int highest = TypeParam::Kind::HighestUsableOrder(row.rate, row.cutoff, row.level, 1000);
        ASSERT_GE(highest, 2);
        ASSERT_LT(highest, 1000);
        typename TypeParam::Kind kind;
        ASSERT_TRUE(kind.SetParamsAndSynthesize(row.rate, row.cutoff, highest, row.level));
        std::vector<float> input(20000), out;
        // Samples of ±1e6 whose sign flips every 250 samples; the highest accepted order must
        // filter all 20000 of them to finite outputs.
        for (std::size_t i = 0; i < input.size(); ++i)
            input[i] = (i % 500 < 250 ? 1e6f : -1e6f) * std::sin(0.3f * static_cast<float>(i));
        ASSERT_TRUE(kind.FilterBlock(input, out));
        for (std::size_t i = 0; i < out.size(); ++i) ASSERT_TRUE(std::isfinite(out[i])) << "sample " << i;

        // One order more is refused, and the kind keeps the design at highest.
        EXPECT_FALSE(kind.SetParamsAndSynthesize(row.rate, row.cutoff, highest + 1, row.level));
        EXPECT_EQ(kind.GetOrder(), static_cast<float>(highest));  // the previous design is kept
        EXPECT_TRUE(kind.IsSynthesized());
        EXPECT_EQ(TypeParam::Kind::HighestUsableOrder(row.rate, row.cutoff, row.level, highest - 1), highest - 1);
    }
    // Parameters that design nothing at all.
    EXPECT_EQ(TypeParam::Kind::HighestUsableOrder(1000.0f, 600.0f, 3.0f, 10), -1);
}

TYPED_TEST_P(IIRKindTest, RateChangeClampsTheCutoffAndDesignsAgain) {
    struct Row {
        float newRate, cutoff;
    };
    // A rate of 60 or 61 clamps the 50 Hz cut-off to 30 Hz; at 2000 Hz the cut-off stays 50.
    for (const Row& row : {Row{60.0f, 30.0f}, Row{61.0f, 30.0f}, Row{2000.0f, 50.0f}}) {
        typename TypeParam::Kind kind;
        ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 50.0f, 2, 10.0f));
        // The rate is set first; OnSampleRateChanged then clamps the cut-off and designs again
        // from that rate.
        kind.SetSampleRate(row.newRate);
        EXPECT_TRUE(kind.OnSampleRateChanged());
        EXPECT_EQ(kind.GetCutoff(), row.cutoff) << "new rate " << row.newRate;
        EXPECT_TRUE(kind.IsSynthesized());
        // The new design must match a cascade built at the new rate with the clamped cut-off,
        // order 2 and level 10.
        this->ExpectCurvesOf(kind,
                             DesignedLike<typename TypeParam::Cascade>(row.newRate, row.cutoff, 2, 10),
                             row.newRate);
    }
}

TYPED_TEST_P(IIRKindTest, RateChangeToAnUnusableRateIsRefused) {
    for (const float rate : {std::numeric_limits<float>::infinity(), -5.0f, 0.0f,
                             std::numeric_limits<float>::quiet_NaN()}) {
        typename TypeParam::Kind kind;
        ASSERT_TRUE(kind.SetParamsAndSynthesize(1000.0f, 50.0f, 2, 10.0f));
        // Each unusable rate is refused, the rate stays 1000 and no previous rate is recorded, so
        // the later OnSampleRateChanged succeeds while leaving the cut-off and the design as they
        // were.
        EXPECT_FALSE(kind.SetSampleRate(rate)) << rate;
        EXPECT_EQ(kind.GetSampleRate(), 1000.0f) << rate;
        EXPECT_EQ(kind.GetPreviousSampleRate(), -1.0f) << rate;
        EXPECT_TRUE(kind.OnSampleRateChanged());
        EXPECT_EQ(kind.GetCutoff(), 50.0f) << rate;
        EXPECT_TRUE(kind.IsSynthesized()) << rate;
        this->ExpectCurvesOf(kind, DesignedLike<typename TypeParam::Cascade>(1000, 50, 2, 10), 1000);
    }
}

TYPED_TEST_P(IIRKindTest, RateChangeWithoutAPreviousRateChangesNothing) {
    typename TypeParam::Kind kind;
    // On a kind with no rate yet, setting one records no previous rate. OnSampleRateChanged then
    // reports success, keeps the default cut-off and designs nothing.
    kind.SetSampleRate(60.0f);
    EXPECT_EQ(kind.GetPreviousSampleRate(), -1.0f);
    EXPECT_TRUE(kind.OnSampleRateChanged());
    EXPECT_EQ(kind.GetCutoff(), 50.0f);
    EXPECT_FALSE(kind.IsSynthesized());
}

TYPED_TEST_P(IIRKindTest, LoadTakesEveryKeyItFindsAndSaysWhetherAllWereThere) {
    const std::string section = std::string("[") + TypeParam::kName + "]";
    const std::vector<std::string> three = {section, "Частота дискретизации=2000",
                                            "Частота среза=300", "Порядок=4"};
    std::vector<std::string> four = three;
    four.push_back(std::string(TypeParam::kLevelKey) + "=0.5");
    struct Row {
        const char* what;
        std::vector<std::string> lines;
        bool complete;
        float rate, cutoff, order, level;
    };
    // Each key missing in turn: the load is incomplete, and the others are still taken.
    const auto without = [&](std::size_t line) {
        // Index 0 is the section line, so indices 1, 2 and 3 drop the rate, cut-off and order
        // keys.
        std::vector<std::string> lines = four;
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(line));
        return lines;
    };
    // A missing key leaves its default: rate −1, cut-off 50, order 2, level 10. A section under
    // another name is ignored, its order of 5 included.
    const Row rows[] = {
        {"all four keys", four, true, 2000, 300, 4, 0.5f},
        {"no rate key", without(1), false, -1, 300, 4, 0.5f},
        {"no cut-off key", without(2), false, 2000, 50, 4, 0.5f},
        {"no order key", without(3), false, 2000, 300, 2, 0.5f},
        {"no level key", three, false, 2000, 300, 4, 10},
        {"no section", {"[Другое]", "Порядок=5"}, false, -1, 50, 2, 10},
    };
    for (const Row& row : rows) {
        IniTextFile file;
        file.Write(row.lines);
        typename TypeParam::Kind kind;
        EXPECT_EQ(LoadFrom(kind, file.Path()), row.complete) << row.what;
        EXPECT_EQ(kind.GetSampleRate(), row.rate) << row.what;
        EXPECT_EQ(kind.GetCutoff(), row.cutoff) << row.what;
        EXPECT_EQ(kind.GetOrder(), row.order) << row.what;
        EXPECT_EQ(TypeParam::Level(kind), row.level) << row.what;
        // Loading sets parameters only; no row leaves a design.
        EXPECT_FALSE(kind.IsSynthesized()) << row.what;
    }
    typename TypeParam::Kind kind;
    // Load and Save both fail on a null argument.
    EXPECT_FALSE(kind.Load(nullptr));
    EXPECT_FALSE(kind.Save(nullptr));
}

TYPED_TEST_P(IIRKindTest, SaveWritesItsFourKeysAndLoadsThemBack) {
    IniTextFile file;
    typename TypeParam::Kind saved;
    ASSERT_TRUE(saved.SetParamsAndSynthesize(1000.0f, 125.5f, 3, 0.1f));
    // 125.5 and 0.1f must come back exactly, so the saved text has to carry enough digits for the
    // float.
    ASSERT_TRUE(SaveTo(saved, file.Path()));
    const std::vector<std::string> keys = {"Частота дискретизации", "Частота среза", "Порядок",
                                           TypeParam::kLevelKey};
    // Exactly four keys, in this order, under the section named kName.
    EXPECT_EQ(this->KeysOf(file.Section(TypeParam::kName)), keys);

    typename TypeParam::Kind loaded;
    ASSERT_TRUE(LoadFrom(loaded, file.Path()));
    EXPECT_EQ(loaded.GetSampleRate(), 1000.0f);
    EXPECT_EQ(loaded.GetCutoff(), 125.5f);
    EXPECT_EQ(loaded.GetOrder(), 3.0f);
    EXPECT_EQ(TypeParam::Level(loaded), 0.1f);
}

// Lists every TYPED_TEST_P of IIRKindTest; INSTANTIATE_TYPED_TEST_SUITE_P in the Butterworth and
// Chebyshev tests runs this list with their traits.
REGISTER_TYPED_TEST_SUITE_P(IIRKindTest, StartsWithDefaultsAndNoDesign,
                            CurvesSampleTheDesignedCascadeFromZeroToHalfTheRate,
                            FiltersLikeTheCascadeWhateverTheBlockSize, EmptyInputEmptiesTheOutput,
                            BlockWithANonFiniteSampleIsRefusedAndLeavesTheState,
                            TakesCutoffsFromZeroUpToHalfTheRate,
                            RefusalsKeepTheParametersAndTheDesign,
                            OrdersTheFloatSectionsCannotCarryAreRefused,
                            RateChangeClampsTheCutoffAndDesignsAgain,
                            RateChangeToAnUnusableRateIsRefused,
                            RateChangeWithoutAPreviousRateChangesNothing,
                            LoadTakesEveryKeyItFindsAndSaysWhetherAllWereThere,
                            SaveWritesItsFourKeysAndLoadsThemBack);

}  // namespace filters::testing
