#include "manager/filter_manager.h"

#include "kinds/butterworth_filter.h"
#include "kinds/chebyshev_filter.h"
#include "kinds/symmetric_fir_kind.h"
#include "manager/settings_dialog_runner.h"
#include "platform/settings_store.h"

CFilterManager::CFilterManager() = default;

CFilterManager::~CFilterManager() = default;

void CFilterManager::PublishRate() { m_rate.store(m_set.GetSampleRate()); }

bool CFilterManager::SetIIRFilter(float rate, float cutoff, int order, float fourth, int kind) {
    if (kind < 0 || kind >= CFilterSet::kKindCount) return false;
    std::lock_guard<std::mutex> guard(m_lock);
    if (m_set.KindAt(kind) == nullptr) return false;  // the kind could not be had
    m_set.SetSampleRate(rate);  // an invalid rate is refused by the kind below
    PublishRate();
    // The kind becomes current before its parameters are checked.
    m_current.store(m_set.KindAt(kind));
    m_set.SetCurrentIndex(kind);
    switch (kind) {
        case CFilterSet::kButterworth:
            return static_cast<CButterworthFilter*>(m_set.KindAt(kind))
                ->SetParamsAndSynthesize(rate, cutoff, order, fourth);
        case CFilterSet::kChebyshev:
            return static_cast<CChebyshevFilter*>(m_set.KindAt(kind))
                ->SetParamsAndSynthesize(rate, cutoff, order, fourth);
        default:
            return true;  // the FIR kind only becomes current
    }
}

bool CFilterManager::SetFIRFilter(float rate, int taps, int window, double alpha, double beta,
                                  int bands, std::vector<FIR_BAND> bandData) {
    std::lock_guard<std::mutex> guard(m_lock);
    auto* fir = static_cast<CSymmetricFIRKind*>(m_set.KindAt(CFilterSet::kSymmetricFir));
    if (fir == nullptr) return false;  // the kind could not be had
    m_set.SetSampleRate(rate);
    PublishRate();
    m_current.store(fir);
    m_set.SetCurrentIndex(CFilterSet::kSymmetricFir);
    // Hosts always get the equiripple design.
    return fir->SetParamsAndSynthesize(rate, taps, AM_REMEZ, window, alpha, beta, bands,
                                       std::move(bandData));
}

bool CFilterManager::SetSampleRate(float rate) {
    std::lock_guard<std::mutex> guard(m_lock);
    const bool ok = m_set.SetSampleRate(rate);
    PublishRate();
    return ok;
}

float CFilterManager::GetSampleRate() { return m_rate.load(); }

bool CFilterManager::ShowSettingsDialog(QWidget* parent) {
    const SettingsDialogRunner runner = filters::manager::GetSettingsDialogRunner();
    if (runner == nullptr) return false;
    // The kinds' panels are shared by every dialog over this set: a second one waits for nothing.
    bool expected = false;
    if (!m_dialogOpen.compare_exchange_strong(expected, true)) return false;
    int initial = 0;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        initial = m_set.GetCurrentIndex();
    }
    // The dialog runs without the manager's lock, so the host keeps filtering and configuring;
    // the kinds guard themselves.
    int chosen = initial;
    const int result = runner(m_set, parent, initial, &chosen);
    if (result == 1) {
        std::lock_guard<std::mutex> guard(m_lock);
        m_set.SetCurrentIndex(chosen);
        m_current.store(m_set.CurrentKind());
    }
    m_dialogOpen.store(false);
    return result == 1;
}

bool CFilterManager::LoadSettings(std::string path) {
    CSettingsStore store;
    store.SetFileName(path.c_str());
    bool ok = false;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        ok = m_set.Load(&store);
        PublishRate();
        if (ok) m_current.store(m_set.CurrentKind());
    }
    return ok;  // the store writes its marker as it goes, outside the lock
}

bool CFilterManager::SaveSettings(std::string path) {
    CSettingsStore store;
    store.SetFileName(path.c_str());
    std::lock_guard<std::mutex> guard(m_lock);
    // The whole configuration reaches the disk in one replacement of the file, here, so that a
    // failure to write it is this call's result.
    const bool saved = m_set.Save(&store);
    if (!saved) store.DiscardWrites();  // some keys new and some old must not reach the disk
    return store.WriteMarkerAndFlush() && saved;
}

bool CFilterManager::Filter(const std::vector<float>& in, std::vector<float>& out) {
    if (m_current.load() == nullptr) return false;
    std::lock_guard<std::mutex> guard(m_lock);
    return m_current.load()->FilterBlock(in, out);
}
