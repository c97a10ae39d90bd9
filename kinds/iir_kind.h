// What the Butterworth and Chebyshev low-pass kinds share: a cut-off in Hz, an order, a level in
// dB (attenuation at the cut-off, or pass-band ripple) under its own INI key, a cascade of
// sections designed from them, block filtering and the response curves.
//
// Threads: lock is held for the whole of Synthesize and FilterBlock, and wherever the parameters
// are written or saved, so a block is always filtered wholly with one design and a design never
// sees half-written parameters.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "dsp/iir/butterworth_cascade.h"
#include "dsp/iir/chebyshev_cascade.h"
#include "kinds/filter_kind.h"
#include "platform/export.h"

template <class Cascade>
class FILTERS_EXPORT CIIRKind : public CFilterKind {
public:
    // The highest order the kind designs, from any entry point and from a settings file, checked
    // before anything is designed. Float sections overflow far below it at low cut-offs (see
    // HighestUsableOrder) but not near half the rate; there, orders in the thousands would design
    // and sample their curves for seconds and take memory out of all proportion.
    static constexpr int kMaxOrder = 64;

    ~CIIRKind() override;

    bool CreateControls(QWidget* parent) override;  // through the installed panel maker
    bool ApplyInput() override;                      // through the panel; false without one
    bool FilterBlock(const std::vector<float>& in, std::vector<float>& out) override;
    // Clamps the cut-off to floor(rate / 2) Hz and designs again; does nothing (true) when the
    // kind had no rate before.
    bool OnSampleRateChanged() override;
    // The rate, then "Частота среза", "Порядок" and the level key; every key is attempted, true
    // only if all were there. A missing key leaves its field as it was, and so does an order that
    // is not a number from 0 to kMaxOrder (the load is then false); nothing is designed here.
    bool Load(CSettingsStore* store) override;
    bool Save(CSettingsStore* store) override;
    // Designs the cascade at cutoff / sampleRate (state and warm-up as the cascade restarts them)
    // and samples both curves. False, not synthesized, when the cascade refuses the parameters
    // or its design is not usable in float (CBilinearCascade::IsStable).
    bool Synthesize() override;

    // The highest order from 0 up to upTo (and kMaxOrder) that designs a usable cascade for these
    // parameters (orders above it grow the sections' amplification past what float holds); -1
    // when not even order 0 does (parameters out of range). For 3 dB at a cut-off of rate/20 that
    // is 34 (Butterworth) and 26 (Chebyshev); about 20 and 17 at rate/100, 52 and 35 at rate/10.
    // Near half the rate float carries orders in the hundreds: only kMaxOrder bounds them there.
    static int HighestUsableOrder(float rate, float cutoff, float level, int upTo);

    // Test seam: when set, hook runs in every SetParamsAndSynthesize of this kind's type once the
    // parameters are checked, with none of the kind's locks held, just before the design is
    // stored. A test holds it on a latch to see what waits for a design in progress.
    static void SetDesignHookForTests(void (*hook)());

    float GetCutoff() const;  // Hz
    float GetOrder() const;   // stored as float; the design truncates it toward zero

    // What the parameter panel shows, read as one under the lock.
    struct PanelValues {
        float rate = -1.0f;
        float cutoff = 0.0f;
        float order = 0.0f;
        float level = 0.0f;
    };
    PanelValues PanelSnapshot() const;
    // The panel's input as a whole: cut-off above 0 and not above rate / 2, order above 0 (kept
    // as float, fractions included), level above 0, all finite. The design is tried outside the
    // lock; parameters and design are committed under it only when it succeeds, so a refusal
    // leaves the previous parameters, design and filter state. False on any refusal.
    bool ApplyPanelValues(float newCutoff, float newOrder, float newLevel);

protected:
    CIIRKind(const char* name, const char* levelKey);

    // rate: Hz, above 0 and finite; newCutoff: Hz, 0 .. rate / 2; newOrder: 0 .. kMaxOrder and
    // within what the cascade designs; newLevel: dB, above 0 and finite. Stores them (previousSampleRate
    // untouched) and synthesizes. False leaves the previous parameters and design.
    bool StoreAndSynthesize(float rate, float newCutoff, int newOrder, float newLevel);
    float GetLevel() const;

    float cutoff = 50.0f;  // Hz
    float order = 2.0f;
    float level = 10.0f;   // dB
    Cascade cascade;

private:
    bool SynthesizeLocked();  // Synthesize with lock held

    const char* levelKey;
    static std::atomic<void (*)()> designHook;
};

extern template class CIIRKind<CButterworthCascade>;
extern template class CIIRKind<CChebyshevCascade>;
