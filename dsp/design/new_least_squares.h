// The least-squares design over bands and transitions behind CSymmetricFIRFilter::InitByNewLMS.
//
// The bands cover 0 .. 0.5 (cycles per sample) with their transitions; the desired amplitude and
// the error weight are constant in each band and run linearly across each transition from the
// value of the band below to the value of the band above. A solver lives for one design and
// holds all of its data, so designs may run on several threads at once.
#pragma once

#include <vector>

#include "dsp/design/normal_equations.h"

namespace filters::lsq {

class CNewLeastSquaresSolver final : public WeightedTarget {
public:
    CNewLeastSquaresSolver() = default;
    virtual ~CNewLeastSquaresSolver() = default;

    // Copies the band layout in (edges normalised), validates it and designs taps coefficients
    // into h with the given builder. False, h untouched, when taps is even or below 3, there are
    // fewer than 2 bands, the vectors do not hold 2·bands edges and bands values, the edges do not
    // run from exactly 0 to exactly 0.5 rising strictly, or the equations are singular.
    bool Solve(int taps, int bands, const std::vector<double>& edges,
               const std::vector<double>& desired, const std::vector<double>& weights,
               NormalEquationsBuilder build, std::vector<double>& h);

    // The desired amplitude and the weight at normalised frequency f; false outside 0 .. 0.5, and
    // when the layout last given to Solve does not hold two edges per value.
    // A frequency on an edge takes the value of the segment below it.
    bool DesiredAt(double f, double& value) const;
    bool WeightAt(double f, double& value) const;
    bool At(double f, double& weight, double& desired) const override;

private:
    bool Valid() const;

    int m_taps = 0;
    int m_bands = 0;
    std::vector<double> m_edges;  // 2·bands normalised edges
    std::vector<double> m_desired;
    std::vector<double> m_weights;
    std::vector<double> m_h;
};

// Checks the arguments (bands >= 2, arrays present, last edge not above rate/2, all values finite,
// working memory within budget), normalises the edges and runs a solver. False, h untouched,
// when anything is refused.
bool DesignByBands(int taps, double rate, int bands, const double* edges, const double* desired,
                   const double* weights, NormalEquationsBuilder build, std::vector<double>& h);

}  // namespace filters::lsq
