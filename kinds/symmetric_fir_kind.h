// Symmetric (linear-phase) FIR filter kind (type id 3): a CSymmetricFIRFilter designed from a
// band layout by one of four approximation methods, optionally shaped by a window.
// Its INI section is its name, "Фильтр с симметричной КИХ".
//
// Band tables: edges in Hz (two per band: lower, upper), one desired magnitude and one weight per
// band. Each kind object owns its tables. Before a design they are brought to the band count
// (FitTablesToBands), so a design never reads past a table's end.
//
// Threads: lock is held for the whole of Synthesize and FilterBlock and wherever parameters or
// tables are written or saved. The read accessors are for the thread that configures the kind
// (the filter manager, under its own lock).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "dsp/design/symmetric_fir_filter.h"
#include "kinds/filter_kind.h"
#include "kinds/fir_band.h"
#include "platform/export.h"

// One entry of the window list; its index is the WND_TYPE value. Each window keeps its own alpha
// and beta. alphaEdit and betaEdit point to the panel's edits once the settings dialog builds it.
struct FILTERS_EXPORT WND_CHOICE {
    std::string name;  // UTF-8 label
    QWidget* alphaEdit = nullptr;
    QWidget* betaEdit = nullptr;
    float alpha = 0.0f;
    float beta = 0.0f;
    bool usesAlpha = false;
    bool usesBeta = false;
};

class FILTERS_EXPORT CSymmetricFIRKind : public CFilterKind {
public:
    // Far more bands than a design can use; keeps the tables and the INI section to a sane size.
    static constexpr int kMaxBands = 4096;

    // 21 taps, 2 bands, Remez, no window, the 13 windows named; the tables start empty.
    CSymmetricFIRKind();
    ~CSymmetricFIRKind() override;

    bool CreateControls(QWidget* parent) override;  // through the installed panel maker
    bool ApplyInput() override;                      // through the panel; false without one
    // Through CFIRFilter::ClockBlock: the same outputs as clocking the samples one by one.
    bool FilterBlock(const std::vector<float>& in, std::vector<float>& out) override;
    // With the panel built and a previous rate above 0, scales every edge by new rate / previous
    // rate. Does not design again. True.
    bool OnSampleRateChanged() override;
    // The rate, then "Число отсчетов ИХ", "Число полос", "Метод аппроксимации", "Тип окна",
    // "Альфа", "Бета" (of the loaded window) and the three counted tables; every key is attempted.
    // False when a key is missing or refused: a method or window out of range (taken as 0), a
    // band count outside 0 .. kMaxBands (kept as it was), a table count outside
    // 0 .. 2 * kMaxBands (taken as 0). The tables are then brought to the band count.
    bool Load(CSettingsStore* store) override;
    // The same keys; the tables are first brought to the band count (FitTablesToBands).
    bool Save(CSettingsStore* store) override;
    // InitFilter, then AddWindow with the current window's alpha and beta, then both curves.
    // False, not synthesized, when either refuses.
    bool Synthesize() override;

    // sampleRate: Hz (previousSampleRate untouched); method: APPROXIMATION_METHOD 0 .. 3; window:
    // WND_TYPE 0 .. 12, alpha and beta stored (as float) in that window's entry; bands:
    // 0 .. kMaxBands; bandData: the bands' edges (Hz), desired magnitudes and weights, at most
    // kMaxBands records. The tables take the records and are then brought to bands (extra records
    // dropped, missing bands added as the panel adds them). A method, window or count out of range,
    // or a rate, alpha, beta, edge, desired magnitude or weight that is not finite as a float
    // (the settings file keeps them so) gives false with nothing changed; otherwise returns the
    // result of Synthesize.
    virtual bool SetParamsAndSynthesize(float sampleRate, int taps, int method, int window,
                                        double alpha, double beta, int bands,
                                        std::vector<FIR_BAND> bandData);

    // Brings the tables to the band count as the panel does: a table of the wrong length is
    // resized keeping its entries; a resized edge table gets 0 as its first and rate / 2 (0 while no
    // rate is set) as its last entry; new weights are 1, new desired magnitudes 0. False (nothing changed) when the
    // band count is out of range or the memory cannot be had.
    bool FitTablesToBands();

    int GetTaps() const;
    int GetBands() const;
    int GetMethod() const;  // APPROXIMATION_METHOD
    int GetWindow() const;  // WND_TYPE
    float GetAlpha() const;  // of the current window
    float GetBeta() const;
    const std::vector<WND_CHOICE>& GetWindows() const;
    const std::vector<double>& GetEdges() const;    // Hz, 2 per band
    const std::vector<double>& GetDesired() const;  // 1 per band
    const std::vector<double>& GetWeights() const;  // 1 per band
    const CSymmetricFIRFilter& GetFilter() const;   // the current design

    // What the parameter panel shows, copied as one under the lock.
    struct PanelValues {
        float rate = -1.0f;
        int taps = 0;
        int bands = 0;
        int method = 0;
        int window = 0;
        std::vector<WND_CHOICE> windows;
        std::vector<double> edges, desired, weights;
    };
    PanelValues PanelSnapshot() const;
    // The list choices take effect at once, as the user picks them (the design follows on the
    // next synthesis). False, nothing changed, out of range.
    bool SelectMethod(int newMethod);
    bool SelectWindow(int newWindow);
    // A new band count, 2 .. kMaxBands, with the tables brought to it. False, nothing changed,
    // otherwise.
    bool SetBandCount(int newBands);
    // The panel's input as a whole, for the current band count, method and window. The design
    // and its curves are made outside the lock and committed under it with the input only when
    // it succeeds, so a refusal keeps the previous parameters, tables, design and filter state.
    struct PanelInput {
        int taps = 0;
        float alpha = 0.0f, beta = 0.0f;  // of the current window
        std::vector<double> edges, desired, weights;
    };
    bool ApplyPanelInput(const PanelInput& input);

protected:
    CSymmetricFIRFilter filter;
    int methodCount = 4;
    std::vector<WND_CHOICE> windows;
    int windowCount = 13;
    int taps = 21;
    int bands = 2;
    int method = AM_REMEZ;
    int window = WND_NONE;
    std::vector<double> edges;
    std::vector<double> desired;
    std::vector<double> weights;

private:
    // The same with lock held.
    bool SynthesizeLocked();
    bool FitTablesLocked();
    bool TablesFitBands() const;
};
