#include "dsp/design/band_design.h"

#include <cmath>
#include <cstddef>
#include <new>
#include <utility>

#include "dsp/design/design_limits.h"

namespace filters::design {

bool ValidBandLayout(int taps, int bands, const std::vector<double>& edges) {
    if (taps % 2 != 1 || taps < 2) return false;
    if (bands < 2) return false;
    if (edges.size() != 2 * static_cast<std::size_t>(bands)) return false;
    if (edges.front() != 0.0 || edges.back() != 0.5) return false;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        if (!(edges[i] < edges[i + 1])) return false;
    }
    return true;
}

bool BandLayoutValue(const std::vector<double>& edges, const std::vector<double>& values, double f,
                     double& value) {
    if (f < 0.0 || f > 0.5) return false;
    if (values.empty() || edges.size() != 2 * values.size()) return false;

    // Segments alternate band, transition, band, ...; j is the band at or below the segment.
    std::size_t j = 0;
    bool transition = false;
    for (std::size_t i = 0; i + 1 < edges.size(); ++i) {
        const double y1 = values[j];
        const double y2 = transition ? values[j + 1] : values[j];
        if (edges[i] <= f && f <= edges[i + 1]) {
            value = (f - edges[i]) * (y2 - y1) / (edges[i + 1] - edges[i]) + y1;
            return true;
        }
        if (transition) ++j;
        transition = !transition;
    }
    return false;
}

}  // namespace filters::design

CBandDesign::CBandDesign() = default;

CBandDesign::~CBandDesign() = default;

void CBandDesign::Clear() {
    Taps = 0;
    Bands = 0;
    Edges.clear();
    Desired.clear();
    Result.clear();
}

bool CBandDesign::Design(int taps, int bands, std::vector<double> edges,
                         std::vector<double> desired, std::vector<double>& result) {
    Taps = taps;
    Bands = bands;
    Edges = std::move(edges);
    Desired = std::move(desired);
    if (!Validate()) return false;
    if (!Compute()) return false;
    result = Result;
    return true;
}

bool CBandDesign::Validate() const {
    return filters::design::ValidBandLayout(Taps, Bands, Edges) &&
           Desired.size() == static_cast<std::size_t>(Bands);
}

bool CBandDesign::DesiredResponse(double f, double& value) const {
    if (Bands < 1 || Desired.size() != static_cast<std::size_t>(Bands)) return false;
    return filters::design::BandLayoutValue(Edges, Desired, f, value);
}

namespace filters::design {
namespace {

// Entry checks of the band-engine methods. Besides the rules of the methods themselves (N >= 2,
// fs > 0, B >= 1, arrays present, neighbouring desired values non-negative and different, edges
// non-negative, not falling, the last not above fs/2) this refuses NaN and infinite values, which
// would slip through the comparisons, more than kMaxBandDesignTaps taps, and more bands than the
// working memory allows, before reading the arrays.
bool BandSpecificationAccepted(int taps, double rate, int bands, const double* edges,
                               const double* desired) {
    if (taps < 2 || taps > kMaxBandDesignTaps) return false;
    if (!(rate > 0.0) || !std::isfinite(rate)) return false;
    if (bands < 1) return false;
    const auto bandCount = static_cast<std::size_t>(bands);
    if (bandCount * 3 * sizeof(double) > kMaxWorkingBytes) return false;
    if (edges == nullptr || desired == nullptr) return false;
    const long long edgeCount = 2LL * bands;
    if (!AllFinite(edges, edgeCount) || !AllFinite(desired, bands)) return false;
    return DesiredValuesAccepted(desired, bands) && EdgesAccepted(edges, edgeCount) &&
           edges[edgeCount - 1] <= rate / 2;
}

}  // namespace

bool DesignWithBandEngine(CBandDesign& engine, int taps, double rate, int bands,
                          const double* edges, const double* desired, std::vector<double>& h) {
    if (!BandSpecificationAccepted(taps, rate, bands, edges, desired)) return false;
    try {
        std::vector<double> normalisedEdges = NormalisedEdges(edges, 2LL * bands, rate);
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

}  // namespace filters::design
