/*
 * Turns a band layout into a CSymmetricFIRFilter's coefficients by handing it to one of several
 * design functions and loading the result through LoadTaps. InitFilter dispatches on the method,
 * and Initialization runs the Remez path and records how the exchange ended. LoadTaps writes the
 * taps and clears that record. So GetRemezOutcome reports an outcome only while the coefficients
 * come from the last successful Remez design.
 */
#include "dsp/design/symmetric_fir_filter.h"

#include <vector>

#include "dsp/design/fourier_design.h"
#include "dsp/design/freq_sampling_design.h"
#include "dsp/design/least_squares.h"
#include "dsp/design/new_least_squares.h"
#include "dsp/design/remez.h"

// Every method asks its design function for the coefficients and loads them only when the design
// succeeded, so a refusal leaves the filter exactly as it was.

CSymmetricFIRFilter::~CSymmetricFIRFilter() = default;

bool CSymmetricFIRFilter::InitFilter(APPROXIMATION_METHOD method, int taps, double rate, int bands,
                                     const double* edges, const double* desired,
                                     const double* weights) {
    // The enum is an int underneath, so a value not listed here is possible; it skips every case
    // and reaches the false below without touching the filter.
    switch (method) {
        case AM_REMEZ:
            return InitByRemez(taps, rate, bands, edges, desired, weights, 1);
        case AM_NEW_LMS:
            return InitByNewLMS(taps, rate, bands, edges, desired, weights);
        case AM_FREQ_SEL:
            return InitByFreqSel(taps, rate, bands, edges, desired);
        case AM_FOURIER_ROW:
            return InitByFourierRow(taps, rate, bands, edges, desired);
    }
    return false;
}

bool CSymmetricFIRFilter::InitByRemez(int taps, double rate, int bands, const double* edges,
                                      const double* desired, const double* weights, int type) {
    return Initialization(taps, rate, bands, edges, desired, weights, type);
}

bool CSymmetricFIRFilter::Initialization(int taps, double rate, int bands, const double* edges,
                                         const double* desired, const double* weights,
                                         int type) {
    std::vector<double> h;
    filters::design::RemezOutcome ending;
    // h and ending are locals, so a refusal by either the design or LoadTaps leaves both the
    // coefficients and the stored outcome as they were.
    if (!filters::design::DesignByRemez(taps, rate, bands, edges, desired, weights, type, h, &ending) ||
        !LoadTaps(h))
        return false;
    // This must come after LoadTaps: that call resets m_remezOutcome, so storing the outcome first
    // would erase it.
    m_remezOutcome = REMEZ_OUTCOME{ending.iterations, ending.converged, ending.ripple, ending.largestError};
    return true;
}

bool CSymmetricFIRFilter::GetRemezOutcome(REMEZ_OUTCOME& outcome) const {
    // An empty optional means the last coefficients were loaded by another method, or none have
    // been loaded.
    if (!m_remezOutcome) return false;
    outcome = *m_remezOutcome;
    return true;
}

bool CSymmetricFIRFilter::InitByNewLMS(int taps, double rate, int bands, const double* edges,
                                       const double* desired, const double* weights) {
    std::vector<double> h;
    // InitByNewLMS and InitByLMS share the normal-equation builder and differ only in how the
    // layout is read, as bands or as contiguous intervals.
    return filters::lsq::DesignByBands(taps, rate, bands, edges, desired, weights,
                                       filters::lsq::BuildNormalEquations, h) &&
           LoadTaps(h);
}

bool CSymmetricFIRFilter::InitByLMS(int taps, double rate, int intervals, const double* edges,
                                    const double* desired, const double* weights) {
    std::vector<double> h;
    return filters::lsq::DesignByIntervals(taps, rate, intervals, edges, desired, weights,
                                           filters::lsq::BuildNormalEquations, h) &&
           LoadTaps(h);
}

bool CSymmetricFIRFilter::InitByFreqSel(int taps, double rate, int bands, const double* edges,
                                        const double* desired) {
    std::vector<double> h;
    return filters::design::DesignByFrequencySampling(taps, rate, bands, edges, desired, h) &&
           LoadTaps(h);
}

bool CSymmetricFIRFilter::InitByFourierRow(int taps, double rate, int bands, const double* edges,
                                           const double* desired) {
    std::vector<double> h;
    return filters::design::DesignByFourierSeries(taps, rate, bands, edges, desired, h) &&
           LoadTaps(h);
}

bool CSymmetricFIRFilter::LoadTaps(const std::vector<double>& h) {
    const int taps = static_cast<int>(h.size());
    // A failure here returns before any coefficient is written, which is what keeps the filter
    // unchanged on this path.
    if (!SetTapCount(taps)) return false;
    for (int i = 0; i < taps; ++i) SetCoefficient(i, h[i]);
    m_remezOutcome.reset();  // Initialization sets it again for its own designs
    return true;
}
