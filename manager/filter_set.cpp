/*
 * Owns the three filter kinds in index order, with the current index and the common rate, and
 * drives them together. Load and Save visit the kinds in index order, then the set's own keys,
 * stopping at the first failure. Load ends by designing only the current kind. A kind that could
 * not be allocated stays as a null slot: Load and Save then fail, and KindAt returns null for it.
 */
#include "manager/filter_set.h"

#include "manager/settings_dialog_runner.h"

#include <cmath>
#include <new>

#include "kinds/butterworth_filter.h"
#include "kinds/chebyshev_filter.h"
#include "kinds/symmetric_fir_kind.h"
#include "platform/settings_store.h"

namespace {

template <class Kind>
std::unique_ptr<CFilterKind> MakeKind(int typeId) {
    try {
        auto kind = std::make_unique<Kind>();
        kind->SetTypeId(typeId);
        return kind;
    } catch (const std::bad_alloc&) {
        return nullptr;  // the set refuses to load or save without it
    }
}

bool IsKindIndex(int index) { return index >= 0 && index < CFilterSet::kKindCount; }

}  // namespace

CFilterSet::CFilterSet() {
    try {
        // With room reserved, the push_back calls below cannot reallocate, so only MakeKind can
        // fail, and it leaves a null slot instead of throwing.
        m_kinds.reserve(kKindCount);
    } catch (const std::bad_alloc&) {
        return;  // no kinds at all: KindAt gives null, Load and Synthesize refuse
    }
    // In index order: kButterworth, kChebyshev, kSymmetricFir.
    m_kinds.push_back(MakeKind<CButterworthFilter>(0));
    m_kinds.push_back(MakeKind<CChebyshevFilter>(1));
    // Type id 3 but index 2: the current-kind key stores the index, not the type id.
    m_kinds.push_back(MakeKind<CSymmetricFIRKind>(3));
}

CFilterSet::~CFilterSet() {
    for (auto& kind : m_kinds) kind.reset();  // in index order
}

bool CFilterSet::Load(CSettingsStore* store) {
    if (store == nullptr) return false;
    bool ok = true;
    for (const auto& kind : m_kinds) {
        // After one kind fails, the later kinds are not loaded at all.
        if (ok) ok = kind != nullptr && kind->Load(store);
    }
    if (ok) {
        int index = m_currentIndex;
        ok = store->ReadInt(kSection, kCurrentKey, &index) && IsKindIndex(index);
        if (ok) m_currentIndex = index;
    }
    // Read straight into the field, not through SetSampleRate, so the kinds are not told and no
    // edges are rescaled.
    if (ok) ok = store->ReadFloat(kSection, kRateKey, &m_sampleRate);
    if (ok) {
        CFilterKind* current = CurrentKind();
        ok = current != nullptr && current->Synthesize();
    }
    return ok;
}

bool CFilterSet::Save(CSettingsStore* store) {
    if (store == nullptr) return false;
    bool ok = true;
    for (const auto& kind : m_kinds) {
        if (ok) ok = kind != nullptr && kind->Save(store);
    }
    if (ok) ok = store->WriteInt(kSection, kCurrentKey, m_currentIndex);
    if (ok) ok = store->WriteFloat(kSection, kRateKey, m_sampleRate);
    return ok;
}

bool CFilterSet::SetSampleRate(float rate) {
    if (!(rate > 0.0f) || !std::isfinite(rate)) return false;
    if (rate == m_sampleRate) return true;
    m_sampleRate = rate;
    for (const auto& kind : m_kinds) {
        if (kind == nullptr) continue;
        kind->SetSampleRate(rate);
        // Each kind gets the new rate before OnSampleRateChanged, which the FIR kind uses to scale
        // its edges by the new rate over the previous one. The result is ignored.
        kind->OnSampleRateChanged();
    }
    return true;
}

float CFilterSet::GetSampleRate() const { return m_sampleRate; }

CFilterKind* CFilterSet::KindAt(int index) const {
    // The size check covers a constructor that could not reserve and so made no kinds.
    if (!IsKindIndex(index) || static_cast<std::size_t>(index) >= m_kinds.size()) return nullptr;
    return m_kinds[static_cast<std::size_t>(index)].get();
}

CFilterKind* CFilterSet::CurrentKind() const { return KindAt(m_currentIndex); }

int CFilterSet::GetCurrentIndex() const { return m_currentIndex; }

void CFilterSet::SetCurrentIndex(int index) {
    if (IsKindIndex(index)) m_currentIndex = index;
}

int CFilterSet::RunDialog(QWidget* parent) {
    const SettingsDialogRunner runner = filters::manager::GetSettingsDialogRunner();
    if (runner == nullptr) return -1;
    int chosen = m_currentIndex;
    const int result = runner(*this, parent, m_currentIndex, &chosen);
    if (result == 1) SetCurrentIndex(chosen);
    return result;
}

void CFilterSet::ForgetAllControls() {
    for (const auto& kind : m_kinds) {
        if (kind != nullptr) kind->ForgetControls();
    }
}
