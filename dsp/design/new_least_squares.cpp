/*
 * Adapts a band-and-transition layout to the WeightedTarget queried by SolveLeastSquares.
 * DesignByBands checks the raw arguments in Hz, normalises the edges and copies the arrays into
 * vectors. Solve stores these in the solver, validates the normalised layout, and passes the
 * solver itself as the target. The builder then reads the weight and desired value at each
 * frequency through At, which interpolates both from the stored layout.
 */
#include "dsp/design/new_least_squares.h"

#include <cmath>
#include <exception>

#include "dsp/design/band_design.h"
#include "dsp/design/design_limits.h"

namespace filters::lsq {

bool CNewLeastSquaresSolver::Solve(int taps, int bands, const std::vector<double>& edges,
                                   const std::vector<double>& desired,
                                   const std::vector<double>& weights,
                                   NormalEquationsBuilder build, std::vector<double>& h) {
    // The members must be set before Valid and the solve, since At reads them while the equations
    // are built.
    m_taps = taps;
    m_bands = bands;
    m_edges = edges;
    m_desired = desired;
    m_weights = weights;
    if (!Valid()) return false;
    // m_h receives the coefficients; h is assigned only after success, so a failure leaves it
    // untouched.
    if (!SolveLeastSquares(m_taps, *this, build, m_h)) return false;
    h = m_h;
    return true;
}

bool CNewLeastSquaresSolver::Valid() const {
    const auto bands = static_cast<std::size_t>(m_bands);
    return design::ValidBandLayout(m_taps, m_bands, m_edges) && m_desired.size() == bands &&
           m_weights.size() == bands;
}

bool CNewLeastSquaresSolver::DesiredAt(double f, double& value) const {
    return design::BandLayoutValue(m_edges, m_desired, f, value);
}

bool CNewLeastSquaresSolver::WeightAt(double f, double& value) const {
    return design::BandLayoutValue(m_edges, m_weights, f, value);
}

bool CNewLeastSquaresSolver::At(double f, double& weight, double& desired) const {
    // && stops at a failed weight lookup, so desired is then not written.
    return WeightAt(f, weight) && DesiredAt(f, desired);
}

bool DesignByBands(int taps, double rate, int bands, const double* edges, const double* desired,
                   const double* weights, NormalEquationsBuilder build, std::vector<double>& h) {
    if (bands < 2 || edges == nullptr || desired == nullptr || weights == nullptr) return false;
    const long long edgeCount = 2LL * bands;
    // Only the last edge is checked here in Hz. The exact 0 and 0.5 ends, the strict rise and the
    // odd tap count are left to Valid after normalisation. Because bands >= 2, the index is at
    // least 3.
    if (edges[edgeCount - 1] > rate / 2.0) return false;

    // The solver holds its own copies of the normalised edges and the two value tables.
    if (taps > kMaxLeastSquaresTaps || !FitsWorkingMemory(taps, 4 * edgeCount)) return false;
    if (!std::isfinite(rate) || !design::AllFinite(edges, edgeCount) ||
        !design::AllFinite(desired, bands) || !design::AllFinite(weights, bands)) {
        return false;
    }
    try {
        // For example, at rate 8000 a last edge of 4000 becomes exactly 0.5 as Valid requires,
        // while 3999 would be refused there.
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
