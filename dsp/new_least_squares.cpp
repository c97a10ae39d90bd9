/*
 * Designs a symmetric FIR filter by least squares from per-band edges, desired values and weights.
 * DesignByBands checks and copies the raw arrays, normalises the edges by the rate and runs a
 * fresh solver. Solve stores the specification, checks it with Valid and hands the solver itself
 * to SolveLeastSquares, which can read weight and desired value back through At.
 */
#include "dsp/new_least_squares.h"

#include <cmath>
#include <exception>

#include "dsp/design_limits.h"
#include "dsp/symmetric_fir_filter.h"

namespace filters::lsq {

namespace {

// Line through (x0, y0) and (x1, y1) at f; for example f = 0.15 between (0.1, 1) and (0.2, 0)
// gives 0.5.
double Interpolate(double f, double x0, double y0, double x1, double y1) {
    return (f - x0) * (y1 - y0) / (x1 - x0) + y0;
}

}  // namespace

bool CNewLeastSquaresSolver::Solve(int taps, int bands, const std::vector<double>& edges,
                                   const std::vector<double>& desired,
                                   const std::vector<double>& weights,
                                   NormalEquationsBuilder build, std::vector<double>& h) {
    // Members are set before the check, so a failed call still replaces the stored specification;
    // h changes only on success.
    m_taps = taps;
    m_bands = bands;
    m_edges = edges;
    m_desired = desired;
    m_weights = weights;
    if (!Valid()) return false;
    if (!SolveLeastSquares(m_taps, *this, build, m_h)) return false;
    h = m_h;
    return true;
}

bool CNewLeastSquaresSolver::Valid() const {
    // Taps odd and at least 3, one edge pair, desired value and weight per band, edges strictly
    // rising from 0 to 0.5.
    if (m_taps % 2 == 0 || m_taps < 2) return false;
    if (m_bands < 2) return false;
    const std::size_t bands = static_cast<std::size_t>(m_bands);
    if (m_edges.size() != 2 * bands || m_desired.size() != bands || m_weights.size() != bands) {
        return false;
    }
    if (m_edges.front() != 0.0 || m_edges.back() != 0.5) return false;
    for (std::size_t i = 0; i + 1 < m_edges.size(); ++i) {
        if (!(m_edges[i] < m_edges[i + 1])) return false;
    }
    return true;
}

bool CNewLeastSquaresSolver::Evaluate(const std::vector<double>& table, double f,
                                      double& value) const {
    if (f < 0.0 || f > 0.5) return false;
    // Segments alternate band and transition; k is the current band and advances only after a
    // transition. Edges 0, 0.1, 0.2, 0.5 with table 1, 0 give 1 at f = 0.05, 0.5 at f = 0.15 and 0
    // at 0.3. An f exactly on an edge takes the earlier segment, and NaN matches none.
    std::size_t k = 0;
    bool transition = false;
    for (std::size_t s = 0; s + 1 < m_edges.size(); ++s) {
        const double x0 = m_edges[s];
        const double x1 = m_edges[s + 1];
        const double y0 = table[k];
        const double y1 = transition ? table[k + 1] : table[k];
        if (x0 <= f && f <= x1) {
            value = Interpolate(f, x0, y0, x1, y1);
            return true;
        }
        if (transition) ++k;
        transition = !transition;
    }
    return false;
}

bool CNewLeastSquaresSolver::DesiredAt(double f, double& value) const {
    return Evaluate(m_desired, f, value);
}

bool CNewLeastSquaresSolver::WeightAt(double f, double& value) const {
    return Evaluate(m_weights, f, value);
}

bool CNewLeastSquaresSolver::At(double f, double& weight, double& desired) const {
    return WeightAt(f, weight) && DesiredAt(f, desired);
}

bool DesignByBands(int taps, double rate, int bands, const double* edges, const double* desired,
                   const double* weights, NormalEquationsBuilder build, std::vector<double>& h) {
    if (bands < 2 || edges == nullptr || desired == nullptr || weights == nullptr) return false;
    // Counted in long long so twice a large band count cannot overflow int; the last edge must not
    // pass half the rate.
    const long long edgeCount = 2LL * bands;
    if (edges[edgeCount - 1] > rate / 2.0) return false;

    // The solver holds its own copies of the normalised edges and the two value tables.
    if (!FitsWorkingMemory(taps, 4 * edgeCount)) return false;
    if (!std::isfinite(rate) || !design::AllFinite(edges, edgeCount) ||
        !design::AllFinite(desired, bands) || !design::AllFinite(weights, bands)) {
        return false;
    }
    try {
        const std::vector<double> normalised = design::NormalisedEdges(edges, edgeCount, rate);
        const std::vector<double> wanted(desired, desired + bands);
        const std::vector<double> weighting(weights, weights + bands);
        CNewLeastSquaresSolver solver;
        return solver.Solve(taps, bands, normalised, wanted, weighting, build, h);
    } catch (const std::exception&) {  // std::bad_alloc above all
        return false;
    }
}

}  // namespace filters::lsq

bool CSymmetricFIRFilter::InitByNewLMS(int taps, double rate, int bands, const double* edges,
                                       const double* desired, const double* weights) {
    std::vector<double> h;
    if (!filters::lsq::DesignByBands(taps, rate, bands, edges, desired, weights,
                                     filters::lsq::BuildNormalEquations, h)) {
        return false;
    }
    return LoadTaps(h.data(), taps);
}
