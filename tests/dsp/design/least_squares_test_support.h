// Shared by the tests of the two least-squares design methods: specifications with edges in Hz,
// the comparison with the direct integrals and the check that a refusal leaves the filter alone.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dsp/design/symmetric_fir_filter.h"

namespace filters::lsq::test {

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
inline constexpr double kInf = std::numeric_limits<double>::infinity();

// Bands or intervals: edges in Hz, one desired value and one weight each.
struct BandLayout {
    double rate;
    std::vector<double> edges;
    std::vector<double> desired;
    std::vector<double> weights;
    int Count() const { return static_cast<int>(desired.size()); }
};

using DesignMember = bool (CSymmetricFIRFilter::*)(int, double, int, const double*, const double*,
                                                   const double*);
using ReferenceDesign = bool (*)(int, double, int, const double*, const double*, const double*,
                                 std::vector<double>&);

inline std::vector<double> CoefficientsOf(const CSymmetricFIRFilter& filter) {
    std::vector<double> h(static_cast<std::size_t>(filter.GetTapCount()));
    for (int i = 0; i < filter.GetTapCount(); ++i) h[i] = filter.GetCoefficient(i);
    return h;
}

inline bool Design(CSymmetricFIRFilter& filter, DesignMember design, int taps,
                   const BandLayout& s) {
    return (filter.*design)(taps, s.rate, s.Count(), s.edges.data(), s.desired.data(),
                            s.weights.data());
}

// The filter's design equals the direct integrals bit for bit.
inline void ExpectEqualsReference(DesignMember design, ReferenceDesign reference, int taps,
                                  const BandLayout& s) {
    std::vector<double> direct;
    ASSERT_TRUE(reference(taps, s.rate, s.Count(), s.edges.data(), s.desired.data(),
                          s.weights.data(), direct));
    CSymmetricFIRFilter filter;
    ASSERT_TRUE(Design(filter, design, taps, s));
    EXPECT_EQ(CoefficientsOf(filter), direct);
}

// Largest deviation of the magnitude from target over normalised frequencies from .. to, on a
// grid of 0.001.
inline double WorstError(const CFIRFilter& filter, double from, double to, double target) {
    double worst = 0.0;
    for (int k = 0; from + 0.001 * k <= to + 1e-12; ++k) {
        double magnitude = 0.0;
        EXPECT_TRUE(filter.GetMagnitudeResponse(from + 0.001 * k, magnitude));
        worst = std::fmax(worst, std::fabs(magnitude - target));
    }
    return worst;
}

struct Refusal {
    const char* why;
    int taps;
    BandLayout layout;
    bool nullEdges = false;
    bool nullDesired = false;
    bool nullWeights = false;
};

// Designs `good` with 5 taps and clocks a few samples, then expects the refused design to return
// false and leave the coefficients, the delay line and the clocking state as they were.
inline void ExpectRefusedAndUntouched(DesignMember design, const BandLayout& good,
                                      const Refusal& r) {
    SCOPED_TRACE(r.why);
    CSymmetricFIRFilter filter;
    ASSERT_TRUE(Design(filter, design, 5, good));
    for (float x : {1.0f, -2.0f, 3.0f}) filter.Clock(x);
    CSymmetricFIRFilter before = filter;

    EXPECT_FALSE((filter.*design)(r.taps, r.layout.rate, r.layout.Count(),
                                  r.nullEdges ? nullptr : r.layout.edges.data(),
                                  r.nullDesired ? nullptr : r.layout.desired.data(),
                                  r.nullWeights ? nullptr : r.layout.weights.data()));
    EXPECT_EQ(CoefficientsOf(filter), CoefficientsOf(before));
    // Same delay line and clocking state: the next outputs, the first full ones among them, agree.
    for (float x : {0.5f, 4.0f, -1.0f}) EXPECT_EQ(filter.Clock(x), before.Clock(x));
}

}  // namespace filters::lsq::test
