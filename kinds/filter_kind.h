// The abstract runtime filter that the filter manager offers: design from stored parameters,
// filtering of sample blocks, response curves, INI persistence and (with the settings dialog)
// a parameter panel of its own.
//
// Threads: concrete kinds hold a lock of their own for the whole of Synthesize and FilterBlock,
// so a block is filtered wholly with one design. The panel slots run on the dialog's thread.
#pragma once

#include <string>
#include <vector>

#include "platform/export.h"

class CSettingsStore;
class QWidget;

class FILTERS_EXPORT CFilterKind {
public:
    CFilterKind();
    CFilterKind(const CFilterKind&) = delete;
    CFilterKind& operator=(const CFilterKind&) = delete;
    virtual ~CFilterKind();

    // Panel slots; they refuse (false) until the settings dialog exists.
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
    float GetSampleRate() const;
    float GetPreviousSampleRate() const;
    int GetTypeId() const;
    void SetTypeId(int id);

protected:
    static constexpr int kCurvePoints = 1000;
    // Normalised frequency (cycles per sample) of curve point i: (i / 999) * 0.5, as float.
    static float CurveFrequency(int i);
    // Makes both curves kCurvePoints zeros spanning 0 .. sampleRate / 2 Hz, ready to be filled.
    // False, curves as they were, when the memory cannot be had.
    bool PrepareCurves();
    // The common start of FilterBlock, with the kind's lock held: false (out untouched) while not
    // synthesized, when in holds a value that is not finite or when out cannot take in's length;
    // otherwise out has in's length, true.
    bool PrepareOutput(const std::vector<float>& in, std::vector<float>& out) const;

    bool synthesized = false;  // written under the kind's lock
    float sampleRate = -1.0f;
    float previousSampleRate = -1.0f;
    std::string name;
    int typeId = -1;
    bool controlsCreated = false;
    std::vector<float> magnitudeCurve;
    float magnitudeFrom = 0.0f, magnitudeTo = 0.0f;
    std::vector<float> phaseCurve;
    float phaseFrom = 0.0f, phaseTo = 0.0f;
};
