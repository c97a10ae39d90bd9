#include "kinds/filter_kind.h"

#include "manager/settings_store.h"

namespace {
constexpr const char* kRateKey = "Частота дискретизации";
}

CFilterKind::CFilterKind() : name("Неопределенный") {}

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

void CFilterKind::SetSampleRate(float rate) {
    previousSampleRate = sampleRate;
    sampleRate = rate;
}

bool CFilterKind::IsSynthesized() const { return synthesized; }
float CFilterKind::GetSampleRate() const { return sampleRate; }
float CFilterKind::GetPreviousSampleRate() const { return previousSampleRate; }
int CFilterKind::GetTypeId() const { return typeId; }
void CFilterKind::SetTypeId(int id) { typeId = id; }
