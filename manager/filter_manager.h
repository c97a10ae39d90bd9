// The object behind IFilter: the filter set, the current kind and the lock that serialises them.
//
// Lock order: this manager's lock, then a kind's own lock; never recursive. The current-kind
// pointer and the sample rate are also kept in atomics so that Filter and GetSampleRate can
// look at them from any thread.
#pragma once

#include <atomic>
#include <mutex>

#include "manager/filter_set.h"
#include "manager/ifilter.h"

class CFilterKind;

class CFilterManager final : public IFilter {
public:
    CFilterManager();
    CFilterManager(const CFilterManager&) = delete;
    CFilterManager& operator=(const CFilterManager&) = delete;
    virtual ~CFilterManager();

    bool SetIIRFilter(float rate, float cutoff, int order, float fourth, int kind) override;
    bool SetFIRFilter(float rate, int taps, int window, double alpha, double beta, int bands,
                      std::vector<FIR_BAND> bandData) override;
    bool SetSampleRate(float rate) override;
    float GetSampleRate() override;
    bool ShowSettingsDialog(QWidget* parent) override;
    bool LoadSettings(std::string path) override;
    bool SaveSettings(std::string path) override;
    bool Filter(const std::vector<float>& in, std::vector<float>& out) override;

private:
    void PublishRate();  // under the lock: copy the set's rate for GetSampleRate

    std::atomic<CFilterKind*> m_current{nullptr};
    std::mutex m_lock;
    CFilterSet m_set;
    std::atomic<float> m_rate{-1.0f};
    std::atomic<bool> m_dialogOpen{false};  // one settings dialog per manager at a time
};
