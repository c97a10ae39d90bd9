/*
 * Checks the two band design entry points of CSymmetricFIRFilter, frequency sampling and Fourier
 * series, and how InitFilter dispatches to them. A successful call must load exactly the taps that
 * the matching CBandDesign engine computes from edges divided by the sampling rate, and it must
 * restart the delay line. A refused call must leave both the taps and the delay line as they were.
 * Every case starts from PrimedFilter, whose delay line already holds samples, so a forgotten
 * reset or a partial update shows in later outputs. kMethods pairs each member-function pointer
 * with its InitFilter selector, so the same cases run over both methods.
 */
#include "dsp/design/symmetric_fir_filter.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>
#include <vector>

#include "dsp/design/band_design.h"
#include "dsp/design/fourier_design.h"
#include "dsp/design/freq_sampling_design.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The low-pass of the examples: fs 1000 Hz, pass band 0-100 Hz, stop band 150-500 Hz.
const std::vector<double> kEdges = {0.0, 100.0, 150.0, 500.0};
// Two entries for two bands, while kEdges holds two edges per band; the refusal cases below change
// one of these at a time.
const std::vector<double> kDesired = {1.0, 0.0};

using BandMethod = bool (CSymmetricFIRFilter::*)(int, double, int, const double*, const double*);

// One design entry point as the tests see it: a name for failure messages, the member to call
// through a pointer, and the selector that InitFilter must route to that same member.
struct Method {
    std::string name;
    BandMethod design;
    APPROXIMATION_METHOD selector;
};

const Method kMethods[] = {
    {"frequency sampling", &CSymmetricFIRFilter::InitByFreqSel, AM_FREQ_SEL},
    {"Fourier series", &CSymmetricFIRFilter::InitByFourierRow, AM_FOURIER_ROW},
};

// Reads the taps through the public getters so two filters compare as plain vectors; a filter
// without taps gives an empty vector.
std::vector<double> Coefficients(const CFIRFilter& filter) {
    std::vector<double> h;
    for (int i = 0; i < filter.GetTapCount(); ++i) h.push_back(filter.GetCoefficient(i));
    return h;
}

// A filter holding a 7-tap design with two samples already in its delay line.
CSymmetricFIRFilter PrimedFilter() {
    CSymmetricFIRFilter filter;
    EXPECT_TRUE(filter.InitByFourierRow(7, 1000.0, 2, kEdges.data(), kDesired.data()));
    // Two nonzero samples are left in the delay line, so a later design call that did not clear
    // them would show them in the outputs after it.
    filter.Clock(0.75f);
    filter.Clock(-1.5f);
    return filter;
}

// The same coefficients and, clocked on, the same outputs as the copy taken before the call.
void ExpectUntouched(CSymmetricFIRFilter& filter, CSymmetricFIRFilter& before,
                     const std::string& what) {
    EXPECT_EQ(Coefficients(filter), Coefficients(before)) << what;
    // Seven samples carry the two primed ones through all seven tap positions, so a changed delay
    // line reaches the outputs while they are compared; floats are compared exactly.
    for (const float x : {1.0f, -2.0f, 0.5f, 3.0f, 0.25f, -1.0f, 2.0f}) {
        EXPECT_EQ(filter.Clock(x), before.Clock(x)) << what;
    }
}

TEST(SymmetricFIRFilterBandMethods, LoadTheEngineResultWithAFreshDelayLine) {
    struct Engine {
        CBandDesign* engine;
        BandMethod design;
    };
    CFreqSamplingDesign sampling;
    CFourierDesign fourier;
    for (const Engine& e : {Engine{&sampling, &CSymmetricFIRFilter::InitByFreqSel},
                            Engine{&fourier, &CSymmetricFIRFilter::InitByFourierRow}}) {
        std::vector<double> expected;
        // The engine takes normalised edges: 100, 150 and 500 Hz at 1000 Hz become 0.1, 0.15 and
        // 0.5, which is what the filter must pass on for its taps to match.
        ASSERT_TRUE(e.engine->Design(9, 2, {0.0, 0.1, 0.15, 0.5}, {1.0, 0.0}, expected));

        // Primed first, so the zeros below show that the design also emptied the delay line.
        CSymmetricFIRFilter filter = PrimedFilter();
        ASSERT_TRUE((filter.*e.design)(9, 1000.0, 2, kEdges.data(), kDesired.data()));
        EXPECT_EQ(Coefficients(filter), expected);
        // With 9 taps, the first 8 outputs of a fresh delay line are exactly zero and carry no
        // trace of the primed samples.
        for (int i = 0; i < 8; ++i) EXPECT_EQ(filter.Clock(1.0f), 0.0f) << i;
        double sum = 0.0;
        for (const double h : expected) sum += h;
        // Once the line is full of ones, the output is the sum of the taps rounded to float.
        EXPECT_EQ(filter.Clock(1.0f), static_cast<float>(sum));
    }
}

TEST(SymmetricFIRFilterBandMethods, RefuseBadSpecificationsAndLeaveTheFilter) {
    struct Refusal {
        std::string name;
        // The defaults form a valid specification; each case overrides only the field it names, so
        // the refusal comes from that field alone.
        int taps = 7;
        double rate = 1000.0;
        int bands = 2;
        std::vector<double> edges = kEdges;
        std::vector<double> desired = kDesired;
        bool nullEdges = false;
        bool nullDesired = false;
    };
    const Refusal refusals[] = {
        {.name = "one tap", .taps = 1},
        {.name = "no taps", .taps = 0},
        {.name = "negative taps", .taps = -5},
        {.name = "even taps", .taps = 6},
        {.name = "more taps than the bound", .taps = filters::design::kMaxBandDesignTaps + 2},
        {.name = "INT_MAX taps", .taps = INT_MAX},
        {.name = "zero rate", .rate = 0.0},
        {.name = "negative rate", .rate = -1000.0},
        {.name = "NaN rate", .rate = kNaN},
        {.name = "infinite rate", .rate = kInf},
        {.name = "no bands", .bands = 0},
        {.name = "negative bands", .bands = -1},
        {.name = "one band", .bands = 1, .edges = {0.0, 500.0}, .desired = {1.0}},
        {.name = "more bands than memory allows", .bands = INT_MAX},
        {.name = "null edges", .nullEdges = true},
        {.name = "null desired", .nullDesired = true},
        {.name = "equal neighbouring desired", .desired = {1.0, 1.0}},
        {.name = "negative desired", .desired = {1.0, -0.5}},
        {.name = "NaN desired", .desired = {kNaN, 0.0}},
        {.name = "infinite desired", .desired = {kInf, 0.0}},
        {.name = "NaN edge", .edges = {0.0, kNaN, 150.0, 500.0}},
        {.name = "infinite edge", .edges = {0.0, 100.0, 150.0, kInf}},
        {.name = "negative edge", .edges = {-10.0, 100.0, 150.0, 500.0}},
        {.name = "falling edges", .edges = {0.0, 150.0, 100.0, 500.0}},
        {.name = "equal edges", .edges = {0.0, 100.0, 100.0, 500.0}},
        {.name = "first edge above 0", .edges = {10.0, 100.0, 150.0, 500.0}},
        {.name = "last edge short of fs/2", .edges = {0.0, 100.0, 150.0, 499.999}},
        {.name = "last edge above fs/2", .edges = {0.0, 100.0, 150.0, 600.0}},
    };
    for (const Method& method : kMethods) {
        for (const Refusal& r : refusals) {
            const std::string what = method.name + ": " + r.name;
            CSymmetricFIRFilter filter = PrimedFilter();
            // A copy taken before the call; ExpectUntouched clocks both, so the delay lines are
            // compared as well as the taps.
            CSymmetricFIRFilter before = filter;
            // The null flags replace the vectors' data, so null pointers are tested apart from
            // wrong values.
            const double* edges = r.nullEdges ? nullptr : r.edges.data();
            const double* desired = r.nullDesired ? nullptr : r.desired.data();
            EXPECT_FALSE((filter.*method.design)(r.taps, r.rate, r.bands, edges, desired)) << what;
            ExpectUntouched(filter, before, what);
        }
    }
}

TEST(SymmetricFIRFilterInitFilter, DispatchesTheBandMethodsWithoutWeights) {
    for (const Method& method : kMethods) {
        CSymmetricFIRFilter direct;
        ASSERT_TRUE((direct.*method.design)(31, 1000.0, 2, kEdges.data(), kDesired.data()));
        // Starting from a primed filter shows that the dispatched load replaces the old 7-tap
        // design entirely.
        CSymmetricFIRFilter dispatched = PrimedFilter();
        ASSERT_TRUE(dispatched.InitFilter(method.selector, 31, 1000.0, 2, kEdges.data(),
                                          kDesired.data(), nullptr))
            << method.name;
        EXPECT_EQ(Coefficients(dispatched), Coefficients(direct)) << method.name;
        // An even tap count is refused through the dispatcher too, with null weights as before.
        EXPECT_FALSE(dispatched.InitFilter(method.selector, 30, 1000.0, 2, kEdges.data(),
                                           kDesired.data(), nullptr))
            << method.name;
    }
}

TEST(SymmetricFIRFilterInitFilter, RefusesUnknownMethodsAndLeavesTheFilter) {
    // Weights are supplied here, so the selector is the only fault left in the call.
    const std::vector<double> weights = {1.0, 1.0};
    // Values the test expects no method to answer to, a negative one and the largest int included.
    for (const int selector : {4, -1, INT_MAX}) {
        CSymmetricFIRFilter filter = PrimedFilter();
        CSymmetricFIRFilter before = filter;
        EXPECT_FALSE(filter.InitFilter(static_cast<APPROXIMATION_METHOD>(selector), 31, 1000.0, 2,
                                       kEdges.data(), kDesired.data(), weights.data()));
        ExpectUntouched(filter, before, "method " + std::to_string(selector));
    }
}

}  // namespace
