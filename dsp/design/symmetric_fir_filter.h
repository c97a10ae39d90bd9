// Linear-phase FIR design from a band layout.
//
// Band layout (all methods but InitByLMS): N taps, sample rate fs in Hz, B bands, 2*B band
// edges in Hz (band b runs from edges[2b] to edges[2b+1]), B desired magnitudes and B weights.
// InitByLMS takes K contiguous intervals with K+1 edges instead.
// Every member returns false and leaves the filter exactly as it was (coefficients, delay line,
// clocking state) when it refuses the band layout; on success the filter holds the new
// coefficients with a fresh, zeroed delay line. NaN or infinite values are refused, and so is a
// design whose working memory would exceed 1 GiB.
#pragma once

#include <optional>
#include <vector>

#include "dsp/fir/fir_filter.h"
#include "platform/export.h"

enum APPROXIMATION_METHOD : int {  // int underneath: any int value is a valid (if unknown) method
    AM_REMEZ = 0,        // equiripple, Remez exchange (type 1)
    AM_NEW_LMS = 1,      // least squares over bands and transitions
    AM_FREQ_SEL = 2,     // frequency sampling
    AM_FOURIER_ROW = 3,  // truncated Fourier series
};

// How the Remez exchange behind a filter's coefficients ended: the exchange iterations run (at
// most 10), whether the errors at the extremal frequencies came out equal before they ran out,
// the equiripple deviation of the final fit and the largest weighted error over the design grid
// in the last iteration. A design that did not converge is of little use: its largest error
// lies well above its ripple.
struct REMEZ_OUTCOME {
    int Iterations = 0;
    bool Converged = false;
    double Ripple = 0.0;
    double LargestError = 0.0;
};

class FILTERS_EXPORT CSymmetricFIRFilter : public CFIRFilter {
public:
    CSymmetricFIRFilter() = default;
    CSymmetricFIRFilter(const CSymmetricFIRFilter&) = default;
    CSymmetricFIRFilter& operator=(const CSymmetricFIRFilter&) = default;
    ~CSymmetricFIRFilter() override;

    // Designs by the selected method: AM_REMEZ as type 1; AM_FREQ_SEL and AM_FOURIER_ROW ignore
    // weights. Any other method value gives false with the filter unchanged.
    bool InitFilter(APPROXIMATION_METHOD method, int taps, double rate, int bands,
                    const double* edges, const double* desired, const double* weights);

    // Remez exchange. type 1: symmetric; 2: antisymmetric, weight divided by frequency
    // (differentiator); 3: antisymmetric (Hilbert transformer). For every type the band edges
    // must lie within 0 .. rate/2.
    bool InitByRemez(int taps, double rate, int bands, const double* edges, const double* desired,
                     const double* weights, int type);
    bool Initialization(int taps, double rate, int bands, const double* edges,
                        const double* desired, const double* weights, int type);
    // The outcome of the Remez design the filter holds (windows applied since do not change it);
    // false, outcome untouched, when its coefficients came from another method or from none.
    bool GetRemezOutcome(REMEZ_OUTCOME& outcome) const;

    // Least squares over the bands with linear transitions; bands must cover 0 .. rate/2.
    bool InitByNewLMS(int taps, double rate, int bands, const double* edges,
                      const double* desired, const double* weights);
    // Least squares over contiguous intervals: intervals + 1 edges.
    bool InitByLMS(int taps, double rate, int intervals, const double* edges,
                   const double* desired, const double* weights);
    // Frequency sampling and truncated Fourier series; bands must cover 0 .. rate/2, taps odd,
    // 3 .. 8191 (filters::design::kMaxBandDesignTaps: frequency sampling does order N^2 work).
    bool InitByFreqSel(int taps, double rate, int bands, const double* edges,
                       const double* desired);
    bool InitByFourierRow(int taps, double rate, int bands, const double* edges,
                          const double* desired);

private:
    // Loads a finished design: SetTapCount then SetCoefficient for every tap. False (filter
    // unchanged) when the arrays cannot be had.
    bool LoadTaps(const std::vector<double>& h);

    std::optional<REMEZ_OUTCOME> m_remezOutcome;  // set by a successful Remez design only
};
