// The least-squares design over contiguous intervals behind CSymmetricFIRFilter::InitByLMS.
//
// Interval k runs from edge k to edge k + 1 (Hz) with its own desired amplitude and error weight;
// frequencies outside every interval do not count. Every datum of a design lives in its
// IntervalProblem, so designs may run on several threads at once.
#pragma once

#include <vector>

#include "dsp/design/normal_equations.h"

namespace filters::lsq {

struct IntervalProblem final : WeightedTarget {
    int taps = 0;
    int intervals = 0;
    std::vector<double> edges;        // intervals + 1 normalised edges, cycles per sample
    const double* desired = nullptr;  // the caller's intervals values
    const double* weights = nullptr;  // the caller's intervals values
    std::vector<double> output;       // taps coefficients

    // The first interval k with edges[k] <= f < edges[k + 1] gives its weight and desired value;
    // false when there is none (below the first edge, at or above the last).
    bool At(double f, double& weight, double& desired) const override;
};

// Checks the arguments, normalises the edges and designs taps coefficients into h with the given
// builder of the normal equations. False, h untouched, when the arguments are refused (taps even
// or below 3, rate not positive, no interval, a null array, non-finite values, negative or equal
// neighbouring desired values, weights not positive, edges negative, falling or above rate/2, a
// design beyond the working-memory budget) or the equations are singular.
bool DesignByIntervals(int taps, double rate, int intervals, const double* edges,
                       const double* desired, const double* weights, NormalEquationsBuilder build,
                       std::vector<double>& h);

}  // namespace filters::lsq
