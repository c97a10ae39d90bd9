// The least-squares designs with the normal equations integrated directly, every integrand value
// evaluated afresh (two cosines and a weight look-up each). Slow: order M² · 2000 cosines. The
// tabulated builder must reproduce these results bit for bit; tests and benchmarks compare them.
#pragma once

#include <vector>

#include "dsp/design/least_squares.h"
#include "dsp/design/new_least_squares.h"
#include "dsp/design/normal_equations.h"

namespace filters::lsq {

inline void BuildNormalEquationsDirectly(int order, const WeightedTarget& target, DenseMatrix& q,
                                         std::vector<double>& b) {
    for (int i = 0; i <= order; ++i) {
        for (int j = 0; j <= order; ++j) {
            q(i, j) = IntegrateTrapezoid([&](double f) {
                double w = 0.0;
                double d = 0.0;
                if (!target.At(f, w, d)) return 0.0;
                return w * CosineTerm(f, i) * CosineTerm(f, j);
            });
        }
    }
    for (int i = 0; i <= order; ++i) {
        b[i] = IntegrateTrapezoid([&](double f) {
            double w = 0.0;
            double d = 0.0;
            if (!target.At(f, w, d)) return 0.0;
            return w * d * CosineTerm(f, i);
        });
    }
}

inline bool ReferenceDesignByIntervals(int taps, double rate, int intervals, const double* edges,
                                       const double* desired, const double* weights,
                                       std::vector<double>& h) {
    return DesignByIntervals(taps, rate, intervals, edges, desired, weights,
                             BuildNormalEquationsDirectly, h);
}

inline bool ReferenceDesignByBands(int taps, double rate, int bands, const double* edges,
                                   const double* desired, const double* weights,
                                   std::vector<double>& h) {
    return DesignByBands(taps, rate, bands, edges, desired, weights, BuildNormalEquationsDirectly,
                         h);
}

}  // namespace filters::lsq
