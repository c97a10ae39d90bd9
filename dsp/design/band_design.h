// The design engine shared by the frequency-sampling and Fourier-series methods: a normalised
// band layout that covers the whole axis, its validation and the desired response it describes.
// The least squares over bands checks and walks its layout with the same two functions.
//
// Frequencies are normalised: cycles per sample, 0 .. 0.5 (0.5 is Nyquist). Band b runs from
// Edges[2b] to Edges[2b+1]; between Edges[2b+1] and Edges[2b+2] lies the transition to band b+1.
// An engine is a local object of one design call; it is not shared between threads.
#pragma once

#include <vector>

namespace filters::design {

// The most taps the frequency-sampling and Fourier-series methods design. Frequency sampling does
// order N^2 work (2N^2 sines and cosines: about a second at this bound); the working memory, a few
// vectors of N values, stays far below kMaxWorkingBytes.
constexpr int kMaxBandDesignTaps = 8191;

// True for odd taps >= 3, bands >= 2 and 2*bands edges from exactly 0 to exactly 0.5 rising
// strictly.
bool ValidBandLayout(int taps, int bands, const std::vector<double>& edges);

// The function that is values[b] across band b and runs linearly across each transition, at
// normalised frequency f; a frequency on a shared edge belongs to the lower segment. False, value
// untouched, for f outside 0 .. 0.5 (or NaN), for no values, and when edges does not hold two per
// value.
bool BandLayoutValue(const std::vector<double>& edges, const std::vector<double>& values, double f,
                     double& value);

}  // namespace filters::design

class CBandDesign {
public:
    CBandDesign();
    CBandDesign(const CBandDesign&) = default;
    CBandDesign& operator=(const CBandDesign&) = default;
    virtual ~CBandDesign();

    // Zero counts, empty vectors (a subclass empties its own vectors too).
    virtual void Clear();
    // Fills Result with Taps coefficients; false when the band layout does not allow it.
    virtual bool Compute() = 0;

    // Takes taps, bands, 2*bands normalised edges and bands desired values; validates, computes
    // and on success copies Result into result. False leaves result untouched.
    bool Design(int taps, int bands, std::vector<double> edges, std::vector<double> desired,
                std::vector<double>& result);

    // True for odd Taps >= 3, Bands >= 2, vectors of 2*Bands edges and Bands desired values, edges
    // from exactly 0 to exactly 0.5 rising strictly.
    bool Validate() const;

    // The wanted magnitude at normalised frequency f: Desired[b] inside band b, linear across each
    // transition; a frequency on a shared edge belongs to the lower segment. False for f outside
    // 0 .. 0.5 (or NaN), and when the vectors do not match Bands.
    bool DesiredResponse(double f, double& value) const;

    int Taps = 0;
    int Bands = 0;
    std::vector<double> Edges;    // 2*Bands normalised edges
    std::vector<double> Desired;  // Bands desired magnitudes
    std::vector<double> Result;   // Taps coefficients h[0 .. Taps-1]
};

namespace filters::design {

// The common entry of the band-engine methods, in Hz: N taps, rate fs, B bands, 2*B edges and B
// desired values. Refuses (false, h untouched) N below 2 or above kMaxBandDesignTaps, fs not
// positive, no band, a null array, NaN or infinite values, negative or equal neighbouring desired
// values, edges negative, falling or above fs/2, more bands than the working memory allows, and
// whatever the engine's own validation refuses; otherwise h holds the engine's N coefficients.
// Never throws.
bool DesignWithBandEngine(CBandDesign& engine, int taps, double rate, int bands,
                          const double* edges, const double* desired, std::vector<double>& h);

}  // namespace filters::design
