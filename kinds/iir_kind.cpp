#include "kinds/iir_kind.h"

#include <cmath>

#include "platform/settings_store.h"

namespace {

constexpr const char* kCutoffKey = "Частота среза";
constexpr const char* kOrderKey = "Порядок";

// The order as the design takes it (truncated toward zero); false when the float cannot be an int.
bool OrderAsInt(float order, int& result) {
    if (!(order > -2147483648.0f && order < 2147483648.0f)) return false;  // NaN fails too
    result = static_cast<int>(order);
    return true;
}

// A stored order the kind designs: 0 .. kMaxOrder (fractions truncated by the design).
bool IsDesignableOrder(float order) {
    return order >= 0.0f && order <= static_cast<float>(CIIRKind<CButterworthCascade>::kMaxOrder);
}

template <class Cascade>
bool DesignCascade(Cascade& cascade, float cutoff, float rate, float order, float level) {
    int n = 0;
    if (!IsDesignableOrder(order)) return false;
    const double normalised = static_cast<double>(cutoff) / static_cast<double>(rate);
    if (!OrderAsInt(order, n) || !cascade.Design(normalised, n, static_cast<double>(level))) return false;
    // A design the float sections cannot run (poles past the unit circle, or an amplification
    // that overflows) would filter to NaN: it counts as refused. The cut-offs 0 and rate/2 are
    // degenerate by construction (poles on the circle, gain 0 or a pass-through) and stay as
    // they always were.
    return normalised == 0.0 || normalised == 0.5 || cascade.IsStable();
}

}  // namespace

template <class Cascade>
CIIRKind<Cascade>::CIIRKind(const char* kindName, const char* levelKeyText) : levelKey(levelKeyText) {
    name = kindName;
}

template <class Cascade>
CIIRKind<Cascade>::~CIIRKind() = default;

template <class Cascade>
bool CIIRKind<Cascade>::CreateControls(QWidget* parent) {
    return CreatePanel(parent);
}

template <class Cascade>
bool CIIRKind<Cascade>::ApplyInput() {
    return ApplyPanel();
}

template <class Cascade>
bool CIIRKind<Cascade>::FilterBlock(const std::vector<float>& in, std::vector<float>& out) {
    std::lock_guard<std::mutex> guard(lock);
    if (!PrepareOutput(in, out)) return false;
    cascade.ProcessBlock(in.data(), out.data(), in.size());
    return true;
}

template <class Cascade>
bool CIIRKind<Cascade>::OnSampleRateChanged() {
    if (previousSampleRate == -1.0f) return true;
    if (!(sampleRate > 0.0f) || !std::isfinite(sampleRate)) return false;  // e.g. loaded from a file
    std::lock_guard<std::mutex> guard(lock);
    const float highest = std::floor(sampleRate / 2.0f);
    if (cutoff > highest) cutoff = highest;
    return SynthesizeLocked();
}

template <class Cascade>
bool CIIRKind<Cascade>::Load(CSettingsStore* store) {
    if (store == nullptr) return false;
    std::lock_guard<std::mutex> guard(lock);
    const char* section = name.c_str();
    bool ok = CFilterKind::Load(store);
    ok = store->ReadFloat(section, kCutoffKey, &cutoff) && ok;
    float storedOrder = order;
    if (store->ReadFloat(section, kOrderKey, &storedOrder) && IsDesignableOrder(storedOrder)) {
        order = storedOrder;
    } else {
        ok = false;  // checked before any design: a huge order would design for minutes
    }
    ok = store->ReadFloat(section, levelKey, &level) && ok;
    return ok;
}

template <class Cascade>
bool CIIRKind<Cascade>::Save(CSettingsStore* store) {
    if (store == nullptr) return false;
    std::lock_guard<std::mutex> guard(lock);
    const char* section = name.c_str();
    bool ok = CFilterKind::Save(store);
    ok = store->WriteFloat(section, kCutoffKey, cutoff) && ok;
    ok = store->WriteFloat(section, kOrderKey, order) && ok;
    ok = store->WriteFloat(section, levelKey, level) && ok;
    return ok;
}

template <class Cascade>
bool CIIRKind<Cascade>::Synthesize() {
    std::lock_guard<std::mutex> guard(lock);
    return SynthesizeLocked();
}

template <class Cascade>
bool CIIRKind<Cascade>::SynthesizeLocked() {
    if (!DesignCascade(cascade, cutoff, sampleRate, order, level) || !PrepareCurves()) {
        synthesized = false;
        return false;
    }
    for (int i = 0; i < kCurvePoints; ++i) {
        const float f = CurveFrequency(i);
        magnitudeCurve[i] = cascade.Magnitude(f);
        phaseCurve[i] = cascade.Phase(f);
    }
    synthesized = true;
    return true;
}

template <class Cascade>
bool CIIRKind<Cascade>::StoreAndSynthesize(float rate, float newCutoff, int newOrder, float newLevel) {
    if (!(rate > 0.0f) || !std::isfinite(rate)) return false;
    if (!std::isfinite(newCutoff) || newCutoff < 0.0f || rate / 2.0f < newCutoff) return false;
    if (newOrder < 0 || newOrder > kMaxOrder) return false;
    if (!(newLevel > 0.0f) || !std::isfinite(newLevel)) return false;
    // The cascade has the last word (its cap on the order, anything it cannot design); asking a
    // scratch cascade first keeps the current design when it says no.
    const float storedOrder = static_cast<float>(newOrder);
    Cascade trial;
    if (!DesignCascade(trial, newCutoff, rate, storedOrder, newLevel)) return false;
    if (void (*hook)() = designHook.load()) hook();

    std::lock_guard<std::mutex> guard(lock);
    cutoff = newCutoff;
    sampleRate = rate;
    order = storedOrder;
    level = newLevel;
    return SynthesizeLocked();
}

template <class Cascade>
typename CIIRKind<Cascade>::PanelValues CIIRKind<Cascade>::PanelSnapshot() const {
    std::lock_guard<std::mutex> guard(lock);
    return PanelValues{sampleRate, cutoff, order, level};
}

template <class Cascade>
bool CIIRKind<Cascade>::ApplyPanelValues(float newCutoff, float newOrder, float newLevel) {
    if (!std::isfinite(newCutoff) || !(newCutoff > 0.0f)) return false;
    if (!std::isfinite(newOrder) || !(newOrder > 0.0f)) return false;
    if (!std::isfinite(newLevel) || !(newLevel > 0.0f)) return false;
    // The rate may change on the host's thread meanwhile: the trial is designed at the rate the
    // commit will see, or tried again.
    for (int attempt = 0; attempt < 3; ++attempt) {
        float rate = 0.0f;
        {
            std::lock_guard<std::mutex> guard(lock);
            rate = sampleRate;
        }
        if (!(rate > 0.0f) || !std::isfinite(rate) || rate / 2.0f < newCutoff) return false;
        Cascade trial;
        if (!DesignCascade(trial, newCutoff, rate, newOrder, newLevel)) return false;
        std::lock_guard<std::mutex> guard(lock);
        if (sampleRate != rate) continue;
        const float oldCutoff = cutoff, oldOrder = order, oldLevel = level;
        cutoff = newCutoff;
        order = newOrder;
        level = newLevel;
        if (SynthesizeLocked()) return true;
        // Only memory for the curves can fail here; the old parameters come back designed.
        cutoff = oldCutoff;
        order = oldOrder;
        level = oldLevel;
        SynthesizeLocked();
        return false;
    }
    return false;
}

template <class Cascade>
std::atomic<void (*)()> CIIRKind<Cascade>::designHook{nullptr};

template <class Cascade>
void CIIRKind<Cascade>::SetDesignHookForTests(void (*hook)()) {
    designHook.store(hook);
}

template <class Cascade>
int CIIRKind<Cascade>::HighestUsableOrder(float rate, float cutoff, float level, int upTo) {
    int highest = -1;
    for (int n = 0; n <= upTo; ++n) {
        Cascade trial;
        if (!DesignCascade(trial, cutoff, rate, static_cast<float>(n), level)) break;
        highest = n;
    }
    return highest;
}

template <class Cascade>
float CIIRKind<Cascade>::GetCutoff() const {
    return cutoff;
}

template <class Cascade>
float CIIRKind<Cascade>::GetOrder() const {
    return order;
}

template <class Cascade>
float CIIRKind<Cascade>::GetLevel() const {
    return level;
}

template class CIIRKind<CButterworthCascade>;
template class CIIRKind<CChebyshevCascade>;
