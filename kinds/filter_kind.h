// The abstract runtime filter that the filter manager offers: design from stored parameters,
// filtering of sample blocks, response curves, INI persistence and (with the settings dialog)
// a parameter panel of its own.
//
// Threads: the kind's lock is held for the whole of Synthesize and FilterBlock, so a block is
// filtered wholly with one design, and by the curve getters, so a copy never meets a curve being
// replaced. The panel slots run on the dialog's thread and reach the kind only through members
// that take the lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "kinds/kind_panel.h"
#include "platform/export.h"

class CSettingsStore;
class QWidget;

class FILTERS_EXPORT CFilterKind {
public:
    CFilterKind();
    CFilterKind(const CFilterKind&) = delete;
    CFilterKind& operator=(const CFilterKind&) = delete;
    virtual ~CFilterKind();

    // Panel slots; they refuse (false) when no panel maker is installed (no windows layer) or
    // the kind has no panel.
    virtual bool CreateControls(QWidget* parent) = 0;
    virtual bool HideControls();
    // Filters in, in order, into out (resized to in's length; an empty in empties out). False,
    // out untouched and the filter state unchanged, while the kind is not synthesized or when in
    // holds a NaN or an infinity. Filter state carries over between blocks.
    virtual bool FilterBlock(const std::vector<float>& in, std::vector<float>& out) = 0;
    virtual bool ApplyInput() = 0;
    // Curves of 1000 points from 0 to half the sample rate (Hz); false, outputs untouched,
    // while the kind is not synthesized.
    virtual bool GetMagnitudeCurve(std::vector<float>& values, float& from, float& to) const;
    virtual bool GetPhaseCurve(std::vector<float>& values, float& from, float& to) const;
    virtual bool OnSampleRateChanged() = 0;
    virtual bool Load(CSettingsStore* store);
    virtual bool Save(CSettingsStore* store);
    virtual std::string GetName() const;  // UTF-8; also the INI section of the kind
    virtual bool ForgetControls();
    virtual bool Synthesize() = 0;

    // previousSampleRate := sampleRate, sampleRate := rate. The caller then calls
    // OnSampleRateChanged. A rate not above 0 or not finite: false, nothing changed.
    bool SetSampleRate(float rate);

    bool IsSynthesized() const;
    // Counts every change of the kind's parameters, rate or design; an open panel compares it to
    // refresh what another thread changed.
    std::uint64_t GetRevision() const;
    bool HasControls() const;
    float GetSampleRate() const;
    float GetPreviousSampleRate() const;
    int GetTypeId() const;
    void SetTypeId(int id);

protected:
    static constexpr int kCurvePoints = 1000;
    // The panel slots through the installed maker: the panel object is made on the first
    // CreatePanel and dropped (its windows with it) by ForgetControls.
    bool CreatePanel(QWidget* parent);
    bool ApplyPanel();
    void BumpRevision();
    // Normalised frequency (cycles per sample) of curve point i: (i / 999) * 0.5, as float.
    static float CurveFrequency(int i);
    // Makes both curves kCurvePoints zeros spanning 0 .. sampleRate / 2 Hz, ready to be filled.
    // False, curves as they were, when the memory cannot be had.
    bool PrepareCurves();
    // The common start of FilterBlock, with the kind's lock held: false (out untouched) while not
    // synthesized, when in holds a value that is not finite or when out cannot take in's length;
    // otherwise out has in's length, true.
    bool PrepareOutput(const std::vector<float>& in, std::vector<float>& out) const;

    mutable std::mutex lock;
    std::atomic<bool> synthesized{false};  // written under the kind's lock
    float sampleRate = -1.0f;
    float previousSampleRate = -1.0f;
    std::string name;
    int typeId = -1;
    std::atomic<bool> controlsCreated{false};
    std::vector<float> magnitudeCurve;
    float magnitudeFrom = 0.0f, magnitudeTo = 0.0f;
    std::vector<float> phaseCurve;
    float phaseFrom = 0.0f, phaseTo = 0.0f;

private:
    std::unique_ptr<IKindPanel> m_panel;
    std::atomic<std::uint64_t> m_revision{0};
};
