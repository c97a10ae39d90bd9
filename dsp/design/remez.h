// Equiripple linear-phase FIR design by the Remez exchange algorithm.
//
// The design minimises the largest weighted error between the amplitude response and a
// piecewise-constant desired response over a set of bands. Frequencies are normalised: cycles per
// sample, 0.5 is the Nyquist frequency. Band b runs from edges[2b] to edges[2b+1].
//
// Response types:
//   1  symmetric impulse response (low-pass, band-pass, ...);
//   2  antisymmetric, the weight of bands with a desired value above 0.0001 divided by frequency
//      (differentiator);
//   3  antisymmetric (Hilbert transformer).
//
// Limits, checked before anything is allocated: at most kRemezMaxTaps (8192) taps; the dense
// grid holds 16 * r points per unit of normalised bandwidth (r = number of cosine or sine terms,
// about taps / 2), and a design is refused when its working memory (four arrays of grid doubles
// and the candidate lists) would exceed kMaxWorkingBytes (1 GiB), or one exchange iteration would
// take more than kRemezMaxEvaluations (2^28) terms, grid points times r + 1. So no input makes
// the design allocate absurd memory or run for more than a few seconds.
#pragma once

#include <cstddef>
#include <vector>

namespace filters::design {

// Exchange iterations at most; the design goes on with the last extremal set after the tenth.
constexpr int kRemezMaxIterations = 10;
// The largest accepted design takes a few seconds; equiripple designs of this length are at the
// edge of what double precision can resolve anyway.
constexpr int kRemezMaxTaps = 8192;
constexpr double kRemezMaxEvaluations = 268435456.0;  // 2^28 grid-point terms per iteration

// r: cosine (type 1) or sine (types 2, 3) terms of the amplitude response; the extremal set has
// r + 1 members. taps / 2, plus 1 for type 1 with odd taps.
int RemezTermCount(int taps, int type);

// The dense grid after the desired function and weight have been adjusted for the response type.
struct RemezGrid {
    std::vector<double> frequency;  // F, cycles per sample, in band order
    std::vector<double> desired;    // D / q
    std::vector<double> weight;     // W * q (type 2: divided by F first where D > 0.0001)
};

// Builds the grid. False, grid cleared, when a band runs downwards or below 0, a value is not
// finite, a weight is not positive, or the grid would have fewer than r + 1 points or exceed the
// limits above.
// Types 2 and 3 have no grid point at frequency 0, where their amplitude is forced to 0: a band
// starting there starts one grid spacing above it.
bool BuildRemezGrid(int taps, int type, const std::vector<double>& edges,
                    const std::vector<double>& desired, const std::vector<double>& weights,
                    RemezGrid& grid);

// The starting extremal set: (i * (gridSize - 1)) / (terms + 2), i = 0 .. terms, truncating.
// It deliberately stops short of the end of the grid.
std::vector<int> InitialExtremalSet(int terms, int gridSize);

// One exchange step. error: the weighted error on the grid (at least 2 values). Its local extrema
// are thinned to ext.size() members with alternating signs and the largest errors; they fill the
// front of ext in grid order, and members past the found ones keep their values.
void ExchangeExtremals(const std::vector<double>& error, std::vector<int>& ext);

// How an exchange ended: the iterations run (1 .. kRemezMaxIterations), whether the errors at the
// extremal set came out equal (to the convergence tolerance) before the iterations ran out, the
// ripple of the final fit (the weighted error it forces at the extremal set) and the largest
// weighted error over the whole grid in the last iteration. A design that did not converge has
// a largest error well above its ripple, and is of little use.
struct RemezOutcome {
    int iterations = 0;
    bool converged = false;
    double ripple = 0.0;
    double largestError = 0.0;
};

// Designs taps coefficients into h. edges: 2*B normalised band edges; desired, weights: B values
// each. Refuses (false, h empty) what BuildRemezGrid refuses and a design whose coefficients come
// out non-finite. The desired-value rules of CSymmetricFIRFilter::Initialization (neighbouring
// bands differ, none negative) are the caller's. outcome, when given, describes a successful
// design (untouched on refusal). Never throws.
bool DesignRemez(int taps, int type, const std::vector<double>& edges,
                 const std::vector<double>& desired, const std::vector<double>& weights,
                 std::vector<double>& h, RemezOutcome* outcome = nullptr);

// The Remez method from a band layout in Hz: taps (at least 2), rate fs, bands, 2*bands edges,
// desired values and weights (bands each), type 1 .. 3. Refuses (false, h untouched) a rate not
// above 0, no band, a null array, NaN or infinite values, negative or equal neighbouring desired
// values, weights not above 0, edges negative or falling, a last edge above fs/2 (for every
// type: the response repeats beyond it, and a band there would fight the bands below), band
// arrays beyond the working memory, and whatever DesignRemez refuses. Never throws.
bool DesignByRemez(int taps, double rate, int bands, const double* edges, const double* desired,
                   const double* weights, int type, std::vector<double>& h,
                   RemezOutcome* outcome = nullptr);

}  // namespace filters::design
