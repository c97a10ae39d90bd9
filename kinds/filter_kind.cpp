#include "kinds/filter_kind.h"

#include <cmath>
#include <new>

#include "dsp/fir/finite_samples.h"
#include "kinds/kind_names.h"
#include "platform/settings_store.h"

namespace {
constexpr const char* kRateKey = "Частота дискретизации";
}

CFilterKind::CFilterKind() : name(filters::kinds::KindName(filters::kinds::KN_UNDEFINED)) {}

CFilterKind::~CFilterKind() = default;

bool CFilterKind::HideControls() { return false; }  // no panel window without the dialog

bool CFilterKind::GetMagnitudeCurve(std::vector<float>& values, float& from, float& to) const {
    if (!synthesized) return false;
    values = magnitudeCurve;
    from = magnitudeFrom;
    to = magnitudeTo;
    return true;
}

bool CFilterKind::GetPhaseCurve(std::vector<float>& values, float& from, float& to) const {
    if (!synthesized) return false;
    values = phaseCurve;
    from = phaseFrom;
    to = phaseTo;
    return true;
}

bool CFilterKind::Load(CSettingsStore* store) {
    return store != nullptr && store->ReadFloat(name.c_str(), kRateKey, &sampleRate);
}

bool CFilterKind::Save(CSettingsStore* store) {
    return store != nullptr && store->WriteFloat(name.c_str(), kRateKey, sampleRate);
}

std::string CFilterKind::GetName() const { return name; }

bool CFilterKind::ForgetControls() {
    controlsCreated = false;
    return true;
}

float CFilterKind::CurveFrequency(int i) {
    return static_cast<float>(static_cast<double>(i) / (kCurvePoints - 1) * 0.5);
}

bool CFilterKind::PrepareCurves() {
    try {
        std::vector<float> magnitude(kCurvePoints, 0.0f);
        std::vector<float> phase(kCurvePoints, 0.0f);
        magnitudeCurve.swap(magnitude);
        phaseCurve.swap(phase);
    } catch (const std::bad_alloc&) {
        return false;
    }
    magnitudeFrom = phaseFrom = 0.0f;
    magnitudeTo = phaseTo = sampleRate / 2.0f;
    return true;
}

bool CFilterKind::PrepareOutput(const std::vector<float>& in, std::vector<float>& out) const {
    if (!synthesized || !filters::dsp::AllFinite(in.data(), in.size())) return false;
    try {
        out.resize(in.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool CFilterKind::SetSampleRate(float rate) {
    // An infinite rate would design a degenerate filter, a negative one scale the cut-off and
    // the band edges below zero.
    if (!(rate > 0.0f) || !std::isfinite(rate)) return false;
    previousSampleRate = sampleRate;
    sampleRate = rate;
    return true;
}

bool CFilterKind::IsSynthesized() const { return synthesized; }
float CFilterKind::GetSampleRate() const { return sampleRate; }
float CFilterKind::GetPreviousSampleRate() const { return previousSampleRate; }
int CFilterKind::GetTypeId() const { return typeId; }
void CFilterKind::SetTypeId(int id) { typeId = id; }
