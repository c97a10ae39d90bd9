/*
 * Holds a band specification (tap count, band count, band edges and desired values) and either
 * checks it for an odd-tap design or reads the desired amplitude at any frequency from it. Design
 * stores its arguments in the members, validates them, calls Compute, and copies Result to the
 * caller only when both steps succeed. DesiredResponse reads the same Edges and Desired members
 * and interpolates linearly between them, so it depends on whatever the last Design or Clear left
 * there.
 */
#include "dsp/band_design.h"

#include <cstddef>
#include <utility>

CBandDesign::CBandDesign() {
    // The qualified name calls this class's own Clear, so a new object starts with zero taps and
    // bands and empty vectors.
    CBandDesign::Clear();
}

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
    // A refused specification still leaves the new taps, bands, edges and desired values in the
    // members; only result stays untouched.
    if (!Validate()) return false;
    if (!Compute()) return false;
    result = Result;
    return true;
}

bool CBandDesign::Validate() const {
    // The tap count must be odd and at least 3.
    if (Taps % 2 != 1 || Taps < 2) return false;
    if (Bands < 2) return false;
    const auto bands = static_cast<std::size_t>(Bands);
    if (Edges.size() != 2 * bands || Desired.size() != bands) return false;
    // Edges must start exactly at 0 and end exactly at 0.5, with two per band and strictly
    // increasing; for example, 2 bands need 4 edges such as {0, 0.1, 0.15, 0.5}.
    if (Edges.front() != 0.0 || Edges.back() != 0.5) return false;
    for (std::size_t i = 0; i + 1 < Edges.size(); ++i) {
        if (!(Edges[i] < Edges[i + 1])) return false;
    }
    return true;
}

bool CBandDesign::DesiredResponse(double f, double& value) const {
    if (f < 0.0 || f > 0.5) return false;
    if (Bands < 1) return false;
    const auto bands = static_cast<std::size_t>(Bands);
    if (Edges.size() != 2 * bands || Desired.size() != bands) return false;

    // Segments alternate band, transition, band, ...; j is the band at or below the segment.
    std::size_t j = 0;
    bool transition = false;
    // With edges {0, 0.1, 0.15, 0.5} and desired {1, 0}, segment 0 is band 0 (flat at 1), segment
    // 1 is a transition ramping from 1 to 0, and segment 2 is band 1 (flat at 0); f = 0.125 gives
    // (0.025)(-1)/0.05 + 1 = 0.5.
    for (std::size_t i = 0; i + 1 < Edges.size(); ++i) {
        const double y1 = Desired[j];
        const double y2 = transition ? Desired[j + 1] : Desired[j];
        if (Edges[i] <= f && f <= Edges[i + 1]) {
            value = (f - Edges[i]) * (y2 - y1) / (Edges[i + 1] - Edges[i]) + y1;
            return true;
        }
        if (transition) ++j;
        transition = !transition;
    }
    // Returns false when f falls in no segment, which happens only if the edges leave a gap.
    return false;
}
