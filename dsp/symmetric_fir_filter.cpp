#include "dsp/symmetric_fir_filter.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <utility>
#include <vector>

#include "dsp/band_design.h"
#include "dsp/design_limits.h"
#include "dsp/fourier_design.h"
#include "dsp/freq_sampling_design.h"

namespace {

using filters::design::AllFinite;

// Entry checks of the band-engine methods. Besides the rules of the methods themselves (N >= 2,
// fs > 0, B >= 1, arrays present, neighbouring desired values non-negative and different, edges
// non-negative, not falling, the last not above fs/2) this refuses NaN and infinite values, which
// would slip through the comparisons, more than kMaxBandDesignTaps taps, and more bands than the
// working memory allows, before reading the arrays.
bool BandSpecificationAccepted(int taps, double rate, int bands, const double* edges,
                               const double* desired) {
    if (taps < 2 || taps > filters::design::kMaxBandDesignTaps) return false;
    if (!(rate > 0.0) || !std::isfinite(rate)) return false;
    if (bands < 1) return false;
    const auto bandCount = static_cast<std::size_t>(bands);
    if (bandCount * 3 * sizeof(double) > filters::design::kMaxWorkingBytes) return false;
    if (edges == nullptr || desired == nullptr) return false;
    const long long edgeCount = 2LL * bands;
    if (!AllFinite(edges, edgeCount) || !AllFinite(desired, bands)) return false;
    return filters::design::DesiredValuesAccepted(desired, bands) &&
           filters::design::EdgesAccepted(edges, edgeCount) && edges[edgeCount - 1] <= rate / 2;
}

// The common flow of the band-engine methods: checks, normalised edges, the engine's design.
// False (h untouched) when refused; never throws.
bool DesignWithEngine(CBandDesign& engine, int taps, double rate, int bands, const double* edges,
                      const double* desired, std::vector<double>& h) {
    if (!BandSpecificationAccepted(taps, rate, bands, edges, desired)) return false;
    try {
        std::vector<double> normalisedEdges =
            filters::design::NormalisedEdges(edges, 2LL * bands, rate);
        std::vector<double> desiredValues(desired, desired + bands);
        std::vector<double> result;
        if (!engine.Design(taps, bands, std::move(normalisedEdges), std::move(desiredValues),
                           result))
            return false;
        h.swap(result);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace

CSymmetricFIRFilter::~CSymmetricFIRFilter() = default;

bool CSymmetricFIRFilter::InitFilter(APPROXIMATION_METHOD method, int taps, double rate, int bands,
                                     const double* edges, const double* desired,
                                     const double* weights) {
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

bool CSymmetricFIRFilter::InitByFreqSel(int taps, double rate, int bands, const double* edges,
                                        const double* desired) {
    CFreqSamplingDesign engine;
    std::vector<double> h;
    return DesignWithEngine(engine, taps, rate, bands, edges, desired, h) &&
           LoadTaps(h.data(), taps);
}

bool CSymmetricFIRFilter::InitByFourierRow(int taps, double rate, int bands, const double* edges,
                                           const double* desired) {
    CFourierDesign engine;
    std::vector<double> h;
    return DesignWithEngine(engine, taps, rate, bands, edges, desired, h) &&
           LoadTaps(h.data(), taps);
}

bool CSymmetricFIRFilter::LoadTaps(const double* h, int taps) {
    if (h == nullptr || !SetTapCount(taps)) return false;
    for (int i = 0; i < taps; ++i) SetCoefficient(i, h[i]);
    return true;
}
