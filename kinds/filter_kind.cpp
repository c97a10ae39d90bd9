/*
 * Holds the state the filter kinds share: name, sample rate and the rate before it, type id, the
 * synthesized flag, response curves with their ranges, an optional control panel and a revision
 * counter. SetSampleRate, PrepareCurves and Load bump the revision, so a caller comparing
 * GetRevision values sees the change; the curve getters copy under the kind's lock. PrepareOutput
 * refuses to size the output until the kind is synthesized or when any input is not finite. Load
 * and Save handle only the rate key, under the section named after the kind.
 */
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

// False when there is no panel, else whatever the panel's Hide returns.
bool CFilterKind::HideControls() { return m_panel != nullptr && m_panel->Hide(); }

// The panel comes once from the maker that GetPanelMaker returns, so with no maker there are no
// controls; a later call reuses it and calls Create again, and controlsCreated is set only after
// Create succeeds, which ApplyPanel requires.
bool CFilterKind::CreatePanel(QWidget* parent) {
    if (parent == nullptr) return false;
    if (m_panel == nullptr) {
        const PanelMaker maker = filters::kinds::GetPanelMaker();
        if (maker == nullptr) return false;
        m_panel = maker(*this);
        if (m_panel == nullptr) return false;
    }
    if (!m_panel->Create(parent)) return false;
    controlsCreated = true;
    return true;
}

bool CFilterKind::ApplyPanel() { return m_panel != nullptr && controlsCreated && m_panel->Apply(); }

// Atomic, so GetRevision can be read without taking the lock.
void CFilterKind::BumpRevision() { m_revision.fetch_add(1); }

std::uint64_t CFilterKind::GetRevision() const { return m_revision.load(); }

bool CFilterKind::HasControls() const { return controlsCreated; }

bool CFilterKind::GetMagnitudeCurve(std::vector<float>& values, float& from, float& to) const {
    std::lock_guard<std::mutex> guard(lock);
    if (!synthesized) return false;
    try {
        // The copy may throw bad_alloc; from and to are then left unchanged.
        values = magnitudeCurve;
    } catch (const std::bad_alloc&) {
        return false;
    }
    from = magnitudeFrom;
    to = magnitudeTo;
    return true;
}

bool CFilterKind::GetPhaseCurve(std::vector<float>& values, float& from, float& to) const {
    std::lock_guard<std::mutex> guard(lock);
    if (!synthesized) return false;
    try {
        values = phaseCurve;
    } catch (const std::bad_alloc&) {
        return false;
    }
    from = phaseFrom;
    to = phaseTo;
    return true;
}

bool CFilterKind::Load(CSettingsStore* store) {
    if (store == nullptr) return false;
    // Bumped before the read, so even a failed read counts as a change.
    BumpRevision();
    // The value goes straight into sampleRate, without SetSampleRate's checks and without updating
    // previousSampleRate.
    return store->ReadFloat(name.c_str(), kRateKey, &sampleRate);
}

bool CFilterKind::Save(CSettingsStore* store) {
    return store != nullptr && store->WriteFloat(name.c_str(), kRateKey, sampleRate);
}

std::string CFilterKind::GetName() const { return name; }

// Drops the panel; a later CreatePanel asks the maker for a new one.
bool CFilterKind::ForgetControls() {
    controlsCreated = false;
    m_panel.reset();
    return true;
}

// Maps curve index i to cycles per sample, 0 at i = 0 up to 0.5 at the last index, in double so
// the division is not integer division.
float CFilterKind::CurveFrequency(int i) {
    return static_cast<float>(static_cast<double>(i) / (kCurvePoints - 1) * 0.5);
}

// The new vectors are built before the swap, so a failed allocation leaves the old curves and
// ranges; the ranges run from 0 Hz to half the rate, 0 to 500 for a rate of 1000.
bool CFilterKind::PrepareCurves() {
    try {
        std::vector<float> magnitude(kCurvePoints, 0.0f);
        std::vector<float> phase(kCurvePoints, 0.0f);
        magnitudeCurve.swap(magnitude);
        phaseCurve.swap(phase);
    } catch (const std::bad_alloc&) {
        return false;
    }
    BumpRevision();
    magnitudeFrom = phaseFrom = 0.0f;
    magnitudeTo = phaseTo = sampleRate / 2.0f;
    return true;
}

// out is resized only after both checks pass; filling it is left to the kind.
bool CFilterKind::PrepareOutput(const std::vector<float>& in, std::vector<float>& out) const {
    if (!synthesized || !filters::dsp::AllFinite(in.data(), in.size())) return false;
    try {
        out.resize(in.size());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// !(rate > 0.0f) also refuses NaN and zero; state changes only after the checks, under the lock,
// and the rate replaced is kept for GetPreviousSampleRate.
bool CFilterKind::SetSampleRate(float rate) {
    // An infinite rate would design a degenerate filter, a negative one scale the cut-off and
    // the band edges below zero.
    if (!(rate > 0.0f) || !std::isfinite(rate)) return false;
    std::lock_guard<std::mutex> guard(lock);
    previousSampleRate = sampleRate;
    sampleRate = rate;
    BumpRevision();
    return true;
}

bool CFilterKind::IsSynthesized() const { return synthesized; }
float CFilterKind::GetSampleRate() const { return sampleRate; }
float CFilterKind::GetPreviousSampleRate() const { return previousSampleRate; }
int CFilterKind::GetTypeId() const { return typeId; }
void CFilterKind::SetTypeId(int id) { typeId = id; }
