#include "dsp/design/least_squares.h"

#include <cmath>
#include <exception>

#include "dsp/design/design_limits.h"

namespace filters::lsq {

namespace {

// The checks of the caller's arguments, in their fixed order, then the finiteness and memory
// limits.
bool ArgumentsAccepted(int taps, double rate, int intervals, const double* edges,
                       const double* desired, const double* weights) {
    if (taps < 2 || taps % 2 == 0) return false;
    if (!(rate > 0.0)) return false;
    if (intervals < 1) return false;
    if (edges == nullptr || desired == nullptr || weights == nullptr) return false;
    const long long edgeCount = static_cast<long long>(intervals) + 1;
    if (!design::DesiredValuesAccepted(desired, intervals) ||
        !design::WeightsAccepted(weights, intervals) ||
        !design::EdgesAccepted(edges, edgeCount)) {
        return false;
    }
    if (edges[intervals] > rate / 2.0) return false;

    if (!std::isfinite(rate) || !design::AllFinite(edges, edgeCount) ||
        !design::AllFinite(desired, intervals) || !design::AllFinite(weights, intervals)) {
        return false;
    }
    return taps <= kMaxLeastSquaresTaps && FitsWorkingMemory(taps, edgeCount);
}

// The same conditions on the normalised problem, checked again before solving. Only the lower
// edge of each interval is held to 0 .. 0.5: the last edge was tested against rate / 2 in Hz, and
// when halving a subnormal rate rounds up it may lie above 0.5 here; the integrals stop at 0.5.
bool ProblemAccepted(const IntervalProblem& problem) {
    if (problem.taps < 2 || problem.taps % 2 == 0) return false;
    if (problem.intervals < 1) return false;
    if (problem.edges.size() != static_cast<std::size_t>(problem.intervals) + 1) return false;
    for (int k = 0; k < problem.intervals; ++k) {
        const double lower = problem.edges[k];
        const double upper = problem.edges[k + 1];
        if (lower > upper || lower < 0.0 || lower > 0.5) return false;
    }
    return problem.desired != nullptr && problem.weights != nullptr &&
           problem.output.size() == static_cast<std::size_t>(problem.taps);
}

}  // namespace

bool IntervalProblem::At(double f, double& weight, double& desiredValue) const {
    for (int k = 0; k < intervals; ++k) {
        if (edges[k] <= f && f < edges[k + 1]) {
            weight = weights[k];
            desiredValue = desired[k];
            return true;
        }
    }
    return false;
}

bool DesignByIntervals(int taps, double rate, int intervals, const double* edges,
                       const double* desired, const double* weights, NormalEquationsBuilder build,
                       std::vector<double>& h) {
    if (!ArgumentsAccepted(taps, rate, intervals, edges, desired, weights)) return false;
    try {
        IntervalProblem problem;
        problem.taps = taps;
        problem.intervals = intervals;
        problem.edges = design::NormalisedEdges(edges, static_cast<long long>(intervals) + 1, rate);
        problem.desired = desired;
        problem.weights = weights;
        problem.output.assign(static_cast<std::size_t>(taps), 0.0);

        if (!ProblemAccepted(problem)) return false;
        if (!SolveLeastSquares(taps, problem, build, problem.output)) return false;
        h.swap(problem.output);
        return true;
    } catch (const std::exception&) {  // std::bad_alloc above all
        return false;
    }
}

}  // namespace filters::lsq
