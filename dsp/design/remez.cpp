#include "dsp/design/remez.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

#include "dsp/design/design_limits.h"

namespace filters::design {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
constexpr double kGridDensity = 16.0;     // grid points per term per unit of bandwidth
constexpr double kProductFloor = 0.0001;  // keeps near-coincident abscissae from dividing by 0
constexpr double kCoincidence = 1e-7;     // closer than this to an abscissa: take its ordinate
constexpr double kConvergence = 0.0001;   // relative spread of the extremal errors
constexpr double kWeightedDesired = 0.0001;  // type 2 divides the weight by F above this

// Points of a band from lo to hi: ceil(16 r (hi - lo)). In double, so absurd bands stay countable.
double BandPointCount(int terms, double lo, double hi) {
    return std::ceil(kGridDensity * terms * (hi - lo));
}

// Spacing of the running sum. A band with a single point has it at its upper edge, one band
// width above the lower; a band without points has no spacing.
double BandSpacing(double lo, double hi, std::int64_t points) {
    if (points >= 2) return (hi - lo) / static_cast<double>(points - 1);
    return points == 1 ? hi - lo : 0.0;
}

// Types 2 and 3 force the amplitude to 0 at frequency 0 (q = 0 there, D / q not finite), so a
// band of theirs that starts at 0 loses that point and starts one spacing above it.
bool SkipsZeroPoint(int type, double lo, double points) {
    return type != 1 && lo == 0.0 && points >= 2;
}

// q of the desired/weight transform: the factor that turns the amplitude into a plain cosine sum.
double TypeFactor(int type, bool oddTaps, double f) {
    if (type == 1) return oddTaps ? 1.0 : std::cos(kPi * f);
    return oddTaps ? std::sin(kTwoPi * f) : std::sin(kPi * f);
}

// What the grid needs to be well formed: bands that run upwards from 0 or above, finite values,
// positive weights.
bool ValidSpecification(int taps, int type, const std::vector<double>& edges,
                        const std::vector<double>& desired, const std::vector<double>& weights) {
    if (taps < 2 || taps > kRemezMaxTaps || type < 1 || type > 3) return false;
    const std::size_t bands = desired.size();
    if (bands == 0 || weights.size() != bands || edges.size() != 2 * bands) return false;
    if (!AllFinite(edges.data(), static_cast<long long>(edges.size())) ||
        !AllFinite(desired.data(), static_cast<long long>(bands)) ||
        !AllFinite(weights.data(), static_cast<long long>(bands))) {
        return false;
    }
    for (std::size_t b = 0; b < bands; ++b) {
        const bool upwards = edges[2 * b] >= 0 && edges[2 * b] <= edges[2 * b + 1];
        if (!upwards || !(weights[b] > 0)) return false;
    }
    return true;
}

// Counts the grid before anything is allocated and checks it against the limits. generated is
// what the band loop writes; gridSize what the design keeps (types 2, 3: one less).
bool PlanGrid(int taps, int type, const std::vector<double>& edges,
              const std::vector<double>& desired, const std::vector<double>& weights,
              std::int64_t& generated, std::int64_t& gridSize) {
    if (!ValidSpecification(taps, type, edges, desired, weights)) return false;
    const int terms = RemezTermCount(taps, type);
    const std::size_t bands = desired.size();
    double points = 0.0;
    for (std::size_t b = 0; b < bands; ++b) {
        const double count = BandPointCount(terms, edges[2 * b], edges[2 * b + 1]);
        points += count;
        if (SkipsZeroPoint(type, edges[2 * b], count)) points -= 1.0;
    }
    const double kept = type == 1 ? points : points - 1.0;
    const double extremal = terms + 1.0;
    if (!(kept >= extremal) || kept < 2.0) return false;  // the extremal set cannot be formed

    const double bytes = points * 3.0 * sizeof(double)                  // F, D, W
                         + kept * (sizeof(double) + sizeof(int))         // E, candidates
                         + kept * (4.0 * sizeof(int) + 1.0)              // thinning lists
                         + extremal * (4.0 * sizeof(double) + sizeof(int))  // x, ad, y, A, Ext
                         + static_cast<double>(taps) * sizeof(double)    // h
                         + static_cast<double>(bands) * 4.0 * sizeof(double);  // the band copies
    if (!(bytes <= static_cast<double>(kMaxWorkingBytes))) return false;
    if (!(kept * extremal <= kRemezMaxEvaluations)) return false;
    generated = static_cast<std::int64_t>(points);
    gridSize = static_cast<std::int64_t>(kept);
    return true;
}

// The amplitude response through the r + 1 extremal points, in barycentric Lagrange form, with
// the ripple delta that makes the weighted errors there alternate in sign with equal size.
class ExtremalInterpolant {
public:
    explicit ExtremalInterpolant(int terms)
        : m_x(terms + 1), m_weights(terms + 1), m_values(terms + 1) {}

    void Fit(const RemezGrid& grid, const std::vector<int>& ext) {
        const std::size_t count = m_x.size();
        for (std::size_t k = 0; k < count; ++k) m_x[k] = std::cos(kTwoPi * grid.frequency[ext[k]]);
        for (std::size_t k = 0; k < count; ++k) {
            double product = 1.0;
            for (std::size_t j = 0; j < count; ++j) {
                if (j != k) product *= 2.0 * (m_x[k] - m_x[j]);
            }
            if (std::fabs(product) < kProductFloor) product = kProductFloor;
            m_weights[k] = 1.0 / product;
        }
        double numerator = 0.0;
        double denominator = 0.0;
        for (std::size_t k = 0; k < count; ++k) {
            const double sign = k % 2 == 0 ? 1.0 : -1.0;
            numerator += m_weights[k] * grid.desired[ext[k]];
            denominator += sign * m_weights[k] / grid.weight[ext[k]];
        }
        const double delta = numerator / denominator;
        m_delta = delta;
        for (std::size_t k = 0; k < count; ++k) {
            const double sign = k % 2 == 0 ? 1.0 : -1.0;
            m_values[k] = grid.desired[ext[k]] - sign * delta / grid.weight[ext[k]];
        }
    }

    double operator()(double f) const {
        const double xc = std::cos(kTwoPi * f);
        double numerator = 0.0;
        double denominator = 0.0;
        const std::size_t count = m_x.size();
        for (std::size_t k = 0; k < count; ++k) {
            const double t = xc - m_x[k];
            if (std::fabs(t) < kCoincidence) return m_values[k];
            const double c = m_weights[k] / t;
            denominator += c;
            numerator += c * m_values[k];
        }
        return numerator / denominator;
    }

    double Ripple() const { return std::fabs(m_delta); }

private:
    std::vector<double> m_x;        // cos(2 pi F) at the extremal points
    std::vector<double> m_weights;  // barycentric weights
    std::vector<double> m_values;   // the amplitude there: D minus the alternating ripple
    double m_delta = 0.0;
};

// Local extrema of the weighted error, in grid order: the ends when they lead their neighbour,
// inner points that are a peak above 0 or a trough below 0.
void CollectCandidates(const std::vector<double>& error, std::vector<int>& candidates) {
    const std::size_t g = error.size();
    candidates.clear();
    if ((error[0] > 0 && error[0] > error[1]) || (error[0] < 0 && error[0] < error[1])) {
        candidates.push_back(0);
    }
    for (std::size_t i = 1; i + 1 < g; ++i) {
        const double e = error[i];
        if ((e >= error[i - 1] && e > error[i + 1] && e > 0) ||
            (e <= error[i - 1] && e < error[i + 1] && e < 0)) {
            candidates.push_back(static_cast<int>(i));
        }
    }
    const double last = error[g - 1];
    if ((last > 0 && last > error[g - 2]) || (last < 0 && last < error[g - 2])) {
        candidates.push_back(static_cast<int>(g - 1));
    }
}

// Thins the candidates to `keep` members, one at a time: while two neighbours share a sign, the
// first such pair loses its smaller member (the earlier on a tie); once the signs alternate, a
// single surplus member is the smaller of the two ends (the first on a tie) and a larger surplus
// loses the smallest member (the earliest of equals).
//
// Removing one pair member leaves everything before the survivor alternating, so the first
// shared-sign pair is always found by one left-to-right pass; removing an inner smallest member
// makes its two neighbours the only shared-sign pair. That keeps the whole thinning at
// O(k log k) for k candidates, with the same result as rescanning after every removal.
void ThinCandidates(const std::vector<double>& error, std::vector<int>& candidates,
                    std::size_t keep) {
    if (candidates.size() <= keep) return;
    std::size_t extra = candidates.size() - keep;
    auto size = [&](int index) { return std::fabs(error[index]); };
    auto positive = [&](int index) { return error[index] > 0; };

    std::size_t kept = 0;
    for (std::size_t j = 0; j < candidates.size(); ++j) {
        const int c = candidates[j];
        if (extra > 0 && kept > 0 && positive(candidates[kept - 1]) == positive(c)) {
            if (size(candidates[kept - 1]) <= size(c)) candidates[kept - 1] = c;
            --extra;
        } else {
            candidates[kept++] = c;
        }
    }
    candidates.resize(kept);
    if (extra == 0) return;

    // The signs alternate now. A doubly linked list over the survivors, visited smallest first.
    const int n = static_cast<int>(kept);
    std::vector<int> prev(n);
    std::vector<int> next(n);
    std::vector<char> removed(n, 0);
    for (int i = 0; i < n; ++i) {
        prev[i] = i - 1;
        next[i] = i + 1;
    }
    int first = 0;
    int last = n - 1;
    auto remove = [&](int i) {
        removed[i] = 1;
        if (prev[i] >= 0) next[prev[i]] = next[i]; else first = next[i];
        if (next[i] < n) prev[next[i]] = prev[i]; else last = prev[i];
        --extra;
    };
    std::vector<int> order;
    std::size_t cursor = 0;
    while (extra > 0) {
        if (extra == 1) {
            remove(size(candidates[first]) > size(candidates[last]) ? last : first);
            break;
        }
        if (order.empty()) {
            order.resize(kept);
            for (int i = 0; i < n; ++i) order[i] = i;
            std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
                return size(candidates[a]) < size(candidates[b]);
            });
        }
        while (removed[order[cursor]]) ++cursor;
        const int smallest = order[cursor];
        const bool inner = smallest != first && smallest != last;
        const int before = prev[smallest];
        const int after = next[smallest];
        remove(smallest);
        if (inner) {
            // Its neighbours now share a sign: the smaller goes, the earlier on a tie.
            remove(size(candidates[before]) <= size(candidates[after]) ? before : after);
        }
    }
    std::size_t out = 0;
    for (int i = first; i < n; i = next[i]) candidates[out++] = candidates[i];
    candidates.resize(out);
}

// Collects, thins and moves the survivors to the front of ext; the rest of ext stays.
void SelectExtremals(const std::vector<double>& error, std::vector<int>& candidates,
                     std::vector<int>& ext) {
    CollectCandidates(error, candidates);
    ThinCandidates(error, candidates, ext.size());
    std::copy(candidates.begin(), candidates.end(), ext.begin());
}

bool Converged(const std::vector<double>& error, const std::vector<int>& ext) {
    double smallest = std::fabs(error[ext[0]]);
    double largest = smallest;
    for (int index : ext) {
        const double e = std::fabs(error[index]);
        if (e < smallest) smallest = e;
        if (e > largest) largest = e;
    }
    return (largest - smallest) / largest < kConvergence;
}

// Amplitude samples at i / N, i = 0 .. N/2, multiplied back by the type factor.
std::vector<double> AmplitudeSamples(const ExtremalInterpolant& amplitude, int taps, int type) {
    const bool odd = taps % 2 == 1;
    std::vector<double> a(static_cast<std::size_t>(taps / 2) + 1);
    for (int i = 0; i <= taps / 2; ++i) {
        double c = 1.0;
        if (type == 1) {
            if (!odd) c = std::cos(kPi * i / taps);
        } else {
            c = odd ? std::sin(kTwoPi * i / taps) : std::sin(kPi * i / taps);
        }
        a[i] = amplitude(static_cast<double>(i) / taps) * c;
    }
    return a;
}

// The inverse transform of the amplitude samples: a cosine series for the symmetric response,
// a sine series for the antisymmetric one, centred on the middle tap M = (N - 1) / 2.
void ImpulseResponse(const std::vector<double>& a, int taps, int type, std::vector<double>& h) {
    const bool odd = taps % 2 == 1;
    const double middle = (taps - 1) / 2.0;
    const int last = odd ? static_cast<int>(middle) : taps / 2 - 1;
    h.assign(static_cast<std::size_t>(taps), 0.0);
    for (int n = 0; n < taps; ++n) {
        const double x = kTwoPi * (n - middle) / taps;
        double sum = 0.0;
        if (type == 1) {
            sum = a[0];
            for (int k = 1; k <= last; ++k) sum += 2.0 * a[k] * std::cos(k * x);
        } else {
            if (!odd) sum = a[taps / 2] * std::sin(kPi * (n - middle));
            for (int k = 1; k <= last; ++k) sum += 2.0 * a[k] * std::sin(k * x);
        }
        h[n] = sum / taps;
    }
}

}  // namespace

int RemezTermCount(int taps, int type) { return taps / 2 + (type == 1 && taps % 2 == 1 ? 1 : 0); }

bool BuildRemezGrid(int taps, int type, const std::vector<double>& edges,
                    const std::vector<double>& desired, const std::vector<double>& weights,
                    RemezGrid& grid) {
    grid = RemezGrid{};
    std::int64_t generated = 0;
    std::int64_t gridSize = 0;
    if (!PlanGrid(taps, type, edges, desired, weights, generated, gridSize)) return false;
    const int terms = RemezTermCount(taps, type);
    std::vector<double>& f = grid.frequency;
    std::vector<double>& d = grid.desired;
    std::vector<double>& w = grid.weight;
    f.reserve(static_cast<std::size_t>(generated));
    d.reserve(static_cast<std::size_t>(generated));
    w.reserve(static_cast<std::size_t>(generated));

    double lastSpacing = 0.0;
    for (std::size_t b = 0; b < desired.size(); ++b) {
        const double lo = edges[2 * b];
        const double hi = edges[2 * b + 1];
        const auto count = static_cast<std::int64_t>(BandPointCount(terms, lo, hi));
        const double spacing = BandSpacing(lo, hi, count);
        lastSpacing = spacing;
        if (count == 0) {
            // A band of zero width moves the point written last onto its edge.
            if (!f.empty()) f.back() = hi;
            continue;
        }
        double point = count == 1 ? hi : lo;
        std::int64_t points = count;
        if (SkipsZeroPoint(type, lo, static_cast<double>(count))) {
            point = lo + spacing;
            --points;
        }
        for (std::int64_t j = 0; j < points; ++j) {
            f.push_back(point);
            d.push_back(desired[b]);
            w.push_back(weights[b]);
            point += spacing;
        }
        f.back() = hi;
    }

    const bool odd = taps % 2 == 1;
    if (type != 1) {
        // The upper edge of the last band is not on the grid; with odd N the amplitude is
        // forced to 0 at 0.5, so the last point keeps one spacing away from it.
        const auto kept = static_cast<std::size_t>(gridSize);
        f.resize(kept);
        d.resize(kept);
        w.resize(kept);
        if (odd && f.back() > 0.5 - lastSpacing) f.back() = 0.5 - lastSpacing;
    }
    for (std::size_t i = 0; i < f.size(); ++i) {
        if (type == 2 && d[i] > kWeightedDesired) w[i] /= f[i];
        if (type == 1 && odd) continue;
        const double q = TypeFactor(type, odd, f[i]);
        d[i] /= q;
        w[i] *= q;
    }
    return true;
}

std::vector<int> InitialExtremalSet(int terms, int gridSize) {
    if (terms < 0) return {};
    std::vector<int> ext(static_cast<std::size_t>(terms) + 1);
    for (int i = 0; i <= terms; ++i) {
        ext[i] = static_cast<int>(static_cast<std::int64_t>(i) * (gridSize - 1) / (terms + 2));
    }
    return ext;
}

void ExchangeExtremals(const std::vector<double>& error, std::vector<int>& ext) {
    if (error.size() < 2) return;
    std::vector<int> candidates;
    SelectExtremals(error, candidates, ext);
}

bool DesignRemez(int taps, int type, const std::vector<double>& edges,
                 const std::vector<double>& desired, const std::vector<double>& weights,
                 std::vector<double>& h, RemezOutcome* outcome) {
    h.clear();
    try {
        RemezGrid grid;
        if (!BuildRemezGrid(taps, type, edges, desired, weights, grid)) return false;
        const int terms = RemezTermCount(taps, type);
        const std::size_t g = grid.frequency.size();
        std::vector<int> ext = InitialExtremalSet(terms, static_cast<int>(g));
        std::vector<double> error(g);
        std::vector<int> candidates;
        candidates.reserve(g);
        ExtremalInterpolant amplitude(terms);

        RemezOutcome ending;
        for (int iteration = 0; iteration < kRemezMaxIterations; ++iteration) {
            amplitude.Fit(grid, ext);
            for (std::size_t i = 0; i < g; ++i) {
                error[i] = grid.weight[i] * (grid.desired[i] - amplitude(grid.frequency[i]));
            }
            SelectExtremals(error, candidates, ext);
            ending.iterations = iteration + 1;
            if (Converged(error, ext)) {
                ending.converged = true;
                break;
            }
        }
        amplitude.Fit(grid, ext);

        std::vector<double> result;
        ImpulseResponse(AmplitudeSamples(amplitude, taps, type), taps, type, result);
        if (!AllFinite(result.data(), taps)) return false;
        if (outcome != nullptr) {
            ending.ripple = amplitude.Ripple();
            for (const double e : error) ending.largestError = std::max(ending.largestError, std::fabs(e));
            *outcome = ending;
        }
        h.swap(result);
        return true;
    } catch (const std::bad_alloc&) {
        h.clear();
        return false;
    }
}

bool DesignByRemez(int taps, double rate, int bands, const double* edges, const double* desired,
                   const double* weights, int type, std::vector<double>& h, RemezOutcome* outcome) {
    if (taps < 2) return false;
    if (!(rate > 0) || !std::isfinite(rate)) return false;
    if (bands < 1) return false;
    if (type < 1 || type > 3) return false;
    if (edges == nullptr || desired == nullptr || weights == nullptr) return false;
    const long long edgeCount = 2LL * bands;
    if (!AllFinite(edges, edgeCount) || !AllFinite(desired, bands) || !AllFinite(weights, bands)) {
        return false;
    }
    if (!DesiredValuesAccepted(desired, bands) ||
        !WeightsAccepted(weights, bands) ||
        !EdgesAccepted(edges, edgeCount)) {
        return false;
    }
    if (edges[edgeCount - 1] > rate / 2) return false;
    // Four band arrays of B doubles must fit before the grid is even counted.
    if (static_cast<double>(bands) * 4.0 * sizeof(double) >
        static_cast<double>(kMaxWorkingBytes)) {
        return false;
    }

    try {
        const std::vector<double> normalised =
            NormalisedEdges(edges, edgeCount, rate);
        const std::vector<double> wanted(desired, desired + bands);
        const std::vector<double> weighting(weights, weights + bands);
        std::vector<double> result;
        if (!DesignRemez(taps, type, normalised, wanted, weighting, result, outcome)) return false;
        h.swap(result);
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

}  // namespace filters::design
